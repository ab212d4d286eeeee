// The parse state shared by the semantic actions, guarded by the directives.
#ifndef TARSK_STATE_STATE_HPP
#define TARSK_STATE_STATE_HPP

#include "tokens/token.hpp"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class symbolItem;

typedef boost::shared_ptr<symbolItem> item_ptr;
typedef std::vector<item_ptr> item_list;

namespace var {

// A chain saved on entry to an rs directive. A saved chain is the prefix of
// the current one of its length until an edit reaches into that prefix;
// only then is it copied.
struct saved_chain {
    std::size_t length;
    bool copied;
    item_list chain;
};

// The chains saved by the active rs directives, innermost last.
class saved_chains {
public:
    bool empty() const { return frames.empty(); }
    std::size_t size() const { return frames.size(); }
    void clear()
    {
        frames.clear();
        lazy.clear();
    }

private:
    friend class scope_chain;
    std::vector<saved_chain> frames;
    std::vector<std::size_t> lazy;  // frames not copied yet; their lengths ascend
};

// The scope chain, innermost last. Edits that may change an element a saved
// chain still shares copy that chain first.
class scope_chain {
public:
    typedef item_list::const_iterator const_iterator;

    bool empty() const { return items.empty(); }
    std::size_t size() const { return items.size(); }
    item_ptr const& back() const { return items.back(); }
    item_ptr const& operator[](std::size_t i) const { return items[i]; }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    operator item_list const&() const { return items; }

    void push_back(item_ptr const& e) { items.push_back(e); }
    void pop_back()
    {
        touch(items.size() - 1);
        items.pop_back();
    }
    void clear()
    {
        touch(0);
        items.clear();
    }
    scope_chain& operator=(item_list const& other)
    {
        touch(0);
        items = other;
        return *this;
    }
    void assign(std::size_t n, item_ptr e)
    {
        touch(0);
        items.assign(n, e);
    }
    void swap(item_list& other)
    {
        touch(0);
        items.swap(other);
    }

    // Saves the chain onto saved (rs entry); restore puts the chain saved
    // last back and drops it.
    void save(saved_chains& saved) const;
    void restore(saved_chains& saved);
    // The chain saved last; pop_saved drops it, push_saved saves c.
    item_list saved_back(saved_chains const& saved) const;
    void pop_saved(saved_chains& saved) const;
    void push_saved(saved_chains& saved, item_list const& c) const;

private:
    // Copies the saved chains that share the element at index i.
    void touch(std::size_t i);

    item_list items;
};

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

extern saved_chains savedScopes;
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
