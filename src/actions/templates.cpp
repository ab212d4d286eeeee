// Template parameters between their template parameter list and the
// declaration that owns them.
#include "actions/templates.hpp"

#include "symbols/names.hpp"
#include "symbols/symbol_table.hpp"
#include "symbols/template_prms.hpp"
#include "symbols/types.hpp"

#include <vector>

namespace tarsk {

namespace {

// Each parameter with the key it was first stored under and the entry it
// hid there.
struct unbound_prm {
    item_ptr entry;
    std::string key;
    item_ptr hidden;
};

std::vector<unbound_prm>& unbound()
{
    static std::vector<unbound_prm> entries;
    return entries;
}

bool stillUnbound(item_ptr const& p)
{
    std::vector<unbound_prm> const& list = unbound();
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].entry == p) return std::string(p->name) == list[i].key;
    return false;
}

// A parameter of an enclosing class template, which its methods share.
bool boundToClassTemplate(item_ptr const& p)
{
    return p->scope && p->scope->category == TEMPLATE_NAME && !stillUnbound(p);
}

// Erases the element under the entry's name when it holds that entry.
void eraseOwnKey(item_ptr const& p)
{
    std::string const key(p->name);
    if (findEntry(key) == p) symbol_table.erase(key);
}

}  // namespace

void storeUnboundTemplatePrm(item_ptr const& p)
{
    markTemplateParameter(p);
    p->set_category(CLASS_NAME);
    std::string const key = qualifyName(templatePrmText(*p));
    p->set_scope(tableEntry(enclosingEntry(key)));
    // A name declared before is hidden until the template declaration ends.
    unbound_prm record = {p, std::string(p->name), findEntry(p->name)};
    storeEntry(p);
    unbound().push_back(record);
}

// The length of the scope chain where each open template declaration began.
std::vector<std::size_t>& declarationDepths()
{
    static std::vector<std::size_t> depths;
    return depths;
}

std::size_t beginTemplateDeclaration()
{
    declarationDepths().push_back(var::scopes.size());
    return unbound().size();
}

void endTemplateDeclaration(std::size_t mark)
{
    if (!declarationDepths().empty()) declarationDepths().pop_back();
    dropUnboundTemplatePrms(mark);
}

void dropUnboundTemplatePrms(std::size_t mark)
{
    std::vector<unbound_prm>& list = unbound();
    for (std::size_t i = list.size(); i-- > mark;) {
        unbound_prm const& r = list[i];
        if (findEntry(r.key) == r.entry) symbol_table.erase(r.key);
        if (r.hidden && !findEntry(r.key)) symbol_table[r.key] = r.hidden;
    }
    if (mark < list.size()) list.resize(mark);
}

void dropPendingTemplatePrms()
{
    if (var::templatePrms.empty()) return;
    std::vector<unbound_prm> const& list = unbound();
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].entry == var::templatePrms.front()) {
            dropUnboundTemplatePrms(i);
            return;
        }
    }
}

void bindToClassTemplate(item_ptr const& p, item_ptr const& owner)
{
    eraseOwnKey(p);
    p->set_category(CLASS_NAME);
    p->set_scope(owner);
    storeEntry(p);
}

entry_list templatePrmsOfDeclarator()
{
    entry_list prms;
    for (item_list::const_iterator it = var::templatePrms.begin(); it != var::templatePrms.end(); ++it) {
        item_ptr const& p = *it;
        if (!p) continue;
        if (!boundToClassTemplate(p)) {
            prms.push_back(p);
            continue;
        }
        item_ptr copy = boost::make_shared<symbolItem>(*p);
        copy->related.clear();
        copy->parameters.clear();
        markTemplateParameter(copy);
        prms.push_back(copy);
    }
    return prms;
}

bool declaratorOwnsTemplatePrms()
{
    for (item_list::const_iterator it = var::templatePrms.begin(); it != var::templatePrms.end(); ++it)
        if (*it && boundToClassTemplate(*it)) return false;
    return true;
}

bool declaresClassTemplate()
{
    // A class nested in a class template, or local to a function template,
    // is declared deeper in the scope chain.
    return !declarationDepths().empty() && declarationDepths().back() == var::scopes.size();
}

namespace {

// "<T,U>::" of a template parameter list; empty for an empty list.
std::string argumentsSpelling(item_list const& prms)
{
    std::string arguments;
    for (item_list::const_iterator it = prms.begin(); it != prms.end(); ++it) {
        if (!*it) continue;
        arguments += arguments.empty() ? "<" : ",";
        arguments += templatePrmText(**it);
    }
    return arguments.empty() ? arguments : arguments + ">::";
}

std::string withoutArguments(std::string const& name, item_list const& prms)
{
    std::string const arguments = argumentsSpelling(prms);
    if (arguments.empty()) return name;
    std::size_t at = name.find(arguments);
    if (at == std::string::npos || at == 0) return name;
    item_ptr owner = findEntry(qualifyName(name.substr(0, at)));
    if (!owner || owner->category != TEMPLATE_NAME) return name;
    return name.substr(0, at) + "::" + name.substr(at + arguments.size());
}

}  // namespace

std::string withoutOwnTemplateArguments(std::string const& name)
{
    // The parameters of this template declaration, then of the enclosing ones
    // (template <class T> template <class U> void S<T>::f(U)).
    std::string result = withoutArguments(name, var::templatePrms);
    for (std::size_t i = var::savedTemplatePrms.size(); i-- > 0;)
        result = withoutArguments(result, var::savedTemplatePrms[i]);
    return result;
}

void declareQualifyingInstance(std::string const& name, tarsk_iterator const& position)
{
    int depth = 0;
    std::size_t qualifierEnd = std::string::npos;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(') break;
        else if (depth == 0 && c == ':' && name[i + 1] == ':') qualifierEnd = i++;
    }
    if (qualifierEnd == std::string::npos || qualifierEnd == 0 || name[qualifierEnd - 1] != '>') return;
    findTemplateInstance(qualifyName(name.substr(0, qualifierEnd)), position);
}

}  // namespace tarsk
