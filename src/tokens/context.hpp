// The preprocessing context: Boost.Wave over a source string, producing
// tarsk tokens with the default input policy and whitespace-eating hooks.
#ifndef TARSK_TOKENS_CONTEXT_HPP
#define TARSK_TOKENS_CONTEXT_HPP

#include "tokens/token.hpp"
#include "tokens/include_name.hpp"  // before Wave's include handling
#include "tokens/pragma_option_parser.hpp"  // before Wave's pragma interpreter

#include <boost/wave.hpp>
#include <boost/wave/cpplexer/cpp_lex_iterator.hpp>
#include <boost/wave/preprocessing_hooks.hpp>
#include <boost/wave/whitespace_handling.hpp>
#include <boost/filesystem.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tarsk {

typedef boost::wave::cpplexer::lex_iterator<token> lex_iterator_type;

// Most tokens one macro may expand to, its nested expansions included: past
// it, macros that expand exponentially (each defined as several copies of
// the one before) end the run instead of filling the memory.
std::size_t const macro_expansion_limit = std::size_t(1) << 22;

// The default whitespace-eating hooks, except that an include which names a
// directory is reported as a file that cannot be found instead of being
// opened (which Wave does not survive), and that expansions are bounded.
class preprocess_hooks : public boost::wave::context_policies::eat_whitespace<token> {
    typedef boost::wave::context_policies::eat_whitespace<token> base_type;

public:
    template <typename ContextT, typename ContainerT>
    void rescanned_macro(ContextT const&, ContainerT const& result)
    {
        if (result.size() > macro_expansion_limit)
            throw std::runtime_error("macro expansion too large: a macro expands to more than " +
                                     std::to_string(macro_expansion_limit) + " tokens");
    }

    template <typename ContextT>
    bool locate_include_file(ContextT& ctx, std::string& file_path, bool is_system,
                             char const* current_name, std::string& dir_path,
                             std::string& native_name)
    {
        std::string const as_written(file_path);
        if (!base_type::locate_include_file(ctx, file_path, is_system, current_name,
                                            dir_path, native_name))
            return false;
        boost::system::error_code ec;
        if (boost::filesystem::is_directory(boost::filesystem::path(native_name), ec)) {
            file_path = as_written;  // the message names the include as written
            return false;
        }
        return true;
    }
};

typedef boost::wave::context<std::string::iterator, lex_iterator_type,
                             boost::wave::iteration_context_policies::load_file_to_string,
                             preprocess_hooks>
    context_type;

typedef context_type::iterator_type pp_iterator_type;

}  // namespace tarsk

namespace boost { namespace wave { namespace impl {

// An empty #pragma (nothing after the keyword on its line) is handled like a
// pragma with an empty body; Wave's own handler reads past the empty range.
template <>
bool pp_iterator_functor<tarsk::context_type>::on_pragma(
    parse_tree_type::const_iterator const& begin, parse_tree_type::const_iterator const& end);

}}}  // namespace boost::wave::impl

namespace boost { namespace wave { namespace util { namespace impl {

// The text of a token range (messages, #line, #include names) in one
// allocation: Wave's own version appends to a string that grows by exactly
// the appended length, which is quadratic in the number of tokens.
template <>
tarsk::string_type as_string<tarsk::string_type, tarsk::context_type::token_sequence_type::const_iterator>(
    tarsk::context_type::token_sequence_type::const_iterator it,
    tarsk::context_type::token_sequence_type::const_iterator const& end);
template <>
tarsk::string_type as_string<tarsk::string_type, tarsk::context_type::token_sequence_type::iterator>(
    tarsk::context_type::token_sequence_type::iterator it,
    tarsk::context_type::token_sequence_type::iterator const& end);


// The string literal of a stringized macro argument, built the same way.
template <>
tarsk::string_type as_stringlit<tarsk::context_type::token_sequence_type, tarsk::position_type>(
    tarsk::context_type::token_sequence_type const& token_sequence, tarsk::position_type const& pos);

}}}}  // namespace boost::wave::util::impl

#endif
