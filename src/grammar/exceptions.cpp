// Exception handling: try blocks, function try blocks, handlers, throw expressions, exception specifications.
#include "grammar/cpp.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

void defineExceptions(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.try_block
        =   T_TRY >> r.compound_statement >> r.handler_seq
        ;

    r.function_try_block
        =   T_TRY >> !r.ctor_initializer >> r.function_body >> r.handler_seq
        ;

    // Needs at least one handler; a failure after the first only ends the list.
    r.handler_seq
        =   self_list(r.handler_seq)[r.handler]
        ;

    r.handler
        =   T_CATCH >> T_LEFTPAREN >> r.exception_declaration >> T_RIGHTPAREN >> r.compound_statement
        ;

    // The first match wins, so longer forms come first: were the bare type tried first, int x
    // would match as int and leave x where the handler expects the closing parenthesis.
    r.exception_declaration
        =   r.type_specifier_seq >> r.declarator
        |   r.type_specifier_seq >> r.abstract_declarator
        |   r.type_specifier_seq
        |   T_ELLIPSIS
        ;

    // The operand is optional, so a bare throw matches too.
    r.throw_expression
        =   T_THROW >> !r.assignment_expression
        ;

    r.exception_specification
        =   T_THROW >> T_LEFTPAREN >> !r.type_id_list >> T_RIGHTPAREN
        ;

    r.type_id_list
        =   sss[r.type_id] >> r.type_id_list_tail
        ;

    // A comma with no type after it is given back, and the tail still matches.
    r.type_id_list_tail
        =   repeat[T_COMMA >> sss[r.type_id]]
        ;
}

}  // namespace tarsk
