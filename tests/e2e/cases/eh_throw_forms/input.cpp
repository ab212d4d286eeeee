// A bare throw rethrows the current exception; throw x copies x.
void f() { int x; throw; throw x; }
