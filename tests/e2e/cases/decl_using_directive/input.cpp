namespace N { int x; }
using namespace N;
