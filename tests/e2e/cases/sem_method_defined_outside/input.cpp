// The qualified definition matches the declared method, including its parameter type.
class C { public: int m(int x); };
int C::m(int x) { return x; }
