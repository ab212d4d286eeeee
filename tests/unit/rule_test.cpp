// The rule type's failure memo, rule assignment and the token rules.
#include "grammar/process_rules.hpp"
#include "lex_helper.hpp"

#include <gtest/gtest.h>

using namespace tarsk;

namespace {

int actionRuns = 0;
void countRun(tarsk_iterator, tarsk_iterator) { ++actionRuns; }

match_t parseAt(rule const& r, tarsk_iterator where, tarsk_iterator const& last)
{
    scanner_t scan(where, last);
    return r.parse(scan);
}

// r fails at a "b" token after running its action on the "a" before it.
struct memo_fixture : ::testing::Test {
    memo_fixture() : src("a x a y a b\n")
    {
        using namespace token_rules;
        r = T_IDENTIFIER[&countRun] >> T_SEMICOLON;
        actionRuns = 0;
    }
    lexed_source src;
    rule r;
};

TEST_F(memo_fixture, FailedRuleIsNotRerunAtSamePosition)
{
    tarsk_iterator p = src.at(0), q = src.at(2);
    EXPECT_FALSE(parseAt(r, p, src.last));
    EXPECT_EQ(actionRuns, 1);
    EXPECT_FALSE(parseAt(r, p, src.last));
    EXPECT_EQ(actionRuns, 1) << "the memo must stop the second attempt at p";

    EXPECT_FALSE(parseAt(r, q, src.last));
    EXPECT_EQ(actionRuns, 2) << "another position is parsed";
    EXPECT_FALSE(parseAt(r, p, src.last));
    EXPECT_EQ(actionRuns, 3) << "q replaced p in the memo";
}

TEST_F(memo_fixture, FlagOffRerunsEveryTime)
{
    r.memoFlag = false;
    tarsk_iterator p = src.at(0);
    EXPECT_FALSE(parseAt(r, p, src.last));
    EXPECT_FALSE(parseAt(r, p, src.last));
    EXPECT_EQ(actionRuns, 2);
}

TEST(Rule, SuccessIsNotRecorded)
{
    using namespace token_rules;
    lexed_source src("a ; b\n");
    rule r;
    r = T_IDENTIFIER[&countRun] >> T_SEMICOLON;
    actionRuns = 0;
    EXPECT_TRUE(parseAt(r, src.at(0), src.last));
    EXPECT_TRUE(parseAt(r, src.at(0), src.last));
    EXPECT_EQ(actionRuns, 2);
    EXPECT_FALSE(r.memo_holds(src.at(0)));
}

TEST(Rule, UndefinedRuleNeverMatches)
{
    lexed_source src("a\n");
    rule r;
    EXPECT_FALSE(parseAt(r, src.first, src.last));
    EXPECT_FALSE(r.memo_holds(src.first)) << "an undefined rule fails before anything is recorded";
}

TEST(Rule, RuleAssignmentReferencesAndTakesTheFlag)
{
    using namespace token_rules;
    lexed_source src("a b\n");
    rule target, alias;
    target = T_IDENTIFIER;
    target.memoFlag = false;
    alias = target;
    EXPECT_FALSE(alias.memoFlag);
    target = T_SEMICOLON;  // alias sees the new right-hand side
    EXPECT_FALSE(parseAt(alias, src.first, src.last));

    rule fixed;
    fixed = matchNever;
    EXPECT_TRUE(fixed.memoFlag);
    fixed.memoFlag = false;
    fixed = matchAlways;
    EXPECT_TRUE(fixed.memoFlag);
    EXPECT_TRUE(parseAt(fixed, src.first, src.last));
}

TEST(Rule, ActionOnEmptyMatchGetsEqualIterators)
{
    lexed_source src("a\n");
    static bool equal = false;
    struct probe {
        static void run(tarsk_iterator f, tarsk_iterator l) { equal = (f == l); }
    };
    rule r;
    r = matchAlways[&probe::run];
    EXPECT_TRUE(parseAt(r, src.first, src.last));
    EXPECT_TRUE(equal);
}

TEST(TokenRules, CompareTheFullTokenId)
{
    using namespace token_rules;
    // "and" and "<%" carry Wave's alternative-token and digraph categories.
    lexed_source src("and <% && {\n");
    EXPECT_FALSE(parseAt(T_ANDAND, src.at(0), src.last));
    EXPECT_FALSE(parseAt(T_LEFTBRACE, src.at(1), src.last));
    EXPECT_TRUE(parseAt(T_ANDAND, src.at(2), src.last));
    EXPECT_TRUE(parseAt(T_LEFTBRACE, src.at(3), src.last));
}

TEST(TokenRules, MemoFlags)
{
    using namespace token_rules;
    EXPECT_FALSE(T_IDENTIFIER.memoFlag);
    EXPECT_TRUE(T_SEMICOLON.memoFlag);
    EXPECT_FALSE(identifierSwitch.memoFlag);
    EXPECT_FALSE(nameSwitch.memoFlag);
    EXPECT_TRUE(classNameSwitch.memoFlag);
    EXPECT_TRUE(declaratorSwitch.memoFlag);
    EXPECT_FALSE(plain_identifier.memoFlag);
    EXPECT_FALSE(typedef_name_identifier.memoFlag);
    EXPECT_TRUE(decl_specifier_check.memoFlag);
}

TEST(TokenRules, EndOfInputMatchesNoToken)
{
    using namespace token_rules;
    lexed_source src("\n");
    EXPECT_FALSE(parseAt(T_IDENTIFIER, src.first, src.last));
    EXPECT_TRUE(parseAt(matchAlways, src.first, src.last));
    EXPECT_FALSE(parseAt(matchNever, src.first, src.last));
}

}  // namespace
