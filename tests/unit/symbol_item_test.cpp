// Symbol entries: display names, separators, identity, copying.
#include "symbols/symbol_item.hpp"
#include "symbols/symbol_table.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <vector>

using namespace boost::wave;

namespace {

// Pins down how a symbol entry gets its display name from its token text and the entries enclosing
// it, and what copying, assigning and comparing entries do with that name and the other fields.
// Helpers build entries and link them with set_scope, which rebuilds the name of the entry it is
// called on, and the tests compare names and fields with literal values. The fixture empties the
// shared symbol table around each test. A last test makes random changes to a forest of scopes and
// compares the names with spelled, a plain second implementation of the naming rules.
tarsk::token makeToken(token_id id, std::string const& text, int line = 1, int column = 1)
{
    // The size is passed along with the data, so a NUL inside the text reaches the token; the NUL
    // rows of the naming table depend on this.
    return tarsk::token(id, tarsk::string_type(text.data(), text.size()),
                        tarsk::position_type(tarsk::string_type("f.cpp"), line, column));
}

item_ptr makeEntry(token_id id, std::string const& text, int category = IDENTIFIER, int role = role_other,
                   int tag = 0)
{
    item_ptr e(new symbolItem(makeToken(id, text), role, tag));
    // Setting the category after the constructor has built the name leaves that name right: an
    // entry's category only picks the separator after it, in the names of entries inside it.
    e->category = category;
    return e;
}

item_ptr identifier(std::string const& text, int category = IDENTIFIER, int role = role_other)
{
    return makeEntry(T_IDENTIFIER, text, category, role);
}

// One link of a scope chain, outermost first.
struct chain_link {
    token_id id;
    std::string text;
    int category;
    int role;
};

struct naming_case {
    char const* what;
    std::vector<chain_link> chain;
    std::string expected;
};

// Builds the chain outermost first and yields the innermost entry.
item_ptr buildChain(std::vector<chain_link> const& chain)
{
    item_ptr outer;
    // On the first pass outer is empty, so the outermost entry gets no scope. Each later set_scope
    // sees a finished chain outside it, so the last entry's name is built from all the links. An
    // empty list yields an empty pointer.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        item_ptr e = makeEntry(chain[i].id, chain[i].text, chain[i].category, chain[i].role);
        if (outer) e->set_scope(outer);
        outer = e;
    }
    return outer;
}

// Releases a long chain link by link, innermost first, so no destructor
// recursion runs through all of it.
void releaseChain(item_ptr innermost)
{
    while (innermost) {
        // The next link is held in a local before the scope is reset; otherwise the reset could
        // destroy it, and everything outside it, at once.
        item_ptr outer = innermost->scope;
        innermost->scope.reset();
        innermost = outer;
    }
}

class SymbolItemTest : public ::testing::Test {
protected:
    // The table is a global shared by all tests, so it is emptied before a test as well as after
    // it.
    void SetUp() override { symbol_table.clear(); }
    void TearDown() override { symbol_table.clear(); }
};

TEST_F(SymbolItemTest, UpdateNameSpellsTheScopeChain)
{
    int const id = IDENTIFIER, cls = CLASS_NAME, en = ENUM_NAME, ns = ORIGINAL_NAMESPACE_NAME,
              tpl = TEMPLATE_NAME, alias = NAMESPACE_ALIAS, tdef = TYPEDEF_NAME;
    int const other = role_other, fp = role_function_pointer;
    // Each row gives a chain, outermost first, and the name expected for its last entry. An
    // identifier with a class, enumeration, namespace or template category is followed by "::",
    // other parts by "$": a class A around x gives ::A::x, a plain f around x gives ::f$x. A
    // function pointer joins without a separator before it, an empty text stops the name there,
    // and a built-in type keyword drops what came before and ends the name.
    std::vector<naming_case> const cases = {
        {"built-in keeps its token text", {{T_INT, "unsigned int", id, role_keyword}}, "unsigned int"},
        {"keyword scope is ignored for a non-identifier",
         {{T_IDENTIFIER, "N", ns, other}, {T_OPERATOR, "operator", id, other}}, "operator"},
        {"top-level identifier", {{T_IDENTIFIER, "f", id, other}}, "::f"},
        {"namespace member", {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, "C", cls, other}}, "::N::C"},
        {"class member in namespace",
         {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, "C", cls, other}, {T_IDENTIFIER, "m", id, other}},
         "::N::C::m"},
        {"enumeration and template scopes",
         {{T_IDENTIFIER, "E", en, other}, {T_IDENTIFIER, "T", tpl, other}, {T_IDENTIFIER, "v", id, other}},
         "::E::T::v"},
        {"local of a function", {{T_IDENTIFIER, "f", id, other}, {T_IDENTIFIER, "x", id, other}}, "::f$x"},
        {"after a namespace alias", {{T_IDENTIFIER, "M", alias, other}, {T_IDENTIFIER, "x", id, other}},
         "::M$x"},
        {"after a typedef", {{T_IDENTIFIER, "T", tdef, other}, {T_IDENTIFIER, "x", id, other}}, "::T$x"},
        {"after a class of another role", {{T_IDENTIFIER, "A", cls, role_internal}, {T_IDENTIFIER, "x", id, other}},
         "::A::x"},
        {"function pointer stands alone at top level", {{T_IDENTIFIER, "int(*)(int)", id, fp}}, "int(*)(int)"},
        {"function pointer joins its scope without separator",
         {{T_IDENTIFIER, "A", cls, other}, {T_IDENTIFIER, "p", id, fp}, {T_IDENTIFIER, "x", id, other}},
         "::Ap$x"},
        {"empty text cuts the chain",
         {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, "", cls, other}, {T_IDENTIFIER, "x", id, other}}, "::N"},
        {"empty outermost text gives an empty name",
         {{T_IDENTIFIER, "", ns, other}, {T_IDENTIFIER, "x", id, other}}, ""},
        {"built-in keyword in the chain restarts the name",
         {{T_IDENTIFIER, "N", ns, other}, {T_INT, "int", id, role_keyword}, {T_IDENTIFIER, "x", id, other}},
         "int"},
        {"built-in keyword with long text", {{T_IDENTIFIER, "A", cls, other}, {T_CHAR, "unsigned char", id, 2},
                                              {T_IDENTIFIER, "x", id, other}},
         "unsigned char"},
        {"non-keyword non-identifier continues with $",
         {{T_IDENTIFIER, "A", cls, other}, {T_OPERATOR, "operator", id, other}, {T_IDENTIFIER, "x", id, other}},
         "::A::operator$x"},
        {"long chain of identifiers, keywords and operators",
         {{T_IDENTIFIER, "N", ns, other},
          {T_IDENTIFIER, "C", cls, other},
          {T_OPERATOR, "operator+", cls, other},
          {T_IDENTIFIER, "f", id, other},
          {T_CONST, "const", id, role_keyword},
          {T_IDENTIFIER, "L", tpl, other},
          {T_IDENTIFIER, "Inner", cls, other},
          {T_IDENTIFIER, "v", id, other}},
         "::N::C::operator+$f$const$L::Inner::v"},
        {"empty text of the entry itself keeps its scopes",
         {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, "C", cls, other}, {T_IDENTIFIER, "", id, other}},
         "::N::C"},
        {"empty non-identifier text cuts the chain",
         {{T_IDENTIFIER, "N", ns, other}, {T_OPERATOR, "", id, other}, {T_IDENTIFIER, "x", id, other}}, "::N"},
        {"empty text cuts a long name after its first part",
         {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, "C", cls, other}, {T_IDENTIFIER, "D", cls, other},
          {T_IDENTIFIER, "", cls, other}, {T_INT, "int", id, role_keyword}, {T_IDENTIFIER, "x", id, other}},
         "::N::C::D"},
        {"built-in keyword outermost", {{T_VOID, "void", id, role_keyword}, {T_IDENTIFIER, "x", id, other}},
         "void"},
        {"built-in keyword ends the walk before an empty text",
         {{T_LONG, "long", id, role_keyword}, {T_IDENTIFIER, "", cls, other}, {T_IDENTIFIER, "x", id, other}},
         "long"},
        {"built-in keyword after a long name",
         {{T_IDENTIFIER, "Outer", ns, other}, {T_IDENTIFIER, "Middle", cls, other},
          {T_IDENTIFIER, "p", id, fp}, {T_DOUBLE, "double", id, role_keyword}, {T_IDENTIFIER, "x", id, other}},
         "double"},
        {"function pointer after a local scope",
         {{T_IDENTIFIER, "f", id, other}, {T_IDENTIFIER, "p", id, fp}, {T_IDENTIFIER, "x", id, other}}, "::fp$x"},
        {"function pointers in a row, the last one of class category",
         {{T_IDENTIFIER, "A", cls, other}, {T_IDENTIFIER, "p", id, fp}, {T_IDENTIFIER, "q", cls, fp},
          {T_IDENTIFIER, "x", id, other}},
         "::Apq::x"},
        {"function pointer innermost", {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, "void(*)()", id, fp}},
         "::Nvoid(*)()"},
        {"text holding a NUL ends the name",
         {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, std::string("ab\0cd", 5), cls, other},
          {T_IDENTIFIER, "x", id, other}},
         "::N::ab"},
        {"text starting with a NUL ends the name after the separator",
         {{T_IDENTIFIER, "N", ns, other}, {T_IDENTIFIER, std::string("\0z", 2), id, other}}, "::N::"},
        {"non-identifier text holding a NUL", {{T_OPERATOR, std::string("op\0x", 4), id, other}}, "op"},
        {"texts of every short length",
         {{T_IDENTIFIER, "a", ns, other}, {T_IDENTIFIER, "bc", ns, other}, {T_IDENTIFIER, "def", ns, other},
          {T_IDENTIFIER, "ghij", ns, other}, {T_IDENTIFIER, "klmno", ns, other},
          {T_IDENTIFIER, "pqrstuv", ns, other}, {T_IDENTIFIER, "wxyzABCD", ns, other},
          {T_IDENTIFIER, "EFGHIJKLMNOP", ns, other}, {T_IDENTIFIER, "QRSTUVWXYZ012345", ns, other},
          {T_IDENTIFIER, "6789abcdefghijklm", ns, other}},
         "::a::bc::def::ghij::klmno::pqrstuv::wxyzABCD::EFGHIJKLMNOP::QRSTUVWXYZ012345::6789abcdefghijklm"},
        {"long texts in the chain",
         {{T_IDENTIFIER, std::string(300, 'n'), ns, other}, {T_IDENTIFIER, "c", cls, other},
          {T_IDENTIFIER, std::string(700, 'x'), id, other}},
         "::" + std::string(300, 'n') + "::c::" + std::string(700, 'x')},
    };
    for (naming_case const& c : cases) {
        item_ptr e = buildChain(c.chain);
        EXPECT_EQ(c.expected, std::string(e->name)) << c.what;
        // name_size counts the characters before the first NUL, not the bytes of the token text:
        // the four-byte text op, NUL, x must give 2.
        EXPECT_EQ(c.expected.size(), e->name_size) << c.what;
    }
}

TEST_F(SymbolItemTest, EveryBuiltinTypeKeywordRestartsTheName)
{
    // The same ids make up the restart condition in spelled, so the two lists have to change
    // together.
    token_id const builtins[] = {T_CHAR,     T_BOOL,  T_SHORT,  T_INT,  T_LONG,  T_SIGNED,
                                 T_UNSIGNED, T_FLOAT, T_DOUBLE, T_VOID, T_WCHART};
    for (token_id id : builtins) {
        // The text is "kw" for each id, so it is the token id and not the spelling that restarts
        // the name. The x inside is dropped too, as the keyword ends the walk.
        item_ptr e = buildChain({{T_IDENTIFIER, "N", ORIGINAL_NAMESPACE_NAME, role_other},
                                 {id, "kw", IDENTIFIER, role_keyword},
                                 {T_IDENTIFIER, "x", IDENTIFIER, role_other}});
        EXPECT_STREQ("kw", e->name) << "id " << id;
    }
    // Other keywords and operators continue the name.
    token_id const others[] = {T_CONST, T_VOLATILE, T_STATIC, T_AUTO, T_OPERATOR};
    for (token_id id : others) {
        item_ptr e = buildChain({{T_IDENTIFIER, "N", ORIGINAL_NAMESPACE_NAME, role_other},
                                 {id, "kw", IDENTIFIER, role_keyword},
                                 {T_IDENTIFIER, "x", IDENTIFIER, role_other}});
        // These entries have the same role_keyword as the built-in ones above, so the role does
        // not cause a restart either.
        EXPECT_STREQ("::N::kw$x", e->name) << "id " << id;
    }
}

TEST_F(SymbolItemTest, ConstructorsStartWithDefaults)
{
    symbolItem byId(T_INT, 4);
    EXPECT_EQ(T_INT, byId.token.id());
    // An entry made from a bare id has no token text, so its name is empty, without even a leading
    // "::".
    EXPECT_STREQ("", byId.name);
    EXPECT_EQ(role_unknown, byId.role);
    EXPECT_EQ(state_declared, byId.state);
    EXPECT_EQ(-1, byId.param_index);
    EXPECT_EQ(IDENTIFIER, byId.category);
    EXPECT_EQ(4, byId.tag);

    tarsk::token t = makeToken(T_IDENTIFIER, "x", 3, 5);
    symbolItem byToken(t, role_parameter, 9);
    EXPECT_TRUE(byToken.token.same_record(t));
    EXPECT_EQ(role_parameter, byToken.role);
    EXPECT_EQ(state_declared, byToken.state);
    EXPECT_EQ(-1, byToken.param_index);
    EXPECT_EQ(9, byToken.tag);
    // The constructor builds the name itself; with no scope set, that is "::" and the token text.
    EXPECT_STREQ("::x", byToken.name);

    EXPECT_STREQ("", global_scope.name);
    EXPECT_EQ(0, global_scope.tag);
    // The empty name followed by this separator gives the "::" that top-level names start with.
    EXPECT_STREQ("::", scope_separator(global_scope));
}

TEST_F(SymbolItemTest, SetScopeRebuildsTheNameAndSetTypeDoesNot)
{
    item_ptr f = identifier("f");
    EXPECT_STREQ("::f", f->name);
    item_ptr a = identifier("A", CLASS_NAME);
    f->set_scope(a);
    EXPECT_STREQ("::A::f", f->name);
    EXPECT_EQ(a, f->get_scope());

    // The type plays no part in the name, so it can be replaced without a rebuild.
    f->set_type(identifier("B", CLASS_NAME));
    EXPECT_STREQ("::A::f", f->name);
    EXPECT_STREQ("::B", f->get_type()->name);

    // A rename of the scope shows only after the next rebuild.
    a->category = IDENTIFIER;
    EXPECT_STREQ("::A::f", f->name);
    // A now has a plain identifier category, so the rebuild puts "$" after it instead of "::".
    f->update_name();
    EXPECT_STREQ("::A$f", f->name);

    // An empty pointer is a valid scope and brings the entry back to the top level.
    f->set_scope(item_ptr());
    EXPECT_STREQ("::f", f->name);
}

TEST_F(SymbolItemTest, SetScopeToItselfThrowsAndLeavesTheEntry)
{
    item_ptr a = identifier("A", CLASS_NAME);
    item_ptr f = identifier("f");
    f->set_scope(a);
    EXPECT_THROW(f->set_scope(f), std::exception);
    // A refused call must leave scope and name as they were, so that the two still agree.
    EXPECT_EQ(a, f->get_scope());
    EXPECT_STREQ("::A::f", f->name);
}

TEST_F(SymbolItemTest, ChainLimitIsTenThousandEntries)
{
    // Built innermost first so that each set_scope walks a short chain.
    std::vector<item_ptr> chain;
    chain.push_back(identifier("x"));
    // x and 9998 scopes make 9999 entries, the longest chain a rebuild accepts here; the entry
    // added further down makes it 10000, and the rebuild throws.
    for (int i = 1; i < 9999; ++i) {
        item_ptr outer = identifier("n", ORIGINAL_NAMESPACE_NAME);
        chain.back()->set_scope(outer);
        chain.push_back(outer);
    }
    item_ptr innermost = chain.front();
    // x was last named when it had a single scope, so its name is still ::n::x. This rebuild is
    // the first to walk the whole chain, and gives 9999 parts of three characters each.
    innermost->update_name();
    std::string expected;
    for (int i = 1; i < 9999; ++i) expected += "::n";
    expected += "::x";
    EXPECT_EQ(expected, innermost->name);

    // One more outer entry: the rebuild fails, the old name stays.
    chain.back()->set_scope(identifier("n", ORIGINAL_NAMESPACE_NAME));
    EXPECT_THROW(innermost->update_name(), std::exception);
    EXPECT_EQ(expected, innermost->name);
    EXPECT_EQ(expected.size(), innermost->name_size);

    // A non-identifier entry keeps its own text and walks no chain.
    item_ptr op = makeEntry(T_OPERATOR, "operator=");
    op->set_scope(innermost);
    EXPECT_STREQ("operator=", op->name);
    EXPECT_EQ(9u, op->name_size);

    // set_scope that makes the chain too long keeps the previous scope.
    item_ptr shortScope = identifier("s", CLASS_NAME);
    item_ptr deep = identifier("d");
    deep->set_scope(shortScope);
    EXPECT_THROW(deep->set_scope(innermost), std::exception);
    // The call failed while building the new name, yet scope and name must both still be those
    // from before it.
    EXPECT_EQ(shortScope, deep->get_scope());
    EXPECT_STREQ("::s::d", deep->name);

    // The vector lets go of its pointers first, which leaves the scopes held through the links.
    // Letting x go with its scopes attached would run thousands of nested destructors, so
    // releaseChain takes the chain apart.
    chain.clear();
    releaseChain(innermost);
}

TEST_F(SymbolItemTest, CyclicScopesHitTheChainLimit)
{
    item_ptr a = identifier("a", CLASS_NAME);
    item_ptr b = identifier("b", CLASS_NAME);
    b->set_scope(a);
    // With b already inside a, this would make the chain a, b, a, b and so on, which has no
    // outermost entry for a walk to end at.
    EXPECT_THROW(a->set_scope(b), std::exception);
    // The refused scope must not stay behind: the two entries would own each other and never be
    // freed.
    EXPECT_FALSE(a->get_scope());
}

TEST_F(SymbolItemTest, ScopeSeparatorByTokenAndCategory)
{
    // The category counts for identifiers alone. An operator gets "$" even with CLASS_NAME, and
    // the keywords T_INT and T_CONST get an empty separator.
    struct {
        token_id id;
        int category;
        char const* expected;
    } const cases[] = {
        {T_IDENTIFIER, IDENTIFIER, "$"},
        {T_IDENTIFIER, CLASS_NAME, "::"},
        {T_IDENTIFIER, ENUM_NAME, "::"},
        {T_IDENTIFIER, ORIGINAL_NAMESPACE_NAME, "::"},
        {T_IDENTIFIER, TEMPLATE_NAME, "::"},
        {T_IDENTIFIER, NAMESPACE_ALIAS, "::"},
        {T_IDENTIFIER, TYPEDEF_NAME, "$"},
        {T_IDENTIFIER, 7, "$"},
        {T_OPERATOR, IDENTIFIER, "$"},
        {T_OPERATOR, CLASS_NAME, "$"},
        {T_INT, CLASS_NAME, ""},
        {T_CONST, IDENTIFIER, ""},
    };
    for (auto const& c : cases) {
        item_ptr e = makeEntry(c.id, "t", c.category);
        EXPECT_STREQ(c.expected, scope_separator(*e)) << "id " << c.id << " category " << c.category;
    }
    symbolItem global(256, 0);
    EXPECT_STREQ("::", scope_separator(global));

    // update_name continues with "$" after an alias, scope_separator with "::".
    item_ptr alias = identifier("M", NAMESPACE_ALIAS);
    item_ptr x = identifier("x");
    x->set_scope(alias);
    EXPECT_STREQ("::M$x", x->name);
    // Text put together from the alias's name, this separator and x reads ::M::x, which is not the
    // name ::M$x that x itself has. A lookup by such text and one by the entry's name use
    // different keys.
    EXPECT_STREQ("::", scope_separator(*alias));
}

TEST_F(SymbolItemTest, SameEntryComparesIdNameAndCategory)
{
    item_ptr a = identifier("x");
    item_ptr sameAsA = identifier("x");
    // The result is 0 for the same entry and 1 for different ones, as with strcmp, so it must not
    // be read as a truth value.
    EXPECT_EQ(0, same_entry(a, sameAsA));
    EXPECT_EQ(0, same_entry(a, a));

    item_ptr otherCategory = identifier("x", CLASS_NAME);
    EXPECT_EQ(1, same_entry(a, otherCategory));

    item_ptr otherName = identifier("y");
    EXPECT_EQ(1, same_entry(a, otherName));

    item_ptr scoped = identifier("x");
    scoped->set_scope(identifier("A", CLASS_NAME));
    // The full names are compared, here ::x with ::A::x, so the same token text in another scope
    // is a different entry.
    EXPECT_EQ(1, same_entry(a, scoped));

    // Same name text from a non-identifier token: names "int" both, ids differ.
    EXPECT_EQ(1, same_entry(makeEntry(T_INT, "int"), makeEntry(T_LONG, "int")));
    EXPECT_EQ(0, same_entry(makeEntry(T_INT, "int"), makeEntry(T_INT, "int")));

    // A position or role difference does not matter.
    item_ptr moved(new symbolItem(makeToken(T_IDENTIFIER, "x", 9, 9), role_parameter, 3));
    // moved also has another tag, 3 against 0. Its category is the constructor's default,
    // IDENTIFIER, which is what a has.
    EXPECT_EQ(0, same_entry(a, moved));

    // Empty pointers are valid arguments: two of them count as the same, and one beside a real
    // entry as different.
    EXPECT_EQ(0, same_entry(item_ptr(), item_ptr()));
    EXPECT_EQ(1, same_entry(a, item_ptr()));
    EXPECT_EQ(1, same_entry(item_ptr(), a));
}

TEST_F(SymbolItemTest, CopyConstructionCopiesEverythingAndRebuildsTheName)
{
    item_ptr a = identifier("A", CLASS_NAME);
    item_ptr source = identifier("m", IDENTIFIER, role_method);
    source->set_scope(a);
    source->set_type(identifier("T", CLASS_NAME));
    source->state = state_defined;
    source->param_index = 2;
    source->tag = 17;
    source->declarator.push_back(makeToken(T_CONST, "const"));
    source->parameters.push_back(identifier("p"));
    source->related.push_back(identifier("r"));

    // Renaming the scope after the source was built: the copy rebuilds.
    a->category = IDENTIFIER;
    // A has lost its class category but source has not been rebuilt, so the two names tell a
    // rebuild from a copy of the text: ::A$m against ::A::m.
    symbolItem copy(*source);
    EXPECT_STREQ("::A::m", source->name);
    EXPECT_STREQ("::A$m", copy.name);
    // Both sides are character pointers, so this compares addresses: the copy must have storage of
    // its own for its name.
    EXPECT_NE(source->name, copy.name);
    EXPECT_TRUE(copy.token.same_record(source->token));
    EXPECT_EQ(source->role, copy.role);
    EXPECT_EQ(source->type, copy.type);
    EXPECT_EQ(source->scope, copy.scope);
    EXPECT_EQ(state_defined, copy.state);
    EXPECT_EQ(2, copy.param_index);
    // Copy construction takes the tag over, unlike assignment, which leaves the target's own.
    EXPECT_EQ(17, copy.tag);
    EXPECT_EQ(source->category, copy.category);
    EXPECT_EQ(1u, copy.declarator.size());
    // The lists hold pointers, so equality here means that the copy refers to the very same
    // parameter entries; only the list around them is new.
    EXPECT_EQ(source->parameters, copy.parameters);
    EXPECT_EQ(source->related, copy.related);

    // The lists are copies, not shared.
    copy.parameters.clear();
    EXPECT_EQ(1u, source->parameters.size());
}

TEST_F(SymbolItemTest, AssignmentKeepsTheTagAndCopiesTheName)
{
    item_ptr a = identifier("A", CLASS_NAME);
    item_ptr source = identifier("m", CLASS_NAME, role_method);
    source->set_scope(a);
    source->tag = 5;
    source->state = state_defined;
    source->param_index = 1;
    source->declarator.push_back(makeToken(T_CONST, "const"));
    source->parameters.push_back(identifier("p"));
    source->related.push_back(identifier("r"));

    // The name is copied as it stands, not rebuilt.
    a->category = IDENTIFIER;
    item_ptr target = identifier("z");
    target->tag = 42;
    *target = *source;
    // A rebuild would have given ::A$m, since A is no longer a class when the assignment runs.
    EXPECT_STREQ("::A::m", target->name);
    // The two texts are equal, so only the addresses can differ; each entry keeps its own storage.
    EXPECT_NE(source->name, target->name);
    EXPECT_EQ(42, target->tag);
    EXPECT_TRUE(target->token.same_record(source->token));
    EXPECT_EQ(role_method, target->role);
    EXPECT_EQ(a, target->scope);
    EXPECT_EQ(state_defined, target->state);
    EXPECT_EQ(1, target->param_index);
    EXPECT_EQ(CLASS_NAME, target->category);
    EXPECT_EQ(1u, target->declarator.size());
    EXPECT_EQ(source->parameters, target->parameters);
    EXPECT_EQ(source->related, target->related);

    *target = *target;
    EXPECT_STREQ("::A::m", target->name);
    // The one parameter left after self-assignment shows that the list was not emptied before it
    // was read.
    EXPECT_EQ(1u, target->parameters.size());
    EXPECT_EQ(42, target->tag);
}

TEST_F(SymbolItemTest, CopyingFromAnEntryScopedByTheTargetThrows)
{
    item_ptr target = identifier("A", CLASS_NAME);
    target->tag = 3;
    item_ptr inner = identifier("f", IDENTIFIER, role_method);
    inner->set_scope(target);

    // Taking over inner's scope would make target its own scope. The checks below cover the name,
    // category, role, scope and tag, none of which may change when the assignment is refused.
    EXPECT_THROW(*target = *inner, std::exception);
    EXPECT_STREQ("::A", target->name);
    EXPECT_EQ(CLASS_NAME, target->category);
    EXPECT_EQ(role_other, target->role);
    EXPECT_FALSE(target->get_scope());
    EXPECT_EQ(3, target->tag);
}

TEST_F(SymbolItemTest, ListSettersReplaceByCopy)
{
    item_ptr e = identifier("f");
    token_list qualifiers;
    qualifiers.push_back(makeToken(T_CONST, "const"));
    qualifiers.push_back(makeToken(T_AND, "&"));
    e->declarator.push_back(makeToken(T_STAR, "*"));
    // The "*" pushed before is replaced, not added to, which is why two tokens are expected and
    // not three.
    e->set_declarator(qualifiers);
    ASSERT_EQ(2u, e->declarator.size());
    EXPECT_EQ(T_CONST, e->declarator.front().id());
    // The argument is the entry's own list, so a setter that cleared the list before copying would
    // end up with nothing.
    e->set_declarator(e->declarator);
    EXPECT_EQ(2u, e->declarator.size());

    entry_list prms;
    prms.push_back(identifier("a"));
    e->set_parameters(prms);
    e->set_parameters(e->parameters);
    EXPECT_EQ(prms, e->parameters);

    item_ptr p = identifier("b");
    // The entry passed in is itself stored at the end of the list and handed back, not a copy of
    // it.
    item_ptr added = e->add_parameter(p);
    EXPECT_EQ(p, added);
    EXPECT_EQ(2u, e->parameters.size());
    EXPECT_EQ(p, e->parameters.back());
}

TEST_F(SymbolItemTest, RoleAndStateTexts)
{
    char const* const expected[14] = {"unknown",   "internal",  "keyword",     "member",
                                      "method",    "enumerator", "enun_name",  "parameter",
                                      "typedefname", "pointer to function", "other", "unknow",
                                      "declared",  "defined"};
    // The table is compared by position and exact spelling, so reordering or rewording a text has
    // to be matched here.
    for (int i = 0; i < 14; ++i) EXPECT_STREQ(expected[i], role_texts[i]) << i;

    EXPECT_STREQ("member", roleMessageText(role_member));
    EXPECT_STREQ("method", roleMessageText(role_method));
    EXPECT_STREQ("other", roleMessageText(role_other));
    // roleMessageText is not a plain lookup in role_texts: an unknown role reads "other", although
    // the table also has the text "unknown".
    EXPECT_STREQ("other", roleMessageText(role_unknown));
    EXPECT_STREQ("declared", stateMessageText(1));
    EXPECT_STREQ("defined", stateMessageText(2));
    // State numbers on either side of 1 and 2 are accepted and read "unknown".
    EXPECT_STREQ("unknown", stateMessageText(0));
    EXPECT_STREQ("unknown", stateMessageText(3));
}

TEST_F(SymbolItemTest, TableShorthands)
{
    item_ptr f = identifier("f");
    storeEntry(f);
    // The entry is stored under its full display name, so the leading "::" is part of the key to
    // search for.
    EXPECT_EQ(f, findEntry("::f"));
    EXPECT_FALSE(findEntry("::g"));
    // Storing an empty pointer does nothing, so the table still has the single key.
    storeEntry(item_ptr());
    EXPECT_EQ(1u, symbol_table.size());

    // A key made by operator[] alone holds an empty pointer.
    symbol_table["::h"];
    EXPECT_FALSE(findEntry("::h"));
    // end() is accepted and yields an empty pointer, so the result of find can be passed on
    // without a test.
    EXPECT_FALSE(tableEntry(symbol_table.end()));
    EXPECT_EQ(f, tableEntry(symbol_table.find("::f")));
}

// The name the naming rules give x from the entries as they are now.
std::string spelled(symbolItem const& x)
{
    auto textOf = [](symbolItem const& e) { return std::string(e.token.get_value().data(), e.token.get_value().size()); };
    std::string out;
    // An entry that is not an identifier is named by its own text, whatever its scopes are.
    if (!x.is_identifier()) {
        out = textOf(x);
    } else {
        std::vector<symbolItem const*> chain;
        // The walk up the scopes collects the innermost entry first, so the loop below runs
        // backwards to start at the outermost. It ends only if the scopes form no cycle, which the
        // random test sees to before it links entries.
        for (symbolItem const* e = &x; e; e = e->scope.get()) chain.push_back(e);
        std::string separator = "::";
        for (std::size_t i = chain.size(); i-- > 0;) {
            symbolItem const& e = *chain[i];
            std::string const text = textOf(e);
            if (text.empty()) break;
            // Clearing the separator here affects only the join before this entry, as a new one is
            // chosen after each part. For class A, function pointer p and x the name grows as ::A,
            // ::Ap, ::Ap$x.
            if (e.role == role_function_pointer) separator.clear();
            token_id const id = e.token.id();
            bool const restart = id == T_CHAR || id == T_BOOL || id == T_SHORT || id == T_INT || id == T_LONG ||
                                 id == T_SIGNED || id == T_UNSIGNED || id == T_FLOAT || id == T_DOUBLE ||
                                 id == T_VOID || id == T_WCHART;
            // Both clears belong to the if, through the comma. For N, int and x, the ::N collected
            // so far is dropped, "int" is added bare, and the break below leaves x out.
            if (restart) out.clear(), separator.clear();
            out += separator + text;
            if (restart) break;
            // This range test relies on the categories from CLASS_NAME to TEMPLATE_NAME being
            // consecutive. NAMESPACE_ALIAS has to lie outside it, since an alias is followed by
            // "$".
            separator = id == T_IDENTIFIER && e.category >= CLASS_NAME && e.category <= TEMPLATE_NAME ? "::" : "$";
        }
    }
    // The name ends at the first NUL; if there is none, find gives npos and substr keeps the whole
    // text.
    return out.substr(0, out.find('\0'));
}

// Names rebuilt after random changes to the entries of a forest of scopes,
// made the way the actions make them, against the rules applied afresh.
TEST_F(SymbolItemTest, NamesFollowChangesAnywhereOnTheChain)
{
    // A fixed seed repeats the same run in the same build, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 random(11);
    int const categories[] = {IDENTIFIER, CLASS_NAME, NAMESPACE_ALIAS, TEMPLATE_NAME, TYPEDEF_NAME};
    int const roles[] = {role_other, role_member, role_function_pointer};
    std::vector<item_ptr> entries;
    // entries must not be empty here, as the remainder by zero is undefined; the first step
    // therefore tests for that before calling. The pointer is returned by value, so it outlives
    // later changes to the vector.
    auto any = [&]() { return entries[random() % entries.size()]; };
    // An entry counts as enclosing itself, so one call rules out both a direct self-scope and a
    // longer cycle.
    auto encloses = [](item_ptr const& outer, item_ptr const& e) {
        for (symbolItem const* s = e.get(); s; s = s->scope.get())
            if (s == outer.get()) return true;
        return false;
    };
    auto expectSpelled = [](item_ptr const& e, int step) {
        // A fatal assertion returns from the function it stands in, so it needs a lambda without a
        // result. It ends this check, not the loop over the steps.
        ASSERT_EQ(spelled(*e), std::string(e->name)) << "step " << step;
        ASSERT_EQ(std::strlen(e->name), e->name_size) << "step " << step;
    };
    // A change is made to an entry whose name is built afresh half the time.
    auto changed = [&]() {
        if (random() % 2) return any();
        item_ptr e = identifier("c", categories[random() % 5], roles[random() % 3]);
        e->set_scope(any());
        entries.push_back(e);
        return e;
    };
    for (int step = 0; step < 20000; ++step) {
        item_ptr touched;  // the entry a change was made to
        // With fewer than six entries each step creates one. After that, two values of ten change
        // a scope, two build a three-link chain, and the other kinds get one value each.
        unsigned const op = entries.size() < 6 ? 0 : random() % 10;
        // One removal outweighs the at most one entry a step adds, so the vector stays at about
        // 60. A removed entry lives on while another has it as its scope, so chains may run
        // through entries that any() can no longer pick.
        if (entries.size() > 60) entries.erase(entries.begin() + random() % entries.size());
        if (op == 0) {
            // Values 0 to 3 out of 20 give the keyword int, an operator, an empty text and a text
            // with a NUL. The rest give a text with the step number, so a name built from the
            // wrong entry shows.
            unsigned const kind = random() % 20;
            token_id const id = kind == 0 ? T_INT : kind == 1 ? T_OPERATOR : T_IDENTIFIER;
            std::string const text = kind == 2 ? "" : kind == 3 ? std::string("n\0ul", 4) : kind == 1 ? "operator+" : id == T_INT ? "int" : "e" + std::to_string(step);
            item_ptr e = makeEntry(id, text, categories[random() % 5], roles[random() % 3]);
            // One entry in four stays without a scope and starts a new tree.
            if (!entries.empty() && random() % 4 != 0) e->set_scope(any());
            expectSpelled(e, step);
            entries.push_back(e);
        } else if (op <= 2) {
            item_ptr e = any(), s = random() % 8 == 0 ? item_ptr() : any();
            // A scope that lies inside e, or is e, would close a cycle and make set_scope throw.
            // The continue also skips the probe at the end of the step.
            if (s && encloses(e, s)) continue;
            e->set_scope(s);
            expectSpelled(e, step);
        } else if (op == 3) {
            touched = changed();
            // Nothing is compared at this point: names already built keep their old text until
            // they are rebuilt, so the probe made inside touched does the checking.
            touched->set_category(categories[random() % 5]);
        } else if (op == 4) {
            touched = changed();
            touched->set_role(roles[random() % 3]);
        } else if (op == 5) {
            touched = changed();
            touched->token.set_token_id(random() % 3 == 0 ? T_INT : T_IDENTIFIER);
            // The id is changed on the token and not through a setter of the entry, so the entry
            // has to be told separately.
            touched->name_inputs_changed();
        } else if (op == 6) {
            item_ptr e = any(), other = any();
            // The assignment copies other's scope, so e must not be on other's chain or it would
            // become part of its own. This also skips the case where both are the same entry.
            if (other->get_scope() == e || encloses(e, other)) continue;
            *e = *other;
            touched = e;
        } else if (op == 7) {
            item_ptr e = any();
            // e may have been named many steps ago; after the rebuild its name has to show each
            // change made to its scopes since then.
            e->update_name();
            expectSpelled(e, step);
        } else {
            // Names built through an entry, then a change to it, then a
            // name built through those.
            item_ptr a = any();
            item_ptr b = identifier("b", categories[random() % 5], roles[random() % 3]);
            b->set_scope(a);
            item_ptr c = identifier("c", categories[random() % 5], roles[random() % 3]);
            c->set_scope(b);
            switch (random() % 5) {
            case 0: a->set_category(categories[random() % 5]); break;
            case 1: a->set_role(roles[random() % 3]); break;
            case 2:
                a->token.set_token_id(random() % 3 == 0 ? T_INT : T_IDENTIFIER);
                a->name_inputs_changed();
                break;
            case 3: {
                item_ptr other = any();
                // Here an unsuitable pair only leaves a unchanged, and the step goes on to the
                // probe.
                if (other->get_scope() != a && !encloses(a, other)) *a = *other;
                break;
            }
            default: {
                item_ptr s = any();
                if (!encloses(a, s)) a->set_scope(s);
                break;
            }
            }
            // The change was made to a, two links outside c. A probe placed in c has to show it,
            // although neither b nor c was touched after its name was built.
            touched = c;
            // Only b is kept for later steps; c lives until the end of this one through touched.
            entries.push_back(b);
        }
        // A new entry in some scope, as declarations make them.
        if (!entries.empty()) {
            item_ptr probe = identifier("p", categories[random() % 5], roles[random() % 3]);
            // When an entry was changed, half of the probes go straight into it. The others go
            // anywhere, to catch a change that disturbs names elsewhere.
            probe->set_scope(touched && random() % 2 ? touched : any());
            expectSpelled(probe, step);
        }
    }
}

}  // namespace
