// TEMPORARY spine stub, replaced by the grammar.
#ifndef TARSK_GRAMMAR_CPP_HPP
#define TARSK_GRAMMAR_CPP_HPP
#include "grammar/process_rules.hpp"
namespace tarsk {
struct cpp : sc::grammar<cpp> {
    template <typename ScannerT>
    struct definition {
        definition(cpp const&) { start_ = !(token_rules::T_SEMICOLON); }
        rule const& start() const { return start_; }
        rule start_;
    };
};
extern cpp const cppGrammar;
}
#endif
