// Identifier classification and the switch rules it points, on lexed tokens.
#include "actions/actions.hpp"
#include "state/state.hpp"
#include "state/switches.hpp"
#include "grammar/process_rules.hpp"
#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"
#include "tokens/annotation.hpp"

#include "lex_helper.hpp"

#include "parse_state.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tarsk;

namespace {


// Back to the targets and memo flags the switches start with.
void resetSwitches()
{
    // Ten switches, of which identifier and declarator start open and the rest closed. A switch
    // left out of this table would carry its target from one test into the next.
    struct {
        switch_flag* s;
        bool open;
    } const initial[] = {
        {&switches::identifier, true},     {&switches::name, false},
        {&switches::className, false},     {&switches::enumName, false},
        {&switches::namespaceName, false}, {&switches::templateName, false},
        {&switches::namespaceAlias, false}, {&switches::typedefName, false},
        {&switches::declarator, true},     {&switches::templateClose, false},
    };
    for (std::size_t i = 0; i < sizeof initial / sizeof *initial; ++i) {
        // The fields are written directly instead of through point(), since pointed has to go back
        // to false as well; RepointedSwitchesTakeTheTargetsMemoFlag expects identifierSwitch to
        // begin without its memo flag.
        initial[i].s->open = initial[i].open;
        initial[i].s->pointed = false;
    }
}

// Builds an entry by hand and stores it, with no declaration parsed. The scope is set before
// storeEntry because it becomes part of the entry's name: A(void) declared under class A is named
// ::A::A(void). Without a scope the entry is global.
item_ptr declared(std::string const& text, int category, item_ptr const& scope = item_ptr(),
                  int role = role_other)
{
    token t(boost::wave::T_IDENTIFIER, string_type(text.c_str()),
            position_type(string_type("decl.cpp"), 1, 1));
    item_ptr e(new symbolItem(t, role, 0));
    e->category = category;
    if (scope) e->set_scope(scope);
    storeEntry(e);
    return e;
}

// The symbol table, the var:: lists and the switches are global, so the fixture resets them before
// and after each test. A test can then count on identifier being the one category switch that is
// open at its start.
class ClassifyTest : public ::testing::Test {
protected:
    ClassifyTest() : probe("x") {}
    void SetUp() override
    {
        resetParseState();
        resetSwitches();
    }
    void TearDown() override
    {
        resetParseState();
        resetSwitches();
    }

    // Whether the switch rule currently refers to matchAlways.
    bool open(rule const& r) { return r.refers_to_open(); }

    // The category switches pointing at matchAlways, in table order.
    std::string openSwitches()
    {
        // The order of the rows fixes the order of the words in the expected strings, as in "name
        // class". The declarator and template-close switches are not listed; their tests look at
        // them through open().
        struct {
            char const* label;
            rule* r;
        } const all[] = {
            {"identifier", &identifierSwitch}, {"name", &nameSwitch},
            {"class", &classNameSwitch},       {"enum", &enumNameSwitch},
            {"namespace", &namespaceNameSwitch}, {"template", &templateNameSwitch},
            {"alias", &namespaceAliasSwitch},  {"typedef", &typedefNameSwitch},
        };
        std::string out;
        for (std::size_t i = 0; i < sizeof all / sizeof *all; ++i) {
            if (!open(*all[i].r)) continue;
            if (!out.empty()) out += ' ';
            out += all[i].label;
        }
        return out;
    }

    // Classifies token n by itself, the range from n up to n + 1, and reads the switches
    // afterwards. Nothing is reset first, so the result also shows whether the call closed what an
    // earlier one had opened.
    std::string classify(lexed_source const& src, unsigned n = 0)
    {
        classifyIdentifier(src.at(n), src.at(n + 1));
        return openSwitches();
    }

    // A source of one token that lends its iterators to calls whose outcome comes from
    // var::declSpecifiers.
    lexed_source probe;
};

// With an empty table the lookup finds nothing. The token still gets an annotation, with category
// IDENTIFIER and a null item, and the typedef switch opened beforehand has to be closed again.
TEST_F(ClassifyTest, UndeclaredIdentifier)
{
    point(switches::typedefName, true);  // left open by an earlier classification
    lexed_source src("x");
    EXPECT_EQ(classify(src), "identifier");
    identifier_annotation* a = identifierAnnotation(*src.first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind(), 1);
    EXPECT_EQ(a->category, IDENTIFIER);
    EXPECT_FALSE(a->item);
}

// Category and item can disagree. With N as the current scope the candidates are ::A and then
// ::N::A; the first gives the category, the second fails and leaves the item null. Code that reads
// a class category from an annotation must not take an entry for granted.
TEST_F(ClassifyTest, ClassInAnEnclosingNamespace)
{
    item_ptr a = declared("A", CLASS_NAME);
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    var::scopes.assign(1, n);
    lexed_source src("A");
    EXPECT_EQ(classify(src), "name class");
    identifier_annotation* an = identifierAnnotation(*src.first);
    ASSERT_TRUE(an);
    EXPECT_EQ(an->category, CLASS_NAME);
    EXPECT_FALSE(an->item) << "the last candidate, ::N::A, was not found";
}

TEST_F(ClassifyTest, EachCategoryOpensItsSwitch)
{
    struct {
        int category;
        char const* expected;
    } const cases[] = {
        {ENUM_NAME, "name enum"},
        {ORIGINAL_NAMESPACE_NAME, "name namespace"},
        {TEMPLATE_NAME, "name template"},
        {NAMESPACE_ALIAS, "name alias"},
        {TYPEDEF_NAME, "name typedef"},
    };
    // The switches are not reset between rows, so each row after the first also checks that the
    // switch opened by the row before is closed again.
    for (std::size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        // Each row declares the same name X, so the entry of the previous category has to go
        // first.
        symbol_table.clear();
        item_ptr e = declared("X", cases[i].category);
        lexed_source src("X");
        EXPECT_EQ(classify(src), cases[i].expected) << "category " << cases[i].category;
        identifier_annotation* a = identifierAnnotation(*src.first);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->category, cases[i].category);
        EXPECT_EQ(a->item, e);
    }
}

TEST_F(ClassifyTest, KeywordEntryReadsAsTypedefName)
{
    // A keyword entry (a built-in type's token, role 2) found for an identifier.
    token t(boost::wave::T_INT, string_type("size_t"), position_type());
    // The test sets no category on this entry; what it gives is role_keyword and a T_INT token
    // spelled as the identifier.
    item_ptr k(new symbolItem(t, role_keyword, -1));
    // Stored by hand under ::size_t, the key that a lookup of size_t from global scope reaches.
    symbol_table["::size_t"] = k;
    lexed_source src("size_t");
    EXPECT_EQ(classify(src), "name typedef");
    identifier_annotation* a = identifierAnnotation(*src.first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->category, TYPEDEF_NAME);
    EXPECT_EQ(a->item, k);
}

// The switches end up as they do for an undeclared name. What tells the two cases apart is the
// item in the annotation, which here is the entry found.
TEST_F(ClassifyTest, PlainIdentifierEntry)
{
    item_ptr v = declared("v", IDENTIFIER);
    lexed_source src("v");
    EXPECT_EQ(classify(src), "identifier");
    EXPECT_EQ(identifierAnnotation(*src.first)->item, v);
}

// Both candidates succeed: ::A is a class, then ::N::A is a typedef. The later one decides the
// category and the item, and the class switch opened for the first must be closed again.
TEST_F(ClassifyTest, ClassThenTypedefLeavesOnlyTheTypedef)
{
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    declared("A", CLASS_NAME);
    item_ptr t = declared("A", TYPEDEF_NAME, n, role_typedef_name);
    var::scopes.assign(1, n);
    lexed_source src("A");
    EXPECT_EQ(classify(src), "name typedef");
    identifier_annotation* a = identifierAnnotation(*src.first);
    EXPECT_EQ(a->category, TYPEDEF_NAME);
    EXPECT_EQ(a->item, t);
}

TEST_F(ClassifyTest, TemplateFoundTwiceClosesTheTemplateSwitch)
{
    // A template found again by a later candidate points the switch back
    // even though both candidates are templates.
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    declared("V", TEMPLATE_NAME);
    declared("V", TEMPLATE_NAME, n);
    var::scopes.assign(1, n);
    lexed_source src("V");
    // The global V opens the template switch and ::N::V closes it, which leaves name alone open.
    // The annotation still records TEMPLATE_NAME, so the switches cannot be worked out from the
    // category in this case.
    EXPECT_EQ(classify(src), "name");
    EXPECT_EQ(identifierAnnotation(*src.first)->category, TEMPLATE_NAME);
}

// With typedef and B already collected in var::declTypes, the A that follows is the name being
// declared, as in typedef B A. The identifier switch opens for it although A is a known class,
// while the annotation keeps CLASS_NAME.
TEST_F(ClassifyTest, ClassRedeclaredByTypedefReadsAsIdentifier)
{
    item_ptr a = declared("A", CLASS_NAME);
    lexed_source decl("typedef B");
    var::declTypes.push_back(item_ptr(new symbolItem(*decl.at(0), role_other, 0)));
    var::declTypes.push_back(item_ptr(new symbolItem(*decl.at(1), role_other, 1)));
    lexed_source src("A");
    EXPECT_EQ(classify(src), "identifier");
    EXPECT_EQ(identifierAnnotation(*src.first)->category, CLASS_NAME);

    // Only typedef followed by an identifier entry counts.
    var::declTypes.pop_back();
    // A new source is needed because the token in src already carries an annotation, and a second
    // visit would read that instead of looking A up.
    lexed_source again("A");
    EXPECT_EQ(classify(again), "name class");
}

TEST_F(ClassifyTest, TypedefOfAClassWithAndWithoutResolution)
{
    item_ptr a = declared("A", CLASS_NAME);
    item_ptr t = declared("T", TYPEDEF_NAME, item_ptr(), role_typedef_name);
    t->set_type(a);
    // Two tokens with the same text, one for each mode: a token keeps the annotation of its first
    // visit, so one token could not show both results.
    lexed_source src("T T");

    // While resolution is on, T is classified as the type it stands for, and the annotation holds
    // the entry of A rather than that of T.
    beginTypedefResolution(src.first, src.first);
    EXPECT_TRUE(var::resolveTypedefs);
    EXPECT_EQ(classify(src, 0), "name class");
    EXPECT_EQ(identifierAnnotation(*src.at(0))->item, a);

    endTypedefResolution(src.first, src.first);
    EXPECT_FALSE(var::resolveTypedefs);
    EXPECT_EQ(classify(src, 1), "name typedef");
    EXPECT_EQ(identifierAnnotation(*src.at(1))->item, t);
}

TEST_F(ClassifyTest, SecondVisitReusesTheAnnotation)
{
    declared("A", CLASS_NAME);
    lexed_source src("A x");
    EXPECT_EQ(classify(src, 0), "name class");
    annotation_ptr first = src.at(0)->annotation();

    // No lookup on the second visit: the table and the flag no longer matter.
    symbol_table.clear();
    var::resolveTypedefs = true;
    // Opening the enum switch shows that a second visit still sets the switches, from the stored
    // category: enum has to close and class has to stay open.
    point(switches::enumName, true);
    EXPECT_EQ(classify(src, 0), "name class");
    EXPECT_EQ(src.at(0)->annotation(), first) << "the annotation is not replaced";

    // A parameter annotation carries a category as well.
    annotate(*src.at(1), annotation_ptr(new parameter_annotation(item_ptr(), ENUM_NAME, 0, "000")));
    EXPECT_EQ(classify(src, 1), "name enum");
    annotate(*src.at(1), annotation_ptr(new parameter_annotation(item_ptr(), IDENTIFIER, 0, "000")));
    EXPECT_EQ(classify(src, 1), "identifier");
}

// The memo flag follows from being pointed, not from a change of target: identifier was open
// already and name stays closed, yet both flags are set after one classification.
TEST_F(ClassifyTest, RepointedSwitchesTakeTheTargetsMemoFlag)
{
    lexed_source src("x");
    EXPECT_FALSE(identifierSwitch.memo_flag());
    classifyIdentifier(src.first, src.last);
    EXPECT_TRUE(identifierSwitch.memo_flag());
    EXPECT_TRUE(nameSwitch.memo_flag());
}

class DeclSpecifiersTest : public ClassifyTest {
protected:
    // Fills var::declSpecifiers with one entry per token of the text.
    void specifiers(lexed_source const& src)
    {
        var::declSpecifiers.clear();
        for (tarsk_iterator it = src.first; it != src.last; ++it)
            var::declSpecifiers.push_back(item_ptr(new symbolItem(*it, role_other, 0)));
    }
    // The switch starts at the other target, so each outcome is set by the walk.
    bool validate(char const* text, bool expected)
    {
        lexed_source src(text);
        specifiers(src);
        // Starting from the opposite of the expected answer means a walk that leaves the switch
        // alone fails the test. For "int double" the switch starts open and has to be closed.
        point(switches::declarator, !expected);
        validateDeclSpecifiers(src.first, src.first);
        return open(declaratorSwitch);
    }
};

// Order counts as much as content: "static int" passes and "int static" does not, "unsigned char"
// passes and "int unsigned" does not. Names are judged by their entry, so the class A is accepted,
// while the undeclared B and the method m are rejected.
TEST_F(DeclSpecifiersTest, AcceptAndReject)
{
    item_ptr a = declared("A", CLASS_NAME);
    item_ptr m = declared("m", IDENTIFIER, item_ptr(), role_method);
    struct {
        char const* text;
        bool accepted;
    } const cases[] = {
        {"", true},
        {"const unsigned long int", true},
        {"int double", false},
        {"static static", false},
        {"unsigned char", true},
        {"int unsigned", false},
        {"signed unsigned", false},
        {"unsigned double", false},
        {"long long", true},
        {"long double", true},
        {"short int", true},
        {"long bool", false},
        {"static int", true},
        {"int static", false},
        {"friend class A", true},
        {"friend friend", false},
        {"typedef int", true},
        {"typedef typedef", false},
        {"virtual void", true},
        {"void virtual", false},
        {"inline virtual", false},
        {"extern inline", true},
        {"inline extern", false},
        {"mutable int", true},
        {"mutable mutable", false},
        {"int &", false},
        {"int & const", true},
        {"volatile int", false},
        {"A", true},
        {"B", false},
        {"m", false},
        {"A A", false},
        {"typedef A A", false},
        {"unsigned A", false},
        {"explicit A", false},
        {"explicit int", true},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof *cases; ++i)
        EXPECT_EQ(validate(cases[i].text, cases[i].accepted), cases[i].accepted) << "'" << cases[i].text << "'";
}

TEST_F(DeclSpecifiersTest, ConstructorAndDestructorNames)
{
    item_ptr a = declared("A", CLASS_NAME);
    item_ptr ctor = declared("A(void)", IDENTIFIER, a);
    item_ptr dtor = declared("~A()", IDENTIFIER, a);
    item_ptr other = declared("B(void)", IDENTIFIER, a);
    // The cases below depend on names that include the class, so this is checked before they are
    // used.
    ASSERT_EQ(std::string(ctor->name), "::A::A(void)");

    item_ptr const cases[] = {ctor, dtor, other};
    bool const accepted[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        // The stored entry itself goes into the list, because its scoped name is what decides. An
        // entry built from a token, as specifiers() makes it, would not have that name.
        // ::A::A(void) and ::A::~A() are refused, and ::A::B(void) is not.
        var::declSpecifiers.assign(1, cases[i]);
        point(switches::declarator, true);
        validateDeclSpecifiers(probe.first, probe.first);
        EXPECT_EQ(open(declaratorSwitch), accepted[i]) << cases[i]->name;
    }
}

// Each token is tried from both starting targets. If the walk pointed the switch either way, one
// of the two checks would fail.
TEST_F(DeclSpecifiersTest, NeutralTokensKeepTheSwitch)
{
    char const* const neutral[] = {"class", "mutable", "::", "typename"};
    for (std::size_t i = 0; i < sizeof neutral / sizeof *neutral; ++i) {
        lexed_source src(neutral[i]);
        specifiers(src);
        point(switches::declarator, false);
        validateDeclSpecifiers(src.first, src.first);
        EXPECT_FALSE(open(declaratorSwitch)) << neutral[i];
        point(switches::declarator, true);
        validateDeclSpecifiers(src.first, src.first);
        EXPECT_TRUE(open(declaratorSwitch)) << neutral[i];
    }
}

TEST_F(ClassifyTest, CheckTemplateClose)
{
    lexed_source src("a < b >");
    checkTemplateClose(src.first, src.last);
    EXPECT_TRUE(open(templateCloseSwitch));
    // The tokens are a, <, b and > at indexes 0 to 3, so a range that ends at index 3 stops before
    // the > and has b as its last token.
    checkTemplateClose(src.first, src.at(3));
    EXPECT_FALSE(open(templateCloseSwitch)) << "ends with b";
    // Opens the switch again; otherwise the check on the empty range would pass merely because the
    // switch was closed already.
    checkTemplateClose(src.first, src.last);
    checkTemplateClose(src.first, src.first);
    EXPECT_FALSE(open(templateCloseSwitch)) << "empty match";
}

}  // namespace
