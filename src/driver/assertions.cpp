// Assertions inside the dependencies end the run through the driver's
// handlers instead of aborting the process.
#include <boost/assert.hpp>

#include <stdexcept>
#include <string>

namespace boost {

void assertion_failed(char const* expr, char const* function, char const* file, long line)
{
    throw std::logic_error(std::string("internal assertion failed: ") + expr);
}

void assertion_failed_msg(char const* expr, char const* msg, char const* function,
                          char const* file, long line)
{
    throw std::logic_error(std::string("internal assertion failed: ") + msg);
}

}  // namespace boost
