/*
 * Comparisons count as 1: 1 << 7 gives 128, 1 >> 1 gives 0.
 */
#if (2 > 1) << 7
int shifted_left;
#endif
#if (1 == 1) >> 1
int wrong;
#else
int shifted_right;
#endif
