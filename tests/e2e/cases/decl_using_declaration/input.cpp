namespace N { int x; }
using N::x;
