// Combines a type parameter with an integer one.
template <class T, int N> class A { };
