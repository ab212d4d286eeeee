// tarsk <cpp file>: checks one C++ translation unit.
#include "driver/output.hpp"
#include "driver/run.hpp"
#include "driver/stack_guard.hpp"
#include "grammar/rule.hpp"

#include <pthread.h>

#include <cstdio>
#include <iostream>

namespace {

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
