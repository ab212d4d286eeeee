// Keys from the scope chain: qualification, enclosing entries, candidates.
#include "symbols/names.hpp"
#include "symbols/types.hpp"

#include "parse_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace boost::wave;

namespace {

// Position and file name are the same for all tokens, as the keys are built from texts alone. The
// text passes through c_str(), so a NUL in it would end the token there.
tarsk::token makeToken(token_id id, std::string const& text)
{
    return tarsk::token(id, tarsk::string_type(text.c_str()),
                        tarsk::position_type(tarsk::string_type("f.cpp"), 1, 1));
}

// Builds an entry without storing it. Its name comes from its text and scope: "x" without a scope
// is ::x, and inside a namespace N it is ::N::x.
item_ptr identifier(std::string const& text, int category = IDENTIFIER, item_ptr const& scope = item_ptr())
{
    item_ptr e(new symbolItem(makeToken(T_IDENTIFIER, text), role_other, 0));
    e->category = category;
    if (scope) e->set_scope(scope);
    return e;
}

item_ptr stored(item_ptr const& e)
{
    // The key is the name at this moment, so the scope has to be set beforehand. A later
    // set_scope() would not move the entry in the table.
    symbol_table[e->name] = e;
    return e;
}

void resetState() { resetParseState(); }

// Collects what next() yields up to the empty string that marks the end. This function returns a
// value, so it cannot use the ASSERT macros, which return from a void function, and reports
// failures with EXPECT and ADD_FAILURE.
std::vector<std::string> allCandidates(std::string const& key, std::size_t relativeLength)
{
    std::vector<std::string> out;
    candidateNames names(key, relativeLength);
    // Bounds the loop, so a sequence that never ends fails the test instead of hanging it.
    for (int guard = 0; guard < 100; ++guard) {
        std::string const& c = names.next();
        // Compares addresses, not texts: next() must return the same string object that current()
        // refers to.
        EXPECT_EQ(&c, &names.current());
        if (c.empty()) return out;
        out.push_back(c);
    }
    ADD_FAILURE() << "candidate sequence does not end for " << key;
    return out;
}

typedef std::vector<std::string> texts;

class NamesTest : public ::testing::Test {
protected:
    void SetUp() override { resetState(); }
    void TearDown() override { resetState(); }
};

TEST_F(NamesTest, QualifyNameFromTheCurrentScope)
{
    // No argument asks for the scope itself, which is empty at global level. An empty name is
    // still a name and gets its separator, as the third line here shows.
    EXPECT_EQ("", qualifyName());
    EXPECT_EQ("::x", qualifyName("x"));
    EXPECT_EQ("::", qualifyName(""));

    item_ptr n = identifier("N", ORIGINAL_NAMESPACE_NAME);
    var::scopes.push_back(n);
    EXPECT_EQ("::N::x", qualifyName("x"));
    EXPECT_EQ("::N", qualifyName());

    item_ptr f = identifier("f", IDENTIFIER, n);
    var::scopes.push_back(f);
    // f is a plain identifier, so its members follow "$", while those of the namespace N above
    // follow "::".
    EXPECT_EQ("::N::f$x", qualifyName("x"));
    EXPECT_EQ("::N::f$x", qualifyName(std::string("x")));

    // Constructor scope: "$" whatever the innermost entry's separator.
    var::scopes.clear();
    item_ptr a = identifier("A", CLASS_NAME);
    // The entry's category is CLASS_NAME, which would call for "::". The repeated last part in
    // ::A::A overrides that.
    item_ptr ctor = identifier("A", CLASS_NAME, a);
    var::scopes.push_back(a);
    var::scopes.push_back(ctor);
    EXPECT_EQ("::A::A$x", qualifyName("x"));

    // An alias scope is followed by "::" here, by "$" in entry names.
    var::scopes.clear();
    item_ptr alias = identifier("M", NAMESPACE_ALIAS, n);
    var::scopes.push_back(alias);
    EXPECT_EQ("::N::M::x", qualifyName("x"));
    EXPECT_STREQ("::N::M$x", identifier("x", IDENTIFIER, alias)->name);

    // A const method scope carries its qualifier.
    var::scopes.clear();
    item_ptr m = identifier("m()", IDENTIFIER, a);
    m->declarator.push_back(makeToken(T_CONST, "const"));
    var::scopes.push_back(m);
    EXPECT_EQ("::A::m()const$x", qualifyName("x"));
}

// The same innermost entry, changed between qualifications in each of the
// ways its key is read from.
TEST_F(NamesTest, QualifyNameFollowsChangesOfTheInnermostScope)
{
    // The entries stay in place while their fields change, so a prefix remembered per entry would
    // give a stale answer in one of the steps below.
    item_ptr n = identifier("N", ORIGINAL_NAMESPACE_NAME);
    item_ptr a = identifier("A", CLASS_NAME);
    item_ptr f = identifier("f", IDENTIFIER, n);
    var::scopes.push_back(f);
    EXPECT_EQ("::N::f$x", qualifyName("x"));
    f->category = CLASS_NAME;
    EXPECT_EQ("::N::f::x", qualifyName("x"));
    f->set_scope(a);
    EXPECT_EQ("::A::f::x", qualifyName("x"));
    // The token id counts too: as an operator the entry is followed by "$" even though its
    // category is still CLASS_NAME.
    f->token.set_token_id(T_OPERATOR);
    EXPECT_EQ("::A::f$x", qualifyName("x"));
    f->token.set_token_id(T_IDENTIFIER);
    f->declarator.push_back(makeToken(T_CONST, "const"));
    // A space stands before const because the name ends in a letter. After a closing parenthesis,
    // as in m()const, there is none.
    EXPECT_EQ("::A::f const::x", qualifyName("x"));
    f->declarator.clear();
    EXPECT_EQ("::A::f::x", qualifyName("x"));
    // The name now spells a constructor's scope.
    item_ptr ctor = identifier("A", CLASS_NAME, a);
    var::scopes.pop_back();
    var::scopes.push_back(ctor);
    EXPECT_EQ("::A::A$x", qualifyName("x"));
    // A new entry where the old one was.
    var::scopes.clear();
    // Releases the last owners of the old entries, so the entry made next may get the same
    // address. An answer remembered by address alone would then be wrong.
    f.reset();
    ctor.reset();
    var::scopes.push_back(identifier("g", IDENTIFIER, n));
    EXPECT_EQ("::N::g$x", qualifyName("x"));
    // An empty innermost pointer means global scope, whatever entries lie below it in the chain.
    var::scopes.push_back(item_ptr());
    EXPECT_EQ("::x", qualifyName("x"));
}

TEST_F(NamesTest, QualifyNameKeepsKeywordEntriesBare)
{
    item_ptr n = identifier("N", ORIGINAL_NAMESPACE_NAME);
    var::scopes.push_back(n);
    EXPECT_EQ("::N::int", qualifyName("int"));
    // The same name gives ::N::int before this call and plain int after it, so the table decides
    // what is a keyword and not the spelling.
    enterBuiltinTypes();
    EXPECT_EQ("int", qualifyName("int"));
    EXPECT_EQ("unsigned long int", qualifyName("unsigned long int"));
    EXPECT_EQ("...", qualifyName("..."));
    // Not a built-in entry, even if it is a built-in name.
    EXPECT_EQ("::N::unsigned long long", qualifyName("unsigned long long"));

    // Only role 2 counts, and an empty stored pointer is nothing.
    var::scopes.clear();
    symbol_table["w"] = identifier("w");
    EXPECT_EQ("::w", qualifyName("w"));
    // Indexing alone creates the key with an empty pointer, so a lookup finds the key but has no
    // entry whose role it could read.
    symbol_table["z"];
    EXPECT_EQ("::z", qualifyName("z"));
}

TEST_F(NamesTest, ScopePrefixOfTheInnermostEntry)
{
    EXPECT_EQ("", scopePrefix(item_list()));

    item_ptr a = identifier("A", CLASS_NAME);
    item_ptr f = identifier("f", IDENTIFIER, a);
    item_list scopes;
    scopes.push_back(a);
    scopes.push_back(f);
    // The innermost name already contains its enclosing scopes, so the outer entry adds nothing of
    // its own.
    EXPECT_EQ("::A::f", scopePrefix(scopes));

    f->declarator.push_back(makeToken(T_CONST, "const"));
    // The tokens other than const are skipped, while each const is appended, even a repeated one.
    f->declarator.push_back(makeToken(T_AND, "&"));
    f->declarator.push_back(makeToken(T_CONST, "const"));
    EXPECT_EQ("::A::f const const", scopePrefix(scopes));

    // A keyword entry replaces what the text held.
    item_ptr intEntry(new symbolItem(makeToken(T_INT, "int"), role_keyword, -1));
    item_list types;
    types.push_back(a);
    types.push_back(intEntry);
    std::string text = "::A";
    appendScopePrefix(text, types);
    EXPECT_EQ("int", text);
    text = "::A";
    // f's name starts from the global scope, so appending it to ::A repeats the ::A. The text is
    // extended and not recognised as a prefix.
    types.back() = f;
    appendScopePrefix(text, types);
    EXPECT_EQ("::A::A::f const const", text);

    // An empty innermost pointer contributes nothing.
    types.back().reset();
    EXPECT_EQ("", scopePrefix(types));
}

TEST_F(NamesTest, IsConstructorScope)
{
    // The last name must equal the whole name before its separator. "::AA::A" and "::A::AA" fail
    // although one name contains the other, and "::A$A" shows that "$" separates as well. A
    // parameter list or a const after the second name makes the answer false.
    struct {
        char const* text;
        bool expected;
    } const cases[] = {
        {"::A::A", true},
        {"A::A", true},
        {"::N::A::A", true},
        {"::A_1::A_1", true},
        {"::A::B", false},
        {"::A", false},
        {"A", false},
        {"", false},
        {"::", false},
        {"::AA::A", false},
        {"::A::AA", false},
        {"::A$A", true},
        {"::A::A(void)", false},
        {"::A::A const", false},
        {"::A::A()", false},
        {"B::AB::B", false},
        {"AB::B", false},
        {"B::AB", false},
        {"::ab::b", false},
        {"b::b", true},
        {"x (", true},
        {" ", true},
        {"b(::", false},
    };
    for (auto const& c : cases) EXPECT_EQ(c.expected, isConstructorScope(c.text)) << c.text;
}

TEST_F(NamesTest, AppendConstCountsWhatItAppends)
{
    // Two const tokens among others: the rows expect "const const" whatever stands between them.
    token_list tokens;
    tokens.push_back(makeToken(T_AND, "&"));
    tokens.push_back(makeToken(T_CONST, "const"));
    tokens.push_back(makeToken(T_STAR, "*"));
    tokens.push_back(makeToken(T_CONST, "const"));

    // The count includes a leading space, which is added when the text ends in a letter, digit or
    // underscore: 1 + 5 + 1 + 5 = 12. After ")" or "*", or for an empty text, it is missing and
    // the count is 11.
    struct {
        char const* text;
        char const* expected;
        std::size_t appended;
    } const cases[] = {
        {"::A::f", "::A::f const const", 12},
        {"::A::f()", "::A::f()const const", 11},
        {"", "const const", 11},
        {"x_", "x_ const const", 12},
        {"T9", "T9 const const", 12},
        {"T*", "T*const const", 11},
    };
    for (auto const& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.appended, appendConst(text, tokens)) << c.text;
        EXPECT_EQ(c.expected, text) << c.text;
    }

    std::string untouched = "::A";
    EXPECT_EQ(0u, appendConst(untouched, token_list()));
    EXPECT_EQ("::A", untouched);

    // The same tokens in another container must give the same result, so appendConst may not
    // depend on the list type.
    std::vector<tarsk::token> asVector(tokens.begin(), tokens.end());
    std::string fromVector = "::A::f()";
    EXPECT_EQ(11u, appendConst(fromVector, asVector));
    EXPECT_EQ("::A::f()const const", fromVector);
}

TEST_F(NamesTest, PrmPathFormatsCounters)
{
    std::vector<int> counts = {0, 2, 5};
    // The second argument says how many leading counters are written, and the third is the final
    // one: 0 and 2 are taken from the vector, then 1 is appended.
    EXPECT_EQ("000.002.001", prmPath(counts, 2, 1));
    EXPECT_EQ("007", prmPath(counts, 0, 7));
    EXPECT_EQ("000.002.005.1234", prmPath(counts, 3, 1234));
    // A negative level writes no leading counter, just like level 0.
    EXPECT_EQ("002", prmPath(std::vector<int>(), -1, 2));
    // Levels beyond the vector count as 0.
    EXPECT_EQ("000.000", prmPath(std::vector<int>(), 1, 0));
    // Every counter as "%03d" prints it, signs and widths included.
    for (int value : {0, 5, -5, 42, -42, 999, -99, -100, 1000, 123456, INT_MAX, INT_MIN}) {
        char expected[32];
        // The width of 3 includes the sign, so 42 gives "042.-43" and 5 gives "005.-06". Larger
        // numbers are not cut.
        std::snprintf(expected, sizeof expected, "%03d.%03d", value, -value - 1);
        EXPECT_EQ(expected, prmPath(std::vector<int>(1, value), 1, -value - 1)) << value;
    }
}

TEST_F(NamesTest, EnclosingEntryOfKeys)
{
    item_ptr a = stored(identifier("A", CLASS_NAME));
    item_ptr f = stored(identifier("f"));
    item_ptr b = stored(identifier("B", CLASS_NAME));
    // Stored as ::B::C, which also occurs inside parameter lists in the rows below. There it must
    // not be taken for the enclosing scope.
    stored(identifier("C", CLASS_NAME, b));

    // The enclosing part ends at the last separator outside parentheses. For ::A::f(::B::C)const
    // that leaves ::A. For ::f(::B::C)$x it leaves ::f(::B::C), which is not stored yet, and the
    // stored ::f is no substitute.
    struct {
        char const* key;
        item_ptr expected;
    } const cases[] = {
        {"::A::f(int)const", a},
        {"::A::f(::B::C)const", a},
        {"::A::f(::B::C)", a},
        {"::A::f const", a},
        {"::A::g", a},
        {"::f$x", f},
        {"::f(::B::C)$x", item_ptr()},
        {"::x", item_ptr()},
        {"x", item_ptr()},
        {"", item_ptr()},
        {"(int)", item_ptr()},
        {"::B::C::D", findEntry("::B::C")},
        {"::B$::C", b},
        {"::Z::y", item_ptr()},
    };
    for (auto const& c : cases) {
        table_iterator it = enclosingEntry(c.key);
        if (!c.expected) {
            EXPECT_TRUE(it == symbol_table.end()) << c.key;
        } else {
            // The test has to stop here when nothing was found, because the next line dereferences
            // the iterator.
            ASSERT_FALSE(it == symbol_table.end()) << c.key;
            EXPECT_EQ(c.expected, it.value()) << c.key;
        }
    }

    // With this entry in the table, the key that had no enclosing entry in the rows above now
    // finds one, parameter list included.
    stored(identifier("f(::B::C)"));
    table_iterator it = enclosingEntry("::f(::B::C)$x");
    ASSERT_FALSE(it == symbol_table.end());
    EXPECT_EQ("::f(::B::C)", it.key());
}

TEST_F(NamesTest, CandidatesFromOutermostInwards)
{
    // relative is the length of the name as written, counted from the end of the key. In ::A::B::x
    // a length of 4 covers B::x, so the candidates are ::B::x and ::A::B::x. Lengths of 0 or
    // beyond the key leave the key itself as the one candidate.
    struct {
        char const* key;
        std::size_t relative;
        texts expected;
    } const cases[] = {
        {"::A::B::x", 1, {"::x", "::A::x", "::A::B::x"}},
        {"::A::B::x", 0, {"::A::B::x"}},
        {"::A::B::x", 100, {"::A::B::x"}},
        {"::A::B::x", 4, {"::B::x", "::A::B::x"}},
        {"::f$x", 1, {"::x", "::f$x"}},
        {"::f(::B::C)$x", 1, {"::x", "::f(::B::C)$x"}},
        {"::f(*)(::B)$x", 1, {"::x", "::f(*)(::B)$x"}},
        {"::N::C::m(int)const$y", 1, {"::y", "::N::y", "::N::C::y", "::N::C::m(int)const$y"}},
        {"::f$g$x", 1, {"::x", "::f$x", "::f$g$x"}},
        {"unsigned int", 12, {"unsigned int"}},
        {"int const", 9, {"int const"}},
        {"...", 3, {"..."}},
        {"x", 1, {"::x"}},
        {"$x", 2, {"::x"}},
        // A separator where the relative part starts is not beyond it.
        {"::A$x", 2, {"::$x", "::x"}},
        {"", 0, {}},
    };
    // allCandidates() returns the whole sequence, so the order of the candidates is compared along
    // with their texts.
    for (auto const& c : cases) EXPECT_EQ(c.expected, allCandidates(c.key, c.relative)) << c.key;
}

// A NUL inside a key is one more plain character to the scan for separators.
TEST_F(NamesTest, CandidatesOfKeysHoldingNul)
{
    // Built from a count and a character, because a literal holding a NUL would be read as an
    // empty C string.
    std::string const nul(1, '\0');
    struct {
        std::string key;
        std::size_t relative;
        texts expected;
    } const cases[] = {
        {"::A" + nul + "B::x", 1, {"::x", "::A" + nul + "B::x"}},
        {"::A::B" + nul + "::x", 1, {"::x", "::A::x", "::A::B" + nul + "::x"}},
        {"::f(" + nul + "::B)$x", 1, {"::x", "::f(" + nul + "::B)$x"}},
        {"::A::x" + nul, 2, {"::x" + nul, "::A::x" + nul}},
    };
    // The size is printed instead of the key, which holds a NUL.
    for (auto const& c : cases) EXPECT_EQ(c.expected, allCandidates(c.key, c.relative)) << c.key.size();
}

TEST_F(NamesTest, CandidatesUseNameLengthByDefault)
{
    // npos stands for "use var::nameLength", so this must equal the row with a relative length of
    // 4 in the table test above.
    var::nameLength = 4;
    EXPECT_EQ((texts{"::B::x", "::A::B::x"}), allCandidates("::A::B::x", std::string::npos));
    var::nameLength = 0;
    EXPECT_EQ((texts{"::A::B::x"}), allCandidates("::A::B::x", std::string::npos));
    // A negative length behaves like 0 and leaves the full key alone.
    var::nameLength = -3;
    EXPECT_EQ((texts{"::A::B::x"}), allCandidates("::A::B::x", std::string::npos));
}

TEST_F(NamesTest, CandidatesThroughUsingScopes)
{
    item_ptr u = stored(identifier("U", ORIGINAL_NAMESPACE_NAME));
    item_ptr v = stored(identifier("V", ORIGINAL_NAMESPACE_NAME, u));
    item_ptr f = stored(identifier("f"));
    // Using candidates follow the scope candidates in the order of this list. The undeclared
    // ::absent and the empty entry ::hollow are skipped without a candidate.
    var::usingScopes.push_back("::U");
    var::usingScopes.push_back("::absent");
    var::usingScopes.push_back("::U::V");
    var::usingScopes.push_back("::f");
    symbol_table["::hollow"];
    var::usingScopes.push_back("::hollow");

    // The separator depends on the entry found for the directive: "::" after the namespaces, "$"
    // after the identifier f.
    EXPECT_EQ((texts{"::x", "::A::x", "::A::B::x", "::U::x", "::U::V::x", "::f$x"}),
              allCandidates("::A::B::x", 1));
    // Using candidates are not normalised.
    EXPECT_EQ((texts{"unsigned int", "::U::unsigned int", "::U::V::unsigned int", "::f$unsigned int"}),
              allCandidates("unsigned int", 12));
}

TEST_F(NamesTest, CandidatesReadUsingScopesAsTheyGo)
{
    stored(identifier("U", ORIGINAL_NAMESPACE_NAME));
    std::string const key = "::A::x";
    candidateNames names(key, 1);
    EXPECT_EQ("::x", names.next());
    EXPECT_EQ("::A::x", names.next());
    // Added after the sequence was built and had yielded its scope candidates, yet it must still
    // be seen, so the directives have to be read step by step.
    var::usingScopes.push_back("::U");
    EXPECT_EQ("::U::x", names.next());
    EXPECT_EQ("::U::x", names.current());
    EXPECT_EQ("", names.next());
    // Asking again after the end is allowed and yields the empty string once more.
    EXPECT_EQ("", names.next());
}

// The held candidates, as nextHeld() and find() yield them, against a lookup
// of every candidate next() yields.
TEST_F(NamesTest, HeldCandidatesOfDeepKeysAreTheCandidatesTheTableHolds)
{
    // Twelve nested scopes make a prefix of 98 characters: ten parts of 8 and two of 9.
    std::string scope;
    for (int i = 0; i < 12; ++i) scope += "::Scope" + std::to_string(i);
    std::vector<std::string> const relatives = {"x", "y", "B::x", "f$x", "x(int)"};
    // Keys ending in a relative part at some depths, keys of other lengths
    // with the same last part, one last part too common to list, and a key
    // part not ending in a separator.
    std::vector<std::string> keys = {"::x", scope + "::x", "::Scope0::Scope1::x", "::Scope0::B::x",
                                     "::Scope0::Scope1::Scope2::f$x", "::Scope0x", "::Scope0::Scope1x",
                                     scope.substr(0, 40) + "::x(int)", "::Other::f$x"};
    // Makes y the last part shared by many keys, while the other relative parts occur in just a
    // few.
    for (int i = 0; i < 10; ++i) keys.push_back("::Other" + std::to_string(i) + "::y");
    keys.push_back("::Scope0::y");

    // Repeats the check with the first n keys stored, from an empty table up to all of them, so
    // that a failure shows how many keys it takes.
    for (std::size_t n = 0; n <= keys.size(); ++n) {
        resetState();
        for (std::size_t i = 0; i < n; ++i) symbol_table[keys[i]];
        // Takes the deepest ::x out again, so an erased key must no longer be reported as held.
        if (n > 3) symbol_table.erase(keys[1]);
        for (std::string const& relative : relatives) {
            std::string const key = scope + "::" + relative;
            texts expected;
            // The plain sequence filtered by table lookups is the reference that nextHeld() has to
            // reproduce, in the same order.
            for (std::string const& c : allCandidates(key, relative.size()))
                if (symbol_table.contains(c)) expected.push_back(c);
            texts found;
            candidateNames names(key, relative.size());
            // nextHeld() needs this argument, but the counts are not compared here. The tests with
            // random keys below do that.
            std::size_t missed = 0;
            for (std::string const* k = &names.nextHeld(missed); !k->empty(); k = &names.nextHeld(missed)) {
                EXPECT_TRUE(names.find() != symbol_table.end()) << *k;
                found.push_back(*k);
            }
            EXPECT_EQ(expected, found) << key << " with " << n << " keys";
        }
    }
}

// Long keys built from scope parts, each a separator and a name that may
// hold a parameter group; the candidates are every run of leading parts
// followed by the separator after it and the relative part.
struct built_key {
    std::vector<std::string> parts;  // "::N", "$f", "::m(::A::B)const"
    std::string separator;           // before the relative part
    std::string relative;

    std::string text() const
    {
        std::string t;
        for (std::string const& p : parts) t += p;
        return t + separator + relative;
    }
    // Works out the candidates from the parts, without searching the finished text for separators,
    // so it is an independent check. With the parts ::N and $f, the separator "::" and the name x,
    // it gives ::x, ::N$x and ::N$f::x.
    texts candidates() const
    {
        texts out;
        std::string run;
        for (std::size_t k = 0; k <= parts.size(); ++k) {
            // A part's separator is its first character for "$" and its first two otherwise, which
            // covers "::" as well as ":c". After the last part, the key's own separator is used.
            std::string const next = k < parts.size() ? parts[k].substr(0, parts[k][0] == '$' ? 1 : 2) : separator;
            out.push_back(run + next + relative);
            // The last round has no part left, so it must end before parts[k] is read below.
            if (k == parts.size()) break;
            // A "(" that never closes hides the separators after it.
            if (std::count(parts[k].begin(), parts[k].end(), '(') != std::count(parts[k].begin(), parts[k].end(), ')'))
                break;
            run += parts[k];
        }
        return out;
    }
};

built_key randomKey(std::mt19937& random)
{
    static char const* const names[] = {"A", "B", "Scope", "f", "m(int)", "g(::A::B)", "h(*)(::A)", "k(int)const",
                                        "Outer", "p(::A$x)"};
    static char const* const relatives[] = {"x", "y", "B::x", "f$x", "x(int)"};
    built_key k;
    // Between 10 and 25 parts, each with its own separator. The first one gets "::", so the key
    // starts at global scope.
    std::size_t const n = 10 + random() % 16;
    for (std::size_t i = 0; i < n; ++i) {
        std::string const name = names[random() % 10];
        // A function's members follow "$"; scopes follow "::".
        unsigned const kind = i > 0 ? random() % 8 : 7;
        // A single ":" ends a key part after the character that follows it.
        if (kind == 0) k.parts.push_back(":c" + name);
        else k.parts.push_back((kind == 1 || kind == 2 ? "$" : "::") + name);
    }
    k.separator = random() % 4 == 0 ? "$" : "::";
    k.relative = relatives[random() % 5];
    while (k.text().size() < 64) k.parts.push_back("::Filler");
    // Any filler was appended to the parts, in front of the separator, so the relative name still
    // ends the key.
    return k;
}

// A key sharing a prefix with k: parts dropped, renamed or added at the end,
// or one part changed in the middle.
built_key relatedKey(built_key k, std::mt19937& random)
{
    // These differ just inside or after the first parenthesis, so keys that share a long prefix
    // part at places where the nesting matters.
    static char const* const groups[] = {"::h(*)(::A)", "::h(::A)", "::h(*const)(::A)", "::h(*c)", "::h(*)"};
    // Looks for a part starting with "::h(" beyond the first one. If there is none, the search
    // stops at the last part, which case 3 then replaces.
    std::size_t group = 1;
    while (group + 1 < k.parts.size() && k.parts[group].compare(0, 4, "::h(") != 0) ++group;
    switch (random() % 5) {
    case 3: k.parts[group] = groups[random() % 5]; break;
    case 0: k.parts.resize(k.parts.size() - 1 - random() % 3); break;
    case 1: k.parts.push_back("::Inner"); k.parts.push_back("$q"); break;
    // Replaces any part but the first. "::Scope(" opens a parenthesis that is never closed, so the
    // separators after it yield no further candidates.
    case 2: k.parts[1 + random() % (k.parts.size() - 1)] = random() % 2 ? "::Scope(" : "$Scope"; break;
    default: k.relative = random() % 2 ? "y" : "x"; break;
    }
    while (k.text().size() < 64) k.parts.push_back("::Filler");
    return k;
}

// One candidate sequence's held candidates and the candidates passed over
// before each, and after the last.
struct held_run {
    texts held;
    // Holds one number more than held: the last one counts the candidates passed over between the
    // final hit and the end.
    std::vector<std::size_t> missed;
};

held_run expectedRun(built_key const& k)
{
    held_run run;
    std::size_t missed = 0;
    for (std::string const& c : k.candidates()) {
        if (!symbol_table.contains(c)) {
            ++missed;
            continue;
        }
        run.held.push_back(c);
        run.missed.push_back(missed);
        missed = 0;
    }
    run.missed.push_back(missed);
    return run;
}

// Steps the sequence to its next held candidate, recording what it yields.
bool stepHeld(candidateNames& names, held_run& run)
{
    // Starts from zero at each step, so the number stored belongs to this step alone.
    std::size_t missed = 0;
    std::string const& k = names.nextHeld(missed);
    // Recorded before the test for the end, so the final count is kept too and the layout matches
    // that of expectedRun().
    run.missed.push_back(missed);
    if (k.empty()) return false;
    EXPECT_TRUE(names.find() != symbol_table.end()) << k;
    run.held.push_back(k);
    return true;
}

TEST_F(NamesTest, CandidatesOfLongKeysFromPartsSharedBetweenSequences)
{
    // A fixed seed makes each run use the same keys, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        resetState();
        std::vector<built_key> keys(1, randomKey(random));
        // Picks from the growing list, so a key may be derived from one that was itself derived.
        // With the unrelated key added afterwards there are seven per round.
        for (int i = 0; i < 5; ++i) keys.push_back(relatedKey(keys[random() % keys.size()], random));
        keys.push_back(randomKey(random));
        for (built_key const& k : keys) {
            std::string const text = k.text();
            ASSERT_GE(text.size(), 64u) << text;
            EXPECT_EQ(k.candidates(), allCandidates(text, k.relative.size())) << text;
        }
        // Store some candidates of some keys, and keys with the same last
        // part at other lengths; once in a while a last part too common to
        // list.
        for (built_key const& k : keys) {
            texts const c = k.candidates();
            for (std::size_t i = 0; i < c.size(); ++i)
                if (random() % 5 == 0) symbol_table[c[i]];
            if (random() % 3 == 0) symbol_table["::Other" + std::to_string(random() % 40) + "::" + k.relative];
        }
        // Every tenth round stores twelve more keys ending in ::x.
        if (round % 10 == 9)
            for (int i = 0; i < 12; ++i) symbol_table["::Many" + std::to_string(i) + "::x"];

        // Sequences one after another, then two interleaved.
        for (built_key const& k : keys) {
            std::string const text = k.text();
            held_run found;
            candidateNames names(text, k.relative.size());
            while (stepHeld(names, found)) {}
            held_run const expected = expectedRun(k);
            EXPECT_EQ(expected.held, found.held) << text;
            EXPECT_EQ(expected.missed, found.missed) << text;
        }
        // Both picks may hit the same key, in which case two sequences over one text advance side
        // by side.
        built_key const& a = keys[random() % keys.size()];
        built_key const& b = keys[random() % keys.size()];
        // Named strings that outlive the two sequences declared after them.
        std::string const textA = a.text(), textB = b.text();
        candidateNames namesA(textA, a.relative.size()), namesB(textB, b.relative.size());
        held_run foundA, foundB;
        bool moreA = true, moreB = true;
        // The steps alternate until both have ended, so state shared between the sequences would
        // show up as a wrong result in one of them.
        while (moreA || moreB) {
            if (moreA) moreA = stepHeld(namesA, foundA);
            if (moreB) moreB = stepHeld(namesB, foundB);
        }
        EXPECT_EQ(expectedRun(a).held, foundA.held) << textA;
        EXPECT_EQ(expectedRun(a).missed, foundA.missed) << textA;
        EXPECT_EQ(expectedRun(b).held, foundB.held) << textB;
        EXPECT_EQ(expectedRun(b).missed, foundB.missed) << textB;
    }
}

// A sequence over a key read before yields, at every step, what a lookup of
// its remaining candidates gives then: the table and the using-directives
// change between sequences and within one, and sequences stop early or run
// inside another over the same key.
class replay_check {
public:
    // Both are kept by reference, so the generator and the pool must outlive the object. Sharing
    // the generator keeps the whole test on one random sequence.
    replay_check(std::mt19937& random, std::vector<std::string> const& pool) : random(random), pool(pool) {}

    void run(std::string const& key, std::size_t relative, int nesting)
    {
        std::vector<std::string> usings;
        // The directives are set aside while the candidates are listed, so scoped holds the scope
        // candidates alone. Those from directives depend on the list at each later step.
        usings.swap(var::usingScopes);
        texts const scoped = allCandidates(key, relative);
        usings.swap(var::usingScopes);
        std::string const tail = key.substr(key.size() - relative);
        candidateNames names(key, relative);
        // Both positions just move forward. A directive dropped and brought back at an index
        // already passed is therefore not expected again.
        std::size_t at = 0, usingAt = 0;  // candidates looked at so far
        for (;;) {
            if (random() % 4 == 0) change();
            if (random() % 12 == 0) return;
            // The inner run works on the same key and may change the table too, so the expectation
            // is computed after it. Nesting stops at 2, which bounds the recursion.
            if (nesting < 2 && random() % 10 == 0) run(key, relative, nesting + 1);
            // The scope candidates, then one per using-directive as it
            // stands when the sequence gets there.
            std::size_t expectedMissed = 0;
            std::string expected;
            while (expected.empty() && at < scoped.size()) {
                if (symbol_table.contains(scoped[at])) expected = scoped[at];
                else ++expectedMissed;
                ++at;
            }
            while (expected.empty() && usingAt < var::usingScopes.size()) {
                // A directive without an entry in the table yields no candidate, so it is not
                // counted as missed either.
                if (!findEntry(var::usingScopes[usingAt++])) continue;
                std::string const c = var::usingScopes[usingAt - 1] + "::" + tail;
                if (symbol_table.contains(c)) expected = c;
                else ++expectedMissed;
            }
            std::size_t missed = 0;
            std::string const& found = names.nextHeld(missed);
            // A failed ASSERT leaves just this function. The test itself checks HasFatalFailure()
            // after each run.
            ASSERT_EQ(expected, found) << key;
            ASSERT_EQ(expectedMissed, missed) << key << " at " << expected;
            if (found.empty()) return;
            // The key just returned may be erased here. find() must then agree with a fresh lookup
            // and give end(), not a position remembered from nextHeld().
            if (random() % 3 == 0) change();
            ASSERT_TRUE(names.find() == symbol_table.find(found)) << key << " at " << found;
        }
    }

private:
    // Stores or erases a candidate of some key, or brings in or drops the
    // using-directive.
    void change()
    {
        if (random() % 8 == 0) {
            if (var::usingScopes.empty()) var::usingScopes.push_back("::U");
            else var::usingScopes.clear();
            return;
        }
        std::string const& c = pool[random() % pool.size()];
        // Storing leaves an empty pointer under the key. That is enough, since the expectation
        // asks contains() and not for an entry.
        if (random() % 2) symbol_table[c];
        else symbol_table.erase(c);
    }

    std::mt19937& random;
    std::vector<std::string> const& pool;
};

TEST_F(NamesTest, RepeatedSequencesYieldWhatTheTableHoldsAtEachStep)
{
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        resetState();
        // ::A::B::x appears with the lengths 1 and 4, so sequences over the same text but with
        // different candidates take turns.
        std::vector<std::pair<std::string, std::size_t> > keys = {
            {"::A::B::x", 1}, {"::A::B::B::get$v", 1}, {"::A::f(::A::T,int)const$y", 1}, {"::A::B::x", 4}};
        built_key const long1 = randomKey(random);
        built_key const long2 = relatedKey(long1, random);
        for (built_key const& k : {long1, long2}) keys.emplace_back(k.text(), k.relative.size());
        std::vector<std::string> pool;
        for (auto const& k : keys) {
            for (std::string const& c : allCandidates(k.first, k.second)) pool.push_back(c);
            // The candidate that the directive ::U adds for this key, so change() can make
            // directive candidates held as well.
            pool.push_back("::U::" + k.first.substr(k.first.size() - k.second));
        }
        for (std::string const& c : pool)
            if (random() % 3 == 0) symbol_table[c];
        // Stored under its own key, which lets ::U yield candidates whenever change() switches the
        // directive on.
        stored(identifier("U", ORIGINAL_NAMESPACE_NAME));

        replay_check check(random, pool);
        // The table is not reset between these runs, so each one starts from what the earlier ones
        // stored and erased.
        for (int i = 0; i < 150; ++i) {
            auto const& k = keys[random() % keys.size()];
            check.run(k.first, k.second, 0);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
