// Directives restore the parse state after their subject, matched or not.
#include "grammar/directives.hpp"
#include "grammar/process_rules.hpp"
#include "lex_helper.hpp"
#include "symbols/symbol_item.hpp"

#include <gtest/gtest.h>

using namespace tarsk;
using namespace tarsk::directive;

namespace {

// Parses one small source with rules wrapped in directives and checks the var:: state during and
// after the parse. Semantic actions do the probing: some change the state as a real rule would,
// others copy a value out while the directive is still active, because it is restored by the time
// the parse returns. Each run starts from its own copy of the first position, so one source serves
// several parses. The fixture's constructor puts the shared state back to known values before each
// test.
match_t run(rule const& r, lexed_source const& src)
{
    tarsk_iterator first = src.first;
    scanner_t scan(first, src.last);
    return r.parse(scan);
}

// Takes the begin and end of the match, as an action must, but ignores them: the tests only count
// the entries.
void pushEntry(tarsk_iterator, tarsk_iterator)
{
    var::scopes.push_back(item_ptr(new symbolItem(256, 0)));
}
void addType(tarsk_iterator, tarsk_iterator)
{
    var::declTypes.push_back(item_ptr(new symbolItem(256, 0)));
}
// Starts at -2 since -1 is the value of prmDepth outside any list, so an action that never ran
// cannot pass for a recorded depth.
int depthSeen = -2;
void recordDepth(tarsk_iterator, tarsk_iterator) { depthSeen = var::prmDepth; }
int lengthSeen = -1;
void recordLength(tarsk_iterator, tarsk_iterator) { lengthSeen = var::nameLength; }

struct directives : ::testing::Test {
    // Three visible tokens: an identifier, a semicolon and an identifier. A rule for one
    // identifier matches at the start, and a rule for two in a row fails on the second.
    directives() : src("a ; b\n")
    {
        var::scopes.clear();
        var::savedScopes.clear();
        var::declTypes.clear();
        var::savedDeclTypes.clear();
        // With -1 as the resting value the first pdl level is 0 and a nested one 1, so the depth
        // can index prmCounts directly.
        var::prmDepth = -1;
        var::prmCounts.clear();
        var::nameLength = 0;
        var::usingScopes.clear();
        var::lookaheadDepth = 0;
    }
    lexed_source src;
};

TEST_F(directives, RsRestoresScopesOnSuccessAndFailure)
{
    using namespace token_rules;
    var::scopes.push_back(item_ptr(new symbolItem(256, 0)));
    rule ok, bad;
    ok = rs[T_IDENTIFIER[&pushEntry]];
    // Fails late on purpose: the first identifier matches and its action pushes an entry, then the
    // semicolon stops the rule. The restore thus has something to undo.
    bad = rs[T_IDENTIFIER[&pushEntry] >> T_IDENTIFIER];
    EXPECT_TRUE(run(ok, src));
    EXPECT_EQ(var::scopes.size(), 1u);
    EXPECT_FALSE(run(bad, src));
    EXPECT_EQ(var::scopes.size(), 1u);
    // The saved chains must be taken off on both ways out, or a later rs or lrs would find a stale
    // one.
    EXPECT_TRUE(var::savedScopes.empty());
}

TEST_F(directives, CtInsideRtRestoresTheOuterTypes)
{
    using namespace token_rules;
    rule r;
    r = rt[matchAlways[&addType] >> ct[T_IDENTIFIER[&addType]] >> matchAlways[&addType]];
    var::declTypes.push_back(item_ptr(new symbolItem(256, 0)));
    EXPECT_TRUE(run(r, src));
    EXPECT_EQ(var::declTypes.size(), 1u);

    rule inner;
    // Static because a member function of a local struct cannot use the automatic variables of the
    // function around it.
    static std::size_t seenInside = 99;
    struct probe {
        static void run(tarsk_iterator, tarsk_iterator) { seenInside = var::declTypes.size(); }
    };
    // The probe runs twice and the second run overwrites the first, so the value checked is the
    // one after ct: one entry from before plus the one from addType make 2.
    inner = matchAlways[&addType] >> ct[matchAlways[&probe::run]] >> matchAlways[&probe::run];
    EXPECT_TRUE(run(inner, src));
    EXPECT_EQ(seenInside, 2u) << "after ct the types are as before it, not empty";
}

TEST_F(directives, PdlNestsLevelsAndKeepsOuterCounter)
{
    using namespace token_rules;
    rule inner, outer;
    inner = pdl[matchAlways[&recordDepth]];
    // The action runs at level 0 and then at level 1; the last write stays, hence the 1 below.
    outer = pdl[matchAlways[&recordDepth] >> inner];
    var::prmCounts.clear();
    EXPECT_TRUE(run(outer, src));
    EXPECT_EQ(depthSeen, 1);
    EXPECT_EQ(var::prmDepth, -1);
    ASSERT_EQ(var::prmCounts.size(), 2u);

    struct bump {
        static void run(tarsk_iterator, tarsk_iterator) { var::prmCounts[var::prmDepth] += 1; }
    };
    rule bumpInner, bumpOuter;
    bumpInner = pdl[matchAlways[&bump::run]];
    // Level 0 is counted before and after the inner list. Had the inner pdl reset it, the second
    // bump would leave 1 instead of 2.
    bumpOuter = pdl[matchAlways[&bump::run] >> bumpInner >> matchAlways[&bump::run]];
    EXPECT_TRUE(run(bumpOuter, src));
    EXPECT_EQ(var::prmCounts[0], 2) << "the inner list does not reset level 0";
    EXPECT_EQ(var::prmCounts[1], 1);
}

TEST_F(directives, SssRestoresTheLengthOfEachInvocation)
{
    using namespace token_rules;
    struct grow {
        static void run(tarsk_iterator, tarsk_iterator) { var::nameLength += 5; }
    };
    rule inner, outer;
    inner = sss[matchAlways[&grow::run] >> matchAlways[&recordLength]];
    outer = sss[matchAlways[&grow::run] >> inner >> matchAlways[&recordLength]];
    // A start value other than 0 shows both effects: the length recorded inside is 5 and not 12,
    // and the 7 is back after the parse.
    var::nameLength = 7;
    EXPECT_TRUE(run(outer, src));
    EXPECT_EQ(lengthSeen, 5);
    EXPECT_EQ(var::nameLength, 7);
}

TEST_F(directives, UdRemovesOnlyWhatWasAdded)
{
    struct add {
        static void run(tarsk_iterator, tarsk_iterator) { var::usingScopes.push_back("::N"); }
    };
    var::usingScopes.push_back("::M");
    rule r;
    // matchNever makes the rule fail after the action has added "::N", so the removal is checked
    // on the failing path.
    r = ud[matchAlways[&add::run] >> matchNever];
    EXPECT_FALSE(run(r, src));
    ASSERT_EQ(var::usingScopes.size(), 1u);
    EXPECT_EQ(var::usingScopes[0], "::M");
}

TEST_F(directives, LookaheadConsumesNothingAndRestoresDepth)
{
    using namespace token_rules;
    static int depthInside = 0;
    struct probe {
        static void run(tarsk_iterator, tarsk_iterator) { depthInside = var::lookaheadDepth; }
    };
    rule yes, no;
    // The lookahead reads two tokens, but the T_IDENTIFIER behind it must match the first one
    // again; it would meet another token if anything had been consumed.
    yes = lookahead[T_IDENTIFIER[&probe::run] >> T_SEMICOLON] >> T_IDENTIFIER;
    no = lookahead[T_SEMICOLON] | T_IDENTIFIER;
    EXPECT_TRUE(run(yes, src));
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(var::lookaheadDepth, 0);
    // Parsed without run(), whose iterator is local to it: here first shows where the parse
    // stopped, one token on.
    tarsk_iterator first = src.first;
    scanner_t scan(first, src.last);
    EXPECT_TRUE(no.parse(scan));
    EXPECT_TRUE(first == src.at(1));
}

TEST_F(directives, LrsUsesTheEnclosingChain)
{
    static std::size_t seen = 99;
    struct probe {
        static void run(tarsk_iterator, tarsk_iterator) { seen = var::scopes.size(); }
    };
    rule bare;
    bare = lrs[matchAlways[&probe::run]];
    var::scopes.push_back(item_ptr(new symbolItem(256, 0)));
    EXPECT_TRUE(run(bare, src));
    EXPECT_EQ(seen, 1u) << "with no rs active the current chain is used";
    EXPECT_TRUE(var::savedScopes.empty());

    rule nested;
    // The chain has 1 entry at the start, 2 when the inner rs saves it and 3 when lrs is reached.
    // The probe must see 1, the oldest saved chain, and not 2.
    nested = rs[matchAlways[&pushEntry] >> rs[matchAlways[&pushEntry] >> lrs[matchAlways[&probe::run]]]];
    EXPECT_TRUE(run(nested, src));
    EXPECT_EQ(seen, 1u) << "the chain as it was when the outer rs began";
    EXPECT_EQ(var::scopes.size(), 1u);

    rule single;
    single = rs[matchAlways[&pushEntry] >> lrs[matchAlways[&probe::run]]];
    EXPECT_TRUE(run(single, src));
    EXPECT_EQ(seen, 0u) << "one saved chain: no enclosing context, empty chain";
    EXPECT_EQ(var::scopes.size(), 1u);
}

}  // namespace
