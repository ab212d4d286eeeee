// tarsk_iterator: the multi-pass token iterator the grammar reads. It hides
// whitespace, comments, #line/#pragma lines, __cdecl and __asm statements,
// numbers the visible tokens and keeps farthestReached up to date.
#ifndef TARSK_TOKENS_ITERATOR_HPP
#define TARSK_TOKENS_ITERATOR_HPP

#include "tokens/context.hpp"

#include <cstdint>

namespace tarsk {

class tarsk_iterator : public pp_iterator_type {
    typedef pp_iterator_type base_type;

public:
    typedef token value_type;
    typedef token& reference;
    typedef token* pointer;
    typedef std::forward_iterator_tag iterator_category;
    typedef std::ptrdiff_t difference_type;

    tarsk_iterator() : index(0) {}
    explicit tarsk_iterator(base_type const& it);
    tarsk_iterator(tarsk_iterator const& other) = default;
    tarsk_iterator& operator=(tarsk_iterator const& other) = default;

    // The current token after the multi-pass validity check; a T_CLASS token
    // whose text is not "class" is turned into an identifier first.
    token& operator*() const;
    token* operator->() const { return &operator*(); }

    // The current token without the T_CLASS rewrite.
    token& raw() const;

    tarsk_iterator& operator++();
    tarsk_iterator operator++(int);

    bool at_end() const;

    friend bool operator==(tarsk_iterator const& a, tarsk_iterator const& b)
    {
        bool ea = a.at_end(), eb = b.at_end();
        if (ea || eb) return ea && eb;
        return a.index == b.index;
    }
    friend bool operator!=(tarsk_iterator const& a, tarsk_iterator const& b) { return !(a == b); }

    std::uint32_t index;

    // The visible token the last advance passed over (empty before the
    // first advance): the last token of a match that ends here.
    token const& previous() const { return passed; }

private:
    token passed;

    token_id current_id() const;
    void step();
    void skip_to_newline();
    void skip_asm_block();
    void advance();
};

extern tarsk_iterator farthestReached;

}  // namespace tarsk

#endif
