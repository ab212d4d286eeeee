#if A != 1
#error A
#endif
#ifdef B
#error B was defined
#endif
