/*
 * Defines the parse state shared across the grammar's actions and selects the parameter counter
 * for a nesting level.
 */
#include "state/state.hpp"

namespace var {

scope_chain scopes;
item_list declTypes;
item_list declSpecifiers;
item_list templatePrms;
prm_map prmVars;
prm_multimap prmPositions;
int prmDepth = -1;
std::vector<int> prmCounts;
std::vector<std::string> usingScopes;
int nameLength = 0;
int lookaheadDepth = 0;

std::vector<std::size_t> savedScopes;
std::vector<item_list> savedDeclTypes;
std::vector<item_list> savedDeclSpecifiers;
std::vector<item_list> savedTemplatePrms;
std::vector<prm_map> savedPrmVars;
std::vector<prm_multimap> savedPrmPositions;

item_ptr lastItem;
item_ptr currentItem;
bool resolveTypedefs = false;
int declMode = 0;

namespace {
int outsideCount = 0;
}

int& currentPrmCount()
{
    // The sign is tested first, because -1 cast to size_t would become a huge index. With two
    // counters, depth 1 gives the second, while -1 or 2 gives outsideCount.
    if (prmDepth < 0 || static_cast<std::size_t>(prmDepth) >= prmCounts.size())
        return outsideCount;
    return prmCounts[prmDepth];
}

int prmCountAt(int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= prmCounts.size()) return outsideCount;
    return prmCounts[level];
}

}  // namespace var
