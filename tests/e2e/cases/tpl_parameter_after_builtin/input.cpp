// The built-in first parameter plays no part in deducing T.
template <class T> void f(int x, T a);
