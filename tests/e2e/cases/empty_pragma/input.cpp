#pragma
#include "p.h"
#pragma 
#pragma once
