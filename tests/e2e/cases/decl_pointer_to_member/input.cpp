// Initialises a pointer to member from &S::m through a typedef.
struct S { int m; }; typedef int S::*PM; PM p = &S::m;
int S::*pm;
