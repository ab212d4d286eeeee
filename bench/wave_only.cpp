// Preprocessing alone, for comparison: the checker's Wave context and token
// type over one file, tarsk.cfg of the working directory applied, every
// token read and discarded. Prints the number of tokens that are neither
// whitespace nor comments nor line breaks.
#include "driver/config.hpp"
#include "tokens/context.hpp"

#include <boost/wave/cpp_exceptions.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: tarsk_wave_only <cpp file>" << std::endl;
        return 255;
    }
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cerr << "Could not open input file: " << argv[1] << std::endl;
        return 254;
    }
    in.unsetf(std::ios::skipws);
    std::string text((std::istreambuf_iterator<char>(in.rdbuf())), std::istreambuf_iterator<char>());
    try {
        tarsk::context_type ctx(text.begin(), text.end(), argv[1]);
        tarsk::readConfiguration(ctx);
        unsigned long visible = 0;
        for (tarsk::pp_iterator_type it = ctx.begin(), end = ctx.end(); it != end; ++it) {
            boost::wave::token_id id = boost::wave::token_id(*it);
            if (!IS_CATEGORY(id, boost::wave::WhiteSpaceTokenType) &&
                !IS_CATEGORY(id, boost::wave::EOLTokenType) && id != boost::wave::T_EOF)
                ++visible;
        }
        std::cout << visible << " tokens" << std::endl;
    } catch (boost::wave::cpp_exception const& e) {
        std::cerr << e.file_name() << "(" << e.line_no() << "," << e.column_no()
                  << "): " << e.description() << std::endl;
        return 2;
    } catch (std::exception const& e) {
        std::cerr << "exception caught: " << e.what() << std::endl;
        return 3;
    }
    return 0;
}
