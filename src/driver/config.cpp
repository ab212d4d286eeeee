/*
 * Feeds configuration lines to the preprocessing context one by one, in file order.
 */
#include "driver/config.hpp"

#include <fstream>
#include <string>

namespace tarsk {

void readConfiguration(context_type& ctx, std::istream& in)
{
    while (!in.eof()) {
        char kind;
        // After a final newline eof is not yet set, so this failed read ends the loop.
        if (!in.get(kind)) break;
        std::string value;
        std::getline(in, value);
        switch (kind) {
        // The line DN=3 arrives as kind D and value N=3.
        case 'D': ctx.add_macro_definition(value, true); break;
        case 'I': ctx.add_include_path(value.c_str()); break;
        case 'S': ctx.add_sysinclude_path(value.c_str()); break;
        default: break;
        }
    }
}

void readConfiguration(context_type& ctx)
{
    std::ifstream in("tarsk.cfg");
    if (!in.is_open() || !in.good()) return;
    readConfiguration(ctx, in);
}

}  // namespace tarsk
