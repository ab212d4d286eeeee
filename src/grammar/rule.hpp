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

class rule;

namespace detail {

// What a parser does when the current token cannot start it. Most rule
// entries fail on the first token they look at; for such a parser that
// outcome is known beforehand, and so is every step the failed attempt
// takes (the memo checks, levels of nesting and failure records of the
// rules it enters), so they can be taken without parsing.

// Token ids by their low ten bits: a set that may hold more than was added,
// never less. Slots 512 apart share a bit (the C++ token ids lie below 512).
struct token_set {
    void add(token_id id) { words[(token_slot(id) >> 6) & 7] |= std::uint64_t(1) << (token_slot(id) & 63); }
    void add(token_set const& other)
    {
        for (unsigned i = 0; i < 8; ++i) words[i] |= other.words[i];
    }
    bool may_hold(unsigned slot) const { return (words[(slot >> 6) & 7] >> (slot & 63)) & 1; }
    bool empty() const
    {
        for (unsigned i = 0; i < 8; ++i)
            if (words[i]) return false;
        return true;
    }
    std::uint64_t words[8] = {};
};

// Outside its first tokens a parser fails, matches nothing, or does what
// cannot be told beforehand (it may run actions, or depend on a switch).
enum class flat_kind : std::uint8_t { opaque, fails, matches };

// The steps outside the first tokens, as a tree of nodes: enter a rule;
// both (a then b, while they match); either (a, or else b); attempt (a,
// then match whatever it gave); fail; match; call an action on the empty
// range; wrap (a inside a directive).
enum class flat_op : std::uint8_t { enter, both, either, attempt, fail, match, call, wrap };

typedef void (*flat_action)(tarsk_iterator, tarsk_iterator);

// The steps of a directive's subject, taken inside the directive (wrap):
// the directive runs as it does around a parse, with a subject that takes
// the steps and gives their known outcome.
struct flat_body {
    virtual bool take(scanner_t const& scan) const = 0;

protected:
    ~flat_body() {}
};
typedef bool (*flat_wrapper)(flat_body const& body, scanner_t const& scan);

template <typename PolicyT>
bool flat_directive(flat_body const& body, scanner_t const& scan)
{
    struct subject {
        flat_body const& body;
        match_t parse(scanner_t const& s) const { return body.take(s) ? s.empty_match() : s.no_match(); }
    };
    return PolicyT::run(subject{body}, scan);
}

// A step of a known list: enter a rule (its memo may stop it and the size
// entries of its own), record a failure in a rule that enters nothing (its
// memo holds the position afterwards whether it stopped the rule or not),
// call an action, or take a directive's own entries inside it.
struct flat_entry {
    enum step_t : std::uint8_t { enter, record, call, wrap };
    union {
        rule const* r;  // enter, record
        flat_action action;  // call
        flat_wrapper wrapper;  // wrap
    };
    std::uint32_t size;  // a rule's or a directive's own entries, itself included
    step_t step;
    bool fails;

    static flat_entry of_rule(rule const* r, step_t step, bool fails)
    {
        flat_entry e(step, fails);
        e.r = r;
        return e;
    }
    static flat_entry of_action(flat_action a)
    {
        flat_entry e(call, false);
        e.action = a;
        return e;
    }
    static flat_entry of_wrapper(flat_wrapper w, bool fails)
    {
        flat_entry e(wrap, fails);
        e.wrapper = w;
        return e;
    }

private:
    flat_entry(step_t s, bool f) : r(nullptr), size(1), step(s), fails(f) {}
};

struct flat_info {
    flat_kind kind = flat_kind::opaque;
    token_set first;
    std::int32_t node = -1;
    bool acts = false;  // the steps call an action that may change what a directive restores
};

std::int32_t flat_node(flat_op op, rule const* r = nullptr, std::int32_t a = -1, std::int32_t b = -1);
// Whether the action changes nothing a directive saves or restores, nor
// anything a directive reads.
bool leaves_restored_state(flat_action action);
std::int32_t flat_call(flat_action action);
std::int32_t flat_wrap(flat_wrapper wrapper, flat_info const& body);
flat_info flat_of(rule const& r);

// Parser types not listed are opaque.
template <typename P>
struct flat_trait {
    static flat_info of(P const&) { return flat_info(); }
};

template <typename P>
flat_info flat_analyse(P const& p)
{
    return flat_trait<P>::of(p);
}

inline flat_info flat_leaf(flat_kind kind)
{
    flat_info info;
    info.kind = kind;
    info.node = flat_node(kind == flat_kind::fails ? flat_op::fail : flat_op::match);
    return info;
}

// a, then b where a ends as reached; otherwise a alone.
template <typename B>
flat_info flat_then(flat_info a, B const& right, flat_kind reached, flat_op op)
{
    if (a.kind != reached) return a;
    flat_info b = flat_analyse(right);
    if (b.kind == flat_kind::opaque) return b;
    a.kind = b.kind;
    a.acts = a.acts || b.acts;
    a.first.add(b.first);
    a.node = flat_node(op, nullptr, a.node, b.node);
    return a;
}

// a >> b: b is reached only when a matches.
template <typename B>
flat_info flat_sequence(flat_info a, B const& right)
{
    return flat_then(a, right, flat_kind::matches, flat_op::both);
}

// a | b: b is tried only when a fails.
template <typename B>
flat_info flat_alternative(flat_info a, B const& right)
{
    return flat_then(a, right, flat_kind::fails, flat_op::either);
}

// A subject that fails and is then let off with an empty match (optional,
// the loops, a condition without else).
inline flat_info flat_attempt(flat_info a)
{
    if (a.kind != flat_kind::fails) return flat_info();
    a.kind = flat_kind::matches;
    a.node = flat_node(flat_op::attempt, nullptr, a.node);
    return a;
}

// A parser that calls its subject once and gives its result unchanged, as
// long as the subject fails (actions run only on a match).
inline flat_info flat_failing(flat_info a)
{
    if (a.kind != flat_kind::fails) return flat_info();
    return a;
}

template <typename A, typename B>
struct flat_trait<sc::sequence<A, B> > {
    static flat_info of(sc::sequence<A, B> const& p) { return flat_sequence(flat_analyse(p.left()), p.right()); }
};

template <typename A, typename B>
struct flat_trait<sc::alternative<A, B> > {
    static flat_info of(sc::alternative<A, B> const& p)
    {
        return flat_alternative(flat_analyse(p.left()), p.right());
    }
};

template <typename S>
struct flat_trait<sc::optional<S> > {
    static flat_info of(sc::optional<S> const& p)
    {
        flat_info a = flat_analyse(p.subject());
        return a.kind == flat_kind::matches ? a : flat_attempt(a);
    }
};

// An action runs on a match only; on an empty one it is called with the
// empty range, which the steps can do as well when it is a plain function.
template <typename S, typename A>
struct flat_trait<sc::action<S, A> > {
    static flat_info of(sc::action<S, A> const& p)
    {
        flat_info a = flat_analyse(p.subject());
        if constexpr (std::is_same<A, flat_action>::value) {
            if (a.kind == flat_kind::matches) {
                a.node = flat_node(flat_op::both, nullptr, a.node, flat_call(p.predicate()));
                a.acts = a.acts || !leaves_restored_state(p.predicate());
                return a;
            }
        }
        return flat_failing(a);
    }
};

// if_p(c)[t].else_p[e]: t after c matched, e after it failed.
template <typename T, typename E, typename C>
struct flat_trait<sc::impl::if_else_parser<T, E, C> > {
    static flat_info of(sc::impl::if_else_parser<T, E, C> const& p)
    {
        flat_info c = flat_analyse(p.cond);
        if (c.kind == flat_kind::matches) return flat_sequence(c, p.left());
        if (c.kind == flat_kind::fails) return flat_alternative(c, p.right());
        return c;
    }
};

// if_p(c)[t]: an empty match when c fails.
template <typename T, typename C>
struct flat_trait<sc::impl::if_parser<T, C> > {
    static flat_info of(sc::impl::if_parser<T, C> const& p)
    {
        flat_info c = flat_analyse(p.cond);
        if (c.kind == flat_kind::matches) return flat_sequence(c, p.subject());
        return flat_attempt(c);
    }
};

template <>
struct flat_trait<sc::epsilon_parser> {
    static flat_info of(sc::epsilon_parser const&) { return flat_leaf(flat_kind::matches); }
};

template <>
struct flat_trait<sc::nothing_parser> {
    static flat_info of(sc::nothing_parser const&) { return flat_leaf(flat_kind::fails); }
};

struct abstract_parser {
    virtual ~abstract_parser() {}
    virtual match_t parse(scanner_t const& scan) const = 0;
    virtual flat_info flat() const = 0;
};

template <typename ParserT>
struct concrete_parser : abstract_parser {
    explicit concrete_parser(ParserT const& p_) : p(p_) {}
    match_t parse(scanner_t const& scan) const override { return p.parse(scan); }
    flat_info flat() const override { return flat_analyse(p); }
    typename ParserT::embed_t p;
};

// The start position of the most recent failed parse: recording a failure
// replaces the position held before. Positions are kept as the key their
// equality compares: the index, or one value for every end position.
struct failure_memo {
    failure_memo() : at(none) {}
    bool holds(tarsk_iterator const& p) const { return at == key(p); }
    void record(tarsk_iterator const& p) { at = key(p); }
    bool holds_key(std::uint64_t k) const { return at == k; }
    void record_key(std::uint64_t k) { at = k; }
    static std::uint64_t key(tarsk_iterator const& p) { return p.at_end() ? end : p.index; }

private:
    static constexpr std::uint64_t none = ~static_cast<std::uint64_t>(0);
    static constexpr std::uint64_t end = none - 1;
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

// Bumped whenever a rule's definition changes; analyses of an older
// version are made again.
extern std::uint32_t grammarVersion;

class alignas(64) rule : public sc::parser<rule> {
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
        ++grammarVersion;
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

    // The steps of a parse that cannot start at the current token, taken
    // without parsing (for an analysed rule that is not opaque): its memo
    // check, then those of its right-hand side.
    bool enter_flat(scanner_t const& scan) const;

    // Whether a parse at p fails or matches nothing, as known beforehand
    // (the rule is analysed first), so that parse takes its steps without
    // parsing.
    bool cannot_start(tarsk_iterator const& p) const
    {
        if (__builtin_expect(flatStamp != grammarVersion, 0)) analyse();
        return flatGuard && (p.at_end() || !flatFirst.may_hold(p.slot()));
    }
    bool flat_fails() const { return flatKind == detail::flat_kind::fails; }
    std::int32_t flat_tree() const { return flatBody; }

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
    friend detail::flat_info detail::flat_of(rule const& r);

    rule const* current_target() const;
    void analyse() const;
    bool parse_flat(scanner_t const& scan) const;
    match_t parse_listed(scanner_t const& scan) const;
    match_t parse_token(scanner_t const& scan) const;
    static void take_listed(detail::flat_entry const* first, detail::flat_entry const* last, std::uint64_t k,
                            scanner_t const& scan);
    match_t parse_switch(scanner_t const& scan) const;
    match_t parse_remembered(scanner_t const& scan, rule const* via) const;
    match_t parse_rhs(scanner_t const& scan, rule const* via) const;

    // What parsing the right-hand side yields wherever it starts: set for
    // eps_p and nothing_p, which switches refer to.
    enum fixed_outcome { no_fixed_outcome, always_matches, never_matches };

    // What the right-hand side does outside its first tokens, as analysed
    // at grammar version flatStamp (0: never); flatFirst is looked at only
    // when flatGuard is set, which takes a kind other than opaque and a
    // first token at least.
    //
    // What every parse reads comes first, after memoFlag, within one cache
    // line (the class is aligned to one).
    mutable bool flatGuard = false;
    // A token rule (its right-hand side a token parser); tokenId is its token.
    mutable bool flatToken = false;
    // The steps are the failure alone: no entries, and the outcome fails.
    mutable bool flatFailsAlone = false;
    mutable std::uint32_t flatStamp = 0;
    mutable detail::failure_memo memo;
    switch_flag const* flag = nullptr;
    std::unique_ptr<detail::abstract_parser> rhs;
    rule const* target = nullptr;
    std::unique_ptr<detail::success_memo> successes;
    mutable token_id tokenId = token_id(0);
    fixed_outcome outcome = no_fixed_outcome;
    alignas(64) mutable detail::token_set flatFirst;  // the next cache line

    rule const* whenOpen = nullptr;
    rule const* whenClosed = nullptr;
    mutable bool flatBusy = false;
    mutable bool flatActs = false;
    mutable detail::flat_kind flatKind = detail::flat_kind::opaque;
    mutable std::int32_t flatBody = -1;
    mutable std::int32_t flatEntry = -1;
    mutable std::uint32_t flatBegin = 0, flatEnd = 0, flatDepth = 0;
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
        if (!scan.at_end() && scan.first.slot() == token_slot(id) && token_id(*scan.first) == id) {
            ++scan.first;
            return scan.create_match(1, sc::nil_t(), scan.first, scan.first);
        }
        return scan.no_match();
    }

    token_id id;
};

namespace detail {

template <>
struct flat_trait<rule> {
    static flat_info of(rule const& r) { return flat_of(r); }
};

template <>
struct flat_trait<token_parser> {
    static flat_info of(token_parser const& p)
    {
        flat_info info = flat_leaf(flat_kind::fails);
        info.first.add(p.id);
        return info;
    }
};

}  // namespace detail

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
