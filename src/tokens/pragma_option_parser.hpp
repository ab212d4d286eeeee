// A linear matcher for the parenthesised value of a #pragma wave option. It
// must be seen before Wave's pragma interpreter, which instantiates the
// parser it replaces.
#ifndef TARSK_TOKENS_PRAGMA_OPTION_PARSER_HPP
#define TARSK_TOKENS_PRAGMA_OPTION_PARSER_HPP

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_confix.hpp>
#include <boost/wave/token_ids.hpp>

#include <cstddef>

namespace boost { namespace spirit { namespace classic {

namespace impl {

// A parenthesised group over preprocessor tokens, matched by counting: the
// first token is the opening one and the match ends where the nesting depth
// is back to zero; there is no match if it never is.
struct balanced_token_group : public parser<balanced_token_group> {
    typedef balanced_token_group self_t;

    balanced_token_group(boost::wave::token_id open_, boost::wave::token_id close_)
        : open(open_), close(close_) {}

    template <typename ScannerT>
    typename parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const
    {
        typedef typename ScannerT::iterator_t iterator_t;
        iterator_t it = scan.first;
        if (it == scan.last || boost::wave::token_id(*it) != open)
            return scan.no_match();
        std::size_t depth = 0, length = 0;
        do {
            boost::wave::token_id const id = *it;
            if (id == open)
                ++depth;
            else if (id == close)
                --depth;
            ++it;
            ++length;
        } while (depth != 0 && it != scan.last);
        if (depth != 0)
            return scan.no_match();
        iterator_t const start = scan.first;
        scan.first = it;
        return scan.create_match(length, nil_t(), start, it);
    }

    boost::wave::token_id open, close;
};

}  // namespace impl

// Wave's pragma-option parser reads the option's parenthesised value with
// the nested-comment parser, whose backtracking doubles with every unclosed
// parenthesis. For token literals it matches the same group by counting.
template <>
struct comment_nest_parser<chlit<boost::wave::token_id>, chlit<boost::wave::token_id> >
    : public parser<comment_nest_parser<chlit<boost::wave::token_id>, chlit<boost::wave::token_id> > > {
    typedef chlit<boost::wave::token_id> literal_type;
    typedef comment_nest_parser<literal_type, literal_type> self_t;

    comment_nest_parser(literal_type const& open_, literal_type const& close_)
        : open(open_), close(close_) {}

    template <typename ScannerT>
    typename parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const
    {
        return impl::contiguous_parser_parse<typename parser_result<self_t, ScannerT>::type>(
            impl::balanced_token_group(open.ch, close.ch), scan, scan);
    }

    literal_type open, close;
};

}}}  // namespace boost::spirit::classic

#endif
