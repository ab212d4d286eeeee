// Reading tarsk.cfg into the preprocessing context.
#ifndef TARSK_DRIVER_CONFIG_HPP
#define TARSK_DRIVER_CONFIG_HPP

#include "tokens/context.hpp"

#include <istream>

namespace tarsk {

// Records: a kind character, then the rest of the line as value.
// "D" defines a macro, "I" adds a user include directory, "S" a system one.
void readConfiguration(context_type& ctx, std::istream& in);
// Reads tarsk.cfg of the working directory; a missing file is no error.
void readConfiguration(context_type& ctx);

}  // namespace tarsk

#endif
