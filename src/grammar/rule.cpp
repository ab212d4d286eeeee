#include "grammar/rule.hpp"
#include "actions/common.hpp"

#include <stdexcept>

namespace tarsk {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's frames are several times larger.
unsigned long ruleDepthLimit = 50000;
#else
unsigned long ruleDepthLimit = 200000;
#endif

namespace {

unsigned long ruleDepth = 0;

struct rule_reference : sc::parser<rule_reference> {
    typedef rule_reference self_t;
    typedef rule_reference embed_t;
    explicit rule_reference(rule const& r_) : r(&r_) {}
    match_t parse(scanner_t const& scan) const { return r->parse(scan); }
    rule const* r;
};

struct depth_guard {
    depth_guard()
    {
        if (++ruleDepth > ruleDepthLimit) {
            ruleDepth = 0;
            throw std::runtime_error("nesting too deep: the source nests constructs beyond "
                                     "what the parser can follow");
        }
    }
    ~depth_guard() { if (ruleDepth) --ruleDepth; }
};

}  // namespace

rule& rule::operator=(rule const& other)
{
    if (&other == this) return *this;
    rhs.reset(new detail::concrete_parser<rule_reference>(rule_reference(other)));
    memoFlag = other.memoFlag;
    return *this;
}

match_t rule::parse(scanner_t const& scan) const
{
    if (!memo) memo.reset(new detail::failure_memo);
    if (memoFlag && memo->holds(scan.first)) return scan.no_match();
    if (!rhs) return scan.no_match();
    if (!successes || scan.first.at_end()) return parse_rhs(scan);

    std::uint64_t key = detail::success_memo::key(scan.first, quiet());
    auto known = successes->outcomes.find(key);
    if (known != successes->outcomes.end()) {
        scan.first = known->second.end;
        return scan.create_match(known->second.length, sc::nil_t(), scan.first, scan.first);
    }
    match_t m = parse_rhs(scan);
    if (m) successes->outcomes.emplace(key, detail::success_memo::outcome{scan.first, m.length()});
    return m;
}

match_t rule::parse_rhs(scanner_t const& scan) const
{
    depth_guard guard;
    tarsk_iterator save(scan.first);
    match_t m = rhs->parse(scan);
    if (!m) memo->record(save);
    return m;
}

}  // namespace tarsk
