// The = 0 makes f pure virtual, so C is abstract.
class C { virtual void f() = 0; };
