// The token iterator over real Wave token streams: hiding, numbering,
// farthestReached and the T_CLASS rewrite.
#include "lex_helper.hpp"
#include "tokens/annotation.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

using namespace tarsk;

namespace {

// Lexes snippets and steps the token iterator over them, checking which tokens it shows, how it
// counts them and where errors surface. Copies of an iterator read the same tokens but move on
// their own, so many checks let one copy advance while another stays behind. Some tests change or
// annotate a token through one copy and read the result through another. farthestReached is
// global, so the tests that look at it right after lexing reset it first. join() turns a list of
// texts into one string for comparison.
std::string join(std::vector<std::string> const& v)
{
    std::string out;
    for (std::string const& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The name also becomes the suffix of the generated test name, so it must be unique and made of
// letters, digits and underscores.
struct hiding_case {
    char const* name;
    char const* source;
    char const* visible;
};

class IteratorHiding : public ::testing::TestWithParam<hiding_case> {};

TEST_P(IteratorHiding, ShowsOnlyVisibleTokens)
{
    lexed_source src(GetParam().source);
    EXPECT_EQ(join(src.texts()), GetParam().visible);
}

// An __asm with braces is hidden up to its closing brace, across line ends. Without braces it ends
// at the line end or before a closing brace, which belongs to the enclosing block: "{ __asm mov ax
// , 1 }" still shows "{ }".
INSTANTIATE_TEST_SUITE_P(
    Streams, IteratorHiding,
    ::testing::Values(
        hiding_case{"comments", "/* a */ int // b\n x ; /* c */\n", "int x ;"},
        hiding_case{"cdecl", "int __cdecl f ( ) ;\n", "int f ( ) ;"},
        hiding_case{"pragma_line", "a\n#pragma foo bar\nb\n", "a b"},
        hiding_case{"empty_pragma", "a\n#pragma\nb\n", "a b"},
        hiding_case{"asm_braced_block", "a __asm { mov ax , 1 \n int 3 } b\n", "a b"},
        hiding_case{"asm_one_line", "a\n__asm mov ax , 1\nb\n", "a b"},
        hiding_case{"asm_before_brace", "{ __asm mov ax , 1 }\nb\n", "{ } b"},
        hiding_case{"asm_first", "__asm\nx ;\n", "x ;"}),
    [](::testing::TestParamInfo<hiding_case> const& info) { return info.param.name; });

TEST(Iterator, HidesLineDirectivesAroundIncludedFiles)
{
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place.
    char dir[] = "/tmp/tarsk_iterator_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string base(dir);
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the lexer opens it.
    std::ofstream(base + "/inc.h") << "int i ;\n";
    {
        // The second argument places the snippet in the new directory, so the quoted include is
        // looked up next to it.
        lexed_source src("#include \"inc.h\"\ny ;\n", (base + "/snippet.cpp").c_str());
        EXPECT_EQ(join(src.texts()), "int i ; y ;");
    }
    // The file goes first, since rmdir removes only an empty directory.
    std::remove((base + "/inc.h").c_str());
    rmdir(dir);
}

TEST(Iterator, StartSkipsLeadingHiddenTokensWithOneAdvance)
{
    // Must come before the source is built: lexing already advances past the leading comments, and
    // that advance is what gets recorded.
    farthestReached = tarsk_iterator();
    lexed_source src("// comment\n\n/* c */ int x;\n");
    // The index counts advances, not hidden tokens: two comments and the line ends between them
    // add 1 together.
    EXPECT_EQ(src.first.index, 1u);
    EXPECT_EQ(std::string(src.first->get_value().c_str()), "int");
    EXPECT_TRUE(farthestReached == src.first);
}

TEST(Iterator, VisibleFirstTokenLeavesIndexZero)
{
    farthestReached = tarsk_iterator();
    lexed_source src("int x;\n");
    EXPECT_EQ(src.first.index, 0u);
    EXPECT_EQ(farthestReached.index, 0u);
    // No advance took place, so farthestReached is still the default iterator, which counts as
    // being at the end.
    EXPECT_TRUE(farthestReached.at_end());
}

TEST(Iterator, EmptyStreamIsAtEnd)
{
    lexed_source src("// only a comment\n");
    EXPECT_TRUE(src.first.at_end());
    EXPECT_TRUE(src.first == src.last);
    // Dereferencing at the end is allowed and yields an end-of-input token.
    EXPECT_EQ(token_id(*src.first), boost::wave::T_EOI);
}

TEST(Iterator, EqualityIsByVisibleIndex)
{
    // The comment takes no number: a is 0, b is 1, c is 2, and one more step reaches the end.
    lexed_source src("a /* x */ b c\n");
    tarsk_iterator one = src.first;
    tarsk_iterator two = src.first;
    ++one;
    EXPECT_FALSE(one == two);
    ++two;
    EXPECT_TRUE(one == two);
    // Post-increment returns the old position, 1, while two moves on to 2.
    tarsk_iterator post = two++;
    EXPECT_TRUE(post == one);
    EXPECT_EQ(two.index, 2u);
    ++two;
    EXPECT_TRUE(two == src.last);
    EXPECT_FALSE(one == src.last);
}

TEST(Iterator, FarthestReachedSurvivesBacktracking)
{
    lexed_source src("t0 t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11\n");
    tarsk_iterator saved = src.first;
    tarsk_iterator probe = src.first;
    // Ten steps from index 0 end on t10. Going back by assignment does not lower the mark, and
    // neither does the step to index 1 further down.
    for (int i = 0; i < 10; ++i) ++probe;
    probe = saved;  // the alternative failed: back to the start
    EXPECT_EQ(farthestReached.index, 10u);
    EXPECT_EQ(std::string(farthestReached->get_value().c_str()), "t10");
    ++probe;
    EXPECT_EQ(farthestReached.index, 10u);
}

TEST(Iterator, ClassTokenWithOtherTextBecomesIdentifierForEveryCopy)
{
    lexed_source src("class x ;\n");
    tarsk_iterator a = src.first;
    tarsk_iterator b = src.first;
    EXPECT_EQ(token_id(*a), boost::wave::T_CLASS);

    // A T_CLASS token whose text is not "class" (as Wave may hand out) is
    // read as an identifier through every copy of the iterator.
    a.raw().set_value("klass");
    a.raw().set_token_id(boost::wave::T_CLASS);
    // Dereferencing is what rewrites the id, and it does so in the shared record. The check
    // through b.raw() relies on this line having run first.
    EXPECT_EQ(token_id(*a), boost::wave::T_IDENTIFIER);
    EXPECT_EQ(token_id(b.raw()), boost::wave::T_IDENTIFIER);
}

// The slot an iterator carries is that of the token its dereference
// delivers, from the first token on (also behind hidden ones) to the end.
TEST(Iterator, SlotIsThatOfTheTokenDelivered)
{
    // The sources begin with a visible token, with hidden ones, and with nothing visible at all.
    // In the last the loop does not run, n stays 0 and at(0) is already the end.
    for (char const* text : {"class x { int y; } ; x :: y , 1 ->* 'c' \"s\"\n", "// note\n\n#line 4\nstruct s ;\n", "\n"}) {
        lexed_source src(text);
        unsigned n = 0;
        for (tarsk_iterator it = src.first; it != src.last; ++it, ++n) {
            tarsk_iterator copy = it;
            EXPECT_EQ(copy.slot(), token_slot(token_id(*it))) << text << " token " << n;
        }
        EXPECT_EQ(src.last.slot(), 0u);
        EXPECT_EQ(src.at(n).slot(), 0u) << text;
    }
}

TEST(Iterator, AnnotationIsSharedByCopiesAndKeptOnIdChange)
{
    lexed_source src("x y\n");
    // Copied before the annotation is set, so finding 3 through held shows that the copies share
    // it.
    token held = *src.first;
    annotate(*src.first, annotation_ptr(new parenthesis_annotation(3)));
    EXPECT_EQ(annotationDepth(held), 3);
    EXPECT_EQ(annotationDepth(*src.at(0)), 3);

    token renamed = held;
    // Changing the id affects this copy alone: held remains an identifier, while the annotation
    // goes along with renamed.
    renamed.set_token_id(boost::wave::T_CLASS);
    EXPECT_EQ(annotationDepth(renamed), 3);
    EXPECT_EQ(token_id(held), boost::wave::T_IDENTIFIER);
}

TEST(Annotations, KindsAndDepthReading)
{
    token t(boost::wave::T_IDENTIFIER, "p", position_type("f.cpp", 1, 1));
    EXPECT_EQ(annotationDepth(t), -1);
    // An identifier annotation carries no depth, so the reading is -1, the same as for a token
    // without annotation.
    annotate(t, annotation_ptr(new identifier_annotation(boost::shared_ptr<symbolItem>(), 1)));
    EXPECT_EQ(t.annotation()->kind(), 1);
    EXPECT_EQ(annotationDepth(t), -1);
    ASSERT_NE(identifierAnnotation(t), nullptr);
    // Replaces the annotation set before. The depth is the third argument, 2, and a parameter
    // annotation is also found by identifierAnnotation, but not by parenthesisAnnotation.
    annotate(t, annotation_ptr(new parameter_annotation(boost::shared_ptr<symbolItem>(), 0, 2, "000.001")));
    EXPECT_EQ(t.annotation()->kind(), 2);
    EXPECT_EQ(annotationDepth(t), 2);
    ASSERT_NE(identifierAnnotation(t), nullptr);
    EXPECT_EQ(parameterAnnotation(t)->path, "000.001");
    EXPECT_EQ(parenthesisAnnotation(t), nullptr);
}

}  // namespace

TEST(Token, SelfAssignmentKeepsTheRecord)
{
    tarsk::token t(boost::wave::T_IDENTIFIER, "x", tarsk::position_type("f.cpp", 1, 1));
    // Through the reference the assignment below has the same object on both sides. An assignment
    // that dropped its old record before taking the new one would lose the text.
    tarsk::token& same = t;
    t = same;
    EXPECT_EQ(std::string(t.get_value().c_str()), "x");
    EXPECT_EQ(token_id(t), boost::wave::T_IDENTIFIER);
}

TEST(Iterator, PreviousIsTheLastVisibleTokenPassed)
{
    lexed_source src("/* c */ a // x\n > b\n");
    EXPECT_TRUE(src.first.previous().empty()) << "the start-up advance passes no visible token";
    // Over the tokens a, > and b the previous token reads a, then >, then b on reaching the end,
    // and is empty after one more advance. The comment and line end after a are not counted as
    // passed.
    tarsk::tarsk_iterator it = src.first;
    ++it;
    EXPECT_EQ(std::string(it.previous().get_value().c_str()), "a");
    ++it;
    EXPECT_EQ(token_id(it.previous()), boost::wave::T_GREATER);
    tarsk::tarsk_iterator copy = it;
    EXPECT_EQ(token_id(copy.previous()), boost::wave::T_GREATER);

    ++it;
    ASSERT_TRUE(it.at_end());
    EXPECT_EQ(std::string(it.previous().get_value().c_str()), "b") << "the advance onto the end passed b";
    ++it;
    EXPECT_TRUE(it.previous().empty()) << "an advance at the end passes nothing";
    EXPECT_TRUE(src.last.previous().empty());
}

// Letting go of what lies before a position keeps the block before it (the
// token an iterator there passed last), everything after it, and copies of
// tokens taken from the blocks let go.
TEST(Iterator, ForgettingEarlierTokensKeepsWhatLiesAheadAndCopies)
{
    std::string text;
    int const n = 20000;
    for (int i = 0; i < n; ++i) text += "t" + std::to_string(i) + " ";
    lexed_source src(text.c_str());
    tarsk::tarsk_iterator it = src.first;
    // Held as a token, not as an iterator: its block is about to be let go, and the copy must keep
    // its record alive alone.
    tarsk::token const early = *it;
    tarsk::tarsk_iterator back;
    // Stops at 12000 and leaves back on 4096. The numbers fit blocks of 4096 tokens: 12000 lies in
    // the block from 8192 on, and 4096 opens the one before it.
    for (int i = 0; i < 12000; ++i, ++it)
        if (i == 4096) back = it;
    it.forget_earlier();
    // Called twice because a repeated call at the same position must not release the block that
    // the first one kept.
    it.forget_earlier();
    EXPECT_EQ(std::string(early.get_value().c_str()), "t0");
    EXPECT_EQ(std::string(it.previous().get_value().c_str()), "t11999");
    // The block before the position's, from its first token on.
    EXPECT_EQ(std::string(back->get_value().c_str()), "t4096");
    int i = 12000;
    // An ASSERT ends the test at the first wrong token; an EXPECT could report thousands of them.
    for (; !it.at_end(); ++it, ++i) ASSERT_EQ(std::string(it->get_value().c_str()), "t" + std::to_string(i));
    EXPECT_EQ(i, n);
    // The call must also be accepted on an iterator at the end.
    src.last.forget_earlier();
}

TEST(Iterator, AdvancingAtTheEndCountsOn)
{
    lexed_source src("a\n");
    tarsk::tarsk_iterator it = src.first;
    ++it;
    ++it;
    EXPECT_TRUE(it.at_end());
    // One visible token puts the end at index 1, yet the second step still counts and
    // farthestReached follows. Equality with src.last holds all the same, since both are at the
    // end.
    EXPECT_EQ(it.index, 2u);
    EXPECT_EQ(farthestReached.index, 2u);
    EXPECT_TRUE(it == src.last);
    EXPECT_EQ(token_id(*it), boost::wave::T_EOI);
}

// The preprocessor is asked for tokens only as the parse reaches them, so
// its errors end the run where the parse gets to them, and never when the
// parse stopped before.
TEST(Iterator, PreprocessingErrorIsRaisedWhereTheParseReachesIt)
{
    lexed_source src("a b\n#error stop\nc\n");
    tarsk::tarsk_iterator it = src.first;
    EXPECT_EQ(std::string(it->get_value().c_str()), "a");
    // Reaching b must not yet touch the #error line; only the step beyond b asks the preprocessor
    // for more.
    ASSERT_NO_THROW(++it);
    EXPECT_EQ(std::string(it->get_value().c_str()), "b");
    tarsk::tarsk_iterator again = src.first;
    EXPECT_NO_THROW(++again) << "tokens already read are read again without the preprocessor";
    EXPECT_THROW(++it, boost::wave::cpp_exception);
}

TEST(Iterator, LexingErrorIsRaisedWhereTheParseReachesIt)
{
    // Built with an explicit length, because the zero byte after b would otherwise end the string
    // and the lexer would never meet it.
    lexed_source src(std::string("a\nb \0 c\n", 9));
    tarsk::tarsk_iterator it = src.first;
    ASSERT_NO_THROW(++it);
    EXPECT_EQ(std::string(it->get_value().c_str()), "b");
    EXPECT_THROW(++it, boost::wave::cpplexer::lexing_exception);
}

TEST(Iterator, TokensOfOneFileShareTheirFileName)
{
    std::string text;
    // Ten tokens to a line, so the 1,000 tokens spread over 100 lines of one file.
    for (int i = 0; i < 1000; ++i) text += "t" + std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
    lexed_source src(text);
    std::string const file(src.first->get_position().get_file().c_str());
    EXPECT_NE(file.find("snippet.cpp"), std::string::npos);
    // A set of pointers compares addresses, not text, so its size is the number of separate copies
    // of the name.
    std::set<char const*> names;
    for (tarsk::tarsk_iterator it = src.first; it != src.last; ++it) {
        EXPECT_EQ(std::string(it->get_position().get_file().c_str()), file);
        names.insert(it->get_position().get_file().data());
    }
    // The shared copy is renewed after 200 sharers, hidden tokens included,
    // and earlier sources of the same name count towards the first renewal:
    // about 2,100 tokens give 11 or 12 copies, a copy per token 1,000.
    EXPECT_LE(names.size(), 20u) << "a copy of the name per token";
}
