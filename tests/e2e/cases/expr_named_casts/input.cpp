// Named casts and typeid of a type stand as expression statements.
void f(int *p) { static_cast<long>(1); const_cast<int*>(p); reinterpret_cast<char*>(p); typeid(int); }
