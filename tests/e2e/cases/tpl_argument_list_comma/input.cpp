// The comma separates template arguments here and declares no second variable.
template <class A, class B> class V {}; V<int, char> x;
