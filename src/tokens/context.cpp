// Wave's templates instantiated for the tarsk token type, the pragma handler
// that survives an empty pragma, and the linear token-text builder.
#include "tokens/context.hpp"

#include <boost/wave/cpplexer/re2clex/cpp_re2c_lexer.hpp>
#include <boost/wave/grammars/cpp_grammar.hpp>
#include <boost/wave/grammars/cpp_expression_grammar.hpp>
#include <boost/wave/grammars/cpp_intlit_grammar.hpp>
#include <boost/wave/grammars/cpp_chlit_grammar.hpp>
#include <boost/wave/grammars/cpp_defined_grammar.hpp>
#include <boost/wave/grammars/cpp_has_include_grammar.hpp>
#include <boost/wave/grammars/cpp_predef_macros_grammar.hpp>

// Explicit instantiation emits these templates' code here for the tarsk types, using the
// definitions in the lexer and grammar headers above. The context reads through
// std::string::iterator; the const_iterator version is a separate type and needs its own
// instantiation.
template struct boost::wave::cpplexer::new_lexer_gen<std::string::iterator, tarsk::position_type,
                                                     tarsk::token>;
template struct boost::wave::cpplexer::new_lexer_gen<std::string::const_iterator,
                                                     tarsk::position_type, tarsk::token>;
template struct boost::wave::grammars::cpp_grammar_gen<tarsk::lex_iterator_type,
                                                       tarsk::context_type::token_sequence_type>;
template struct boost::wave::grammars::expression_grammar_gen<tarsk::token>;
template struct boost::wave::grammars::intlit_grammar_gen<tarsk::token>;
template struct boost::wave::grammars::chlit_grammar_gen<int, tarsk::token>;
template struct boost::wave::grammars::chlit_grammar_gen<unsigned int, tarsk::token>;
template struct boost::wave::grammars::defined_grammar_gen<tarsk::lex_iterator_type>;
template struct boost::wave::grammars::has_include_grammar_gen<tarsk::lex_iterator_type>;
template struct boost::wave::grammars::predefined_macros_grammar_gen<tarsk::lex_iterator_type>;

namespace boost { namespace wave { namespace impl {

// Rebuilds the directive as a token list, offers it to interpret_pragma, and otherwise queues it
// for output if the language settings ask for that. False means the directive's tokens now wait in
// pending_queue; true means the directive itself is not emitted.
template <>
bool pp_iterator_functor<tarsk::context_type>::on_pragma(
    parse_tree_type::const_iterator const& begin, parse_tree_type::const_iterator const& end)
{
    token_sequence_type expanded;
    get_token_value<result_type, parse_node_type> get_value;

    typedef ref_transform_iterator_generator<get_token_value<result_type, parse_node_type>,
                                             parse_tree_type::const_iterator>::type
        const_tree_iterator_t;

    // These iterators present the parse tree nodes as tokens, so the range can be copied straight
    // into token lists.
    const_tree_iterator_t first = make_ref_transform_iterator(begin, get_value);
    const_tree_iterator_t last = make_ref_transform_iterator(end, get_value);

    expanded.push_back(result_type(T_PP_PRAGMA, "#pragma", act_token.get_position()));
    expanded.push_back(result_type(T_SPACE, " ", act_token.get_position()));

    if (first != last) {
        while (++first != last && IS_CATEGORY(*first, WhiteSpaceTokenType))
            expanded.push_back(*first);
    }

    if (first != last) {
        if (T_IDENTIFIER == token_id(*first) && boost::wave::need_c99(ctx.get_language()) &&
            (*first).get_value() == "STDC") {
            std::copy(first, last, std::inserter(expanded, expanded.end()));
        } else {
#if BOOST_WAVE_PREPROCESS_PRAGMA_BODY != 0
            // Expansion works on token list iterators rather than on the parse tree view, so the
            // body is first copied to a list of its own.
            token_sequence_type toexpand;
            std::copy(first, last, std::inserter(toexpand, toexpand.end()));
            token_sequence_type::iterator begin2 = toexpand.begin();
            ctx.expand_whole_tokensequence(begin2, toexpand.end(), expanded, false, false);
#else
            std::copy(first, last, std::inserter(expanded, expanded.end()));
#endif
        }
    }
    expanded.push_back(result_type(T_NEWLINE, "\n", act_token.get_position()));

    token_sequence_type pending;
    if (interpret_pragma(expanded, pending)) {
        if (!pending.empty())
            pending_queue.splice(pending_queue.begin(), pending);
        return true;
    }

#if BOOST_WAVE_EMIT_PRAGMA_DIRECTIVES != 0
    if (boost::wave::need_emit_pragma_directives(ctx.get_language())) {
        pending_queue.splice(pending_queue.begin(), expanded);
        return false;
    }
#endif
    return true;
}

}}}  // namespace boost::wave::impl

namespace boost { namespace wave { namespace util { namespace impl {

namespace {

// Collects in a std::string and builds the result once, at its final size. An empty range gives an
// empty text.
template <typename IteratorT>
tarsk::string_type joinTokenTexts(IteratorT first, IteratorT const& last)
{
    std::string text;
    for (IteratorT it = first; it != last; ++it) {
        tarsk::string_type const& value = (*it).get_value();
        text.append(value.data(), value.size());
    }
    return tarsk::string_type(text.data(), text.size());
}

}  // namespace

// As Wave's version, appending instead of concatenating: \\, \" and \? lose
// their backslash, \n becomes a line break.
template <>
std::string unescape_lit<std::string>(std::string const& value)
{
    std::string result;
    std::string::size_type pos = 0;
    std::string::size_type pos1 = value.find_first_of("\\", 0);
    if (std::string::npos == pos1)
        return value;
    do {
        // For a backslash at the very end this reads value[size()], which std::string defines as a
        // null character. The default case then keeps the backslash, and the final substr is
        // empty.
        switch (value[pos1 + 1]) {
        case '\\':
        case '\"':
        case '?':
            result += value.substr(pos, pos1 - pos);
            pos = pos1 + 1;
            // The search starts one past the escaped character, so a second backslash is not taken
            // for a new escape: two backslashes followed by n become one backslash and n, not a
            // line break.
            pos1 = value.find_first_of("\\", pos + 1);
            break;
        case 'n':
            result += value.substr(pos, pos1 - pos);
            result += "\n";
            pos = pos1 + 1;
            pos1 = value.find_first_of("\\", pos);
            // Steps past the n after the search, so that a\nb gives a, a line break and b.
            ++pos;
            break;
        default:
            // The extra 1 keeps the backslash, so other escapes such as \t pass through unchanged.
            result += value.substr(pos, pos1 - pos + 1);
            pos = pos1 + 1;
            pos1 = value.find_first_of("\\", pos);
        }
    } while (pos1 != std::string::npos);
    result += value.substr(pos);
    return result;
}

// As Wave's version: white space runs become one space, string and character
// literals are escaped, placemarkers are dropped.
template <>
tarsk::string_type as_stringlit<tarsk::context_type::token_sequence_type, tarsk::position_type>(
    tarsk::context_type::token_sequence_type const& token_sequence, tarsk::position_type const& pos)
{
    std::string text("\"");
    bool was_whitespace = false;
    for (tarsk::context_type::token_sequence_type::const_iterator it = token_sequence.begin();
         it != token_sequence.end(); ++it) {
        token_id const id = token_id(*it);
        tarsk::string_type const& value = (*it).get_value();
        // Line breaks count as white space, so a space followed by a newline gives one space in
        // the literal.
        if (IS_CATEGORY(*it, WhiteSpaceTokenType) || T_NEWLINE == id) {
            if (!was_whitespace) {
                text += ' ';
                was_whitespace = true;
            }
        } else if (T_STRINGLIT == id || T_CHARLIT == id) {
            for (tarsk::string_type::const_iterator c = value.begin(); c != value.end(); ++c) {
                // Escaping "?" keeps trigraphs from forming in the new literal. The tokens a,
                // space, "b?" become "a \"b\?\"", and unescape_lit removes these same three
                // escapes.
                if (*c == '"' || *c == '\\' || *c == '?')
                    text += '\\';
                text += *c;
            }
            was_whitespace = false;
        } else if (T_PLACEMARKER != id) {
            text.append(value.data(), value.size());
            was_whitespace = false;
        }
    }
    text += '"';
    tarsk::string_type result(text.data(), text.size());
    // Checked only once the closing quote is in place, with pos supplying the location for an
    // error.
    boost::wave::cpplexer::impl::validate_literal(result, pos.get_line(), pos.get_column(),
                                                  pos.get_file());
    return result;
}

// A specialization applies to exactly one iterator type, so const_iterator and iterator each need
// one. A call with the other type would fall back to Wave's general template.
template <>
tarsk::string_type as_string<tarsk::string_type, tarsk::context_type::token_sequence_type::const_iterator>(
    tarsk::context_type::token_sequence_type::const_iterator it,
    tarsk::context_type::token_sequence_type::const_iterator const& end)
{
    return joinTokenTexts(it, end);
}

template <>
tarsk::string_type as_string<tarsk::string_type, tarsk::context_type::token_sequence_type::iterator>(
    tarsk::context_type::token_sequence_type::iterator it,
    tarsk::context_type::token_sequence_type::iterator const& end)
{
    return joinTokenTexts(it, end);
}

}}}}  // namespace boost::wave::util::impl
