#include "driver/run.hpp"

#include "driver/config.hpp"
#include "driver/report.hpp"
#include "driver/stack_guard.hpp"
#include "grammar/cpp.hpp"
#include "tokens/iterator.hpp"

#include <boost/filesystem.hpp>
#include <boost/wave/cpp_exceptions.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tarsk {

namespace {

// The source text and the context live until the process ends: process-wide
// iterators (farthestReached, the rules' memos) keep the token buffer and
// with it the context's functor until static destruction.
std::string* sourceText = 0;
context_type* sourceContext = 0;

char const* const separator = "-------------------------";

void writeTokenLine(std::ostream& out, char const* label, tarsk_iterator const& it)
{
    out << label;
    if (it.at_end()) {
        out << "<end of input>" << std::endl;
        return;
    }
    token const& t = it.raw();
    position_type const& pos = t.get_position();
    out << pos.get_file() << ":" << pos.get_line() << "," << pos.get_column() << " : \" "
        << t.get_value() << "\"" << std::endl;
}

// Builds the iterators, parses and writes the parse report.
void parseAndReport(context_type& ctx, std::ostream& out)
{
    tarsk_iterator first(ctx.begin());
    tarsk_iterator last(ctx.end());
    tarsk_iterator start(first);
    sc::parse_info<tarsk_iterator> info = sc::parse(first, last, cppGrammar);

    out << separator << std::endl;
    if (info.full) {
        out << "Parsing succeeded" << std::endl;
    } else {
        out << "Parsing failed" << std::endl;
        writeTokenLine(out, "stopped at: ", info.stop);
        // Never advanced: the farthest position is the start.
        bool advanced = farthestReached.index > 0 || !farthestReached.at_end();
        writeTokenLine(out, "farest reached: ", advanced ? farthestReached : start);
    }
    out << separator << std::endl;
    out.flush();
}

bool isDirectory(std::string const& name)
{
    boost::system::error_code ec;
    return boost::filesystem::is_directory(boost::filesystem::path(name), ec);
}

}  // namespace

int runChecker(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc != 2) {
        err << "Usage: tarsk <cpp file>" << std::endl;
        return -1;
    }
    position_type currentPosition("", 1, 1);
    try {
        std::string const name(argv[1]);
        std::ifstream in(name.c_str());
        // A directory opens as an empty stream on Linux; it is no source file.
        if (!in.is_open() || isDirectory(name)) {
            err << "Could not open input file: " << name << std::endl;
            return -2;
        }
        in.unsetf(std::ios::skipws);
        sourceText = new std::string(std::istreambuf_iterator<char>(in.rdbuf()),
                                     std::istreambuf_iterator<char>());
        sourceContext = new context_type(sourceText->begin(), sourceText->end(), name.c_str());
        readConfiguration(*sourceContext);

        // The preprocessor's own recursion (an #if expression nested a
        // million levels deep through macros) has no limit of its own: running
        // out of stack there comes back here instead of ending the process.
        sigjmp_buf stackExhausted;
        if (sigsetjmp(stackExhausted, 1) != 0) {
            leaveStackGuard();
            throw std::runtime_error("stack exhausted: the source nests constructs too deeply");
        }
        enterStackGuard(&stackExhausted);
        parseAndReport(*sourceContext, out);
        leaveStackGuard();
        reportSymbols(err);
        return 0;
    } catch (boost::wave::cpp_exception const& e) {
        err << e.file_name() << "(" << e.line_no() << "," << e.column_no()
            << "): " << e.description() << std::endl;
        reportSymbols(err);
        return 2;
    } catch (std::exception const& e) {
        err << currentPosition.get_file() << "(" << currentPosition.get_line()
            << "): " << "exception caught: " << e.what() << std::endl;
        reportSymbols(err);
        return 3;
    } catch (...) {
        err << currentPosition.get_file() << "(" << currentPosition.get_line()
            << "): " << "unexpected exception caught." << std::endl;
        reportSymbols(err);
        return 4;
    }
}

}  // namespace tarsk
