// The definition takes long where the declared method takes int.
class C { public: void m(int x); };
void C::m(long x) { }
