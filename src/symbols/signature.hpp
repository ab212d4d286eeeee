// Signature texts of function declarators and function-pointer entries.
#ifndef TARSK_SYMBOLS_SIGNATURE_HPP
#define TARSK_SYMBOLS_SIGNATURE_HPP

#include "symbols/symbol_table.hpp"
#include "tokens/iterator.hpp"

#include <string>

// "<T,U>(...)" text of the declarator whose parameter list just closed.
void signatureText(std::string& text, entry_list& entries, token_list& tokens);

item_ptr declareFunctionPointer(std::string const& name, tarsk::tarsk_iterator const& position);

#endif
