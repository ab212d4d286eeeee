// The un-escaping of an #include name in linear time. It must be seen before
// Wave's include handling, whose call of it does not depend on the context.
#ifndef TARSK_TOKENS_INCLUDE_NAME_HPP
#define TARSK_TOKENS_INCLUDE_NAME_HPP

#include <boost/wave/util/macro_helpers.hpp>

#include <string>

namespace boost { namespace wave { namespace util { namespace impl {

// Wave's version rebuilds the whole name for every backslash in it.
template <>
std::string unescape_lit<std::string>(std::string const& value);

}}}}  // namespace boost::wave::util::impl

#endif
