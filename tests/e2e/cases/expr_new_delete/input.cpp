// Only the first array dimension may vary; placement new reuses storage.
class T { public: T(int); };
void f(int n, T *p) { new int[n][5]; new (p) T(1); delete [] p; new (int); }
