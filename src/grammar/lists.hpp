// Lists without a stack frame per element. A list tail
//     tail = element tail | matchAlways
// cannot fail, so it is parsed as a loop: repeat[element]. A list written
//     r = x !r | y !r
// is parsed as self_list(r)[x | y]: each further element is tried as the
// recursive r would be, behind r's failure memo, and a failure is recorded
// in it. A tail
//     tail = separator (if end then matchAlways else (element tail)) | matchAlways
// is parsed as closing_list(separator, end, element).
//
// A declaration sequence is parsed as declaration_list[declaration tail],
// its tail as declaration_tail[declaration]: once an element of the
// outermost sequence's tail has matched, no parse returns before it, and
// the tokens before it are let go.
#ifndef TARSK_GRAMMAR_LISTS_HPP
#define TARSK_GRAMMAR_LISTS_HPP

#include "grammar/rule.hpp"

namespace tarsk {

namespace detail {

// Parses the element at the scanner's position; restores it on no match.
template <typename S>
bool parse_element(S const& element, scanner_t const& scan, std::ptrdiff_t& length, unsigned long& levels)
{
    tarsk_iterator save(scan.first);
    match_t m = element.parse(scan);
    if (!m) {
        scan.first = save;
        return false;
    }
    length += m.length();
    // An element that matches nothing would recur at the same position for
    // ever; each time counts as a level of nesting.
    if (m.length() == 0) {
        enterNesting();
        ++levels;
    }
    return true;
}

// Parses the element until it fails, calling after() after each match.
template <typename S, typename After>
match_t parse_repeated(S const& element, scanner_t const& scan, After after)
{
    std::ptrdiff_t length = 0;
    unsigned long levels = 0;
    while (parse_element(element, scan, length, levels)) after();
    leaveNesting(levels);
    return scan.create_match(length, sc::nil_t(), scan.first, scan.first);
}

// The frame of the unary parsers below.
template <typename Derived, typename S>
struct unary_parser : sc::unary<S, sc::parser<Derived> > {
    template <typename ScannerT>
    struct result {
        typedef match_t type;
    };
    explicit unary_parser(S const& s) : sc::unary<S, sc::parser<Derived> >(s) {}
};

template <typename S>
struct repeat_parser : unary_parser<repeat_parser<S>, S> {
    explicit repeat_parser(S const& s) : unary_parser<repeat_parser<S>, S>(s) {}

    match_t parse(scanner_t const& scan) const
    {
        return parse_repeated(this->subject(), scan, [] {});
    }
};

template <typename S>
struct self_list_parser : unary_parser<self_list_parser<S>, S> {
    self_list_parser(S const& s, rule const& r) : unary_parser<self_list_parser<S>, S>(s), self(&r) {}

    match_t parse(scanner_t const& scan) const
    {
        std::ptrdiff_t length = 0;
        unsigned long levels = 0;
        if (!parse_element(this->subject(), scan, length, levels)) return scan.no_match();
        for (;;) {
            tarsk_iterator at(scan.first);
            if (!self->memo_allows(at)) break;
            if (!parse_element(this->subject(), scan, length, levels)) {
                self->record_failure(at);
                break;
            }
        }
        leaveNesting(levels);
        return scan.create_match(length, sc::nil_t(), scan.first, scan.first);
    }

    rule const* self;
};

template <typename Sep, typename End, typename Elem>
struct closing_list_parser : sc::parser<closing_list_parser<Sep, End, Elem> > {
    typedef closing_list_parser self_t;
    template <typename ScannerT>
    struct result {
        typedef match_t type;
    };
    closing_list_parser(Sep const& s, End const& e, Elem const& x) : separator(s), end(e), element(x) {}

    match_t parse(scanner_t const& scan) const
    {
        std::ptrdiff_t length = 0;
        unsigned long levels = 0;
        for (;;) {
            tarsk_iterator save(scan.first);
            match_t m = separator.parse(scan);
            if (!m) {
                scan.first = save;
                break;
            }
            tarsk_iterator afterSeparator(scan.first);
            if (end.parse(scan)) {
                scan.first = afterSeparator;
                length += m.length();
                break;
            }
            scan.first = afterSeparator;
            match_t e = element.parse(scan);
            if (!e) {
                scan.first = save;
                break;
            }
            length += m.length() + e.length();
            if (m.length() + e.length() == 0) {
                enterNesting();
                ++levels;
            }
        }
        leaveNesting(levels);
        return scan.create_match(length, sc::nil_t(), scan.first, scan.first);
    }

    typename Sep::embed_t separator;
    typename End::embed_t end;
    typename Elem::embed_t element;
};

// Declaration sequences being parsed.
inline unsigned openDeclarationLists = 0;

template <typename S>
struct declaration_list_parser : unary_parser<declaration_list_parser<S>, S> {
    explicit declaration_list_parser(S const& s) : unary_parser<declaration_list_parser<S>, S>(s) {}

    match_t parse(scanner_t const& scan) const
    {
        struct open_list {
            open_list() { ++openDeclarationLists; }
            ~open_list() { --openDeclarationLists; }
        } const open;
        return this->subject().parse(scan);
    }
};

template <typename S>
struct declaration_tail_parser : unary_parser<declaration_tail_parser<S>, S> {
    explicit declaration_tail_parser(S const& s) : unary_parser<declaration_tail_parser<S>, S>(s) {}

    // Only the outermost sequence is open when its tail runs: nothing then
    // returns to a position before a match.
    match_t parse(scanner_t const& scan) const
    {
        return parse_repeated(this->subject(), scan, [&scan] {
            if (openDeclarationLists == 1) scan.first.forget_earlier();
        });
    }
};

template <template <typename> class P>
struct unary_gen {
    template <typename S>
    P<S> operator[](sc::parser<S> const& p) const
    {
        return P<S>(p.derived());
    }
};

struct repeat_gen {
    template <typename S>
    repeat_parser<S> operator[](sc::parser<S> const& p) const
    {
        return repeat_parser<S>(p.derived());
    }
};

struct self_list_gen {
    explicit self_list_gen(rule const& r_) : r(&r_) {}
    template <typename S>
    self_list_parser<S> operator[](sc::parser<S> const& p) const
    {
        return self_list_parser<S>(p.derived(), *r);
    }
    rule const* r;
};

template <typename S>
struct flat_trait<repeat_parser<S> > {
    static flat_info of(repeat_parser<S> const& p) { return flat_attempt(flat_analyse(p.subject())); }
};

// Both take the steps of what they stand for.
template <typename S>
struct flat_trait<declaration_list_parser<S> > {
    static flat_info of(declaration_list_parser<S> const& p) { return flat_analyse(p.subject()); }
};

template <typename S>
struct flat_trait<declaration_tail_parser<S> > {
    static flat_info of(declaration_tail_parser<S> const& p) { return flat_attempt(flat_analyse(p.subject())); }
};

template <typename S>
struct flat_trait<self_list_parser<S> > {
    static flat_info of(self_list_parser<S> const& p) { return flat_failing(flat_analyse(p.subject())); }
};

template <typename Sep, typename End, typename Elem>
struct flat_trait<closing_list_parser<Sep, End, Elem> > {
    static flat_info of(closing_list_parser<Sep, End, Elem> const& p)
    {
        return flat_attempt(flat_analyse(p.separator));
    }
};

}  // namespace detail

detail::repeat_gen const repeat = detail::repeat_gen();
detail::unary_gen<detail::declaration_list_parser> const declaration_list =
    detail::unary_gen<detail::declaration_list_parser>();
detail::unary_gen<detail::declaration_tail_parser> const declaration_tail =
    detail::unary_gen<detail::declaration_tail_parser>();
inline detail::self_list_gen self_list(rule const& r) { return detail::self_list_gen(r); }

template <typename Sep, typename End, typename Elem>
detail::closing_list_parser<Sep, End, Elem> closing_list(sc::parser<Sep> const& separator,
                                                         sc::parser<End> const& end,
                                                         sc::parser<Elem> const& element)
{
    return detail::closing_list_parser<Sep, End, Elem>(separator.derived(), end.derived(), element.derived());
}

}  // namespace tarsk

#endif
