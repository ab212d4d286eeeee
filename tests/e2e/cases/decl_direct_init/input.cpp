// A literal in the parentheses makes this a variable holding 5, not a function declaration.
int a(5);
