// An access label may close a class body with no member after it.
class C { public: };
