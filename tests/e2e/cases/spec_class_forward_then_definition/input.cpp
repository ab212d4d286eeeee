// The forward declaration leaves C incomplete until its definition follows.
class C;
class C { };
