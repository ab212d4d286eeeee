// Default arguments on named and unnamed parameters; calling g() passes 1.
int f(int a = 1, int b = 2);
int g(int = 1);
