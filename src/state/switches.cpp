/*
 * Defines the switches with their start-up state: identifier and declarator begin open, the other
 * eight closed, and pointed stays false until point() sets a switch.
 */
#include "state/switches.hpp"

namespace tarsk {
namespace switches {

switch_flag identifier = {true, false};
switch_flag name = {false, false};
switch_flag className = {false, false};
switch_flag enumName = {false, false};
switch_flag namespaceName = {false, false};
switch_flag templateName = {false, false};
switch_flag namespaceAlias = {false, false};
switch_flag typedefName = {false, false};
switch_flag declarator = {true, false};
switch_flag templateClose = {false, false};

}  // namespace switches
}  // namespace tarsk
