// Spellings of the built-in type names.
#include "symbols/builtin_names.hpp"

#include <set>

namespace {

char const* const builtin_type_names[] = {
    "char", "unsigned char", "signed char", "wchar_t", "bool", "short", "short int",
    "unsigned short", "signed short int", "unsigned short int", "signed short", "int",
    "unsigned int", "signed int", "long", "unsigned long", "signed long", "long int",
    "unsigned long int", "signed long int", "long long", "unsigned long long",
    "signed long long", "long long int", "unsigned long long int", "signed long long int",
    "signed", "unsigned", "float", "double", "long double", "void",
};

typedef std::set<std::string> name_set;

name_set makeNames(char const* suffix)
{
    name_set names;
    for (std::size_t i = 0; i < sizeof builtin_type_names / sizeof *builtin_type_names; ++i)
        names.insert(std::string(builtin_type_names[i]) + suffix);
    return names;
}

bool endsWithConst(std::string const& key)
{
    return key.size() >= 6 && key.compare(key.size() - 5, 5, "const") == 0;
}

}  // namespace

bool isBuiltinTypeName(std::string const& text)
{
    static name_set const plain = makeNames("");
    static name_set const constant = makeNames(" const");
    return endsWithConst(text) ? constant.count(text) != 0 : plain.count(text) != 0;
}
