#if defined(X) || defined(Y)
#error ignored record applied
#endif
#if Z != 1
#error Z
#endif
