// The brackets are part of the name of this allocation function.
void *operator new[](unsigned n);
