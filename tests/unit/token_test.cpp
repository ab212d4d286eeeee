// Token records: short texts shared between kept tokens, copy-on-write records.
#include "tokens/token.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tarsk;
using boost::wave::T_IDENTIFIER;
using boost::wave::T_INTLIT;
using boost::wave::T_SEMICOLON;
using boost::wave::T_STRINGLIT;

namespace {

position_type here() { return position_type(string_type("t.cpp"), 1, 1); }

// A token as the token stream keeps it.
token make(token_id id, char const* text)
{
    token t(id, string_type(text), here());
    // Equal short texts must end up in one buffer after this call, since the tests below compare
    // the addresses of the characters.
    t.share_text();
    return t;
}

std::string text(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

}  // namespace

TEST(TokenText, ShortTextsShareOneCopy)
{
    struct share_case {
        token_id id;
        char const* text;
    } const cases[] = {{T_SEMICOLON, ";"}, {T_IDENTIFIER, "size0"}, {T_INTLIT, "42"}};
    for (share_case const& c : cases) {
        token a = make(c.id, c.text);
        token b = make(c.id, c.text);
        // Equal addresses prove one shared buffer; equal contents alone would also hold for two
        // separate copies.
        EXPECT_EQ(a.get_value().data(), b.get_value().data()) << c.text;
        EXPECT_EQ(text(b), c.text);
    }
}

// The string type counts sharers in one byte; past that count every copy
// would be a fresh one.
TEST(TokenText, ManyLiveTokensKeepFewCopies)
{
    std::vector<token> kept;
    std::set<char const*> copies;
    // The vector keeps all 6000 tokens alive, so the sharers of a text pile up instead of being
    // released.
    for (int i = 0; i < 3000; ++i) {
        kept.push_back(make(T_IDENTIFIER, "value"));
        kept.push_back(make(T_SEMICOLON, ";"));
    }
    for (token const& t : kept) {
        EXPECT_EQ(text(t), token_id(t) == T_SEMICOLON ? ";" : "value");
        copies.insert(t.get_value().data());
    }
    // A one-byte count reaches 255 at most, so 3000 tokens of one text need at least 12 copies and
    // both texts 24; the bound leaves room above that but is far below one copy per token.
    EXPECT_LT(copies.size(), 60u);
}

TEST(TokenText, ChangingOneTokenLeavesTheOthers)
{
    token a = make(T_IDENTIFIER, "shared");
    token b = make(T_IDENTIFIER, "shared");
    token c = b;
    // c starts as a copy of b, which has the same text as a, so writing to c must first part it
    // from them.
    c.set_value(string_type("other"));
    EXPECT_EQ(text(a), "shared");
    EXPECT_EQ(text(b), "shared");
    EXPECT_EQ(text(c), "other");

    std::string const longText(100, 'q');
    token d = make(T_STRINGLIT, longText.c_str());
    token e = make(T_STRINGLIT, longText.c_str());
    e.set_value(string_type("\"\""));
    EXPECT_EQ(text(d), longText);
    EXPECT_EQ(text(e), "\"\"");
}
