// Keys of declarations and lookups: qualified names, enclosing entries and
// the candidate keys of a name seen from the current scope.
#include "symbols/names.hpp"

#include "symbols/builtin_names.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool endsWith(std::string const& text, char const* suffix)
{
    std::size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

namespace {

// The classes of the "C" locale, which the program never leaves.
constexpr bool isIdentifierChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr bool isPunctuationChar(char c)
{
    return c != '_' && ((c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
                        (c >= '{' && c <= '~'));
}

enum char_class { other_char, identifier_char, punctuation_char };

// The two classes above as a table, for scans over whole keys; built at
// compile time, so it is ready before any other initialisation.
struct char_classes {
    unsigned char of[256];
    constexpr char_classes() : of()
    {
        for (int c = 0; c < 256; ++c) {
            char const ch = static_cast<char>(c);
            of[c] = isIdentifierChar(ch)    ? identifier_char
                    : isPunctuationChar(ch) ? punctuation_char
                                            : other_char;
        }
    }
};

constexpr char_classes classTable;

inline int charClass(char c) { return classTable.of[static_cast<unsigned char>(c)]; }

// Where a scan for the next separator stops: ':', '$', '(' and NUL, which
// also ends every string's characters.
struct scan_stops {
    bool at[256];
    constexpr scan_stops() : at()
    {
        at[static_cast<unsigned char>(':')] = at[static_cast<unsigned char>('$')] = true;
        at[static_cast<unsigned char>('(')] = at[0] = true;
    }
};

constexpr scan_stops scanStops;

bool isSeparatorChar(char c) { return c == ':' || c == '$'; }

template <class Tokens>
std::size_t appendConstTokens(std::string& text, Tokens const& tokens)
{
    std::size_t before = text.size();
    for (typename Tokens::const_iterator it = tokens.begin(); it != tokens.end(); ++it) {
        if (it->id() != boost::wave::T_CONST) continue;
        if (!text.empty() && isIdentifierChar(text[text.size() - 1])) text += ' ';
        text.append(it->get_value().c_str(), it->get_value().size());
    }
    return text.size() - before;
}

// Index of the ")" that closes the "(" at open, or npos.
std::size_t matchingClose(std::string const& text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string::npos;
}

// A "(" that opens a parameter group, not a "(*)" or "(*const)" declarator.
bool opensParameterGroup(std::string const& text, std::size_t i)
{
    return text.compare(i, 3, "(*)") != 0 && text.compare(i, 8, "(*const)") != 0;
}

// The next ":" or "$" at or after from, skipping parameter groups; npos when none.
template <class Reads>
std::size_t nextSeparator(std::string const& text, std::size_t from, Reads& reads)
{
    char const* const data = text.data();
    std::size_t const size = text.size();
    std::size_t i = from;
    while (i < size) {
        // Over the plain run to the next separator or "(".
        while (!scanStops.at[static_cast<unsigned char>(data[i])]) ++i;
        if (i >= size) break;
        char c = data[i];
        if (c == '\0') {
            ++i;
            continue;
        }
        if (isSeparatorChar(c)) {
            reads.read(i + 1);
            return i;
        }
        // The group test reads up to 8 characters.
        if (i + 8 > size) reads.readToEnd();
        else reads.read(i + 8);
        if (c == '(' && opensParameterGroup(text, i)) {
            std::size_t close = matchingClose(text, i);
            if (close == std::string::npos) break;
            reads.read(close + 1);
            i = close + 1;
            continue;
        }
        ++i;
    }
    reads.readToEnd();
    return std::string::npos;
}

// Keys at least this long step through their parts from a shared record.
std::size_t const long_key = 64;

}  // namespace

// One step of a candidate sequence through a key's scope part: the
// separator (or 0) at s, where the candidate's key part ends, and the
// separator the next step starts at.
struct key_part {
    std::size_t s;
    std::size_t end;     // s plus the separator's width
    std::size_t next;    // npos: no further step
    std::size_t reach;   // one past the last key character these depend on
    bool ended;          // they depend on the key's length
    bool separatorEnd;   // the key part ends in a separator
};

namespace {

// What nextSeparator read: nothing kept, or how far, for a key_part.
struct unrecorded_reads {
    explicit unrecorded_reads(std::size_t) {}
    void read(std::size_t) {}
    void readToEnd() {}
    void record(key_part&) const {}
};

struct recorded_reads {
    std::size_t reach;
    bool ended;
    explicit recorded_reads(std::size_t from) : reach(from), ended(false) {}
    void read(std::size_t end)
    {
        if (end > reach) reach = end;
    }
    void readToEnd() { ended = true; }
    void record(key_part& p) const
    {
        p.reach = reach;
        p.ended = ended;
    }
};

// The step at s; Reads tells whether what it read is kept.
template <class Reads>
key_part partAt(std::string const& key, std::size_t s)
{
    key_part p;
    p.s = s;
    std::size_t w = 0;
    if (s < key.size()) w = key[s] == ':' ? 2 : key[s] == '$' ? 1 : 0;
    p.end = s + w;
    p.separatorEnd = p.end > 0 && p.end <= key.size() && isSeparatorChar(key[p.end - 1]);
    p.next = std::string::npos;
    p.reach = s + 2;
    p.ended = true;
    if (key.size() >= 2 && s + 2 < key.size()) {
        std::size_t skip = key[s] == ':' && key[s + 1] == ':' ? 2 : 1;
        Reads reads(p.reach);
        p.next = nextSeparator(key, s + skip, reads);
        reads.record(p);
    }
    return p;
}

// The steps of the latest long key a sequence went through: a sequence over
// a key that shares a prefix with it keeps the steps the prefix decides.
struct key_part_chain {
    std::string text;
    std::vector<key_part> parts;
    std::vector<std::size_t> unseparated;  // indexes of parts not ending in a separator
    unsigned long turn;                    // the sequence that set text

    key_part_chain() : turn(0) {}

    void push(key_part const& p)
    {
        if (!p.separatorEnd) unseparated.push_back(parts.size());
        parts.push_back(p);
    }
};

key_part_chain sharedParts;
unsigned long lastPartsTurn = 0;

}  // namespace

namespace {

// "$" after a constructor's scope, else what follows the innermost scope.
void appendScopeSeparator(std::string& prefix, symbolItem const* innermost)
{
    if (isConstructorScope(prefix)) prefix += '$';
    else prefix += scope_separator(innermost ? *innermost : global_scope);
}

}  // namespace

std::string qualifyName(char const* name)
{
    if (!name) return scopePrefix(var::scopes);
    std::size_t const nameLength = std::char_traits<char>::length(name);
    if (symbol_table.may_hold(name, nameLength)) {
        table_iterator it = symbol_table.find(name, nameLength);
        if (it != symbol_table.end()) {
            item_ptr const& e = it.value();
            if (e && e->role == role_keyword) return name;
        }
    }
    symbolItem const* const innermost = var::scopes.empty() ? 0 : var::scopes.back().get();
    std::string p;
    if (innermost && innermost->declarator.empty()) {
        // The prefix and separator are those of the innermost scope's name, token id and
        // category; a new name has a new serial.
        static struct {
            symbolItem const* scope = 0;
            unsigned long serial = 0;
            tarsk::token_id id = tarsk::token_id(0);
            int category = 0;
            std::string text;
        } kept;
        if (kept.scope != innermost || kept.serial != innermost->name_serial || kept.id != innermost->token.id() ||
            kept.category != innermost->category) {
            kept.text.clear();
            appendScopePrefix(kept.text, var::scopes);
            appendScopeSeparator(kept.text, innermost);
            kept.scope = innermost;
            kept.serial = innermost->name_serial;
            kept.id = innermost->token.id();
            kept.category = innermost->category;
        }
        p.reserve(kept.text.size() + nameLength);
        p.append(kept.text.data(), kept.text.size());
        p.append(name, nameLength);
        return p;
    }
    // One block for the prefix, a separator of at most two characters and the name; none when
    // all of it fits into the string itself.
    if (innermost) p.reserve(innermost->name_size + 2 + nameLength);
    appendScopePrefix(p, var::scopes);
    appendScopeSeparator(p, innermost);
    p.append(name, nameLength);
    return p;
}

void appendScopePrefix(std::string& text, item_list const& scopes)
{
    if (scopes.empty() || !scopes.back()) return;
    symbolItem const& e = *scopes.back();
    if (e.role == role_keyword) text.assign(e.name, e.name_size);
    else text.append(e.name, e.name_size);
    appendConst(text, e.declarator);
}

std::string scopePrefix(item_list const& scopes)
{
    std::string text;
    appendScopePrefix(text, scopes);
    return text;
}

bool isConstructorScope(std::string const& text)
{
    char const* const s = text.data();
    std::size_t const end = text.size();
    std::size_t i = end;
    while (i > 0 && charClass(s[i - 1]) == identifier_char) --i;
    std::size_t const length = end - i;
    while (i > 0 && charClass(s[i - 1]) == punctuation_char) --i;
    if (i == 0) return false;
    // The identifier ending at i, compared with the last one from their ends.
    if (i < length) return false;
    for (std::size_t k = 1; k <= length; ++k)
        if (s[i - k] != s[end - k]) return false;
    return i == length || charClass(s[i - length - 1]) != identifier_char;
}

std::size_t appendConst(std::string& text, token_list const& tokens)
{
    return appendConstTokens(text, tokens);
}

std::size_t appendConst(std::string& text, std::vector<tarsk::token> const& tokens)
{
    return appendConstTokens(text, tokens);
}

namespace {

// "%03d" of value: at least three characters, zeros after any sign.
void appendCounter(std::string& text, int value)
{
    char digits[12];
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text += '-';
    for (std::size_t width = n + (value < 0 ? 1 : 0); width < 3; ++width) text += '0';
    while (n > 0) text += digits[--n];
}

}  // namespace

std::string prmPath(std::vector<int> const& counts, int n, int last)
{
    std::string result;
    for (int i = 0; i < n; ++i) {
        // Levels the vector does not reach count as 0.
        appendCounter(result, static_cast<std::size_t>(i) < counts.size() ? counts[i] : 0);
        result += '.';
    }
    appendCounter(result, last);
    return result;
}

table_iterator enclosingEntry(std::string const& key)
{
    if (key.empty()) return symbol_table.end();
    // The search for the separator starts at the character before p.
    std::size_t p = key.size() - 1;
    if (key.size() >= 6 && endsWith(key, "const")) p = key.size() - 6;
    if (key[p] == ')') {
        int depth = 0;
        std::size_t i = p + 1;
        while (i > 0) {
            --i;
            if (key[i] == ')') ++depth;
            else if (key[i] == '(' && --depth == 0) break;
        }
        if (depth != 0 || i == 0) return symbol_table.end();
        p = i - 1;
    }
    std::size_t run = std::string::npos;
    for (std::size_t i = p; i > 0; --i) {
        if (isSeparatorChar(key[i - 1])) {
            run = i - 1;
            break;
        }
    }
    if (run == std::string::npos) return symbol_table.end();
    while (run > 0 && isSeparatorChar(key[run - 1])) --run;
    return symbol_table.find(key.data(), run);
}

namespace {

// Where the relative part of a candidate sequence's key starts.
std::size_t relativeStart(std::string const& key, std::size_t relativeLength)
{
    std::size_t length = relativeLength;
    if (length == std::string::npos)
        length = var::nameLength > 0 ? static_cast<std::size_t>(var::nameLength) : 0;
    return length != 0 && length <= key.size() ? key.size() - length : 0;
}

}  // namespace

candidateNames::candidateNames(std::string const& key_, std::size_t relativeLength)
    : key(key_), r(relativeStart(key_, relativeLength)), relative(key_, r), s(0), scopePhase(true), usingIndex(0), keyPart(std::string::npos), spelt(std::string::npos), walkTurn(0), stopHint(0), lastPartLengths(0), lastPartVersion(-1), separatorInRelative(false), partIndex(0), partsTurn(0), partsEnd(0), started(false), replay(0), replayed(0), recording(0), heldNode(0), heldVersion(~0ul), heldShape(0)
{
}

// A sequence read with nextHeld(): each candidate it yielded, the
// candidates passed over before it, its position in the table and the
// place after it, with the table's versions they hold for. Records are
// reused in place, so their texts keep their room.
struct candidateNames::held_record {
    struct result {
        std::size_t skipped;
        std::string name;
        symbol_table_type::node_type* found;  // null: end
        place after;
    };
    std::string key;
    std::size_t r = 0;
    unsigned long version = 0;
    unsigned long shape = 0;
    std::vector<result> results;
    std::size_t count = 0;  // results in use
    unsigned users = 0;     // sequences reading or writing it
    bool writing = false;

    // Candidates and positions are what they were when the table holds the
    // same keys in the same nodes, and no using-directive adds candidates.
    bool holdsNow() const
    {
        return version == symbol_table.version() && shape == symbol_table.shape_version() &&
               var::usingScopes.empty();
    }
};

namespace {

// The latest sequences kept, by a hash of key and relative start.
unsigned const heldBits = 8;
std::size_t const held_key_limit = 256;
std::size_t const heldSlots = std::size_t(1) << heldBits;
candidateNames::held_record heldRecords[heldSlots];

std::size_t heldSlot(std::string const& key, std::size_t r)
{
    std::uint64_t h = key.size() * 31 + r;
    char const* p = key.data();
    std::size_t n = key.size();
    std::uint64_t w;
    if (n >= 8) {
        // Whole words, the last one overlapping the one before it.
        for (; n > 8; p += 8, n -= 8) {
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        }
        std::memcpy(&w, p + n - 8, 8);
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
    } else {
        for (; n > 0; ++p, --n) h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h >> (64 - heldBits));
}

}  // namespace

candidateNames::~candidateNames()
{
    if (replay) --replay->users;
    if (recording) {
        recording->writing = false;
        --recording->users;
    }
}

candidateNames::place candidateNames::here() const
{
    return place{s, scopePhase, usingIndex, keyPart, spelt, partIndex};
}

void candidateNames::start()
{
    started = true;
    // Long keys are looked up from deep scopes, seldom twice alike.
    if (!var::usingScopes.empty() || key.size() > held_key_limit) return;
    held_record& kept = heldRecords[heldSlot(key, r)];
    if (!kept.writing && kept.count > 0 && kept.r == r && kept.key == key && kept.holdsNow()) {
        replay = &kept;
    } else if (kept.users == 0) {
        kept.key = key;
        kept.r = r;
        kept.version = symbol_table.version();
        kept.shape = symbol_table.shape_version();
        kept.count = 0;
        kept.writing = true;
        recording = &kept;
    } else {
        return;
    }
    ++kept.users;
}

bool candidateNames::replaying() const
{
    return replayed < replay->count && replay->holdsNow();
}

// On from the place of the last candidate replayed; the shared walks are
// asked afresh.
void candidateNames::resume()
{
    if (replayed > 0) {
        held_record::result const& latest = replay->results[replayed - 1];
        place const& p = latest.after;
        s = p.s;
        scopePhase = p.scopePhase;
        usingIndex = p.usingIndex;
        keyPart = p.keyPart;
        spelt = p.spelt;
        partIndex = p.partIndex;
        candidate = latest.name;
    }
    --replay->users;
    replay = 0;
    walkTurn = 0;
    partsTurn = 0;
    stopHint = 0;
    lastPartVersion = -1;
}

void candidateNames::keep(std::size_t skipped, symbol_table_type::node_type* found)
{
    held_record& k = *recording;
    if (!k.holdsNow()) {
        // What the table held earlier in the sequence may differ now.
        k.count = 0;
        k.writing = false;
        --k.users;
        recording = 0;
        return;
    }
    if (k.count == k.results.size()) k.results.emplace_back();
    held_record::result& x = k.results[k.count++];
    x.skipped = skipped;
    x.name = candidate;
    x.found = found;
    x.after = here();
}

bool candidateNames::step()
{
    if (scopePhase) {
        if (s == std::string::npos) {
            scopePhase = false;
        } else {
            key_part const p = key.size() >= long_key ? parts()[partIndex++] : partAt<unrecorded_reads>(key, s);
            std::size_t const part = p.end;
            s = p.next != std::string::npos && p.next > r ? std::string::npos : p.next;

            // The key part followed by the relative part, starting with ":":
            // spelt only when asked for.
            if (r >= part && part > 0 && key[0] == ':') {
                keyPart = part;
                return true;
            }
            keyPart = spelt = std::string::npos;
            if (r < part) {
                candidate = relative;
            } else {
                candidate.assign(key, 0, part);
                candidate.append(relative);
            }
            if (!candidate.empty() && candidate[0] != ':' && !isBuiltinTypeName(candidate) &&
                candidate != "...") {
                if (candidate[0] == '$') candidate.erase(0, 1);
                if (!candidate.empty() && candidate[0] != ':') candidate.insert(0, "::");
            }
            return true;
        }
    }
    keyPart = spelt = std::string::npos;
    while (usingIndex < var::usingScopes.size()) {
        item_ptr scope = findEntry(var::usingScopes[usingIndex++]);
        if (!scope) continue;
        candidate = scope->name;
        candidate += scope_separator(*scope);
        candidate += relative;
        return true;
    }
    candidate.clear();
    return false;
}

void candidateNames::spell()
{
    if (keyPart == std::string::npos || spelt == keyPart) return;
    // Successive candidates grow the key part: only the new characters are copied.
    if (spelt != std::string::npos && spelt <= keyPart) {
        candidate.resize(spelt);
        candidate.append(key, spelt, keyPart - spelt);
    } else {
        // A plain candidate is never longer than the key: room for all of them.
        candidate.reserve(key.size());
        candidate.assign(key, 0, keyPart);
    }
    candidate.append(relative);
    spelt = keyPart;
}

std::string const& candidateNames::next()
{
    started = true;
    heldVersion = ~0ul;
    if (step()) spell();
    return candidate;
}

std::string const& candidateNames::nextHeld(std::size_t& skipped)
{
    if (!started) start();
    if (replay) {
        if (replaying()) {
            held_record::result const& latest = replay->results[replayed++];
            skipped = latest.skipped;
            return latest.name;
        }
        resume();
    }
    skipped = 0;
    symbol_table_type::node_type* found = 0;
    for (;;) {
        if (key.size() >= long_key) skipped += passOver();
        if (!step()) break;
        if (keyPart == std::string::npos && candidate.empty()) break;
        found = located();
        if (found) {
            spell();
            break;
        }
        ++skipped;
    }
    if (recording) keep(skipped, found);
    heldNode = found;
    heldVersion = symbol_table.version();
    heldShape = symbol_table.shape_version();
    return candidate;
}

std::string const& candidateNames::current() const
{
    return replay && replayed > 0 ? replay->results[replayed - 1].name : candidate;
}

namespace {

// The table walked along key parts: the cursor after each key part a
// candidate sequence looked up, for the key of the latest sequence. Lookups
// from one scope share their key parts, so a sequence walks only where its
// key differs from the previous one's.
struct key_part_walk {
    std::string walked;  // the characters the stops cover
    std::vector<std::pair<std::size_t, symbol_table_type::cursor> > stops;  // by length, ascending
    unsigned long version;
    unsigned long shape;
    unsigned long turn;  // the sequence that set walked

    key_part_walk() : version(0), shape(0), turn(0) {}
};

key_part_walk sharedWalk;
unsigned long lastTurn = 0;

}  // namespace

table_iterator candidateNames::find()
{
    if (replay) {
        if (replayed > 0 && replay->holdsNow()) return symbol_table.position(replay->results[replayed - 1].found);
        resume();
    }
    if (heldVersion == symbol_table.version() && heldShape == symbol_table.shape_version())
        return symbol_table.position(heldNode);
    return symbol_table.position(located());
}

symbol_table_type::node_type* candidateNames::located()
{
    if (keyPart == std::string::npos) {
        table_iterator const it = symbol_table.find(candidate);
        return it == symbol_table.end() ? 0 : it.node();
    }
    return passedOver() ? 0 : locate();
}

bool candidateNames::lastPartListed()
{
    long long const version = static_cast<long long>(symbol_table.version());
    if (lastPartVersion != version) {
        std::size_t i = relative.size();
        while (i > 0 && !isSeparatorChar(relative[i - 1])) --i;
        separatorInRelative = i > 0;
        lastPartLengths = symbol_table.key_lengths_ending_in(relative.data() + i, relative.size() - i);
        lastPartVersion = version;
    }
    return lastPartLengths != 0;
}

bool candidateNames::passedOver()
{
    // Keys of a few scopes look their few candidates up directly.
    if (key.size() < long_key) return false;
    if (!lastPartListed()) return false;
    // The candidate is the key part followed by the relative part: its last
    // part is the relative part's when either holds a separator at the end.
    if (!separatorInRelative && !(keyPart > 0 && isSeparatorChar(key[keyPart - 1]))) return false;
    std::size_t const length = keyPart + relative.size();
    for (std::size_t i = 0; i < lastPartLengths->size(); ++i)
        if ((*lastPartLengths)[i] == length) return false;
    return true;
}

std::vector<key_part> const& candidateNames::parts()
{
    key_part_chain& c = sharedParts;
    if (partsTurn != 0 && c.turn == partsTurn) return c.parts;
    // Keep the steps that read only characters this key shares with the
    // recorded one, then step on to the relative part.
    std::size_t const shared = tst_avl::common_prefix(key.data(), key.size(), c.text.data(), c.text.size());
    std::size_t kept = 0;
    while (kept < c.parts.size() && !c.parts[kept].ended && c.parts[kept].reach <= shared) ++kept;
    c.parts.resize(kept);
    while (!c.unseparated.empty() && c.unseparated.back() >= kept) c.unseparated.pop_back();
    c.text = key;
    if (c.parts.empty()) c.push(partAt<recorded_reads>(key, 0));
    while (c.parts.back().next != std::string::npos && c.parts.back().next <= r)
        c.push(partAt<recorded_reads>(key, c.parts.back().next));
    partsEnd = c.parts.size();
    while (partsEnd > 1 && c.parts[partsEnd - 1].s > r) --partsEnd;
    c.turn = partsTurn = ++lastPartsTurn;
    return c.parts;
}

std::size_t candidateNames::passOver()
{
    if (!scopePhase || s == std::string::npos || key[0] != ':') return 0;
    if (!lastPartListed()) return 0;
    std::vector<key_part> const& p = parts();
    typedef std::vector<key_part>::const_iterator part_iterator;
    std::size_t const from = partIndex;
    part_iterator const first = p.begin() + from;
    // Key parts only grow along the steps. Steps whose key part runs into
    // the relative part are spelt otherwise.
    part_iterator last = std::upper_bound(first, p.begin() + partsEnd, r,
                                          [](std::size_t v, key_part const& k) { return v < k.end; });
    // Key parts that do not end in a separator are walked.
    if (!separatorInRelative) {
        std::vector<std::size_t> const& u = sharedParts.unseparated;
        std::vector<std::size_t>::const_iterator i = std::lower_bound(u.begin(), u.end(), from);
        if (i != u.end() && *i < static_cast<std::size_t>(last - p.begin())) last = p.begin() + *i;
    }
    // So are those a key of their length may match.
    for (std::size_t i = 0; i < lastPartLengths->size(); ++i) {
        std::size_t const length = (*lastPartLengths)[i];
        if (length < relative.size()) continue;
        std::size_t const end = length - relative.size();
        part_iterator at = std::lower_bound(first, last, end,
                                            [](key_part const& k, std::size_t v) { return k.end < v; });
        if (at != last && at->end == end) last = at;
    }
    std::size_t const to = static_cast<std::size_t>(last - p.begin());
    partIndex = to;
    s = to < partsEnd ? p[to].s : std::string::npos;
    return to - from;
}

symbol_table_type::node_type* candidateNames::locate()
{
    key_part_walk& w = sharedWalk;
    if (w.shape != symbol_table.shape_version()) {
        w.stops.clear();
        w.shape = symbol_table.shape_version();
    } else if (w.version != symbol_table.version()) {
        // A key added since may continue where a walk failed.
        std::size_t kept = 0;
        while (kept < w.stops.size() && !w.stops[kept].second.failed) ++kept;
        w.stops.resize(kept);
    }
    if (w.version != symbol_table.version() || w.stops.empty()) {
        w.walked.resize(w.stops.empty() ? 0 : w.stops.back().first);
        w.version = symbol_table.version();
    }
    if (walkTurn == 0 || w.turn != walkTurn) {
        // Keep the stops within the part this key shares with the walked one.
        std::size_t shared = tst_avl::common_prefix(key.data(), key.size(), w.walked.data(), w.walked.size());
        while (!w.stops.empty() && w.stops.back().first > shared) w.stops.pop_back();
        w.walked.assign(key, 0, w.stops.empty() ? 0 : w.stops.back().first);
        walkTurn = w.turn = ++lastTurn;
    }
    // The deepest stop within the key part; key parts grow along a sequence.
    std::size_t at = stopHint < w.stops.size() ? stopHint : w.stops.size();
    while (at > 0 && w.stops[at - 1].first > keyPart) --at;
    while (at < w.stops.size() && w.stops[at].first <= keyPart) ++at;
    stopHint = at;
    if (at > 0 && w.stops[at - 1].first == keyPart)
        return symbol_table.node_from(w.stops[at - 1].second, relative.data(), relative.size());
    symbol_table_type::cursor c;
    std::size_t from = at > 0 ? w.stops[at - 1].first : 0;
    if (at > 0) {
        c = w.stops[at - 1].second;
        symbol_table.advance(c, key.data() + from, keyPart - from);
    } else {
        c = symbol_table.seek(key.data(), keyPart);
    }
    // A stop between two others saves the next walk to this key part.
    if (at == w.stops.size()) w.walked.append(key, from, keyPart - from);
    w.stops.insert(w.stops.begin() + at, std::make_pair(keyPart, c));
    stopHint = at + 1;
    return symbol_table.node_from(c, relative.data(), relative.size());
}

namespace {

// Where a "<T,U>" list that ends just before end starts (a method of a
// class template keeps the class's parameters there); end without one.
std::size_t templatePrmListStart(std::string const& name, std::size_t from, std::size_t end)
{
    if (end <= from || name[end - 1] != '>') return end;
    std::size_t open = name.rfind('<', end - 1);
    if (open == std::string::npos || open <= from) return end;
    return open;
}

}  // namespace

// "::A::A(void)" and "::A::~A()": the part between the last two separators
// before "(" equals the name after them; a "::" is one separator.
bool isConstructorName(std::string const& name)
{
    std::size_t open = name.find('(');
    if (open == std::string::npos || open == 0) return false;
    std::size_t lastColon = name.rfind(':', open - 1);
    if (lastColon == std::string::npos) return false;
    std::size_t separatorStart = lastColon;
    while (separatorStart > 0 && name[separatorStart - 1] == ':') --separatorStart;
    if (separatorStart == 0) return false;
    std::size_t previousColon = name.rfind(':', separatorStart - 1);
    if (previousColon == std::string::npos) return false;
    std::string const classPart = name.substr(previousColon + 1, separatorStart - previousColon - 1);
    std::size_t nameStart = lastColon + 1;
    if (nameStart < open && name[nameStart] == '~') ++nameStart;
    std::size_t const nameEnd = templatePrmListStart(name, nameStart, open);
    return !classPart.empty() && name.compare(nameStart, nameEnd - nameStart, classPart) == 0;
}
