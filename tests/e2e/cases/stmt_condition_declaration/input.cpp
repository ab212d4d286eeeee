// x lives within the if and is tested for being nonzero.
int f();
void g() { int s; if (int x = f()) s; }
