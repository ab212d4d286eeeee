#include <s.h>
#include "u.h"
#include <u.h>
