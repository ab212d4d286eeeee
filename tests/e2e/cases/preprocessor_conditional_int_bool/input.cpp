/*
 * The first condition yields 0, the second 256, which is true.
 */
#if 0 ? 256 : (1 < 0)
int wrong;
#else
int bool_chosen;
#endif
#if 1 ? 256 : (1 < 0)
int int_chosen;
#endif
