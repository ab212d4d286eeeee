// A const-qualified template specialisation serves as the type of a reference parameter.
template <class T> class V { };
void f(const V<int>& v);
