#include "
