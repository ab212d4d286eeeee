// The single >> closes two template argument lists, not a shift.
template <class T> class C { };
template <class T> class A { };
A<C<int>> x;
