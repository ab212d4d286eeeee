// The argument is a value, so A<1> and A<2> are different types.
template <int N> class A { };
A<1> x;
