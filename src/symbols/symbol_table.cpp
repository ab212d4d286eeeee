// The process-wide symbol table.
#include "symbols/symbol_table.hpp"

#include "tokens/annotation.hpp"

#include <set>
#include <vector>

symbol_table_type symbol_table;

namespace {

typedef std::vector<item_ptr> item_vector;

void reach(item_ptr const& e, std::set<symbolItem*>& seen, item_vector& found)
{
    if (e && seen.insert(e.get()).second) found.push_back(e);
}

void reachAnnotated(tarsk::token const& t, std::set<symbolItem*>& seen, item_vector& found)
{
    if (t.empty()) return;
    if (tarsk::identifier_annotation* a = tarsk::identifierAnnotation(t)) reach(a->item, seen, found);
}

void dropAnnotation(tarsk::token& t)
{
    if (!t.empty() && t.annotation()) t.set_annotation(tarsk::annotation_ptr());
}

// Entries point at each other (a parameter at its method, the method at its
// parameters) and tokens at entries through annotations. Cutting these links
// in every entry the table reaches lets clear() free them.
void releaseLinks()
{
    std::set<symbolItem*> seen;
    item_vector found;
    for (table_iterator it = symbol_table.begin(); it != symbol_table.end(); ++it) reach(it.value(), seen, found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        item_ptr const e = found[i];
        reach(e->scope, seen, found);
        reach(e->type, seen, found);
        for (entry_list::const_iterator p = e->parameters.begin(); p != e->parameters.end(); ++p) reach(*p, seen, found);
        for (entry_list::const_iterator p = e->related.begin(); p != e->related.end(); ++p) reach(*p, seen, found);
        reachAnnotated(e->token, seen, found);
        for (token_list::const_iterator t = e->declarator.begin(); t != e->declarator.end(); ++t)
            reachAnnotated(*t, seen, found);
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        symbolItem& e = *found[i];
        dropAnnotation(e.token);
        for (token_list::iterator t = e.declarator.begin(); t != e.declarator.end(); ++t) dropAnnotation(*t);
        e.scope.reset();
        e.type.reset();
        e.parameters.clear();
        e.related.clear();
    }
}

// Empties the table when the process exits, before the table itself goes.
struct table_cleaner {
    ~table_cleaner()
    {
        releaseLinks();
        symbol_table.clear();
    }
} const cleaner;

}  // namespace

item_ptr tableEntry(table_iterator const& position)
{
    if (position == symbol_table.end()) return item_ptr();
    return position.value();
}

item_ptr findEntry(std::string const& key) { return tableEntry(symbol_table.find(key)); }

item_ptr findEntry(char const* key, std::size_t length) { return tableEntry(symbol_table.find(key, length)); }

void storeEntry(item_ptr const& e)
{
    if (e) symbol_table[e->name] = e;
}
