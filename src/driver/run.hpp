// One run of the checker over a source file.
#ifndef TARSK_DRIVER_RUN_HPP
#define TARSK_DRIVER_RUN_HPP

#include <iosfwd>

namespace tarsk {

// The whole run: argument check, preprocessing, parse, reports. Returns the
// process exit code.
int runChecker(int argc, char const* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tarsk

#endif
