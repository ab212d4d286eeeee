// myint names int itself, so the two declarations agree.
typedef int myint;
int f();
myint f();
