#if (EMPTY + 0) != 0
#error EMPTY is not empty
#endif
#ifndef EMPTY
#error EMPTY is undefined
#endif
