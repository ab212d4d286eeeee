// Turning a stack overflow on the parsing thread into an ordinary error.
#ifndef TARSK_DRIVER_STACK_GUARD_HPP
#define TARSK_DRIVER_STACK_GUARD_HPP

#include <csetjmp>

namespace tarsk {

// Called once on the thread that will parse: an alternate signal stack and a
// SIGSEGV handler that jumps to the armed target when the fault lies at the
// end of this thread's stack. Other faults keep their default action. Does
// nothing under AddressSanitizer, which reports faults itself.
void installStackGuard();

void enterStackGuard(sigjmp_buf* target);
void leaveStackGuard();

}  // namespace tarsk

#endif
