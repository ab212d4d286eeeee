// Spellings of the built-in type names.
#ifndef TARSK_SYMBOLS_BUILTIN_NAMES_HPP
#define TARSK_SYMBOLS_BUILTIN_NAMES_HPP

#include <string>

// A built-in type spelling, optionally followed by " const".
bool isBuiltinTypeName(std::string const& text);

// A key whose last word is "const" (one at least six characters long).
bool endsWithConst(std::string const& key);

#endif
