// tarsk <cpp file>: checks one C++ translation unit.
#include "driver/output.hpp"
#include "driver/run.hpp"
#include "driver/stack_guard.hpp"
#include "grammar/rule.hpp"

#include <pthread.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#ifndef TARSK_VERSION
#error "TARSK_VERSION is set by the build"
#endif

namespace {

char const* const helpText =
    "Usage: tarsk <cpp file>\n"
    "       tarsk --help | --version\n"
    "\n"
    "Checks one C++ (1998) translation unit: preprocesses it, parses it with a\n"
    "backtracking recursive-descent grammar, builds a symbol table of what it\n"
    "declares and stops at the first semantic error. The parse report goes to\n"
    "standard output; the preprocessor's messages, semantic diagnostics and the\n"
    "symbol report go to standard error. An optional tarsk.cfg in the working\n"
    "directory supplies macro definitions and include directories. See tarsk(1).\n";

// `--help` and `--version` alone answer only when no file has that name:
// otherwise the file is checked as any other.
bool answerInfoOption(int argc, char** argv)
{
    if (argc != 2) return false;
    bool help = std::strcmp(argv[1], "--help") == 0;
    bool version = std::strcmp(argv[1], "--version") == 0;
    if (!help && !version) return false;
    struct stat st;
    if (lstat(argv[1], &st) == 0 || errno != ENOENT) return false;
    if (help)
        std::cout << helpText;
    else
        std::cout << "tarsk " TARSK_VERSION "\n";
    std::cout.flush();
    return true;
}

struct run_arguments {
    int argc;
    char const* const* argv;
    int result;
};

void* runThread(void* p)
{
    run_arguments* args = static_cast<run_arguments*>(p);
    tarsk::installStackGuard();
    args->result = tarsk::runChecker(args->argc, args->argv, std::cout, std::cerr);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (answerInfoOption(argc, argv)) return 0;

    tarsk::bufferStandardError();
    // The recursive-descent parse runs on a thread with a large stack so that
    // deeply nested sources end through the nesting limit, not a crash.
    run_arguments args = {argc, argv, 0};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, static_cast<size_t>(1) << 30);
    pthread_t thread;
    if (pthread_create(&thread, &attr, &runThread, &args) != 0) {
        // Only the default stack: follow a shallower nesting.
        tarsk::ruleDepthLimit = 2000;
        runThread(&args);
    } else {
        pthread_join(thread, 0);
    }
    pthread_attr_destroy(&attr);
    // The process-wide objects are not torn down: the grammar, the symbol
    // table and the tokens go with the process.
    tarsk::endProcess(args.result);
}
