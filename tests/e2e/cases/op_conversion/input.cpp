// The conversion's target, int *, stands in place of a name.
class A { public: operator int *(); };
