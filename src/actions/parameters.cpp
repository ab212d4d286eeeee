// Template parameters and function parameters: recorded by position while
// their lists are parsed, annotated on their tokens, checked for duplicates.
#include "actions/actions.hpp"
#include "actions/common.hpp"
#include "actions/templates.hpp"
#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "symbols/names.hpp"
#include "symbols/signature.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/template_prms.hpp"
#include "symbols/types.hpp"
#include "tokens/annotation.hpp"

#include <cstdio>
#include <iostream>
#include <vector>

namespace tarsk {

namespace {

namespace wave = boost::wave;

std::string tokenText(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

bool isBuiltinTypeKeyword(token_id id)
{
    switch (id) {
    case wave::T_BOOL: case wave::T_CHAR: case wave::T_DOUBLE: case wave::T_FLOAT: case wave::T_INT:
    case wave::T_LONG: case wave::T_SHORT: case wave::T_SIGNED: case wave::T_UNSIGNED: case wave::T_VOID:
    case wave::T_WCHART:
        return true;
    default:
        return false;
    }
}

// The text of the type words of a specifier sequence, formed as the type
// texts of declarations are: a space only before char, int, long, short and
// wchar_t after signed, unsigned, long or short, and before double after
// long; the text ends at "{" or at a "(" after a type word.
std::string typeWordsText(tarsk_iterator first, tarsk_iterator const& last)
{
    std::string s;
    bool typeWord = false;
    int arguments = 0;    // depth of template argument lists
    token_id preceding = last.at_end() ? wave::T_EOI : token_id(*last);
    for (; first != last; ++first) {
        token const& t = *first;
        token_id id = token_id(t);
        if (id == wave::T_LEFTBRACE || (id == wave::T_LEFTPAREN && typeWord && arguments == 0)) break;
        if (arguments > 0 && isTemplateArgumentText(id)) {
            s += tokenText(t);
            preceding = id;
            continue;
        }
        if (id == wave::T_LESS) ++arguments;
        else if (id == wave::T_GREATER && arguments > 0) --arguments;
        if (id == wave::T_IDENTIFIER || isBuiltinTypeKeyword(id)) typeWord = true;
        switch (id) {
        case wave::T_CHAR: case wave::T_INT: case wave::T_LONG: case wave::T_SHORT: case wave::T_WCHART:
            if (preceding == wave::T_SIGNED || preceding == wave::T_UNSIGNED || preceding == wave::T_LONG ||
                preceding == wave::T_SHORT)
                s += ' ';
            s += tokenText(t);
            break;
        case wave::T_DOUBLE:
            if (preceding == wave::T_LONG) s += ' ';
            s += tokenText(t);
            break;
        case wave::T_IDENTIFIER: case wave::T_BOOL: case wave::T_FLOAT: case wave::T_VOID: case wave::T_SIGNED:
        case wave::T_UNSIGNED: case wave::T_LESS: case wave::T_GREATER: case wave::T_COLON_COLON:
        case wave::T_ELLIPSIS:
            s += tokenText(t);
            break;
        default:
            break;
        }
        preceding = id;
    }
    return s;
}

// True inside a function parameter list. Outside every list (level -1, a
// non-type template parameter) the parameter actions record nothing.
bool insideParameterList()
{
    return var::prmDepth >= 0 && static_cast<std::size_t>(var::prmDepth) < var::prmCounts.size();
}

// The counter of a level; null for a level never opened.
int* counterAt(int level)
{
    if (level < 0 || static_cast<std::size_t>(level) >= var::prmCounts.size()) return 0;
    return &var::prmCounts[level];
}

void decrement(int* counter)
{
    if (counter && *counter > 0) --*counter;
}

// Position key of the current counters with the given value at the current level.
std::string positionKey(int current) { return prmPath(var::prmCounts, var::prmDepth, current); }

// The keys of one parameter list share everything up to their last ".".
std::string listPrefix(std::string const& key)
{
    std::size_t dot = key.rfind('.');
    return dot == std::string::npos ? std::string() : key.substr(0, dot + 1);
}

bool sameList(std::string const& a, std::string const& b) { return listPrefix(a) == listPrefix(b); }

annotation_ptr parameterAnnotationFor(item_ptr const& e, int category, std::string const& key)
{
    return annotation_ptr(new parameter_annotation(e, category, var::prmDepth, key));
}

}  // namespace

void addTemplatePrm(tarsk_iterator first, tarsk_iterator last)
{
    if (tarsk::quiet() || first == last) return;
    std::string t = plainText(first, last);
    for (item_list::const_iterator it = var::templatePrms.begin(); it != var::templatePrms.end(); ++it) {
        if (*it && tokenText((*it)->token) == t) {
            dropPendingTemplatePrms();
            reportSemanticError("Template parameter '" + t + "' duplicated in the same parameter list.",
                                first);
        }
    }
    item_ptr p = boost::make_shared<symbolItem>(*first, role_other, static_cast<int>(first.index));
    var::templatePrms.push_back(p);
    storeUnboundTemplatePrm(p);
}

void markParenthesis(tarsk_iterator first, tarsk_iterator last)
{
    if (first == last || first.at_end()) return;
    annotate(*first, annotation_ptr(new parenthesis_annotation(var::prmDepth)));
}

void newPrm(tarsk_iterator first, tarsk_iterator last)
{
    if (tarsk::quiet() || first == last || !insideParameterList()) return;

    // The type text as written, its qualifiers, and the last token naming the type.
    std::string s = typeWordsText(first, last);
    std::vector<token> qualifiers;
    tarsk_iterator typeEnd = last;
    for (tarsk_iterator it = first; it != last; ++it) {
        token const& t = *it;
        token_id id = token_id(t);
        if (id == wave::T_IDENTIFIER || id == wave::T_ELLIPSIS) {
            typeEnd = it;
        } else if (isBuiltinTypeKeyword(id)) {
            qualifiers.push_back(t);
            typeEnd = it;
        } else if (id != wave::T_CLASS && id != wave::T_STRUCT && id != wave::T_UNION && id != wave::T_ENUM) {
            qualifiers.push_back(t);
        }
    }
    appendConst(s, qualifiers);

    // The type text collectDeclType resolved.
    std::string t;
    if (token_id(*first) == wave::T_ELLIPSIS) {
        t = "...";
    } else if (!var::declTypes.empty()) {
        item_ptr const& innermost = var::declTypes.back();
        // A template parameter's name already holds the scope it is found in.
        if (!innermost || (innermost->role != role_keyword && !isTemplateParameter(innermost)))
            t = qualifyName();
        t += scopePrefix(var::declTypes);
    } else {
        t = "int";
    }

    if (!endsWith(t, s.c_str())) {
        token const& at = *first;
        std::cerr << "newPrm: Error : " << at.get_position().get_file() << "(" << at.get_position().get_line()
                  << "," << at.get_position().get_column() << "): " << std::endl;
        throwSemanticError("Internal compiler error", first);
    }

    item_ptr type;
    candidateNames names(t, s.size());
    bool const makes = mayMakeType(names.relativePart());
    std::size_t missed = 0;
    for (std::string const* k = makes ? &names.next() : &names.nextHeld(missed); !k->empty();
         k = makes ? &names.next() : &names.nextHeld(missed)) {
        if (item_ptr e = templatePrmType(*k, first)) {
            type = e;
            continue;
        }
        table_iterator found = findType(*k, first, names.find());
        if (found == symbol_table.end()) continue;
        if (item_ptr e = tableEntry(found)) type = e;
    }
    if (!type || typeEnd == last) return;

    int& count = var::prmCounts[var::prmDepth];
    std::string key = positionKey(count);
    token& typeToken = *typeEnd;
    annotate(typeToken, parameterAnnotationFor(type, type->category, key));
    var::prmPositions.insert(std::make_pair(key, typeToken));
    ++count;
}

void addParameter(tarsk_iterator first, tarsk_iterator last)
{
    if (tarsk::quiet() || !insideParameterList()) return;
    int const count = var::prmCounts[var::prmDepth];
    if (count <= 0) return;
    // The position newPrm recorded last, before its increment.
    int const index = count - 1;
    std::string const key = positionKey(index);
    if (var::prmPositions.find(key) == var::prmPositions.end()) return;

    bool const ellipsis = first != last && token_id(*first) == wave::T_ELLIPSIS;
    bool insideList = false;    // past a "(" of a nested parameter list
    int brackets = 0;           // inside an array bound
    token_list qualifiers;
    token_list::iterator adjusted = qualifiers.end();
    std::string u;
    tarsk_iterator name = last, afterName = last;
    for (tarsk_iterator it = first; it != last; ++it) {
        token& t = *it;
        token_id id = token_id(t);
        if (id == wave::T_LEFTBRACKET || id == wave::T_RIGHTBRACKET || brackets > 0) {
            // An array directly after the name is adjusted to a pointer, to
            // (*) when it is an array of arrays; bounds name nothing.
            if (id == wave::T_LEFTBRACKET && brackets++ == 0) {
                if (name != last && it == afterName) {
                    adjusted = qualifiers.insert(qualifiers.end(),
                                                 token(wave::T_STAR, string_type("*"), t.get_position()));
                } else if (adjusted != qualifiers.end()) {
                    qualifiers.insert(adjusted, token(wave::T_LEFTPAREN, string_type("("), t.get_position()));
                    qualifiers.insert(++adjusted, token(wave::T_RIGHTPAREN, string_type(")"), t.get_position()));
                    adjusted = qualifiers.end();
                }
            } else if (id == wave::T_RIGHTBRACKET && brackets > 0) {
                --brackets;
            }
        } else if (id == wave::T_CONST || id == wave::T_AND || id == wave::T_STAR || id == wave::T_LEFTPAREN ||
            id == wave::T_RIGHTPAREN) {
            qualifiers.push_back(t);
            if (id == wave::T_LEFTPAREN && t.annotation()) insideList = true;
        } else if (id == wave::T_IDENTIFIER) {
            if (!insideList) {
                name = it;
                afterName = it;
                ++afterName;
                u += tokenText(t);
            } else if (identifier_annotation const* a = identifierAnnotation(t)) {
                if (a->category != IDENTIFIER) qualifiers.push_back(t);
            }
        } else {
            u += tokenText(t);
        }
    }
    bool const named = name != last;
    if (!named && !ellipsis) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", index);
        u = buffer;
    }

    // Only other parameters of the same list can clash; the element under
    // this very key is this parameter read again.
    std::string const qualified = qualifyName(u);
    for (var::prm_map::const_iterator it = var::prmVars.begin(); it != var::prmVars.end(); ++it) {
        if (it->first == key || !sameList(it->first, key)) continue;
        if (tokenText(it->second) == u)
            reportSemanticError("Parameter '" + qualified + "' duplicated in the same parameter list.", first);
    }

    token nameToken;
    if (ellipsis) {
        nameToken = *first;
    } else if (named) {
        nameToken = *name;
    } else {
        nameToken = retextedToken(*last, u);
        nameToken.set_token_id(wave::T_IDENTIFIER);
    }
    item_ptr e = boost::make_shared<symbolItem>(nameToken, role_other, static_cast<int>(first.index));
    if (!qualifiers.empty()) e->set_declarator(qualifiers);

    std::string typeText = var::declTypes.empty() ? std::string("int") : scopePrefix(var::declTypes);
    candidateNames types(typeText, 0);
    // Const variants of template parameters are not in the table: keys that
    // may name one are all walked.
    bool const full = mayMakeType(types.relativePart());
    std::size_t missed = 0;
    for (std::string const* k = full ? &types.next() : &types.nextHeld(missed); !k->empty();
         k = full ? &types.next() : &types.nextHeld(missed)) {
        if (item_ptr found = full ? findEntry(*k) : tableEntry(types.find())) e->set_type(found);
        else if (item_ptr variant = templatePrmConstVariant(*k)) e->set_type(variant);
    }
    e->param_index = index;

    annotate(nameToken, parameterAnnotationFor(e, e->category, key));
    var::prmVars[key] = nameToken;

    if (named && afterName != last) {
        token& following = *afterName;
        if (identifier_annotation const* a = identifierAnnotation(following))
            annotate(following, parameterAnnotationFor(a->item, a->category, key));
        else if (!following.annotation())
            annotate(following, parameterAnnotationFor(item_ptr(), IDENTIFIER, key));
    }
}

// The abstract declarator of an unnamed parameter: the parameter is entered
// as the numbering of an unnamed one would enter it, with the declarator's
// pointer, reference, const and parenthesis tokens, so that they belong to
// the signature as a named parameter's do.
void addUnnamedParameter(tarsk_iterator first, tarsk_iterator last)
{
    if (tarsk::quiet() || first == last || !insideParameterList()) return;
    int const count = var::prmCounts[var::prmDepth];
    if (count <= 0) return;
    int const index = count - 1;
    std::string const key = positionKey(index);
    var::prm_multimap::const_iterator const recorded = var::prmPositions.find(key);
    if (recorded == var::prmPositions.end()) return;

    bool insideList = false;
    token_list qualifiers;
    for (tarsk_iterator it = first; it != last; ++it) {
        token const& t = *it;
        token_id id = token_id(t);
        if (id == wave::T_CONST || id == wave::T_AND || id == wave::T_STAR || id == wave::T_LEFTPAREN ||
            id == wave::T_RIGHTPAREN) {
            qualifiers.push_back(t);
            if (id == wave::T_LEFTPAREN && t.annotation()) insideList = true;
        } else if (id == wave::T_IDENTIFIER && insideList) {
            identifier_annotation const* a = identifierAnnotation(t);
            if (a && a->category != IDENTIFIER) qualifiers.push_back(t);
        }
    }

    item_ptr const type = prmEntry(recorded->second);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", index);
    token const name(wave::T_IDENTIFIER, string_type(buffer), recorded->second.get_position());
    item_ptr e = boost::make_shared<symbolItem>(name, role_parameter, type ? type->tag : static_cast<int>(first.index));
    e->set_type(type);
    if (!qualifiers.empty()) e->set_declarator(qualifiers);
    e->param_index = index;
    // The element's token is a record of its own: annotating the entry's
    // token would make the entry hold itself.
    token element(wave::T_IDENTIFIER, string_type(buffer), name.get_position());
    annotate(element, parameterAnnotationFor(e, e->category, key));
    var::prmVars[key] = element;
}

void dropLastPrmName(tarsk_iterator, tarsk_iterator)
{
    if (!insideParameterList() || var::prmPositions.empty()) return;
    var::prm_multimap::iterator greatest = var::prmPositions.end();
    --greatest;
    std::string key = greatest->first;
    var::prmPositions.erase(key);
    decrement(counterAt(var::prmDepth));
}

void closePrmLevel(tarsk_iterator, tarsk_iterator)
{
    if (!insideParameterList()) return;
    while (!var::prmPositions.empty()) {
        var::prm_multimap::iterator last = var::prmPositions.end();
        --last;
        token const recorded = last->second;
        int level = annotationDepth(recorded);
        if (level < var::prmDepth) break;

        if (!var::prmVars.empty()) {
            var::prm_map::iterator lastVar = var::prmVars.end();
            --lastVar;
            parameter_annotation const* a = parameterAnnotation(recorded);
            parameter_annotation const* b = parameterAnnotation(lastVar->second);
            if (a && b && a->path == b->path) var::prmVars.erase(a->path);
        }
        decrement(counterAt(level));
        std::string key = last->first;
        var::prmPositions.erase(key);
    }
}

}  // namespace tarsk
