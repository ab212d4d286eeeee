// Template parameter entries: which entries are template parameters, their
// own spelling, and their const variants.
#ifndef TARSK_SYMBOLS_TEMPLATE_PRMS_HPP
#define TARSK_SYMBOLS_TEMPLATE_PRMS_HPP

#include "symbols/symbol_table.hpp"
#include "tokens/iterator.hpp"

#include <string>

// Records the entry as a template parameter (or a copy or const variant of one).
void markTemplateParameter(item_ptr const& e);
bool isTemplateParameter(item_ptr const& e);

// The parameter's name as written in its template parameter list.
std::string templatePrmText(symbolItem const& e);

// Two template parameters that a signature spells alike: same name, same const.
bool sameTemplateParameter(item_ptr const& a, item_ptr const& b);

// The type a key names when its base is a template parameter: the stored
// parameter itself, or for "... const" its const variant, which is kept in
// the parameter's related list instead of the table. Empty otherwise.
item_ptr templatePrmType(std::string const& key, tarsk::tarsk_iterator const& position);
// The const variant made before for a key "... const" of a template parameter.
item_ptr templatePrmConstVariant(std::string const& key);

#endif
