// Operator function ids, conversion function ids and constructor initialisers.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

// Builds the rules for conversion function ids and constructor initialisers; the operator ids are
// built separately by defineOperators. Lists and pointer chains follow one pattern: a first
// element, then an optional or repeated rest. Names are tried as classes before they are taken as
// plain identifiers.
void defineConversions(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.conversion_function_id
        =   T_OPERATOR >> r.conversion_type_id
        ;

    // In operator char**() this takes char and both stars; the '()' is no ptr_operator and stays
    // for the enclosing rule.
    r.conversion_type_id
        =   r.type_specifier_seq >> !r.conversion_declarator
        ;

    r.conversion_declarator
        =   r.ptr_operator >> !r.conversion_declarator
        ;

    r.ctor_initializer
        =   T_COLON >> r.mem_initializer_list
        ;

    r.mem_initializer_list
        =   r.mem_initializer >> r.mem_initializer_list_tail
        ;

    r.mem_initializer_list_tail
        =   repeat[T_COMMA >> r.mem_initializer]
        ;

    // The arguments are read with the scope pushed at '('.
    r.mem_initializer
        =   r.mem_initializer_id
        >>  rs[T_LEFTPAREN[&pushScope] >> !r.expression_list >> T_RIGHTPAREN]
        ;

    // For ns::Base(1) the specifier takes ns:: and class_name takes Base. A data member is refused
    // by class_name and read by the second alternative.
    r.mem_initializer_id
        =   sss[!(T_COLON_COLON[&enterName]) >> !r.nested_name_specifier >> r.class_name]
        |   plain_identifier
        ;
}

// Operators such as <<= are single tokens, so T_LESS standing before T_SHIFTLEFTASSIGN cannot cut
// one short. The call and subscript forms need two tokens each: operator()(int) gives up its first
// pair of parentheses here and keeps the parameter list.
void defineOperators(cpp_rules& r)
{
    using namespace tarsk::token_rules;

    r.operator_function_id
        =   T_OPERATOR >> r.operator_
        ;

    // new and delete are complete operators: the brackets of new[] and
    // delete[] are left to the enclosing rule.
    r.operator_
        =   T_NEW
        |   T_DELETE
        |   T_PLUS
        |   T_MINUS
        |   T_STAR
        |   T_DIVIDE
        |   T_PERCENT
        |   T_XOR
        |   T_AND
        |   T_OR
        |   T_COMPL
        |   T_NOT
        |   T_ASSIGN
        |   T_LESS
        |   T_GREATER
        |   T_PLUSASSIGN
        |   T_MINUSASSIGN
        |   T_STARASSIGN
        |   T_DIVIDEASSIGN
        |   T_PERCENTASSIGN
        |   T_XORASSIGN
        |   T_ANDASSIGN
        |   T_ORASSIGN
        |   T_SHIFTLEFT
        |   T_SHIFTRIGHT
        |   T_SHIFTLEFTASSIGN
        |   T_SHIFTRIGHTASSIGN
        |   T_EQUAL
        |   T_NOTEQUAL
        |   T_LESSEQUAL
        |   T_GREATEREQUAL
        |   T_ANDAND
        |   T_OROR
        |   T_PLUSPLUS
        |   T_MINUSMINUS
        |   T_COMMA
        |   T_ARROWSTAR
        |   T_ARROW
        |   call_operator
        |   subscript_operator
        ;
}

}  // namespace tarsk
