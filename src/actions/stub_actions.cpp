/*
 * Supplies functions with empty bodies, so calling them changes no state.
 */
#include "actions/actions.hpp"
#include "driver/report.hpp"
#include <iostream>
namespace tarsk { void classifyIdentifier(tarsk_iterator, tarsk_iterator){} void validateDeclSpecifiers(tarsk_iterator, tarsk_iterator){} }
// The stream is left untouched.
void reportSymbols(std::ostream&){}
