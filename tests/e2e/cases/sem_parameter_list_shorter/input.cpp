// The definition has one parameter fewer than the declared method.
class C { public: void m(int x, int y); };
void C::m(int x) { }
