// Spaces keep the closing brackets of deeply nested arguments separate tokens.
template <class T> class A {};
void g(A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<A<int > > > > > > > > > > > > > > > > > > > >);
