// Building the grammar's definition and handing out its start rule.
#include "grammar/cpp.hpp"
#include "state/state.hpp"
#include "symbols/types.hpp"

namespace tarsk {

cpp const cppGrammar = cpp();

namespace {

bool sameTokens(tarsk::token const& a, tarsk::token const& b)
{
    return a.same_record(b) ||
           (a == b && a.get_position() == b.get_position() && a.annotation() == b.annotation());
}

template <typename Map>
bool sameMaps(Map const& a, Map const& b)
{
    if (a.size() != b.size()) return false;
    for (typename Map::const_iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !sameTokens(i->second, j->second)) return false;
    return true;
}

// The parameters recorded in the open parameter lists and the entries the
// template parameters are bound to: what a parameter list reads and leaves.
// Counters of levels deeper than the current one are
// reset before they are read, so only the open levels are compared.
struct parameter_state : detail::replay_state {
    struct snapshot {
        var::prm_multimap positions;
        var::prm_map names;
        std::vector<int> counts;
        int depth;
        item_ptr last, current;
        item_list templatePrms;
    };

    static void take(snapshot& s)
    {
        s.positions = var::prmPositions;
        s.names = var::prmVars;
        s.counts = var::prmCounts;
        s.depth = var::prmDepth;
        s.last = var::lastItem;
        s.current = var::currentItem;
        s.templatePrms = var::templatePrms;
    }

    detail::replay_state* fresh() const override { return new parameter_state; }
    void take_before() override { take(before); }
    void take_after() override { take(after); }

    bool before_holds_now() const override
    {
        if (before.depth != var::prmDepth || before.templatePrms != var::templatePrms) return false;
        // Pending template parameters are bound to the entry last declared.
        if (!before.templatePrms.empty() &&
            (before.last != var::lastItem || before.current != var::currentItem))
            return false;
        std::size_t open = before.depth < 0 ? 0 : static_cast<std::size_t>(before.depth) + 1;
        if (before.counts.size() < open || var::prmCounts.size() < open) return false;
        for (std::size_t i = 0; i < open; ++i)
            if (before.counts[i] != var::prmCounts[i]) return false;
        return sameMaps(before.positions, var::prmPositions) && sameMaps(before.names, var::prmVars);
    }

    void put_after() const override
    {
        var::prmPositions = after.positions;
        var::prmVars = after.names;
        if (var::prmCounts.size() < after.counts.size()) var::prmCounts.resize(after.counts.size());
        std::copy(after.counts.begin(), after.counts.end(), var::prmCounts.begin());
        var::lastItem = after.last;
        var::currentItem = after.current;
    }

    snapshot before, after;
};

}  // namespace

void buildDefinition(cpp_rules& r)
{
    r.start = r.translation_unit;
    r.translation_unit = !r.declaration_seq;
    defineDeclarations(r);
    defineSpecifiers(r);
    defineClasses(r);
    defineExpressions(r);
    defineNames(r);
    defineDeclarators(r);
    defineBaseClauses(r);
    defineStatements(r);
    defineExceptions(r);
    defineConversions(r);
    defineOperators(r);
    defineTemplates(r);

    // Nested expressions and if statements are parsed twice per level
    // (lookahead then parse; if without else, then with else), a nested
    // template-id several times (as an expression, then as a type name), and
    // a parameter list twice (with and without a following ", ...").
    r.conditional_expression.remember_successes();
    r.statement.remember_successes();
    r.template_id.remember_successes();
    r.parameter_declaration_list.remember_successes(new parameter_state);
}

rule const& startRule(cpp_rules const& r)
{
    enterBuiltinTypes();
    return r.start;
}

}  // namespace tarsk
