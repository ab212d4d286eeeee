#include "tokens/iterator.hpp"

namespace tarsk {

using namespace boost::wave;

tarsk_iterator farthestReached;

namespace {

token& end_token()
{
    static token t;
    return t;
}

bool is_line_starter(token_id id)
{
    return id == T_PP_LINE || id == T_CPPCOMMENT || id == T_PP_PRAGMA;
}

bool is_blank(token_id id)
{
    switch (id) {
    case T_SPACE: case T_NEWLINE: case T_CPPCOMMENT: case T_MSEXT_CDECL:
    case T_EOF: case T_CCOMMENT:
        return true;
    default:
        return false;
    }
}

bool is_hidden(token_id id)
{
    return id == T_PP_LINE || id == T_PP_PRAGMA || is_blank(id);
}

}  // namespace

tarsk_iterator::tarsk_iterator(base_type const& it) : base_type(it), index(0)
{
    if (!at_end()) {
        token_id id = current_id();
        if (is_hidden(id) || id == T_MSEXT_ASM) {
            advance();
            passed = token();
        }
    }
}

// Equal, as a multi-pass iterator, to a default-constructed one: no buffered
// token lies ahead and the preprocessor has delivered its end of input.
bool tarsk_iterator::at_end() const
{
    typedef boost::spirit::classic::multi_pass_policies::std_deque::inner<token> storage_type;
    return storage_type::is_eof(static_cast<base_type const&>(*this));
}

token& tarsk_iterator::raw() const
{
    if (at_end()) return end_token();
    return base_type::operator*();
}

token& tarsk_iterator::operator*() const
{
    token& t = raw();
    if (token_id(t) == T_CLASS && t.get_value().compare(0, 5, "class") != 0)
        t.set_token_id(T_IDENTIFIER);
    return t;
}

token_id tarsk_iterator::current_id() const { return token_id(base_type::operator*()); }

void tarsk_iterator::step() { base_type::operator++(); }

void tarsk_iterator::skip_to_newline()
{
    while (!at_end() && current_id() != T_NEWLINE) step();
}

void tarsk_iterator::skip_asm_block()
{
    step();
    while (!at_end()) {
        token_id id = current_id();
        if (id != T_CCOMMENT && id != T_CPPCOMMENT && id != T_NEWLINE && id != T_SPACE) break;
        step();
    }
    token_id terminator = (!at_end() && current_id() == T_LEFTBRACE) ? T_RIGHTBRACE : T_NEWLINE;
    while (!at_end()) {
        token_id id = current_id();
        if (id == terminator || id == T_RIGHTBRACE) break;
        step();
    }
    if (!at_end() && current_id() == terminator) step();
    while (!at_end() && is_hidden(current_id())) {
        if (is_line_starter(current_id())) skip_to_newline();
        while (!at_end() && is_blank(current_id())) step();
    }
}

void tarsk_iterator::advance()
{
    passed = raw();
    if (!at_end() && is_line_starter(current_id())) skip_to_newline();
    if (!at_end()) step();
    while (!at_end() && is_hidden(current_id())) {
        if (is_line_starter(current_id())) skip_to_newline();
        while (!at_end() && is_blank(current_id())) step();
    }
    while (!at_end() && current_id() == T_DIVIDE &&
           base_type::operator*().get_value().compare(0, 2, "//") == 0) {
        skip_to_newline();
        while (!at_end() && current_id() == T_NEWLINE) step();
    }
    while (!at_end() && current_id() == T_MSEXT_ASM) skip_asm_block();
    ++index;
    if (index > farthestReached.index) farthestReached = *this;
}

tarsk_iterator& tarsk_iterator::operator++()
{
    advance();
    return *this;
}

tarsk_iterator tarsk_iterator::operator++(int)
{
    operator*();
    tarsk_iterator copy(*this);
    advance();
    return copy;
}

}  // namespace tarsk
