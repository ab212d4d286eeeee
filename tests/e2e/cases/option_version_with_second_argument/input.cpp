// One global declaration makes a small, valid translation unit.
int a;
