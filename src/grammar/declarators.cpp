// Declarators: init-declarators, initialisers, declarators and type-ids, function definitions, parameters.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

// Reads declarators in their three settings: declarations with optional initialisers, function
// definitions, and parameters or type-ids that may lack a name. A declarator is a name or a
// parenthesised declarator followed by suffixes, with pointer operators in front, and the suffix
// rule leads back into parameters, which hold declarators again. Parameter actions share state
// across these nested lists, so the marks at the parentheses and the closing of a level on failure
// must stay paired. Several forms read the same tokens more than once, and their actions run on
// each such pass unless a remembered match is replayed.
void defineDeclarators(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.init_declarator_list
        =   r.init_declarator >> r.init_declarator_list_tail
        ;

    r.init_declarator_list_tail
        =   repeat[T_COMMA >> r.init_declarator]
        ;

    // A declarator that leaves an array bound unread is refused.
    r.init_declarator
        =   rs
            [
                sc::if_p(lookahead[rs[r.declarator >> T_LEFTBRACKET]])
                [
                    matchNever
                ]
                .else_p
                [
                    pdf[r.declarator[&declareName]] >> !r.initializer
                ]
            ]
        ;

    // The declarator rule also uses this as a lookahead, so a change here alters which declarators
    // are accepted. In `int x(5);` the suffix cannot read `5` as a parameter, the lookahead finds
    // `(5)` to be an initialiser, and the declarator ends after `x`.
    r.initializer
        =   T_ASSIGN >> r.initializer_clause
        |   T_LEFTPAREN >> r.expression_list >> T_RIGHTPAREN
        ;

    // In `{1, 2, }` the list stops after `2`, because no clause follows the last comma, and the
    // optional comma takes it. The empty braces need their own form since a list has at least one
    // clause.
    r.initializer_clause
        =   r.assignment_expression
        |   T_LEFTBRACE >> r.initializer_list >> !T_COMMA >> T_RIGHTBRACE
        |   T_LEFTBRACE >> T_RIGHTBRACE
        ;

    r.initializer_list
        =   r.initializer_clause >> r.initializer_list_tail
        ;

    r.initializer_list_tail
        =   repeat[T_COMMA >> r.initializer_clause]
        ;

    // A '(' after the declarator must start an initialiser.
    r.declarator
        =   (   r.direct_declarator
            |   r.ptr_operator >> r.declarator
            )
        >>  sc::if_p(lookahead[T_LEFTPAREN])
            [
                sc::if_p(lookahead[r.initializer])
                [
                    matchAlways
                ]
                .else_p
                [
                    matchNever
                ]
            ]
            .else_p
            [
                matchAlways
            ]
        ;

    // declareScopeName runs between the name and its suffix, so for `int A::f(T)` it has acted
    // before `T` is read. The second form handles `(*fp)(int)`: the inner declarator takes `*fp`,
    // and the suffix after the parenthesis takes `(int)`.
    r.direct_declarator
        =   rs[r.declarator_id[&declareScopeName] >> r.declarator_suffix]
        |   rs[T_LEFTPAREN >> r.declarator >> T_RIGHTPAREN] >> r.declarator_suffix
        ;

    r.declarator_id
        =   rs
            [
                sss[!(T_COLON_COLON[&enterName]) >> r.id_expression]
            |   sss[!(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.type_name]
            ]
        ;

    // Function and array parts may repeat, so `a[2][3]` takes two passes and a plain `x` none.
    // Only parentheses of parameter lists are marked: in `void f(void (*g)(int))` those around
    // `*g` are grouping and run no action, while the list `(int)` is marked inside the outer one.
    r.declarator_suffix
        =   repeat
            [
                rs
                [
                    pdl
                    [
                        T_LEFTPAREN[&markParenthesis]
                    >>  r.parameter_declaration_clause
                    >>  T_RIGHTPAREN[&markParenthesis]
                    ]
                ]
            >>  !r.cv_qualifier_seq
            >>  !r.exception_specification
            |   T_LEFTBRACKET >> !r.constant_expression >> T_RIGHTBRACKET
            ]
        ;

    // The last form is a pointer to member, as in `int A::*p`; the qualified name alone is not
    // enough, so the star after it decides.
    r.ptr_operator
        =   T_STAR >> !r.cv_qualifier_seq
        |   r.cv_qualifier_seq >> T_STAR
        |   T_AND
        |   rs
            [
                sss[!(T_COLON_COLON[&enterName]) >> r.nested_name_specifier]
            >>  T_STAR
            >>  !r.cv_qualifier_seq
            ]
        ;

    r.cv_qualifier
        =   T_CONST
        |   T_VOLATILE
        ;

    r.cv_qualifier_seq
        =   self_list(r.cv_qualifier_seq)[r.cv_qualifier]
        ;

    // Only type specifiers are taken, so `static int` is no type-id, and the specifiers are not
    // passed to collectDeclSpecifiers or its check.
    r.type_id
        =   r.type_specifier_seq >> !r.abstract_declarator
        ;

    r.type_specifier_seq
        =   self_list(r.type_specifier_seq)[r.type_specifier]
        ;

    // Something must match here, so users make it optional or add an empty alternative. `**` takes
    // one star per level of recursion, and `(*)(int)` fails as a pointer operator and goes to the
    // direct form.
    r.abstract_declarator
        =   r.ptr_operator >> !r.abstract_declarator
        |   r.direct_abstract_declarator
        ;

    r.direct_abstract_declarator
        =   T_LEFTPAREN >> r.abstract_declarator >> T_RIGHTPAREN >> r.abstract_declarator_suffix
        ;

    // At most one suffix.
    r.abstract_declarator_suffix
        =   rs
            [
                pdl
                [
                    T_LEFTPAREN[&markParenthesis]
                >>  r.parameter_declaration_clause
                >>  T_RIGHTPAREN[&markParenthesis]
                ]
            ]
        >>  !r.cv_qualifier_seq
        >>  !r.exception_specification
        |   T_LEFTBRACKET >> !r.constant_expression >> T_RIGHTBRACKET
        |   matchAlways
        ;

    // The four forms pair a head with or without specifiers with a plain body or a try block. `int
    // f() try { } catch (...) { }` reads its head in the first form, fails at `try`, and is read
    // from `int` again by the third, so declareDeclarator runs twice. It runs before the body, so
    // the function is already declared when the body is read.
    r.function_definition
        =   rs
            [
                rt[r.decl_specifier_seq[&collectDeclType] >> pdf[r.declarator[&declareDeclarator]]]
            >>  !r.ctor_initializer
            >>  r.function_body
            ]
        |   rs
            [
                rt[pdf[r.declarator[&declareDeclarator]]]
            >>  !r.ctor_initializer
            >>  r.function_body
            ]
        |   rs
            [
                rt[r.decl_specifier_seq[&collectDeclType] >> pdf[r.declarator[&declareDeclarator]]]
            >>  r.function_try_block
            ]
        |   rs
            [
                rt[pdf[r.declarator[&declareDeclarator]]]
            >>  r.function_try_block
            ]
        ;

    // The body is left on failure as on success.
    r.function_body
        =   matchAlways[&enterFunctionBody]
        >>  sc::if_p(r.compound_statement)
            [
                matchAlways[&checkDeclared][&leaveFunctionBody]
            ]
            .else_p
            [
                matchAlways[&leaveFunctionBody] >> matchNever
            ]
        ;

    // Each form closes the parameter level when it fails; in a nested list
    // the first two also give back the parameters they recorded (the last
    // form cannot fail).
    r.parameter_declaration_clause
        =   kpf[sc::if_p(r.parameter_declaration_list >> T_COMMA >> T_ELLIPSIS[&newPrm][&addParameter])
            [
                matchAlways
            ]
            .else_p
            [
                matchAlways[&closePrmLevel] >> matchNever
            ]]
        |   kpf[sc::if_p
            (
                r.parameter_declaration_list
            >>  !(T_ELLIPSIS[&newPrm][&addParameter])
            >>  sc::if_p(lookahead[T_COMMA])
                [
                    matchNever
                ]
                .else_p
                [
                    matchAlways
                ]
            )
            [
                matchAlways
            ]
            .else_p
            [
                matchAlways[&closePrmLevel] >> matchNever
            ]]
        |   sc::if_p(!(T_ELLIPSIS[&newPrm][&addParameter]))
            [
                matchAlways
            ]
            .else_p
            [
                matchAlways[&closePrmLevel] >> matchNever
            ]
        ;

    // Successes of this rule are remembered together with a snapshot of the parameter state. An
    // action added below that writes state outside that snapshot would lose its effect when the
    // list is replayed instead of parsed.
    r.parameter_declaration_list
        =   r.parameter_declaration
        >>  r.parameter_declaration_list_tail
        ;

    // In `(int a, ...)` the comma is tried here, no parameter follows it, and the list ends at
    // `a`, which leaves `, ...` for the first form of the clause.
    r.parameter_declaration_list_tail
        =   repeat[T_COMMA >> r.parameter_declaration]
        ;

    // A named parameter whose declarator or default fails drops its name
    // before the abstract form reads the specifiers again; an abstract
    // declarator is kept with its unnamed parameter.
    r.parameter_declaration
        =   ct
            [
                r.decl_specifier_seq[&collectDeclType][&newPrm]
            >>  sc::if_p(rs[r.declarator[&addParameter]] >> !(T_ASSIGN >> rs[r.assignment_expression]))
                [
                    matchAlways
                ]
                .else_p
                [
                    matchAlways[&dropLastPrmName] >> matchNever
                ]
            ]
        |   ct
            [
                r.decl_specifier_seq[&collectDeclType][&newPrm]
            >>  (   rs[r.abstract_declarator[&addUnnamedParameter] >> !(T_ASSIGN >> r.assignment_expression)]
                |   rs[T_ASSIGN >> r.assignment_expression]
                |   matchAlways
                )
            ]
        ;
}

}  // namespace tarsk
