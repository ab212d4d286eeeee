// Without braces, the linkage applies to the single declaration that follows.
extern "C" int f();
