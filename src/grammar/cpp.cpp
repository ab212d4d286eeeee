// Building the grammar's definition and handing out its start rule.
#include "grammar/cpp.hpp"
#include "state/state.hpp"
#include "symbols/symbol_item.hpp"
#include "symbols/types.hpp"
#include "tokens/annotation.hpp"

#include <cstring>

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

// What a parameter list left on a recorded token: the annotation, and the
// entry the annotation refers to as the list left it. A declaration that
// takes the parameters over rescopes and renumbers these entries, and a
// parse of the list again would start from new ones.
struct left_mark {
    explicit left_mark(tarsk::token const& t)
        : id(t.id()), annotation(t.annotation()), tokenId(), scope(nullptr), type(nullptr), role(0), state(0),
          index(0), category(0), declarator(0), parameters(0)
    {
        tarsk::identifier_annotation const* a = tarsk::identifierAnnotation(t);
        if (!a || !a->item) return;
        item = a->item;
        symbolItem const& e = *item;
        name.assign(e.name, e.name_size);
        token = e.token;
        tokenId = e.token.id();
        scope = e.scope.get();
        type = e.type.get();
        role = e.role;
        state = e.state;
        index = e.param_index;
        category = e.category;
        declarator = e.declarator.size();
        parameters = e.parameters.size();
    }
    // The mark the token would make now is this one.
    bool holds_for(tarsk::token const& t) const
    {
        if (id != t.id() || annotation != t.annotation()) return false;
        tarsk::identifier_annotation const* a = tarsk::identifierAnnotation(t);
        if (!a || !a->item) return !item;
        symbolItem const& e = *a->item;
        return item == a->item && name.size() == e.name_size && std::memcmp(name.data(), e.name, e.name_size) == 0 &&
               token.same_record(e.token) && tokenId == e.token.id() &&
               scope == e.scope.get() && type == e.type.get() && role == e.role && state == e.state &&
               index == e.param_index && category == e.category && declarator == e.declarator.size() &&
               parameters == e.parameters.size();
    }

    // Held, so that nothing compared here is freed and its address reused.
    tarsk::token_id id;
    tarsk::annotation_ptr annotation;
    item_ptr item;
    std::string name;
    tarsk::token token;
    tarsk::token_id tokenId;
    symbolItem const* scope;
    symbolItem const* type;
    int role, state, index, category;
    std::size_t declarator, parameters;
};

template <typename Map>
void markTokens(Map const& m, std::vector<left_mark>& marks)
{
    for (typename Map::const_iterator i = m.begin(); i != m.end(); ++i) marks.emplace_back(i->second);
}

// The marks the map's tokens make now, from the first one on, are those; yields one past the
// last mark compared, or null at the first difference.
template <typename Map>
left_mark const* marksHold(Map const& m, left_mark const* mark, left_mark const* end)
{
    for (typename Map::const_iterator i = m.begin(); i != m.end(); ++i, ++mark)
        if (mark == end || !mark->holds_for(i->second)) return nullptr;
    return mark;
}

// The parameters recorded in the open parameter lists and the entries the
// template parameters are bound to: what a parameter list reads and leaves.
// Counters of levels deeper than the current one are
// reset before they are read, so only the open levels are compared. A
// success is replayed only while what it left on its tokens is untouched.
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
    void take_after() override
    {
        take(after);
        left.reserve(after.positions.size() + after.names.size());
        markTokens(after.positions, left);
        markTokens(after.names, left);
    }

    bool left_holds_now() const
    {
        left_mark const* const end = left.data() + left.size();
        left_mark const* mark = marksHold(after.positions, left.data(), end);
        if (mark) mark = marksHold(after.names, mark, end);
        return mark == end;
    }

    bool before_holds_now() const override
    {
        if (before.depth != var::prmDepth || before.templatePrms != var::templatePrms) return false;
        // Pending template parameters are bound to the entry whose
        // parameters are collected. The entry last declared is only written
        // inside a list, so it need not be as it was.
        if (!before.templatePrms.empty() && before.current != var::currentItem) return false;
        std::size_t open = before.depth < 0 ? 0 : static_cast<std::size_t>(before.depth) + 1;
        if (before.counts.size() < open || var::prmCounts.size() < open) return false;
        for (std::size_t i = 0; i < open; ++i)
            if (before.counts[i] != var::prmCounts[i]) return false;
        return sameMaps(before.positions, var::prmPositions) && sameMaps(before.names, var::prmVars) &&
               left_holds_now();
    }

    void put_after() const override
    {
        var::prmPositions = after.positions;
        var::prmVars = after.names;
        if (var::prmCounts.size() < after.counts.size()) var::prmCounts.resize(after.counts.size());
        std::copy(after.counts.begin(), after.counts.end(), var::prmCounts.begin());
        if (after.last != before.last) var::lastItem = after.last;
        var::currentItem = after.current;
    }

    snapshot before, after;
    std::vector<left_mark> left;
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
