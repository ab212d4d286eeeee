// sizeof takes a bare expression, but a type needs parentheses.
void f() { int x; sizeof x; sizeof(int); }
