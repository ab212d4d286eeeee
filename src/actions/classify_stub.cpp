// Temporary stand-ins until the classification actions land.
#include "actions/actions.hpp"
namespace tarsk {
void classifyIdentifier(tarsk_iterator, tarsk_iterator) {}
void validateDeclSpecifiers(tarsk_iterator, tarsk_iterator) {}
}
