// The declarator walks: names, suffixes, qualifier tokens and flags read
// from real token ranges.
#include "symbols/declarator.hpp"

#include "state/state.hpp"
#include "lex_helper.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/types.hpp"

#include "parse_state.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace boost::wave;

namespace {

// Runs the two declarator walks over lexed snippets and compares the name, suffix, qualifier
// tokens and flags they report with expected values. Each table row is lexed into its own source
// and walked with fresh outputs, and texts() flattens the qualifier list so that a row can state
// it as one string. Separate tests cover what a table cannot show: the position given to an
// inserted token, empty ranges, and the influence of types collected before the walk. Tests write
// to the global symbol_table and var::declTypes, so the fixture resets the parse state before and
// after each test.
void resetState() { resetParseStateWithBuiltins(); }

class DeclaratorTest : public ::testing::Test {
protected:
    void SetUp() override { resetState(); }
    void TearDown() override { resetState(); }
};

// Joins the token values with one blank between them, whatever the spacing in the source was; an
// empty list gives an empty string. The blank is added only once out holds text, so there is none
// at the front.
std::string texts(token_list const& tokens)
{
    std::string out;
    for (token_list::const_iterator it = tokens.begin(); it != tokens.end(); ++it) {
        if (!out.empty()) out += ' ';
        out += it->get_value().c_str();
    }
    return out;
}

// Stores the entry directly in symbol_table under its own name field, so the key and the entry
// agree. Call it after the fixture's reset and before the walk that is to find the class.
item_ptr storedClass(std::string const& text, int category)
{
    tarsk::token t(T_IDENTIFIER, tarsk::string_type(text.c_str()),
                   tarsk::position_type(tarsk::string_type("f.cpp"), 1, 1));
    item_ptr e(new symbolItem(t, role_other, 0));
    e->category = category;
    symbol_table[e->name] = e;
    return e;
}

// One row: the source, then what the walk must report. The flags are compared as a whole value, so
// an unexpected extra bit fails the row as well as a missing one.
struct declarator_case {
    char const* source;
    char const* name;
    char const* suffix;
    char const* qualifiers;
    int flags;
    unsigned nameToken;  // index of the token the start position is left on
};

TEST_F(DeclaratorTest, AnalyseDeclaratorTable)
{
    int const F = declarator_function, P = declarator_parenthesised, C = declarator_conversion;
    // Token numbers count from 0: in "(*pf)(int, char)" the parenthesis is 0, the star 1 and pf 2,
    // so start must end on 2. A closed bound leaves only its "]" among the qualifiers, while the
    // unclosed "a[10" puts "[10" in the suffix and leaves the qualifiers empty. For "f(int x)" the
    // parameter text goes to the suffix without blanks, and the qualifiers read "( void )" as they
    // do for "f()".
    declarator_case const cases[] = {
        {"*p", "p", "", "*", 0, 1},
        {"&r", "r", "", "&", 0, 1},
        {"* const p", "p", "", "* const", 0, 2},
        {"a[10]", "a", "", "]", 0, 0},
        {"a[10", "a", "[10", "", 0, 0},
        {"a[2][3]", "a", "", "] ]", 0, 0},
        {"(*pf)(int, char)", "pf", "", "( * ) ( int , char )", P, 2},
        {"(*pf)(int a, int b)", "pf", "", "( * ) ( int a , int b )", P, 2},
        {"(*pf)", "pf", "", "( * )", P, 2},
        {"f()", "f", "", "( void )", F, 0},
        {"f(int x)", "f", "intx", "( void )", F, 0},
        {"(x)", "x", "", "( )", P, 1},
        {"(::x)", "::x", "", "( )", P, 2},
        {"operator const char*", "operator char const*", "", "", F, 0},
        {"operator*", "operator *", "", "", F, 0},
        {"operator*() const", "operator *", "", "( void ) const", F, 0},
        {"operator int", "operator int", "", "", F | C, 0},
        {"operator Foo", "operator Foo", "", "", F | C, 1},
        // A pointer to member: the class is a qualifier, not the name.
        {"S::*pm", "pm", "", "S :: *", 0, 3},
        {"A::B::* const p", "p", "", "A :: B :: * const", 0, 6},
    };
    for (declarator_case const& c : cases) {
        SCOPED_TRACE(c.source);
        lexed_source src(c.source);
        // The walk moves the iterator it is given, so it gets a copy; src.first keeps marking the
        // beginning.
        tarsk::tarsk_iterator start = src.first;
        std::string name, suffix;
        token_list qualifiers;
        int flags = analyseDeclarator(start, src.last, name, suffix, qualifiers);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.suffix, suffix);
        EXPECT_EQ(c.qualifiers, texts(qualifiers));
        EXPECT_EQ(c.flags, flags);
        EXPECT_EQ(c.nameToken, start.index);
    }
}

TEST_F(DeclaratorTest, EmptyParameterListGetsVoidAtTheParenthesis)
{
    lexed_source src("f(  )");
    tarsk::tarsk_iterator start = src.first;
    std::string name, suffix;
    token_list qualifiers;
    analyseDeclarator(start, src.last, name, suffix, qualifiers);
    // Has to be an ASSERT: the lines below step to the second element and dereference it, which a
    // shorter list would not allow.
    ASSERT_EQ(3u, qualifiers.size());
    token_list::const_iterator v = ++qualifiers.begin();
    // The source has no void, so this token was made by the walk. It takes the column of token 1,
    // the opening parenthesis, and not that of the blanks or of the closing one.
    EXPECT_EQ(T_VOID, v->id());
    EXPECT_EQ(src.at(1)->get_position().get_column(), v->get_position().get_column());
    // The other qualifiers are the source's own tokens.
    EXPECT_TRUE(qualifiers.front().same_record(*src.at(1)));
}

TEST_F(DeclaratorTest, EmptyRangeYieldsNothing)
{
    lexed_source src("x");
    tarsk::tarsk_iterator start = src.first;
    // Filled in beforehand, so that a walk which cleared its outputs would show up; empty strings
    // could not tell the difference.
    std::string name = "n", suffix = "s";
    token_list qualifiers;
    // src.first serves as both ends: x has been lexed but lies outside the range, and start must
    // stay on it.
    EXPECT_EQ(0, analyseDeclarator(start, src.first, name, suffix, qualifiers));
    EXPECT_EQ("n", name);  // outputs are appended to
    EXPECT_EQ("s", suffix);
    EXPECT_TRUE(qualifiers.empty());
    EXPECT_EQ(src.first, start);
}

TEST_F(DeclaratorTest, GroupWithoutNameLeavesStartAtEnd)
{
    lexed_source src("(*)");
    tarsk::tarsk_iterator start = src.first;
    std::string name, suffix;
    token_list qualifiers;
    EXPECT_EQ(declarator_parenthesised, analyseDeclarator(start, src.last, name, suffix, qualifiers));
    EXPECT_EQ("", name);
    EXPECT_EQ(src.first, start);  // a group with a star moves nothing

    lexed_source plain("()");
    start = plain.first;
    // The variables are used a second time and the walk appends to them, so what "(*)" left behind
    // has to go first.
    name.clear();
    qualifiers.clear();
    analyseDeclarator(start, plain.last, name, suffix, qualifiers);
    EXPECT_TRUE(start == plain.last);  // a group without star and without name
}

// Has no suffix and no token number, unlike declarator_case, since this walk is called without a
// suffix output and the tests do not look at where it stops.
struct function_case {
    char const* source;
    char const* name;
    char const* qualifiers;
    int flags;
};

TEST_F(DeclaratorTest, AnalyseFunctionDeclaratorTable)
{
    int const K = declarator_const_member, C = declarator_conversion;
    // Makes B a stored class name for the row "f(B b) const"; it has to be in the table before
    // that row is walked.
    storedClass("B", CLASS_NAME);
    // The const flag depends on where const stands: after the parameter list it gives K, as in
    // "f() const", while in "f(const int a)" it belongs to the parameter and gives 0. Parameter
    // lists do not appear among the qualifiers here: "*f(int)" yields just "*", where
    // analyseDeclarator gives "( void )" for "f()".
    function_case const cases[] = {
        {"A::f(int x) const", "A::f", "", K},
        {"f() const", "f", "", K},
        {"f(const int a)", "f", "", 0},
        {"f(B b) const", "f", "", K},
        {"*f(int)", "f", "*", 0},
        {"&f()", "f", "&", 0},
        {"operator int()", "operator int", "", C},
        {"operator Foo() const", "operator Foo", "", C | K},
        {"operator char*()", "operator char*", "", C},
        {"operator const char*()", "operator char const*", "", 0},
        {"operator==(A const& a) const", "operator ==", "", K},
        // No identifier names an operator: its parameter list completes it.
        {"operator*() const", "operator *", "", K},
        {"operator*()", "operator *", "", 0},
        {"operator->() const", "operator ->", "", K},
        {"operator bool() const", "operator bool", "", C | K},
        {"A::~A()", "A::~A", "", 0},
    };
    for (function_case const& c : cases) {
        SCOPED_TRACE(c.source);
        lexed_source src(c.source);
        std::string name;
        token_list qualifiers;
        int flags = analyseFunctionDeclarator(src.first, src.last, name, qualifiers);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.qualifiers, texts(qualifiers));
        EXPECT_EQ(c.flags, flags);
    }
}

TEST_F(DeclaratorTest, TypedefFlagComesFromTheCollectedTypes)
{
    lexed_source specifiers("typedef");
    // The snippets below contain no typedef, so the flag can only come from this entry, which is
    // built from a lexed typedef token and is the first in var::declTypes.
    var::declTypes.push_back(item_ptr(new symbolItem(*specifiers.first, role_other, 0)));
    for (char const* source : {"F(int)", "*G()", "x"}) {
        SCOPED_TRACE(source);
        lexed_source src(source);
        std::string name;
        token_list qualifiers;
        // Masked with the one flag, so other bits the walk may set do not matter here.
        EXPECT_TRUE(analyseFunctionDeclarator(src.first, src.last, name, qualifiers) & declarator_typedef);
    }

    // A typedef that is not the first collected type does not count.
    var::declTypes.insert(var::declTypes.begin(), findEntry("int"));
    lexed_source src("F(int)");
    std::string name;
    token_list qualifiers;
    EXPECT_FALSE(analyseFunctionDeclarator(src.first, src.last, name, qualifiers) & declarator_typedef);
}

TEST_F(DeclaratorTest, FunctionWalkOnEmptyRange)
{
    lexed_source src("f()");
    std::string name;
    token_list qualifiers;
    // The range is empty although "f()" was lexed, so neither the name nor the parentheses may be
    // read past the end.
    EXPECT_EQ(0, analyseFunctionDeclarator(src.first, src.first, name, qualifiers));
    EXPECT_EQ("", name);
    EXPECT_TRUE(qualifiers.empty());
}

}  // namespace
