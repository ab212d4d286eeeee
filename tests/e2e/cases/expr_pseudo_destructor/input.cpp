// Calls the destructor explicitly, which does not release the storage.
class T { public: ~T(); };
void f(T *p) { p->~T(); }
