// All process-wide rules live in this one source so that they are built in
// the order written here during static initialisation.
#include "grammar/process_rules.hpp"
#include "actions/actions.hpp"

namespace tarsk {

namespace token_rules {
// Defines the shared rules as empty objects, then fills them in from the constructor of one static
// builder object. Identifier rules read a token, let classifyIdentifier run on it, and then ask a
// switch rule, which reads nothing and matches or fails by its flag. A rule parsed before the
// builder has run has no right-hand side and fails.
#define TARSK_DEFINE_TOKEN_RULE(name) rule name;
TARSK_TOKEN_RULES(TARSK_DEFINE_TOKEN_RULE)
#undef TARSK_DEFINE_TOKEN_RULE
}  // namespace token_rules

rule matchAlways;
rule matchNever;

rule identifierSwitch;
rule nameSwitch;
rule classNameSwitch;
rule enumNameSwitch;
rule namespaceNameSwitch;
rule templateNameSwitch;
rule namespaceAliasSwitch;
rule typedefNameSwitch;
rule declaratorSwitch;
rule templateCloseSwitch;

rule plain_identifier;
rule class_name_identifier;
rule enum_name_identifier;
rule namespace_name_identifier;
rule template_name_identifier;
rule namespace_alias_identifier;
rule typedef_name_identifier;

rule boolean_literal;
rule call_operator;
rule subscript_operator;
rule decl_specifier_check;

namespace {

// The memo argument counts only until an action first points the flag; after that parse_switch
// consults the memoFlag of matchAlways or matchNever instead.
void follow(rule& r, switch_flag const& f, bool memo)
{
    r.follow(f, matchAlways, matchNever);
    r.memoFlag = memo;
}

struct process_rules_builder {
    process_rules_builder()
    {
        using namespace token_rules;
#define TARSK_BUILD_TOKEN_RULE(name) name = token_parser(boost::wave::name);
        TARSK_TOKEN_RULES(TARSK_BUILD_TOKEN_RULE)
#undef TARSK_BUILD_TOKEN_RULE
        T_IDENTIFIER.memoFlag = false;

        // The bare eps_p and nothing_p give these two rules a fixed outcome, which parse_switch
        // uses to settle a switch in one frame; a compound expression would lose that.
        matchAlways = sc::eps_p;
        matchNever = sc::nothing_p;

        follow(identifierSwitch, switches::identifier, false);
        follow(nameSwitch, switches::name, false);
        follow(classNameSwitch, switches::className, true);
        follow(enumNameSwitch, switches::enumName, true);
        follow(namespaceNameSwitch, switches::namespaceName, true);
        follow(templateNameSwitch, switches::templateName, true);
        follow(namespaceAliasSwitch, switches::namespaceAlias, true);
        follow(typedefNameSwitch, switches::typedefName, true);
        follow(declaratorSwitch, switches::declarator, true);
        follow(templateCloseSwitch, switches::templateClose, true);

        // The action must stand between the token and the switch, so that the switch is asked
        // after this identifier has been classified.
        plain_identifier = T_IDENTIFIER[&classifyIdentifier] >> identifierSwitch;
        // >> binds tighter than |, so when classNameSwitch fails the identifier is read and
        // classified again as a template name.
        class_name_identifier =
            T_IDENTIFIER[&classifyIdentifier] >> classNameSwitch | template_name_identifier;
        enum_name_identifier = T_IDENTIFIER[&classifyIdentifier] >> enumNameSwitch;
        namespace_name_identifier = T_IDENTIFIER[&classifyIdentifier] >> namespaceNameSwitch;
        template_name_identifier = T_IDENTIFIER[&classifyIdentifier] >> templateNameSwitch;
        namespace_alias_identifier = T_IDENTIFIER[&classifyIdentifier] >> namespaceAliasSwitch;
        typedef_name_identifier = T_IDENTIFIER[&classifyIdentifier] >> typedefNameSwitch;
        // The outcome depends on the switch flags as well as the position, so a failure remembered
        // here could be repeated after the flags had changed.
        plain_identifier.memoFlag = false;
        class_name_identifier.memoFlag = false;
        enum_name_identifier.memoFlag = false;
        namespace_name_identifier.memoFlag = false;
        template_name_identifier.memoFlag = false;
        namespace_alias_identifier.memoFlag = false;
        typedef_name_identifier.memoFlag = false;

        boolean_literal = T_TRUE | T_FALSE;
        call_operator = T_LEFTPAREN >> T_RIGHTPAREN;
        subscript_operator = T_LEFTBRACKET >> T_RIGHTBRACKET;
        decl_specifier_check = matchAlways[&validateDeclSpecifiers] >> declaratorSwitch;
    }
};

// Has to stay below the rules: objects in one source are constructed in order of definition, and
// the builder assigns to all of them.
process_rules_builder const builder;

}  // namespace

}  // namespace tarsk
