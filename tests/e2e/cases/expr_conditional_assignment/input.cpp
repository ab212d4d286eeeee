// In C++ this groups as x ? y : (z = 1).
void f() { int x, y, z; x ? y : z = 1; }
