// Overloads and an assignment operator are declared with unnamed parameters.
void f(char *); int f(char);
class C { public: C &operator=(const C &); };
C &C::operator=(const C &o) { return *this; }
