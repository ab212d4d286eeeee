// Spellings of the built-in type names.
#ifndef TARSK_SYMBOLS_BUILTIN_NAMES_HPP
#define TARSK_SYMBOLS_BUILTIN_NAMES_HPP

#include <string>

// A built-in type spelling, optionally followed by " const".
bool isBuiltinTypeName(std::string const& text);

#endif
