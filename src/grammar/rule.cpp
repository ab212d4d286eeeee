#include "grammar/rule.hpp"
#include "actions/common.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tarsk {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's frames are several times larger; past 64 MB of stack it
// cannot clean up after an exception.
unsigned long ruleDepthLimit = 25000;
#else
unsigned long ruleDepthLimit = 200000;
#endif

unsigned long ruleDepth = 0;

std::uint32_t grammarVersion = 1;

namespace {

struct depth_guard {
    depth_guard() { enterNesting(); }
    ~depth_guard() { leaveNesting(1); }
};

}  // namespace

namespace detail {

namespace {

struct flat_step {
    flat_op op;
    rule const* r;
    flat_action action;
    flat_wrapper wrapper;
    std::int32_t a, b;
    bool fails;  // a wrap's subject fails
};

// The nodes of the analyses made at grammar version stepsVersion.
std::vector<flat_step> steps;
std::uint32_t stepsVersion = 0;

// The rules a tree enters, in the order it enters them: each with the
// number of entries its own tree takes (itself included), and whether it
// fails there. Every child of a node is taken: both and either are built
// only where their second part is reached. A rule that enters nothing and
// matches has no step to take.
std::vector<flat_entry> entries;

void linearise(std::int32_t n, unsigned depth, unsigned& deepest)
{
    flat_step const& s = steps[static_cast<std::size_t>(n)];
    switch (s.op) {
    case flat_op::enter: {
        std::size_t const at = entries.size();
        entries.push_back(flat_entry::of_rule(s.r, flat_entry::enter, s.r->flat_fails()));
        deepest = std::max(deepest, depth + 1);
        linearise(s.r->flat_tree(), depth + 1, deepest);
        entries[at].size = static_cast<std::uint32_t>(entries.size() - at);
        if (entries[at].size == 1) {
            if (entries[at].fails) entries[at].step = flat_entry::record;
            else entries.pop_back();
        }
        break;
    }
    case flat_op::both:
    case flat_op::either:
        linearise(s.a, depth, deepest);
        linearise(s.b, depth, deepest);
        break;
    case flat_op::attempt: linearise(s.a, depth, deepest); break;
    case flat_op::call: entries.push_back(flat_entry::of_action(s.action)); break;
    case flat_op::wrap: {
        std::size_t const at = entries.size();
        entries.push_back(flat_entry::of_wrapper(s.wrapper, s.fails));
        linearise(s.a, depth, deepest);
        entries[at].size = static_cast<std::uint32_t>(entries.size() - at);
        break;
    }
    case flat_op::fail:
    case flat_op::match: break;
    }
}

bool run(std::int32_t n, scanner_t const& scan);

struct node_body : flat_body {
    explicit node_body(std::int32_t n_) : n(n_) {}
    bool take(scanner_t const& scan) const override { return run(n, scan); }
    std::int32_t n;
};

bool run(std::int32_t n, scanner_t const& scan)
{
    flat_step const& s = steps[static_cast<std::size_t>(n)];
    switch (s.op) {
    case flat_op::enter: return s.r->enter_flat(scan);
    case flat_op::both: return run(s.a, scan) && run(s.b, scan);
    case flat_op::either: return run(s.a, scan) || run(s.b, scan);
    case flat_op::attempt: run(s.a, scan); return true;
    case flat_op::fail: return false;
    case flat_op::match: return true;
    case flat_op::call: s.action(scan.first, scan.first); return true;
    case flat_op::wrap: return s.wrapper(node_body(s.a), scan);
    }
    return false;
}

}  // namespace

std::int32_t flat_node(flat_op op, rule const* r, std::int32_t a, std::int32_t b)
{
    if (stepsVersion != grammarVersion) {
        steps.clear();
        entries.clear();
        stepsVersion = grammarVersion;
    }
    steps.push_back(flat_step{op, r, nullptr, nullptr, a, b, false});
    return static_cast<std::int32_t>(steps.size() - 1);
}

std::int32_t flat_wrap(flat_wrapper wrapper, flat_info const& body)
{
    std::int32_t const n = flat_node(flat_op::wrap, nullptr, body.node);
    steps[static_cast<std::size_t>(n)].wrapper = wrapper;
    steps[static_cast<std::size_t>(n)].fails = body.kind == flat_kind::fails;
    return n;
}

std::int32_t flat_call(flat_action action)
{
    std::int32_t const n = flat_node(flat_op::call);
    steps[static_cast<std::size_t>(n)].action = action;
    return n;
}

// A rule met again while its own analysis runs is taken as opaque.
flat_info flat_of(rule const& r)
{
    if (r.flatStamp == grammarVersion && r.flatBusy) return flat_info();
    r.analyse();
    flat_info info;
    if (r.flatKind == flat_kind::opaque) return info;
    info.kind = r.flatKind;
    info.first = r.flatFirst;
    info.acts = r.flatActs;
    info.node = r.flatEntry;
    return info;
}

void success_memo::store(std::uint64_t k, outcome const& o, std::shared_ptr<replay_state> const& state)
{
    if ((used + 1) * 2 > keys.size()) grow();
    std::size_t i = slot(k);
    while (keys[i] != empty && keys[i] != k) i = (i + 1) & mask;
    if (keys[i] == k) {
        values[places[i]] = o;
    } else {
        keys[i] = k;
        places[i] = static_cast<std::uint32_t>(values.size());
        values.push_back(o);
        ++used;
    }
    if (state || !states.empty()) {
        states.resize(values.size());
        states[places[i]] = state;
    }
}

void success_memo::clear()
{
    std::fill(keys.begin(), keys.end(), empty);
    values.clear();
    states.clear();
    used = 0;
}

// Doubles the slots (16 at first) and places the keys again.
void success_memo::grow()
{
    std::size_t const size = keys.empty() ? 16 : keys.size() * 2;
    std::vector<std::uint64_t> const oldKeys(std::move(keys));
    std::vector<std::uint32_t> const oldPlaces(std::move(places));
    keys.assign(size, empty);
    places.assign(size, 0);
    mask = size - 1;
    shift = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --shift;
    for (std::size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldKeys[j] == empty) continue;
        std::size_t i = slot(oldKeys[j]);
        while (keys[i] != empty) i = (i + 1) & mask;
        keys[i] = oldKeys[j];
        places[i] = oldPlaces[j];
    }
}

}  // namespace detail

void nestingTooDeep()
{
    ruleDepth = 0;
    throw std::runtime_error("nesting too deep: the source nests constructs beyond "
                             "what the parser can follow");
}

rule& rule::operator=(rule const& other)
{
    if (&other == this) return *this;
    ++grammarVersion;
    rhs.reset();
    target = &other;
    memoFlag = other.memoFlag;
    outcome = no_fixed_outcome;
    return *this;
}

void rule::follow(switch_flag const& f, rule const& open, rule const& closed)
{
    ++grammarVersion;
    rhs.reset();
    target = nullptr;
    flag = &f;
    whenOpen = &open;
    whenClosed = &closed;
    outcome = no_fixed_outcome;
}

void rule::remember_successes(detail::replay_state* kind)
{
    ++grammarVersion;
    successes.reset(new detail::success_memo);
    successes->kind.reset(kind);
}

rule const* rule::current_target() const
{
    if (flag) return flag->open ? whenOpen : whenClosed;
    return target;
}

bool rule::memo_flag() const
{
    if (flag && flag->pointed) return current_target()->memoFlag;
    return memoFlag;
}

// The analysis covers the rules a parse could enter before it reads the
// first token; a switch depends on its flag, and a success of a rule that
// matches nothing there would be replayed, so both stay opaque.
void rule::analyse() const
{
    if (flatStamp == grammarVersion) return;
    flatStamp = grammarVersion;
    flatBusy = true;
    detail::flat_info info;
    if (!flag && target) info = detail::flat_of(*target);
    else if (!flag && rhs) info = rhs->flat();
    if (successes && info.kind == detail::flat_kind::matches) info = detail::flat_info();
    flatBusy = false;
    flatKind = info.kind;
    flatBody = info.node;
    flatFirst = info.first;
    flatActs = info.acts;
    flatGuard = info.kind != detail::flat_kind::opaque && !info.first.empty();
    auto const* token = flag || target ? nullptr : dynamic_cast<detail::concrete_parser<token_parser> const*>(rhs.get());
    flatToken = token != nullptr;
    tokenId = token ? token->p.id : token_id(0);
    flatEntry = info.kind == detail::flat_kind::opaque ? -1 : detail::flat_node(detail::flat_op::enter, this);
    if (flatGuard) {
        unsigned deepest = 0;
        flatBegin = static_cast<std::uint32_t>(detail::entries.size());
        detail::linearise(flatBody, 0, deepest);
        flatEnd = static_cast<std::uint32_t>(detail::entries.size());
        flatDepth = deepest + 1;
    }
    flatFailsAlone = flatGuard && flatBegin == flatEnd && flatKind == detail::flat_kind::fails;
}

// The steps of parse_rhs, for a right-hand side that cannot start here. A
// rule that remembers successes fails here, so it has none to look up.
bool rule::parse_flat(scanner_t const& scan) const
{
    tarsk_iterator const p(scan.first);
    enterNesting();
    bool const m = detail::run(flatBody, scan);
    leaveNesting(1);
    if (!m) memo.record(p);
    return m;
}

// The same steps from the list of entries, where no level can reach the
// nesting limit. The outcome of each entry is known, and a memo that stops
// one stops its own entries with it. A failure is recorded as the rule is
// entered rather than left: no rule is among its own entries, and no other
// reads that memo before the rule is left.
__attribute__((noinline)) match_t rule::parse_listed(scanner_t const& scan) const
{
    if (ruleDepth + flatDepth > ruleDepthLimit) return parse_flat(scan) ? scan.empty_match() : scan.no_match();
    std::uint64_t const k = detail::failure_memo::key(scan.first);
    take_listed(detail::entries.data() + flatBegin, detail::entries.data() + flatEnd, k, scan);
    if (flatKind == detail::flat_kind::matches) return scan.empty_match();
    memo.record_key(k);
    return scan.no_match();
}

void rule::take_listed(detail::flat_entry const* first, detail::flat_entry const* last, std::uint64_t k,
                       scanner_t const& scan)
{
    // A directive's entries, taken inside it; they give the outcome known
    // for its subject.
    struct listed_body : detail::flat_body {
        listed_body(detail::flat_entry const* f, detail::flat_entry const* l, std::uint64_t k_, bool m)
            : first(f), last(l), k(k_), matches(m) {}
        bool take(scanner_t const& s) const override
        {
            take_listed(first, last, k, s);
            return matches;
        }
        detail::flat_entry const* first;
        detail::flat_entry const* last;
        std::uint64_t k;
        bool matches;
    };
    for (detail::flat_entry const* e = first; e != last;) {
        switch (e->step) {
        case detail::flat_entry::record: e->r->memo.record_key(k); break;
        case detail::flat_entry::call: e->action(scan.first, scan.first); break;
        case detail::flat_entry::wrap:
            e->wrapper(listed_body(e + 1, e + e->size, k, !e->fails), scan);
            e += e->size;
            continue;
        case detail::flat_entry::enter: {
            rule const& r = *e->r;
            if (r.memoFlag && r.memo.holds_key(k)) {
                e += e->size;
                continue;
            }
            if (e->fails) r.memo.record_key(k);
            break;
        }
        }
        ++e;
    }
}

// parse_rhs over a token parser, in one frame.
__attribute__((noinline)) match_t rule::parse_token(scanner_t const& scan) const
{
    depth_guard guard;
    if (scan.at_end() || token_id(*scan.first) != tokenId) {
        memo.record(scan.first);
        return scan.no_match();
    }
    ++scan.first;
    return scan.create_match(1, sc::nil_t(), scan.first, scan.first);
}

bool rule::enter_flat(scanner_t const& scan) const
{
    if (memoFlag && memo.holds(scan.first)) return false;
    return parse_flat(scan);
}

// Switches are the rare case; marked so, the calls below stay jumps and the
// frame of parse is not part of a nesting level.
match_t rule::parse(scanner_t const& scan) const
{
    if (__builtin_expect(flag != nullptr, 0)) return parse_switch(scan);
    if (memoFlag && memo.holds(scan.first)) return scan.no_match();
    if (!rhs && !target) return scan.no_match();
    if (cannot_start(scan.first)) {
        // parse_listed of the failure alone, one level deep.
        if (flatFailsAlone && ruleDepth < ruleDepthLimit) {
            memo.record(scan.first);
            return scan.no_match();
        }
        return parse_listed(scan);
    }
    if (flatToken) return parse_token(scan);
    if (!successes || scan.first.at_end()) return parse_rhs(scan, target);
    return parse_remembered(scan, target);
}

// A switch whose target's outcome is fixed takes the steps of both levels
// (its own parse_rhs and the target's parse) in one frame: the same memo
// checks and records, the same levels of nesting.
__attribute__((noinline)) match_t rule::parse_switch(scanner_t const& scan) const
{
    rule const* via = flag->open ? whenOpen : whenClosed;
    bool const consulted = flag->pointed ? via->memoFlag : memoFlag;
    if (consulted && memo.holds(scan.first)) return scan.no_match();
    if (successes || via->outcome == no_fixed_outcome || via->successes) {
        if (!successes || scan.first.at_end()) return parse_rhs(scan, via);
        return parse_remembered(scan, via);
    }
    depth_guard guard;
    if (!(via->memoFlag && via->memo.holds(scan.first))) {
        depth_guard inner;
        if (via->outcome == always_matches) return scan.empty_match();
        via->memo.record(scan.first);
    }
    memo.record(scan.first);
    return scan.no_match();
}

// Apart from parse, whose frame every level of nesting pays for.
__attribute__((noinline)) match_t rule::parse_remembered(scanner_t const& scan, rule const* via) const
{
    std::uint64_t key = detail::success_memo::key(scan.first, quiet());
    detail::success_memo::outcome const* known = successes->find(key);
    detail::replay_state const* knownState = known ? successes->state_of(known) : nullptr;
    if (known && (!knownState || knownState->before_holds_now())) {
        if (knownState) knownState->put_after();
        scan.first = known->end;
        return scan.create_match(known->length, sc::nil_t(), scan.first, scan.first);
    }
    std::shared_ptr<detail::replay_state> state;
    if (successes->kind) {
        state.reset(successes->kind->fresh());
        state->take_before();
    }
    match_t m = parse_rhs(scan, via);
    if (m) {
        // A success that depends on state is kept only until the next one:
        // it is asked for again right after the parse that fails behind it.
        if (state) {
            state->take_after();
            successes->clear();
        }
        successes->store(key, detail::success_memo::outcome{scan.first, static_cast<std::int32_t>(m.length())},
                         state);
    }
    return m;
}

match_t rule::parse_rhs(scanner_t const& scan, rule const* via) const
{
    depth_guard guard;
    tarsk_iterator save(scan.first);
    match_t m = via ? via->parse(scan) : rhs->parse(scan);
    if (!m) memo.record(save);
    return m;
}

}  // namespace tarsk
