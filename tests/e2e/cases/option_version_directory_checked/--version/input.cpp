// One plain declaration, in a directory named like an option.
int a;
