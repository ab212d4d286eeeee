// Assignment groups from the right, as a = (b = c).
void f() { int a, b, c; a = b = c; }
