// The definition repeats the declaration and adds the parameter's name.
void f(int);
void f(int x) { }
