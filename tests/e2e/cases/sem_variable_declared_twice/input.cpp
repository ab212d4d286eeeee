// Both lines have an initialiser, so each defines x.
int x = 1;
int x = 2;
