// These differ in return type alone, which cannot make an overload.
int f();
long f();
