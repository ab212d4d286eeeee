// Cast, unary, new/delete, postfix and primary expressions; ids, qualified ids and nested name specifiers.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

// Gives the expression and name rules their right-hand sides. A parse goes down from
// cast_expression through the unary and postfix forms to primary_expression and on into the id
// rules. Alternatives are tried in written order and the first match stands, so a form that would
// match just the start of a longer one has to refuse it. Actions change scopes and typedef
// resolution during the parse; matchAlways[&action] runs one without reading a token. Rules hold
// one another by reference, so one may be used above its definition.
void defineNames(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    // When type_id refuses the contents, as for the 1 in (1), the parse goes back to '(' and
    // unary_expression reads a parenthesised expression.
    r.cast_expression
        =   T_LEFTPAREN >> sss[r.type_id] >> T_RIGHTPAREN >> r.cast_expression
        |   r.unary_expression
        ;

    // Prefix operators take a cast_expression, so -(int)x negates the cast. sizeof takes a
    // unary_expression: for sizeof (int) that form fails on int and the next alternative reads the
    // type.
    r.unary_expression
        =   r.postfix_expression
        |   T_PLUSPLUS >> r.cast_expression
        |   T_MINUSMINUS >> r.cast_expression
        |   r.unary_operator >> r.cast_expression
        |   T_SIZEOF >> r.unary_expression
        |   T_SIZEOF >> T_LEFTPAREN >> sss[r.type_id] >> T_RIGHTPAREN
        |   r.new_expression
        |   r.delete_expression
        ;

    r.unary_operator
        =   T_STAR
        |   T_AND
        |   T_PLUS
        |   T_MINUS
        |   T_NOT
        |   T_COMPL
        ;

    // new (p) T(1) takes (p) as placement in the first alternative. For new (int), placement fails
    // on int, new_type_id cannot start at '(', and the second alternative, which spans two lines,
    // reads the type.
    r.new_expression
        =   !T_COLON_COLON >> T_NEW >> !r.new_placement >> r.new_type_id >> !r.new_initializer
        |   !T_COLON_COLON >> T_NEW >> !r.new_placement
        >>  T_LEFTPAREN >> sss[r.type_id] >> T_RIGHTPAREN >> !r.new_initializer
        ;

    r.new_placement
        =   T_LEFTPAREN >> r.expression_list >> T_RIGHTPAREN
        ;

    r.new_type_id
        =   r.type_specifier_seq >> !r.new_declarator
        ;

    r.new_declarator
        =   r.ptr_operator >> !r.new_declarator
        |   r.direct_new_declarator
        ;

    // Only the first bound may be a general expression: in new int[n][4], n is read here and 4
    // goes to the tail as a constant_expression.
    r.direct_new_declarator
        =   T_LEFTBRACKET >> r.expression >> T_RIGHTBRACKET >> r.direct_new_declarator_tail
        ;

    r.direct_new_declarator_tail
        =   repeat[T_LEFTBRACKET >> r.constant_expression >> T_RIGHTBRACKET]
        ;

    r.new_initializer
        =   T_LEFTPAREN >> !r.expression_list >> T_RIGHTPAREN
        ;

    // For delete[] p the first alternative fails at '[', which starts no cast_expression, and the
    // second begins again.
    r.delete_expression
        =   !T_COLON_COLON >> T_DELETE >> r.cast_expression
        |   !T_COLON_COLON >> T_DELETE >> T_LEFTBRACKET >> T_RIGHTBRACKET >> r.cast_expression
        ;

    r.postfix_expression
        =   r.postfix_expression_head >> r.postfix_expression_tail
        ;

    // A line starting with >> continues the alternative above it. typeid(int) fails as an
    // expression, since int needs a '(' after it there, and is then read as a type_id.
    r.postfix_expression_head
        =   r.primary_expression
        |   r.simple_type_specifier >> T_LEFTPAREN >> !r.expression_list >> T_RIGHTPAREN
        |   T_TYPENAME
        >>  sss[!(T_COLON_COLON[&enterName]) >> r.nested_name_specifier >> plain_identifier]
        >>  T_LEFTPAREN >> r.expression_list >> T_RIGHTPAREN
        |   T_TYPENAME
        >>  sss[!(T_COLON_COLON[&enterName]) >> r.nested_name_specifier >> !T_TEMPLATE >> r.template_id]
        >>  T_LEFTPAREN >> !r.expression_list >> T_RIGHTPAREN
        |   T_DYNAMICCAST >> T_LESS >> sss[r.type_id] >> T_GREATER
        >>  T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   T_STATICCAST >> T_LESS >> sss[r.type_id] >> T_GREATER
        >>  T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   T_REINTERPRETCAST >> T_LESS >> sss[r.type_id] >> T_GREATER
        >>  T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   T_CONSTCAST >> T_LESS >> sss[r.type_id] >> T_GREATER
        >>  T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   T_TYPEID >> T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   T_TYPEID >> T_LEFTPAREN >> sss[r.type_id] >> T_RIGHTPAREN
        ;

    r.postfix_expression_tail
        =   repeat[r.postfix_suffix]
        ;

    // In p->~T() a T that class_name accepts is read through id_expression; one that only
    // type_name accepts goes on to pseudo_destructor_name. The '()' is left to the next suffix.
    r.postfix_suffix
        =   T_LEFTBRACKET >> r.expression >> T_RIGHTBRACKET
        |   T_LEFTPAREN >> !r.expression_list >> T_RIGHTPAREN
        |   T_DOT >> !T_TEMPLATE >> sss[!T_COLON_COLON >> r.id_expression]
        |   T_ARROW >> !T_TEMPLATE >> sss[!T_COLON_COLON >> r.id_expression]
        |   T_DOT >> r.pseudo_destructor_name
        |   T_ARROW >> r.pseudo_destructor_name
        |   T_PLUSPLUS
        |   T_MINUSMINUS
        ;

    // Type names of a pseudo-destructor are looked up in the enclosing context.
    r.pseudo_destructor_name
        =   lrs[sss[!T_COLON_COLON >> !r.nested_name_specifier >> r.type_name
                    >> T_COLON_COLON >> T_COMPL >> r.type_name]]
        |   lrs[sss[!T_COLON_COLON >> r.nested_name_specifier >> T_TEMPLATE
                    >> T_COLON_COLON >> T_COMPL >> r.type_name]]
        |   lrs[sss[!T_COLON_COLON >> !r.nested_name_specifier >> T_COMPL >> r.type_name]]
        ;

    r.primary_expression
        =   r.literal
        |   T_THIS
        |   T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   rs[sss[r.id_expression]]
        ;

    // For A::b, unqualified_id refuses A because '::' follows, which lets qualified_id run. If it
    // matched A alone, ::b would stay unread.
    r.id_expression
        =   r.unqualified_id
        |   r.qualified_id
        ;

    // An identifier or a template-id that could begin a qualified id is not
    // a complete id.
    r.unqualified_id
        =   sc::if_p(lookahead[plain_identifier >> T_COLON_COLON])
            [
                matchNever
            ]
            .else_p
            [
                plain_identifier
            ]
        |   r.operator_function_id
        |   r.conversion_function_id
        |   T_COMPL >> r.class_name
        |   r.template_id
        >>  sc::if_p(lookahead[T_COLON_COLON])
            [
                matchNever
            ]
            .else_p
            [
                matchAlways
            ]
        ;

    // As unqualified_id, but any identifier: a using-declaration may name
    // anything, declared or not.
    r.using_unqualified_id
        =   sc::if_p(lookahead[T_IDENTIFIER >> T_COLON_COLON])
            [
                matchNever
            ]
            .else_p
            [
                T_IDENTIFIER
            ]
        |   r.operator_function_id
        |   r.conversion_function_id
        |   T_COMPL >> r.class_name
        |   r.template_id
        ;

    // For A::B::c the specifier takes A::B:: and unqualified_id takes c. For a function ::f the
    // first alternative reads '::', finds no specifier and goes back, so enterName runs again on
    // the same token.
    r.qualified_id
        =   !(T_COLON_COLON[&enterName]) >> r.nested_name_specifier >> !T_TEMPLATE >> r.unqualified_id
        |   T_COLON_COLON[&enterName]
        >>  (   plain_identifier
            |   r.operator_function_id
            |   r.template_id
            )
        ;

    // Each part pushes its scopes; a part without a following '::' pops its
    // own scope again and fails.
    r.nested_name_specifier
        =   r.class_or_namespace_name[&enterName]
        >>  sc::if_p(sss[r.nested_name_specifier_tail])
            [
                matchAlways
            ]
            .else_p
            [
                matchAlways[&popScope] >> matchNever
            ]
        ;

    // The recursion is optional, so a name that cannot continue the chain ends it without failing
    // the parts already read.
    r.nested_name_specifier_tail
        =   T_COLON_COLON >> !r.nested_name_specifier
        ;

    // Class names are tried with typedefs resolved.
    r.class_or_namespace_name
        =   sc::if_p(matchAlways[&beginTypedefResolution] >> r.class_name)
            [
                matchAlways[&endTypedefResolution]
            ]
            .else_p
            [
                matchAlways[&endTypedefResolution] >> matchNever
            ]
        |   r.namespace_name
        ;
}

}  // namespace tarsk
