/*
 * The quoted include must be resolved before the declaration after it is reached.
 */
#include "missing.h"
int a;
