// The return type is the T deduced from the argument.
template <class T> T id(T a);
