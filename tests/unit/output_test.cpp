// The buffer standard error is written through: nothing lost or reordered
// across its capacity, written out on flush and on drain.
#include "driver/output.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

struct temp_file {
    temp_file()
    {
        // mkstemp fills in the X's in place, so it needs a writable array, and the path is copied
        // only after the call.
        char name[] = "/tmp/tarsk_output_XXXXXX";
        fd = mkstemp(name);
        path = name;
    }
    ~temp_file()
    {
        if (fd >= 0) close(fd);
        std::remove(path.c_str());
    }
    std::string contents() const
    {
        // Reads through a separate stream, so it sees only what has reached the descriptor, not
        // what a buffer still holds.
        std::ifstream in(path.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int fd;
    std::string path;
};

TEST(FdBuffer, KeepsEverythingInOrderAcrossItsCapacity)
{
    temp_file file;
    ASSERT_GE(file.fd, 0);
    std::string expected;
    {
        tarsk::fd_buffer buffer(file.fd);
        std::ostream out(&buffer);
        for (int i = 0; i < 20000; ++i) {
            std::string line = "line " + std::to_string(i) + ": " + std::string(i % 7, 'x');
            out << line << '\n';
            expected += line + '\n';
            // True for i = 0, 5000, 10000 and 15000, whose blocks are filled with a, i, q and y,
            // so swapped blocks would show.
            if (i % 5000 == 0) {
                // A single write larger than the whole buffer.
                std::string big(100000, static_cast<char>('a' + i % 26));
                out << big;
                expected += big;
            }
        }
        buffer.drain();
        EXPECT_EQ(file.contents(), expected);
        // Written after the drain and never flushed, so only the buffer's destructor, at the end
        // of this block, can bring it to the file.
        out << "tail";
        expected += "tail";
    }
    EXPECT_EQ(file.contents(), expected) << "the destructor writes out the rest";
}

TEST(FdBuffer, FlushWritesOut)
{
    temp_file file;
    ASSERT_GE(file.fd, 0);
    tarsk::fd_buffer buffer(file.fd);
    std::ostream out(&buffer);
    out << "held";
    EXPECT_EQ(file.contents(), "");
    // std::endl puts the newline into the buffer first and flushes afterwards, so both arrive
    // together.
    out << std::endl;
    EXPECT_EQ(file.contents(), "held\n");
}

}  // namespace
