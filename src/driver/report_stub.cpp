#include "driver/report.hpp"
void reportSymbols(){}
