// Template parameters between their template parameter list and the
// declaration that owns them.
#ifndef TARSK_ACTIONS_TEMPLATES_HPP
#define TARSK_ACTIONS_TEMPLATES_HPP

#include "state/state.hpp"
#include "symbols/symbol_item.hpp"
#include "tokens/iterator.hpp"

#include <cstddef>
#include <string>

namespace tarsk {

// Stores a new template parameter under its name seen from the scope of its
// template declaration, so that the whole declaration finds it as a type.
void storeUnboundTemplatePrm(item_ptr const& p);

// A template declaration begins (its parameter list) and ends. The mark is
// the number of unbound parameters recorded before it; at its end the
// parameters recorded since that are still unbound leave the table and the
// elements they hid come back.
std::size_t beginTemplateDeclaration();
void endTemplateDeclaration(std::size_t mark);
void dropUnboundTemplatePrms(std::size_t mark);

// The same for the parameters of the list being read (before a report).
void dropPendingTemplatePrms();

// Moves an unbound parameter under its class template.
void bindToClassTemplate(item_ptr const& p, item_ptr const& owner);

// The template parameters a function or method declared now takes: its own
// unbound parameters themselves, a copy of each parameter already bound to
// an enclosing class template.
entry_list templatePrmsOfDeclarator();

// False when the pending parameters are those of an enclosing class
// template, which its methods keep until the class template ends.
bool declaratorOwnsTemplatePrms();

// True when a class declared now is the class a template declaration
// declares, whatever its parameters (template <int N> too).
bool declaresClassTemplate();

// "A<T>::m" names the member m of the class template A when <T> spells the
// pending template parameters (or those of an enclosing template
// declaration): the name without that argument list.
std::string withoutOwnTemplateArguments(std::string const& name);

// A member of a class template specialisation (Y<bool>::f) is declared in
// the specialisation's class entry, made here when it is not there yet.
void declareQualifyingInstance(std::string const& name, tarsk_iterator const& position);

}  // namespace tarsk

#endif
