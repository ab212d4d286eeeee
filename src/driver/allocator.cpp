// Small blocks for operator new.
//
// The checker allocates millions of short-lived blocks (strings of keys,
// token records, shared entries), nearly all of them under 1 KB. They come
// from slabs of 64 KB, each holding blocks of one size, in a region of
// address space reserved once; a freed block goes onto a list of its size
// kept per thread. Larger blocks, and all blocks when the region cannot be
// reserved or committed, come from malloc as before.
//
// Linked into the programs only, never into the library: a program that does
// not link this file keeps the standard operator new. Sanitizer builds keep
// their own.

#include "driver/allocator.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// Builds may turn it off (TARSK_OWN_ALLOCATOR=0); sanitizer builds do.
#ifndef TARSK_OWN_ALLOCATOR
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARSK_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TARSK_OWN_ALLOCATOR 0
#endif
#endif
#endif
#ifndef TARSK_OWN_ALLOCATOR
#define TARSK_OWN_ALLOCATOR 1
#endif

namespace {

#if TARSK_OWN_ALLOCATOR

std::size_t const granule = 16;                   // block sizes are multiples of this
std::size_t const largest = 1024;                 // larger blocks come from malloc
std::size_t const classes = largest / granule;    // class c holds blocks of (c + 1) * granule bytes
std::size_t const slabShift = 16;
std::size_t const slabSize = std::size_t(1) << slabShift;
std::size_t const regionLargest = std::size_t(1) << 36;  // 64 GB of addresses, reserved, not committed
std::size_t const commitStep = std::size_t(1) << 22;     // committed 4 MB at a time
std::size_t const hugePage = std::size_t(1) << 21;  // the region is aligned to it
std::size_t const hugeFrom = std::size_t(1) << 23;  // committed bytes from which huge pages are asked for

struct free_block {
    free_block* next;
};

// Zero-initialised and trivially destructible, so reaching it costs no guard.
struct thread_cache {
    free_block* free[classes];
    char* next[classes];  // unused part of the thread's current slab of each class
    char* end[classes];
};

thread_local thread_cache cache;

// The region, once reserved: regionSize bytes from regionLow (0 until then).
std::atomic<std::uintptr_t> regionLow{0};
std::atomic<std::size_t> regionSize{0};
// Set when no further slab can be had: small blocks then come from malloc too.
std::atomic<bool> slabsExhausted{false};

// Guards everything below. The stack guard may jump out of a call made
// while it is held (the thread ran out of stack there); every such call
// comes before the state it guards changes, so the thread that held it may
// take it again.
std::atomic<pthread_t> slabLockOwner{0};

struct slab_lock {
    slab_lock()
    {
        pthread_t const self = pthread_self();
        for (;;) {
            pthread_t held = 0;
            if (slabLockOwner.compare_exchange_weak(held, self, std::memory_order_acquire)) return;
            if (held == self) return;
            sched_yield();
        }
    }
    ~slab_lock() { slabLockOwner.store(0, std::memory_order_release); }
    slab_lock(slab_lock const&) = delete;
    slab_lock& operator=(slab_lock const&) = delete;
};

bool regionTried = false;
char* slabTop = 0;     // first slab not yet handed out
char* committed = 0;   // end of the committed part of the region
unsigned char* slabClass = 0;  // the class of each slab of the region, by index

bool unlimited(int resource)
{
    struct rlimit limit;
    return getrlimit(resource, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

// Under a limit on address space or data, none is reserved: what the limit
// allows is left to malloc and to the parsing thread's large stack, as
// without this allocator. Where reserving fails for other reasons, a smaller
// region is taken.
void reserveRegion()
{
    regionTried = true;
    if (!unlimited(RLIMIT_AS) || !unlimited(RLIMIT_DATA)) return;
    for (std::size_t size = regionLargest; size >= commitStep; size >>= 3) {
        void* table =
            mmap(0, size / slabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (table == MAP_FAILED) continue;
        void* p = mmap(0, size + hugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            munmap(table, size / slabSize);
            continue;
        }
        slabClass = static_cast<unsigned char*>(table);
        std::uintptr_t low = (reinterpret_cast<std::uintptr_t>(p) + hugePage - 1) & ~(hugePage - 1);
        slabTop = committed = reinterpret_cast<char*>(low);
        regionSize.store(size, std::memory_order_release);
        regionLow.store(low, std::memory_order_release);
        return;
    }
}

// A fresh slab for class c, or 0 when the region is exhausted or unavailable.
char* takeSlab(std::size_t c)
{
    if (slabsExhausted.load(std::memory_order_relaxed)) return 0;
    slab_lock hold;
    if (!regionTried) reserveRegion();
    std::uintptr_t const low = regionLow.load(std::memory_order_relaxed);
    std::size_t const size = regionSize.load(std::memory_order_relaxed);
    if (!low || reinterpret_cast<std::uintptr_t>(slabTop) + slabSize > low + size) {
        slabsExhausted.store(true, std::memory_order_relaxed);
        return 0;
    }
    if (slabTop + slabSize > committed) {
        // Past the first few MB, huge pages (where the system grants them) spare most of the page
        // faults of a growing heap; small runs keep small pages and a small footprint.
        if (static_cast<std::size_t>(committed - reinterpret_cast<char*>(low)) >= hugeFrom)
            madvise(committed, commitStep, MADV_HUGEPAGE);
        if (mprotect(committed, commitStep, PROT_READ | PROT_WRITE) != 0) {
            slabsExhausted.store(true, std::memory_order_relaxed);
            return 0;
        }
        committed += commitStep;
    }
    char* slab = slabTop;
    slabTop += slabSize;
    slabClass[(reinterpret_cast<std::uintptr_t>(slab) - low) >> slabShift] = static_cast<unsigned char>(c);
    return slab;
}

__attribute__((noinline)) void* fromMalloc(std::size_t size)
{
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// The thread's current slab of class c is used up: a fresh one, or malloc.
__attribute__((noinline)) void* refill(std::size_t c, std::size_t size)
{
    char* slab = takeSlab(c);
    if (!slab) return fromMalloc(size);
    std::size_t const blockSize = (c + 1) * granule;
    thread_cache& t = cache;
    t.next[c] = slab + blockSize;
    t.end[c] = slab + slabSize / blockSize * blockSize;
    return slab;
}

inline __attribute__((always_inline)) void* allocate(std::size_t size)
{
    if (size > largest) return fromMalloc(size);
    std::size_t const c = size ? (size - 1) / granule : 0;
    thread_cache& t = cache;
    if (free_block* b = t.free[c]) {
        t.free[c] = b->next;
        return b;
    }
    char* p = t.next[c];
    if (p == t.end[c]) return refill(c, size);
    t.next[c] = p + (c + 1) * granule;
    return p;
}

// Whether address a lies in the region reserved from low (0: none reserved).
inline bool inRegion(std::uintptr_t a, std::uintptr_t low)
{
    return low && a - low < regionSize.load(std::memory_order_relaxed);
}

inline __attribute__((always_inline)) void release(void* p)
{
    std::uintptr_t const a = reinterpret_cast<std::uintptr_t>(p);
    std::uintptr_t const low = regionLow.load(std::memory_order_acquire);
    if (inRegion(a, low)) {
        std::size_t const c = slabClass[(a - low) >> slabShift];
        free_block* b = static_cast<free_block*>(p);
        thread_cache& t = cache;
        b->next = t.free[c];
        t.free[c] = b;
        return;
    }
    std::free(p);
}

#endif

}  // namespace

namespace tarsk {

bool allocatorHolds(void const* p)
{
#if TARSK_OWN_ALLOCATOR
    return inRegion(reinterpret_cast<std::uintptr_t>(p), regionLow.load(std::memory_order_acquire));
#else
    (void)p;
    return false;
#endif
}

}  // namespace tarsk

#if TARSK_OWN_ALLOCATOR

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

#endif
