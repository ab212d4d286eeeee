// A block may hold nothing but another, empty block.
void f() { { } }
