// Declaration actions: the entries of decl-specifiers and type specifiers,
// and variables, typedefs, function pointers, functions and methods declared
// from real token ranges, with the actions the grammar runs around them.
#include "actions/actions.hpp"
#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "lex_helper.hpp"
#include "symbols/names.hpp"
#include "symbols/signature.hpp"
#include "symbols/types.hpp"
#include "tokens/annotation.hpp"

#include "parse_state.hpp"
#include "semantic_report.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace boost::wave;

namespace {

// The built-in types have to be in the table, since the tests compare types with entries such as
// findEntry("int").
void resetState() { resetParseStateWithBuiltins(); }

class DeclarationsTest : public ::testing::Test {
protected:
    void SetUp() override { resetState(); }
    void TearDown() override { resetState(); }
};

std::string textOf(tarsk::token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

// Stores an entry without running any declaration action. The scope comes before the store,
// because the name used as key depends on it: T under N is kept as ::N::T.
item_ptr storedEntry(std::string const& text, int category, item_ptr const& scope = item_ptr())
{
    tarsk::token t(T_IDENTIFIER, tarsk::string_type(text.c_str()),
                   tarsk::position_type(tarsk::string_type("f.cpp"), 1, 1));
    item_ptr e(new symbolItem(t, role_other, 0));
    e->category = category;
    if (scope) e->set_scope(scope);
    symbol_table[e->name] = e;
    return e;
}

// Lists the keys the test itself caused, in the table's own order. Keyword entries are left out,
// so a table that holds nothing but the built-in types gives an empty list.
std::vector<std::string> tableKeys()
{
    std::vector<std::string> keys;
    for (table_iterator it = symbol_table.begin(); it != symbol_table.end(); ++it) {
        item_ptr e = it.value();
        // A key may be present with a null entry, so the pointer is tested before its role is
        // read.
        if (e && e->role != role_keyword) keys.push_back(it.key());
    }
    return keys;
}

// The actions the grammar runs over one declaration that starts at token
// begin: decl-specifiers (collectDeclType), a declarator whose last
// parenthesised group is its parameter list (the declarator id declared by
// declareScopeName, the parameters recorded by the parameter actions at
// level 0), then declareName (the simple-declaration attempt) or
// declareDeclarator and the function body when "{" follows. prmSpecifiers
// gives for each parameter the number of its specifier tokens; the rest of
// the parameter is its declarator. Yields the index after the declaration.
struct declaration_run {
    unsigned begin;
    // Zero stands for a declaration without a type, such as a constructor or a function with
    // implicit int; var::declTypes is then empty when the declarator is handled.
    unsigned specifiers;
    std::vector<unsigned> prmSpecifiers;
    // True runs declareName and stops there, even when a body follows. False runs
    // declareDeclarator and then the body, if there is one.
    bool byDeclareName;
};

// Keywords such as const and operator count as names too, because the test looks at the first
// character. The cast is needed since std::isalpha is undefined for negative char values.
bool isNameToken(std::string const& t)
{
    return t == "::" || t == "~" || (!t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_'));
}

// Finds the parts of the declaration by scanning the token texts, then calls the actions on those
// ranges. For "int ( * pf ) ( int , char ) ;" start is 1, end 10, close 9 and open 5, and the name
// is token 3. The source must have a ; or { after the declaration, because end is used as an
// index.
unsigned runDeclaration(lexed_source const& src, declaration_run const& d)
{
    std::vector<std::string> const t = src.texts();
    unsigned const start = d.begin + d.specifiers;
    unsigned end = start;
    while (end < t.size() && t[end] != ";" && t[end] != "{") ++end;
    // Searching backwards for the last ) steps over whatever follows the parameter list, such as
    // the const of a member function.
    unsigned close = end;
    while (close > start && t[close] != ")") --close;
    // Goes back from the closing parenthesis to its partner. The depth count keeps a nested pair
    // inside the parameter list from ending the search early.
    unsigned open = close;
    for (int depth = 0; open > start; --open) {
        if (t[open] == ")") ++depth;
        if (t[open] == "(" && --depth == 0) break;
    }
    // The declarator id: the name before the parameter list, or the name
    // inside a parenthesised group (*pf).
    unsigned idBegin = start, idEnd = open;
    // A ) just before the parameter list means a group such as (*pf): the name is then collected
    // backwards from that ) and stops at the *. Otherwise the name starts after any leading *, &
    // or const and runs up to the parameter list, which takes in C :: m as a whole.
    if (open > start && t[open - 1] == ")") {
        idEnd = open - 1;
        idBegin = idEnd;
        while (idBegin > start && isNameToken(t[idBegin - 1])) --idBegin;
    } else {
        while (idBegin < idEnd && (t[idBegin] == "*" || t[idBegin] == "&" || t[idBegin] == "const")) ++idBegin;
    }

    // The actions below enter scopes. This copy is put back before the declarator action and again
    // at the end, so one run does not change where the next one declares its names.
    item_list const scopes = var::scopes;
    var::declTypes.clear();
    if (d.specifiers) collectDeclType(src.at(d.begin), src.at(start));

    // The parameters of this declaration are recorded in empty maps. The old contents come back
    // only after the declarator action, which still needs the new ones.
    var::prm_multimap const positions = var::prmPositions;
    var::prm_map const vars = var::prmVars;
    var::prmPositions.clear();
    var::prmVars.clear();

    declareScopeName(src.at(idBegin), src.at(idEnd));
    ++var::prmDepth;
    // The vector must have a slot for the new level before its count can be set to zero.
    var::prmCounts.resize(var::prmDepth + 1);
    var::prmCounts[var::prmDepth] = 0;
    markParenthesis(src.at(open), src.at(open + 1));
    unsigned p = open + 1;
    for (unsigned n : d.prmSpecifiers) {
        // A parameter ends at the next comma or at the closing parenthesis. Commas inside nested
        // brackets are not recognised, so a source used here must not have them within a
        // parameter.
        unsigned q = p;
        while (q < close && t[q] != ",") ++q;
        // Parameter types are collected in the same list as the declaration's own type. The list
        // is set aside for each parameter and put back, or the function would lose its return
        // type.
        item_list const types = var::declTypes;
        var::declTypes.clear();
        collectDeclType(src.at(p), src.at(p + n));
        newPrm(src.at(p), src.at(p + n));
        // An unnamed parameter has no declarator tokens, so p + n equals q and newPrm alone
        // records it.
        if (p + n < q) addParameter(src.at(p + n), src.at(q));
        var::declTypes = types;
        p = q + 1;
    }
    // The closing parenthesis is marked while the level is still raised, to match the opening one.
    markParenthesis(src.at(close), src.at(close + 1));
    --var::prmDepth;
    var::scopes = scopes;

    if (d.byDeclareName) declareName(src.at(start), src.at(end));
    else declareDeclarator(src.at(start), src.at(end));
    var::prmPositions = positions;
    var::prmVars = vars;
    var::declTypes.clear();

    if (!d.byDeclareName && end < t.size() && t[end] == "{") {
        // Runs the actions at the edges of the body without looking at its contents. The first }
        // ends it, so nested braces would cut it short.
        unsigned body = end;
        while (body < t.size() && t[body] != "}") ++body;
        enterFunctionBody(src.at(end), src.at(end));
        checkDeclared(src.at(body), src.at(body));
        leaveFunctionBody(src.at(body), src.at(body));
        end = body;
    }
    var::scopes = scopes;
    // The index after the ; or }, which callers pass as begin of the next declaration. When
    // declareName is used on a definition the body is not consumed, and this is the index after
    // the {.
    return end + 1;
}

struct specifier_case {
    char const* source;
    token_id id;
    char const* text;
};

// None of these words leads to a stored type, so each one is collected as an entry made from its
// own token, with role_other and the position of the source token.
TEST_F(DeclarationsTest, CollectDeclSpecifiersOfKeywords)
{
    specifier_case const cases[] = {
        {"static", T_STATIC, ""},
        {"extern", T_EXTERN, ""},
        {"const", T_CONST, "const"},
        {"X", T_IDENTIFIER, "X"},
    };
    for (specifier_case const& c : cases) {
        SCOPED_TRACE(c.source);
        var::declSpecifiers.clear();
        lexed_source src(c.source);
        collectDeclSpecifiers(src.first, src.last);
        ASSERT_EQ(1u, var::declSpecifiers.size());
        item_ptr e = var::declSpecifiers.back();
        EXPECT_EQ(c.id, e->token.id());
        EXPECT_EQ(c.text, textOf(e->token));
        EXPECT_EQ(role_other, e->role);
        EXPECT_EQ(src.first->get_position().get_column(), e->token.get_position().get_column());
    }
    EXPECT_TRUE(tableKeys().empty());  // none of them is stored
}

TEST_F(DeclarationsTest, CollectDeclSpecifiersFindsDeclaredTypes)
{
    item_ptr n = storedEntry("N", ORIGINAL_NAMESPACE_NAME);
    item_ptr t = storedEntry("T", CLASS_NAME, n);
    item_ptr a = storedEntry("A", CLASS_NAME);
    item_ptr v = storedEntry("V", TEMPLATE_NAME);
    // The expected entry is compared by pointer: a declared type must be the stored entry itself
    // and not a copy. A class body or a template argument list adds no further specifier.
    struct {
        char const* source;
        item_ptr expected;
    } const cases[] = {
        {"int", findEntry("int")},
        {"unsigned", findEntry("unsigned")},
        {"N::T", t},
        {"class A { int x; }", a},
        {"V<int>", v},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.source);
        var::declSpecifiers.clear();
        lexed_source src(c.source);
        collectDeclSpecifiers(src.first, src.last);
        ASSERT_EQ(1u, var::declSpecifiers.size());
        EXPECT_EQ(c.expected, var::declSpecifiers.back());
    }

    // Seen from inside N, T is found through the enclosing scope.
    var::scopes.push_back(n);
    var::declSpecifiers.clear();
    lexed_source inner("T");
    collectDeclSpecifiers(inner.first, inner.last);
    EXPECT_EQ(t, var::declSpecifiers.back());
}

TEST_F(DeclarationsTest, CollectDeclSpecifiersOfTypedefAndTypename)
{
    lexed_source alone("typedef");
    collectDeclSpecifiers(alone.first, alone.last);
    ASSERT_EQ(1u, var::declSpecifiers.size());
    EXPECT_EQ(T_TYPEDEF, var::declSpecifiers[0]->token.id());

    var::declSpecifiers.clear();
    // Neither A nor B is declared. After typename the qualified name is taken as a class, and an
    // entry for it is stored under ::A::B.
    lexed_source qualified("typename A::B");
    collectDeclSpecifiers(qualified.first, qualified.last);
    ASSERT_EQ(2u, var::declSpecifiers.size());
    EXPECT_EQ(T_TYPENAME, var::declSpecifiers[0]->token.id());
    item_ptr b = var::declSpecifiers[1];
    EXPECT_EQ("A::B", textOf(b->token));
    EXPECT_EQ(CLASS_NAME, b->category);
    EXPECT_EQ(b, findEntry("::A::B"));
    // The tokens are typename, A, :: and B, so index 3 is the last part: the entry's text is the
    // whole name but its position is that of B.
    EXPECT_EQ(qualified.at(3)->get_position().get_column(), b->token.get_position().get_column());
}

TEST_F(DeclarationsTest, CollectDeclTypeEntries)
{
    lexed_source plain("int");
    collectDeclType(plain.first, plain.last);
    ASSERT_EQ(1u, var::declTypes.size());
    EXPECT_EQ(findEntry("int"), var::declTypes[0]);

    // inline names no type and is not collected.
    var::declTypes.clear();
    lexed_source keyword("inline");
    collectDeclType(keyword.first, keyword.last);
    EXPECT_TRUE(var::declTypes.empty());

    // const variants are made on demand and found by their key.
    var::declTypes.clear();
    // The const moves behind the type in the key, so "const int" is found as "int const", and it
    // stays one entry instead of two.
    lexed_source constant("const int");
    collectDeclType(constant.first, constant.last);
    ASSERT_EQ(1u, var::declTypes.size());
    EXPECT_EQ(findEntry("int const"), var::declTypes[0]);
    EXPECT_EQ("int const", scopePrefix(var::declTypes));

    // typedef is collected by the type text walk, the type after it.
    var::declTypes.clear();
    lexed_source td("typedef int");
    collectDeclType(td.first, td.last);
    ASSERT_EQ(2u, var::declTypes.size());
    EXPECT_EQ(T_TYPEDEF, var::declTypes[0]->token.id());
    EXPECT_EQ(findEntry("int"), var::declTypes[1]);
}

TEST_F(DeclarationsTest, CollectDeclTypeOfAQualifiedConstType)
{
    // The last part of N::A const includes the const: the candidates reach
    // ::N::A const, the chain goes outermost first.
    item_ptr n = storedEntry("N", ORIGINAL_NAMESPACE_NAME);
    // Only ::N::A is stored here. The entry ::N::A const expected below comes into being while the
    // type is collected.
    storedEntry("A", CLASS_NAME, n);
    lexed_source src("N::A const");
    collectDeclType(src.first, src.last);
    ASSERT_EQ(2u, var::declTypes.size());
    EXPECT_EQ(n, var::declTypes[0]);
    EXPECT_EQ(findEntry("::N::A const"), var::declTypes[1]);
    // The result is the full name of the type, not the names of the chain joined together, which
    // would repeat ::N.
    EXPECT_EQ("::N::A const", scopePrefix(var::declTypes));
}

// The chain of a found type, each scope replaced by the entry stored under
// its name, also after a scope moved and left an inner name stale: the
// inner name no longer starts with its scope's.
TEST_F(DeclarationsTest, CollectDeclTypeAfterAScopeMoved)
{
    item_ptr n = storedEntry("N", ORIGINAL_NAMESPACE_NAME);
    item_ptr m = storedEntry("M", ORIGINAL_NAMESPACE_NAME);
    item_ptr a = storedEntry("A", CLASS_NAME, n);
    item_ptr b = storedEntry("B", CLASS_NAME, a);
    lexed_source src("N::A::B");
    collectDeclType(src.first, src.last);
    EXPECT_EQ((item_list{n, a, b}), var::declTypes);

    // Moving A to M changes A's name to ::M::A, while B keeps the name ::N::A::B it was built
    // with. The chain follows the scope pointers and so starts with m, but it still ends in b and
    // not in the new entry ::M::A::B.
    a->set_scope(m);
    symbol_table[a->name] = a;
    item_ptr other = storedEntry("B", CLASS_NAME, a);
    ASSERT_EQ(std::string("::M::A::B"), other->name);
    ASSERT_EQ(std::string("::N::A::B"), b->name);
    var::declTypes.clear();
    collectDeclType(src.first, src.last);
    EXPECT_EQ((item_list{m, a, b}), var::declTypes);

    // The inner name rebuilt with its scope's name left as it was.
    a->set_scope(n);
    var::declTypes.clear();
    collectDeclType(src.first, src.last);
    EXPECT_EQ((item_list{n, a, b}), var::declTypes);
    // The separator after a scope depends on its category: an IDENTIFIER is followed by $, as in
    // the names inside a function. B takes this on when its name is rebuilt and becomes ::N$A::B.
    n->set_category(IDENTIFIER);
    b->update_name();
    ASSERT_EQ(std::string("::N$A::B"), b->name);
    item_ptr under = storedEntry("B", CLASS_NAME, a);
    // Another entry now sits under B's rebuilt name, so the chain has to end in that entry instead
    // of b.
    symbol_table[b->name] = under;
    var::declTypes.clear();
    collectDeclType(src.first, src.last);
    EXPECT_EQ((item_list{n, a, under}), var::declTypes);
}

TEST_F(DeclarationsTest, CollectDeclTypeOfAnUnknownName)
{
    lexed_source src("X const");
    collectDeclType(src.first, src.last);
    ASSERT_EQ(1u, var::declTypes.size());
    item_ptr x = var::declTypes[0];
    // For an unknown name the entry is made from the source token itself. The const goes into its
    // declarator rather than its name, and nothing is put in the table.
    EXPECT_TRUE(x->token.same_record(*src.first));
    EXPECT_EQ(role_other, x->role);
    ASSERT_EQ(1u, x->declarator.size());
    EXPECT_EQ(T_CONST, x->declarator.front().id());
    EXPECT_FALSE(findEntry("::X"));
}

TEST_F(DeclarationsTest, DeclareNameOfVariables)
{
    lexed_source src("int x , * p , a [ 10 ] ;");
    // The type is collected once and serves all three declarators, as in a real declaration list;
    // declareName must therefore leave var::declTypes as it is.
    lexed_source specifiers("int");
    collectDeclType(specifiers.first, specifiers.last);
    declareName(src.at(1), src.at(2));
    declareName(src.at(3), src.at(5));
    declareName(src.at(6), src.at(10));

    item_ptr x = findEntry("::x");
    ASSERT_TRUE(x);
    EXPECT_EQ(role_member, x->role);
    EXPECT_EQ(findEntry("int"), x->type);
    EXPECT_TRUE(x->token.same_record(*src.at(1)));
    EXPECT_EQ(1, x->tag);

    item_ptr p = findEntry("::p");
    ASSERT_TRUE(p);
    ASSERT_EQ(1u, p->declarator.size());
    EXPECT_EQ(T_STAR, p->declarator.front().id());
    EXPECT_EQ(findEntry("int"), p->type);

    item_ptr a = findEntry("::a");
    ASSERT_TRUE(a);
    EXPECT_EQ(findEntry("int"), a->type);
    // The array part is recorded as a single token, the closing bracket. The bound 10 does not
    // appear in the declarator.
    ASSERT_EQ(1u, a->declarator.size());
    EXPECT_EQ(T_RIGHTBRACKET, a->declarator.front().id());
}

TEST_F(DeclarationsTest, DeclareNameInsideAFunction)
{
    item_ptr f = storedEntry("f(void)", IDENTIFIER);
    var::scopes.push_back(f);
    lexed_source specifiers("int");
    collectDeclType(specifiers.first, specifiers.last);
    lexed_source src("x");
    declareName(src.first, src.last);
    // f has category IDENTIFIER, so the name of a local is joined to it with $ and not with ::.
    item_ptr x = findEntry("::f(void)$x");
    ASSERT_TRUE(x);
    EXPECT_EQ(f, x->get_scope());
}

TEST_F(DeclarationsTest, DeclareNameMetAgainOrOverADeclaration)
{
    lexed_source specifiers("int");
    collectDeclType(specifiers.first, specifiers.last);
    // Two tokens with the same text but different positions let the test tell a declaration met
    // again from a second declaration of the name.
    lexed_source src("x x");
    declareName(src.at(0), src.at(1));
    item_ptr first = findEntry("::x");
    ASSERT_TRUE(first);

    // The same declaration after backtracking, then another one of a
    // declared name: both silent, the first entry stays.
    first->state = state_defined;
    // Although the entry is marked defined, the token is the one it was declared from, so this
    // counts as the same declaration and gives no message.
    expectNoOutput([&] { declareName(src.at(0), src.at(1)); });
    first->state = state_declared;
    expectNoOutput([&] { declareName(src.at(1), src.at(2)); });
    EXPECT_EQ(first, findEntry("::x"));

    // A defined function under the name: silent as well.
    first->state = state_defined;
    first->role = role_method;
    expectNoOutput([&] { declareName(src.at(1), src.at(2)); });
    EXPECT_EQ(first, findEntry("::x"));
}

TEST_F(DeclarationsTest, DeclareNameOfADefinedNameIsReported)
{
    struct {
        int role;
        char const* line;
    } const cases[] = {{role_member, "member, defined"}, {role_other, "other, defined"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case needs a clean table, since x was left there as defined by the case before.
        resetState();
        lexed_source specifiers("int");
        collectDeclType(specifiers.first, specifiers.last);
        // The second x is on its own line, so the position in the report shows which of the two
        // tokens is blamed.
        lexed_source src("x ;\nx ;");
        declareName(src.at(0), src.at(1));
        item_ptr first = findEntry("::x");
        first->state = state_defined;
        first->role = c.role;
        std::string const message = "Identifier '::x' already declared.";
        std::string out = expectReport([&] { declareName(src.at(2), src.at(3)); }, message);
        // The report has an empty line, the message, the role and state of the entry already
        // there, and the position of the new token.
        EXPECT_EQ("\n" + message + "\n" + c.line + "\n" + tarsk::positionText(*src.at(2)) + "\n", out);
    }
}

TEST_F(DeclarationsTest, DeclareNameOfATypedef)
{
    lexed_source specifiers("typedef unsigned int");
    // Two entries are collected, typedef and the combined type "unsigned int". The typedef entry
    // makes U a typedef name, and the other becomes its type.
    collectDeclType(specifiers.first, specifiers.last);
    lexed_source src("U");
    declareName(src.first, src.last);
    item_ptr u = findEntry("::U");
    ASSERT_TRUE(u);
    EXPECT_EQ(role_typedef_name, u->role);
    EXPECT_EQ(TYPEDEF_NAME, u->category);
    EXPECT_EQ(findEntry("unsigned int"), u->type);
}

// With var::declTypes empty there is no type to declare x with, so the name is passed over without
// an entry.
TEST_F(DeclarationsTest, DeclareNameWithoutTypesDeclaresNothing)
{
    lexed_source src("x");
    declareName(src.first, src.last);
    EXPECT_TRUE(tableKeys().empty());
}

TEST_F(DeclarationsTest, DeclareNameIsQuietInALookahead)
{
    lexed_source specifiers("int");
    collectDeclType(specifiers.first, specifiers.last);
    lexed_source src("x");
    // Apart from the depth this is an ordinary variable declaration, so the depth is what keeps x
    // out of the table.
    var::lookaheadDepth = 1;
    declareName(src.first, src.last);
    EXPECT_FALSE(findEntry("::x"));
    var::lookaheadDepth = 0;
}

TEST_F(DeclarationsTest, FunctionDeclaratorByDeclMode)
{
    // Outside a body the function is declared with its signature, inside a
    // body (mode 1) as a plain name.
    lexed_source src("int f ( ) ;");
    runDeclaration(src, {0, 1, {}, true});
    item_ptr f = findEntry("::f(void)");
    ASSERT_TRUE(f);
    EXPECT_EQ(role_method, f->role);
    EXPECT_FALSE(findEntry("::f"));

    // The same form of declaration is run again from a clean state. Inside a body g gets
    // role_member and a key without a signature, while f outside got role_method and ::f(void).
    resetState();
    enterFunctionBody(src.first, src.first);
    EXPECT_EQ(1, var::declMode);
    lexed_source again("int g ( ) ;");
    runDeclaration(again, {0, 1, {}, true});
    item_ptr g = findEntry("::g");
    ASSERT_TRUE(g);
    EXPECT_EQ(role_member, g->role);
    EXPECT_FALSE(findEntry("::g(void)"));
    leaveFunctionBody(src.first, src.first);
    EXPECT_EQ(2, var::declMode);
}

TEST_F(DeclarationsTest, DeclareNameOfAFunctionPointer)
{
    lexed_source src("int ( * pf ) ( int , char ) ;");
    // Each parameter is one specifier token with no declarator, hence {1, 1}.
    runDeclaration(src, {0, 1, {1, 1}, true});
    item_ptr pf = findEntry("::pf");
    ASSERT_TRUE(pf);
    // The pointer and the parameter list are not kept on pf. They form a type entry of their own,
    // which is stored under its text, so it can be found by that key.
    EXPECT_TRUE(pf->declarator.empty());
    ASSERT_TRUE(pf->type);
    EXPECT_EQ(role_function_pointer, pf->type->role);
    EXPECT_EQ("int(*)(int,char)", std::string(pf->type->name));
    EXPECT_EQ(pf->type, findEntry("int(*)(int,char)"));
}

TEST_F(DeclarationsTest, FunctionKeysCarryTheSignature)
{
    lexed_source src("void f ( int x , char * p ) ;");
    // The counts {1, 1} split "char * p" into the specifier char and the declarator * p. The key
    // holds the types alone, without parameter names or blanks: f(int,char*).
    runDeclaration(src, {0, 1, {1, 1}, false});
    item_ptr f = findEntry("::f(int,char*)");
    ASSERT_TRUE(f);
    EXPECT_EQ(role_method, f->role);
    EXPECT_EQ(findEntry("void"), f->type);
    // The entry's token is rewritten to carry the signature and no longer reads just f.
    EXPECT_EQ("f(int,char*)", textOf(f->token));
    EXPECT_EQ(1, f->tag);
    // The parameters are stored under the function and are its parameters.
    item_ptr x = findEntry("::f(int,char*)$x");
    item_ptr p = findEntry("::f(int,char*)$p");
    ASSERT_TRUE(x);
    ASSERT_TRUE(p);
    EXPECT_EQ(f, x->get_scope());
    EXPECT_EQ(0, x->param_index);
    EXPECT_EQ(1, p->param_index);
    EXPECT_EQ((entry_list{x, p}), f->parameters);
}

TEST_F(DeclarationsTest, ImplicitIntAndConstructors)
{
    item_ptr a = storedEntry("A", CLASS_NAME);
    // The three declarations start at tokens 0, 4 and 8 and have no specifiers. The first is an
    // ordinary function and gets int as its type.
    lexed_source src("f ( ) ; A ( ) ; operator int ( ) ;");
    runDeclaration(src, {0, 0, {}, false});
    ASSERT_TRUE(findEntry("::f(void)"));
    EXPECT_EQ(findEntry("int"), findEntry("::f(void)")->type);

    // Inside A the name A is that of the enclosing class, so the second declaration is a
    // constructor. It and the conversion operator are left without a type and cause no message.
    var::scopes.push_back(a);
    expectNoOutput([&] {
        runDeclaration(src, {4, 0, {}, false});
        runDeclaration(src, {8, 0, {}, false});
    });
    item_ptr ctor = findEntry("::A::A(void)");
    ASSERT_TRUE(ctor);
    EXPECT_FALSE(ctor->type);
    item_ptr conversion = findEntry("::A::operator int(void)");
    ASSERT_TRUE(conversion);
    EXPECT_FALSE(conversion->type);
}

TEST_F(DeclarationsTest, ConstructorReturningAValueIsReported)
{
    item_ptr a = storedEntry("A", CLASS_NAME);
    var::scopes.push_back(a);
    lexed_source src("int A ( ) ;");
    std::string const message = "Constructor '::A::A(void)' returning a value.";
    std::string out = expectReport([&] { runDeclaration(src, {0, 1, {}, false}); }, message);
    // The position given is that of the name A, token 1, and not that of the offending type. This
    // report has no line for role and state.
    EXPECT_EQ("\n" + message + "\n" + tarsk::positionText(*src.at(1)) + "\n", out);
}

TEST_F(DeclarationsTest, RedeclarationWithAnotherReturnType)
{
    lexed_source src("int f ( ) ; long f ( ) ;");
    // The first declaration takes tokens 0 to 4, so next is 5, the long, and next + 1 is the
    // second f. Both have the key ::f(void), which is why their return types are compared.
    unsigned next = runDeclaration(src, {0, 1, {}, true});
    std::string const message = "Method '::f(void)' returning a different type from previous declaration.";
    std::string out = expectReport([&] { runDeclaration(src, {next, 1, {}, true}); }, message);
    EXPECT_EQ("\n" + message + "\nmethod, declared\n" + tarsk::positionText(*src.at(next + 1)) + "\n", out);
}

TEST_F(DeclarationsTest, RedeclarationThroughATypedefOfInt)
{
    lexed_source src("int f ( ) ; I f ( ) ;");
    item_ptr i = storedEntry("I", TYPEDEF_NAME);
    i->role = role_typedef_name;
    i->set_type(findEntry("int"));
    unsigned next = runDeclaration(src, {0, 1, {}, true});
    expectNoOutput([&] { runDeclaration(src, {next, 1, {}, true}); });
}

TEST_F(DeclarationsTest, MethodDefinedOutsideItsClass)
{
    item_ptr c = storedEntry("C", CLASS_NAME);
    lexed_source src("int m ( int x ) ;\nint C :: m ( int x ) { }");
    var::scopes.push_back(c);
    unsigned next = runDeclaration(src, {0, 1, {1}, false});
    // The class is left before the definition, so the definition can reach the method only through
    // its qualified name C :: m.
    var::scopes.clear();
    item_ptr method = findEntry("::C::m(int)");
    ASSERT_TRUE(method);
    EXPECT_EQ(c, method->get_scope());
    item_ptr declared = findEntry("::C::m(int)$x");
    ASSERT_TRUE(declared);
    EXPECT_TRUE(declared->token.same_record(*src.at(4)));

    // The definition, met twice as the parser backtracks over it.
    expectNoOutput([&] {
        // First the attempt as a simple declaration, which leaves the body alone, then the run as
        // a function definition. The second must accept what the first has already recorded.
        runDeclaration(src, {next, 1, {1}, true});
        runDeclaration(src, {next, 1, {1}, false});
    });
    EXPECT_EQ(method, findEntry("::C::m(int)"));
    EXPECT_EQ(state_defined, method->state);
    item_ptr defined = findEntry("::C::m(int)$x");
    ASSERT_TRUE(defined);
    // Both parameters are called x and share a key, so the line number is what shows that the
    // entry now comes from the definition.
    EXPECT_EQ(src.at(next + 6)->get_position().get_line(), defined->token.get_position().get_line());
    EXPECT_EQ(role_parameter, defined->role);
    EXPECT_EQ(method, defined->get_scope());
    ASSERT_EQ(1u, method->parameters.size());
    EXPECT_EQ(defined, method->parameters.front());
    // The whole list is compared to make sure that neither the repeated run nor the definition
    // left a second method or parameter behind.
    EXPECT_EQ((std::vector<std::string>{"::C", "::C::m(int)", "::C::m(int)$x"}), tableKeys());
}

TEST_F(DeclarationsTest, UnnamedParameterDefinedLater)
{
    lexed_source src("void f ( int ) ;\nvoid f ( int x ) { }");
    unsigned next = runDeclaration(src, {0, 1, {1}, false});
    item_ptr f = findEntry("::f(int)");
    ASSERT_TRUE(f);
    ASSERT_EQ(1u, f->parameters.size());
    item_ptr unnamed = f->parameters.front();
    // A parameter without a name is called after its index, so the first one is stored as
    // ::f(int)$0.
    EXPECT_EQ("0", textOf(unnamed->token));
    EXPECT_EQ(findEntry("int"), unnamed->type);
    EXPECT_EQ(unnamed, findEntry("::f(int)$0"));

    expectNoOutput([&] { runDeclaration(src, {next, 1, {1}, false}); });
    // The definition supplies the name x. The entry under the index has to disappear and x takes
    // its place in the parameter list, or the function would seem to have two parameters.
    EXPECT_FALSE(findEntry("::f(int)$0"));
    item_ptr x = findEntry("::f(int)$x");
    ASSERT_TRUE(x);
    EXPECT_EQ(x, f->parameters.front());
    EXPECT_EQ(state_defined, f->state);
}

TEST_F(DeclarationsTest, ConstMemberFunctions)
{
    item_ptr c = storedEntry("C", CLASS_NAME);
    lexed_source src("int g ( ) const ;\nint C :: g ( ) const { }");
    var::scopes.push_back(c);
    unsigned next = runDeclaration(src, {0, 1, {}, false});
    var::scopes.clear();
    // The const after the parameter list belongs to the key and to the token text. A definition
    // without it would have another key and would not match this entry.
    item_ptr g = findEntry("::C::g(void)const");
    ASSERT_TRUE(g);
    EXPECT_EQ("g(void)const", textOf(g->token));
    EXPECT_FALSE(findEntry("::C::g(void)"));
    expectNoOutput([&] { runDeclaration(src, {next, 1, {}, false}); });
    EXPECT_EQ(state_defined, g->state);
}

TEST_F(DeclarationsTest, TypedefOfAFunctionType)
{
    lexed_source src("typedef int F ( int ) ;");
    // Two specifier tokens, typedef and int. F therefore becomes a typedef name stored without a
    // signature, with the return type as its type and the parameter list in its declarator.
    runDeclaration(src, {0, 2, {1}, true});
    item_ptr f = findEntry("::F");
    ASSERT_TRUE(f);
    EXPECT_FALSE(findEntry("::F(int)"));
    EXPECT_EQ(role_typedef_name, f->role);
    EXPECT_EQ(TYPEDEF_NAME, f->category);
    EXPECT_EQ(findEntry("int"), f->type);
    ASSERT_FALSE(f->declarator.empty());
    EXPECT_EQ(T_LEFTPAREN, f->declarator.back().id());  // the signature's tokens
}

TEST_F(DeclarationsTest, DeclaratorEntersTheScopesOfItsKey)
{
    item_ptr c = storedEntry("C", CLASS_NAME);
    lexed_source src("int m ( ) ;\nint C :: m ( ) { }");
    var::scopes.push_back(c);
    runDeclaration(src, {0, 1, {}, false});
    var::scopes.clear();

    lexed_source specifiers("int");
    collectDeclType(specifiers.first, specifiers.last);
    // Called directly because runDeclaration would put the old scopes back. Tokens 6 to 10 are C
    // :: m ( ), and the range stops before the {.
    declareDeclarator(src.at(6), src.at(11));
    ASSERT_EQ(2u, var::scopes.size());
    EXPECT_EQ(c, var::scopes[0]);
    EXPECT_EQ(findEntry("::C::m(void)"), var::scopes[1]);
    // With the class and the method both entered, a name met in the body is qualified as a local
    // of that method.
    EXPECT_EQ("::C::m(void)$y", qualifyName("y"));
}

TEST_F(DeclarationsTest, FunctionBodyMovesTheCurrentItemsParameters)
{
    lexed_source src("T");
    item_ptr t(new symbolItem(*src.first, role_other, 0));
    t->category = CLASS_NAME;
    symbol_table[t->name] = t;
    EXPECT_TRUE(findEntry("::T"));
    item_ptr f = storedEntry("f(void)", IDENTIFIER);
    // T is made a parameter of f while the table still has it under its global key, the state in
    // which a function body is entered.
    f->add_parameter(t);
    var::currentItem = f;
    var::templatePrms.push_back(t);

    enterFunctionBody(src.first, src.first);
    EXPECT_EQ(1, var::declMode);
    EXPECT_FALSE(findEntry("::T"));
    // Entering the body files the same entry under the function and drops the global key, so T
    // cannot be found from outside f.
    EXPECT_EQ(t, findEntry("::f(void)$T"));
    EXPECT_TRUE(var::templatePrms.empty());

    // Without a current item only the mode changes.
    var::currentItem.reset();
    enterFunctionBody(src.first, src.first);
    EXPECT_EQ(t, findEntry("::f(void)$T"));
}

TEST_F(DeclarationsTest, DeclarationEndingInASemicolonMovesTemplateParameters)
{
    // template <class T> T id(T a); with the template parameter pending.
    lexed_source src("T id ( T a ) ;");
    item_ptr t(new symbolItem(*src.at(0), role_other, 0));
    // The parameter is pending but not stored in the table by the test; the declaration has to
    // pick it up from this list.
    var::templatePrms.push_back(t);
    runDeclaration(src, {0, 1, {1}, false});

    item_ptr id = var::currentItem;
    ASSERT_TRUE(id);
    std::string const key = id->name;
    // Only the start of the key is checked: the template parameter is part of the function's name
    // and comes before the signature.
    EXPECT_EQ(0u, key.find("::id<T>("));
    EXPECT_EQ(id, findEntry(key));
    EXPECT_TRUE(var::templatePrms.empty());
    // T now belongs to the function in two ways, through its scope and through its key, and the
    // pending list is empty for the next declaration.
    EXPECT_EQ(id, t->get_scope());
    EXPECT_EQ(t, findEntry(key + "$T"));
    EXPECT_FALSE(findEntry("::id$T"));  // where the parameter list left it
}

}  // namespace
