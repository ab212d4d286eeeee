// Both lines name one template; the second supplies its body.
template <class T> void f(T a);
template <class T> void f(T a) { }
