// Temporary stand-in until the symbol report lands.
#include "driver/report.hpp"
#include <iostream>
void reportSymbols() { reportSymbols(std::cerr); }
void reportSymbols(std::ostream&) {}
