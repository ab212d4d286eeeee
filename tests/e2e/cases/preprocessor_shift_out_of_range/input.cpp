// Shift counts 0 and 63 fit a 64-bit value; 64 does not.
int before;
#if 1 >> 0 && 1 << 63
int inside;
#endif
#if 1 << 64
#endif
int after;
