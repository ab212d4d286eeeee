// Checks run when a function or method declaration meets an earlier one.
#ifndef TARSK_SYMBOLS_CHECKS_HPP
#define TARSK_SYMBOLS_CHECKS_HPP

#include "symbols/symbol_table.hpp"
#include "tokens/iterator.hpp"

#include <string>

table_iterator checkRedeclaration(std::string const& key, tarsk::tarsk_iterator const& position,
                                  bool& member, bool& alreadyDeclared);
// Neither this nor the next check returns false: a violation is reported and thrown.
bool checkConstructorReturn(bool isConstructor, item_ptr const& entry,
                            tarsk::tarsk_iterator const& position);
bool checkMethodReturnType(table_iterator previous, item_ptr const& entry,
                           tarsk::tarsk_iterator const& position);
// Gives the parameters of the list just closed their indexes from 0, the unnamed ones included.
void numberParameters(tarsk::tarsk_iterator const& position);
// Returns true or throws, and empties var::prmVars after a completed comparison.
bool newMethod(table_iterator previous, item_ptr const& entry,
               tarsk::tarsk_iterator const& position);

#endif
