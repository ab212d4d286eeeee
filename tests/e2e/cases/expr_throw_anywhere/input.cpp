// The grammar admits a throw expression to the right of =.
void f() { int a; a = throw 1; }
