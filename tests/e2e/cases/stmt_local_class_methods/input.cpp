// Local classes define their methods inline, even when the class is unnamed.
int f() { struct L { int g() { return 1; } }; L l; return l.g(); }
int h() { struct { int operator()(int i) { return i; } } c; return c(1); }
