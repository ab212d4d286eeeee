#include "tokens/token.hpp"
#include "tokens/annotation.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarsk {

namespace detail {

namespace {

// The string type counts its sharers in one byte and makes a full copy once
// that count is exhausted, so a shared text is renewed before it runs out.
unsigned const shares_per_copy = 200;

struct shared_name {
    string_type text;
    unsigned shares;
};

bool same_text(string_type const& a, char const* chars, std::size_t n)
{
    return a.size() == n && std::memcmp(a.data(), chars, n) == 0;
}

// For the short texts of tokens, where a loop beats a call of memcmp.
inline bool same_short_text(string_type const& a, char const* chars, std::size_t n)
{
    if (a.size() != n) return false;
    char const* const held = a.data();
    std::size_t k = 0;
    while (k < n && held[k] == chars[k]) ++k;
    return k == n;
}

// Shares the entry's text, renewing it first when its sharers run out.
inline __attribute__((always_inline)) string_type const& share(shared_name& entry, char const* chars, std::size_t n)
{
    if (++entry.shares >= shares_per_copy) {
        entry.text = string_type(chars, n);
        entry.shares = 0;
    }
    return entry.text;
}

// Texts up to this long are shared.
std::size_t const shared_text_limit = 32;

// Open addressing over the texts seen, by hash. Like the records, the texts
// count their sharers without synchronisation: one thread at a time makes
// and copies tokens.
struct text_table {
    struct slot {
        shared_name name;
        std::uint32_t hash;
        bool used;
    };
    std::vector<slot> slots;
    std::size_t used = 0;

    void grow()
    {
        std::vector<slot> old;
        old.swap(slots);
        slots.assign(old.empty() ? 1024 : old.size() * 2, slot{shared_name{string_type(), 0}, 0, false});
        std::size_t const mask = slots.size() - 1;
        for (slot& s : old) {
            if (!s.used) continue;
            std::size_t i = s.hash & mask;
            while (slots[i].used) i = (i + 1) & mask;
            slots[i] = s;
        }
    }
};

text_table* texts = nullptr;

// Keywords and operators spell the text of their id: the last text of each
// id is kept apart, so that most of them need no hash.
std::size_t const spelt_slots = 1024;
shared_name* spelt = nullptr;

}  // namespace

string_type const& shared_text(token_id id, string_type const& text)
{
    std::size_t const n = text.size();
    if (n == 0 || n > shared_text_limit) return text;
    char const* const chars = text.data();

    if (IS_CATEGORY(id, boost::wave::KeywordTokenType) || IS_CATEGORY(id, boost::wave::OperatorTokenType)) {
        if (!spelt) spelt = new shared_name[spelt_slots]();
        shared_name& slot = spelt[id & (spelt_slots - 1)];
        if (same_short_text(slot.text, chars, n)) return share(slot, chars, n);
        slot.text = text;
        slot.shares = 0;
        return slot.text;
    }

    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(chars[i])) * 16777619u;

    text_table* t = texts;
    if (!t) t = texts = new text_table;
    if ((t->used + 1) * 2 > t->slots.size()) t->grow();
    std::size_t const mask = t->slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        text_table::slot& s = t->slots[i];
        if (!s.used) {
            s.name.text = text;
            s.hash = h;
            s.used = true;
            ++t->used;
            return s.name.text;
        }
        if (s.hash == h && same_short_text(s.name.text, chars, n)) return share(s.name, chars, n);
    }
}

string_type const& shared_file_name(string_type const& name)
{
    static std::unordered_map<std::string, shared_name>* names =
        new std::unordered_map<std::string, shared_name>;
    static shared_name* last = 0;

    shared_name* entry = last;
    if (!entry || !same_text(entry->text, name.data(), name.size())) {
        std::string key(name.data(), name.size());
        auto found = names->find(key);
        if (found == names->end()) found = names->emplace(key, shared_name{name, 0}).first;
        entry = last = &found->second;
    }
    return share(*entry, name.data(), name.size());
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

annotation_ptr const& token::empty_annotation()
{
    static annotation_ptr const a;
    return a;
}

}  // namespace tarsk
