// Takes the size of a pointer, not of five ints.
int n = sizeof(int (*)[5]);
