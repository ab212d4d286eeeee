// Both template parameters carry the same name, T.
template <class T, class T> class A { };
