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

namespace {

struct depth_guard {
    depth_guard() { enterNesting(); }
    ~depth_guard() { leaveNesting(1); }
};

}  // namespace

namespace detail {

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
    rhs.reset();
    target = &other;
    memoFlag = other.memoFlag;
    outcome = no_fixed_outcome;
    return *this;
}

void rule::follow(switch_flag const& f, rule const& open, rule const& closed)
{
    rhs.reset();
    target = nullptr;
    flag = &f;
    whenOpen = &open;
    whenClosed = &closed;
    outcome = no_fixed_outcome;
}

void rule::remember_successes(detail::replay_state* kind)
{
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

// Switches are the rare case; marked so, the calls below stay jumps and the
// frame of parse is not part of a nesting level.
match_t rule::parse(scanner_t const& scan) const
{
    if (__builtin_expect(flag != nullptr, 0)) return parse_switch(scan);
    if (memoFlag && memo.holds(scan.first)) return scan.no_match();
    if (!rhs && !target) return scan.no_match();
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
