// Specifiers: declaration specifier sequences, type specifiers, enumerations, elaborated types, type names.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

// Sets up the rules that read what stands before a declaration's declarators: storage, function
// and type specifiers, with enumerations and elaborated types among the latter. The sequence rule
// takes specifiers one at a time, hands each match to collectDeclSpecifiers and stops at the first
// that decl_specifier_check turns down. Alternatives are tried in written order and the first
// match wins, so the order of forms that share a start matters.
void defineSpecifiers(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    // At least one specifier is required, so a declaration without a type needs a form of its own
    // in the rules that use this one. In `static const int n;` three passes take the keywords and
    // a new name `n` is left for the declarator.
    r.decl_specifier_seq
        =   tdc[r.decl_specifier >> r.decl_specifier_seq_tail]
        ;

    r.decl_specifier_seq_tail
        =   repeat[r.decl_specifier]
        ;

    // A specifier the collected ones do not accept ends the sequence.
    r.decl_specifier
        =   (   r.storage_class_specifier
            |   r.type_specifier
            |   r.function_specifier
            |   T_FRIEND
            |   T_TYPEDEF
            )[&collectDeclSpecifiers]
        >>  decl_specifier_check
        ;

    r.storage_class_specifier
        =   T_AUTO
        |   T_REGISTER
        |   T_STATIC
        |   T_EXTERN
        |   T_MUTABLE
        ;

    r.function_specifier
        =   T_INLINE
        |   T_VIRTUAL
        |   T_EXPLICIT
        ;

    // Class and enum definitions come before the elaborated form, which would match `struct S` in
    // `struct S { int a; };` and leave the brace unread. For `struct S s;` the class form fails at
    // the missing brace and the elaborated form reads `struct S` again.
    r.type_specifier
        =   rs
            [
                r.simple_type_specifier
            |   r.class_specifier
            |   r.enum_specifier
            |   r.elaborated_type_specifier
            |   r.cv_qualifier
            ]
        ;

    // A type name directly followed by an assignment operator is not a type.
    r.simple_type_specifier
        =   rs
            [
                sss
                [
                    !(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.type_name
                ]
            >>  sc::if_p(lookahead[r.assignment_operator])
                [
                    matchNever
                ]
                .else_p
                [
                    matchAlways
                ]
            ]
        |   rs
            [
                sss
                [
                    !(T_COLON_COLON[&enterName]) >> r.nested_name_specifier
                ]
            >>  T_TEMPLATE
            >>  r.template_id
            ]
        |   T_CHAR
        |   T_WCHART
        |   T_BOOL
        |   T_SHORT
        |   T_INT
        |   T_LONG
        |   T_SIGNED
        |   T_UNSIGNED
        |   T_FLOAT
        |   T_DOUBLE
        |   T_VOID
        ;

    r.enum_specifier
        =   rs
            [
                T_ENUM
            >>  !((plain_identifier | enum_name_identifier)[&declareEnumName][&enterName])
            >>  T_LEFTBRACE
            >>  r.enumerator_list
            >>  T_RIGHTBRACE
            ]
        ;

    r.enumerator_list
        =   r.enumerator_definition >> r.enumerator_list_tail
        ;

    // A comma may end the list before the closing brace.
    r.enumerator_list_tail
        =   closing_list(T_COMMA, lookahead[T_RIGHTBRACE], r.enumerator_definition)
        ;

    // With an initialiser the name is read a second time by the second form.
    r.enumerator_definition
        =   r.enumerator
        >>  sc::if_p(lookahead[T_ASSIGN])
            [
                matchNever
            ]
            .else_p
            [
                matchAlways
            ]
        |   r.enumerator >> T_ASSIGN >> r.constant_expression
        ;

    // One pass over `A` runs the action once, but `B = 2` runs it twice, since the first form of
    // the definition matches the name before it sees the `=`. The action must therefore accept a
    // name it has just declared.
    r.enumerator
        =   plain_identifier[&declareEnumIdentifier]
        ;

    // The template-id form precedes the plain one, so `struct V<int>` is not cut short at `V`.
    // Both `typename` forms require a qualified name and declare nothing; `typename T::template
    // X<int>` fails the first at `template` and is taken by the second.
    r.elaborated_type_specifier
        =   r.class_key
        >>  sss
            [
                !(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier
            ]
        >>  !T_TEMPLATE
        >>  r.template_id
        |   r.class_key
        >>  sss
            [
                !(T_COLON_COLON[&enterName])
            >>  !r.nested_name_specifier
            >>  (plain_identifier[&declareClassName] | class_name_identifier)
            ]
        |   T_ENUM
        >>  sss
            [
                !(T_COLON_COLON[&enterName])
            >>  !r.nested_name_specifier
            >>  (plain_identifier | enum_name_identifier)[&declareEnumName]
            ]
        |   T_TYPENAME
        >>  sss
            [
                !(T_COLON_COLON[&enterName])
            >>  r.nested_name_specifier
            >>  (plain_identifier | typedef_name_identifier)
            ]
        |   T_TYPENAME
        >>  sss
            [
                !(T_COLON_COLON[&enterName]) >> r.nested_name_specifier
            ]
        >>  T_TEMPLATE
        >>  r.template_id
        ;

    // A class name tries a template-id before a bare identifier, so `List<int>` is taken whole.
    r.type_name
        =   r.class_name
        |   r.enum_name
        |   r.typedef_name
        ;

    r.typedef_name = typedef_name_identifier;
    r.enum_name = enum_name_identifier;
}

}  // namespace tarsk
