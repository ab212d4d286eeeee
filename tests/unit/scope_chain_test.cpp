// The scope chain gives back exactly the entries it held at a save, whatever
// changed in between, and shows the chain of any open save.
#include "state/scope_chain.hpp"
#include "symbols/symbol_item.hpp"

#include <gtest/gtest.h>

namespace {

// Checks that a scope chain changed between save and give_back returns to its saved entries. A
// table of change functions runs on a fresh three-entry chain for each case, and further tests
// cover nested saves, reading the chain at a mark, and ownership of a popped entry. Lists are
// compared by the pointers they hold, so a new entry with the same contents counts as wrong.
item_ptr entry() { return item_ptr(new symbolItem(256, 0)); }

struct chain_case {
    const char* name;
    void (*change)(scope_chain&, item_list const& spare);
};

void pushes(scope_chain& c, item_list const& s) { c.push_back(s[0]); c.push_back(s[1]); }
void pops(scope_chain& c, item_list const&) { c.pop_back(); c.pop_back(); }
void popsThenPushes(scope_chain& c, item_list const& s)
{
    // From three entries the length goes 2, 3, 2, 1, 2: the first and last pops remove saved
    // entries, the middle one only the spare.
    c.pop_back();
    c.push_back(s[0]);
    c.pop_back();
    c.pop_back();
    c.push_back(s[1]);
}
void clears(scope_chain& c, item_list const& s)
{
    c.clear();
    c.push_back(s[0]);
}
void replaces(scope_chain& c, item_list const& s)
{
    c.pop_back();
    c.assign(s);
    c.pop_back();
}
void swaps(scope_chain& c, item_list const& s)
{
    item_list other(s);
    c.swap(other);
    // other now holds the former entries, so an entry of the save returns on top of the spares.
    c.push_back(other[0]);
}

TEST(scope_chain, GivesBackTheEntriesOfTheSave)
{
    chain_case const cases[] = {
        {"pushes", &pushes},   {"pops", &pops},         {"pops then pushes", &popsThenPushes},
        {"clears", &clears},   {"replaces", &replaces}, {"swaps", &swaps},
    };
    for (chain_case const& k : cases) {
        scope_chain c;
        item_list const start = {entry(), entry(), entry()};
        item_list const spare = {entry(), entry()};
        c.assign(start);
        std::size_t const mark = c.save();
        k.change(c, spare);
        c.give_back(mark);
        EXPECT_EQ(c.items(), start) << k.name;
    }
}

TEST(scope_chain, NestedSavesAndTheChainAtAMark)
{
    scope_chain c;
    item_ptr const a = entry(), b = entry(), x = entry(), y = entry();
    c.push_back(a);
    std::size_t const outer = c.save();
    c.push_back(b);
    std::size_t const inner = c.save();
    // The pops take b and then a, going below both saves, so x ends up where a was.
    c.pop_back();
    c.pop_back();
    c.push_back(x);
    EXPECT_EQ(c.at(outer), item_list({a}));
    EXPECT_EQ(c.at(inner), item_list({a, b}));
    EXPECT_EQ(c.items(), item_list({x})) << "reading a mark changes nothing";
    c.give_back(inner);
    EXPECT_EQ(c.items(), item_list({a, b}));
    c.push_back(y);
    c.give_back(outer);
    EXPECT_EQ(c.items(), item_list({a}));
    // No save open: changes are not kept for later.
    c.push_back(y);
    std::size_t const fresh = c.save();
    EXPECT_EQ(fresh, 0u);
    c.give_back(fresh);
    EXPECT_EQ(c.items(), item_list({a, y}));
}

TEST(scope_chain, APoppedEntryLivesUntilItIsGivenBack)
{
    scope_chain c;
    c.push_back(entry());
    // A raw pointer adds no owner, so the count of 1 at the end means the chain alone holds the
    // entry.
    symbolItem const* held = c.back().get();
    std::size_t const mark = c.save();
    c.pop_back();
    c.push_back(entry());
    c.give_back(mark);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.back().get(), held);
    EXPECT_EQ(c.back().use_count(), 1);
}

}  // namespace
