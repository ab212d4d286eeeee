// The grammar cpp: its rules, grouped by area, and the process-wide instance.
#ifndef TARSK_GRAMMAR_CPP_HPP
#define TARSK_GRAMMAR_CPP_HPP

#include "grammar/process_rules.hpp"

namespace tarsk {

// The rules of the grammar's definition. Rules refer to each other by
// reference, so any rule may be used before it is defined.
struct cpp_rules {

    // declarations and namespaces
    rule start;
    rule translation_unit;
    rule declaration_seq;
    rule declaration_seq_tail;
    rule declaration;
    rule linkage_specification;
    rule block_declaration;
    rule asm_definition;
    rule namespace_alias_definition;
    rule qualified_namespace_specifier;
    rule simple_declaration;
    rule using_declaration;
    rule using_directive;
    rule namespace_definition;
    rule named_namespace_definition;
    rule original_namespace_definition;
    rule extension_namespace_definition;
    rule unnamed_namespace_definition;
    rule namespace_body;
    rule namespace_name;
    rule original_namespace_name;
    rule namespace_alias;

    // declaration and type specifiers
    rule decl_specifier_seq;
    rule decl_specifier_seq_tail;
    rule decl_specifier;
    rule storage_class_specifier;
    rule function_specifier;
    rule type_specifier;
    rule simple_type_specifier;
    rule enum_specifier;
    rule enumerator_list;
    rule enumerator_list_tail;
    rule enumerator_definition;
    rule enumerator;
    rule elaborated_type_specifier;
    rule type_name;
    rule typedef_name;
    rule enum_name;

    // classes
    rule class_specifier;
    rule class_key;
    rule class_head;
    rule member_specification;
    rule member_declaration;
    rule member_declarator_list;
    rule member_declarator_list_tail;
    rule member_declarator;
    rule pure_specifier;
    rule class_name;
    rule base_clause;
    rule base_specifier_list;
    rule base_specifier_list_tail;
    rule base_specifier;
    rule access_specifier;

    // expressions
    rule expression;
    rule expression_tail;
    rule assignment_expression;
    rule assignment_operator;
    rule conditional_expression;
    rule constant_expression;
    rule logical_or_expression;
    rule logical_or_tail;
    rule logical_and_expression;
    rule logical_and_tail;
    rule inclusive_or_expression;
    rule inclusive_or_tail;
    rule exclusive_or_expression;
    rule exclusive_or_tail;
    rule and_expression;
    rule and_tail;
    rule equality_expression;
    rule equality_tail;
    rule relational_expression;
    rule relational_tail;
    rule shift_expression;
    rule shift_tail;
    rule additive_expression;
    rule additive_tail;
    rule multiplicative_expression;
    rule multiplicative_tail;
    rule pm_expression;
    rule pm_tail;
    rule expression_list;
    rule expression_list_tail;
    rule literal;

    // unary, postfix and primary expressions; names
    rule cast_expression;
    rule unary_expression;
    rule unary_operator;
    rule new_expression;
    rule new_placement;
    rule new_type_id;
    rule new_declarator;
    rule direct_new_declarator;
    rule direct_new_declarator_tail;
    rule new_initializer;
    rule delete_expression;
    rule postfix_expression;
    rule postfix_expression_head;
    rule postfix_expression_tail;
    rule postfix_suffix;
    rule pseudo_destructor_name;
    rule primary_expression;
    rule id_expression;
    rule unqualified_id;
    rule using_unqualified_id;
    rule qualified_id;
    rule nested_name_specifier;
    rule nested_name_specifier_tail;
    rule class_or_namespace_name;

    // declarators, initialisers, function definitions, parameters
    rule init_declarator_list;
    rule init_declarator_list_tail;
    rule init_declarator;
    rule initializer;
    rule initializer_clause;
    rule initializer_list;
    rule initializer_list_tail;
    rule declarator;
    rule direct_declarator;
    rule declarator_id;
    rule declarator_suffix;
    rule ptr_operator;
    rule cv_qualifier;
    rule cv_qualifier_seq;
    rule type_id;
    rule type_specifier_seq;
    rule abstract_declarator;
    rule direct_abstract_declarator;
    rule abstract_declarator_suffix;
    rule function_definition;
    rule function_body;
    rule parameter_declaration_clause;
    rule parameter_declaration_list;
    rule parameter_declaration_list_tail;
    rule parameter_declaration;

    // statements
    rule statement;
    rule labeled_statement;
    rule expression_statement;
    rule compound_statement;
    rule statement_seq;
    rule statement_seq_tail;
    rule selection_statement;
    rule iteration_statement;
    rule condition;
    rule for_init_statement;
    rule jump_statement;
    rule declaration_statement;

    // exception handling
    rule try_block;
    rule function_try_block;
    rule handler_seq;
    rule handler;
    rule exception_declaration;
    rule throw_expression;
    rule exception_specification;
    rule type_id_list;
    rule type_id_list_tail;

    // operator and conversion functions; constructor initialisers
    rule operator_function_id;
    rule operator_;  // "operator"
    rule conversion_function_id;
    rule conversion_type_id;
    rule conversion_declarator;
    rule ctor_initializer;
    rule mem_initializer_list;
    rule mem_initializer_list_tail;
    rule mem_initializer;
    rule mem_initializer_id;

    // templates
    rule template_declaration;
    rule explicit_specialization;
    rule template_parameter_list;
    rule template_parameter_list_tail;
    rule template_parameter;
    rule type_parameter;
    rule template_id;
    rule template_name;
    rule template_argument_list;
    rule template_argument_list_tail;
    rule template_argument;
};

// The definition groups, run in this order when the definition is built.
void defineDeclarations(cpp_rules& r);    // 1: declarations, namespaces, using
void defineSpecifiers(cpp_rules& r);      // 1: declaration and type specifiers, enumerations
void defineClasses(cpp_rules& r);         // 2: class specifiers and members
void defineExpressions(cpp_rules& r);     // 3: expressions
void defineNames(cpp_rules& r);           // 3: unary/postfix/primary expressions, names
void defineDeclarators(cpp_rules& r);     // 4: declarators, initialisers, functions, parameters
void defineBaseClauses(cpp_rules& r);     // 5: base clauses and access specifiers
void defineStatements(cpp_rules& r);      // 6: statements
void defineExceptions(cpp_rules& r);      // 7: exception handling
void defineConversions(cpp_rules& r);     // 8: conversion functions, constructor initialisers
void defineOperators(cpp_rules& r);       // 9: operator functions
void defineTemplates(cpp_rules& r);       // 10: templates

void buildDefinition(cpp_rules& r);

// Called by start(): enters the built-in types and yields the start rule.
rule const& startRule(cpp_rules const& r);

struct cpp : sc::grammar<cpp> {
    template <typename ScannerT>
    struct definition {
        explicit definition(cpp const&) { buildDefinition(rules); }
        rule const& start() const { return startRule(rules); }
        cpp_rules rules;
    };
};

extern cpp const cppGrammar;

}  // namespace tarsk

#endif
