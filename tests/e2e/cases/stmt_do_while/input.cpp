// The body runs once before the condition is first tested.
void f() { int x; do x++; while (x < 5); }
