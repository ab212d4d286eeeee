// The else pairs with the inner if, not with if (a).
void f() { int a, b, x, y; if (a) if (b) x; else y; }
