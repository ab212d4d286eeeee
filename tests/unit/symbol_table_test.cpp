// The table's record of its keys by last part.
#include "symbols/symbol_table.hpp"

#include "parse_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::size_t> lengths;

// The listed lengths for a last part, sorted; {npos} where they are not listed.
lengths listed(std::string const& last)
{
    std::vector<std::size_t> const* l = symbol_table.key_lengths_ending_in(last.data(), last.size());
    if (!l) return lengths{std::string::npos};
    lengths out(*l);
    std::sort(out.begin(), out.end());
    return out;
}

class SymbolTableTest : public ::testing::Test {
protected:
    void SetUp() override { resetParseState(); }
    void TearDown() override { resetParseState(); }
};

TEST_F(SymbolTableTest, KeysAreListedByTheirLastPart)
{
    symbol_table["::A::x"];
    symbol_table["::A::B::x"];
    symbol_table["::f$x"];
    symbol_table["::A::x"];  // already there: counted once
    symbol_table.insert(std::make_pair(std::string("::g(int)$x"), item_ptr()));
    symbol_table.insert(std::make_pair(std::string("::g(int)$x"), item_ptr()));
    symbol_table["x"];        // no separator: not listed
    symbol_table["::A::xy"];
    symbol_table["::A::"];    // an empty last part

    EXPECT_EQ((lengths{5, 6, 9, 10}), listed("x"));
    EXPECT_EQ((lengths{7}), listed("xy"));
    EXPECT_EQ((lengths{5}), listed(""));
    EXPECT_EQ((lengths{}), listed("y"));
    EXPECT_EQ((lengths{}), listed("A::x"));

    EXPECT_EQ(1u, symbol_table.erase(std::string("::A::B::x")));
    EXPECT_EQ(0u, symbol_table.erase(std::string("::A::B::x")));
    symbol_table.erase(symbol_table.find("::f$x"));
    symbol_table.erase(symbol_table.end());
    EXPECT_EQ((lengths{6, 10}), listed("x"));

    symbol_table.clear();
    EXPECT_EQ((lengths{}), listed("x"));
    EXPECT_EQ((lengths{}), listed("xy"));
}

TEST_F(SymbolTableTest, ManyKeysOfOneLastPartAreCountedNotListed)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("::N" + std::to_string(i) + "::v");
    for (std::size_t i = 0; i < 8; ++i) symbol_table[keys[i]];
    EXPECT_EQ(lengths(8, 7), listed("v"));
    symbol_table[keys[8]];
    EXPECT_EQ((lengths{std::string::npos}), listed("v"));
    // Erasing back to a few keys does not list them again: the lengths left
    // are not known.
    for (std::size_t i = 0; i < 8; ++i) symbol_table.erase(keys[i]);
    EXPECT_EQ((lengths{std::string::npos}), listed("v"));
    // With none left, listing starts afresh.
    symbol_table.erase(keys[8]);
    EXPECT_EQ((lengths{}), listed("v"));
    symbol_table[keys[9]];
    EXPECT_EQ((lengths{7}), listed("v"));
}

// Thousands of last parts: the record grows several times and parts are
// removed from the middle of runs of colliding ones; every part left keeps
// its length, and every part removed reads as absent.
TEST_F(SymbolTableTest, LastPartsSurviveGrowthAndRemovals)
{
    int const n = 5000;
    auto key = [](int i) { return "::S::p" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 3), 'q'); };
    for (int i = 0; i < n; ++i) symbol_table[key(i)];
    for (int i = 0; i < n; i += 3) symbol_table.erase(key(i));
    for (int i = 1; i < n; i += 7) symbol_table.erase(key(i));
    for (int i = 0; i < n; ++i) {
        std::string const k = key(i);
        std::string const last = k.substr(5);
        bool const removed = i % 3 == 0 || i % 7 == 1;
        EXPECT_EQ(removed ? lengths{} : lengths{k.size()}, listed(last)) << k;
        EXPECT_EQ(!removed, symbol_table.may_hold(k.data(), k.size())) << k;
    }
    // Parts removed come back.
    for (int i = 0; i < n; i += 3) symbol_table[key(i)];
    for (int i = 0; i < n; i += 3) EXPECT_EQ((lengths{key(i).size()}), listed(key(i).substr(5))) << key(i);
}

// may_hold must be true wherever find succeeds. Keys without a separator
// are told apart by length and end characters: the absent probes below
// differ from every key present in one of them. Other keys are told apart
// by their last part and length while those are listed.
TEST_F(SymbolTableTest, KeysAreKnownApartByWhatIsCounted)
{
    auto holds = [](std::string const& k) { return symbol_table.may_hold(k.data(), k.size()); };
    auto found = [](std::string const& k) { return symbol_table.find(k) != symbol_table.end(); };
    std::vector<std::string> const probes = {"int", "x", "xy", "", "::x", "A$x", "unsigned int", "in"};

    symbol_table["int"];
    symbol_table["unsigned int"];
    symbol_table.insert(std::make_pair(std::string("x"), item_ptr()));
    symbol_table["::x"];
    for (std::string const& k : probes) {
        if (found(k)) EXPECT_TRUE(holds(k)) << k;
        if (k.find_first_of(":$") == std::string::npos) EXPECT_EQ(found(k), holds(k)) << k;
    }
    EXPECT_FALSE(holds("xy"));
    EXPECT_FALSE(holds("::y"));    // no key ends in y
    EXPECT_TRUE(holds("A$x"));     // a key of this length ends in x
    EXPECT_FALSE(holds("::A::x"));  // none of this length
    for (int i = 0; i < 9; ++i) symbol_table["::N" + std::to_string(i) + "::v"];
    EXPECT_TRUE(holds("::v"));     // too many to list: any length may be there
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(holds("::N" + std::to_string(i) + "::v"));
    symbol_table.erase(std::string("::x"));
    EXPECT_FALSE(holds("A$x"));

    symbol_table.erase(std::string("x"));
    symbol_table.erase(symbol_table.find("int"));
    EXPECT_FALSE(holds("x"));
    EXPECT_FALSE(holds("int"));
    EXPECT_TRUE(holds("unsigned int"));

    symbol_table["x"];
    EXPECT_TRUE(holds("x"));
    symbol_table.clear();
    EXPECT_FALSE(holds("x"));
    EXPECT_FALSE(holds("unsigned int"));
}

}  // namespace
