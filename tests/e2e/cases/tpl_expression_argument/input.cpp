// sizeof(int) is a constant expression, so it can serve as N.
template <class T, int N> class A {}; void g(A<char, sizeof(int)>);
