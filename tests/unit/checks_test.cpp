// Declaration and method checks: redeclarations, return types, parameter
// numbering and the comparison of a method's parameters with an earlier
// declaration, with their diagnostics.
#include "symbols/checks.hpp"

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

#include <sstream>
#include <string>
#include <vector>

using namespace boost::wave;

namespace {

// The padding that the expected reports have before line and column numbers and at the start of
// continued lines.
std::string const S(19, ' ');

void resetState() { resetParseStateWithBuiltins(); }

// The checks work on global state, symbol_table and the var members, so it is reset before and
// after each test to keep one from seeing another's entries.
class ChecksTest : public ::testing::Test {
protected:
    void SetUp() override { resetState(); }
    void TearDown() override { resetState(); }
};

tarsk::token makeToken(token_id id, std::string const& text, int line = 1, int column = 1)
{
    return tarsk::token(id, tarsk::string_type(text.c_str()),
                        tarsk::position_type(tarsk::string_type("f.cpp"), line, column));
}

item_ptr identifier(std::string const& text, int role = role_other, int category = IDENTIFIER)
{
    item_ptr e(new symbolItem(makeToken(T_IDENTIFIER, text), role, 0));
    e->category = category;
    return e;
}

// Files the entry under the name it has now. A scope that changes the name must be set first, or
// the key and the name part ways.
item_ptr stored(item_ptr const& e)
{
    symbol_table[e->name] = e;
    return e;
}

// Formats a position as the parameter type report does, with the padding before both numbers.
std::string spaced(tarsk::token const& t)
{
    std::ostringstream out;
    out << t.get_position().get_file() << "(" << S << t.get_position().get_line() << "," << S
        << t.get_position().get_column() << ")";
    return out.str();
}

// A name token of a parameter list element: annotated as the parameter
// actions do.
tarsk::token parameterToken(tarsk::token t, item_ptr const& e, int level, std::string const& key)
{
    // A null entry is allowed and gives the annotation category 0.
    tarsk::annotate(t, tarsk::annotation_ptr(new tarsk::parameter_annotation(e, e ? e->category : 0, level, key)));
    return t;
}

TEST_F(ChecksTest, CheckRedeclarationOutputs)
{
    lexed_source src("f f");
    // Both flags start as true to show that a failed lookup clears them, rather than leaving them
    // alone.
    bool member = true, declared = true;
    EXPECT_TRUE(checkRedeclaration("::f(void)", src.first, member, declared) == symbol_table.end());
    EXPECT_FALSE(member);
    EXPECT_FALSE(declared);

    // The entry is built from the first f, so looking it up with that same token is no
    // redeclaration, while the second f is one.
    item_ptr e = stored(item_ptr(new symbolItem(*src.at(0), role_method, 0)));
    std::string const key = e->name;

    // The very same token met again.
    table_iterator found = checkRedeclaration(key, src.at(0), member, declared);
    ASSERT_TRUE(found != symbol_table.end());
    EXPECT_EQ(e, found.value());
    EXPECT_FALSE(member);
    EXPECT_FALSE(declared);

    // Another token with the same text.
    found = checkRedeclaration(key, src.at(1), member, declared);
    EXPECT_EQ(e, found.value());
    EXPECT_FALSE(member);
    EXPECT_TRUE(declared);

    // For an entry with the member role, the result comes back in the member flag and declared
    // stays false.
    e->role = role_member;
    checkRedeclaration(key, src.at(1), member, declared);
    EXPECT_TRUE(member);
    EXPECT_FALSE(declared);

    // Same place, other text: not the same declaration.
    e->token = tarsk::token(T_IDENTIFIER, tarsk::string_type("g"), src.at(0)->get_position());
    e->role = role_method;
    checkRedeclaration(key, src.at(0), member, declared);
    EXPECT_TRUE(declared);
}

// The report needs both conditions, the constructor flag and an entry that has a type. The test
// tries each without the other first, then both together, and compares the whole output including
// the position.
TEST_F(ChecksTest, ConstructorWithATypeIsReported)
{
    lexed_source src("A");
    item_ptr ctor = stored(identifier("A::A(void)", role_method));
    EXPECT_EQ("::A::A(void)", std::string(ctor->name));

    // No type, or no constructor: silent.
    EXPECT_EQ("", expectSilence([&] { EXPECT_TRUE(checkConstructorReturn(true, ctor, src.first)); }));
    ctor->set_type(findEntry("int"));
    EXPECT_EQ("", expectSilence([&] { EXPECT_TRUE(checkConstructorReturn(false, ctor, src.first)); }));

    std::string const message = "Constructor '::A::A(void)' returning a value.";
    std::string out = expectReport([&] { checkConstructorReturn(true, ctor, src.first); }, message);
    EXPECT_EQ("\n" + message + "\n" + tarsk::positionText(*src.first) + "\n", out);
}

// Runs pairs of return types through checkMethodReturnType. Typedef chains are followed, so a
// typedef of a typedef of int agrees with int, and a typedef of int is also accepted against
// unsigned int. Other pairs that differ, or where one type is absent, must be reported.
TEST_F(ChecksTest, MethodReturnTypes)
{
    item_ptr const intType = findEntry("int");
    item_ptr const longType = findEntry("long");
    item_ptr const unsignedInt = findEntry("unsigned int");
    item_ptr intTypedef = identifier("I", role_typedef_name, TYPEDEF_NAME);
    intTypedef->set_type(intType);
    item_ptr typedefOfTypedef = identifier("J", role_typedef_name, TYPEDEF_NAME);
    typedefOfTypedef->set_type(intTypedef);
    item_ptr longTypedef = identifier("L", role_typedef_name, TYPEDEF_NAME);
    longTypedef->set_type(longType);
    // A typedef whose chain names itself ends without reaching int.
    item_ptr loop = identifier("Z", role_typedef_name, TYPEDEF_NAME);
    // A check that followed this chain without a guard would not end.
    loop->set_type(loop);

    struct {
        char const* what;
        item_ptr previous;
        item_ptr current;
        bool agree;
    } const cases[] = {
        {"both absent", item_ptr(), item_ptr(), true},
        {"int, int", intType, intType, true},
        {"same name, other entry", intType, item_ptr(new symbolItem(*intType)), true},
        {"int, long", intType, longType, false},
        {"int, typedef of int", intType, intTypedef, true},
        {"typedef of typedef of int, int", typedefOfTypedef, intType, true},
        {"unsigned int, typedef of int", unsignedInt, intTypedef, true},
        {"long, typedef of int", longType, intTypedef, false},
        {"int, typedef of long", intType, longTypedef, false},
        {"int, self-naming typedef", intType, loop, false},
        {"int, absent", intType, item_ptr(), false},
        {"absent, int", item_ptr(), intType, false},
    };
    lexed_source src("f");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // The built-in entries leave the table too, but the pointers taken above keep them usable.
        // Clearing also removes the previous case's f(void).
        symbol_table.clear();
        item_ptr previous = stored(identifier("f(void)", role_method));
        previous->set_type(c.previous);
        item_ptr current = identifier("f(void)", role_method);
        current->set_type(c.current);
        table_iterator at = symbol_table.find("::f(void)");
        if (c.agree) {
            EXPECT_EQ("", expectSilence([&] { EXPECT_TRUE(checkMethodReturnType(at, current, src.first)); }));
        } else {
            expectReport([&] { checkMethodReturnType(at, current, src.first); },
                         "Method '::f(void)' returning a different type from previous declaration.");
        }
    }
    // Cuts the entry's link to itself; with counted pointers such a cycle would keep it alive.
    loop->type.reset();
}

TEST_F(ChecksTest, MethodReturnTypeReportNamesThePreviousRoleAndState)
{
    lexed_source src("int f();");
    std::string const message = "Method '::f(void)' returning a different type from previous declaration.";
    // The return types always differ here; what varies is the line between message and position,
    // made from the previous entry's role and state. State 7 stands for none of the known ones and
    // prints as unknown.
    struct {
        int role;
        int state;
        char const* line;
    } const cases[] = {
        {role_method, state_declared, "method, declared"},
        {role_method, state_defined, "method, defined"},
        {role_member, state_declared, "member, declared"},
        {role_other, 7, "other, unknown"},
    };
    item_ptr const intType = findEntry("int");
    item_ptr const longType = findEntry("long");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        symbol_table.clear();
        item_ptr previous = stored(identifier("f(void)", c.role));
        previous->state = c.state;
        previous->set_type(intType);
        item_ptr current = identifier("f(void)", role_method);
        current->set_type(longType);
        table_iterator at = symbol_table.find("::f(void)");
        std::string out = expectReport([&] { checkMethodReturnType(at, current, src.at(1)); }, message);
        EXPECT_EQ("\n" + message + "\n" + c.line + "\n" + tarsk::positionText(*src.at(1)) + "\n", out);
    }
}

// The parameter actions of one list "p1, p2, ..." at level 0, each
// parameter given as its specifier tokens and its declarator tokens.
struct parameter_source {
    unsigned first;       // first token of the parameter
    unsigned specifiers;  // its specifier tokens
    unsigned end;         // one past its last token
};

// Runs the parameter actions for one list in order: open a level, then for each parameter collect
// its specifier types, call newPrm, and call addParameter if it has a declarator. The level is
// closed at the end, so var::prmDepth returns to its earlier value.
void readParameters(lexed_source const& src, std::vector<parameter_source> const& parameters)
{
    ++var::prmDepth;
    // The counter for this level must exist and start at zero, as it numbers the list's
    // parameters.
    var::prmCounts.resize(var::prmDepth + 1);
    var::prmCounts[var::prmDepth] = 0;
    for (parameter_source const& p : parameters) {
        // Each parameter collects types from an empty list; the enclosing declaration's types are
        // put back afterwards.
        item_list saved = var::declTypes;
        var::declTypes.clear();
        collectDeclType(src.at(p.first), src.at(p.first + p.specifiers));
        newPrm(src.at(p.first), src.at(p.first + p.specifiers));
        // An unnamed parameter has no tokens past its specifiers: {3, 1, 4} gives 1 < 1, so the
        // call is left out and numberParameters has a gap to fill.
        if (p.specifiers < p.end - p.first) addParameter(src.at(p.first + p.specifiers), src.at(p.end));
        var::declTypes = saved;
    }
    --var::prmDepth;
}

// The middle parameter has no name, so reading leaves two variables but three positions.
// numberParameters must add the missing entry between the others and give all three their indexes.
TEST_F(ChecksTest, NumberParametersNamesTheUnnamed)
{
    lexed_source src("int x , char , double d");
    // Token indexes count the commas: char is token 3, and double d takes tokens 5 and 6.
    readParameters(src, {{0, 1, 2}, {3, 1, 4}, {5, 1, 7}});
    ASSERT_EQ(2u, var::prmVars.size());
    ASSERT_EQ(3u, var::prmPositions.size());

    numberParameters(src.first);

    ASSERT_EQ(3u, var::prmVars.size());
    std::vector<std::string> keys;
    for (auto const& v : var::prmVars) keys.push_back(v.first);
    EXPECT_EQ((std::vector<std::string>{"000", "001", "002"}), keys);

    item_ptr x = prmEntry(var::prmVars["000"]);
    ASSERT_TRUE(x);
    EXPECT_EQ(0, x->param_index);

    // The unnamed char parameter: an entry named by its position.
    tarsk::token unnamed = var::prmVars["001"];
    EXPECT_EQ(T_IDENTIFIER, unnamed.id());
    EXPECT_EQ("1", std::string(unnamed.get_value().c_str()));
    // With no name to point at, the new token takes the position of the specifier char.
    EXPECT_EQ(src.at(3)->get_position().get_column(), unnamed.get_position().get_column());
    tarsk::parameter_annotation* a = tarsk::parameterAnnotation(unnamed);
    ASSERT_TRUE(a);
    item_ptr c = a->item;
    ASSERT_TRUE(c);
    EXPECT_EQ(role_parameter, c->role);
    EXPECT_EQ(1, c->param_index);
    EXPECT_EQ(findEntry("char"), c->type);
    EXPECT_EQ(-1, c->tag);  // the tag of the built-in type entry
    EXPECT_EQ(-1, a->depth);
    EXPECT_EQ("001", a->path);
    // The entry and the map must refer to one token record, not to two equal copies.
    EXPECT_TRUE(c->token.same_record(unnamed));

    item_ptr d = prmEntry(var::prmVars["002"]);
    ASSERT_TRUE(d);
    EXPECT_EQ(2, d->param_index);
}

TEST_F(ChecksTest, NumberParametersSkipsDeeperLists)
{
    // f(int (*g)(char c), int y, int z): c belongs to the list of g, level 1,
    // and its key sorts between those of y and z.
    lexed_source src("int g , char c , int y , int z");
    // The nested lists are built by hand, since readParameters handles a single level. Level 0 is
    // open, with counters at zero for both levels.
    var::prmDepth = 0;
    var::prmCounts.assign(2, 0);
    collectDeclType(src.at(0), src.at(1));
    newPrm(src.at(0), src.at(1));
    // Opens the list of g while g is still unfinished, the order in which a nested declarator is
    // read.
    ++var::prmDepth;
    var::declTypes.clear();
    collectDeclType(src.at(3), src.at(4));
    newPrm(src.at(3), src.at(4));
    addParameter(src.at(4), src.at(5));
    --var::prmDepth;
    var::declTypes.clear();
    // The declarator of g is added only after its inner list is closed, yet it must still land
    // under key 000.
    addParameter(src.at(1), src.at(2));
    // y starts at token 6 and z at token 9; in both the name follows the specifier and the token
    // after it ends the parameter.
    for (unsigned p : {6u, 9u}) {
        var::declTypes.clear();
        collectDeclType(src.at(p), src.at(p + 1));
        newPrm(src.at(p), src.at(p + 1));
        addParameter(src.at(p + 1), src.at(p + 2));
    }
    // Marks that no parameter list is open any more.
    var::prmDepth = -1;
    std::vector<std::string> keys;
    for (auto const& v : var::prmVars) keys.push_back(v.first);
    ASSERT_EQ((std::vector<std::string>{"000", "001", "001.000", "002"}), keys);

    numberParameters(src.first);

    // The nested key 001.000 must not shift the outer numbering: y stays 1 and z stays 2, while c
    // is 0 within its own list.
    EXPECT_EQ(4u, var::prmVars.size());  // nobody taken for unnamed
    EXPECT_EQ(1, prmEntry(var::prmVars["001"])->param_index);
    EXPECT_EQ("z", std::string(var::prmVars["002"].get_value().c_str()));
    EXPECT_EQ(2, prmEntry(var::prmVars["002"])->param_index);
    EXPECT_EQ(0, prmEntry(var::prmVars["001.000"])->param_index);
}

// A stored method ::C::m(...) with its old parameters, and the new entry of
// a later declaration.
struct method_fixture {
    item_ptr cls, previous, current;

    // Sets the scope before storing, because the key includes it: "m(int)" becomes "::C::m(int)".
    // The current entry has the same scope but stays out of the table, like a declaration still
    // being read.
    explicit method_fixture(std::string const& text)
    {
        cls = stored(identifier("C", role_other, CLASS_NAME));
        previous = identifier(text, role_method);
        previous->set_scope(cls);
        stored(previous);
        current = identifier(text, role_method);
        current->set_scope(cls);
    }
    // Looks the method up on each call, so the iterator reflects the table as it is then.
    table_iterator at() const { return symbol_table.find(previous->name); }
};

// The entry gets no scope and is therefore stored under a global key such as "::x". Adding it to a
// method is left to the test.
item_ptr oldParameter(lexed_source const& src, unsigned token, char const* type, int index)
{
    item_ptr o(new symbolItem(*src.at(token), role_other, 0));
    o->set_type(findEntry(type));
    o->param_index = index;
    return stored(o);
}

// A new parameter named by the token, recorded in var::prmVars.
item_ptr newParameter(lexed_source const& src, unsigned token, char const* type, std::string const& key,
                      int level = 0)
{
    item_ptr q(new symbolItem(*src.at(token), role_other, 0));
    q->set_type(findEntry(type));
    // The index is the number of parameters recorded so far, so calls must follow the order of the
    // list. A deeper parameter is counted as well.
    q->param_index = static_cast<int>(var::prmVars.size());
    var::prmVars[key] = parameterToken(*src.at(token), q, level, key);
    return q;
}

// A matching redeclaration replaces the old parameter with the new one. The new entry is renamed
// below the method, scoped to the stored entry rather than the current one, and entered in the
// table, while the old key disappears and var::prmVars is emptied.
TEST_F(ChecksTest, NewMethodMovesTheParametersUnderTheMethod)
{
    lexed_source decl("int x");
    lexed_source defn("int x");
    method_fixture m("m(int)");
    item_ptr o = oldParameter(decl, 1, "int", 0);
    EXPECT_EQ("::x", std::string(o->name));
    m.previous->add_parameter(o);
    item_ptr q = newParameter(defn, 1, "int", "000");

    EXPECT_EQ("", expectSilence([&] { EXPECT_TRUE(newMethod(m.at(), m.current, defn.first)); }));

    EXPECT_EQ("::C::m(int)$x", std::string(q->name));
    EXPECT_EQ(role_parameter, q->role);
    EXPECT_EQ(0, q->param_index);
    EXPECT_EQ(m.previous, q->get_scope());
    EXPECT_EQ(q, findEntry("::C::m(int)$x"));
    EXPECT_FALSE(findEntry("::x"));  // the old parameter's key
    ASSERT_EQ(1u, m.previous->parameters.size());
    EXPECT_EQ(q, m.previous->parameters.front());
    EXPECT_TRUE(var::prmVars.empty());
}

// With var::prmVars empty there is nothing to move, so the old parameter keeps its key and its
// place in the method.
TEST_F(ChecksTest, NewMethodWithoutNewParametersChangesNothing)
{
    lexed_source decl("int x");
    method_fixture m("m(int)");
    item_ptr o = oldParameter(decl, 1, "int", 0);
    m.previous->add_parameter(o);
    EXPECT_TRUE(newMethod(m.at(), m.current, decl.first));
    EXPECT_EQ(o, findEntry("::x"));
    EXPECT_EQ(o, m.previous->parameters.front());
}

// Only the positions that the new list covers are replaced: a takes the place of x, and y stays as
// the second parameter. The new list is still emptied.
TEST_F(ChecksTest, NewMethodAcceptsAShorterList)
{
    lexed_source decl("int x , char y");
    lexed_source defn("int a");
    method_fixture m("m(int,char)");
    m.previous->add_parameter(oldParameter(decl, 1, "int", 0));
    item_ptr y = oldParameter(decl, 4, "char", 1);
    m.previous->add_parameter(y);
    item_ptr a = newParameter(defn, 1, "int", "000");

    expectSilence([&] { newMethod(m.at(), m.current, defn.first); });
    ASSERT_EQ(2u, m.previous->parameters.size());
    EXPECT_EQ(a, m.previous->parameters.front());
    EXPECT_EQ(y, m.previous->parameters.back());
    EXPECT_TRUE(var::prmVars.empty());
}

// Matching goes by parameter, not by plain position. The template parameter T in front has no
// index and is passed over, so x replaces the second entry. The level 1 parameter c is ignored; if
// it counted, the new list would look longer than the old one.
TEST_F(ChecksTest, NewMethodPassesOverTemplateParametersAndDeeperLists)
{
    lexed_source decl("T int x");
    lexed_source defn("int x char c");
    method_fixture m("m<T>(int)");
    item_ptr t(new symbolItem(*decl.at(0), role_other, 0));  // a template parameter: no index
    t->category = CLASS_NAME;
    m.previous->add_parameter(t);
    m.previous->add_parameter(oldParameter(decl, 2, "int", 0));
    item_ptr x = newParameter(defn, 1, "int", "000");
    // A parameter of a function-pointer parameter's own list.
    newParameter(defn, 3, "char", "000.000", 1);

    expectSilence([&] { newMethod(m.at(), m.current, defn.first); });
    EXPECT_EQ(t, m.previous->parameters.front());
    EXPECT_EQ(x, m.previous->parameters.back());
    EXPECT_EQ("::C::m<T>(int)$x", std::string(x->name));
}

// Two new parameters face one old parameter, which is reported as an internal error. The position
// printed is that of the token handed to newMethod, here the second int.
TEST_F(ChecksTest, NewMethodReportsALongerList)
{
    lexed_source decl("int x");
    lexed_source defn("int x , int y");
    method_fixture m("m(int)");
    m.previous->add_parameter(oldParameter(decl, 1, "int", 0));
    newParameter(defn, 1, "int", "000");
    newParameter(defn, 4, "int", "001");

    std::string const message = "Internal Compiler error in newMethod.";
    std::string out = expectReport([&] { newMethod(m.at(), m.current, defn.at(3)); }, message);
    EXPECT_EQ("\n" + message + "\n" +
                  "compareParameters: differency between var::prmVars and old parameters\n" +
                  tarsk::positionText(*defn.at(3)) + "\n",
              out);
}

// Same name and index, but int against long. The report gives the positions of both parameters and
// of both types, and it is issued before any parameter is moved.
TEST_F(ChecksTest, NewMethodReportsADifferentParameterType)
{
    lexed_source decl("int x");
    lexed_source defn("long x");
    method_fixture m("m(int)");
    item_ptr o = oldParameter(decl, 1, "int", 0);
    m.previous->add_parameter(o);
    newParameter(defn, 1, "long", "000");

    std::string const message = "Internal Compiler error in newMethod.";
    std::string out = expectReport([&] { newMethod(m.at(), m.current, defn.first); }, message);
    // The int and long entries are looked up for their token positions, so the expected text does
    // not depend on where the built-ins claim to be declared.
    std::string const expected =
        "\n" + message + "\n" +
        "compareParameters: different type of a parameter from previous declaration of method: \n" + S +
        "::C::m(int). Parameter: ::x has\n" + S +
        "a different type from previous one in declaration of method in:\n" + S + spaced(*decl.at(1)) +
        "\n" + S + "from current declaration of method in:\n" + S + spaced(*defn.at(1)) + "\n" + S +
        "Previous type is:\n" + S + "int in \n" + S + spaced(findEntry("int")->token) + "\n" + S +
        "Current type is:\n" + S + "long in \n" + S + spaced(findEntry("long")->token) + "\n" + S + "\n";
    EXPECT_EQ(expected, out);
    EXPECT_EQ(o, m.previous->parameters.front());  // nothing moved
}

// Types are compared by content: a copy of the int entry equals the original, and two absent types
// agree. A type present on one side only counts as a difference.
TEST_F(ChecksTest, NewMethodTypeComparison)
{
    item_ptr intCopy(new symbolItem(*findEntry("int")));
    struct {
        char const* what;
        item_ptr oldType, newType;
        bool differ;
    } const cases[] = {
        {"both absent", item_ptr(), item_ptr(), false},
        {"same entry", findEntry("int"), findEntry("int"), false},
        {"equal entries", findEntry("int"), intCopy, false},
        {"other type", findEntry("int"), findEntry("char"), true},
        {"old absent", item_ptr(), findEntry("int"), true},
        {"new absent", findEntry("int"), item_ptr(), true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs empty tables, since a successful newMethod moves entries. The types in
        // cases outlive the reset through their own pointers.
        resetState();
        lexed_source decl("x");
        lexed_source defn("x");
        method_fixture m("m(int)");
        item_ptr o = oldParameter(decl, 0, "int", 0);
        // Replaces the int set by oldParameter, as the helper finds types by name and cannot leave
        // one absent.
        o->set_type(c.oldType);
        m.previous->add_parameter(o);
        item_ptr q = newParameter(defn, 0, "int", "000");
        q->set_type(c.newType);
        if (c.differ)
            expectReport([&] { newMethod(m.at(), m.current, defn.first); }, "Internal Compiler error in newMethod.");
        else
            expectSilence([&] { newMethod(m.at(), m.current, defn.first); });
    }
}

// The types agree and the declarators do not: one star against a star followed by const. This
// gives its own message, which names the method, unlike the message for differing types.
TEST_F(ChecksTest, NewMethodReportsADifferentDeclarator)
{
    lexed_source decl("int * x");
    lexed_source defn("int * const x");
    method_fixture m("m(int*)");
    item_ptr o = oldParameter(decl, 2, "int", 0);
    token_list star;
    star.push_back(*decl.at(1));
    o->set_declarator(star);
    m.previous->add_parameter(o);
    item_ptr q = newParameter(defn, 3, "int", "000");
    // The tokens after int are the star at 1 and const at 2; x itself at 3 is no part of the
    // declarator.
    token_list starConst;
    starConst.push_back(*defn.at(1));
    starConst.push_back(*defn.at(2));
    q->set_declarator(starConst);

    std::string const message = "::C::m(int*): Parameter redefinition different from previos one.";
    std::string out = expectReport([&] { newMethod(m.at(), m.current, defn.at(3)); }, message);
    EXPECT_EQ("\n" + message + "\n" + tarsk::positionText(*defn.at(3)) + "\n", out);

    // Equal ids and texts at other positions are the same declarator.
    resetState();
    method_fixture again("m(int*)");
    o->set_declarator(star);
    again.previous->add_parameter(o);
    stored(o);
    token_list otherStar;
    // This star comes from the other source, so the comparison passes only if positions are
    // ignored.
    otherStar.push_back(*defn.at(1));
    q->set_declarator(otherStar);
    var::prmVars["000"] = parameterToken(*defn.at(3), q, 0, "000");
    expectSilence([&] { newMethod(again.at(), again.current, defn.first); });
}

}  // namespace
