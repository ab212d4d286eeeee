// The in-class initialiser is a constant expression, not a single literal; n is 6.
class C { static const int n = 5 + 1; };
