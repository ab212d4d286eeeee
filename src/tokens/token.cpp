#include "tokens/token.hpp"
#include "tokens/annotation.hpp"

namespace tarsk {

string_type const& token::empty_value()
{
    static string_type const value;
    return value;
}

position_type const& token::empty_position()
{
    static position_type const pos;
    return pos;
}

boost::shared_ptr<token_annotation> const& token::empty_annotation()
{
    static boost::shared_ptr<token_annotation> const a;
    return a;
}

}  // namespace tarsk
