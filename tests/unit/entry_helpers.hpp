// Test helpers over tokens and stored entries.
#ifndef TARSK_TESTS_ENTRY_HELPERS_HPP
#define TARSK_TESTS_ENTRY_HELPERS_HPP

#include "lex_helper.hpp"
#include "symbols/symbol_table.hpp"

#include <string>

inline std::string textOf(tarsk::token const& t)
{
    return std::string(t.get_value().c_str(), t.get_value().size());
}

// The file name of a lexed snippet as the lexer reports it.
inline std::string fileOf(lexed_source const& src)
{
    return std::string(src.first->get_position().get_file().c_str());
}

// A stored identifier entry of the given category, scoped to scope.
inline item_ptr declared(std::string const& text, int category, item_ptr const& scope = item_ptr())
{
    tarsk::token t(boost::wave::T_IDENTIFIER, tarsk::string_type(text.c_str()),
                   tarsk::position_type(tarsk::string_type("decl.cpp"), 1, 1));
    item_ptr e(new symbolItem(t, role_other, 0));
    e->category = category;
    if (scope) e->set_scope(scope);
    storeEntry(e);
    return e;
}

#endif
