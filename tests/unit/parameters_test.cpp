// Template and function parameter actions, on lexed tokens.
#include "actions/actions.hpp"
#include "actions/templates.hpp"
#include "grammar/directives.hpp"
#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "grammar/process_rules.hpp"
#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/template_prms.hpp"
#include "symbols/types.hpp"
#include "tokens/annotation.hpp"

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

// An unstored scope entry for the function whose parameters are read, as
// declareScopeName leaves it.
item_ptr functionScope(std::string const& name)
{
    token t(boost::wave::T_IDENTIFIER, string_type(name.c_str()), position_type());
    return item_ptr(new symbolItem(t, role_other, 0));
}

// var::declTypes as the specifier collection leaves it for a found type:
// the chain of enclosing entries, outermost first.
void typesFor(item_ptr e)
{
    // Emptied first, so a null entry leaves an empty list. The walk goes from the entry outwards
    // through its scopes, and inserting at the front turns that order round.
    var::declTypes.clear();
    for (; e; e = e->scope) {
        std::string key = e->name;
        // The key gets the qualifiers kept in the declarator, so a const type is looked up under
        // its const key. An entry the table doesn't hold under that key is used itself.
        appendConst(key, e->declarator);
        item_ptr stored = findEntry(key);
        var::declTypes.insert(var::declTypes.begin(), stored ? stored : e);
    }
}

// A lexed snippet whose tokens drop their annotations when it goes: a
// parameter's name token and its entry refer to each other.
struct snippet : lexed_source {
    explicit snippet(std::string const& source) : lexed_source(source) {}
    ~snippet()
    {
        // Copies of a token share one record, so clearing it here also clears the annotation seen
        // through copies kept in the parameter maps.
        for (tarsk::tarsk_iterator it = first; it != last; ++it) it->set_annotation(annotation_ptr());
    }
};

// Reaches tokens that no snippet owns, such as the name made up for an unnamed parameter. The
// tokens are found through the two maps, so this has to run while the maps still hold them.
void dropParameterAnnotations()
{
    for (var::prm_map::iterator it = var::prmVars.begin(); it != var::prmVars.end(); ++it)
        it->second.set_annotation(annotation_ptr());
    for (var::prm_multimap::iterator it = var::prmPositions.begin(); it != var::prmPositions.end(); ++it)
        it->second.set_annotation(annotation_ptr());
}

// Redirects std::cerr for the lifetime of the object. The destructor puts the old buffer back even
// when an assertion leaves the test early, so std::cerr never keeps pointing at a destroyed
// stream.
struct cerr_capture {
    cerr_capture() : previous(std::cerr.rdbuf(buffer.rdbuf())) {}
    ~cerr_capture() { std::cerr.rdbuf(previous); }
    std::string text() const { return buffer.str(); }
    // Must stay declared before previous: members are initialised in declaration order, and the
    // initialiser of previous already uses this stream.
    std::ostringstream buffer;
    std::streambuf* previous;
};

// Opens parameter level 0 inside function f.
void openFunctionList()
{
    // The three variables belong together: prmDepth is the index into prmCounts of the list being
    // read, and the scope supplies the prefix of the parameters' keys, as in ::f$a.
    var::scopes.assign(1, functionScope("f"));
    var::prmDepth = 0;
    var::prmCounts.assign(1, 0);
}

// The actions work on the global variables in var:: and on the global symbol table, so each test
// starts from a reset state with only the built-in types entered and leaves nothing for the next
// one.
class ParametersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetParseState();
        enterBuiltinTypes();
    }
    void TearDown() override
    {
        // Comes before the reset, while the maps still lead to the annotated tokens.
        dropParameterAnnotations();
        resetParseState();
    }
};

TEST_F(ParametersTest, TemplateParameterDuplicates)
{
    {
        snippet src("T U");
        // Like the grammar's actions, the calls take a half-open token range: here T alone, with U
        // as its end.
        addTemplatePrm(src.at(0), src.at(1));
        addTemplatePrm(src.at(1), src.at(2));
        ASSERT_EQ(var::templatePrms.size(), 2u);
        EXPECT_TRUE(var::templatePrms[0]->token.same_record(*src.at(0))) << "the token itself, shared";
        EXPECT_EQ(var::templatePrms[1]->role, role_other);
        // The tag is the index of the parameter's own name token.
        EXPECT_EQ(var::templatePrms[1]->tag, static_cast<int>(src.at(1).index));
    }
    // Without this the T just added would still be in the list when the next snippet adds its own
    // T.
    var::templatePrms.clear();
    {
        // Whole names are compared: Tx begins with T but does not clash with it.
        snippet src("Tx T");
        addTemplatePrm(src.at(0), src.at(1));
        EXPECT_NO_THROW(addTemplatePrm(src.at(1), src.at(2)));
        EXPECT_EQ(var::templatePrms.size(), 2u);
    }
    var::templatePrms.clear();
    {
        // A duplicate is reported on std::cerr with its position and then thrown. The second T
        // stands in column 3, and the list keeps only the first.
        snippet src("T T");
        addTemplatePrm(src.at(0), src.at(1));
        cerr_capture err;
        EXPECT_THROW(addTemplatePrm(src.at(1), src.at(2)), semantic_error);
        EXPECT_EQ(err.text(), "\nTemplate parameter 'T' duplicated in the same parameter list.\n" + fileOf(src) + "(1,3)\n");
        EXPECT_EQ(var::templatePrms.size(), 1u);
    }
    var::templatePrms.clear();
    {
        snippet src("T");
        // Any action called while this is nonzero belongs to a trial reading and must leave no
        // trace. It goes back to 0 by hand, since it is global.
        var::lookaheadDepth = 1;
        addTemplatePrm(src.at(0), src.at(1));
        var::lookaheadDepth = 0;
        EXPECT_TRUE(var::templatePrms.empty()) << "quiet inside a lookahead";
    }
}

TEST_F(ParametersTest, TemplateParametersAreTypesUntilTheirDeclarationTakesThem)
{
    // Stored under their name in the scope of the template declaration.
    item_ptr s = declared("S", CLASS_NAME);
    // Parameters are stored in the innermost scope, the last one in the list, which gives T the
    // key ::S::T.
    var::scopes.push_back(s);
    snippet src("T U");
    // Taken before the first parameter is added: endTemplateDeclaration gets it back to tell which
    // parameters and hidden names belong to this declaration.
    std::size_t const mark = beginTemplateDeclaration();
    addTemplatePrm(src.at(0), src.at(1));
    item_ptr t = var::templatePrms[0];
    EXPECT_EQ(t->category, CLASS_NAME);
    EXPECT_EQ(t->scope, s);
    EXPECT_EQ(findEntry("::S::T"), t);
    EXPECT_TRUE(isTemplateParameter(t));

    // A name declared before is hidden while the template declaration lasts.
    item_ptr u = declared("U", CLASS_NAME, s);
    addTemplatePrm(src.at(1), src.at(2));
    EXPECT_EQ(findEntry("::S::U"), var::templatePrms[1]);

    // Parameters no declaration took leave the table, hidden names come
    // back; a parameter that moved stays where it went.
    item_ptr f = functionScope("f");
    // Does by hand what a declaration does when it takes over a parameter: U leaves its old key,
    // gets the function as its scope and is stored again, now as ::f$U.
    symbol_table.erase("::S::U");
    var::templatePrms[1]->set_scope(f);
    storeEntry(var::templatePrms[1]);
    // T was not taken and disappears. U was moved, so its entry under ::f$U survives, while ::S::U
    // shows the class hidden earlier.
    endTemplateDeclaration(mark);
    EXPECT_FALSE(findEntry("::S::T"));
    EXPECT_EQ(findEntry("::S::U"), u);
    EXPECT_EQ(findEntry("::f$U"), var::templatePrms[1]);
}
TEST_F(ParametersTest, MarkParenthesisRecordsTheLevel)
{
    snippet src("( (");
    // No list is open after the reset, so prmDepth is -1 and that is the depth recorded. The
    // second parenthesis is marked with level 0 open.
    markParenthesis(src.at(0), src.at(1));
    parenthesis_annotation* a = parenthesisAnnotation(*src.at(0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->depth, -1) << "outside every parameter list";

    openFunctionList();
    markParenthesis(src.at(1), src.at(2));
    EXPECT_EQ(annotationDepth(*src.at(1)), 0);
}

TEST_F(ParametersTest, NamedParameterIsRecordedAndDeclared)
{
    openFunctionList();
    item_ptr intEntry = findEntry("int");
    snippet src("int a ,");
    typesFor(intEntry);
    // First of two steps: newPrm marks the type token and records it under the parameter's
    // position, three digits for each level. addParameter later files the name under the same
    // path, so the order can't be swapped.
    newPrm(src.at(0), src.at(1));

    ASSERT_EQ(var::prmPositions.count("000"), 1u);
    EXPECT_TRUE(var::prmPositions.find("000")->second.same_record(*src.at(0)));
    EXPECT_EQ(var::prmCounts[0], 1);
    parameter_annotation* typeMark = parameterAnnotation(*src.at(0));
    ASSERT_TRUE(typeMark);
    EXPECT_EQ(typeMark->item, intEntry);
    EXPECT_EQ(typeMark->depth, 0);
    EXPECT_EQ(typeMark->path, "000");

    addParameter(src.at(1), src.at(2));
    ASSERT_EQ(var::prmVars.count("000"), 1u);
    // operator[] would insert an empty token for a missing key, which is why the count is asserted
    // first.
    token const& name = var::prmVars["000"];
    EXPECT_TRUE(name.same_record(*src.at(1)));
    parameter_annotation* nameMark = parameterAnnotation(name);
    ASSERT_TRUE(nameMark);
    item_ptr e = nameMark->item;
    ASSERT_TRUE(e);
    EXPECT_EQ(textOf(e->token), "a");
    EXPECT_EQ(e->role, role_other);
    // The counter already stands at 1 here, because newPrm advanced it, so the 0-based index is
    // one less than the counter.
    EXPECT_EQ(e->param_index, 0);
    EXPECT_EQ(e->type, intEntry);
    EXPECT_EQ(e->tag, static_cast<int>(src.at(1).index));
    // The range held nothing but the name, and the name is not part of the declarator.
    EXPECT_TRUE(e->declarator.empty());
    EXPECT_EQ(nameMark->path, "000");
    EXPECT_EQ(nameMark->depth, 0);
    EXPECT_FALSE(src.at(2)->annotation()) << "the token after the match is not touched";

    // The second parameter takes the next position and the 0-based index 1.
    snippet next("int b");
    typesFor(intEntry);
    newPrm(next.at(0), next.at(1));
    addParameter(next.at(1), next.at(2));
    ASSERT_EQ(var::prmVars.count("001"), 1u);
    EXPECT_EQ(parameterAnnotation(var::prmVars["001"])->item->param_index, 1);
}

TEST_F(ParametersTest, ResolvedParameterTypesPassTheConsistencyCheck)
{
    // There are two classes called A, one global and one in N, so the cases below show that the
    // qualified text is matched with the right one.
    item_ptr n = declared("N", ORIGINAL_NAMESPACE_NAME);
    item_ptr a = declared("A", CLASS_NAME);
    item_ptr na = declared("A", CLASS_NAME, n);
    item_ptr v = declared("V", TEMPLATE_NAME);
    snippet here("x");

    // newPrm compares the source text with the type already resolved. Order and extra words may
    // differ: "const unsigned int" has to agree with the key "unsigned int const", and the type
    // recorded is plain "unsigned int". A volatile in the text is accepted although the key lacks
    // it.
    struct {
        char const* source;
        char const* typeKey;  // the key the specifier collection resolved
        char const* expected; // name of the type the parameter records
    } const cases[] = {
        {"int", "int", "int"},
        {"unsigned int", "unsigned int", "unsigned int"},
        {"long double", "long double", "long double"},
        {"const unsigned int", "unsigned int const", "unsigned int"},
        {"int const", "int const", "int"},
        {"A", "::A", "::A"},
        {"struct A", "::A", "::A"},
        {"const A", "::A const", "::A"},
        {"N::A", "::N::A", "::N::A"},
        {"N::A const", "::N::A const", "::N::A"},
        {"::A", "::A", "::A"},
        {"V<int>", "::V<int>", "::V<int>"},
        {"V<int, char>", "::V<int,char>", "::V<int,char>"},
        {"V<char, sizeof(int)>", "::V<char,sizeof(int)>", "::V<char,sizeof(int)>"},
        {"V< ::A>", "::V<::A>", "::V<::A>"},
        {"signed char", "signed char", "signed char"},
        {"unsigned short int", "unsigned short int", "unsigned short int"},
        {"long long", "long long", "long long"},
        {"volatile int", "int", "int"},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
        // Restarts the counter, so each case is recorded at position 000. It doesn't touch the
        // recorded positions, hence the separate clear.
        openFunctionList();
        var::prmPositions.clear();
        // Instances such as ::V<int> are not declared above; findType has to deliver an entry for
        // them too. The snippet "x" only supplies a source position.
        table_iterator found = findType(cases[i].typeKey, here.first);
        ASSERT_TRUE(found != symbol_table.end()) << cases[i].typeKey;
        typesFor(tableEntry(found));
        snippet src(cases[i].source);
        cerr_capture err;
        EXPECT_NO_THROW(newPrm(src.first, src.last)) << cases[i].source;
        EXPECT_EQ(err.text(), "") << cases[i].source;
        ASSERT_EQ(var::prmPositions.size(), 1u) << cases[i].source;
        token const& typeToken = var::prmPositions.begin()->second;
        parameter_annotation* mark = parameterAnnotation(typeToken);
        ASSERT_TRUE(mark);
        ASSERT_TRUE(mark->item);
        EXPECT_EQ(std::string(mark->item->name), cases[i].expected) << cases[i].source;
        EXPECT_EQ(mark->category, mark->item->category);
    }
    // The lookups and checks have not replaced the entry declared at the start.
    EXPECT_EQ(tableEntry(symbol_table.find("::N::A")), na);
}

TEST_F(ParametersTest, EllipsisIsRecordedAsAParameter)
{
    openFunctionList();
    typesFor(findEntry("void"));  // the declaration's own type, ignored for "..."
    snippet src("...");
    // One token serves as both type and name, so newPrm and addParameter get the same range.
    newPrm(src.first, src.last);
    ASSERT_EQ(var::prmPositions.size(), 1u);
    EXPECT_EQ(parameterAnnotation(*src.first)->item, findEntry("..."));

    addParameter(src.first, src.last);
    ASSERT_EQ(var::prmVars.count("000"), 1u);
    token const& name = var::prmVars["000"];
    EXPECT_TRUE(name.same_record(*src.first));
    item_ptr e = parameterAnnotation(name)->item;
    EXPECT_EQ(textOf(e->token), "...");
    EXPECT_EQ(e->param_index, 0);
}

TEST_F(ParametersTest, InconsistentTypeTextIsAnInternalError)
{
    openFunctionList();
    declared("A", CLASS_NAME);
    item_ptr b = declared("B", CLASS_NAME);
    typesFor(findEntry("::A"));
    snippet src("\n  B");
    cerr_capture err;
    try {
        newPrm(src.first, src.last);
        ADD_FAILURE() << "no error thrown";
    } catch (semantic_error const& e) {
        EXPECT_STREQ(e.descriptor, "Internal compiler error");
    }
    EXPECT_EQ(err.text(), "newPrm: Error : " + fileOf(src) + "(2,3): \n");
    // The check comes before the recording, so a failure leaves no position behind.
    EXPECT_TRUE(var::prmPositions.empty());
}

TEST_F(ParametersTest, UnfoundTypeRecordsNothing)
{
    openFunctionList();
    snippet src("Q q");
    // The entry is built straight from the token Q and never stored in the symbol table, which is
    // how a type that was not found looks to newPrm.
    var::declTypes.assign(1, item_ptr(new symbolItem(*src.first, role_other, 0)));
    newPrm(src.at(0), src.at(1));
    EXPECT_TRUE(var::prmPositions.empty());
    EXPECT_EQ(var::prmCounts[0], 0);
    addParameter(src.at(1), src.at(2));
    EXPECT_TRUE(var::prmVars.empty()) << "no recorded position: addParameter does nothing";
}

TEST_F(ParametersTest, DuplicatedParameterName)
{
    openFunctionList();
    item_ptr intEntry = findEntry("int");
    snippet src("int a , int b , int a )");
    typesFor(intEntry);
    newPrm(src.at(0), src.at(1));
    addParameter(src.at(1), src.at(2));
    typesFor(intEntry);
    newPrm(src.at(3), src.at(4));
    EXPECT_NO_THROW(addParameter(src.at(4), src.at(5))) << "a and b differ";
    typesFor(intEntry);
    newPrm(src.at(6), src.at(7));
    cerr_capture err;
    try {
        addParameter(src.at(7), src.at(8));
        ADD_FAILURE() << "no error thrown";
    } catch (semantic_error const& e) {
        // Unlike the template parameter message, this one gives the full key: the function's
        // scope, a $ and the name. The position is that of the second a, column 21.
        EXPECT_STREQ(e.descriptor, "Parameter '::f$a' duplicated in the same parameter list.");
    }
    EXPECT_EQ(err.text(), "\nParameter '::f$a' duplicated in the same parameter list.\n" + fileOf(src) + "(1,21)\n");
}

TEST_F(ParametersTest, NestedListsDoNotClash)
{
    // void f(int (*g)(int a), int a): the inner a belongs to another list.
    openFunctionList();
    item_ptr intEntry = findEntry("int");
    snippet src("int g int a int a");
    typesFor(intEntry);
    newPrm(src.at(0), src.at(1));
    // Opens the inner list by hand: one level deeper, with a counter of its own. At this point g
    // has its position but not yet its name, because its declarator contains the inner list.
    var::prmDepth = 1;
    var::prmCounts.push_back(0);
    typesFor(intEntry);
    newPrm(src.at(2), src.at(3));
    addParameter(src.at(3), src.at(4));
    // Back at level 0, where the counter is still 1, so g gets the position 000 that newPrm gave
    // it before the inner list.
    var::prmDepth = 0;
    addParameter(src.at(1), src.at(2));
    typesFor(intEntry);
    newPrm(src.at(4), src.at(5));
    EXPECT_NO_THROW(addParameter(src.at(5), src.at(6)));
    EXPECT_EQ(var::prmVars.size(), 3u);
    // The inner path starts with the outer counter, already 1 after g, followed by the inner
    // position 0. The outer a then gets plain 001, so the two keys stay distinct.
    EXPECT_EQ(var::prmVars.count("001.000"), 1u);
}

TEST_F(ParametersTest, GrammarReadingTheListTwiceReportsOnlyRealDuplicates)
{
    using namespace token_rules;
    using directive::ct;
    using directive::pdl;
    struct types {
        // Plays the part of the specifier collection. It is attached before newPrm, which needs
        // the type to be set already.
        static void intType(tarsk_iterator, tarsk_iterator) { var::declTypes.assign(1, findEntry("int")); }
    };
    rule parameter, list, tail, clause, suffix;
    parameter = ct[T_INT[&types::intType][&newPrm] >> T_IDENTIFIER[&addParameter]];
    list = parameter >> tail;
    // Before an ellipsis the comma matches but the parameter does not; the empty alternative then
    // gives the comma back, so that clause can match it itself.
    tail = (T_COMMA >> parameter >> tail) | matchAlways;
    // First with a trailing ellipsis, then (after closing the level) without.
    clause = (list >> T_COMMA >> T_ELLIPSIS[&newPrm][&addParameter]) |
             (matchAlways[&closePrmLevel] >> matchNever) | list;
    suffix = pdl[T_LEFTPAREN[&markParenthesis] >> clause >> T_RIGHTPAREN[&markParenthesis]];

    var::scopes.assign(1, functionScope("f"));
    {
        snippet src("( int a , int b )");
        // The scanner gets a copy, so src.first still marks the start when the snippet's
        // destructor walks its tokens.
        tarsk_iterator first = src.first;
        scanner_t scan(first, src.last);
        EXPECT_TRUE(suffix.parse(scan));
        EXPECT_EQ(var::prmDepth, -1);
        ASSERT_EQ(var::prmCounts.size(), 1u);
        // Two, not four: the records of the failed first reading were discarded. The counter
        // itself outlives the list, although prmDepth is back at -1.
        EXPECT_EQ(var::prmCounts[0], 2);
        ASSERT_EQ(var::prmVars.size(), 2u);
        EXPECT_EQ(textOf(var::prmVars["000"]), "a");
        EXPECT_EQ(textOf(var::prmVars["001"]), "b");
        EXPECT_EQ(var::prmPositions.size(), 2u);
    }
    // Otherwise the a of the first list would still be recorded when the second one is read.
    var::prmVars.clear();
    var::prmPositions.clear();
    {
        snippet src("( int a , int a )");
        tarsk_iterator first = src.first;
        scanner_t scan(first, src.last);
        cerr_capture err;
        // The error already comes from the first reading, at the second a in column 15, before the
        // missing ellipsis is noticed.
        EXPECT_THROW(suffix.parse(scan), semantic_error);
        EXPECT_EQ(err.text(), "\nParameter '::f$a' duplicated in the same parameter list.\n" + fileOf(src) + "(1,15)\n");
    }
}

TEST_F(ParametersTest, UnnamedParameterIsNamedByItsPosition)
{
    openFunctionList();
    snippet src("int * )");
    typesFor(findEntry("int"));
    newPrm(src.at(0), src.at(1));
    // The range holds only the star, so no name is found. A new identifier token is made from the
    // position, "0", and placed where the following token stands, which is why the snippet goes on
    // with a parenthesis.
    addParameter(src.at(1), src.at(2));
    ASSERT_EQ(var::prmVars.count("000"), 1u);
    token const& name = var::prmVars["000"];
    EXPECT_EQ(textOf(name), "0");
    EXPECT_EQ(name.id(), boost::wave::T_IDENTIFIER);
    EXPECT_EQ(name.get_position().get_column(), 7u) << "at the token after the match";
    EXPECT_EQ(textOf(*src.at(2)), ")") << "the following token itself is unchanged";
    EXPECT_EQ(src.at(2)->id(), boost::wave::T_RIGHTPAREN);
    item_ptr e = parameterAnnotation(name)->item;
    ASSERT_EQ(e->declarator.size(), 1u);
    EXPECT_EQ(textOf(e->declarator.front()), "*");
    EXPECT_EQ(e->param_index, 0);
}

TEST_F(ParametersTest, DeclaratorWalk)
{
    openFunctionList();
    item_ptr a = declared("A", CLASS_NAME);
    item_ptr intEntry = findEntry("int");

    // int (*fp)(A x): the name is fp; A, inside the annotated list, is a qualifier.
    snippet src("int ( * fp ) ( A x ) ;");
    // Marks the parenthesis as opening a list one level below the current one, as the grammar
    // would have done before addParameter runs on the whole declarator.
    annotate(*src.at(5), annotation_ptr(new parenthesis_annotation(1)));
    annotate(*src.at(6), annotation_ptr(new identifier_annotation(a, CLASS_NAME)));
    typesFor(intEntry);
    newPrm(src.at(0), src.at(1));
    addParameter(src.at(1), src.at(9));
    ASSERT_EQ(var::prmVars.count("000"), 1u);
    token const& name = var::prmVars["000"];
    EXPECT_TRUE(name.same_record(*src.at(3)));
    item_ptr e = parameterAnnotation(name)->item;
    std::string declarator;
    for (token_list::const_iterator it = e->declarator.begin(); it != e->declarator.end(); ++it)
        declarator += textOf(*it);
    // Both names are gone: fp because it names the parameter, and x because it only names a
    // parameter of the inner list.
    EXPECT_EQ(declarator, "(*)(A)");
    EXPECT_EQ(parenthesisAnnotation(*src.at(4)), (parenthesis_annotation*)0)
        << "a ) after the name gets a parameter annotation";
    parameter_annotation* after = parameterAnnotation(*src.at(4));
    ASSERT_TRUE(after);
    // The annotation carries the path of the parameter but no entry, since this token had no
    // identifier annotation to take one from.
    EXPECT_FALSE(after->item);
    EXPECT_EQ(after->path, "000");

    // The token after the name: an identifier annotation is carried over,
    // a parenthesis annotation is left alone.
    snippet more("int b [ ] int d ( )");
    // An identifier annotation on a bracket is artificial; it only makes visible that entry and
    // category are copied into the new parameter annotation.
    annotate(*more.at(2), annotation_ptr(new identifier_annotation(a, CLASS_NAME)));
    annotate(*more.at(6), annotation_ptr(new parenthesis_annotation(0)));
    typesFor(intEntry);
    newPrm(more.at(0), more.at(1));
    addParameter(more.at(1), more.at(4));
    EXPECT_EQ(textOf(parameterAnnotation(var::prmVars["001"])->item->token), "b");
    parameter_annotation* carried = parameterAnnotation(*more.at(2));
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->item, a);
    EXPECT_EQ(carried->category, CLASS_NAME);
    EXPECT_EQ(carried->path, "001");
    typesFor(intEntry);
    newPrm(more.at(4), more.at(5));
    addParameter(more.at(5), more.at(8));
    EXPECT_TRUE(var::prmVars["002"].same_record(*more.at(5)));
    // Overwriting this one would lose the depth that marks the parenthesis as the start of a
    // parameter list.
    EXPECT_TRUE(parenthesisAnnotation(*more.at(6)));
}

TEST_F(ParametersTest, QuietParameterActions)
{
    openFunctionList();
    snippet src("int a");
    typesFor(findEntry("int"));
    // Both actions must hold back together, leaving the counter and the token's annotation alone
    // as well as the maps.
    var::lookaheadDepth = 1;
    newPrm(src.at(0), src.at(1));
    addParameter(src.at(1), src.at(2));
    var::lookaheadDepth = 0;
    EXPECT_TRUE(var::prmPositions.empty());
    EXPECT_TRUE(var::prmVars.empty());
    EXPECT_EQ(var::prmCounts[0], 0);
    EXPECT_FALSE(src.at(0)->annotation());
}

TEST_F(ParametersTest, LevelMinusOneRecordsNothing)
{
    // template <class T, int N>: a parameter declaration outside every list.
    snippet src("int N");
    typesFor(findEntry("int"));
    // Level -1 occurs both with no counters at all and with counters left over from earlier lists.
    // In neither case may the level be used as an index, and the leftover values of 1 must not
    // change.
    std::size_t const counters[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        var::prmDepth = -1;
        var::prmCounts.assign(counters[i], 1);
        newPrm(src.at(0), src.at(1));
        addParameter(src.at(1), src.at(2));
        dropLastPrmName(src.first, src.first);
        closePrmLevel(src.first, src.first);
        EXPECT_TRUE(var::prmPositions.empty());
        EXPECT_TRUE(var::prmVars.empty());
        EXPECT_EQ(var::prmCounts, std::vector<int>(counters[i], 1));
    }
    EXPECT_FALSE(src.at(0)->annotation());
}

TEST_F(ParametersTest, DropLastPrmName)
{
    openFunctionList();
    snippet src("int a int b");
    dropLastPrmName(src.first, src.first);
    EXPECT_EQ(var::prmCounts[0], 0) << "empty: the counter is left alone";

    typesFor(findEntry("int"));
    newPrm(src.at(0), src.at(1));
    // Two types recorded without names: the counter reaches 2, and dropping removes the last
    // position, 001, and sets the counter back to 1.
    newPrm(src.at(2), src.at(3));
    EXPECT_EQ(var::prmCounts[0], 2);
    dropLastPrmName(src.first, src.first);
    EXPECT_EQ(var::prmCounts[0], 1);
    ASSERT_EQ(var::prmPositions.size(), 1u);
    EXPECT_EQ(var::prmPositions.begin()->first, "000");

    // A position recorded twice goes at once.
    newPrm(src.at(2), src.at(3));
    // Setting the counter back makes the next newPrm use 001 again. The positions are a multimap,
    // so both records stay until dropLastPrmName erases them by key.
    var::prmCounts[0] = 1;
    newPrm(src.at(2), src.at(3));
    EXPECT_EQ(var::prmPositions.count("001"), 2u);
    dropLastPrmName(src.first, src.first);
    EXPECT_EQ(var::prmPositions.count("001"), 0u);
    EXPECT_EQ(var::prmPositions.size(), 1u);
}

TEST_F(ParametersTest, ClosePrmLevelStopsAtTheOuterLevel)
{
    openFunctionList();
    item_ptr intEntry = findEntry("int");
    snippet src("int a int b int c");
    typesFor(intEntry);
    newPrm(src.at(0), src.at(1));
    addParameter(src.at(1), src.at(2));

    var::prmDepth = 1;
    var::prmCounts.push_back(0);
    // Starts at token 2 and takes b and c as the inner parameters, giving the paths 001.000 and
    // 001.001 beside the outer 000.
    for (unsigned i = 2; i < 6; i += 2) {
        typesFor(intEntry);
        newPrm(src.at(i), src.at(i + 1));
        addParameter(src.at(i + 1), src.at(i + 2));
    }
    ASSERT_EQ(var::prmPositions.size(), 3u);
    ASSERT_EQ(var::prmVars.size(), 3u);

    // Only the entries of the current level go, from both maps, and its counter returns to 0. The
    // outer parameter has to survive, since its own list is still being read.
    closePrmLevel(src.first, src.first);
    EXPECT_EQ(var::prmCounts[1], 0);
    EXPECT_EQ(var::prmCounts[0], 1) << "the outer counter is unchanged";
    ASSERT_EQ(var::prmPositions.size(), 1u);
    EXPECT_EQ(var::prmPositions.begin()->first, "000");
    ASSERT_EQ(var::prmVars.size(), 1u);
    EXPECT_EQ(var::prmVars.begin()->first, "000");

    // With the outer level current again, the same call removes the remaining 000 and clears the
    // outer counter.
    var::prmDepth = 0;
    closePrmLevel(src.first, src.first);
    EXPECT_TRUE(var::prmPositions.empty());
    EXPECT_TRUE(var::prmVars.empty());
    EXPECT_EQ(var::prmCounts[0], 0);
}

}  // namespace
