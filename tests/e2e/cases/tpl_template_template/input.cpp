// C takes a class template itself, not a type made from one.
template <template <class> class C> struct S;
