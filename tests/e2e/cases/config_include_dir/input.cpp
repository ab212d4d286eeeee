#include "inc.h"
#if FROM_INC != 1
#error inc.h not read
#endif
