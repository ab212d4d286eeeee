// Process-wide rules: one rule per token id, the fixed rules, the switch
// rules (following the switch flags actions set), the identifier-category
// rules and a few shared compound rules.
#ifndef TARSK_GRAMMAR_PROCESS_RULES_HPP
#define TARSK_GRAMMAR_PROCESS_RULES_HPP

#include "grammar/rule.hpp"
#include "grammar/token_list.hpp"

namespace tarsk {

// Token rules are named after their Wave token id; grammar sources use
// `using namespace tarsk::token_rules` and must not pull in boost::wave.
namespace token_rules {
#define TARSK_DECLARE_TOKEN_RULE(name) extern rule name;
TARSK_TOKEN_RULES(TARSK_DECLARE_TOKEN_RULE)
#undef TARSK_DECLARE_TOKEN_RULE
}  // namespace token_rules

extern rule matchAlways;
extern rule matchNever;

extern rule identifierSwitch;
extern rule nameSwitch;
extern rule classNameSwitch;
extern rule enumNameSwitch;
extern rule namespaceNameSwitch;
extern rule templateNameSwitch;
extern rule namespaceAliasSwitch;
extern rule typedefNameSwitch;
extern rule declaratorSwitch;
extern rule templateCloseSwitch;

extern rule plain_identifier;
extern rule class_name_identifier;
extern rule enum_name_identifier;
extern rule namespace_name_identifier;
extern rule template_name_identifier;
extern rule namespace_alias_identifier;
extern rule typedef_name_identifier;

extern rule boolean_literal;
extern rule call_operator;
extern rule subscript_operator;
extern rule decl_specifier_check;

}  // namespace tarsk

#endif
