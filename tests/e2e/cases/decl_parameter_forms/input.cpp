// Parameter lists with unnamed parameters, an ellipsis after others, an ellipsis alone, and
// nothing.
void f(int, char *, ...);
void g(...);
void h();
