// Template parameter entries and their const variants.
#include "symbols/template_prms.hpp"

#include "symbols/builtin_names.hpp"
#include "symbols/names.hpp"

#include <set>

namespace {

using namespace boost::wave;

// Holding the entries keeps their addresses from being reused.
std::set<item_ptr>& templateParameters()
{
    static std::set<item_ptr> entries;
    return entries;
}

std::size_t constCount(token_list const& tokens)
{
    std::size_t n = 0;
    for (token_list::const_iterator it = tokens.begin(); it != tokens.end(); ++it)
        if (it->id() == T_CONST) ++n;
    return n;
}

}  // namespace

// Null is ignored, and marking an entry twice changes nothing because the entries form a set.
void markTemplateParameter(item_ptr const& e)
{
    if (e) templateParameters().insert(e);
}

// Membership goes by the entry object, not its name, so a copy counts only once it has been marked
// itself.
bool isTemplateParameter(item_ptr const& e) { return e && templateParameters().count(e) != 0; }

std::string templatePrmText(symbolItem const& e)
{
    return std::string(e.token.get_value().c_str(), e.token.get_value().size());
}

// Separately created entries can match here. A null or unmarked argument gives false before
// anything is dereferenced.
bool sameTemplateParameter(item_ptr const& a, item_ptr const& b)
{
    return isTemplateParameter(a) && isTemplateParameter(b) && templatePrmText(*a) == templatePrmText(*b) &&
           constCount(a->declarator) == constCount(b->declarator);
}

namespace {

// The template parameter a key "... const" is the const form of.
item_ptr constBase(std::string const& key)
{
    if (templateParameters().empty() || !endsWithConst(key)) return item_ptr();
    // Drops the five characters of "const", then one space: "T const" becomes "T " and then "T".
    std::string base = key.substr(0, key.size() - 5);
    if (!base.empty() && base[base.size() - 1] == ' ') base.erase(base.size() - 1);
    item_ptr p = findEntry(base);
    // A base that already carries const is refused, so no variant is built on another variant.
    if (!isTemplateParameter(p) || constCount(p->declarator) != 0) return item_ptr();
    return p;
}

}  // namespace

item_ptr templatePrmConstVariant(std::string const& key)
{
    item_ptr p = constBase(key);
    if (!p) return item_ptr();
    // Related entries may be null or of other kinds; exactly one const in the declarator picks out
    // the variant.
    for (entry_list::const_iterator it = p->related.begin(); it != p->related.end(); ++it)
        if (*it && constCount((*it)->declarator) == 1) return *it;
    return item_ptr();
}

item_ptr templatePrmType(std::string const& key, tarsk::tarsk_iterator const& position)
{
    // Nothing to look up before the first template parameter.
    if (templateParameters().empty()) return item_ptr();
    item_ptr e = findEntry(key);
    // An entry stored under the full key decides the result, even when that means returning empty.
    if (e) return isTemplateParameter(e) ? e : item_ptr();
    item_ptr p = constBase(key);
    if (!p) return item_ptr();
    if (item_ptr made = templatePrmConstVariant(key)) return made;

    // The copy keeps the parameter's token text, so templatePrmText gives the same name for both.
    item_ptr variant = boost::make_shared<symbolItem>(*p);
    variant->token.set_position(position->get_position());
    token_list declarator;
    declarator.push_back(tarsk::token(T_CONST, tarsk::string_type("const"), position->get_position()));
    variant->set_declarator(declarator);
    variant->related.clear();
    variant->parameters.clear();
    markTemplateParameter(variant);
    // This link lets templatePrmConstVariant find the variant, so later lookups return the same
    // entry.
    p->related.push_back(variant);
    return variant;
}
