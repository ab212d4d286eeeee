// operator new of the programs: blocks of every size are aligned, disjoint
// and kept intact, freed blocks are used again for their own size only, and
// blocks move freely between threads.
#include "driver/allocator.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// Does not own its memory; the tests delete p themselves.
struct block {
    unsigned char* p;
    std::size_t size;
};

// The block number moves the pattern by 31 and the byte index by 7, modulo 256. Byte 0 is 1 in
// block 0 and 32 in block 1, so a write from a neighbouring block shows.
unsigned char pattern(std::size_t i, std::size_t k) { return static_cast<unsigned char>(i * 31 + k * 7 + 1); }

void fill(block const& b, std::size_t i)
{
    for (std::size_t k = 0; k < b.size; ++k) b.p[k] = pattern(i, k);
}

bool intact(block const& b, std::size_t i)
{
    for (std::size_t k = 0; k < b.size; ++k)
        if (b.p[k] != pattern(i, k)) return false;
    return true;
}

// Asks the allocator about a small block of its own, before freeing it. A false result means
// another operator new is serving this program.
bool regionInUse()
{
    char* probe = new char[24];
    bool const held = tarsk::allocatorHolds(probe);
    delete[] probe;
    return held;
}

TEST(Allocator, BlocksOfEverySizeAreAlignedDisjointAndKept)
{
    // Sizes across every class and past the largest, several slabs of some.
    std::vector<block> blocks;
    // Three rounds of 1101 sizes, starting with the empty block, give 3303 blocks that are all
    // live together.
    for (int round = 0; round < 3; ++round)
        for (std::size_t size = 0; size <= 1100; ++size) blocks.push_back(block{new unsigned char[size], size});
    for (std::size_t i = 0; i < 20000; ++i) blocks.push_back(block{new unsigned char[48], 48});
    // Every block is filled before one is checked, so a block that overlaps an earlier one would
    // spoil its pattern.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].p) % 16, 0u) << "size " << blocks[i].size;
        fill(blocks[i], i);
    }
    // Counting the damage gives one failure at the end instead of thousands.
    std::size_t damaged = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (!intact(blocks[i], i)) ++damaged;
    EXPECT_EQ(damaged, 0u);
    for (std::size_t i = 0; i < blocks.size(); ++i) delete[] blocks[i].p;
}

TEST(Allocator, FreedBlocksServeTheirOwnSizeOnly)
{
    if (!regionInUse()) GTEST_SKIP() << "this build keeps the standard operator new";
    char* small = new char[40];
    EXPECT_TRUE(tarsk::allocatorHolds(small));
    delete[] small;
    char* larger = new char[100];
    // The freed block must not go to a request from a different size class.
    EXPECT_NE(larger, small);
    char* again = new char[33];  // the same class as 40
    EXPECT_EQ(again, small);
    // This is the same block as small, which was already deleted once; it is freed here through
    // its new owner.
    delete[] again;
    delete[] larger;

    char* big = new char[4096];
    EXPECT_FALSE(tarsk::allocatorHolds(big));
    delete[] big;
}

TEST(Allocator, BlocksCrossThreads)
{
    std::vector<std::string*> made;
    std::thread maker([&made] {
        for (int i = 0; i < 5000; ++i) made.push_back(new std::string(40, static_cast<char>('a' + i % 26)));
    });
    // The join must come before made is read, since the vector has no lock.
    maker.join();
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(*made[i], std::string(40, static_cast<char>('a' + i % 26)));
        delete made[i];
    }

    // The other direction: made here, freed in the thread. The new strings use another letter, so
    // leftover contents would be noticed.
    std::vector<std::string*> here;
    for (int i = 0; i < 5000; ++i) here.push_back(new std::string(60, 'x'));
    std::thread freer([&here] {
        for (std::size_t i = 0; i < here.size(); ++i) delete here[i];
        // The freeing thread takes those blocks for its own.
        std::vector<std::string*> again;
        for (int i = 0; i < 5000; ++i) again.push_back(new std::string(60, 'y'));
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(*again[i], std::string(60, 'y'));
            delete again[i];
        }
    });
    freer.join();
}

TEST(Allocator, ThreadsTakeSlabsAtOnce)
{
    // Each thread keeps its blocks while the others take fresh slabs of the same sizes.
    std::vector<std::size_t> damaged(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t n = 0; n < damaged.size(); ++n) {
        // Each thread writes its own element of damaged, whose size is fixed beforehand, so no
        // lock is needed.
        threads.emplace_back([n, &damaged] {
            std::vector<block> blocks;
            for (std::size_t i = 0; i < 20000; ++i) {
                // Sizes run from 16 to 515, and n shifts both size and pattern, so threads differ
                // at the same i.
                std::size_t const size = 16 + (i * 7 + n) % 500;
                blocks.push_back(block{new unsigned char[size], size});
                fill(blocks.back(), i + n);
            }
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                if (!intact(blocks[i], i + n)) ++damaged[n];
                delete[] blocks[i].p;
            }
        });
    }
    for (std::size_t n = 0; n < threads.size(); ++n) threads[n].join();
    for (std::size_t n = 0; n < damaged.size(); ++n) EXPECT_EQ(damaged[n], 0u) << "thread " << n;
}

}  // namespace
