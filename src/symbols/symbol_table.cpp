// The process-wide symbol table.
#include "symbols/symbol_table.hpp"

#include "tokens/annotation.hpp"

#include <algorithm>
#include <set>
#include <vector>

// Holds the symbol table and keeps counts beside its tree, so that lookups can rule out many
// absent keys without a walk. Insertions and erasures report to count, which files a key with a
// ":" or "$" under the hash of its last part and another key under a small slot number; may_hold
// and key_lengths_ending_in read these counts. The counts have to change together with the tree,
// or may_hold would deny keys that are there. At exit a static object cuts the links between
// entries and empties the table.
symbol_table_type symbol_table;

namespace {

typedef std::vector<item_ptr> item_vector;

// The set lets each entry into found once, which also ends the walk where entries form a cycle.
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
    // found grows while this loop runs, so it serves as the work list and the size is read anew
    // each time.
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A copy of the pointer, because reach may make the vector reallocate and a reference into
        // it would dangle.
        item_ptr const e = found[i];
        reach(e->scope, seen, found);
        reach(e->type, seen, found);
        for (entry_list::const_iterator p = e->parameters.begin(); p != e->parameters.end(); ++p) reach(*p, seen, found);
        for (entry_list::const_iterator p = e->related.begin(); p != e->related.end(); ++p) reach(*p, seen, found);
        reachAnnotated(e->token, seen, found);
        for (token_list::const_iterator t = e->declarator.begin(); t != e->declarator.end(); ++t)
            reachAnnotated(*t, seen, found);
    }
    // Links are cut only after the walk is complete. found still owns every entry here, so none is
    // freed while its neighbours are being changed.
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
    // Statics of one source file are destroyed in reverse order of construction, so cleaner has to
    // stay defined after symbol_table.
    ~table_cleaner()
    {
        releaseLinks();
        symbol_table.clear();
    }
} const cleaner;

}  // namespace

namespace {

std::uint64_t lastPartHash(char const* text, std::size_t n)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from being sign-extended; the unsigned product simply
        // wraps.
        h ^= static_cast<unsigned char>(text[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

// Where the last part of the key starts: after its last ":" or "$"; 0 without one.
std::size_t lastPartStart(char const* key, std::size_t n)
{
    // For "::f$T" this stops at 4, the place of "T". A key that ends in a separator gives n, an
    // empty last part.
    std::size_t i = n;
    while (i > 0 && key[i - 1] != ':' && key[i - 1] != '$') --i;
    return i;
}

}  // namespace

void symbol_table_type::count(std::string const& key, bool added)
{
    // Lengths are listed up to this many keys per last part.
    std::size_t const listed = 8;
    std::size_t const i = lastPartStart(key.data(), key.size());
    if (i == 0) {
        if (key.empty()) return;
        if (unseparated_counts.empty()) unseparated_counts.assign(unseparated_slots, 0);
        // Different keys can share a slot, so a count above zero means only that the key may be
        // there.
        std::uint32_t& n = unseparated_counts[unseparated_slot(key.data(), key.size())];
        if (added) ++n;
        else if (n > 0) --n;
        return;
    }
    std::uint64_t const h = lastPartHash(key.data() + i, key.size() - i);
    if (added) {
        // At least half the slots stay empty, which is what ends the probing in find_part. 1024
        // slots take 512 parts; the next addition doubles them. The size stays a power of two, as
        // the masks need.
        if ((last_parts.size() + 1) * 2 > part_slots.size()) {
            // Twice the room, the parts placed anew.
            part_slots.assign(part_slots.empty() ? 1024 : part_slots.size() * 2, 0);
            for (std::size_t k = 0; k < last_parts.size(); ++k)
                part_slots[find_part(last_parts[k].hash)] = static_cast<std::uint32_t>(k + 1);
        }
        // Parts are told apart by hash alone, so two texts with the same hash share one part and
        // its lengths.
        std::size_t const slot = find_part(h);
        if (part_slots[slot] == 0) {
            last_parts.push_back(last_part{h, 0, std::vector<std::size_t>()});
            part_slots[slot] = static_cast<std::uint32_t>(last_parts.size());
        }
        last_part& part = last_parts[part_slots[slot] - 1];
        // Taken before the count changes. The ninth key of a part finds 8 lengths listed, clears
        // them and leaves count at 9. The list then stays incomplete until the part's last key is
        // erased and the part removed.
        bool const complete = part.count == part.lengths.size();
        ++part.count;
        if (complete && part.lengths.size() < listed) part.lengths.push_back(key.size());
        else part.lengths.clear();
        return;
    }
    if (part_slots.empty()) return;
    std::size_t const slot = find_part(h);
    if (part_slots[slot] == 0) return;
    last_part& part = last_parts[part_slots[slot] - 1];
    bool const complete = part.count == part.lengths.size();
    if (--part.count == 0) {
        remove_part(slot);
        return;
    }
    if (!complete) return;
    // Keys of equal length are listed once each, so just one occurrence goes.
    std::vector<std::size_t>::iterator l = std::find(part.lengths.begin(), part.lengths.end(), key.size());
    if (l != part.lengths.end()) part.lengths.erase(l);
    else part.lengths.clear();
}

std::size_t symbol_table_type::part_slot(std::uint64_t hash) const
{
    // The mask works as a remainder only for a power of two, and part_slots must not be empty.
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (part_slots.size() - 1);
}

std::size_t symbol_table_type::find_part(std::uint64_t hash) const
{
    std::size_t const mask = part_slots.size() - 1;
    // Slots hold place + 1, hence the - 1 on each access. Callers make sure that part_slots is not
    // empty.
    std::size_t i = part_slot(hash);
    while (part_slots[i] != 0 && last_parts[part_slots[i] - 1].hash != hash) i = (i + 1) & mask;
    return i;
}

void symbol_table_type::remove_part(std::size_t slot)
{
    // The last part takes the place of the removed one.
    std::size_t const place = part_slots[slot] - 1;
    if (place + 1 != last_parts.size()) {
        // The slot of the moved part has to be looked up before last_parts changes, as find_part
        // compares the hashes stored there.
        part_slots[find_part(last_parts.back().hash)] = static_cast<std::uint32_t>(place + 1);
        last_parts[place] = std::move(last_parts.back());
    }
    last_parts.pop_back();
    // Slots after the emptied one move back where their probes allow it.
    std::size_t const mask = part_slots.size() - 1;
    // An empty slot in the middle of a run would end later probes too early, so the hole is moved
    // to where no entry needs it filled.
    std::size_t hole = slot;
    for (std::size_t i = (slot + 1) & mask; part_slots[i] != 0; i = (i + 1) & mask) {
        std::size_t const home = part_slot(last_parts[part_slots[i] - 1].hash);
        // The entry at i may fill the hole when its home does not lie in (hole, i].
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            part_slots[hole] = part_slots[i];
            hole = i;
        }
    }
    part_slots[hole] = 0;
}

item_ptr& symbol_table_type::operator[](std::string const& key)
{
    // The tree returns only a reference, so a change in size is what tells a new key from an
    // existing one.
    size_type const before = size();
    item_ptr& value = tree_type::operator[](key);
    if (size() != before) count(key, true);
    return value;
}

std::pair<symbol_table_type::iterator, bool> symbol_table_type::insert(value_type const& v)
{
    std::pair<iterator, bool> r = tree_type::insert(v);
    if (r.second) count(v.first, true);
    return r;
}

symbol_table_type::size_type symbol_table_type::erase(std::string const& key)
{
    size_type const n = tree_type::erase(key);
    for (size_type i = 0; i < n; ++i) count(key, false);
    return n;
}

symbol_table_type::iterator symbol_table_type::erase(iterator position)
{
    if (position == end()) return end();
    // The key is copied first, since the erased position can no longer supply it for count.
    std::string const key = position.key();
    size_type const before = size();
    iterator following = tree_type::erase(position);
    if (size() != before) count(key, false);
    return following;
}

void symbol_table_type::clear()
{
    tree_type::clear();
    last_parts.clear();
    part_slots.clear();
    unseparated_counts.clear();
}

std::size_t symbol_table_type::unseparated_slot(char const* key, std::size_t n)
{
    std::size_t const first = static_cast<unsigned char>(key[0]);
    std::size_t const last = static_cast<unsigned char>(key[n - 1]);
    // "int" gives 3 * 131 + 105 * 31 + 116 = 3764, and so does "ist". n must be at least 1, as
    // both end characters are read.
    return (n * 131 + first * 31 + last) & (unseparated_slots - 1);
}

bool symbol_table_type::may_hold(char const* key, std::size_t n) const
{
    if (n == 0) return false;
    std::size_t const i = lastPartStart(key, n);
    if (i == 0) return !unseparated_counts.empty() && unseparated_counts[unseparated_slot(key, n)] != 0;
    std::vector<std::size_t> const* lengths = key_lengths_ending_in(key + i, n - i);
    // A null list means too many lengths to tell, so the answer is true. True is no proof that the
    // key exists; the tree decides.
    return !lengths || std::find(lengths->begin(), lengths->end(), n) != lengths->end();
}

std::vector<std::size_t> const* symbol_table_type::key_lengths_ending_in(char const* last, std::size_t n) const
{
    // Static because its address is returned.
    static std::vector<std::size_t> const none;
    if (part_slots.empty()) return &none;
    std::uint32_t const place = part_slots[find_part(lastPartHash(last, n))];
    if (place == 0) return &none;
    last_part const& part = last_parts[place - 1];
    if (part.count != part.lengths.size()) return 0;
    return &part.lengths;
}

item_ptr tableEntry(table_iterator const& position)
{
    if (position == symbol_table.end()) return item_ptr();
    return position.value();
}

item_ptr findEntry(std::string const& key) { return tableEntry(symbol_table.find(key)); }

item_ptr findEntry(char const* key, std::size_t length) { return tableEntry(symbol_table.find(key, length)); }

void storeEntry(item_ptr const& e)
{
    // An entry already under this key is replaced. Renaming e later does not move it: it stays
    // under the name it had here.
    if (e) symbol_table[e->name] = e;
}
