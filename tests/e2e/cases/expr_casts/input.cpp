// (int)x is a cast, but (x) + 1 adds to a variable.
void f() { int x; (int)x; (x) + 1; }
