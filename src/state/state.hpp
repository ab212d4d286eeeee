// The parse state shared by the semantic actions, guarded by the directives.
#ifndef TARSK_STATE_STATE_HPP
#define TARSK_STATE_STATE_HPP

#include "state/scope_chain.hpp"
#include "tokens/token.hpp"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace var {

typedef std::map<std::string, tarsk::token> prm_map;
typedef std::multimap<std::string, tarsk::token> prm_multimap;

extern scope_chain scopes;               // scope chain, innermost last
extern item_list declTypes;              // entries of the declaration's type specifiers
extern item_list declSpecifiers;         // entries of the decl-specifier tokens
extern item_list templatePrms;           // pending template parameters
extern prm_map prmVars;                  // completed parameters by position key
extern prm_multimap prmPositions;        // recorded parameters by position key
extern int prmDepth;                     // innermost open parameter list, -1 outside
extern std::vector<int> prmCounts;       // parameters recorded per level
// Namespaces made visible by using-directives, oldest first. Kept as the
// keys of their symbol-table elements: a table position would not survive
// the node splits later insertions make.
extern std::vector<std::string> usingScopes;
extern int nameLength;                   // name text length since the enclosing sss
extern int lookaheadDepth;               // active lookahead directives

extern std::vector<std::size_t> savedScopes;  // marks of the open rs saves
extern std::vector<item_list> savedDeclTypes;
extern std::vector<item_list> savedDeclSpecifiers;
extern std::vector<item_list> savedTemplatePrms;
extern std::vector<prm_map> savedPrmVars;
extern std::vector<prm_multimap> savedPrmPositions;

extern item_ptr lastItem;                // entry last declared or re-found by declareScopeName
extern item_ptr currentItem;             // entry whose parameters are being collected
extern bool resolveTypedefs;             // classify what a typedef stands for
extern int declMode;                     // 1 inside a function body

// The counter of the innermost open parameter list; level -1 (outside every
// parameter list) has a counter of its own.
int& currentPrmCount();
int prmCountAt(int level);

}  // namespace var

#endif
