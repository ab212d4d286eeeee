// Expressions: comma, assignment and conditional expressions, the two-operand operator levels, literals.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

// Fills in the expression rules from the loosest binding to the tightest. They name one another
// before they are defined, and recursively, so all of them must be set before any is used to
// parse.
void defineExpressions(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    r.expression
        =   r.assignment_expression >> r.expression_tail
        ;

    r.expression_tail
        =   repeat
            [
                T_COMMA >> r.assignment_expression
            ]
        ;

    // A conditional expression followed by an assignment operator is an
    // assignment's left operand, never a complete expression.
    r.assignment_expression
        =   sc::if_p(lookahead[rs[r.conditional_expression >> r.assignment_operator]])
            [
                matchNever
            ]
            .else_p
            [
                r.conditional_expression
            ]
        |   r.logical_or_expression >> r.assignment_operator >> r.assignment_expression
        |   r.throw_expression
        ;

    // For a = b = c, the lookahead in assignment_expression reads a and the first operator and
    // rejects the conditional form. The second alternative then reads a and the operator again and
    // recurses on b = c, so assignments group to the right.
    r.assignment_operator
        =   T_ASSIGN
        |   T_STARASSIGN
        |   T_DIVIDEASSIGN
        |   T_PERCENTASSIGN
        |   T_PLUSASSIGN
        |   T_MINUSASSIGN
        |   T_SHIFTRIGHTASSIGN
        |   T_SHIFTLEFTASSIGN
        |   T_ANDASSIGN
        |   T_XORASSIGN
        |   T_ORASSIGN
        ;

    // The lookahead leaves the question mark unread for the body to consume. Without one the rule
    // ends after its first operand; with one, the whole rest must match or the rule fails. The
    // last operand is an assignment_expression, so a ? b : c = d takes c = d as its third operand.
    r.conditional_expression
        =   r.logical_or_expression
        >>  sc::if_p(lookahead[T_QUESTION_MARK])
            [
                T_QUESTION_MARK >> r.expression >> T_COLON >> r.assignment_expression
            ]
        ;

    r.constant_expression = r.conditional_expression;

    // Each level reads one operand of the next tighter level, then its tail loops over operator
    // and operand pairs. In a || b && c the first operand is a, and after the ||
    // logical_and_expression takes b && c whole.
    r.logical_or_expression
        =   r.logical_and_expression >> r.logical_or_tail
        ;

    // A tail cannot fail: when an operator has no valid operand after it, the scanner goes back to
    // before that operator and the match ends there.
    r.logical_or_tail
        =   repeat
            [
                T_OROR >> r.logical_and_expression
            ]
        ;

    r.logical_and_expression
        =   r.inclusive_or_expression >> r.logical_and_tail
        ;

    r.logical_and_tail
        =   repeat
            [
                T_ANDAND >> r.inclusive_or_expression
            ]
        ;

    r.inclusive_or_expression
        =   r.exclusive_or_expression >> r.inclusive_or_tail
        ;

    r.inclusive_or_tail
        =   repeat
            [
                T_OR >> r.exclusive_or_expression
            ]
        ;

    r.exclusive_or_expression
        =   r.and_expression >> r.exclusive_or_tail
        ;

    r.exclusive_or_tail
        =   repeat
            [
                T_XOR >> r.and_expression
            ]
        ;

    // Equality binds tighter than &, so a & b == c takes b == c as the right operand.
    r.and_expression
        =   r.equality_expression >> r.and_tail
        ;

    r.and_tail
        =   repeat
            [
                T_AND >> r.equality_expression
            ]
        ;

    r.equality_expression
        =   r.relational_expression >> r.equality_tail
        ;

    r.equality_tail
        =   repeat
            [
                T_EQUAL >> r.relational_expression
            |   T_NOTEQUAL >> r.relational_expression
            ]
        ;

    // An operand ending in '>' leaves a following '>' to close an enclosing
    // template argument list.
    r.relational_expression
        =   r.shift_expression[&checkTemplateClose]
        >>  sc::if_p(lookahead[templateCloseSwitch >> T_GREATER])
            [
                matchNever
            ]
            .else_p
            [
                matchAlways
            ]
        >>  r.relational_tail
        ;

    // Runs only after relational_expression has ruled out that a > following the first operand
    // closes a template argument list. Each operand is a whole shift_expression, so a < b << 1
    // compares a with b << 1.
    r.relational_tail
        =   repeat
            [
                T_LESS >> r.shift_expression
            |   T_GREATER >> r.shift_expression
            |   T_LESSEQUAL >> r.shift_expression
            |   T_GREATEREQUAL >> r.shift_expression
            ]
        ;

    r.shift_expression
        =   r.additive_expression >> r.shift_tail
        ;

    r.shift_tail
        =   repeat
            [
                T_SHIFTLEFT >> r.additive_expression
            |   T_SHIFTRIGHT >> r.additive_expression
            ]
        ;

    r.additive_expression
        =   r.multiplicative_expression >> r.additive_tail
        ;

    // Operands are taken from left to right in a loop: 9 - 4 - 2 reads 9, then - 4, then - 2,
    // without going a level deeper for each operator.
    r.additive_tail
        =   repeat
            [
                T_PLUS >> r.multiplicative_expression
            |   T_MINUS >> r.multiplicative_expression
            ]
        ;

    r.multiplicative_expression
        =   r.pm_expression >> r.multiplicative_tail
        ;

    r.multiplicative_tail
        =   repeat
            [
                T_STAR >> r.pm_expression
            |   T_DIVIDE >> r.pm_expression
            |   T_PERCENT >> r.pm_expression
            ]
        ;

    // The tightest of the two-operand levels; its operands are cast expressions.
    r.pm_expression
        =   r.cast_expression >> r.pm_tail
        ;

    r.pm_tail
        =   repeat
            [
                T_DOTSTAR >> r.cast_expression
            |   T_ARROWSTAR >> r.cast_expression
            ]
        ;

    // Needs at least one element, so where an empty list is allowed the user of this rule must
    // make it optional. Each comma separates two elements here.
    r.expression_list
        =   r.assignment_expression >> r.expression_list_tail
        ;

    r.expression_list_tail
        =   repeat
            [
                T_COMMA >> r.assignment_expression
            ]
        ;

    // One string literal token: adjacent literals are not joined.
    r.literal
        =   T_INTLIT
        |   T_CHARLIT
        |   T_FLOATLIT
        |   T_STRINGLIT
        |   boolean_literal
        ;
}

}  // namespace tarsk
