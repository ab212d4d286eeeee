// Helpers shared by the semantic actions.
#ifndef TARSK_ACTIONS_COMMON_HPP
#define TARSK_ACTIONS_COMMON_HPP

#include "tokens/iterator.hpp"

#include <string>

namespace tarsk {

// Texts of the matched tokens; after an identifier that directly follows
// `operator`, one space.
std::string rangeText(tarsk_iterator first, tarsk_iterator const& last);
// Texts of the matched tokens, nothing between them.
std::string plainText(tarsk_iterator first, tarsk_iterator const& last);

// A copy of the token's record with its text replaced (id and position kept).
token retextedToken(token const& t, std::string const& text);
// A new T_IDENTIFIER token with the given text at the token's position.
token identifierToken(std::string const& text, token const& positionFrom);

// Pushes onto var::scopes the scopes the text names (qualified names push
// one entry per part, innermost last).
void enterScopesNamed(std::string const& text, tarsk_iterator const& first);
// Removes the classes at the inner end of var::scopes: what a friend
// declaration declares belongs to the scope around them.
void leaveClassScopes();

// True while a lookahead is active: quiet actions do nothing.
bool quiet();

}  // namespace tarsk

#endif
