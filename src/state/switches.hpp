// The switches the grammar's identifier-category rules, decl_specifier_check
// and the template-close test consult. Actions point a switch open (the rule
// matches the empty input) or closed (it fails); the grammar reads the flags.
#ifndef TARSK_STATE_SWITCHES_HPP
#define TARSK_STATE_SWITCHES_HPP

namespace tarsk {

struct switch_flag {
    bool open;
    bool pointed;    // set by an action since start-up
};

namespace switches {

extern switch_flag identifier;
extern switch_flag name;
extern switch_flag className;
extern switch_flag enumName;
extern switch_flag namespaceName;
extern switch_flag templateName;
extern switch_flag namespaceAlias;
extern switch_flag typedefName;
extern switch_flag declarator;
extern switch_flag templateClose;

}  // namespace switches

inline void point(switch_flag& s, bool open)
{
    s.open = open;
    s.pointed = true;
}

}  // namespace tarsk

#endif
