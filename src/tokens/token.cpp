#include "tokens/token.hpp"
#include "tokens/annotation.hpp"

#include <cstring>
#include <string>
#include <unordered_map>

namespace tarsk {

namespace detail {

namespace {

// The string type counts its sharers in one byte and makes a full copy once
// that count is exhausted, so a shared name is renewed before it runs out.
unsigned const shares_per_copy = 200;

struct shared_name {
    string_type text;
    unsigned shares;
};

bool same_text(string_type const& a, string_type const& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

string_type const& shared_file_name(string_type const& name)
{
    static std::unordered_map<std::string, shared_name>* names =
        new std::unordered_map<std::string, shared_name>;
    static shared_name* last = 0;

    shared_name* entry = last;
    if (!entry || !same_text(entry->text, name)) {
        std::string key(name.data(), name.size());
        auto found = names->find(key);
        if (found == names->end()) found = names->emplace(key, shared_name{name, 0}).first;
        entry = last = &found->second;
    }
    if (++entry->shares >= shares_per_copy) {
        entry->text = string_type(name.data(), name.size());
        entry->shares = 0;
    }
    return entry->text;
}

}  // namespace detail

string_type const& token::empty_value()
{
    static string_type const value;
    return value;
}

position_type const& token::empty_position()
{
    static position_type const pos;
    return pos;
}

boost::shared_ptr<token_annotation> const& token::empty_annotation()
{
    static boost::shared_ptr<token_annotation> const a;
    return a;
}

}  // namespace tarsk
