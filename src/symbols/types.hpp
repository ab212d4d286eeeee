// Built-in types and type texts.
#ifndef TARSK_SYMBOLS_TYPES_HPP
#define TARSK_SYMBOLS_TYPES_HPP

#include "state/state.hpp"
#include "symbols/symbol_table.hpp"
#include "tokens/iterator.hpp"

#include <string>

// Enters the 29 built-in type entries (replacing what is stored under them).
void enterBuiltinTypes();

// Text of the type specifiers from first to last; first moves to the last
// type word consumed; the const/&/* tokens go to qualifiers; length is the
// text's length before qualification.
std::string typeSpecifierText(tarsk::tarsk_iterator& first, tarsk::tarsk_iterator const& last,
                              token_list& qualifiers, std::size_t& length);

// Inside a template argument list, the tokens the type texts keep as
// written: every token but the type words, qualifiers and keys handled
// outside the list (so "," and an expression argument's tokens stay).
bool isTemplateArgumentText(tarsk::token_id id);

table_iterator findType(std::string const& key, tarsk::tarsk_iterator const& position);
// False when findType of a key ending in text yields end for every key the
// table does not hold, without making an entry.
bool mayMakeType(std::string const& text);
// The same, given symbol_table.find(key).
table_iterator findType(std::string const& key, tarsk::tarsk_iterator const& position, table_iterator found);
table_iterator findTemplateInstance(std::string const& key, tarsk::tarsk_iterator const& position);
void resolveTypedef(table_iterator& position);

#endif
