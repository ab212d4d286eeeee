// Well formed as grammar, but two parameters share one name, which C++ forbids.
void f(int a, int a);
