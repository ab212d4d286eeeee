// Walks over the tokens of one declarator.
#ifndef TARSK_SYMBOLS_DECLARATOR_HPP
#define TARSK_SYMBOLS_DECLARATOR_HPP

#include "symbols/symbol_item.hpp"
#include "tokens/iterator.hpp"

#include <string>

// Separate bits, or-ed into the result of either walk; declarator_conversion is the one both can
// set.
enum declarator_flags {
    declarator_parenthesised = 2,
    declarator_function = 4,
    declarator_const_member = 8,
    declarator_typedef = 16,
    declarator_conversion = 128
};

// first is moved to the declared name when an identifier gives it, and name is appended to, not
// reset on entry.
int analyseDeclarator(tarsk::tarsk_iterator& first, tarsk::tarsk_iterator const& last,
                      std::string& name, std::string& suffix, token_list& qualifiers);
int analyseFunctionDeclarator(tarsk::tarsk_iterator const& first,
                              tarsk::tarsk_iterator const& last, std::string& name,
                              token_list& qualifiers);

#endif
