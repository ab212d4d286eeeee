// Actions that declare namespaces, aliases, classes and enumerations and
// move through the scope chain.
#include "actions/actions.hpp"
#include "actions/common.hpp"
#include "actions/templates.hpp"
#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"

namespace tarsk {

namespace {

using boost::wave::T_ASSIGN;
using boost::wave::T_FRIEND;
using boost::wave::T_IDENTIFIER;
using boost::wave::T_LEFTBRACE;
using boost::wave::T_OPERATOR;
using boost::wave::T_RIGHTBRACE;
using boost::wave::T_SEMICOLON;
using boost::wave::T_TYPEDEF;

// The first token of a match; the empty end token when the match starts at
// the end of input.
token firstToken(tarsk_iterator const& first) { return *first; }

std::string tokenText(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

item_ptr newEntry(token const& t, int role, tarsk_iterator const& first)
{
    return boost::make_shared<symbolItem>(t, role, static_cast<int>(first.index));
}

// An entry not stored in the table, named by a retexted copy of the first token.
item_ptr scratchScope(std::string const& text, tarsk_iterator const& first)
{
    return newEntry(retextedToken(firstToken(first), text), role_other, first);
}

// The unstored entry of a declared name. An operator function's becomes an
// identifier, so that its name spells its enclosing scopes like any other.
item_ptr declaredNameScope(std::string const& text, tarsk_iterator const& first)
{
    item_ptr e = scratchScope(text, first);
    if (e->token.id() == T_OPERATOR) {
        e->token.set_token_id(T_IDENTIFIER);
        e->name_inputs_changed();
        e->update_name();
    }
    return e;
}

// The decl-specifiers being read include the keyword (friend, typedef).
bool specified(token_id keyword)
{
    for (item_list::const_iterator it = var::declSpecifiers.begin(); it != var::declSpecifiers.end(); ++it)
        if (*it && (*it)->token.id() == keyword) return true;
    return false;
}

bool samePlace(token const& a, token const& b)
{
    return a.get_position().get_line() == b.get_position().get_line() &&
           a.get_position().get_column() == b.get_position().get_column();
}

// Gives e the scope of a key: the entry enclosing the key, or none.
void setScopeOfKey(item_ptr const& e, std::string const& key)
{
    e->set_scope(tableEntry(enclosingEntry(key)));
}

// Makes, scopes and stores an entry of the declaring family.
item_ptr declareEntry(std::string const& text, int role, int category, tarsk_iterator const& first)
{
    item_ptr e = newEntry(identifierToken(text, firstToken(first)), role, first);
    e->set_category(category);
    setScopeOfKey(e, qualifyName(text));
    storeEntry(e);
    return e;
}

}  // namespace

namespace {

// enterScopesNamed with q, the text's qualified name; enclosing, when given,
// is the entry enclosing q.
void enterScopesQualified(std::string const& text, std::string const& q, tarsk_iterator const& first,
                          item_ptr const* enclosing = 0)
{
    // q is the scope prefix followed by text: the prefix is what precedes
    // the last occurrence of text.
    std::size_t const at = q.rfind(text);
    std::size_t const prefixLength = at == std::string::npos ? q.size() : at;

    // One entry per separator outside parentheses: A::B::f pushes ::A and ::A::B.
    int depth = 0;
    for (std::size_t n = 0; n < text.size(); ++n) {
        char c = text[n];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (c == ':' || c == '$')) {
            std::string k;
            k.reserve(prefixLength + n);
            k.append(q, 0, prefixLength).append(text, 0, n);
            item_ptr stored = findEntry(k);
            var::scopes.push_back(stored ? stored : scratchScope(k, first));
            if (c == ':' && n + 1 < text.size() && text[n + 1] == ':') ++n;
        }
    }

    // The innermost declaration wins; a match through a using-directive wins over all.
    std::string key;
    key.reserve(prefixLength + text.size());
    key.append(q, 0, prefixLength).append(text);
    item_ptr found;
    candidateNames names(key, text.size());
    std::size_t missed = 0;
    for (std::string const* k = &names.nextHeld(missed); !k->empty(); k = &names.nextHeld(missed)) {
        item_ptr e = tableEntry(names.find());
        if (e) found = e;
    }
    if (found) {
        var::scopes.push_back(found);
        return;
    }
    item_ptr e = declaredNameScope(text, first);
    if (enclosing) e->set_scope(*enclosing);
    else setScopeOfKey(e, q);
    var::scopes.push_back(e);
}

}  // namespace

void enterScopesNamed(std::string const& text, tarsk_iterator const& first)
{
    enterScopesQualified(text, qualifyName(text), first);
}

void leaveClassScopes()
{
    while (!var::scopes.empty() && var::scopes.back() && var::scopes.back()->is_identifier() &&
           (var::scopes.back()->category == CLASS_NAME || var::scopes.back()->category == TEMPLATE_NAME))
        var::scopes.pop_back();
}

void enterName(tarsk_iterator first, tarsk_iterator last)
{
    std::string t = rangeText(first, last);
    var::nameLength += static_cast<int>(t.size());
    enterScopesNamed(t, first);
}

void popScope(tarsk_iterator, tarsk_iterator)
{
    if (!var::scopes.empty()) var::scopes.pop_back();
}

void pushScope(tarsk_iterator, tarsk_iterator)
{
    if (!var::lastItem) return;
    std::string t = tokenText(var::lastItem->token);
    std::size_t colons = t.rfind("::");
    if (colons != std::string::npos) t = t.substr(colons + 2);
    item_ptr stored = findEntry(qualifyName(t));
    var::scopes.push_back(stored ? stored : var::lastItem);
}

void declareScopeName(tarsk_iterator first, tarsk_iterator last)
{
    std::string t = rangeText(first, last);
    std::string q = qualifyName(t);
    item_ptr stored = findEntry(q);
    if (stored || t.empty()) {
        if (stored) var::lastItem = stored;
        // Nothing above changes the scopes or the table.
        enterScopesQualified(t, q, first);
        return;
    }
    item_ptr e = declaredNameScope(t, first);
    item_ptr const enclosing = tableEntry(enclosingEntry(q));
    if (enclosing) e->set_scope(enclosing);
    var::lastItem = e;
    // Nothing above changes the scopes or the table: the entry enclosing q
    // is the same there.
    enterScopesQualified(t, q, first, &enclosing);
}

void declareNamespaceName(tarsk_iterator first, tarsk_iterator last)
{
    if (quiet()) return;
    declareEntry(rangeText(first, last), role_other, ORIGINAL_NAMESPACE_NAME, first);
}

void declareNamespaceAlias(tarsk_iterator first, tarsk_iterator last)
{
    if (quiet()) return;
    // alias = target ;
    std::string alias, target;
    bool afterAssign = false;
    for (tarsk_iterator it = first; it != last; ++it) {
        token const& t = *it;
        if (!afterAssign) {
            if (token_id(t) == T_ASSIGN) afterAssign = true;
            else alias += tokenText(t);
        } else {
            if (token_id(t) == T_SEMICOLON) break;
            target += tokenText(t);
        }
    }

    item_ptr e = newEntry(identifierToken(alias, firstToken(first)), role_other, first);
    e->set_category(NAMESPACE_ALIAS);
    item_ptr namespaceEntry = findEntry(qualifyName(target));
    if (namespaceEntry) e->set_type(namespaceEntry);
    setScopeOfKey(e, qualifyName(alias));
    storeEntry(e);
}

void declareClassName(tarsk_iterator first, tarsk_iterator)
{
    // A friend class belongs to the scope around the classes.
    item_list classScopes;
    bool const befriended = specified(T_FRIEND);
    if (befriended) {
        classScopes = var::scopes;
        leaveClassScopes();
    }
    item_ptr e = declareEntry(tokenText(firstToken(first)), role_other, CLASS_NAME, first);
    if (befriended) var::scopes.swap(classScopes);
    if (!declaresClassTemplate()) return;

    // A class template: its pending parameters become classes inside it.
    var::currentItem = e;
    e->set_category(TEMPLATE_NAME);
    item_ptr scope = findEntry(e->name);
    for (item_list::iterator it = var::templatePrms.begin(); it != var::templatePrms.end(); ++it) {
        item_ptr const& p = *it;
        if (!p) continue;
        bindToClassTemplate(p, scope);
    }
}

// A class without a name in a typedef declaration: its members are filed
// under the name the typedef declares right after its closing brace, in an
// entry that lives until that brace. first is at the opening brace.
void enterTypedefClass(tarsk_iterator first, tarsk_iterator)
{
    if (!specified(T_TYPEDEF) || first.at_end() || token_id(*first) != T_LEFTBRACE) return;
    // Reading ahead for the name is no progress of the parse.
    tarsk_iterator const farthest = farthestReached;
    tarsk_iterator it = first;
    for (int depth = 0; !it.at_end(); ++it) {
        token_id const id = token_id(*it);
        if (id == T_LEFTBRACE) ++depth;
        else if (id == T_RIGHTBRACE && --depth == 0) break;
    }
    if (!it.at_end()) ++it;
    farthestReached = farthest;
    if (it.at_end() || token_id(*it) != T_IDENTIFIER) return;

    token const name = *it;
    std::string const text = tokenText(name);
    std::string const key = qualifyName(text);
    item_ptr const stored = findEntry(key);
    if (stored && !samePlace(stored->token, name)) return;
    item_ptr e = newEntry(identifierToken(text, name), role_other, first);
    e->set_category(CLASS_NAME);
    setScopeOfKey(e, key);
    storeEntry(e);
    var::scopes.push_back(e);
}

// The closing brace of such a class: the typedef name is declared next.
void leaveTypedefClass(tarsk_iterator first, tarsk_iterator)
{
    if (var::scopes.empty() || first.at_end()) return;
    item_ptr const e = var::scopes.back();
    if (!e || e->category != CLASS_NAME) return;
    tarsk_iterator const farthest = farthestReached;
    tarsk_iterator next = first;
    ++next;
    farthestReached = farthest;
    if (next.at_end() || !samePlace(e->token, *next)) return;
    if (findEntry(e->name) == e) symbol_table.erase(std::string(e->name));
}

void declareEnumName(tarsk_iterator first, tarsk_iterator)
{
    if (quiet()) return;
    declareEntry(tokenText(firstToken(first)), role_enum_name, ENUM_NAME, first);
}

void declareEnumIdentifier(tarsk_iterator first, tarsk_iterator)
{
    if (quiet()) return;
    declareEntry(tokenText(firstToken(first)), role_enum_name, IDENTIFIER, first);
}

void addUsingScope(tarsk_iterator first, tarsk_iterator last)
{
    std::string t = plainText(first, last);
    std::string q = qualifyName(t);
    // The outermost candidate the table holds.
    candidateNames names(q, t.size());
    std::size_t missed = 0;
    for (std::string const* k = &names.nextHeld(missed); !k->empty(); k = &names.nextHeld(missed)) {
        if (tableEntry(names.find())) {
            var::usingScopes.push_back(*k);
            return;
        }
    }
}

void checkDeclared(tarsk_iterator first, tarsk_iterator)
{
    if (quiet()) return;
    std::string k = qualifyName();
    if (k.empty()) return;
    item_ptr e = findEntry(k);
    if (!e) reportSemanticError("Identifier '" + k + "' isn't declared.", first);
    e->state = state_defined;
}

}  // namespace tarsk
