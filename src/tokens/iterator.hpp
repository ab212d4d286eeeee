// tarsk_iterator: the backtracking token iterator the grammar reads. It hides
// whitespace, comments, #line/#pragma lines, __cdecl and __asm statements,
// numbers the visible tokens and keeps farthestReached up to date.
#ifndef TARSK_TOKENS_ITERATOR_HPP
#define TARSK_TOKENS_ITERATOR_HPP

#include "tokens/context.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace tarsk {

// The visible tokens of one preprocessed stream, read from the preprocessor
// as the first iterator advances past the last of them, and kept until the
// process ends or the parser lets go of them. Reading happens exactly when
// an advance needs the next token, so preprocessing errors surface where
// the parse reaches them.
class token_stream {
public:
    // The stream over a preprocessor iterator that is not at its end.
    static token_stream* open(pp_iterator_type const& input);

    std::uint32_t size() const { return count; }
    token& at(std::uint32_t pos) const { return blocks[pos >> block_shift][pos & block_mask]; }

    // 1 when the first raw token was hidden and the start-up advance counted.
    std::uint32_t base() const { return first_index; }
    bool starts_hidden() const { return first_index != 0; }

    // Reads on to the next visible token and appends it; false at the end
    // of input.
    bool extend();

    // No iterator before pos will be read again: the blocks of tokens that
    // end a block or more before pos's block are freed. Copies of their
    // tokens live on.
    void forget_before(std::uint32_t pos);

private:
    explicit token_stream(pp_iterator_type const& input);

    static unsigned const block_shift = 12;
    static std::uint32_t const block_mask = (1u << block_shift) - 1;

    // The preprocessor's iterator, used by the stream alone. Whether it is
    // at the end and the id it stands on are read once per step.
    struct cursor : pp_iterator_type {
        explicit cursor(pp_iterator_type const& it) : pp_iterator_type(it) { refresh(); }
        bool at_end() const { return end; }
        token& current() const { return pp_iterator_type::operator*(); }
        token_id id() const { return current_id; }
        void step()
        {
            pp_iterator_type::operator++();
            refresh();
        }
        static bool at_end(pp_iterator_type const& it);

    private:
        void refresh()
        {
            end = at_end(*this);
            current_id = end ? boost::wave::T_EOI : token_id(current());
        }
        bool end;
        token_id current_id;
    };

    void append(token const& t);
    void skip_to_newline();
    void skip_asm_block();

    cursor input;
    std::vector<std::unique_ptr<token[]> > blocks;
    std::uint32_t count;
    std::uint32_t first_index;
    std::uint32_t forgotten;  // blocks freed, from the first
    bool finished;

    friend class tarsk_iterator;
};

// A token id's lowest ten bits, which tell the C++ token ids apart (their
// alternative spellings share them).
inline unsigned token_slot(token_id id) { return static_cast<unsigned>(id) & 1023u; }

class tarsk_iterator {
public:
    typedef token value_type;
    typedef token& reference;
    typedef token* pointer;
    typedef std::forward_iterator_tag iterator_category;
    typedef std::ptrdiff_t difference_type;

    tarsk_iterator() : index(0), state(end_bit), stream(0) {}
    // From the preprocessor's begin iterator: the start of the stream, on
    // its first visible token. From its end iterator: the end.
    explicit tarsk_iterator(pp_iterator_type const& it);

    // The current token; a T_CLASS token whose text is not "class" is
    // turned into an identifier first.
    token& operator*() const
    {
        token& t = raw();
        if (token_id(t) == boost::wave::T_CLASS) read_class(t);
        return t;
    }
    token* operator->() const { return &operator*(); }

    // The current token without the T_CLASS rewrite; the empty token (id
    // T_EOI) at the end.
    token& raw() const
    {
        if (state & end_bit) return end_token;
        return stream->at(index - stream->base());
    }

    tarsk_iterator& operator++()
    {
        advance();
        return *this;
    }
    tarsk_iterator operator++(int);

    bool at_end() const { return (state & end_bit) != 0; }

    // Nothing will read the stream before this position again.
    void forget_earlier() const
    {
        if (!(state & end_bit)) stream->forget_before(index - stream->base());
    }

    // token_slot of the current token's id as the dereference delivers it,
    // read without dereferencing; 0 at the end.
    unsigned slot() const { return state >> slot_shift; }

    friend bool operator==(tarsk_iterator const& a, tarsk_iterator const& b)
    {
        if ((a.state | b.state) & end_bit) return (a.state & b.state & end_bit) != 0;
        return a.index == b.index;
    }
    friend bool operator!=(tarsk_iterator const& a, tarsk_iterator const& b) { return !(a == b); }

    std::uint32_t index;

    // The visible token the last advance passed over (empty before the
    // first advance): the last token of a match that ends here.
    token const& previous() const;

private:
    static std::uint32_t const end_bit = 1;
    static std::uint32_t const passed_bit = 2;
    static unsigned const slot_shift = 2;

    void advance();
    // Puts the slot of the token now current into state.
    void take_slot()
    {
        token const& t = stream->at(index - stream->base());
        token_id id = token_id(t);
        if (id == boost::wave::T_CLASS) id = class_id(t);
        state |= token_slot(id) << slot_shift;
    }
    static token_id class_id(token const& t);
    static void read_class(token& t);

    static token end_token;

    std::uint32_t state;
    token_stream* stream;
};

extern tarsk_iterator farthestReached;

// Each advance raises index by one however many hidden tokens it passes; the
// preprocessor is asked for more only when the last token read is left.
inline void tarsk_iterator::advance()
{
    if (state & end_bit) {
        state = end_bit;
    } else {
        state = passed_bit;
        if (index - stream->base() + 1 == stream->size() && !stream->extend()) state |= end_bit;
    }
    ++index;
    if (!(state & end_bit)) take_slot();
    if (index > farthestReached.index) farthestReached = *this;
}

}  // namespace tarsk

#endif
