// Unnamed types: the typedef alone names the struct, and the anonymous union's members are reached
// directly through H.
typedef struct { int x; int y; } Point;
int x;
struct H { union { int a; char b; }; };
