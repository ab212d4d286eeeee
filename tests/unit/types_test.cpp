// Built-in types, type specifier texts, type lookup and typedef resolution.
#include "symbols/types.hpp"
#include "symbols/builtin_names.hpp"
#include "symbols/names.hpp"

#include "lex_helper.hpp"

#include "parse_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace boost::wave;

namespace {

// Checks the type side of the symbol table: which entries the built-in types get, what text a run
// of specifier tokens gives, and how a key leads to an entry. Helpers build items by hand and
// store them under their own names, so a test can set up classes, templates and typedefs without
// parsing declarations. Sources are lexed where token ranges or positions matter. The table and
// the lists in var are global, so the fixture resets them around each test. Calls such as findType
// and findTemplateInstance may add entries, which is why many tests compare table sizes as well as
// results.
tarsk::token makeToken(token_id id, std::string const& text)
{
    return tarsk::token(id, tarsk::string_type(text.c_str()),
                        tarsk::position_type(tarsk::string_type("f.cpp"), 1, 1));
}

// The item's name, later used as its table key, is the qualified form: "A" alone gives "::A", and
// "f()" with A as scope gives "::A::f()". The item is not in the table until it goes through
// stored().
item_ptr identifier(std::string const& text, int category = IDENTIFIER, item_ptr const& scope = item_ptr(),
                    int role = role_other)
{
    item_ptr e(new symbolItem(makeToken(T_IDENTIFIER, text), role, 0));
    e->category = category;
    if (scope) e->set_scope(scope);
    return e;
}

item_ptr stored(item_ptr const& e)
{
    // The key is the name at this moment, so scope and name must be final before the call. An
    // entry already under that key is replaced.
    symbol_table[e->name] = e;
    return e;
}

std::string textOf(tarsk::token const& t) { return std::string(t.get_value().c_str()); }

void resetState() { resetParseState(); }

bool atEnd(table_iterator const& it) { return it == symbol_table.end(); }

// Tests count table entries from zero and push onto var::scopes, var::declTypes and
// var::declSpecifiers without undoing it, so they rely on the reset before and after each one.
class TypesTest : public ::testing::Test {
protected:
    void SetUp() override { resetState(); }
    void TearDown() override { resetState(); }
};

TEST_F(TypesTest, BuiltinEntries)
{
    // Several spellings share one token id: "unsigned short int" is T_INT because of its last
    // word, while "long int" is T_LONG. The full spelling survives only in the token text and the
    // key. Keys have no leading "::", unlike those of named types.
    struct {
        char const* name;
        token_id id;
    } const expected[] = {
        {"char", T_CHAR},           {"unsigned char", T_CHAR},      {"signed char", T_CHAR},
        {"wchar_t", T_WCHART},      {"bool", T_BOOL},               {"short", T_SHORT},
        {"unsigned short", T_SHORT}, {"signed short", T_SHORT},     {"int", T_INT},
        {"unsigned int", T_INT},    {"signed int", T_INT},          {"short int", T_INT},
        {"signed short int", T_INT}, {"unsigned short int", T_INT}, {"long", T_LONG},
        {"unsigned long", T_LONG},  {"signed long", T_LONG},        {"long int", T_LONG},
        {"unsigned long int", T_LONG}, {"long long", T_LONG},       {"long long int", T_LONG},
        {"signed long int", T_LONG}, {"signed", T_SIGNED},          {"unsigned", T_UNSIGNED},
        {"float", T_FLOAT},         {"double", T_DOUBLE},           {"long double", T_DOUBLE},
        {"void", T_VOID},           {"...", T_ELLIPSIS},
    };
    // Whatever was stored under a built-in name is replaced.
    symbol_table["int"] = identifier("int");
    enterBuiltinTypes();
    // The table started with just "int", which is among the 29 expected names. A total of 29
    // therefore shows that the old entry was overwritten and that nothing beyond the list was
    // added.
    ASSERT_EQ(29u, symbol_table.size());
    for (auto const& b : expected) {
        item_ptr e = findEntry(b.name);
        ASSERT_TRUE(e) << b.name;
        EXPECT_EQ(b.id, e->token.id()) << b.name;
        EXPECT_EQ(b.name, textOf(e->token)) << b.name;
        EXPECT_STREQ(b.name, e->name);
        EXPECT_EQ(role_keyword, e->role) << b.name;
        EXPECT_EQ(state_declared, e->state) << b.name;
        EXPECT_EQ(-1, e->tag) << b.name;
        EXPECT_EQ("", std::string(e->token.get_position().get_file().c_str())) << b.name;
        EXPECT_EQ(1u, e->token.get_position().get_line()) << b.name;
        EXPECT_EQ(1u, e->token.get_position().get_column()) << b.name;
    }
    // The table does not cover all built-in spellings: isBuiltinTypeName accepts this one although
    // it has no entry.
    EXPECT_FALSE(findEntry("unsigned long long"));

    // A second set-up makes fresh entries under the same keys.
    item_ptr before = findEntry("int");
    enterBuiltinTypes();
    EXPECT_EQ(29u, symbol_table.size());
    // Compares pointers, since both entries have the same contents. An item_ptr taken before a
    // second set-up no longer refers to what the table holds.
    EXPECT_NE(before, findEntry("int"));
}

TEST_F(TypesTest, IsBuiltinTypeName)
{
    // One trailing " const" with exactly one space is allowed, and the rest must be a known
    // spelling: "signed long long int const" passes through "signed long long int". Two spaces, a
    // leading const or const alone fail. "..." has a table entry but is not a type name. The
    // built-in entries are not set up here, so the answers do not depend on them.
    struct {
        char const* text;
        bool expected;
    } const cases[] = {
        {"int", true},
        {"int const", true},
        {"unsigned long long", true},
        {"signed long long int const", true},
        {"wchar_t const", true},
        {"long double", true},
        {"void", true},
        {"intconst", false},
        {"...", false},
        {"... const", false},
        {"const", false},
        {"const int", false},
        {"int  const", false},
        {"long long long", false},
        {"Int", false},
        {"", false},
        {"::int", false},
    };
    for (auto const& c : cases) EXPECT_EQ(c.expected, isBuiltinTypeName(c.text)) << c.text;
}

struct specifier_case {
    char const* source;
    unsigned count;  // tokens in the range; 0 for all
    char const* text;
    // Counts the type as written, without the scope prefix put in front: "::std::string" has 13
    // characters but a length of 11.
    std::size_t length;
    // This is the last token of the type, not the one after it. For "const int & r" it is 1, the
    // int, although the & at index 2 has also been read into the qualifiers.
    unsigned firstAfter;  // index of the token first ends on
    std::vector<std::string> qualifiers;
};

TEST_F(TypesTest, TypeSpecifierText)
{
    // Spacing depends on the pair of words: "long double" keeps its space, while "int long" and
    // "unsigned double" are joined. A const before or after the type goes to the qualifiers along
    // with & and *, but static and volatile appear in neither output. With volatile alone there is
    // no type, so the text is empty and first stays at 0.
    std::vector<specifier_case> const cases = {
        {"long double x", 2, "long double", 11, 1, {}},
        {"unsigned char", 0, "unsigned char", 13, 1, {}},
        {"int long", 0, "intlong", 7, 1, {}},
        {"unsigned long int", 0, "unsigned long int", 17, 2, {}},
        {"signed short int", 0, "signed short int", 16, 2, {}},
        {"short wchar_t", 0, "short wchar_t", 13, 1, {}},
        {"double long", 0, "doublelong", 10, 1, {}},
        {"unsigned double", 0, "unsigneddouble", 14, 1, {}},
        {"const int & r", 3, "int", 3, 1, {"const", "&"}},
        {"const int * p", 3, "int", 3, 1, {"const", "*"}},
        {"std::string const & s", 4 + 1, "::std::string", 11, 2, {"const", "&"}},
        {"A < int > :: B", 0, "::A<int>::B", 9, 5, {}},
        {"int ( x )", 0, "int", 3, 0, {}},
        {"( int )", 0, "int", 3, 1, {}},
        {"struct S { int x ; }", 0, "::S", 1, 1, {}},
        {"static bool", 0, "bool", 4, 1, {}},
        {"volatile", 0, "", 0, 0, {}},
    };
    for (specifier_case const& c : cases) {
        lexed_source src(c.source);
        tarsk::tarsk_iterator first = src.first;
        // The range is half open, so a count of 2 for "long double x" ends at x and keeps the
        // declared name out of the type text.
        tarsk::tarsk_iterator const last = c.count ? src.at(c.count) : src.last;
        token_list qualifiers;
        // A value no case expects, so the 0 for "volatile" shows that length is written even when
        // no type is found.
        std::size_t length = 99;
        std::string text = typeSpecifierText(first, last, qualifiers, length);
        EXPECT_EQ(c.text, text) << c.source;
        EXPECT_EQ(c.length, length) << c.source;
        EXPECT_EQ(c.firstAfter, first.index) << c.source;
        std::vector<std::string> got;
        for (tarsk::token const& t : qualifiers) got.push_back(textOf(t));
        EXPECT_EQ(c.qualifiers, got) << c.source;
        EXPECT_TRUE(var::declTypes.empty()) << c.source;
    }
}

TEST_F(TypesTest, TypeSpecifierTextQualifiesNamedTypesFromTheScope)
{
    item_ptr n = identifier("N", ORIGINAL_NAMESPACE_NAME);
    // The innermost scope supplies the prefix, giving "::N::std::string" where an empty scope list
    // gives "::std::string". The length stays 11, because the prefix is not counted.
    var::scopes.push_back(n);
    lexed_source src("std::string const &");
    tarsk::tarsk_iterator first = src.first;
    token_list qualifiers;
    std::size_t length = 0;
    EXPECT_EQ("::N::std::string", typeSpecifierText(first, src.last, qualifiers, length));
    EXPECT_EQ(11u, length);
    ASSERT_EQ(2u, qualifiers.size());
    EXPECT_EQ(T_CONST, qualifiers.front().id());
    EXPECT_EQ(T_AND, qualifiers.back().id());

    // Built-in words are not qualified.
    lexed_source words("unsigned int");
    first = words.first;
    // N is still on the scope list here, so the missing prefix comes from the words themselves and
    // not from an empty scope.
    EXPECT_EQ("unsigned int", typeSpecifierText(first, words.last, qualifiers, length));
}

TEST_F(TypesTest, TypeSpecifierTextRecordsTypedef)
{
    // The typedef keyword changes neither the text nor the position of the type. It is kept as an
    // item in var::declTypes, where resolveTypedef later looks for it to tell that a typedef is
    // being declared.
    lexed_source src("const typedef int");
    tarsk::tarsk_iterator first = src.first;
    token_list qualifiers;
    std::size_t length = 0;
    EXPECT_EQ("int", typeSpecifierText(first, src.last, qualifiers, length));
    ASSERT_EQ(1u, var::declTypes.size());
    item_ptr t = var::declTypes.front();
    EXPECT_EQ(T_TYPEDEF, t->token.id());
    EXPECT_EQ(role_other, t->role);
    EXPECT_EQ(1, t->tag);
    EXPECT_STREQ("typedef", t->name);
}

TEST_F(TypesTest, TypeSpecifierTextTakesTheTokenAtLastAsFirstPredecessor)
{
    lexed_source src("int long");
    tarsk::tarsk_iterator first = src.first;
    token_list qualifiers;
    std::size_t length = 0;
    // The range holds only "int", yet the text starts with a space. Before the first token is
    // read, the token at last, here "long", stands in as its predecessor, and "long" followed by
    // "int" takes a space. Hence " int" with length 4. It also means last must refer to a token
    // that can be read.
    EXPECT_EQ(" int", typeSpecifierText(first, src.at(1), qualifiers, length));
    EXPECT_EQ(4u, length);
}

TEST_F(TypesTest, FindTypeMakesConstCopies)
{
    enterBuiltinTypes();
    lexed_source src("int x ;\nint const y ;");
    tarsk::tarsk_iterator const pos = src.at(4);  // "const", line 2 column 5

    table_iterator plain = findType("int", pos);
    ASSERT_FALSE(atEnd(plain));
    EXPECT_EQ("int", plain.key());

    std::size_t const size = symbol_table.size();
    // The miss on "int const" leads to the entry for "int", which is copied, given the const token
    // and stored under the full key.
    table_iterator it = findType("int const", pos);
    ASSERT_FALSE(atEnd(it));
    EXPECT_EQ("int const", it.key());
    item_ptr copy = it.value();
    item_ptr base = findEntry("int");
    EXPECT_NE(base, copy);
    // Key and name differ on purpose: the key carries the const, while the name remains that of
    // the base type. Storing this copy by its name would overwrite the plain entry.
    EXPECT_STREQ("int", copy->name);
    EXPECT_EQ(T_INT, copy->token.id());
    EXPECT_EQ(role_keyword, copy->role);
    EXPECT_EQ(2u, copy->token.get_position().get_line());
    EXPECT_EQ(5u, copy->token.get_position().get_column());
    // The copy took its position from pos. The base still has its own position and an empty
    // declarator, so the two share neither.
    EXPECT_EQ(1u, base->token.get_position().get_line());
    EXPECT_EQ(1u, base->token.get_position().get_column());
    ASSERT_EQ(1u, copy->declarator.size());
    EXPECT_EQ(T_CONST, copy->declarator.front().id());
    EXPECT_EQ("const", textOf(copy->declarator.front()));
    EXPECT_EQ(2u, copy->declarator.front().get_position().get_line());
    EXPECT_TRUE(base->declarator.empty());
    EXPECT_EQ(size + 1, symbol_table.size());

    // Found there the next time.
    table_iterator again = findType("int const", pos);
    EXPECT_EQ(copy, again.value());
    EXPECT_EQ(size + 1, symbol_table.size());
}

TEST_F(TypesTest, FindTypeOfNamedConstTypes)
{
    lexed_source src("A x ;");
    tarsk::tarsk_iterator const pos = src.at(0);

    EXPECT_TRUE(atEnd(findType("::A const", pos)));
    // A failed lookup must not leave an empty slot behind, as indexing the table with the key
    // would.
    EXPECT_EQ(0u, symbol_table.size());

    item_ptr a = stored(identifier("A", CLASS_NAME));
    table_iterator it = findType("::A const", pos);
    ASSERT_FALSE(atEnd(it));
    EXPECT_EQ("::A const", it.key());
    EXPECT_STREQ("::A", it.value()->name);
    EXPECT_EQ(CLASS_NAME, it.value()->category);

    // Without a space before const.
    stored(identifier("f()", IDENTIFIER, a));
    it = findType("::A::f()const", pos);
    ASSERT_FALSE(atEnd(it));
    EXPECT_STREQ("::A::f()", it.value()->name);

    // An empty pointer under the key counts as absent.
    symbol_table["::A::g const"];
    EXPECT_TRUE(atEnd(findType("::A::g const", pos)));
    symbol_table["::A"] = item_ptr();
    EXPECT_TRUE(atEnd(findType("::A", pos)));

    // Neither const nor template-id: absent.
    EXPECT_TRUE(atEnd(findType("::Z", pos)));
}

TEST_F(TypesTest, FindTypeFallsBackToTemplateInstances)
{
    lexed_source src("v < int > x ;");
    stored(identifier("v", TEMPLATE_NAME));
    // No "::v<int>" is stored beforehand. The plain lookup fails, and the instance is made from
    // the key, which ends in a template argument list.
    table_iterator it = findType("::v<int>", src.at(4));
    ASSERT_FALSE(atEnd(it));
    EXPECT_EQ("::v<int>", it.key());
    EXPECT_EQ(CLASS_NAME, it.value()->category);
}

TEST_F(TypesTest, FindTypeOfAConstInstanceMakesThePlainInstanceOfADeclaredTemplate)
{
    lexed_source src("void f ( const v < int > & a ) ;");
    EXPECT_TRUE(atEnd(findType("::v<int>const", src.at(4))))
        << "no template ::v: nothing is made";
    EXPECT_EQ(0u, symbol_table.size());

    stored(identifier("v", TEMPLATE_NAME));
    // Two entries result: the plain instance "::v<int>", made first because the const copy needs a
    // base, and the copy under "::v<int>const". The template must be declared here, whereas
    // findTemplateInstance called directly makes "::B<int>" with no template ::B in the table.
    table_iterator it = findType("::v<int>const", src.at(4));
    ASSERT_FALSE(atEnd(it));
    EXPECT_EQ("::v<int>const", it.key());
    EXPECT_STREQ("::v<int>", it.value()->name);
    ASSERT_EQ(1u, it.value()->declarator.size());
    EXPECT_FALSE(atEnd(symbol_table.find("::v<int>")));
}

struct instance_case {
    char const* what;
    char const* key;
    char const* name;  // "" when no instance is made
    // Token text of the instance: the key without its scope, so "::N::vector<int>" gives
    // "vector<int>".
    char const* text;
};

TEST_F(TypesTest, FindTemplateInstance)
{
    lexed_source src("int a ;\n  int b ;");
    tarsk::tarsk_iterator const pos = src.at(4);  // "b", line 2 column 7

    item_ptr n = stored(identifier("N", ORIGINAL_NAMESPACE_NAME));
    stored(identifier("vector", TEMPLATE_NAME, n));
    stored(identifier("v", TEMPLATE_NAME));
    stored(identifier("A", CLASS_NAME));
    item_ptr d = stored(identifier("D", CLASS_NAME));
    stored(identifier("T", TEMPLATE_NAME, d));
    stored(identifier("Ex", CLASS_NAME));
    stored(identifier("F", CLASS_NAME));
    stored(identifier("Fx", TEMPLATE_NAME));
    symbol_table["::H"];

    // A class under the template's key blocks the instance, as for ::A and for ::F, where the
    // longer ::Fx does not help. With a template stored below the class, as ::D::T is, the
    // instance is made. In "::v<::w<int>>" the split is at the outer bracket, so the "::" inside
    // the arguments is not taken for a scope. Unlike in findType, a const suffix stays part of the
    // instance's name.
    std::vector<instance_case> const cases = {
        {"template in namespace", "::N::vector<int>", "::N::vector<int>", "vector<int>"},
        {"outer argument list", "::v<::w<int>>", "::v<::w<int>>", "v<::w<int>>"},
        {"const instance", "::v<int>const", "::v<int>const", "v<int>const"},
        {"class, not template", "::A<int>", "", ""},
        {"absent template", "::B<int>", "::B<int>", "B<int>"},
        {"template below a class key", "::D<int>", "::D<int>", "D<int>"},
        {"only a longer name", "::E<int>", "::E<int>", "E<int>"},
        {"class before a longer template", "::F<int>", "", ""},
        {"empty pointer under the template key", "::H<int>", "", ""},
        {"not a template-id", "::v", "", ""},
        {"too short", "a>", "", ""},
        {"no opening bracket", "::v>", "", ""},
        {"bracket at the start", "<int>", "", ""},
        {"short const form", "<a>const", "", ""},
    };
    for (instance_case const& c : cases) {
        // Taken anew for each case, because instances made by earlier cases stay in the table.
        std::size_t const size = symbol_table.size();
        table_iterator it = findTemplateInstance(c.key, pos);
        if (!*c.name) {
            EXPECT_TRUE(atEnd(it)) << c.what;
            EXPECT_EQ(size, symbol_table.size()) << c.what;
            continue;
        }
        ASSERT_FALSE(atEnd(it)) << c.what;
        EXPECT_EQ(c.name, it.key()) << c.what;
        item_ptr e = it.value();
        EXPECT_STREQ(c.name, e->name) << c.what;
        EXPECT_EQ(T_IDENTIFIER, e->token.id()) << c.what;
        EXPECT_EQ(c.text, textOf(e->token)) << c.what;
        EXPECT_EQ(CLASS_NAME, e->category) << c.what;
        EXPECT_EQ(role_other, e->role) << c.what;
        EXPECT_EQ(state_defined, e->state) << c.what;
        EXPECT_EQ(4, e->tag) << c.what;
        EXPECT_EQ(2u, e->token.get_position().get_line()) << c.what;
        EXPECT_EQ(7u, e->token.get_position().get_column()) << c.what;
    }
    EXPECT_EQ(n, findEntry("::N::vector<int>")->get_scope());
    EXPECT_FALSE(findEntry("::v<::w<int>>")->get_scope());
}

class ResolveTypedefTest : public TypesTest {
protected:
    // The base set-up has to run first: it resets the table and would otherwise drop the entries
    // stored here. They form the chain U to T to C.
    void SetUp() override
    {
        TypesTest::SetUp();
        c = stored(identifier("C", CLASS_NAME));
        t = stored(typedefOf("T", c));
        u = stored(typedefOf("U", t));
    }

    // The role is what makes an entry a typedef to be followed. A type alone is not enough, as the
    // "::m" case shows.
    static item_ptr typedefOf(std::string const& text, item_ptr const& type)
    {
        item_ptr e = identifier(text, TYPEDEF_NAME, item_ptr(), role_typedef_name);
        e->set_type(type);
        return e;
    }

    static std::string resolved(std::string const& key)
    {
        // resolveTypedef moves the iterator it is given, so the key read afterwards tells where
        // the chain stopped. The end iterator has no key and is reported as "end".
        table_iterator it = symbol_table.find(key);
        resolveTypedef(it);
        return atEnd(it) ? "end" : it.key();
    }

    item_ptr c, t, u;
};

TEST_F(ResolveTypedefTest, FollowsTheChain)
{
    EXPECT_EQ("::C", resolved("::U"));
    EXPECT_EQ("::C", resolved("::T"));
    EXPECT_EQ("::C", resolved("::C"));
    EXPECT_EQ("end", resolved("::absent"));

    // A typedef of a type the table does not hold leads to end.
    stored(typedefOf("G", identifier("Gone", CLASS_NAME)));
    // The item for Gone exists and G points to it, but each step goes through the table, so an
    // item that was not stored cannot be reached.
    EXPECT_EQ("end", resolved("::G"));

    // No type, another role, or not an identifier: no step.
    stored(typedefOf("Bare", item_ptr()));
    EXPECT_EQ("::Bare", resolved("::Bare"));
    item_ptr member = stored(identifier("m"));
    member->set_type(c);
    EXPECT_EQ("::m", resolved("::m"));
}

TEST_F(ResolveTypedefTest, StopsInsideATypedefDeclaration)
{
    item_ptr keyword(new symbolItem(makeToken(T_TYPEDEF, "typedef"), role_other, 0));
    var::declSpecifiers.push_back(keyword);
    EXPECT_EQ("::U", resolved("::U"));
    // Emptied so that the next check depends on var::declTypes alone. Either list can stop the
    // resolution.
    var::declSpecifiers.clear();

    var::declTypes.push_back(keyword);
    EXPECT_EQ("::U", resolved("::U"));
    // Only the last entry counts.
    var::declTypes.push_back(c);
    EXPECT_EQ("::C", resolved("::U"));
}

TEST_F(ResolveTypedefTest, KeepsThePositionBeforeAFunctionPointer)
{
    item_ptr pointer = identifier("int(*)(int)", IDENTIFIER, item_ptr(), role_function_pointer);
    // Must come before stored(), which reads the name to form the key.
    pointer->update_name();
    stored(pointer);
    stored(typedefOf("P", pointer));
    stored(typedefOf("Q", findEntry("::P")));
    // The chain is Q to P to the function pointer. Meeting the pointer undoes the whole walk: the
    // iterator is back on Q, not one step on at P.
    EXPECT_EQ("::Q", resolved("::Q"));
    EXPECT_EQ("::P", resolved("::P"));
}

TEST_F(ResolveTypedefTest, TypedefOfItsOwnNameEnds)
{
    // typedef struct X {} X;  the typedef replaces the class under ::X.
    item_ptr x = identifier("X", CLASS_NAME);
    // x itself is not stored, so "::X" holds only the typedef. Looking up its type by name leads
    // back to the same entry, and the walk has to notice this or it would never end.
    stored(typedefOf("X", x));
    EXPECT_EQ("::X", resolved("::X"));
    EXPECT_EQ(role_typedef_name, findEntry("::X")->role);
}

}  // namespace
