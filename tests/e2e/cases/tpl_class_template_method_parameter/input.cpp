// The method's parameter type is the parameter of the enclosing template.
template <class T> class A { void m(T a); };
