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

saved_chains savedScopes;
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

void scope_chain::touch(std::size_t i)
{
    saved_chains& s = savedScopes;
    while (!s.lazy.empty() && s.frames[s.lazy.back()].length > i) {
        saved_chain& f = s.frames[s.lazy.back()];
        f.chain.assign(items.begin(), items.begin() + f.length);
        f.copied = true;
        s.lazy.pop_back();
    }
}

void scope_chain::save(saved_chains& saved) const
{
    saved.lazy.push_back(saved.frames.size());
    saved.frames.push_back(saved_chain());
    saved.frames.back().length = items.size();
    saved.frames.back().copied = false;
}

void scope_chain::restore(saved_chains& saved)
{
    if (saved.frames.empty()) return;
    saved_chain& f = saved.frames.back();
    if (f.copied) {
        items.swap(f.chain);
    } else {
        // Nothing reached into the prefix: what is past it was pushed since.
        items.resize(f.length);
        saved.lazy.pop_back();
    }
    saved.frames.pop_back();
}

item_list scope_chain::saved_back(saved_chains const& saved) const
{
    saved_chain const& f = saved.frames.back();
    if (f.copied) return f.chain;
    return item_list(items.begin(), items.begin() + f.length);
}

void scope_chain::pop_saved(saved_chains& saved) const
{
    if (!saved.frames.back().copied) saved.lazy.pop_back();
    saved.frames.pop_back();
}

void scope_chain::push_saved(saved_chains& saved, item_list const& c) const
{
    saved.frames.push_back(saved_chain());
    saved.frames.back().length = c.size();
    saved.frames.back().copied = true;
    saved.frames.back().chain = c;
}

int& currentPrmCount()
{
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
