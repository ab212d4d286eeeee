// A function body needs no semicolon before the next declaration.
int f() { }
int x;
