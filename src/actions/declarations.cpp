// Actions of declarations: the entries of decl-specifiers and type
// specifiers, and the declaration of variables, typedefs, function pointers,
// functions and methods from their declarators.
#include "actions/actions.hpp"
#include "actions/common.hpp"
#include "actions/templates.hpp"
#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "symbols/checks.hpp"
#include "symbols/declarator.hpp"
#include "symbols/names.hpp"
#include "symbols/signature.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/template_prms.hpp"
#include "symbols/types.hpp"

#include <cstring>
#include <iostream>

namespace tarsk {

namespace {

using namespace boost::wave;

std::string textOf(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

item_ptr newEntry(token const& t, int role, tarsk_iterator const& first)
{
    return boost::make_shared<symbolItem>(t, role, static_cast<int>(first.index));
}

bool isSeparator(char c) { return c == ':' || c == '$'; }

// The part of a declared name after its last ":" (A::f gives f).
std::string lastPart(std::string const& name)
{
    std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool samePlace(token const& a, token const& b)
{
    return a.get_position().get_line() == b.get_position().get_line() &&
           a.get_position().get_column() == b.get_position().get_column();
}


// The type text of the collected type specifiers seen from the current
// scope: the innermost scope's key followed by the type's name, or the
// built-in type's name alone. relativeLength is the length of the type's part.
std::string declTypeText(std::size_t& relativeLength)
{
    std::string text = qualifyName();
    appendScopePrefix(text, var::declTypes);
    relativeLength = scopePrefix(var::declTypes).size();
    return text;
}

// Every candidate of the text found in the table becomes the entry's type;
// the last one found wins.
void setTypeFromCandidates(item_ptr const& entry, std::string const& text, std::size_t relativeLength)
{
    candidateNames names(text, relativeLength);
    // Const variants of template parameters are not in the table: keys that
    // may name one are all walked.
    bool const full = mayMakeType(names.relativePart());
    std::size_t missed = 0;
    for (std::string const* k = full ? &names.next() : &names.nextHeld(missed); !k->empty();
         k = full ? &names.next() : &names.nextHeld(missed)) {
        item_ptr found = full ? findEntry(*k) : tableEntry(names.find());
        if (!found) found = templatePrmConstVariant(*k);
        if (found) entry->set_type(found);
    }
}

bool isTypedefToken(item_ptr const& e) { return e && e->token.id() == T_TYPEDEF; }

bool hasConstToken(token_list const& tokens)
{
    for (token_list::const_iterator it = tokens.begin(); it != tokens.end(); ++it)
        if (it->id() == T_CONST) return true;
    return false;
}

// The const variants of a template parameter follow it (they are not stored).
void moveConstVariants(item_ptr const& p)
{
    if (!isTemplateParameter(p)) return;
    for (entry_list::const_iterator it = p->related.begin(); it != p->related.end(); ++it)
        if (*it && *it != p) (*it)->set_scope(p->scope);
}

// The `friend` of a specifier sequence, before its first brace; last when
// there is none.
tarsk_iterator friendSpecifier(tarsk_iterator it, tarsk_iterator const& last)
{
    for (; it != last; ++it) {
        token_id const id = (*it).id();
        if (id == T_LEFTBRACE) return last;
        if (id == T_FRIEND) return it;
    }
    return last;
}

bool isFriendDeclaration()
{
    for (item_list::const_iterator it = var::declTypes.begin(); it != var::declTypes.end(); ++it)
        if (*it && (*it)->token.id() == T_FRIEND) return true;
    return false;
}

// Member declarations of a class, a local class's included.
bool inClassBody()
{
    item_ptr const innermost = var::scopes.empty() ? item_ptr() : var::scopes.back();
    return innermost && innermost->is_identifier() && innermost->category == CLASS_NAME;
}

// The parameters of the entry move under it in the table.
void moveParametersUnder(item_ptr const& item)
{
    if (!item) return;
    for (entry_list::const_iterator it = item->parameters.begin(); it != item->parameters.end(); ++it) {
        item_ptr const& p = *it;
        if (!p) continue;
        if (findEntry(p->name) == p) symbol_table.erase(std::string(p->name));
        p->set_scope(item);
        storeEntry(p);
        moveConstVariants(p);
    }
}

// The parameters of the list that has just closed are stored under the
// function, and become its parameters.
void storeParametersOf(item_ptr const& function)
{
    item_ptr holder = findEntry(function->name);
    if (!holder) holder = function;
    int const level = closedPrmLevel();
    for (var::prm_map::const_iterator it = var::prmVars.begin(); it != var::prmVars.end(); ++it) {
        if (prmLevel(it->second) > level) continue;
        item_ptr p = prmEntry(it->second);
        if (!p || p == holder) continue;
        p->set_scope(holder);
        storeEntry(p);
        function->add_parameter(p);
    }
}

// Replaces each entry of the chain (innermost first) by the entry stored
// under its key (its name, with its const tokens if it has any) where the
// table holds one. The keys are looked up outermost first: an outer scope's
// key is usually the start of the next one's, and the walk then goes on from
// where the previous key ended.
void storedAlongChain(std::vector<item_ptr const*>& chain)
{
    std::string keys[2];
    char const* previous = 0;
    std::size_t previousSize = 0;
    symbol_table_type::cursor c = symbol_table.start();
    // The serial of the previous key when it is that entry's name.
    unsigned long previousSerial = 0;
    for (std::size_t i = chain.size(); i-- > 0;) {
        symbolItem& x = **chain[i];
        char const* key = x.name;
        std::size_t size = x.name_size;
        unsigned long serial = x.name_serial;
        if (hasConstToken(x.declarator)) {
            std::string& k = keys[i % 2];
            k.assign(x.name, x.name_size);
            appendConst(k, x.declarator);
            key = k.data();
            size = k.size();
            serial = 0;
        }
        // Names of nested scopes start with their scope's name: once seen,
        // that holds until either name changes.
        bool continues = previous && previousSerial != 0 && serial != 0 && x.prefix_serial == previousSerial;
        if (!continues && previous && previousSize <= size && std::memcmp(key, previous, previousSize) == 0) {
            continues = true;
            if (serial != 0 && previousSerial != 0) x.prefix_serial = previousSerial;
        }
        if (continues) {
            symbol_table.advance(c, key + previousSize, size - previousSize);
        } else {
            c = symbol_table.start();
            symbol_table.advance(c, key, size);
        }
        previous = key;
        previousSize = size;
        previousSerial = serial;
        symbol_table_type::node_type* const stored = symbol_table.node_from(c, key + size, 0);
        if (stored && *stored->value) chain[i] = stored->value;
    }
}

}  // namespace

// type-specifier (collected for the declaration being parsed)
void collectDeclType(tarsk_iterator first, tarsk_iterator last)
{
    if (first == last) return;
    // A friend declaration is marked by an entry of its `friend` token.
    tarsk_iterator const befriends = friendSpecifier(first, last);
    if (befriends != last) var::declTypes.push_back(newEntry(*befriends, role_other, first));
    token_list qualifiers;
    std::size_t n = 0;
    tarsk_iterator walk = first;
    std::string typeText = typeSpecifierText(walk, last, qualifiers, n);
    n += appendConst(typeText, qualifiers);

    candidateNames names(typeText, n);
    // findType makes const and template-id entries for keys the table lacks;
    // other keys it does not find are passed over.
    bool const makes = mayMakeType(names.relativePart());
    std::size_t missed = 0;
    for (std::string const* k = makes ? &names.next() : &names.nextHeld(missed); !k->empty();
         k = makes ? &names.next() : &names.nextHeld(missed)) {
        item_ptr e = templatePrmType(*k, first);
        if (!e) e = tableEntry(findType(*k, first, names.find()));
        if (!e) continue;
        // The entry and its scopes, each as stored under its key, outermost
        // first; the chain points at the entries' own links and the table's.
        std::vector<item_ptr const*> chain;
        for (item_ptr const* x = &e; *x && chain.size() < 10000; x = &(*x)->scope) chain.push_back(x);
        storedAlongChain(chain);
        for (std::size_t i = chain.size(); i-- > 0;) var::declTypes.push_back(*chain[i]);
        return;
    }

    if ((*first).id() == T_INLINE) return;
    item_ptr e = newEntry(*first, role_other, first);
    e->set_declarator(qualifiers);
    var::declTypes.push_back(e);
}

// decl-specifier (one at a time)
void collectDeclSpecifiers(tarsk_iterator first, tarsk_iterator last)
{
    std::string t;
    bool typeWordSeen = false, identifierSeen = false, templateId = false;
    bool typedefSeen = false, typenameSeen = false, colonSeen = false;
    tarsk_iterator typePosition = first;
    token_id previous = (*last).id();

    for (tarsk_iterator it = first; it != last; ++it) {
        token const& current = *it;
        token_id id = current.id();
        bool typeWord = false, ends = false;
        switch (id) {
        case T_IDENTIFIER:
            if (!colonSeen) t += textOf(current);
            identifierSeen = true;
            typeWord = true;
            break;
        case T_BOOL: case T_FLOAT: case T_VOID:
            if (previous == T_CONST) t += ' ';
            t += textOf(current);
            typeWord = true;
            break;
        case T_CHAR: case T_INT: case T_LONG: case T_SHORT: case T_WCHART:
            if (previous == T_SIGNED || previous == T_UNSIGNED || previous == T_CONST ||
                previous == T_LONG || previous == T_SHORT)
                t += ' ';
            t += textOf(current);
            typeWord = true;
            break;
        case T_DOUBLE:
            if (previous == T_CONST || previous == T_LONG) t += ' ';
            t += textOf(current);
            typeWord = true;
            break;
        case T_CONST: case T_SIGNED: case T_UNSIGNED: case T_AND: case T_STAR:
            t += textOf(current);
            typeWord = true;
            break;
        case T_TYPEDEF:
        case T_TYPENAME:
            var::declSpecifiers.push_back(newEntry(current, role_other, first));
            if (id == T_TYPEDEF) typedefSeen = true;
            else typenameSeen = true;
            break;
        case T_LESS: case T_GREATER:
            t += textOf(current);
            templateId = true;
            break;
        case T_COLON_COLON:
            t += textOf(current);
            break;
        case T_COLON:
            colonSeen = true;
            ends = true;
            break;
        case T_LEFTBRACE:
            ends = true;
            break;
        case T_LEFTPAREN:
            ends = typeWordSeen;
            break;
        default:
            break;
        }
        if (typeWord) {
            typeWordSeen = true;
            typePosition = it;
        }
        previous = id;
        if (ends) break;
    }

    if (typedefSeen && t.empty()) return;

    std::size_t const F = t.size();
    if (identifierSeen) t = qualifyName(t);
    std::size_t const b = t.size();

    item_ptr found;
    candidateNames names(t, F);
    std::size_t missed = 0;
    for (std::string const* k = templateId ? &names.next() : &names.nextHeld(missed); !k->empty();
         k = templateId ? &names.next() : &names.nextHeld(missed)) {
        item_ptr e = templateId ? findEntry(k->substr(0, k->find('<'))) : tableEntry(names.find());
        if (e) found = e;
    }
    if (found) {
        var::declSpecifiers.push_back(found);
        return;
    }

    // The enclosing parts of the name.
    std::size_t const Z = F < b ? b - F : F;
    std::string const tail = F < b ? t.substr(b - F) : std::string();
    for (std::size_t p = 2; p < Z && p < t.size(); ++p) {
        if (!isSeparator(t[p]) || (t[p] == ':' && t[p - 1] == ':')) continue;
        std::size_t length = (t[p] == ':' && p + 1 < t.size() && t[p + 1] == ':') ? 2 : 1;
        item_ptr e = findEntry(t.substr(0, p + length) + tail);
        if (e) found = e;
    }
    if (found) {
        var::declSpecifiers.push_back(found);
        return;
    }

    std::string text = t;
    if (text.size() > 2 && text.compare(0, 2, "::") == 0) text.erase(0, 2);
    item_ptr e = newEntry(retextedToken(*typePosition, text), role_other, typePosition);
    if (typenameSeen) {
        e->set_category(CLASS_NAME);
        storeEntry(e);
    }
    var::declSpecifiers.push_back(e);
}

// init-declarator's declarator: a variable, typedef or function pointer
void declareName(tarsk_iterator first, tarsk_iterator last)
{
    if (quiet()) return;
    tarsk_iterator nameAt = first;
    std::string name, suffix;
    token_list qualifiers;
    int const flags = analyseDeclarator(nameAt, last, name, suffix, qualifiers);
    // In a function body a declarator with a parameter list may be an object
    // with an initialiser; in a class body, or named by `operator`, it is a
    // function.
    bool const operatorName = name.find("operator ") != std::string::npos;
    if ((flags & declarator_function) && (var::declMode != 1 || inClassBody() || operatorName)) {
        declareDeclarator(first, last);
        return;
    }

    name = lastPart(name);
    if (name.empty()) return;
    std::string const key = qualifyName(name);
    token const declared = *nameAt;

    item_ptr stored = findEntry(key);
    if (stored) {
        if (samePlace(stored->token, declared) || stored->state == state_declared ||
            stored->role == role_method)
            return;
        std::string const message = "Identifier '" + key + "' already declared.";
        std::cerr << std::endl
                  << message << std::endl
                  << roleMessageText(stored->role) << ", " << stateMessageText(stored->state) << std::endl
                  << positionText(declared) << std::endl;
        throwSemanticError(message, first);
    }

    if (var::declTypes.empty()) return;
    token t = declared;
    if (t.id() != T_IDENTIFIER) t.set_token_id(T_IDENTIFIER);
    item_ptr v = newEntry(t, role_other, first);
    if (isTypedefToken(var::declTypes.front())) {
        v->set_role(role_typedef_name);
        v->set_category(TYPEDEF_NAME);
    } else {
        v->set_role(role_member);
    }
    v->update_name();
    v->set_scope(tableEntry(enclosingEntry(key)));

    bool const parenthesised = (flags & declarator_parenthesised) != 0;
    if (!parenthesised) v->set_declarator(qualifiers);

    std::string typeText = scopePrefix(var::declTypes);
    if (parenthesised) {
        token_list::const_iterator close = qualifiers.begin();
        while (close != qualifiers.end() && close->id() != T_RIGHTPAREN) ++close;
        if (close != qualifiers.end()) {
            for (token_list::const_iterator q = qualifiers.begin(); q != close; ++q) typeText += textOf(*q);
            typeText += ")";
        }
        entry_list entries;
        token_list tokens;
        signatureText(typeText, entries, tokens);
    }
    typeText += suffix;
    setTypeFromCandidates(v, typeText, 0);

    if (parenthesised) {
        var::prmVars.clear();
        if (!v->type) v->set_type(declareFunctionPointer(typeText, nameAt));
    }
    storeEntry(v);
}

// function or method declarator
void declareDeclarator(tarsk_iterator first, tarsk_iterator last)
{
    if (quiet()) return;
    std::string name;
    token_list qualifiers;
    int const flags = analyseFunctionDeclarator(first, last, name, qualifiers);
    name = withoutOwnTemplateArguments(name);
    declareQualifyingInstance(name, first);
    bool const isTypedef = (flags & declarator_typedef) != 0;
    bool const constMember = (flags & declarator_const_member) != 0;
    bool const conversion = (flags & declarator_conversion) != 0;

    std::string signature;
    entry_list signatureEntries;
    token_list signatureTokens;
    signatureText(signature, signatureEntries, signatureTokens);

    // A friend is an entity of the scope around the classes.
    item_list classScopes;
    bool const befriended = isFriendDeclaration();
    if (befriended) {
        classScopes = var::scopes;
        leaveClassScopes();
    }

    // The key is the qualified name followed by the signature; the entry's
    // token carries the unqualified part, so that its rebuilt name is the key.
    std::string key = qualifyName(name);
    std::string entryText = lastPart(name);
    std::string scopeText = name;
    if (isTypedef) {
        qualifiers.splice(qualifiers.end(), signatureTokens);
        if (constMember)
            qualifiers.push_back(token(T_CONST, string_type("const"), (*first).get_position()));
    } else {
        std::string const tail = signature + (constMember ? "const" : "");
        key += tail;
        entryText += tail;
        scopeText += tail;
    }

    bool member = false, alreadyDeclared = false;
    table_iterator const previous = checkRedeclaration(key, first, member, alreadyDeclared);
    bool const earlier = member || alreadyDeclared;

    item_ptr f;
    if (member) {
        f = tableEntry(previous);
        f->set_role(role_method);
        f->update_name();
    } else {
        f = newEntry(identifierToken(entryText, *first), isTypedef ? role_typedef_name : role_method, first);
        if (isTypedef) f->set_category(TYPEDEF_NAME);
        f->set_scope(tableEntry(enclosingEntry(key)));
        f->set_declarator(qualifiers);
        if (!var::templatePrms.empty()) {
            f->set_parameters(templatePrmsOfDeclarator());
            var::currentItem = f;
        }
    }

    bool const constructor = isConstructorName(key);
    if (!var::declTypes.empty()) {
        std::size_t relativeLength = 0;
        std::string const typeText = declTypeText(relativeLength);
        setTypeFromCandidates(f, typeText, relativeLength);
    } else if (!constructor && !conversion) {
        setTypeFromCandidates(f, "int", 3);
    }

    checkConstructorReturn(constructor, f, first);
    if (earlier) {
        if (!constructor) checkMethodReturnType(previous, f, first);
        numberParameters(first);
        newMethod(previous, f, first);
    } else {
        if (symbol_table.find(f->name) == symbol_table.end()) storeEntry(f);
        numberParameters(first);
        storeParametersOf(f);
    }

    if ((*last).id() == T_SEMICOLON) {
        bool const own = declaratorOwnsTemplatePrms();
        moveParametersUnder(var::currentItem);
        if (own) var::templatePrms.clear();
    }

    if (befriended) var::scopes.swap(classScopes);
    enterScopesNamed(scopeText, first);
}

// start of a function body
void enterFunctionBody(tarsk_iterator, tarsk_iterator)
{
    var::declMode = 1;
    bool const own = declaratorOwnsTemplatePrms();
    moveParametersUnder(var::currentItem);
    if (own) var::templatePrms.clear();
}

// end of a function body
void leaveFunctionBody(tarsk_iterator, tarsk_iterator) { var::declMode = 2; }

}  // namespace tarsk
