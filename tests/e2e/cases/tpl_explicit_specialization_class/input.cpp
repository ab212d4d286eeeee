// A<int> uses its own definition instead of the general one.
template <class T> class A { };
template <> class A<int> { };
