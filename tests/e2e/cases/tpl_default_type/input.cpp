// With the default, S<> means the same as S<int>.
template <class T = int> struct S;
