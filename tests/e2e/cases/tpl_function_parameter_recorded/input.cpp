// T follows from the type of the argument in a call.
template <class T> void f(T a) { }
