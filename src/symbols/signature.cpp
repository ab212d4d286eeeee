// Signature texts of function declarators, read from the parameter maps,
// and the entries of function-pointer types.
#include "symbols/signature.hpp"

#include "state/state.hpp"
#include "symbols/names.hpp"
#include "symbols/template_prms.hpp"
#include "tokens/annotation.hpp"

#include <cstring>

namespace {

using namespace boost::wave;
using tarsk::token;

// Builds the text of a function declarator from the template parameters and the parameter maps,
// and stores entries for function-pointer types. signatureText walks var::prmPositions for the
// parameter types and, in step with it, var::prmVars for what the declarators add, at the level
// closedPrmLevel derives from var::prmDepth. It therefore relies on var::prmDepth no longer
// counting the list that has closed. declareFunctionPointer turns a text into an entry of
// symbol_table.
std::string textOf(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

void appendToken(std::string& text, token_list& tokens, token_id id, char const* spelling)
{
    text += spelling;
    tokens.push_back(token(id, tarsk::string_type(spelling), tarsk::position_type()));
}

// A type declared inside the scope it names: ::f$T with scope ::f.
bool isLocalToScope(symbolItem const& e)
{
    if (!e.scope) return false;
    std::string name(e.name);
    if (name.find('$', 1) == std::string::npos) return false;
    // For ::f$T the last "$" is at 3, so "::f" is compared with the scope's name.
    return name.compare(0, name.rfind('$'), e.scope->name) == 0;
}

typedef var::prm_map::const_iterator var_iterator;

// The next element of var::prmVars at or after it that belongs to the
// given level; elements of deeper levels are passed over.
var_iterator nextVarAt(var_iterator it, int level)
{
    while (it != var::prmVars.end() && prmLevel(it->second) > level) ++it;
    return it;
}

bool anyElementFrom(int level)
{
    for (var::prm_multimap::const_iterator it = var::prmPositions.begin();
         it != var::prmPositions.end(); ++it)
        if (prmLevel(it->second) >= level) return true;
    for (var_iterator it = var::prmVars.begin(); it != var::prmVars.end(); ++it)
        if (prmLevel(it->second) >= level) return true;
    return false;
}

}  // namespace

item_ptr prmEntry(tarsk::token const& t)
{
    tarsk::parameter_annotation* a = tarsk::parameterAnnotation(t);
    return a ? a->item : item_ptr();
}

int prmLevel(tarsk::token const& t) { return tarsk::annotationDepth(t); }

int closedPrmLevel() { return var::prmDepth + 1; }

void signatureText(std::string& text, entry_list& entries, token_list& tokens)
{
    // The text gathers in s and reaches the caller's text at the end, while tokens are pushed at
    // once. Commas between parameters and the ")" go into the text only.
    std::string s;
    bool firstPrm = true;
    for (item_list::const_iterator it = var::templatePrms.begin(); it != var::templatePrms.end(); ++it) {
        if (!*it) continue;
        appendToken(s, tokens, firstPrm ? T_LESS : T_COMMA, firstPrm ? "<" : ",");
        firstPrm = false;
        s += templatePrmText(**it);
    }
    if (!firstPrm) appendToken(s, tokens, T_GREATER, ">");
    appendToken(s, tokens, T_LEFTPAREN, "(");

    int const level = closedPrmLevel();
    var_iterator v = nextVarAt(var::prmVars.begin(), level);
    int i = 0;
    for (var::prm_multimap::const_iterator p = var::prmPositions.begin(); p != var::prmPositions.end(); ++p) {
        // Skipped elements do not advance i, so i stays the parameter's index within the closed
        // list.
        if (prmLevel(p->second) != level) continue;
        if (i > 0) s += ",";
        item_ptr e = prmEntry(p->second);
        if (e) {
            if (isLocalToScope(*e)) entries.push_back(e);
            // A template parameter is spelled as its list writes it.
            s += isTemplateParameter(e) ? templatePrmText(*e) : std::string(e->name);
            appendConst(s, e->declarator);
        }
        // A name with param_index 1 met while i is 0 adds no declarator and v stays on it; at i =
        // 1 it matches, its declarator is added and v moves on.
        if (v != var::prmVars.end()) {
            item_ptr m = prmEntry(v->second);
            if (m && m->param_index == i) {
                for (token_list::const_iterator d = m->declarator.begin(); d != m->declarator.end(); ++d)
                    s += textOf(*d);
            } else if (tarsk::parenthesisAnnotation(v->second)) {
                s += textOf(v->second);
            }
            // The walk over the names follows the positions.
            if (!m || m->param_index < i + 1) v = nextVarAt(++v, level);
        }
        ++i;
    }
    // With no element at var::prmDepth or deeper in either map, the list is written as "(void)".
    s += anyElementFrom(var::prmDepth) ? ")" : "void)";
    text += s;
}

item_ptr declareFunctionPointer(std::string const& name, tarsk::tarsk_iterator const& position)
{
    token t(T_IDENTIFIER, tarsk::string_type(name.c_str(), name.size()), position->get_position());
    item_ptr e = boost::make_shared<symbolItem>(t, role_other, static_cast<int>(position.index));
    // The constructor named the entry under role_other, so "f" became "::f". With the new role
    // update_name leaves the separator out and the name is "f", which has to happen before the
    // name serves as key.
    e->set_role(role_function_pointer);
    e->update_name();
    symbol_table[e->name] = e;
    return e;
}
