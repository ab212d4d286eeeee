// The default label needs a statement, which the semicolon supplies.
void f() { int x; switch (x) { case 1: break; default: ; } }
