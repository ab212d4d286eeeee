// Statements: labelled, expression, compound, selection, iteration, jump and declaration statements.
#include "grammar/cpp.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

void defineStatements(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    // Scopes a statement enters are left when it ends. An expression is
    // tried before a declaration.
    r.statement
        =   rs[r.labeled_statement]
        |   rs[r.expression_statement]
        |   rs[r.compound_statement]
        |   rs[r.selection_statement]
        |   rs[r.iteration_statement]
        |   rs[r.jump_statement]
        |   rs[r.declaration_statement]
        |   rs[r.try_block]
        ;

    r.labeled_statement
        =   plain_identifier >> T_COLON >> r.statement
        |   T_CASE >> r.constant_expression >> T_COLON >> r.statement
        |   T_DEFAULT >> T_COLON >> r.statement
        ;

    r.expression_statement
        =   !r.expression >> T_SEMICOLON
        ;

    r.compound_statement
        =   T_LEFTBRACE >> !r.statement_seq >> T_RIGHTBRACE
        ;

    r.statement_seq
        =   r.statement >> r.statement_seq_tail
        ;

    r.statement_seq_tail
        =   repeat[r.statement]
        ;

    // An if without else refuses to end before an else, so the else goes
    // to the nearest if.
    r.selection_statement
        =   T_IF >> T_LEFTPAREN >> r.condition >> T_RIGHTPAREN >> r.statement
        >>  sc::if_p(lookahead[T_ELSE])
            [
                matchNever
            ]
            .else_p
            [
                matchAlways
            ]
        |   T_IF >> T_LEFTPAREN >> r.condition >> T_RIGHTPAREN >> r.statement
        >>  T_ELSE >> r.statement
        |   T_SWITCH >> T_LEFTPAREN >> r.condition >> T_RIGHTPAREN >> r.statement
        ;

    // The do statement ends at its ')': the ';' after it is an empty
    // expression statement.
    r.iteration_statement
        =   T_WHILE >> T_LEFTPAREN >> r.condition >> T_RIGHTPAREN >> r.statement
        |   T_DO >> r.statement >> T_WHILE >> T_LEFTPAREN >> r.expression >> T_RIGHTPAREN
        |   T_FOR >> T_LEFTPAREN >> r.for_init_statement >> !r.condition >> T_SEMICOLON
        >>  !r.expression >> T_RIGHTPAREN >> r.statement
        ;

    r.condition
        =   r.expression
        |   r.type_specifier_seq >> r.declarator >> T_ASSIGN >> r.assignment_expression
        ;

    r.for_init_statement
        =   r.expression_statement
        |   r.simple_declaration
        ;

    // goto ends at its label, like do at its ')'.
    r.jump_statement
        =   T_BREAK >> T_SEMICOLON
        |   T_CONTINUE >> T_SEMICOLON
        |   T_RETURN >> !r.expression >> T_SEMICOLON
        |   T_GOTO >> plain_identifier
        ;

    r.declaration_statement = r.block_declaration;
}

}  // namespace tarsk
