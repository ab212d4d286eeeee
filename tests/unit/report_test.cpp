// The symbol report: line layout per kind of entry, filtering and order.
#include "driver/report.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/types.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace boost::wave;

namespace {

// The defaults suit declarator tokens, whose own position shows in none of the expected lines; a
// test passes line and column when the entry's position is part of what it checks.
tarsk::token makeToken(token_id id, std::string const& text, int line = 1, int column = 1,
                       char const* file = "f.cpp")
{
    return tarsk::token(id, tarsk::string_type(text.c_str()),
                        tarsk::position_type(tarsk::string_type(file), line, column));
}

// Sets token, role and category but leaves the state as the constructor made it, so a test that
// needs a defined entry must assign state_defined itself.
item_ptr entry(token_id id, std::string const& text, int category, int role, int line, int column)
{
    item_ptr e(new symbolItem(makeToken(id, text, line, column), role, 0));
    e->category = category;
    return e;
}

// The text goes into the token only. Tests choose the table key separately, so the two may differ.
item_ptr identifier(std::string const& text, int category, int role = role_other, int line = 1, int column = 1)
{
    return entry(T_IDENTIFIER, text, category, role, line, column);
}

std::string report()
{
    std::ostringstream out;
    reportSymbols(out);
    return out.str();
}

// The table is shared by the whole process, so it is emptied before each test to drop entries left
// by others and again afterwards to leave none behind.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { symbol_table.clear(); }
    void TearDown() override { symbol_table.clear(); }
};

TEST_F(ReportTest, EmptyTableWritesNothing) { EXPECT_EQ("", report()); }

// One table entry and the exact text expected for it. The report prints the key, not the token's
// text: the class whose token is "A" is stored under "k" and prints as "k: CLASS_NAME".
struct line_case {
    char const* what;
    char const* key;
    item_ptr e;
    char const* line;  // "" when the entry is not printed
};

TEST_F(ReportTest, OneLinePerKindOfEntry)
{
    // Serves twice: as the type of k, where it prints as "int", and as a table entry of its own,
    // which prints nothing because its state is not state_defined.
    item_ptr intType = entry(T_INT, "int", IDENTIFIER, role_keyword, 1, 1);
    item_ptr intConst = entry(T_INT, "int", IDENTIFIER, role_keyword, 1, 1);
    // This const belongs to the type, the & added to ref below to the entry. The type's
    // declarators come first, which gives "int const&".
    intConst->declarator.push_back(makeToken(T_CONST, "const"));
    item_ptr classA = identifier("A", CLASS_NAME, role_other, 1, 7);

    item_ptr k = identifier("k", IDENTIFIER, role_other, 3, 5);
    k->set_type(intType);
    item_ptr untyped = identifier("x", IDENTIFIER, role_parameter, 4, 12);
    item_ptr ref = identifier("r", IDENTIFIER, role_member, 2, 3);
    ref->set_type(intConst);
    ref->declarator.push_back(makeToken(T_AND, "&"));
    item_ptr typedefT = identifier("T", TYPEDEF_NAME, role_typedef_name, 2, 9);
    // While this case runs the table holds the typedef alone, so the "::A" in its line has to come
    // from the linked class entry and not from a lookup by key.
    typedefT->set_type(classA);
    typedefT->declarator.push_back(makeToken(T_CONST, "const"));
    typedefT->declarator.push_back(makeToken(T_STAR, "*"));
    item_ptr bareTypedef = identifier("U", TYPEDEF_NAME, role_typedef_name, 6, 2);
    item_ptr keyword2 = entry(T_INT, "int", IDENTIFIER, role_keyword, 1, 1);
    // Apart from the key, the state is the only difference from intType, and it turns no output
    // into the short keyword line, which has no position.
    keyword2->state = state_defined;
    item_ptr keywordClass = identifier("K", CLASS_NAME, role_keyword, 8, 8);
    keywordClass->state = state_defined;
    // 9 stands for a category the report has no name for: it prints UNKNOWN, or KEYWORD when the
    // role is role_keyword, as in the next entry.
    item_ptr oddCategory = identifier("o", 9, role_other, 7, 1);
    item_ptr oddKeyword = identifier("q", 9, role_keyword, 7, 2);
    oddKeyword->state = state_defined;
    // The category is IDENTIFIER, yet UNKNOWN is expected, because the token id is not
    // T_IDENTIFIER.
    item_ptr op = entry(T_OPERATOR, "operator", IDENTIFIER, role_method, 5, 3);
    item_ptr internal = identifier("I", CLASS_NAME, role_internal, 1, 1);
    item_ptr internalId = identifier("i", IDENTIFIER, role_internal, 1, 1);
    // Roles 14 and -1 lie on either side of the known role texts. Both must leave the role field
    // empty while the rest of the line prints as usual.
    item_ptr badRole = identifier("b", IDENTIFIER, 14, 9, 9);
    item_ptr negativeRole = identifier("n", IDENTIFIER, -1, 9, 8);
    // Built directly because identifier() has no parameter for the file name.
    item_ptr otherFile(new symbolItem(makeToken(T_IDENTIFIER, "h", 12, 40, "dir/h.hpp"), role_other, 0));
    otherFile->category = NAMESPACE_ALIAS;

    std::vector<line_case> const cases = {
        {"identifier with a type", "k", k, "k: int: IDENTIFIER: other: : (f.cpp:3,5)\n"},
        {"identifier without a type", "::x", untyped, "::x: : IDENTIFIER: parameter: : (f.cpp:4,12)\n"},
        {"type and entry declarators", "::r", ref, "::r: int const&: IDENTIFIER: member: : (f.cpp:2,3)\n"},
        {"class", "k", classA, "k: CLASS_NAME: : : (f.cpp:1,7)\n"},
        {"enumeration", "::E", identifier("E", ENUM_NAME, role_enum_name, 2, 6), "::E: ENUM_NAME: : : (f.cpp:2,6)\n"},
        {"namespace", "::N", identifier("N", ORIGINAL_NAMESPACE_NAME, role_other, 1, 11),
         "::N: ORIGINAL_NAMESPACE_NAME: : : (f.cpp:1,11)\n"},
        {"template", "::V", identifier("V", TEMPLATE_NAME, role_other, 3, 1), "::V: TEMPLATE_NAME: : : (f.cpp:3,1)\n"},
        {"namespace alias in another file", "::h", otherFile, "::h: NAMESPACE_ALIAS: : : (dir/h.hpp:12,40)\n"},
        {"typedef with its type", "::T", typedefT, "::T: TYPEDEF_NAME: : ::A const*: (f.cpp:2,9)\n"},
        {"typedef without a type", "::U", bareTypedef, "::U: TYPEDEF_NAME: : : (f.cpp:6,2)\n"},
        {"keyword of state 2", "k", keyword2, "k: KEYWORD: : \n"},
        {"keyword-role class of state 2", "::K", keywordClass, "::K: CLASS_NAME: : \n"},
        {"identifier of another category", "::o", oddCategory, "::o: UNKNOWN: : : (f.cpp:7,1)\n"},
        {"keyword role of another category", "::q", oddKeyword, "::q: KEYWORD: : \n"},
        {"non-identifier token", "::A::operator", op, "::A::operator: UNKNOWN: : : (f.cpp:5,3)\n"},
        {"role beyond the texts", "::b", badRole, "::b: : IDENTIFIER: : : (f.cpp:9,9)\n"},
        {"negative role", "::n", negativeRole, "::n: : IDENTIFIER: : : (f.cpp:9,8)\n"},
        {"built-in of state 1", "int", intType, ""},
        {"internal class", "::I", internal, ""},
        {"internal identifier", "::i", internalId, ""},
        {"empty pointer", "::empty", item_ptr(), ""},
    };
    for (line_case const& c : cases) {
        // Each case starts from an empty table, so the report holds at most the one line under
        // test.
        symbol_table.clear();
        symbol_table[c.key] = c.e;
        EXPECT_EQ(c.line, report()) << c.what;
    }
}

TEST_F(ReportTest, WholeTableInKeyOrderWithBuiltinsHidden)
{
    // Has to come first, since the findEntry calls below look up built-in entries.
    enterBuiltinTypes();
    item_ptr a = identifier("A", CLASS_NAME, role_other, 1, 7);
    symbol_table["::A"] = a;
    item_ptr f = identifier("f()", IDENTIFIER, role_method, 2, 10);
    f->set_scope(a);
    f->set_type(findEntry("int"));
    // The const after "int" in the expected line comes from this token; the one in "f()const" is
    // just part of the key.
    f->declarator.push_back(makeToken(T_CONST, "const"));
    symbol_table["::A::f()const"] = f;
    item_ptr x = identifier("x", IDENTIFIER, role_parameter, 2, 16);
    x->set_type(findEntry("unsigned int"));
    symbol_table["::A::f()const$x"] = x;
    // Subscripting alone creates the key with a null entry, which the report must pass over
    // without a line.
    symbol_table["::$gap"];
    item_ptr b = identifier("B", CLASS_NAME, role_other, 5, 1);
    symbol_table["::B"] = b;
    // Changes the entry held in the table, so void alone among the built-ins is printed. It comes
    // last although it was entered first, because ':' sorts before 'v'.
    findEntry("void")->state = state_defined;

    EXPECT_EQ("::A: CLASS_NAME: : : (f.cpp:1,7)\n"
              "::A::f()const: int const: IDENTIFIER: method: : (f.cpp:2,10)\n"
              "::A::f()const$x: unsigned int: IDENTIFIER: parameter: : (f.cpp:2,16)\n"
              "::B: CLASS_NAME: : : (f.cpp:5,1)\n"
              "void: KEYWORD: : \n",
              report());
}

TEST_F(ReportTest, DefaultStreamIsStandardError)
{
    symbol_table["::A"] = identifier("A", CLASS_NAME, role_other, 1, 7);
    std::ostringstream captured;
    // std::cerr must get its own buffer back before captured is destroyed, or later writes would
    // go to a dead buffer. Restoring it ahead of the checks also lets their failure messages
    // through.
    std::streambuf* previous = std::cerr.rdbuf(captured.rdbuf());
    reportSymbols();
    std::cerr.rdbuf(previous);
    EXPECT_EQ("::A: CLASS_NAME: : : (f.cpp:1,7)\n", captured.str());
    // The report only reads.
    EXPECT_EQ(1u, symbol_table.size());
}

// A const token is preceded by a space and other tokens are joined directly: ( * const ) becomes
// "(* const)". The last case shows that the token id decides, since an identifier spelled "const"
// gets no space.
TEST_F(ReportTest, DeclaratorText)
{
    struct {
        std::vector<std::pair<token_id, char const*>> tokens;
        char const* expected;
    } const cases[] = {
        {{}, ""},
        {{{T_CONST, "const"}}, " const"},
        {{{T_AND, "&"}, {T_STAR, "*"}}, "&*"},
        {{{T_LEFTPAREN, "("}, {T_STAR, "*"}, {T_CONST, "const"}, {T_RIGHTPAREN, ")"}}, "(* const)"},
        {{{T_CONST, "const"}, {T_CONST, "const"}, {T_AND, "&"}}, " const const&"},
        {{{T_IDENTIFIER, "const"}}, "const"},
    };
    for (auto const& c : cases) {
        token_list tokens;
        for (auto const& t : c.tokens) tokens.push_back(makeToken(t.first, t.second));
        EXPECT_EQ(c.expected, declarator_text(tokens));
    }
}

}  // namespace
