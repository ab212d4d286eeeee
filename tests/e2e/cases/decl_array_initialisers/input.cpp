// The trailing comma adds no element, so a has two; empty braces zero both elements of b.
int a[] = { 1, 2, };
int b[2] = { };
