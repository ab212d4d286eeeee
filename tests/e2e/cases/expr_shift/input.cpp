// Outside a template argument list, >> is the shift operator.
void f() { int a, b; a >> b; }
