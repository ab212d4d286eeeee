// Classes: class specifiers and heads, member declarations and declarators, base clauses, access labels.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

void defineClasses(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.class_specifier
        =   rs[r.class_head >> T_LEFTBRACE >> !r.member_specification >> T_RIGHTBRACE[&leaveTypedefClass]]
        ;

    r.class_key
        =   T_CLASS
        |   T_STRUCT
        |   T_UNION
        ;

    // A new name may be followed by a known class name; a template-id is
    // taken only after a nested name specifier and `template`. A class
    // without a name may take the name of a typedef.
    r.class_head
        =   r.class_key
        >>  (   (plain_identifier[&declareClassName] || class_name_identifier)[&enterName]
            |   matchAlways[&enterTypedefClass]
            )
        >>  !r.base_clause
        |   r.class_key
        >>  sss[r.nested_name_specifier >> plain_identifier[&declareClassName][&enterName]]
        >>  !r.base_clause
        |   r.class_key
        >>  sss[r.nested_name_specifier >> T_TEMPLATE >> r.template_id]
        >>  !r.base_clause
        ;

    r.member_specification
        =   self_list(r.member_specification)
            [
                r.member_declaration
            |   r.access_specifier >> T_COLON
            ]
        ;

    // Declarations fail at a function body's brace before the definition
    // form is tried.
    r.member_declaration
        =   rs
            [
                rt[r.decl_specifier_seq[&collectDeclType] >> !r.member_declarator_list >> T_SEMICOLON]
            |   rt[!r.member_declarator_list >> T_SEMICOLON]
            ]
        |   rs[rt[r.function_definition >> !T_SEMICOLON]]
        |   rs
            [
                rt
                [
                    sss
                    [
                        !(T_COLON_COLON[&enterName])
                    >>  r.nested_name_specifier
                    >>  !T_TEMPLATE
                    >>  r.unqualified_id[&declareName]
                    ]
                >>  T_SEMICOLON
                ]
            ]
        |   rs[r.using_declaration]
        |   rs[r.template_declaration]
        |   rs[r.explicit_specialization]
        ;

    r.member_declarator_list
        =   r.member_declarator >> r.member_declarator_list_tail
        ;

    r.member_declarator_list_tail
        =   repeat[T_COMMA >> r.member_declarator]
        ;

    // A declarator followed by ':' or '(' is left to the bit-field form.
    r.member_declarator
        =   rs
            [
                (   r.declarator
                >>  sc::if_p(lookahead[T_COLON | T_LEFTPAREN])
                    [
                        matchNever
                    ]
                    .else_p
                    [
                        matchAlways
                    ]
                )[&declareName]
            >>  !r.pure_specifier
            ]
        |   rs[!(plain_identifier[&declareName]) >> T_COLON >> r.constant_expression]
        ;

    // Any integer literal; the only in-class initialiser there is.
    r.pure_specifier
        =   T_ASSIGN >> T_INTLIT
        ;

    r.class_name
        =   r.template_id
        |   class_name_identifier
        ;
}

void defineBaseClauses(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.base_clause
        =   T_COLON >> r.base_specifier_list
        ;

    r.base_specifier_list
        =   r.base_specifier >> r.base_specifier_list_tail
        ;

    r.base_specifier_list_tail
        =   repeat[T_COMMA >> r.base_specifier]
        ;

    // Base names resolve in the scopes around the class being declared.
    r.base_specifier
        =   tdc
            [
                lrs
                [
                    sss[!(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.class_name]
                ]
            ]
        |   tdc
            [
                lrs
                [
                    T_VIRTUAL
                >>  !r.access_specifier
                >>  sss[!(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.class_name]
                ]
            ]
        |   tdc
            [
                lrs
                [
                    r.access_specifier
                >>  !T_VIRTUAL
                >>  sss[!(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.class_name]
                ]
            ]
        ;

    r.access_specifier
        =   T_PRIVATE
        |   T_PROTECTED
        |   T_PUBLIC
        ;
}

}  // namespace tarsk
