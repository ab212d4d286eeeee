/*
 * Joins matched tokens into the strings used for name lookup, builds tokens with substitute text
 * for new entries, and reports whether a lookahead is running so that declaring actions can hold
 * back.
 */
#include "actions/common.hpp"
#include "state/state.hpp"

namespace tarsk {

std::string rangeText(tarsk_iterator first, tarsk_iterator const& last)
{
    std::string text;
    token_id previous = boost::wave::T_EOI;
    for (; first != last; ++first) {
        token const& t = *first;
        text.append(t.get_value().c_str(), t.get_value().size());
        token_id id = token_id(t);
        // The tokens operator and A give "operatorA " with a trailing space, while operator and
        // int give "operatorint", because int is not a T_IDENTIFIER.
        if (id == boost::wave::T_IDENTIFIER && previous == boost::wave::T_OPERATOR) text += ' ';
        previous = id;
    }
    return text;
}

std::string plainText(tarsk_iterator first, tarsk_iterator const& last)
{
    std::string text;
    for (; first != last; ++first) {
        token const& t = *first;
        text.append(t.get_value().c_str(), t.get_value().size());
    }
    return text;
}

token retextedToken(token const& t, std::string const& text)
{
    token copy(t);
    copy.set_value(string_type(text.c_str(), text.size()));
    return copy;
}

token identifierToken(std::string const& text, token const& positionFrom)
{
    return token(boost::wave::T_IDENTIFIER, string_type(text.c_str(), text.size()),
                 positionFrom.get_position());
}

bool quiet() { return var::lookaheadDepth > 0; }

}  // namespace tarsk
