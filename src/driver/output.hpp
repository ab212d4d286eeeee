// Buffered standard error and the end of the process.
#ifndef TARSK_DRIVER_OUTPUT_HPP
#define TARSK_DRIVER_OUTPUT_HPP

#include <streambuf>

namespace tarsk {

// A stream buffer over a file descriptor, emptied when full, on every flush
// and by drain().
class fd_buffer : public std::streambuf {
public:
    explicit fd_buffer(int fd_);
    ~fd_buffer() override;

    // Writes out what the buffer holds; only calls write(2), so a fatal
    // signal's handler may call it.
    void drain();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(char const* s, std::streamsize n) override;
    int sync() override;

private:
    static std::streamsize const capacity = 1 << 16;
    int fd;
    char space[capacity];
};

// Puts std::cerr on a buffer of its own (it is unbuffered otherwise) and
// makes a terminating error or a crash write out what it holds first.
void bufferStandardError();

// Writes out both standard streams.
void flushOutput();

// Writes out what standard error's buffer holds, from a fatal signal's
// handler too.
void drainStandardError();

// Flushes both streams and ends the process with the given status, without
// running the destructors of process-wide objects.
[[noreturn]] void endProcess(int status);

}  // namespace tarsk

#endif
