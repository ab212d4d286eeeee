// The one process-wide symbol table: qualified key -> entry.
#ifndef TARSK_SYMBOLS_SYMBOL_TABLE_HPP
#define TARSK_SYMBOLS_SYMBOL_TABLE_HPP

#include "symbols/symbol_item.hpp"
#include "symbols/tst_avl.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The tree, keeping for each last part of its keys (the text after their
// last ":" or "$") how many keys end in it and, while they are few, their
// lengths, so that lookups can pass over keys that cannot be there.
class symbol_table_type : public tst_avl::tst<std::string, item_ptr> {
public:
    typedef tst_avl::tst<std::string, item_ptr> tree_type;

    item_ptr& operator[](std::string const& key);
    std::pair<iterator, bool> insert(value_type const& v);
    size_type erase(std::string const& key);
    iterator erase(iterator position);
    void clear();

    // Lengths of the keys that end in a ":" or "$" followed by exactly
    // these n characters, and maybe of a few others: an empty list where
    // there is no such key, null where there are too many to list. Valid
    // while version() stays.
    std::vector<std::size_t> const* key_lengths_ending_in(char const* last, std::size_t n) const;

    // False when no key is these n characters. Keys without a ":" or "$"
    // are counted by length and end characters, the others by their last
    // part, so most keys the table lacks need no walk of the tree.
    bool may_hold(char const* key, std::size_t n) const;

private:
    struct last_part {
        std::uint64_t hash;
        std::size_t count;
        std::vector<std::size_t> lengths;  // all of them while count == lengths.size()
    };
    // The parts in no order, found by hash through linear probing over
    // slots holding their place + 1 (0: empty).
    std::vector<last_part> last_parts;
    std::vector<std::uint32_t> part_slots;
    std::size_t part_slot(std::uint64_t hash) const;
    // The slot that holds the part of the hash, or an empty one.
    std::size_t find_part(std::uint64_t hash) const;
    void remove_part(std::size_t slot);
    static std::size_t const unseparated_slots = 4096;
    static std::size_t unseparated_slot(char const* key, std::size_t n);
    std::vector<std::uint32_t> unseparated_counts;
    void count(std::string const& key, bool added);
};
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
