// The one process-wide symbol table: qualified key -> entry.
#ifndef TARSK_SYMBOLS_SYMBOL_TABLE_HPP
#define TARSK_SYMBOLS_SYMBOL_TABLE_HPP

#include "symbols/symbol_item.hpp"
#include "symbols/tst_avl.hpp"

#include <string>

typedef tst_avl::tst<std::string, item_ptr> symbol_table_type;
typedef symbol_table_type::iterator table_iterator;

extern symbol_table_type symbol_table;

// Shorthands over symbol_table.
item_ptr findEntry(std::string const& key);    // empty when absent
item_ptr findEntry(char const* key, std::size_t length);
void storeEntry(item_ptr const& e);             // symbol_table[e->name] = e; nothing for an empty e

// The entry at a position of symbol_table; empty at end and where the
// stored pointer is empty.
item_ptr tableEntry(table_iterator const& position);

#endif
