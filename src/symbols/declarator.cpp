// The two walks over the tokens of a declarator: the declared name, what
// follows it, the qualifying tokens and the kind of declarator.
#include "symbols/declarator.hpp"

#include "state/state.hpp"
#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"

#include <cctype>

namespace {

using namespace boost::wave;
using tarsk::tarsk_iterator;
using tarsk::token;

std::string textOf(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

// The cast matters: std::isalnum() is undefined for a negative char.
bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Appends t to s with one space between two letters or digits.
void appendSpaced(std::string& s, std::string const& t)
{
    // "char" then "const" gives "char const", while "char" then "*" gives "char*" without a space.
    if (!s.empty() && !t.empty() && isLetterOrDigit(s[s.size() - 1]) && isLetterOrDigit(t[0]))
        s += ' ';
    s += t;
}

// Moves the pending tokens into the text, last collected first.
void flush(token_list& pending, std::string& text)
{
    while (!pending.empty()) {
        appendSpaced(text, textOf(pending.back()));
        pending.pop_back();
    }
}

// The type keywords that, like an identifier, name the type of a conversion
// function when they follow `operator` directly (operator int).
bool isBuiltinTypeKeyword(token_id id)
{
    switch (id) {
    case T_BOOL: case T_CHAR: case T_DOUBLE: case T_FLOAT: case T_INT: case T_LONG:
    case T_SHORT: case T_SIGNED: case T_UNSIGNED: case T_VOID: case T_WCHART:
        return true;
    default:
        return false;
    }
}

bool namesConversionType(token_id id, token_id previous)
{
    // operator int and operator T pass; operator+ does not, since + is neither an identifier nor a
    // type keyword.
    return previous == T_OPERATOR && (id == T_IDENTIFIER || isBuiltinTypeKeyword(id));
}

// Category of the first entry the table holds among the candidates of key
// (whose last part is relativeLength long); unchanged when none is held.
void rememberCategory(std::string const& key, std::size_t relativeLength, int& category)
{
    // Candidates run from the outermost scope inwards: for ::A::B::x they are ::x, ::A::x and
    // ::A::B::x, and the first held one with an entry decides. An empty candidate ends the
    // sequence.
    candidateNames names(key, relativeLength);
    std::size_t missed = 0;
    for (std::string const* k = &names.nextHeld(missed); !k->empty(); k = &names.nextHeld(missed)) {
        item_ptr e = tableEntry(names.find());
        if (e) {
            category = e->category;
            return;
        }
    }
}

bool isTypedefDeclaration()
{
    return !var::declTypes.empty() && var::declTypes.front() &&
           var::declTypes.front()->token.id() == T_TYPEDEF;
}

}  // namespace

// *p, a[10], (*pf)(int, char), f(int x), (x), operator char const*, ...
int analyseDeclarator(tarsk_iterator& first, tarsk_iterator const& last, std::string& name,
                      std::string& suffix, token_list& qualifiers)
{
    // One pass with a small state: nameDone once the declared name is known, inGroup inside a
    // leading "(", operatorMode after operator. For (*pf)(int, char) the name is pf, first moves
    // to it, qualifiers hold ( * ) ( int , char ) and the result is 2.
    bool operatorMode = false, conversionName = false, nameDone = false, parenthesised = false;
    bool inGroup = false, groupHasStar = false, takeNextName = true, isFunction = false;
    bool parenSeen = false, operatorArgsOpen = false;
    token_list groupTokens, pendingQualifiers;
    bool groupStartSet = false;
    tarsk_iterator groupStart;
    token_id previous = T_EOI;  // the first token has none

    for (tarsk_iterator it = first; it != last; ++it) {
        token const& t = *it;
        token_id id = t.id();
        switch (id) {
        case T_IDENTIFIER:
            if (previous == T_OPERATOR) {
                operatorMode = false;
                conversionName = true;
            }
            if (nameDone) {
                if (!parenthesised) {
                    suffix += textOf(t);
                } else if (takeNextName) {
                    // In (*pf)(T x) only the first identifier after "(" or "," is kept, so the
                    // type T is recorded and the parameter name x is dropped.
                    qualifiers.push_back(t);
                    takeNextName = false;
                }
            } else if (inGroup && !groupHasStar) {
                // In (S::*pm), S and :: wait here until the * shows that pm is the name; in (x)
                // the closing parenthesis makes x the name.
                groupTokens.push_back(t);
                if (!groupStartSet) {
                    groupStart = it;
                    groupStartSet = true;
                }
            } else {
                appendSpaced(name, textOf(t));
                first = it;
                nameDone = true;
            }
            break;
        case T_CONST:
            // A const in a conversion type waits for what follows: operator char const* gets the
            // text "operator char const*" when the * flushes it.
            if (operatorMode && !operatorArgsOpen) pendingQualifiers.push_back(t);
            else qualifiers.push_back(t);
            break;
        case T_OPERATOR:
            name += textOf(t) + " ";
            isFunction = true;
            operatorMode = true;
            break;
        case T_AND:
        case T_STAR:
            if (operatorMode && !parenSeen) {
                flush(pendingQualifiers, name);
                name += textOf(t);
            } else {
                if (id == T_STAR && nameDone && !parenthesised && endsWith(suffix, "::")) {
                    // S::* : the class of a pointer to member, not the name.
                    for (tarsk_iterator q = first; q != it; ++q) qualifiers.push_back(*q);
                    name.clear();
                    suffix.clear();
                    nameDone = false;
                }
                qualifiers.push_back(t);
            }
            if (id == T_STAR && inGroup) groupHasStar = true;
            break;
        case T_COMMA:
            qualifiers.push_back(t);
            takeNextName = true;
            break;
        case T_LEFTPAREN:
            if (nameDone) {
                takeNextName = true;
                // f( makes a function, (*pf)( does not: there the parameters belong to the
                // pointed-to type.
                isFunction = !parenthesised;
            } else if (operatorMode) {
                flush(pendingQualifiers, name);
                operatorArgsOpen = true;
            } else {
                parenthesised = true;
                inGroup = true;
            }
            qualifiers.push_back(t);
            parenSeen = true;
            break;
        case T_RIGHTPAREN:
            if (inGroup) {
                inGroup = false;
                if (groupHasStar) {
                    qualifiers.insert(qualifiers.end(), groupTokens.begin(), groupTokens.end());
                } else {
                    for (token_list::const_iterator g = groupTokens.begin(); g != groupTokens.end(); ++g)
                        name += textOf(*g);
                    // Without an identifier in the group there is no name to point at, and first
                    // becomes last.
                    first = groupStartSet ? groupStart : last;
                    nameDone = true;
                }
                groupTokens.clear();
            } else if (!qualifiers.empty() && qualifiers.back().id() == T_LEFTPAREN) {
                // An empty parameter list reads as (void).
                qualifiers.push_back(token(T_VOID, tarsk::string_type("void"),
                                           qualifiers.back().get_position()));
            }
            qualifiers.push_back(t);
            break;
        case T_LEFTBRACKET:
            suffix += textOf(t);
            break;
        case T_RIGHTBRACKET:
            // For a[10] the text "[10" gathered in suffix is dropped and a single ] goes to the
            // qualifiers, so the array is recorded but its size is not.
            qualifiers.push_back(t);
            suffix.clear();
            break;
        default:
            if (namesConversionType(id, previous)) conversionName = true;
            if (nameDone) {
                if (parenthesised) qualifiers.push_back(t);
                else suffix += textOf(t);
            } else if (inGroup) {
                groupTokens.push_back(t);
            } else {
                appendSpaced(name, textOf(t));
            }
            break;
        }
        previous = id;
    }

    // operator int() gives 4 + 128 = 132, (x) gives 2.
    int flags = 0;
    if (isFunction) flags |= declarator_function;
    if (parenthesised) flags |= declarator_parenthesised;
    if (conversionName) flags |= declarator_conversion;
    return flags;
}

// A::f(int x) const, operator int(), F(int) of a typedef, ...
int analyseFunctionDeclarator(tarsk_iterator const& first, tarsk_iterator const& last,
                              std::string& name, token_list& qualifiers)
{
    // Builds the full name from the tokens before the first "(", then walks the parameters only to
    // follow depth, categories and a trailing const. For A::f(int x) const outside a typedef, name
    // becomes A::f and the result is 8.
    bool const typedefDeclaration = isTypedefDeclaration();
    bool operatorMode = false, conversionName = false, constMember = false;
    bool nameState = false, inParameters = false, operatorName = false;
    int depth = 0;
    token_list pendingQualifiers;
    int category = IDENTIFIER;  // nothing looked up yet
    token_id previous = T_EOI;
    std::string memberKey;  // "::name$text" of a token in the parameters

    for (tarsk_iterator it = first; it != last; ++it) {
        token const& t = *it;
        token_id id = t.id();
        if (!inParameters) {
            if (namesConversionType(id, previous)) conversionName = true;
            switch (id) {
            case T_IDENTIFIER:
                if (previous == T_OPERATOR) operatorMode = false;
                name += textOf(t);
                break;
            case T_CONST:
                // Before the name is complete a const is a qualifying token or, after operator,
                // part of the conversion type.
                if (!nameState) {
                    if (operatorMode) pendingQualifiers.push_back(t);
                    else qualifiers.push_back(t);
                } else if (depth == 0) {
                    constMember = true;
                }
                break;
            case T_OPERATOR:
                name += textOf(t) + " ";
                operatorMode = true;
                operatorName = true;
                break;
            case T_AND:
            case T_STAR:
                // In operator char const* the star is part of the name; in *f() it is a qualifier.
                if (operatorMode) {
                    flush(pendingQualifiers, name);
                    name += textOf(t);
                } else {
                    qualifiers.push_back(t);
                }
                break;
            case T_LEFTPAREN:
                if (operatorMode && !pendingQualifiers.empty()) flush(pendingQualifiers, name);
                // An operator name is complete at its parameter list, with or
                // without an identifier in it.
                if (operatorName) nameState = true;
                break;
            default:
                name += textOf(t);
                break;
            }
        } else {
            if (id == T_IDENTIFIER) {
                std::string const text = textOf(t);
                std::string const key = qualifyName(text);
                // category keeps its last value when no candidate is held, so an unknown name
                // leaves the category of the tokens before it.
                rememberCategory(key, text.size(), category);
            } else if (id == T_CONST && nameState && depth == 0) {
                constMember = true;
            }
            // In this range the token is also looked up as a member of the name built so far, and
            // an entry found there overrides the category: x in the parameters of A::f is sought
            // as ::A::f$x.
            if (category >= CLASS_NAME && category <= TYPEDEF_NAME) {
                memberKey.assign("::", 2);
                memberKey += name;
                memberKey += '$';
                memberKey.append(t.get_value().c_str(), t.get_value().size());
                // Most of these keys end in a part that no key ends in.
                item_ptr e;
                // may_hold() only rules keys out; a yes still needs findEntry().
                if (symbol_table.may_hold(memberKey.data(), memberKey.size())) e = findEntry(memberKey);
                if (e) category = e->category;
            }
        }

        if (id == T_RIGHTPAREN) --depth;

        // An identifier counts as the final name until a :: follows: in A::f, A sets nameState, ::
        // clears it and f sets it again.
        if (nameState) {
            if (id == T_COLON_COLON) nameState = false;
        } else if (id == T_IDENTIFIER &&
                   (category == IDENTIFIER || category == CLASS_NAME || category == TEMPLATE_NAME)) {
            nameState = true;
        }

        // Set after the token was handled, so the first "(" still passes through the name branch,
        // which flushes a pending const and completes an operator name.
        if (id == T_LEFTPAREN) {
            ++depth;
            inParameters = true;
        }
        previous = id;
    }

    // operator int() const gives 8 + 128 = 136.
    int flags = 0;
    if (typedefDeclaration) flags |= declarator_typedef;
    if (constMember) flags |= declarator_const_member;
    if (conversionName) flags |= declarator_conversion;
    return flags;
}
