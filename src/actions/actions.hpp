// Semantic actions: free functions the grammar calls with the matched range
// [first, last) of visible tokens.
#ifndef TARSK_ACTIONS_ACTIONS_HPP
#define TARSK_ACTIONS_ACTIONS_HPP

#include "tokens/iterator.hpp"

namespace tarsk {

#define TARSK_ACTION(name) void name(tarsk_iterator first, tarsk_iterator last)

// Names and scopes
TARSK_ACTION(enterName);
TARSK_ACTION(popScope);
TARSK_ACTION(pushScope);
TARSK_ACTION(declareScopeName);
TARSK_ACTION(declareNamespaceName);
TARSK_ACTION(declareNamespaceAlias);
TARSK_ACTION(declareClassName);
TARSK_ACTION(enterTypedefClass);
TARSK_ACTION(leaveTypedefClass);
TARSK_ACTION(declareEnumName);
TARSK_ACTION(declareEnumIdentifier);
TARSK_ACTION(addUsingScope);
TARSK_ACTION(checkDeclared);

// Identifier classification and switches
TARSK_ACTION(classifyIdentifier);
TARSK_ACTION(validateDeclSpecifiers);
TARSK_ACTION(checkTemplateClose);
TARSK_ACTION(beginTypedefResolution);
TARSK_ACTION(endTypedefResolution);

// Templates and parameters
TARSK_ACTION(addTemplatePrm);
TARSK_ACTION(markParenthesis);
TARSK_ACTION(newPrm);
TARSK_ACTION(addParameter);
TARSK_ACTION(addUnnamedParameter);
TARSK_ACTION(dropLastPrmName);
TARSK_ACTION(closePrmLevel);

// Declaration specifiers and declarators
TARSK_ACTION(collectDeclType);
TARSK_ACTION(collectDeclSpecifiers);
TARSK_ACTION(declareName);
TARSK_ACTION(declareDeclarator);
TARSK_ACTION(enterFunctionBody);
TARSK_ACTION(leaveFunctionBody);

#undef TARSK_ACTION

}  // namespace tarsk

#endif
