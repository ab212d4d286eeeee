// The common report of a semantic error: message and position on standard
// error, then the parse error that ends the run.
#ifndef TARSK_STATE_SEMANTIC_ERROR_HPP
#define TARSK_STATE_SEMANTIC_ERROR_HPP

#include "tokens/iterator.hpp"

#include <boost/spirit/include/classic_exceptions.hpp>

#include <string>

namespace tarsk {

typedef boost::spirit::classic::parser_error<char const*, tarsk_iterator> semantic_error;

// Writes "\n" message "\n" file(line,column) "\n" to std::cerr, then throws.
[[noreturn]] void reportSemanticError(std::string const& message, tarsk_iterator const& position);

// Throws the parse error with a message whose text outlives the throw,
// without writing anything.
[[noreturn]] void throwSemanticError(std::string const& message, tarsk_iterator const& position);

// "file(line,column)" of a token.
std::string positionText(token const& t);

}  // namespace tarsk

#endif
