// Deduction does not depend on the order the parameters are used.
template <class T, class U> void h(U u, const T& t);
