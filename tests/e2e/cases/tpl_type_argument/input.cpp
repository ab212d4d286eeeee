// A class defined by the program serves as type argument.
template <class T> class A { };
class B { };
A<B> x;
