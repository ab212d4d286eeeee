// The rule type's failure memo, rule assignment and the token rules.
#include "actions/actions.hpp"
#include "grammar/lists.hpp"
#include "grammar/process_rules.hpp"
#include "grammar/directives.hpp"
#include "state/state.hpp"
#include "lex_helper.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

using namespace tarsk;

namespace {

int actionRuns = 0;

// Local token rules: the process-wide ones keep memos across test sources,
// and memo positions compare by visible-token index.
struct local_tokens {
    local_tokens()
    {
        identifier = token_parser(boost::wave::T_IDENTIFIER);
        identifier.memoFlag = false;
        semicolon = token_parser(boost::wave::T_SEMICOLON);
    }
    rule identifier, semicolon;
};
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
        r = tokens.identifier[&countRun] >> tokens.semicolon;
        actionRuns = 0;
    }
    lexed_source src;
    local_tokens tokens;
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
    lexed_source src("a ; b\n");
    local_tokens tokens;
    rule r;
    r = tokens.identifier[&countRun] >> tokens.semicolon;
    actionRuns = 0;
    EXPECT_TRUE(parseAt(r, src.at(0), src.last));
    EXPECT_TRUE(parseAt(r, src.at(0), src.last));
    EXPECT_EQ(actionRuns, 2);
    EXPECT_FALSE(r.memo_holds(src.at(0)));
}

TEST(Rule, RememberedSuccessIsReplayedPerQuietness)
{
    lexed_source src("a ; b\n");
    local_tokens tokens;
    rule r;
    r = tokens.identifier[&countRun] >> tokens.semicolon;
    r.remember_successes();
    actionRuns = 0;

    tarsk_iterator first = src.at(0);
    scanner_t scan(first, src.last);
    ASSERT_TRUE(r.parse(scan));
    EXPECT_TRUE(first == src.at(2));
    EXPECT_EQ(actionRuns, 1);

    tarsk_iterator again = src.at(0);
    scanner_t rescan(again, src.last);
    match_t m = r.parse(rescan);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.length(), 2);
    EXPECT_TRUE(again == src.at(2)) << "the replay ends where the parse ended";
    EXPECT_EQ(actionRuns, 1) << "a replayed success runs no action";

    ++var::lookaheadDepth;
    EXPECT_TRUE(parseAt(r, src.at(0), src.last));
    --var::lookaheadDepth;
    EXPECT_EQ(actionRuns, 2) << "inside a lookahead the rule is parsed on its own account";

    EXPECT_FALSE(parseAt(r, src.at(1), src.last));
    EXPECT_EQ(actionRuns, 2);
}

// The table of remembered successes against a map: dense keys, strided
// keys, keys far apart, stores over a key already held, and clearing.
TEST(Rule, SuccessTableFindsWhatWasStoredLast)
{
    detail::success_memo memo;
    std::map<std::uint64_t, std::ptrdiff_t> expected;
    EXPECT_EQ(memo.find(0), nullptr);
    auto put = [&](std::uint64_t k, std::ptrdiff_t length) {
        memo.store(k, detail::success_memo::outcome{tarsk_iterator(), static_cast<std::int32_t>(length)});
        expected[k] = length;
    };
    auto agrees = [&](std::uint64_t upTo) {
        for (std::uint64_t k = 0; k < upTo; ++k) {
            detail::success_memo::outcome const* o = memo.find(k);
            auto e = expected.find(k);
            if (e == expected.end()) {
                if (o) return ::testing::AssertionFailure() << "key " << k << " found, never stored";
            } else if (!o || o->length != e->second) {
                return ::testing::AssertionFailure() << "key " << k << " lost or stale";
            }
        }
        return ::testing::AssertionSuccess();
    };
    for (std::uint64_t k = 0; k < 3000; ++k) put(k, static_cast<std::ptrdiff_t>(k) + 1);
    for (std::uint64_t k = 5000; k < 40000; k += 64) put(k, 7);
    for (std::uint64_t k = 1; k < 3000; k += 3) put(k, -static_cast<std::ptrdiff_t>(k));
    put(std::uint64_t(1) << 40, 9);
    EXPECT_TRUE(agrees(41000));
    ASSERT_NE(memo.find(std::uint64_t(1) << 40), nullptr);

    memo.clear();
    expected.clear();
    EXPECT_TRUE(agrees(41000));
    put(6, 1);
    put(6, 2);
    EXPECT_TRUE(agrees(100));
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
    lexed_source src("a b\n");
    local_tokens tokens;
    rule target, alias;
    target = tokens.identifier;
    target.memoFlag = false;
    alias = target;
    EXPECT_FALSE(alias.memoFlag);
    target = tokens.semicolon;  // alias sees the new right-hand side
    EXPECT_FALSE(parseAt(alias, src.first, src.last));

    rule fixed;
    fixed = matchNever;
    EXPECT_TRUE(fixed.memoFlag);
    fixed.memoFlag = false;
    fixed = matchAlways;
    EXPECT_TRUE(fixed.memoFlag);
    EXPECT_TRUE(parseAt(fixed, src.first, src.last));
}

// A switch keeps its own memo across re-pointing: a position where it failed
// while closed still fails once it is open.
TEST(Rule, SwitchFollowsItsFlagAndKeepsItsMemo)
{
    lexed_source src("a b\n");
    switch_flag flag = {false, false};
    rule s;
    s.follow(flag, matchAlways, matchNever);
    s.memoFlag = false;
    EXPECT_FALSE(s.memo_flag());
    EXPECT_FALSE(parseAt(s, src.at(0), src.last));
    EXPECT_TRUE(s.memo_holds(src.at(0)));

    point(flag, true);
    EXPECT_TRUE(s.memo_flag()) << "a pointed switch has its target's flag";
    EXPECT_TRUE(s.refers_to_open());
    EXPECT_FALSE(parseAt(s, src.at(0), src.last)) << "the memo still holds the closed failure";
    EXPECT_TRUE(parseAt(s, src.at(1), src.last));

    point(flag, false);
    EXPECT_FALSE(parseAt(s, src.at(1), src.last));
    EXPECT_TRUE(s.memo_holds(src.at(1)));
}

// A switch over eps_p and nothing_p parses its target in its own frame; it
// must match, record failures and count nesting as a switch over targets
// of any other kind does.
TEST(Rule, SwitchOverFixedTargetsActsLikeAnyOther)
{
    struct variant {
        rule always, never, s;
        switch_flag flag = {false, false};
    };
    variant fixed, general;
    fixed.always = sc::eps_p;
    fixed.never = sc::nothing_p;
    general.always = sc::eps_p >> sc::eps_p;
    general.never = sc::nothing_p >> sc::eps_p;
    for (variant* v : {&fixed, &general}) v->s.follow(v->flag, v->always, v->never);

    lexed_source src("a b c\n");
    unsigned long const savedLimit = ruleDepthLimit;
    // pointed, open, switch memo flag, target memo flag, recorded in the target first, depth room
    int const cases[][6] = {
        {0, 0, 1, 1, 0, 9}, {0, 0, 0, 1, 0, 9}, {1, 1, 1, 1, 0, 9}, {1, 0, 1, 1, 0, 9},
        {1, 0, 0, 0, 0, 9}, {1, 0, 1, 1, 1, 9}, {1, 0, 1, 0, 1, 9}, {1, 1, 1, 1, 0, 2},
        {1, 1, 1, 1, 0, 1}, {1, 0, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 1}, {0, 0, 1, 1, 0, 0},
    };
    for (auto const& c : cases) {
        std::string outcomes[2];
        int n = 0;
        for (variant* v : {&fixed, &general}) {
            v->flag = {c[1] != 0, c[0] != 0};
            v->s.memoFlag = c[2] != 0;
            v->always.memoFlag = v->never.memoFlag = c[3] != 0;
            rule& target = c[1] ? v->always : v->never;
            if (c[4]) target.record_failure(src.at(1));
            else target.record_failure(src.at(2));
            v->s.record_failure(src.at(2));

            std::string& o = outcomes[n++];
            ruleDepth = 0;
            ruleDepthLimit = static_cast<unsigned long>(c[5]);
            try {
                o += parseAt(v->s, src.at(1), src.last) ? "match" : "no match";
            } catch (std::runtime_error const&) {
                o += "too deep";
            }
            o += v->s.memo_holds(src.at(1)) ? ", switch holds" : ", switch clear";
            o += target.memo_holds(src.at(1)) ? ", target holds" : ", target clear";
            o += ", depth " + std::to_string(ruleDepth);
        }
        EXPECT_EQ(outcomes[0], outcomes[1]) << "case " << (&c - cases);
    }
    ruleDepthLimit = savedLimit;
    ruleDepth = 0;
}

// Passes its subject's result on; a parser type the rules know nothing
// about, so a rule over it is always parsed.
template <typename S>
struct hidden_parser : sc::unary<S, sc::parser<hidden_parser<S> > > {
    typedef hidden_parser self_t;
    typedef sc::unary<S, sc::parser<self_t> > base_t;
    template <typename ScannerT>
    struct result {
        typedef match_t type;
    };
    explicit hidden_parser(S const& s) : base_t(s) {}
    match_t parse(scanner_t const& scan) const { return this->subject().parse(scan); }
};

std::string stepLog;
void logY(tarsk_iterator, tarsk_iterator) { stepLog += "y"; }
void logW(tarsk_iterator, tarsk_iterator) { stepLog += "w"; }
// What an action sees of the state a directive sets.
void logLookahead(tarsk_iterator, tarsk_iterator) { stepLog += "l" + std::to_string(var::lookaheadDepth); }
void logState(tarsk_iterator, tarsk_iterator)
{
    stepLog += "s" + std::to_string(var::scopes.size()) + (var::resolveTypedefs ? "t" : "f");
}
void pushNullScope(tarsk_iterator, tarsk_iterator) { var::scopes.push_back(item_ptr()); }

// Rules over ';' and ',' only: at an identifier each fails or matches
// nothing, with actions on empty matches and a rule entered twice.
struct steps_grammar {
    template <typename Wrap>
    explicit steps_grammar(Wrap wrap)
    {
        using namespace tarsk::directive;
        semi = token_parser(boost::wave::T_SEMICOLON);
        comma = token_parser(boost::wave::T_COMMA);
        x = wrap(semi >> comma);
        y = wrap(!x >> sc::eps_p[&logY]);
        z = wrap(x | y);
        w = wrap(sc::eps_p[&logW] >> z >> x);
        u = wrap(repeat[x] >> sc::if_p(lookahead[x])[y].else_p[w]);
        top = wrap(w | rs[x] | u | (x >> y) | self_list(top)[comma]);
        // An action inside a directive runs in the state the directive
        // sets, so its steps are taken inside the directive.
        v = wrap(lookahead[sc::eps_p[&logLookahead] >> x]);
        // The typedef flag is kept by no directive, the scope chain by rs.
        t = wrap(rs[sc::eps_p[&beginTypedefResolution] >> x] | sc::eps_p[&logState] >> rs[sc::eps_p[&pushNullScope] >> sc::eps_p[&logState] >> x] |
                 sc::eps_p[&logState] >> rs[sc::eps_p[&endTypedefResolution] >> sc::eps_p[&logState] >> x] | sc::eps_p[&logState] >> x);
        withDirective = wrap(top | v | t);
    }
    rule semi, comma, x, y, z, w, u, top, v, t, withDirective;
};

// The steps a rule takes where it cannot start, without parsing, are those
// of the parse: the outcome, the actions, the failures recorded and the
// levels of nesting, also where a memo stops a rule on the way or the
// nesting limit is reached.
TEST(Rule, StepsWhereNothingCanStartAreThoseOfTheParse)
{
    steps_grammar known([](auto const& p) { return p; });
    steps_grammar parsed([](auto const& p) { return hidden_parser<std::decay_t<decltype(p)> >(p); });
    lexed_source src("a ;\n");
    tarsk_iterator const p = src.at(0);
    ASSERT_TRUE(known.top.cannot_start(p));
    ASSERT_FALSE(known.top.cannot_start(src.at(1)));
    ASSERT_TRUE(known.withDirective.cannot_start(p));
    ASSERT_FALSE(parsed.top.cannot_start(p));

    unsigned long const savedLimit = ruleDepthLimit;
    // Rules that fail at p, recorded there beforehand in turn.
    auto failing = [](steps_grammar& g) { return std::vector<rule*>{&g.semi, &g.comma, &g.x, &g.w, &g.u, &g.v, &g.t, &g.top}; };
    for (unsigned recorded = 0; recorded < 256; ++recorded) {
        for (unsigned long limit : {0ul, 1ul, 2ul, 3ul, 4ul, 5ul, 6ul, 1000ul}) {
          for (bool outer : {false, true}) {
            std::string outcomes[2];
            int n = 0;
            for (steps_grammar* g : {&known, &parsed}) {
                std::vector<rule*> const all = {&g->semi, &g->comma, &g->x, &g->y, &g->z, &g->w,
                                                &g->u,    &g->top,   &g->v, &g->t, &g->withDirective};
                for (rule* r : all) r->record_failure(src.at(1));
                std::vector<rule*> const f = failing(*g);
                for (unsigned i = 0; i < f.size(); ++i)
                    if (recorded & (1u << i)) f[i]->record_failure(p);
                // A run ended by the nesting limit leaves the directives' state
                // as it was at the throw.
                var::lookaheadDepth = 0;
                var::savedScopes.clear();
                var::scopes.clear();
                var::resolveTypedefs = false;
                stepLog.clear();
                ruleDepth = 0;
                ruleDepthLimit = limit;
                std::string& o = outcomes[n++];
                try {
                    o += parseAt(outer ? g->withDirective : g->top, p, src.last) ? "match" : "no match";
                } catch (std::runtime_error const&) {
                    o += "too deep";
                }
                o += ", actions " + stepLog + ", depth " + std::to_string(ruleDepth) + ", scopes " +
                     std::to_string(var::scopes.size()) + (var::resolveTypedefs ? " t" : " f") + ", memos";
                for (rule* r : all) o += r->memo_holds(p) ? " p" : " -";
            }
            EXPECT_EQ(outcomes[0], outcomes[1]) << "recorded " << recorded << ", limit " << limit << ", outer " << outer;
          }
        }
    }
    ruleDepthLimit = savedLimit;
    ruleDepth = 0;
}

// r = x !r, parsed in a loop: the recursive r that fails at the end records
// its position in r's memo, and a position the memo holds ends the list.
TEST(Lists, SelfListRecordsWhereTheRecursionFailed)
{
    lexed_source src("a a ; a ;\n");
    local_tokens tokens;
    rule r;
    r = self_list(r)[tokens.identifier[&countRun]];
    actionRuns = 0;
    tarsk_iterator first = src.at(0);
    scanner_t scan(first, src.last);
    match_t m = r.parse(scan);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.length(), 2);
    EXPECT_TRUE(r.memo_holds(src.at(2)));

    // With 1 in the memo the list stops at 1 as the recursive r would:
    // no element is tried there.
    lexed_source more("a a a ;\n");
    r.record_failure(more.at(1));
    actionRuns = 0;
    tarsk_iterator start = more.at(0);
    scanner_t rescan(start, more.last);
    m = r.parse(rescan);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.length(), 1);
    EXPECT_EQ(actionRuns, 1);
}

// tail = , (if } then nothing else (x tail)) | nothing
TEST(Lists, ClosingListTakesTheLastSeparatorBeforeTheEnd)
{
    using namespace token_rules;
    lexed_source src("a , b , } a , ;\n");
    local_tokens tokens;
    rule tail;
    tail = closing_list(T_COMMA, directive::lookahead[T_RIGHTBRACE], tokens.identifier);
    tarsk_iterator first = src.at(0);
    ++first;
    scanner_t scan(first, src.last);
    match_t m = tail.parse(scan);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.length(), 3) << ", b , before }";
    EXPECT_TRUE(first == src.at(4));

    tarsk_iterator second = src.at(6);
    scanner_t rescan(second, src.last);
    m = tail.parse(rescan);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.length(), 0) << "a separator without an element is left";
    EXPECT_TRUE(second == src.at(6));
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
    // "and" and "<%" carry Wave's alternative-token and digraph categories.
    lexed_source src("and <% && {\n");
    rule andand, brace;
    andand = token_parser(boost::wave::T_ANDAND);
    brace = token_parser(boost::wave::T_LEFTBRACE);
    EXPECT_FALSE(parseAt(andand, src.at(0), src.last));
    EXPECT_FALSE(parseAt(brace, src.at(1), src.last));
    EXPECT_TRUE(parseAt(andand, src.at(2), src.last));
    EXPECT_TRUE(parseAt(brace, src.at(3), src.last));
}

TEST(TokenRules, MemoFlags)
{
    using namespace token_rules;
    EXPECT_FALSE(T_IDENTIFIER.memoFlag);
    EXPECT_TRUE(T_SEMICOLON.memoFlag);
    EXPECT_FALSE(identifierSwitch.memo_flag());
    EXPECT_FALSE(nameSwitch.memo_flag());
    EXPECT_TRUE(classNameSwitch.memo_flag());
    EXPECT_TRUE(declaratorSwitch.memo_flag());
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
