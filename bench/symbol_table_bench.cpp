// Symbol-table containers on qualified keys: the segment ternary search
// tree against std::map and std::unordered_map, insert and find.
#include "symbols/tst_avl.hpp"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Values are shared pointers, so an insert copies a pointer and raises its count; no int is
// allocated per entry.
typedef boost::shared_ptr<int> value_ptr;
typedef tst_avl::tst<std::string, value_ptr> tst_table;
typedef std::map<std::string, value_ptr> map_table;
typedef std::unordered_map<std::string, value_ptr> hash_table;

// n distinct keys shaped like the checker's, e.g.
// "::ns3::Class12::method7(int,::ns1::T)$param0", in random order.
const std::vector<std::string>& qualified_keys(std::size_t n) {
    // References to std::map elements stay valid when other sizes are added later, so callers may
    // hold the returned vector.
    static std::map<std::size_t, std::vector<std::string> > cache;
    std::vector<std::string>& keys = cache[n];
    if (keys.empty()) {
        keys.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The digits of i are spread over the name parts, which keeps the first 100000 keys
            // distinct: i = 12345 gives "::ns5::Class34::method12(int,::ns5::T)".
            std::string k = "::ns" + std::to_string(i % 10) + "::Class" + std::to_string(i / 10 % 100) +
                            "::method" + std::to_string(i / 1000 % 100) + "(int,::ns" +
                            std::to_string(i * 7 % 10) + "::T)";
            // From 100000 on the parts above repeat and only this suffix tells keys apart: 250000
            // has the text of 50000 plus "$param2".
            if (i >= 100000) k += "$param" + std::to_string(i / 100000);
            keys.push_back(k);
        }
        // A fixed seed gives each table the same insertion order.
        std::mt19937 rng(42);
        std::shuffle(keys.begin(), keys.end(), rng);
    }
    return keys;
}

// The same keys in another order, for lookups.
std::vector<std::string> lookup_order(std::size_t n) {
    // Copied, because shuffling the cached vector would change the insertion order of later
    // benchmarks.
    std::vector<std::string> keys = qualified_keys(n);
    std::mt19937 rng(7);
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

// Hands freed blocks back now, so that a large table torn down untimed
// does not bill its heap consolidation to the next timed allocation.
void settle_heap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

template <class Table>
void fill(Table& t, const std::vector<std::string>& keys, const value_ptr& v) {
    for (const std::string& k : keys) t.insert(std::make_pair(k, v));
}

template <class Table>
void BM_Insert(benchmark::State& state) {
    const std::vector<std::string>& keys = qualified_keys(static_cast<std::size_t>(state.range(0)));
    value_ptr v = boost::make_shared<int>(1);
    for (auto _ : state) {
        std::unique_ptr<Table> t(new Table);
        fill(*t, keys, v);
        benchmark::DoNotOptimize(t.get());
        // Teardown stays off the clock. The table must go before the heap is trimmed, or its
        // blocks would not be free yet.
        state.PauseTiming();
        t.reset();
        settle_heap();
        state.ResumeTiming();
    }
    // Counts single inserts, so the reported rate is per key and not per filled table.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

template <class Table>
void BM_Find(benchmark::State& state) {
    std::size_t n = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<Table> t(new Table);
    // Filling happens before the timed loop. The lookups use the same key set, so each of them is
    // a hit.
    fill(*t, qualified_keys(n), boost::make_shared<int>(1));
    std::vector<std::string> keys = lookup_order(n);
    std::size_t i = 0;
    for (auto _ : state) {
        bool hit = t->find(keys[i]) != t->end();
        benchmark::DoNotOptimize(hit);
        // Wraps round to the first key, as the library may ask for more iterations than there are
        // keys.
        if (++i == n) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    t.reset();
    settle_heap();
}

// find followed by reading the entry through the element view.
void BM_FindView_tst(benchmark::State& state) {
    std::size_t n = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<tst_table> t(new tst_table);
    fill(*t, qualified_keys(n), boost::make_shared<int>(1));
    std::vector<std::string> keys = lookup_order(n);
    std::size_t i = 0;
    for (auto _ : state) {
        tst_table::iterator it = t->find(keys[i]);
        // Dereferences without comparing to end(), which relies on the key being in the table.
        benchmark::DoNotOptimize(it->second->get());
        if (++i == n) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    t.reset();
    settle_heap();
}

}  // namespace

// The sizes run 1000, 10000, 100000 and 1000000; only the last one has keys with the "$param"
// suffix.
BENCHMARK_TEMPLATE(BM_Insert, tst_table)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Insert, map_table)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Insert, hash_table)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Find, tst_table)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK_TEMPLATE(BM_Find, map_table)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK_TEMPLATE(BM_Find, hash_table)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_FindView_tst)->RangeMultiplier(10)->Range(1000, 1000000);

BENCHMARK_MAIN();
