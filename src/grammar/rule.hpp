// The grammar's rule type: a Spirit Classic rule with a failure memo.
#ifndef TARSK_GRAMMAR_RULE_HPP
#define TARSK_GRAMMAR_RULE_HPP

#include "tokens/iterator.hpp"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_if.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>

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

// Where a rule's successful parses ended, by start position and by whether a
// lookahead was active (quiet actions behave differently inside one).
struct success_memo {
    struct outcome {
        tarsk_iterator end;
        std::ptrdiff_t length;
    };
    static std::uint64_t key(tarsk_iterator const& p, bool quiet)
    {
        return (static_cast<std::uint64_t>(p.index) << 1) | (quiet ? 1u : 0u);
    }
    std::unordered_map<std::uint64_t, outcome> outcomes;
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

    // Replays a success at the same position instead of parsing again. Only
    // for rules whose parse at a position does not depend on how it was
    // reached: it turns the repeated parses of nested constructs (the
    // lookahead of an assignment, the two forms of an if) from exponential
    // into linear work.
    void remember_successes() { successes.reset(new detail::success_memo); }

private:
    match_t parse_rhs(scanner_t const& scan) const;

    mutable std::unique_ptr<detail::failure_memo> memo;
    mutable std::unique_ptr<detail::success_memo> successes;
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
