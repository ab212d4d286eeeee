// Test helper: puts the process-wide symbol table and parse state back to
// their start-of-run values, so tests do not see each other's entries.
#ifndef TARSK_TESTS_PARSE_STATE_HPP
#define TARSK_TESTS_PARSE_STATE_HPP

#include "state/state.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/types.hpp"

inline void resetParseState()
{
    symbol_table.clear();
    var::scopes.clear();
    var::declTypes.clear();
    var::declSpecifiers.clear();
    var::templatePrms.clear();
    var::prmVars.clear();
    var::prmPositions.clear();
    var::prmDepth = -1;
    var::prmCounts.clear();
    var::usingScopes.clear();
    var::nameLength = 0;
    var::lookaheadDepth = 0;
    var::savedScopes.clear();
    var::savedDeclTypes.clear();
    var::savedDeclSpecifiers.clear();
    var::savedTemplatePrms.clear();
    var::savedPrmVars.clear();
    var::savedPrmPositions.clear();
    var::lastItem.reset();
    var::currentItem.reset();
    var::resolveTypedefs = false;
    var::declMode = 0;
}

// The same, with the built-in type entries in the table.
inline void resetParseStateWithBuiltins()
{
    resetParseState();
    enterBuiltinTypes();
}

#endif
