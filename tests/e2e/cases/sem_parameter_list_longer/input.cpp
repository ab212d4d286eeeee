// The definition has one parameter more than the declared method.
class C { public: void m(int x); };
void C::m(int x, int y) { }
