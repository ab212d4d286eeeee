// Directives: unary parsers that put parse state into a defined state
// before their subject runs and restore it afterwards, on a match and on a
// failure alike. Usage: rs[subject], pdl[subject], lookahead[subject], ...
#ifndef TARSK_GRAMMAR_DIRECTIVES_HPP
#define TARSK_GRAMMAR_DIRECTIVES_HPP

#include "state/state.hpp"
#include "actions/templates.hpp"
#include "grammar/rule.hpp"

namespace tarsk {
namespace directive {

template <typename SubjectT, typename PolicyT>
struct directive_parser
    : sc::unary<SubjectT, sc::parser<directive_parser<SubjectT, PolicyT> > > {
    typedef directive_parser self_t;
    typedef sc::unary<SubjectT, sc::parser<self_t> > base_t;
    template <typename ScannerT>
    struct result {
        typedef match_t type;
    };

    explicit directive_parser(SubjectT const& s) : base_t(s) {}

    match_t parse(scanner_t const& scan) const { return PolicyT::run(this->subject(), scan); }
};

template <typename PolicyT>
struct directive_gen {
    template <typename ParserT>
    directive_parser<ParserT, PolicyT> operator[](sc::parser<ParserT> const& p) const
    {
        return directive_parser<ParserT, PolicyT>(p.derived());
    }
};

namespace detail {

template <typename T>
void restore(T& var, std::vector<T>& saved)
{
    if (saved.empty()) return;
    if (&saved.back() != &var) var.swap(saved.back());
    saved.pop_back();
}

// Saves a copy of var and empties it. A copy, not a swap: var is mostly
// empty when saved and keeps its capacity for the subject.
template <typename T>
void saveCleared(T& var, std::vector<T>& saved)
{
    saved.push_back(var);
    var.clear();
}

// Restore the scope chain.
struct rs_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        var::savedScopes.push_back(var::scopes.save());
        match_t m = s.parse(scan);
        if (var::savedScopes.empty()) {
            var::scopes.close();
        } else {
            var::scopes.give_back(var::savedScopes.back());
            var::savedScopes.pop_back();
        }
        return m;
    }
};

// Restore the collected declaration types.
struct rt_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        var::savedDeclTypes.push_back(var::declTypes);
        match_t m = s.parse(scan);
        restore(var::declTypes, var::savedDeclTypes);
        return m;
    }
};

// Clear the declaration types for the subject, then restore them.
struct ct_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        saveCleared(var::declTypes, var::savedDeclTypes);
        match_t m = s.parse(scan);
        restore(var::declTypes, var::savedDeclTypes);
        return m;
    }
};

// Clear the decl-specifiers for the subject, then restore them.
struct tdc_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        saveCleared(var::declSpecifiers, var::savedDeclSpecifiers);
        match_t m = s.parse(scan);
        restore(var::declSpecifiers, var::savedDeclSpecifiers);
        return m;
    }
};

// Clear the pending template parameters for the subject, then restore them;
// parameters no declaration took leave the table.
struct pdt_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        saveCleared(var::templatePrms, var::savedTemplatePrms);
        std::size_t const unbound = tarsk::beginTemplateDeclaration();
        match_t m = s.parse(scan);
        tarsk::endTemplateDeclaration(unbound);
        restore(var::templatePrms, var::savedTemplatePrms);
        return m;
    }
};

// Clear both parameter maps for the subject, then restore them.
struct pdf_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        saveCleared(var::prmPositions, var::savedPrmPositions);
        saveCleared(var::prmVars, var::savedPrmVars);
        match_t m = s.parse(scan);
        restore(var::prmPositions, var::savedPrmPositions);
        restore(var::prmVars, var::savedPrmVars);
        return m;
    }
};

// Open a new parameter-list level.
struct pdl_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        ++var::prmDepth;
        std::size_t level = static_cast<std::size_t>(var::prmDepth);
        if (var::prmCounts.capacity() < level + 1)
            var::prmCounts.reserve(var::prmCounts.size() + 5);
        if (var::prmCounts.size() < level + 1)
            var::prmCounts.push_back(0);
        else
            var::prmCounts[level] = 0;
        match_t m = s.parse(scan);
        --var::prmDepth;
        return m;
    }
};

// Count name lengths from zero for the subject.
struct sss_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        int saved = var::nameLength;
        var::nameLength = 0;
        match_t m = s.parse(scan);
        var::nameLength = saved;
        return m;
    }
};

// Drop the using-directives the subject added.
struct ud_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        std::size_t count = var::usingScopes.size();
        match_t m = s.parse(scan);
        while (var::usingScopes.size() > count) var::usingScopes.pop_back();
        return m;
    }
};

// Run the subject with the scope chain of the enclosing context: the chain
// as it was when the next-to-innermost active rs began. With a single saved
// chain there is no enclosing context and the subject runs with an empty one.
struct lrs_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        if (var::savedScopes.empty()) {
            match_t m = s.parse(scan);
            var::savedScopes.clear();
            return m;
        }
        item_list current(var::scopes.items());
        std::size_t const innermost = var::savedScopes.back();
        var::savedScopes.pop_back();
        if (var::savedScopes.empty())
            var::scopes.clear();
        else
            var::scopes.assign(var::scopes.at(var::savedScopes.back()));
        match_t m = s.parse(scan);
        var::savedScopes.push_back(innermost);
        var::scopes.assign(current);
        return m;
    }
};

// In a list nested in a parameter's declarator, give the parameters back as
// they were when the subject fails (the completed ones, the recorded
// positions and the counters): what a failed form recorded does not outlive
// it, and the next form starts from the same state (so a success of the
// nested list there is replayed, not parsed again). A function's own list
// keeps what its forms leave.
struct kpf_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        if (var::prmDepth < 1) return s.parse(scan);
        var::prm_map saved(var::prmVars);
        var::prm_multimap savedPositions(var::prmPositions);
        std::vector<int> savedCounts(var::prmCounts);
        match_t m = s.parse(scan);
        if (!m) {
            var::prmVars.swap(saved);
            var::prmPositions.swap(savedPositions);
            var::prmCounts.swap(savedCounts);
        }
        return m;
    }
};

// Match when the subject matches here, consuming nothing; quiet actions do
// nothing meanwhile.
struct lookahead_policy {
    template <typename S>
    static match_t run(S const& s, scanner_t const& scan)
    {
        tarsk_iterator save(scan.first);
        ++var::lookaheadDepth;
        match_t m = s.parse(scan);
        scan.first = save;
        --var::lookaheadDepth;
        if (m) return scan.create_match(0, sc::nil_t(), save, save);
        return scan.no_match();
    }
};

// Directives whose subject, failing or matching nothing without calling an
// action that changes what they restore, leaves the state as it was before:
// its steps need not be taken inside the directive.
template <typename PolicyT>
struct restores : std::false_type {};
template <> struct restores<rs_policy> : std::true_type {};
template <> struct restores<rt_policy> : std::true_type {};
template <> struct restores<ct_policy> : std::true_type {};
template <> struct restores<tdc_policy> : std::true_type {};
template <> struct restores<pdf_policy> : std::true_type {};
template <> struct restores<sss_policy> : std::true_type {};
template <> struct restores<ud_policy> : std::true_type {};
template <> struct restores<kpf_policy> : std::true_type {};
template <> struct restores<lookahead_policy> : std::true_type {};

}  // namespace detail

extern directive_gen<detail::rs_policy> const rs;
extern directive_gen<detail::rt_policy> const rt;
extern directive_gen<detail::ct_policy> const ct;
extern directive_gen<detail::tdc_policy> const tdc;
extern directive_gen<detail::pdt_policy> const pdt;
extern directive_gen<detail::pdf_policy> const pdf;
extern directive_gen<detail::pdl_policy> const pdl;
extern directive_gen<detail::sss_policy> const sss;
extern directive_gen<detail::ud_policy> const ud;
extern directive_gen<detail::lrs_policy> const lrs;
extern directive_gen<detail::kpf_policy> const kpf;
extern directive_gen<detail::lookahead_policy> const lookahead;

}  // namespace directive

namespace detail {

template <typename SubjectT, typename PolicyT>
struct flat_trait<directive::directive_parser<SubjectT, PolicyT> > {
    static flat_info of(directive::directive_parser<SubjectT, PolicyT> const& p)
    {
        flat_info info = flat_analyse(p.subject());
        if (info.kind == flat_kind::opaque || (directive::detail::restores<PolicyT>::value && !info.acts))
            return info;
        info.node = flat_wrap(&flat_directive<PolicyT>, info);
        info.acts = true;
        return info;
    }
};

}  // namespace detail
}  // namespace tarsk

#endif
