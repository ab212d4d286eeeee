// Templates: template declarations, explicit specialisations, template parameters, template-ids and arguments.
#include "grammar/cpp.hpp"
#include "actions/actions.hpp"
#include "grammar/directives.hpp"
#include "grammar/lists.hpp"

namespace tarsk {

void defineTemplates(cpp_rules& r)
{
    using namespace tarsk::token_rules;
    using namespace tarsk::directive;

    // The parameters stay pending while the declaration is read.
    r.template_declaration
        =   !T_EXPORT
        >>  pdt
            [
                T_TEMPLATE
            >>  T_LESS
            >>  r.template_parameter_list
            >>  T_GREATER
            >>  r.declaration
            ]
        ;

    r.explicit_specialization
        =   T_TEMPLATE >> T_LESS >> T_GREATER >> r.declaration
        ;

    r.template_parameter_list
        =   r.template_parameter >> r.template_parameter_list_tail
        ;

    r.template_parameter_list_tail
        =   repeat[T_COMMA >> r.template_parameter]
        ;

    r.template_parameter
        =   r.type_parameter
        |   r.parameter_declaration
        ;

    // A template template parameter keeps its own parameters apart; its
    // name is not declared. A parameter's name may hide any other name.
    r.type_parameter
        =   T_CLASS
        >>  !(T_IDENTIFIER[&addTemplatePrm])
        >>  !(T_ASSIGN >> sss[r.type_id])
        |   T_TYPENAME
        >>  !(T_IDENTIFIER[&addTemplatePrm])
        >>  !(T_ASSIGN >> sss[r.type_id])
        |   T_TEMPLATE
        >>  T_LESS
        >>  pdt[r.template_parameter_list]
        >>  T_GREATER
        >>  T_CLASS
        >>  !plain_identifier
        ;

    r.template_id
        =   r.template_name >> T_LESS >> !r.template_argument_list >> T_GREATER
        ;

    r.template_name = template_name_identifier;

    r.template_argument_list
        =   r.template_argument >> r.template_argument_list_tail
        ;

    r.template_argument_list_tail
        =   repeat[T_COMMA >> r.template_argument]
        ;

    // An expression argument that reads past the closing '>' (A<1> x read
    // as 1 > x) is read again without its comparisons.
    r.template_argument
        =   r.assignment_expression >> lookahead[T_COMMA | T_GREATER]
        |   sss[r.type_id]
        |   r.template_name
        |   r.shift_expression
        ;
}

}  // namespace tarsk
