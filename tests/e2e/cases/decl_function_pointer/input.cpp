// The parentheses bind the star to fp, making it a pointer to a function taking and returning int.
int (*fp)(int);
