// Top-level const on a parameter leaves the signature unchanged, so these match.
class C { public: void m(int x); };
void C::m(const int x) { }
