// Actions that declare names and move through scopes, run on lexed tokens.
#include "actions/actions.hpp"
#include "actions/common.hpp"
#include "actions/templates.hpp"
#include "grammar/directives.hpp"
#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "grammar/process_rules.hpp"
#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"

#include "lex_helper.hpp"

#include "entry_helpers.hpp"
#include "parse_state.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace tarsk;

namespace {

// Collects what is written to std::cerr while it lives.
struct cerr_capture {
    // The members are built in declaration order, so buffer already exists when this initializer
    // hands its stream buffer to std::cerr. Declaring previous first would use an unconstructed
    // stream. The call returns the buffer std::cerr had before, which previous keeps.
    cerr_capture() : previous(std::cerr.rdbuf(buffer.rdbuf())) {}
    // Runs before the members are destroyed, so std::cerr is never left pointing into a dead
    // buffer, even when a failed ASSERT leaves the test early.
    ~cerr_capture() { std::cerr.rdbuf(previous); }
    std::string text() const { return buffer.str(); }
    std::ostringstream buffer;
    std::streambuf* previous;
};

// Token texts of the scope chain, outermost first. Every entry is dereferenced, so the chain must
// hold no null pointer when this is called.
std::vector<std::string> scopeTexts()
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < var::scopes.size(); ++i) out.push_back(textOf(var::scopes[i]->token));
    return out;
}

class NamesActionsTest : public ::testing::Test {
protected:
    // The actions report through globals such as var::scopes, var::lastItem and symbol_table.
    // Resetting on both sides keeps a test independent of what ran before it and leaves nothing
    // for the next fixture.
    void SetUp() override { resetParseState(); }
    void TearDown() override { resetParseState(); }
};

TEST_F(NamesActionsTest, EnterNamePushesOneEntryPerQualifiedPart)
{
    lexed_source src("A::B::f");
    enterName(src.first, src.last);

    std::vector<std::string> expected;
    // The enclosing parts carry a leading "::" and all the parts before them, while the last entry
    // keeps the text as it was written.
    expected.push_back("::A");
    expected.push_back("::A::B");
    expected.push_back("A::B::f");
    EXPECT_EQ(scopeTexts(), expected);
    // Counts the characters of the whole spelling: three letters and two "::" make 7.
    EXPECT_EQ(var::nameLength, 7);
    EXPECT_EQ(symbol_table.size(), 0u) << "the pushed entries are not stored";
    for (std::size_t i = 0; i < var::scopes.size(); ++i) {
        EXPECT_EQ(var::scopes[i]->role, role_other);
        EXPECT_EQ(var::scopes[i]->token.get_position().get_column(), 1u) << "position of the first token";
    }
}

TEST_F(NamesActionsTest, EnterNameScansOnlyOutsideParentheses)
{
    // The "::" inside the parameter list must not split the name. If it did, a second entry would
    // be pushed for the text after it.
    lexed_source src("f(A::B)");
    enterName(src.first, src.last);
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(textOf(var::scopes[0]->token), "f(A::B)");
}

TEST_F(NamesActionsTest, EnterNameOnOperatorAddsTheSpacedLength)
{
    lexed_source src("operator Foo");
    // A nonzero start shows that the length is added and not assigned: "operatorFoo" has 11
    // characters, the space makes 12, and 5 + 12 gives 17.
    var::nameLength = 5;
    enterName(src.first, src.last);
    EXPECT_EQ(var::nameLength, 17) << "operatorFoo and one space";
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(textOf(var::scopes[0]->token), "operatorFoo ");
}

TEST_F(NamesActionsTest, EnterNamePrefersTheInnermostThenTheUsingScope)
{
    item_ptr outerA = declared("A", CLASS_NAME);
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);

    {
        lexed_source src("A");
        enterName(src.first, src.last);
        ASSERT_EQ(var::scopes.size(), 1u);
        EXPECT_EQ(var::scopes[0], outerA) << "a declared name pushes its stored entry";
    }

    // Stored as ::N::A beside the outer ::A, so with N as the current scope both declarations are
    // candidates for a plain A.
    item_ptr innerA = declared("A", CLASS_NAME, n);
    var::scopes.assign(1, n);
    {
        lexed_source src("A");
        enterName(src.first, src.last);
        ASSERT_EQ(var::scopes.size(), 2u);
        EXPECT_EQ(var::scopes[1], innerA) << "the innermost declaration wins";
    }

    item_ptr u = declared("U", ORIGINAL_NAMESPACE_NAME);
    item_ptr usedA = declared("A", CLASS_NAME, u);
    // ::A, ::N::A and ::U::A are all declared from here on. The chain is set back to N alone, so
    // index 1 is again the entry pushed by enterName.
    var::usingScopes.push_back(u->name);
    var::scopes.assign(1, n);
    {
        lexed_source src("A");
        enterName(src.first, src.last);
        ASSERT_EQ(var::scopes.size(), 2u);
        EXPECT_EQ(var::scopes[1], usedA) << "a using-directive candidate wins over all";
    }
}

TEST_F(NamesActionsTest, EnterNameGivesAnUndeclaredPartTheEnclosingScope)
{
    item_ptr a = declared("A", CLASS_NAME);
    lexed_source src("A::g");
    // A is declared, so its stored entry is pushed. Nothing is stored for g, so a fresh entry is
    // made that points back to A through its scope.
    enterName(src.first, src.last);
    ASSERT_EQ(var::scopes.size(), 2u);
    EXPECT_EQ(var::scopes[0], a);
    EXPECT_EQ(textOf(var::scopes[1]->token), "A::g");
    EXPECT_EQ(var::scopes[1]->scope, a);
    // The expected text is built from the entry's own name, so this line checks the separator
    // alone: "$" follows an entry that is neither a class nor a namespace.
    EXPECT_EQ(qualifyName("x"), std::string(var::scopes[1]->name) + "$x");
}

TEST_F(NamesActionsTest, LeadingColonsMakeLaterNamesGlobal)
{
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    var::scopes.assign(1, n);
    lexed_source src("::");
    // With N still acting as the scope, the name below would come out as ::N::x.
    enterName(src.first, src.last);
    EXPECT_EQ(qualifyName("x"), "::x");
}

TEST_F(NamesActionsTest, PopScope)
{
    lexed_source src("x");
    // The range is empty on purpose: what popScope removes here depends on var::scopes and not on
    // the tokens it is given.
    popScope(src.first, src.first);
    EXPECT_TRUE(var::scopes.empty()) << "nothing to pop";

    item_ptr a = declared("A", CLASS_NAME);
    item_ptr b = declared("B", CLASS_NAME);
    var::scopes.push_back(a);
    var::scopes.push_back(b);
    popScope(src.first, src.first);
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(var::scopes[0], a);
}

TEST_F(NamesActionsTest, PushScopeFromLastItem)
{
    // The matched token is a parenthesis and names nothing. The scope to push has to come from
    // var::lastItem.
    lexed_source src("(");
    pushScope(src.first, src.last);
    EXPECT_TRUE(var::scopes.empty()) << "no last item";

    token t(boost::wave::T_IDENTIFIER, string_type("B"), position_type());
    item_ptr unstored(new symbolItem(t, role_other, 0));
    var::lastItem = unstored;
    pushScope(src.first, src.last);
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(var::scopes[0], unstored) << "not in the table: the last item itself";

    var::scopes.clear();
    // Has the same key as the unstored last item, ::B, but is a different object. The comparison
    // below therefore tells a table lookup from a plain push of var::lastItem.
    item_ptr stored = declared("B", CLASS_NAME);
    pushScope(src.first, src.last);
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(var::scopes[0], stored) << "the table's entry, not the last item";

    // Only the part after the last "::" is qualified.
    var::scopes.clear();
    token qualified(boost::wave::T_IDENTIFIER, string_type("X::B"), position_type());
    // Qualifying the whole text would look for ::X::B, which is not in the table, and the last
    // item itself would be pushed instead of the stored ::B.
    var::lastItem.reset(new symbolItem(qualified, role_other, 0));
    pushScope(src.first, src.last);
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(var::scopes[0], stored);
}

TEST_F(NamesActionsTest, DeclareScopeNameFindsOrMakesTheLastItem)
{
    item_ptr a = declared("A", CLASS_NAME);
    {
        lexed_source src("A");
        // The name is already declared, so the last item becomes the stored entry itself and the
        // same pointer is pushed as the scope.
        declareScopeName(src.first, src.last);
        EXPECT_EQ(var::lastItem, a);
        ASSERT_EQ(var::scopes.size(), 1u);
        EXPECT_EQ(var::scopes[0], a);
    }
    var::scopes.clear();
    {
        lexed_source src("A::f");
        declareScopeName(src.first, src.last);
        ASSERT_TRUE(var::lastItem);
        EXPECT_NE(var::lastItem, a);
        EXPECT_EQ(textOf(var::lastItem->token), "A::f");
        EXPECT_EQ(var::lastItem->scope, a) << "scope from the enclosing entry of the key";
        EXPECT_EQ(var::nameLength, 0) << "declareScopeName leaves the name length alone";
        // Both parts were pushed, the stored entry of A and the new one for f, although the table
        // still holds A alone.
        EXPECT_EQ(var::scopes.size(), 2u);
        EXPECT_EQ(symbol_table.size(), 1u) << "the new entry is not stored";
    }
}

TEST_F(NamesActionsTest, DeclareNamespaceNameReplacesOnEachOpening)
{
    lexed_source src("N");
    declareNamespaceName(src.first, src.last);
    item_ptr first = findEntry("::N");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->category, ORIGINAL_NAMESPACE_NAME);
    EXPECT_EQ(first->role, role_other);
    EXPECT_EQ(first->token.id(), boost::wave::T_IDENTIFIER);
    // The tag records where the name was declared, as the index of its token.
    EXPECT_EQ(first->tag, static_cast<int>(src.first.index));

    declareNamespaceName(src.first, src.last);
    item_ptr second = findEntry("::N");
    ASSERT_TRUE(second);
    // first still holds the replaced entry, so the new one cannot have been allocated at the same
    // address and the pointers differ for certain.
    EXPECT_NE(first, second);

    // The scope is the second entry for N, the one now in the table, so M must link to that one.
    var::scopes.assign(1, second);
    lexed_source inner("M");
    declareNamespaceName(inner.first, inner.last);
    item_ptr m = findEntry("::N::M");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->scope, second);
}

TEST_F(NamesActionsTest, DeclareNamespaceAlias)
{
    {
        cerr_capture err;
        lexed_source src("N = M::P;");
        // Neither M nor P is declared. The alias is stored all the same, with an empty type and
        // without a message.
        declareNamespaceAlias(src.first, src.last);
        item_ptr alias = findEntry("::N");
        ASSERT_TRUE(alias);
        EXPECT_EQ(alias->category, NAMESPACE_ALIAS);
        EXPECT_EQ(alias->role, role_other);
        EXPECT_FALSE(alias->type) << "undeclared target";
        EXPECT_EQ(err.text(), "");
    }
    item_ptr m = declared("M", ORIGINAL_NAMESPACE_NAME);
    item_ptr p = declared("P", ORIGINAL_NAMESPACE_NAME, m);
    {
        lexed_source src("Q = M::P;");
        declareNamespaceAlias(src.first, src.last);
        item_ptr alias = findEntry("::Q");
        ASSERT_TRUE(alias);
        // The alias keeps a pointer to the target's entry, found under its full key ::M::P.
        EXPECT_EQ(alias->type, p);
    }
    {
        // Without the semicolon the target runs to the end of the match.
        lexed_source src("R = M");
        declareNamespaceAlias(src.first, src.last);
        item_ptr alias = findEntry("::R");
        ASSERT_TRUE(alias);
        EXPECT_EQ(alias->type, m);
    }
}

TEST_F(NamesActionsTest, DeclareClassNameWithPendingTemplateParameters)
{
    // The mark has to be handed back to endTemplateDeclaration at the end of the test, after the
    // last use of var::templatePrms.
    std::size_t const mark = beginTemplateDeclaration();
    lexed_source prms("T U");
    for (tarsk_iterator it = prms.first; it != prms.last; ++it) {
        // addTemplatePrm takes a half-open range, so a second iterator one token further on limits
        // each call to a single parameter name.
        tarsk_iterator next = it;
        ++next;
        addTemplatePrm(it, next);
    }
    ASSERT_EQ(var::templatePrms.size(), 2u);

    lexed_source src("A");
    // The parameters were read before the class had a name. Declaring the class gives them their
    // scope, and with it keys such as ::A::T under which they are stored.
    declareClassName(src.first, src.last);
    item_ptr a = findEntry("::A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->category, TEMPLATE_NAME);
    EXPECT_EQ(var::currentItem, a);
    char const* names[] = {"::A::T", "::A::U"};
    for (int i = 0; i < 2; ++i) {
        item_ptr p = var::templatePrms[i];
        EXPECT_EQ(p->category, CLASS_NAME);
        EXPECT_EQ(p->scope, a);
        EXPECT_EQ(std::string(p->name), names[i]);
        EXPECT_EQ(findEntry(names[i]), p);
    }

    // A class nested in the class template is no template and leaves the
    // parameters with the class template.
    var::scopes.push_back(a);
    lexed_source nested("B");
    declareClassName(nested.first, nested.last);
    EXPECT_EQ(findEntry("::A::B")->category, CLASS_NAME);
    EXPECT_EQ(findEntry("::A::T"), var::templatePrms[0]);
    var::scopes.clear();
    endTemplateDeclaration(mark);
}

TEST_F(NamesActionsTest, DeclareClassNameOfATemplateWithoutTypeParameters)
{
    // template <int N> struct F
    std::size_t const mark = beginTemplateDeclaration();
    // No parameter is added after the declaration is opened, so var::templatePrms stays empty. The
    // open declaration alone has to make F a template.
    lexed_source src("F");
    declareClassName(src.first, src.last);
    EXPECT_EQ(findEntry("::F")->category, TEMPLATE_NAME);
    endTemplateDeclaration(mark);
}

TEST_F(NamesActionsTest, DeclareClassNameWithoutTemplateParameters)
{
    item_ptr before = declared("Other", CLASS_NAME);
    // A known value to compare with afterwards: a class that is no template must leave
    // var::currentItem as it was.
    var::currentItem = before;
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    var::scopes.assign(1, n);
    lexed_source src("C");
    declareClassName(src.first, src.last);
    item_ptr c = findEntry("::N::C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->category, CLASS_NAME);
    EXPECT_EQ(c->role, role_other);
    EXPECT_EQ(c->scope, n);
    EXPECT_EQ(var::currentItem, before);
}

TEST_F(NamesActionsTest, DeclareEnumerations)
{
    lexed_source src("E a");
    // The snippet is no valid enumeration. The actions see just the one-token ranges cut out with
    // at(), so two bare identifiers are enough.
    declareEnumName(src.at(0), src.at(1));
    declareEnumIdentifier(src.at(1), src.at(2));
    item_ptr e = findEntry("::E");
    item_ptr a = findEntry("::a");
    ASSERT_TRUE(e);
    ASSERT_TRUE(a);
    EXPECT_EQ(e->role, role_enum_name);
    EXPECT_EQ(e->category, ENUM_NAME);
    EXPECT_EQ(a->role, role_enum_name);
    EXPECT_EQ(a->category, IDENTIFIER);
    EXPECT_EQ(a->tag, static_cast<int>(src.at(1).index));
}

TEST_F(NamesActionsTest, AddUsingScopeAppendsTheOutermostKey)
{
    lexed_source src("N");
    addUsingScope(src.first, src.last);
    EXPECT_TRUE(var::usingScopes.empty()) << "undeclared: nothing, no message";

    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    item_ptr x = declared("X", ORIGINAL_NAMESPACE_NAME);
    declared("N", ORIGINAL_NAMESPACE_NAME, x);
    // Seen from inside X, both ::N and ::X::N are declared. The outermost candidate is the one
    // appended.
    var::scopes.assign(1, x);
    addUsingScope(src.first, src.last);
    ASSERT_EQ(var::usingScopes.size(), 1u);
    EXPECT_EQ(var::usingScopes[0], "::N");
}

TEST_F(NamesActionsTest, CheckDeclared)
{
    // The brace stands on the second line after two spaces, which gives the position (2,3) in the
    // message expected below.
    lexed_source src("x\n  }");
    {
        cerr_capture err;
        checkDeclared(src.first, src.last);
        EXPECT_EQ(err.text(), "") << "no scope: nothing";
    }

    enterName(src.first, src.at(1));  // pushes an unstored entry ::x
    {
        cerr_capture err;
        tarsk_iterator at = src.at(1);
        // The error is caught by hand because its fields are checked as well as its type.
        try {
            checkDeclared(at, at);
            ADD_FAILURE() << "no error thrown";
        } catch (semantic_error const& e) {
            EXPECT_STREQ(e.descriptor, "Identifier '::x' isn't declared.");
            EXPECT_EQ(e.where.index, at.index);
        }
        EXPECT_EQ(err.text(), "\nIdentifier '::x' isn't declared.\n" + fileOf(src) + "(2,3)\n");
    }

    item_ptr x = declared("x", IDENTIFIER);
    var::scopes.assign(1, x);
    // The innermost scope is now a stored entry, so the call does not throw and marks that entry
    // as defined.
    checkDeclared(src.first, src.last);
    EXPECT_EQ(x->state, state_defined);
}

TEST_F(NamesActionsTest, QuietActionsDoNothingInsideLookahead)
{
    using namespace token_rules;
    using directive::lookahead;
    // The visible tokens are N, =, M, ;, E and a, numbered 0 to 5. The calls with at(4) and at(5)
    // further down pick out E.
    lexed_source src("N = M; E a");

    rule quietOnes;
    quietOnes = lookahead[(T_IDENTIFIER[&declareNamespaceName] >> T_ASSIGN >> T_IDENTIFIER >>
                           T_SEMICOLON)[&declareNamespaceAlias] >>
                          T_IDENTIFIER[&declareEnumName] >> T_IDENTIFIER[&declareEnumIdentifier]];
    tarsk_iterator first = src.first;
    scanner_t scan(first, src.last);
    // The match must succeed, otherwise the empty table would merely show that the actions were
    // never reached.
    EXPECT_TRUE(quietOnes.parse(scan));
    EXPECT_EQ(symbol_table.size(), 0u);

    // Not quiet: they run inside the lookahead too.
    rule loud;
    loud = lookahead[T_IDENTIFIER[&enterName][&declareClassName]];
    tarsk_iterator again = src.first;
    scanner_t scan2(again, src.last);
    EXPECT_TRUE(loud.parse(scan2));
    EXPECT_TRUE(findEntry("::N"));
    EXPECT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(var::nameLength, 1);

    item_ptr n = findEntry("::N");
    var::lastItem = n;
    var::scopes.clear();
    // Stands in for a running lookahead, so that the actions can be called directly without a rule
    // around them.
    var::lookaheadDepth = 1;
    pushScope(src.first, src.last);
    ASSERT_EQ(var::scopes.size(), 1u);
    EXPECT_EQ(var::scopes[0], n);
    checkDeclared(src.first, src.last);
    EXPECT_EQ(n->state, state_declared) << "quiet: not marked defined";
    var::scopes.assign(1, var::scopes[0]);
    // Outside a lookahead this unstored innermost scope would make checkDeclared report and throw,
    // as in the CheckDeclared test.
    enterName(src.at(4), src.at(5));  // an undeclared scope ::N::E
    cerr_capture err;
    EXPECT_NO_THROW(checkDeclared(src.first, src.last));
    EXPECT_EQ(err.text(), "");
    var::lookaheadDepth = 0;
}

}  // namespace
