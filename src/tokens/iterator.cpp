/*
 * Buffers the visible tokens of a preprocessed stream so that a backtracking parser can read them
 * again by index. An iterator built on live input opens a stream; when it is advanced past the
 * last buffered token, extend drops hidden tokens and appends the next visible one. Iterators hold
 * an index, state bits and a stream pointer, so going back means using an older copy and never
 * moves the preprocessor. All streams share farthestReached, which is compared by index alone.
 */
#include "tokens/iterator.hpp"

#include <algorithm>

namespace tarsk {

using namespace boost::wave;

// Starts as an end iterator at index 0 and is replaced on a strictly greater index, so opening on
// a visible first token leaves it alone.
tarsk_iterator farthestReached;

token tarsk_iterator::end_token;

namespace {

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

// Streams outlive every iterator into them: memos and farthestReached hold
// iterators until the process ends.
std::vector<token_stream*>& open_streams()
{
    static std::vector<token_stream*>* streams = new std::vector<token_stream*>;
    return *streams;
}

}  // namespace

// Equal, as a multi-pass iterator, to a default-constructed one: no buffered
// token lies ahead and the preprocessor has delivered its end of input.
bool token_stream::cursor::at_end(pp_iterator_type const& it)
{
    typedef boost::spirit::classic::multi_pass_policies::std_deque::inner<token> storage_type;
    return storage_type::is_eof(it);
}

token_stream* token_stream::open(pp_iterator_type const& input)
{
    // The slot is made before the stream, so storing the pointer cannot throw and lose it; a
    // throwing constructor leaves a null entry.
    open_streams().push_back(0);
    token_stream* s = new token_stream(input);
    open_streams().back() = s;
    return s;
}

token_stream::token_stream(pp_iterator_type const& it)
    : input(it), count(0), first_index(0), forgotten(0), finished(false)
{
    token_id id = input.id();
    // Nothing is buffered yet in this case; with a base of 1, iterator index 1 maps to buffer
    // position 0.
    if (is_hidden(id) || id == T_MSEXT_ASM) first_index = 1;
    else append(input.current());
}

void token_stream::append(token const& t)
{
    // Blocks hold 4096 tokens and never move, so references from at() survive growth of the
    // vector; count 4096 opens the second block.
    if ((count & block_mask) == 0) blocks.emplace_back(new token[block_mask + 1]);
    token& kept = blocks.back()[count & block_mask];
    kept = t;
    kept.share_text();
    ++count;
}

void token_stream::forget_before(std::uint32_t pos)
{
    std::uint32_t const block = pos >> block_shift;
    // The block before pos's stays: an iterator at pos reads the token before it.
    if (block < 2) return;
    // With pos 12288, in block 3, blocks 0 and 1 are freed and block 2 stays. Emptied entries
    // remain in the vector, so later positions keep their block numbers.
    std::uint32_t const freed = std::min<std::uint32_t>(block - 1, static_cast<std::uint32_t>(blocks.size()));
    for (; forgotten < freed; ++forgotten) blocks[forgotten].reset();
}

void token_stream::skip_to_newline()
{
    while (!input.at_end() && input.id() != T_NEWLINE) input.step();
}

void token_stream::skip_asm_block()
{
    input.step();
    while (!input.at_end()) {
        token_id id = input.id();
        if (id != T_CCOMMENT && id != T_CPPCOMMENT && id != T_NEWLINE && id != T_SPACE) break;
        input.step();
    }
    // Without an opening brace the statement ends at the newline. A right brace ends it too but is
    // not consumed, since it closes the enclosing body.
    token_id terminator = (!input.at_end() && input.id() == T_LEFTBRACE) ? T_RIGHTBRACE : T_NEWLINE;
    while (!input.at_end()) {
        token_id id = input.id();
        if (id == terminator || id == T_RIGHTBRACE) break;
        input.step();
    }
    if (!input.at_end() && input.id() == terminator) input.step();
    while (!input.at_end() && is_hidden(input.id())) {
        if (is_line_starter(input.id())) skip_to_newline();
        while (!input.at_end() && is_blank(input.id())) input.step();
    }
}

// The preprocessor's cursor stands on the last token read (at the start, on
// the first raw token). Steps over it and over what is hidden after it.
bool token_stream::extend()
{
    if (finished) return false;
    if (!input.at_end() && is_line_starter(input.id())) skip_to_newline();
    if (!input.at_end()) input.step();
    while (!input.at_end() && is_hidden(input.id())) {
        if (is_line_starter(input.id())) skip_to_newline();
        while (!input.at_end() && is_blank(input.id())) input.step();
    }
    while (!input.at_end() && input.id() == T_DIVIDE &&
           input.current().get_value().compare(0, 2, "//") == 0) {
        skip_to_newline();
        while (!input.at_end() && input.id() == T_NEWLINE) input.step();
    }
    while (!input.at_end() && input.id() == T_MSEXT_ASM) skip_asm_block();
    if (input.at_end()) {
        // Remembered so that later calls return false without touching the preprocessor again.
        finished = true;
        return false;
    }
    append(input.current());
    return true;
}

tarsk_iterator::tarsk_iterator(pp_iterator_type const& it) : index(0), state(end_bit), stream(0)
{
    if (token_stream::cursor::at_end(it)) return;
    stream = token_stream::open(it);
    state = 0;
    if (stream->starts_hidden()) {
        // The start-up advance: it passes no visible token.
        if (!stream->extend()) state = end_bit;
        // Counted even when no visible token was found, so an input of nothing but comments ends
        // at index 1.
        ++index;
        if (!(state & end_bit)) take_slot();
        if (index > farthestReached.index) farthestReached = *this;
    } else {
        take_slot();
    }
}

token_id tarsk_iterator::class_id(token const& t)
{
    return t.get_value().compare(0, 5, "class") != 0 ? T_IDENTIFIER : T_CLASS;
}

void tarsk_iterator::read_class(token& t)
{
    // The buffered token itself changes, so the new id lasts; a record shared with other tokens is
    // copied first, and those keep T_CLASS.
    if (class_id(t) != T_CLASS) t.set_token_id(T_IDENTIFIER);
}

token const& tarsk_iterator::previous() const
{
    static token const none;
    // The bit is set when an advance leaves a real token, so the subtraction below cannot wrap.
    // The start-up advance and advances made at the end leave it clear.
    if (!(state & passed_bit)) return none;
    return stream->at(index - stream->base() - 1);
}

tarsk_iterator tarsk_iterator::operator++(int)
{
    operator*();
    tarsk_iterator copy(*this);
    advance();
    return copy;
}

}  // namespace tarsk
