// Spellings of the built-in type names.
#include "symbols/builtin_names.hpp"

#include <cstring>

namespace {

struct spelling {
    char const* text;
    std::size_t length;
};

// sizeof a literal counts its terminating NUL, hence the - 1: "char" takes 5 bytes and has length
// 4.
#define SPELLING(s) {s, sizeof s - 1}
spelling const builtin_type_names[] = {
    SPELLING("char"), SPELLING("unsigned char"), SPELLING("signed char"), SPELLING("wchar_t"),
    SPELLING("bool"), SPELLING("short"), SPELLING("short int"), SPELLING("unsigned short"),
    SPELLING("signed short int"), SPELLING("unsigned short int"), SPELLING("signed short"),
    SPELLING("int"), SPELLING("unsigned int"), SPELLING("signed int"), SPELLING("long"),
    SPELLING("unsigned long"), SPELLING("signed long"), SPELLING("long int"),
    SPELLING("unsigned long int"), SPELLING("signed long int"), SPELLING("long long"),
    SPELLING("unsigned long long"), SPELLING("signed long long"), SPELLING("long long int"),
    SPELLING("unsigned long long int"), SPELLING("signed long long int"), SPELLING("signed"),
    SPELLING("unsigned"), SPELLING("float"), SPELLING("double"), SPELLING("long double"),
    SPELLING("void"),
};
#undef SPELLING

// The spellings are 3 to 22 characters long.
bool isPlainName(char const* text, std::size_t length)
{
    // An entry outside these bounds would never match, so they have to grow with the table;
    // "unsigned long long int" is the one with 22.
    if (length < 3 || length > 22) return false;
    for (std::size_t i = 0; i < sizeof builtin_type_names / sizeof *builtin_type_names; ++i) {
        spelling const& s = builtin_type_names[i];
        // Equal lengths come first, so memcmp() stays inside both texts and "long" cannot match
        // the start of "long int".
        if (s.length == length && s.text[0] == text[0] && std::memcmp(s.text, text, length) == 0) return true;
    }
    return false;
}

}  // namespace

bool isBuiltinTypeName(std::string const& text)
{
    // "int const" has n = 9: the space is at index 3 and the first 3 characters are looked up.
    // "const" alone is too short for that form and fails the plain lookup.
    std::size_t const n = text.size();
    // At least 6 long and ending with "const": one of the " const" forms.
    if (n >= 6 && text.compare(n - 5, 5, "const") == 0)
        return text[n - 6] == ' ' && isPlainName(text.data(), n - 6);
    return isPlainName(text.data(), n);
}

bool endsWithConst(std::string const& key)
{
    // The size test runs first, so size() - 5 cannot wrap around on a short key.
    return key.size() >= 6 && key.compare(key.size() - 5, 5, "const") == 0;
}
