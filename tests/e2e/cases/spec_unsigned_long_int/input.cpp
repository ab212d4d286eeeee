// Three specifier words together name one type, unsigned long.
unsigned long int x;
