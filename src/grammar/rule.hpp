// The grammar's rule type: a Spirit Classic rule with a failure memo.
#ifndef TARSK_GRAMMAR_RULE_HPP
#define TARSK_GRAMMAR_RULE_HPP

#include "state/switches.hpp"
#include "tokens/iterator.hpp"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_if.hpp>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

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

// The start position of the most recent failed parse: recording a failure
// replaces the position held before. Positions are kept as the key their
// equality compares: the index, or one value for every end position.
struct failure_memo {
    failure_memo() : at(none) {}
    bool holds(tarsk_iterator const& p) const { return at == key(p); }
    void record(tarsk_iterator const& p) { at = key(p); }

private:
    static constexpr std::uint64_t none = ~static_cast<std::uint64_t>(0);
    static constexpr std::uint64_t end = none - 1;
    static std::uint64_t key(tarsk_iterator const& p) { return p.at_end() ? end : p.index; }
    std::uint64_t at;
};

// Parse state a remembered success depends on besides its position: taken
// before and after the parse, compared when the success is asked for again
// and put back when it is replayed.
struct replay_state {
    virtual ~replay_state() {}
    virtual replay_state* fresh() const = 0;
    virtual void take_before() = 0;
    virtual void take_after() = 0;
    virtual bool before_holds_now() const = 0;
    virtual void put_after() const = 0;
};

// Where a rule's successful parses ended, by start position and by whether a
// lookahead was active (quiet actions behave differently inside one).
struct success_memo {
    struct outcome {
        tarsk_iterator end;
        std::int32_t length;  // in tokens
    };
    static std::uint64_t key(tarsk_iterator const& p, bool quiet)
    {
        return (static_cast<std::uint64_t>(p.index) << 1) | (quiet ? 1u : 0u);
    }

    // Open addressing over the keys alone, so that a lookup that finds
    // nothing (most of them) reads one slot; the outcomes lie in the order
    // they were first stored.
    outcome const* find(std::uint64_t k) const
    {
        if (used == 0) return nullptr;
        for (std::size_t i = slot(k);; i = (i + 1) & mask) {
            if (keys[i] == empty) return nullptr;
            if (keys[i] == k) return &values[places[i]];
        }
    }
    // The state taken with an outcome, for memos of a state kind.
    replay_state const* state_of(outcome const* o) const
    {
        return states.empty() ? nullptr : states[static_cast<std::size_t>(o - values.data())].get();
    }
    void store(std::uint64_t k, outcome const& o, std::shared_ptr<replay_state> const& state = nullptr);
    void clear();

    std::unique_ptr<replay_state> kind;

private:
    static constexpr std::uint64_t empty = ~static_cast<std::uint64_t>(0);
    std::size_t slot(std::uint64_t k) const
    {
        return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift);
    }
    void grow();

    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> places;
    std::vector<outcome> values;
    std::vector<std::shared_ptr<replay_state> > states;  // beside values, when stored with one
    std::size_t used = 0;
    std::size_t mask = 0;
    unsigned shift = 64;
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

    rule()
        : memoFlag(true), target(nullptr), flag(nullptr), whenOpen(nullptr), whenClosed(nullptr),
          outcome(no_fixed_outcome) {}
    rule(rule const&) = delete;

    // r = expression: the flag and the memo are kept.
    template <typename ParserT>
    rule& operator=(sc::parser<ParserT> const& p)
    {
        rhs.reset(new detail::concrete_parser<ParserT>(p.derived()));
        target = nullptr;
        outcome = std::is_same<ParserT, sc::epsilon_parser>::value ? always_matches
                  : std::is_same<ParserT, sc::nothing_parser>::value ? never_matches
                                                                     : no_fixed_outcome;
        return *this;
    }

    // r = other: r refers to other and takes other's memo flag now.
    rule& operator=(rule const& other);

    // A switch: r refers to `open` while the flag stands open and to
    // `closed` otherwise. Until an action first points the flag r keeps its
    // own memo flag, afterwards it has its target's (as r = target would).
    void follow(switch_flag const& f, rule const& open, rule const& closed);

    match_t parse(scanner_t const& scan) const;

    bool defined() const { return rhs != nullptr || target != nullptr || flag != nullptr; }
    bool memo_holds(tarsk_iterator const& p) const { return memo.holds(p); }
    bool memo_flag() const;

    // Only meaningful for a switch: whether it refers to its open target.
    bool refers_to_open() const { return flag && flag->open; }

    bool memoFlag;

    // Replays a success at the same position instead of parsing again. Only
    // for rules whose parse at a position does not depend on how it was
    // reached: it turns the repeated parses of nested constructs (the
    // lookahead of an assignment, the two forms of an if) from exponential
    // into linear work. With a state kind, a success is replayed only when
    // that state is as it was before the parse, and the state the parse
    // left is put back.
    void remember_successes(detail::replay_state* kind = nullptr);

    // For a list rule parsed iteratively: the step a recursive reference to
    // this rule at the current position would take first. False when the
    // memo stops the reference.
    bool memo_allows(tarsk_iterator const& p) const { return !(memo_flag() && memo.holds(p)); }
    void record_failure(tarsk_iterator const& p) const { memo.record(p); }

private:
    rule const* current_target() const;
    match_t parse_switch(scanner_t const& scan) const;
    match_t parse_remembered(scanner_t const& scan, rule const* via) const;
    match_t parse_rhs(scanner_t const& scan, rule const* via) const;

    mutable detail::failure_memo memo;
    std::unique_ptr<detail::success_memo> successes;
    std::unique_ptr<detail::abstract_parser> rhs;
    rule const* target;
    switch_flag const* flag;
    rule const* whenOpen;
    rule const* whenClosed;

    // What parsing the right-hand side yields wherever it starts: set for
    // eps_p and nothing_p, which switches refer to.
    enum fixed_outcome { no_fixed_outcome, always_matches, never_matches };
    fixed_outcome outcome;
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

// Levels of nesting counted against the limit now.
extern unsigned long ruleDepth;

// Ends the run with the nesting error.
[[noreturn]] void nestingTooDeep();

// Counts one level of nesting against the limit (throws past it) and takes
// it back; for loops that stand in for recursion.
inline void enterNesting()
{
    if (++ruleDepth > ruleDepthLimit) nestingTooDeep();
}
inline void leaveNesting(unsigned long levels) { ruleDepth = ruleDepth > levels ? ruleDepth - levels : 0; }

}  // namespace tarsk

#endif
