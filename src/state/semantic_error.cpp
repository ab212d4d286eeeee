/*
 * Turns a message and a token position into a thrown parse error, optionally printed first. The
 * error carries only a character pointer, so the text is stored before the throw.
 */
#include "state/semantic_error.hpp"

#include <deque>
#include <iostream>
#include <sstream>

namespace tarsk {

namespace {

// Message texts live until the process ends.
char const* keepMessage(std::string const& message)
{
    static std::deque<std::string> messages;
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid.
    messages.push_back(message);
    return messages.back().c_str();
}

}  // namespace

std::string positionText(token const& t)
{
    std::ostringstream out;
    position_type const& pos = t.get_position();
    out << pos.get_file() << "(" << pos.get_line() << "," << pos.get_column() << ")";
    return out.str();
}

void throwSemanticError(std::string const& message, tarsk_iterator const& position)
{
    boost::spirit::classic::throw_(position, keepMessage(message));
    throw 0;  // not reached
}

void reportSemanticError(std::string const& message, tarsk_iterator const& position)
{
    // Dereferences the position, so it must stand on a token.
    std::cerr << std::endl << message << std::endl << positionText(*position) << std::endl;
    throwSemanticError(message, position);
}

}  // namespace tarsk
