// myint stands for int, so the return types differ from long.
typedef int myint;
long f();
myint f();
