// B has no default constructor, so A's initialiser list must pass it x; the base is built before
// m.
class B { public: B(int); };
class A : public B { public: A(int x); int m; };
A::A(int x) : B(x), m(0) { }
