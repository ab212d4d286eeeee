// Declarations: declaration sequences, block declarations, linkage specifications, namespaces, using.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

// Splits the input into declarations and routes each to the rule for its kind. Block declarations
// are tried first, then function definitions, templates, linkage specifications and namespaces, so
// a form that fails late has its tokens read again by the next. Linkage blocks and namespace
// bodies hold declaration sequences of their own, which makes these rules recursive.
void defineDeclarations(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.declaration_seq
        =   declaration_list[r.declaration >> r.declaration_seq_tail]
        ;

    r.declaration_seq_tail
        =   declaration_tail[r.declaration]
        ;

    // `int f() { }` is first read as a simple declaration, which fails when it finds `{` where `;`
    // is due; the function definition then starts over at `int`. Actions in the failed attempt
    // have already run by then, so they must bear being run again for the same declaration.
    r.declaration
        =   r.block_declaration
        |   r.function_definition
        |   r.template_declaration
        |   r.explicit_specialization
        |   r.linkage_specification
        |   r.namespace_definition
        ;

    // No scope is entered here, so names declared between the braces belong to the surrounding
    // scope. The second form takes exactly one declaration, which may itself be a linkage
    // specification.
    r.linkage_specification
        =   T_EXTERN >> T_STRINGLIT >> T_LEFTBRACE >> !r.declaration_seq >> T_RIGHTBRACE
        |   T_EXTERN >> T_STRINGLIT >> r.declaration
        ;

    r.block_declaration
        =   rs
            [
                r.simple_declaration
            |   r.asm_definition
            |   r.namespace_alias_definition
            |   r.using_declaration
            |   r.using_directive
            ]
        ;

    // No closing semicolon: it follows as an empty simple declaration.
    r.asm_definition
        =   T_ASM >> T_LEFTPAREN >> T_STRINGLIT >> T_RIGHTPAREN
        ;

    // The action hangs on the whole group, so it runs only after the target and its semicolon have
    // matched. `namespace A { }` fails at the missing `=` with no alias declared and goes on to
    // the namespace definitions.
    r.namespace_alias_definition
        =   T_NAMESPACE
        >>  (plain_identifier >> T_ASSIGN >> rs[r.qualified_namespace_specifier])[&declareNamespaceAlias]
        ;

    // Takes the alias definition's semicolon.
    r.qualified_namespace_specifier
        =   sss
            [
                !(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.namespace_name
            ]
        >>  T_SEMICOLON
        ;

    // collectDeclType runs once the specifiers are complete and before the first declarator, so in
    // `int a, *b;` both declarators find the type collected. The second form takes declarations
    // without specifiers and also a lone `;`.
    r.simple_declaration
        =   rt[r.decl_specifier_seq[&collectDeclType] >> !r.init_declarator_list >> T_SEMICOLON]
        |   rt[!r.init_declarator_list >> T_SEMICOLON]
        ;

    r.using_declaration
        =   rs
            [
                T_USING
            >>  !T_TYPENAME
            >>  sss
                [
                    !(T_COLON_COLON[&enterName]) >> r.nested_name_specifier >> r.using_unqualified_id
                ]
            |   T_USING >> T_COLON_COLON[&enterName] >> r.using_unqualified_id
            ]
        ;

    // The scope is added after the full name has matched, once for `A::B`. The closing semicolon
    // stays unread and, in a declaration sequence, is taken next as an empty simple declaration.
    r.using_directive
        =   rs
            [
                T_USING
            >>  T_NAMESPACE
            >>  sss
                [
                    !(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.namespace_name
                ]
                [&addUsingScope]
            ]
        ;

    r.namespace_definition
        =   r.named_namespace_definition
        |   r.unnamed_namespace_definition
        ;

    r.named_namespace_definition
        =   r.original_namespace_definition
        |   r.extension_namespace_definition
        ;

    r.original_namespace_definition
        =   rs
            [
                T_NAMESPACE
            >>  plain_identifier[&declareNamespaceName][&enterName]
            >>  T_LEFTBRACE
            >>  ud[r.namespace_body]
            >>  T_RIGHTBRACE[&popScope]
            ]
        ;

    r.extension_namespace_definition
        =   rs
            [
                T_NAMESPACE
            >>  r.original_namespace_name[&enterName]
            >>  T_LEFTBRACE
            >>  ud[r.namespace_body]
            >>  T_RIGHTBRACE
            ]
        ;

    r.unnamed_namespace_definition
        =   rs
            [
                T_NAMESPACE
            >>  matchAlways[&enterName]
            >>  T_LEFTBRACE
            >>  ud[r.namespace_body]
            >>  T_RIGHTBRACE
            ]
        ;

    r.namespace_body
        =   !r.declaration_seq
        ;

    // Aliases are accepted where a namespace is only referred to; the extension form uses the
    // original name rule directly, so an alias cannot reopen a namespace.
    r.namespace_name
        =   r.original_namespace_name
        |   r.namespace_alias
        ;

    r.original_namespace_name = namespace_name_identifier;
    r.namespace_alias = namespace_alias_identifier;
}

}  // namespace tarsk
