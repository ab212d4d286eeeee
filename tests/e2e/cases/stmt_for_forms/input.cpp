// A for header may be full or empty; without condition it loops.
void f() { int n, s; for (int i = 0; i < n; ++i) s; for (;;) s; }
