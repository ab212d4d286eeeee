// x * y multiplies, while A * b declares, because A names a type.
class A { };
void f() { int x, y; x * y; A * b; }
