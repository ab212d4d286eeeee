// Signature texts of function declarators and function-pointer entries.
#ifndef TARSK_SYMBOLS_SIGNATURE_HPP
#define TARSK_SYMBOLS_SIGNATURE_HPP

#include "symbols/symbol_table.hpp"
#include "tokens/iterator.hpp"

#include <string>

// Appends the "<T,U>(...)" text of the declarator whose parameter list just
// closed; entries local to a scope that the parameter types name go to
// entries, the "<", ",", ">" and "(" tokens to tokens.
void signatureText(std::string& text, entry_list& entries, token_list& tokens);

// A new entry of role pointer to function named by the text, stored.
item_ptr declareFunctionPointer(std::string const& name, tarsk::tarsk_iterator const& position);

// Elements of the parameter maps (var::prmPositions, var::prmVars).
// The entry the element's token names through its parameter annotation;
// empty without one.
item_ptr prmEntry(tarsk::token const& t);
// The parameter-list level of the element's token; -1 without a parameter
// or parenthesis annotation.
int prmLevel(tarsk::token const& t);
// The level of the parameter list that has just closed.
int closedPrmLevel();

#endif
