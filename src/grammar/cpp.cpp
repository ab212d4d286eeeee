// Building the grammar's definition and handing out its start rule.
#include "grammar/cpp.hpp"
#include "symbols/types.hpp"

namespace tarsk {

cpp const cppGrammar = cpp();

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
    // (lookahead then parse; if without else, then with else), and a nested
    // template-id several times (as an expression, then as a type name).
    r.conditional_expression.remember_successes();
    r.statement.remember_successes();
    r.template_id.remember_successes();
}

rule const& startRule(cpp_rules const& r)
{
    enterBuiltinTypes();
    return r.start;
}

}  // namespace tarsk
