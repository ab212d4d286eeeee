#include "driver/stack_guard.hpp"
#include "driver/output.hpp"

#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>

namespace tarsk {

namespace {

sigjmp_buf* armedTarget = 0;
std::uintptr_t stackLowest = 0;  // lowest usable address of the parsing thread's stack

// A fault within this distance below (or just above) the lowest address is
// taken for running off the end of the stack.
std::uintptr_t const guardReach = 1 << 20;

void onFault(int, siginfo_t* info, void*)
{
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (armedTarget && stackLowest && address + guardReach >= stackLowest &&
        address < stackLowest + guardReach) {
        sigjmp_buf* target = armedTarget;
        armedTarget = 0;
        siglongjmp(*target, 1);
    }
    // Any other fault: the default action, when the faulting access repeats,
    // after what standard error holds is written out.
    drainStandardError();
    signal(SIGSEGV, SIG_DFL);
}

}  // namespace

void installStackGuard()
{
#if !defined(__SANITIZE_ADDRESS__)
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* low = 0;
    size_t size = 0;
    int got = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    if (got != 0) return;

    static std::size_t const altSize = 1 << 18;
    stack_t alt;
    alt.ss_sp = std::malloc(altSize);
    alt.ss_size = altSize;
    alt.ss_flags = 0;
    if (!alt.ss_sp || sigaltstack(&alt, 0) != 0) return;

    struct sigaction action;
    action.sa_sigaction = &onFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    if (sigaction(SIGSEGV, &action, 0) != 0) return;
    stackLowest = reinterpret_cast<std::uintptr_t>(low);
#endif
}

void enterStackGuard(sigjmp_buf* target) { armedTarget = target; }

void leaveStackGuard() { armedTarget = 0; }

}  // namespace tarsk
