// The grammar's rule type: a Spirit Classic rule with a failure memo.
#ifndef TARSK_GRAMMAR_RULE_HPP
#define TARSK_GRAMMAR_RULE_HPP

#include "tokens/iterator.hpp"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_if.hpp>

#include <memory>

namespace tarsk {

namespace sc = boost::spirit::classic;

typedef sc::scanner<tarsk_iterator, sc::scanner_policies<> > scanner_t;
typedef sc::match<sc::nil_t> match_t;

namespace detail {

struct abstract_parser {
    virtual ~abstract_parser() {}
    virtual match_t parse(scanner_t const& scan) const = 0;
};

template <typename ParserT>
struct concrete_parser : abstract_parser {
    explicit concrete_parser(ParserT const& p_) : p(p_) {}
    match_t parse(scanner_t const& scan) const override { return p.parse(scan); }
    typename ParserT::embed_t p;
};

// The start positions of the most recent failed parse: a ring of two slots,
// one always free, so it holds the latest recorded position only.
struct failure_memo {
    failure_memo() : head(0), tail(0) {}
    bool holds(tarsk_iterator const& p) const
    {
        for (unsigned i = head; i != tail; i = (i + 1) % 2)
            if (slots[i] == p) return true;
        return false;
    }
    void record(tarsk_iterator const& p)
    {
        slots[tail] = p;
        tail = (tail + 1) % 2;
        if (tail == head) head = (head + 1) % 2;
    }
    tarsk_iterator slots[2];
    unsigned head, tail;
};

}  // namespace detail

class rule : public sc::parser<rule> {
public:
    typedef rule self_t;
    typedef rule const& embed_t;
    typedef sc::nil_t attr_t;
    template <typename ScannerT>
    struct result {
        typedef match_t type;
    };

    rule() : memoFlag(true) {}
    rule(rule const&) = delete;

    // r = expression: the flag and the memo are kept.
    template <typename ParserT>
    rule& operator=(sc::parser<ParserT> const& p)
    {
        rhs.reset(new detail::concrete_parser<ParserT>(p.derived()));
        return *this;
    }

    // r = other: r refers to other and takes other's memo flag now.
    rule& operator=(rule const& other);

    match_t parse(scanner_t const& scan) const;

    bool defined() const { return rhs != nullptr; }
    bool memo_holds(tarsk_iterator const& p) const { return memo && memo->holds(p); }

    bool memoFlag;

private:
    mutable std::unique_ptr<detail::failure_memo> memo;
    std::unique_ptr<detail::abstract_parser> rhs;
};

// Matches one token whose full 32-bit id equals the parser's id.
struct token_parser : sc::parser<token_parser> {
    typedef token_parser self_t;
    template <typename ScannerT>
    struct result {
        typedef match_t type;
    };
    explicit token_parser(token_id id_) : id(id_) {}

    match_t parse(scanner_t const& scan) const
    {
        if (!scan.at_end() && token_id(*scan.first) == id) {
            ++scan.first;
            return scan.create_match(1, sc::nil_t(), scan.first, scan.first);
        }
        return scan.no_match();
    }

    token_id id;
};

// Deepest nesting of rule parses allowed before the run is stopped; deeper
// input would exhaust the parsing thread's stack.
extern unsigned long ruleDepthLimit;

}  // namespace tarsk

#endif
