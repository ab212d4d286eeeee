// The symbol report: one line per symbol-table entry on standard error.
#ifndef TARSK_DRIVER_REPORT_HPP
#define TARSK_DRIVER_REPORT_HPP

#include "symbols/symbol_item.hpp"

#include <iosfwd>
#include <string>

void reportSymbols();
void reportSymbols(std::ostream& out);

// Texts of the tokens in order, with one space before every const.
std::string declarator_text(token_list const& declarator);

#endif
