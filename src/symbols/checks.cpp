// Checks of a function or method declaration against an earlier one, and
// the numbering and re-homing of its parameters.
#include "symbols/checks.hpp"

#include "state/semantic_error.hpp"
#include "state/state.hpp"
#include "symbols/names.hpp"
#include "symbols/signature.hpp"
#include "symbols/template_prms.hpp"
#include "tokens/annotation.hpp"

#include <cstring>
#include <iostream>
#include <sstream>

namespace {

using namespace boost::wave;
using tarsk::tarsk_iterator;
using tarsk::token;

// Indentation of the continuation lines of the parameter reports.
char const* const S = "                   ";

// Longest type chain followed before giving up (a typedef naming itself).
std::size_t const max_type_chain = 10000;

std::string textOf(token const& t) { return std::string(t.get_value().c_str(), t.get_value().size()); }

bool samePlace(token const& a, token const& b)
{
    tarsk::position_type const& pa = a.get_position();
    tarsk::position_type const& pb = b.get_position();
    return pa.get_line() == pb.get_line() && pa.get_column() == pb.get_column();
}

// "file(S line,S column)" of a token.
std::string spacedPosition(token const& t)
{
    std::ostringstream out;
    tarsk::position_type const& pos = t.get_position();
    out << pos.get_file() << "(" << S << pos.get_line() << "," << S << pos.get_column() << ")";
    return out.str();
}

// A null entry reads as a default token, so the reports can print a position for a missing type
// without testing first.
token tokenOf(item_ptr const& e) { return e ? e->token : token(); }
// Null entries and entries without a name read as "", which keeps strcmp() and the streamed
// reports defined.
char const* nameOf(item_ptr const& e) { return e && e->name ? e->name : ""; }

bool isIntEntry(item_ptr const& e) { return e && e->token.id() == T_INT; }

// A typedef whose type chain reaches int.
bool isTypedefOfInt(item_ptr const& e)
{
    if (!e || e->category != TYPEDEF_NAME) return false;
    std::size_t steps = 0;
    // The walk starts at the typedef itself and follows type: with typedef int Count and typedef
    // Count Index, it goes Index, Count, int. A chain that loops ends at the step limit and counts
    // as not reaching int.
    for (item_ptr t = e; t && steps < max_type_chain; t = t->type, ++steps)
        if (isIntEntry(t)) return true;
    return false;
}

// Compares by name, not by entry, so two entries of the same spelling agree. Two absent types
// agree as well. Otherwise a template parameter may match, or int on one side and a typedef of int
// on the other; this last allowance is for int alone.
bool sameReturnType(item_ptr const& previous, item_ptr const& current)
{
    if (!previous && !current) return true;
    if (previous && current && std::strcmp(nameOf(previous), nameOf(current)) == 0) return true;
    if (sameTemplateParameter(previous, current)) return true;
    return (isIntEntry(previous) && isTypedefOfInt(current)) ||
           (isIntEntry(current) && isTypedefOfInt(previous));
}

bool sameDeclarator(token_list const& a, token_list const& b)
{
    if (a.size() != b.size()) return false;
    for (token_list::const_iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (!(*i == *j)) return false;
    return true;
}

// Prints the report to stderr, then throws. newMethod() relies on this not returning: it goes on
// to dereference the old list's iterator, which is at its end when this is called.
[[noreturn]] void reportCountMismatch(tarsk_iterator const& position)
{
    std::string const message = "Internal Compiler error in newMethod.";
    std::cerr << std::endl
              << message << std::endl
              << "compareParameters: differency between var::prmVars and old parameters" << std::endl
              << tarsk::positionText(*position) << std::endl;
    tarsk::throwSemanticError(message, position);
}

[[noreturn]] void reportTypeMismatch(item_ptr const& entry, item_ptr const& o, item_ptr const& q,
                                     token const& newName, tarsk_iterator const& position)
{
    std::string const message = "Internal Compiler error in newMethod.";
    std::cerr << std::endl
              << message << std::endl
              << "compareParameters: different type of a parameter from previous declaration of method: "
              << std::endl
              << S << nameOf(entry) << ". Parameter: " << nameOf(o) << " has" << std::endl
              << S << "a different type from previous one in declaration of method in:" << std::endl
              << S << spacedPosition(tokenOf(o)) << std::endl
              << S << "from current declaration of method in:" << std::endl
              << S << spacedPosition(newName) << std::endl
              << S << "Previous type is:" << std::endl
              << S << nameOf(o->type) << " in " << std::endl
              << S << spacedPosition(tokenOf(o->type)) << std::endl
              << S << "Current type is:" << std::endl
              << S << nameOf(q->type) << " in " << std::endl
              << S << spacedPosition(tokenOf(q->type)) << std::endl
              << S << std::endl;
    tarsk::throwSemanticError(message, position);
}

// One step of the parameter comparison: the old parameter o against the
// new parameter q named by the token newName.
void compareParameters(item_ptr const& previous, item_ptr const& entry, item_ptr const& o,
                       item_ptr const& q, token const& newName, tarsk_iterator const& position)
{
    // The same type entry on both sides passes at once. Otherwise a type missing on one side, or
    // same_entry() answering 1, is a mismatch unless sameTemplateParameter() accepts the pair.
    if (q->type != o->type && (!q->type || !o->type || same_entry(q->type, o->type) == 1) &&
        !sameTemplateParameter(q->type, o->type))
        reportTypeMismatch(entry, o, q, newName, position);
    // The type entry does not include the declarator, so int* and int** pass the test above and
    // are told apart here.
    if (!sameDeclarator(q->declarator, o->declarator)) {
        std::string const message =
            std::string(nameOf(previous)) + ": Parameter redefinition different from previos one.";
        std::cerr << std::endl << message << std::endl << tarsk::positionText(*position) << std::endl;
        tarsk::throwSemanticError(message, position);
    }
}

// The old parameters the new ones are compared with: the function's own
// parameters, not the template parameters its list starts with.
bool isFunctionParameter(item_ptr const& p) { return p && p->param_index >= 0; }

}  // namespace

// There are three outcomes: end() with both flags false for a key without an entry, an iterator
// with both false when the entry is the very token at position, and an iterator with one flag set
// for an earlier declaration.
table_iterator checkRedeclaration(std::string const& key, tarsk_iterator const& position,
                                  bool& member, bool& alreadyDeclared)
{
    member = false;
    alreadyDeclared = false;
    table_iterator found = symbol_table.find(key);
    item_ptr stored = tableEntry(found);
    if (!stored) return symbol_table.end();
    token const& current = *position;
    // Meeting the entry made from this same token again is no redeclaration; without this test a
    // declaration would clash with itself.
    if (textOf(stored->token) == textOf(current) && samePlace(stored->token, current))
        return found;
    if (stored->role == role_member) member = true;
    else alreadyDeclared = true;
    return found;
}

bool checkConstructorReturn(bool isConstructor, item_ptr const& entry, tarsk_iterator const& position)
{
    if (isConstructor && entry && entry->type) {
        std::string const message = std::string("Constructor '") + nameOf(entry) + "' returning a value.";
        std::cerr << std::endl << message << std::endl << tarsk::positionText(*position) << std::endl;
        tarsk::throwSemanticError(message, position);
    }
    return true;
}

// A missing entry on either side leaves nothing to compare and passes. The only other ways out are
// agreeing types and the throw.
bool checkMethodReturnType(table_iterator previous, item_ptr const& entry, tarsk_iterator const& position)
{
    item_ptr const old = tableEntry(previous);
    if (!old || !entry) return true;
    if (sameReturnType(old->type, entry->type)) return true;
    std::string const message = std::string("Method '") + nameOf(entry) +
                                "' returning a different type from previous declaration.";
    std::cerr << std::endl
              << message << std::endl
              << roleMessageText(old->role) << ", " << stateMessageText(old->state) << std::endl
              << tarsk::positionText(*position) << std::endl;
    tarsk::throwSemanticError(message, position);
}

// Walks the recorded positions of the closed list in step with the parameters in var::prmVars. A
// position whose parameter is already there keeps its entry; the others get a new entry named by
// their index. Afterwards each has its place as param_index.
void numberParameters(tarsk_iterator const& position)
{
    int const level = closedPrmLevel();
    var::prm_map::iterator v = var::prmVars.begin();
    // Elements of var::prmVars of the closed list: unnamed parameters
    // numbered here carry the enclosing level, so only deeper levels are
    // passed over.
    while (v != var::prmVars.end() && prmLevel(v->second) > level) ++v;

    int i = 0;
    for (var::prm_multimap::iterator p = var::prmPositions.begin(); p != var::prmPositions.end(); ++p) {
        if (prmLevel(p->second) != level) continue;

        // In f(int, char x), with x carrying index 1, v stands on x while i is 0, so the first
        // position gets a new entry "0"; the ++v below then comes to x, which matches i = 1.
        item_ptr parameter = v != var::prmVars.end() ? prmEntry(v->second) : item_ptr();
        if (parameter && parameter->param_index == i) {
            if (parameter->token.id() != T_IDENTIFIER) {
                parameter->token.set_token_id(T_IDENTIFIER);
                parameter->name_inputs_changed();
            }
            if (v->second.id() != T_IDENTIFIER) v->second.set_token_id(T_IDENTIFIER);
        } else {
            item_ptr const typeEntry = prmEntry(p->second);
            std::ostringstream text;
            text << i;
            token name(T_IDENTIFIER, tarsk::string_type(text.str().c_str()), p->second.get_position());
            parameter = boost::make_shared<symbolItem>(name, role_parameter,
                                                       typeEntry ? typeEntry->tag : static_cast<int>(position.index));
            parameter->type = typeEntry;
            // Done before the token is copied into var::prmVars, so that the copy carries the
            // annotation too.
            tarsk::annotate(parameter->token,
                            tarsk::annotation_ptr(new tarsk::parameter_annotation(
                                parameter, parameter->category, var::prmDepth,
                                prmPath(var::prmCounts, var::prmDepth, i))));
            // The numbers are zero-padded: with a count of 4 at level 1, index 2 gives "004.002".
            std::string const key = prmPath(var::prmCounts, level, i);
            var::prmVars[key] = parameter->token;
            // v has to stand on the element just stored, or the ++v below would pass over a named
            // parameter not yet numbered.
            v = var::prmVars.find(key);
        }
        parameter->param_index = i;

        ++v;
        while (v != var::prmVars.end() && prmLevel(v->second) > level) ++v;
        ++i;
    }
}

// Checks the new parameters one by one against those of the earlier declaration and lets the new
// entries take the old ones' places, both in the symbol table and in old->parameters. A throw
// part-way leaves the pairs before it already exchanged.
bool newMethod(table_iterator previous, item_ptr const& entry, tarsk_iterator const& position)
{
    if (var::prmVars.empty()) return true;
    item_ptr const old = tableEntry(previous);
    if (!old || !entry) return true;

    // The new parameters: from the first element at level var::prmDepth or
    // deeper, without the parameters of deeper lists (function-pointer
    // parameters).
    int const level = closedPrmLevel();
    var::prm_map::iterator v = var::prmVars.begin();
    while (v != var::prmVars.end() && prmLevel(v->second) < var::prmDepth) ++v;

    entry_list::iterator o = old->parameters.begin();
    while (o != old->parameters.end() && !isFunctionParameter(*o)) ++o;
    int n = 0;
    for (; v != var::prmVars.end(); ++v) {
        if (prmLevel(v->second) > level) continue;
        item_ptr q = prmEntry(v->second);
        // Tested before *o is used: a new parameter without an old partner must not reach
        // compareParameters().
        if (o == old->parameters.end()) reportCountMismatch(position);
        if (!q) {
            // A name without its entry: nothing to compare or move.
            ++n;
            // n and o advance here too, so that the parameters after it still meet their own
            // partners.
            ++o;
            while (o != old->parameters.end() && !isFunctionParameter(*o)) ++o;
            continue;
        }
        compareParameters(old, entry, *o, q, v->second, position);
        // A parameter already in state_defined is compared but not moved: the old entry stays in
        // the table and in the list.
        if (q->state != state_defined) {
            if (q->token.id() != T_IDENTIFIER) {
                q->token.set_token_id(T_IDENTIFIER);
                q->name_inputs_changed();
            }
            // Role, token id and name have to be settled first, because q->name is the key used
            // for the table below.
            q->set_role(role_parameter);
            q->update_name();
            q->set_scope(findEntry(entry->name));
            q->param_index = n;
            // Under the same key the new entry simply takes the old one's place.
            if ((*o)->name_size != q->name_size || std::memcmp((*o)->name, q->name, q->name_size) != 0)
                symbol_table.erase(std::string((*o)->name));
            symbol_table[q->name] = q;
            *o = q;
        }
        ++n;
        ++o;
        while (o != old->parameters.end() && !isFunctionParameter(*o)) ++o;
    }
    // The list is used up: a second call finds it empty and returns at once.
    var::prmVars.clear();
    return true;
}
