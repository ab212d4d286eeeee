// The handler also covers B(1), then rethrows implicitly at its end.
class B { public: B(int); };
class A : public B { public: A(); };
A::A() try : B(1) { } catch (...) { }
