// Array parameters adjust to pointers, so both declarations of g name one function, while the two
// of f are overloads.
void f(int a[]); int f(int b);
void g(int m[2][3]); void g(int (*m)[3]) { }
