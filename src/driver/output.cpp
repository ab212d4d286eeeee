/*
 * Collects standard error's text in memory and hands it to write(2) in large pieces.
 * bufferStandardError puts std::cerr on the shared errorBuffer; from then on endProcess, the
 * terminate handler and the SIGABRT handler drain it before the process goes.
 */
#include "driver/output.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tarsk {

fd_buffer::fd_buffer(int fd_) : fd(fd_) { setp(space, space + capacity); }

fd_buffer::~fd_buffer() { drain(); }

void fd_buffer::drain()
{
    char const* from = pbase();
    char const* const to = pptr();
    while (from < to) {
        ssize_t written = ::write(fd, from, static_cast<size_t>(to - from));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;  // a closed or full descriptor: the rest is lost
        from += written;
    }
    // Emptied even after a failed write, so overflow and xsputn find room after a drain and cannot
    // loop forever.
    setp(space, space + capacity);
}

fd_buffer::int_type fd_buffer::overflow(int_type c)
{
    drain();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize fd_buffer::xsputn(char const* s, std::streamsize n)
{
    std::streamsize done = 0;
    while (done < n) {
        std::streamsize room = epptr() - pptr();
        if (room == 0) {
            drain();
            continue;
        }
        // With 100 bytes of room, 70000 bytes go in as 100, 65536 and 4364, with a drain between.
        std::streamsize part = n - done < room ? n - done : room;
        std::memcpy(pptr(), s + done, static_cast<size_t>(part));
        pbump(static_cast<int>(part));
        done += part;
    }
    return n;
}

int fd_buffer::sync()
{
    drain();
    return 0;
}

namespace {

fd_buffer* errorBuffer = 0;
std::terminate_handler previousTerminate = 0;

void flushThenTerminate()
{
    flushOutput();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void drainThenAbort(int)
{
    drainStandardError();
    // The default action must be back before the raise, or this handler would run again.
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

}  // namespace

void bufferStandardError()
{
    // A second call would save flushThenTerminate as its own predecessor, and it would call itself
    // without end.
    if (errorBuffer) return;
    errorBuffer = new fd_buffer(STDERR_FILENO);
    std::cerr.rdbuf(errorBuffer);
    // With unitbuf set, each output operation would flush and defeat the buffer.
    std::cerr.unsetf(std::ios::unitbuf);
    std::cerr.tie(0);
    previousTerminate = std::set_terminate(&flushThenTerminate);
    signal(SIGABRT, &drainThenAbort);
}

void drainStandardError()
{
    if (errorBuffer) errorBuffer->drain();
}

void flushOutput()
{
    std::cout.flush();
    std::fflush(stdout);
    if (errorBuffer) errorBuffer->drain();
    std::fflush(stderr);
}

void endProcess(int status)
{
    flushOutput();
#if defined(__SANITIZE_ADDRESS__)
    // Skipping the exit handlers skips the leak check too.
    __lsan_do_leak_check();
#endif
    // _exit flushes no stream itself, so flushOutput has to come first.
    _exit(status);
}

}  // namespace tarsk
