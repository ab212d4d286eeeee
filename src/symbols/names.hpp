// Keys of declarations and lookups formed from the scope chain.
#ifndef TARSK_SYMBOLS_NAMES_HPP
#define TARSK_SYMBOLS_NAMES_HPP

#include "state/state.hpp"
#include "symbols/symbol_table.hpp"

#include <string>
#include <vector>

// Key of a name declared in or seen from the current scope; with no name
// (a null pointer), the key of the innermost scope.
std::string qualifyName(char const* name = 0);
inline std::string qualifyName(std::string const& name) { return qualifyName(name.c_str()); }

// The innermost entry's name with its const qualifiers; "" for an empty list.
std::string scopePrefix(item_list const& scopes);
// The same, onto text: an innermost entry of role keyword replaces text,
// any other is appended to it.
void appendScopePrefix(std::string& text, item_list const& scopes);

// The text ends with the suffix.
bool endsWith(std::string const& text, char const* suffix);

// The last two identifiers of the text are equal (::A::A).
bool isConstructorScope(std::string const& text);

// The constructor (or destructor) test on a key: the part between the last
// two separators before "(" equals the name after them (::A::A(void)).
bool isConstructorName(std::string const& name);

// Appends the const tokens of the list; yields the number of characters appended.
std::size_t appendConst(std::string& text, token_list const& tokens);
std::size_t appendConst(std::string& text, std::vector<tarsk::token> const& tokens);

// "%03d" counters 0..n-1 and last, joined by ".".
std::string prmPath(std::vector<int> const& counts, int n, int last);

// Position of the entry that encloses the key, or end.
table_iterator enclosingEntry(std::string const& key);

struct key_part;

// Lookup candidates for a key seen from the current scope: outermost scope
// first, inwards to the full key, then one per using-directive; next()
// yields "" when exhausted. The key is held by reference and must outlive
// the sequence. A sequence read with nextHeld() alone is kept (for keys of
// up to 256 characters, while no using-directive is in force), and a later
// one over the same key yields what it yielded while the table holds the
// same keys.
class candidateNames {
public:
    // relativeLength == std::string::npos stands for var::nameLength.
    candidateNames(std::string const& key, std::size_t relativeLength);
    ~candidateNames();
    candidateNames(candidateNames const&) = delete;
    candidateNames& operator=(candidateNames const&) = delete;
    std::string const& next();
    // The next candidate symbol_table holds (find() is not end), or the
    // empty text where next() would yield one; skipped counts the candidates
    // passed over.
    std::string const& nextHeld(std::size_t& skipped);
    std::string const& current() const;
    // symbol_table.find(current()), walking the table along the key's scope
    // part once for the whole sequence.
    table_iterator find();
    // The name as written: the last part of the key.
    std::string const& relativePart() const { return relative; }

    // Where a sequence stands: the fields that step() and passOver() move.
    struct place {
        std::size_t s;
        bool scopePhase;
        std::size_t usingIndex;
        std::size_t keyPart;
        std::size_t spelt;
        std::size_t partIndex;
    };
    // A kept sequence (names.cpp).
    struct held_record;

private:
    std::string const& key;
    std::size_t r;  // where the relative part starts
    std::string relative;
    std::size_t s;
    bool scopePhase;
    std::size_t usingIndex;
    std::string candidate;
    bool step();
    void spell();
    // The node of the candidate, null when the table does not hold it.
    symbol_table_type::node_type* located();
    // The node of a plain candidate (keyPart set), or null.
    symbol_table_type::node_type* locate();
    // A plain candidate no key can match: no key of its length ends in the
    // relative part's last part after a separator.
    bool passedOver();

    // The candidate is the key's first keyPart characters followed by the
    // relative part (npos when it is spelt otherwise, in candidate).
    std::size_t keyPart;
    // candidate holds the key's first spelt characters and the relative part
    // (npos: it holds something else).
    std::size_t spelt;
    // This sequence's turn on the shared walk of key parts (0: none yet).
    unsigned long walkTurn;
    std::size_t stopHint;
    // The lengths of the keys ending in the relative part's last part (null:
    // too many to list), asked at table version lastPartVersion (-1: not
    // asked yet), and whether that part follows a separator within the
    // relative part.
    std::vector<std::size_t> const* lastPartLengths;
    long long lastPartVersion;
    bool separatorInRelative;
    // Asks the table for lastPartLengths when it changed; false when null.
    bool lastPartListed();

    // Steps through a long key's scope part come from a record shared by
    // the sequences (valid for this one while its turn is partsTurn);
    // partIndex is the step s stands at, partsEnd one past the last step.
    std::size_t partIndex;
    unsigned long partsTurn;
    std::size_t partsEnd;
    std::vector<key_part> const& parts();
    // Moves over the plain candidates passedOver() would pass over; yields
    // how many.
    std::size_t passOver();

    place here() const;
    // Whether next() or nextHeld() was called. Then the earlier sequence
    // being replayed and how many of its candidates were yielded (null:
    // none), or the record this sequence is kept in (null: not kept). A
    // replay ends where the table changed or the record ends: the sequence
    // goes on from the place of the last candidate yielded.
    bool started;
    held_record* replay;
    std::size_t replayed;
    held_record* recording;
    void start();
    bool replaying() const;
    void resume();
    void keep(std::size_t skipped, symbol_table_type::node_type* found);
    // The node nextHeld() found for the current candidate, while the table
    // is at these versions (~0: none known).
    symbol_table_type::node_type* heldNode;
    unsigned long heldVersion;
    unsigned long heldShape;
};

#endif
