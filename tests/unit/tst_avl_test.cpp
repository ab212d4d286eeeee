// Ternary search tree: random operations against std::map, structure after
// splits, merges and rotations, segment widths and failure paths.
#include "symbols/tst_avl.hpp"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

typedef boost::shared_ptr<int> value_ptr;
typedef tst_avl::tst<std::string, value_ptr> table;
typedef table::node_type node;

// Orders characters as signed, so \x80 (-128) comes before \xff (-1) and both before \x01, the
// order the tree's iteration must give. The default std::string comparison treats characters as
// unsigned and would put them last. A prefix sorts before its extensions.
struct signed_less {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<signed char>(x) < static_cast<signed char>(y);
        });
    }
};
typedef std::map<std::string, value_ptr, signed_less> oracle;

std::vector<std::string> keys_of(const table& t) {
    std::vector<std::string> keys;
    for (table::iterator it = t.begin(); it != t.end(); ++it) keys.push_back(*it->first);
    return keys;
}

// One sibling tree as <low|node|high>, a node as its segment, "=v" for a
// value (empty pointers as "=_"), "{...}" for its continuations.
std::string dump(const node* n) {
    // A missing child prints as nothing, so <|c=0|d=1> is a node c without a low child and with d
    // as its high child.
    if (!n) return "";
    std::string s = n->segment_string();
    // n->value is itself a pointer: null means that no key ends at this node, while a stored but
    // empty value_ptr still marks a key and prints as =_.
    if (n->value) s += "=" + (*n->value ? std::to_string(**n->value) : std::string("_"));
    if (n->equal) s += "{" + dump(n->equal) + "}";
    if (n->low || n->high) s = "<" + dump(n->low) + "|" + s + "|" + dump(n->high) + ">";
    return s;
}

// "+k" inserts k with the operation's index as value, "-k" erases k.
void run(table& t, const std::vector<std::string>& ops) {
    // The invariants are checked after every operation, so the first one to break them is named. A
    // failed ASSERT returns from this helper alone; the calling test goes on to its own checks.
    for (std::size_t i = 0; i < ops.size(); ++i) {
        std::string key = ops[i].substr(1);
        if (ops[i][0] == '+')
            t.insert(std::make_pair(key, boost::make_shared<int>(static_cast<int>(i))));
        else
            t.erase(key);
        ASSERT_EQ("", t.check_invariants()) << "after " << ops[i];
    }
}

struct shape_case {
    const char* name;
    std::vector<std::string> ops;
    std::string tree;
    std::vector<std::string> keys;
};

TEST(TstAvl, ShapesAfterSplitsMergesAndRotations) {
    // The numbers in the trees are operation indexes. The merge into a valueless parent runs thus:
    // x=0{yz=1{w=2}} loses the value of x, then w is removed, and yz, left without continuations,
    // joins the valueless x as xyz=1. In the sibling case b goes, c takes its place and xa joins
    // k, yet c stays a node of its own. A parent with a value, such as q=0, must not be joined, as
    // q would be lost as a key.
    const shape_case cases[] = {
        {"split on a differing character", {"+abc", "+abd"}, "ab{<|c=0|d=1>}", {"abc", "abd"}},
        {"split where the key ends", {"+abc", "+ab"}, "ab=1{c=0}", {"ab", "abc"}},
        {"erase an extension", {"+ab", "+abc", "-abc"}, "ab=0", {"ab"}},
        {"no merge under the top", {"+ab", "+abc", "-ab"}, "ab{c=1}", {"abc"}},
        {"merge into valueless parent", {"+x", "+xyz", "+xyzw", "-x", "-xyzw"}, "xyz=1", {"xyz"}},
        {"merge after sibling removal", {"+k", "+kxab", "+kxac", "-k", "-kxab"}, "kxa{c=2}", {"kxac"}},
        {"no merge into valued parent", {"+q", "+qab", "+qac", "-qab"}, "q=0{a{c=2}}", {"q", "qac"}},
        {"left rotation", {"+1", "+2", "+3"}, "<1=0|2=1|3=2>", {"1", "2", "3"}},
        {"right rotation", {"+3", "+2", "+1"}, "<1=2|2=1|3=0>", {"1", "2", "3"}},
        {"low-high rotation", {"+3", "+1", "+2"}, "<1=1|2=2|3=0>", {"1", "2", "3"}},
        {"high-low rotation", {"+1", "+3", "+2"}, "<1=0|2=2|3=1>", {"1", "2", "3"}},
        {"rotation inside a continuation", {"+za", "+zb", "+zc"}, "z{<a=0|b=1|c=2>}", {"za", "zb", "zc"}},
        {"erase rebalances", {"+2", "+1", "+3", "+4", "-1"}, "<2=0|3=2|4=3>", {"2", "3", "4"}},
        {"erase with two children", {"+2", "+1", "+3", "-2"}, "<1=1|3=2|>", {"1", "3"}},
        {"erase everything", {"+ab", "+abc", "+abd", "-abc", "-ab", "-abd"}, "", {}},
    };
    for (const shape_case& c : cases) {
        SCOPED_TRACE(c.name);
        table t;
        run(t, c.ops);
        EXPECT_EQ(c.tree, dump(t.root()));
        EXPECT_EQ(c.keys, keys_of(t));
        EXPECT_EQ(c.keys.size(), t.size());
    }
}

// Every place of the first difference, in and across words and blocks,
// with the shorter text on either side.
TEST(TstAvl, CommonPrefixIsWhereTheTextsFirstDiffer) {
    std::string a(600, 'x');
    // Neither 8 nor 256 is a multiple of 23, the period of this pattern, so comparing words or
    // blocks at shifted offsets would show up as a difference.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char>('a' + i % 23);
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 255u, 256u, 257u, 520u, 600u}) {
        std::string const head = a.substr(0, length);
        // at == length leaves b equal to head; the shared prefix then ends with the shorter text,
        // and the expected result is length.
        for (std::size_t at = 0; at <= length; ++at) {
            std::string b = head;
            if (at < length) b[at] = static_cast<char>(b[at] ^ (at % 2 ? 0x80 : 0x01));
            for (std::size_t extra : {0u, 1u, 9u}) {
                std::string const longer = b + a.substr(0, extra);
                EXPECT_EQ(at, tst_avl::common_prefix(head.data(), head.size(), longer.data(), longer.size()))
                    << length << " " << at << " " << extra;
                EXPECT_EQ(at, tst_avl::common_prefix(longer.data(), longer.size(), head.data(), head.size()))
                    << length << " " << at << " " << extra;
            }
        }
    }
}

TEST(TstAvl, SignedCharacterOrder) {
    table t;
    // Seven operations leave six keys, because the empty key of the last one is not stored. Under
    // a, \x90 is -112 and so comes before \x10, while a itself precedes both extensions.
    run(t, {"+a", "+\x80", "+\x01", "+\xff", "+a\x90", "+a\x10", "+"});
    std::vector<std::string> expected = {"\x80", "\xff", "\x01", "a", "a\x90", "a\x10"};
    EXPECT_EQ(expected, keys_of(t));
}

TEST(TstAvl, InsertKeepsExistingValueAndIndexingCreatesEmptyOne) {
    table t;
    value_ptr first = boost::make_shared<int>(1);
    std::pair<table::iterator, bool> r = t.insert(std::make_pair(std::string("::a"), first));
    EXPECT_TRUE(r.second);
    EXPECT_EQ("::a", r.first.key());

    r = t.insert(std::make_pair(std::string("::a"), boost::make_shared<int>(2)));
    EXPECT_FALSE(r.second);
    // The second insert hands back the position of the element already there, still with the first
    // pointer; its own value is not stored.
    EXPECT_EQ(first, *r.first->second);
    EXPECT_EQ(first, t["::a"]);

    // Reading a missing key through operator[] creates it with an empty pointer, so this line,
    // which looks like a pure check, raises the size to 2.
    EXPECT_FALSE(t["::a$b"]);
    EXPECT_EQ(2u, t.size());
    EXPECT_EQ((std::vector<std::string>{"::a", "::a$b"}), keys_of(t));
    table::iterator b = t.find("::a$b");
    ASSERT_NE(t.end(), b);
    EXPECT_FALSE(*b->second);

    value_ptr replacement = boost::make_shared<int>(3);
    t["::a"] = replacement;
    EXPECT_EQ(replacement, t.find("::a").value());
    EXPECT_EQ("", t.check_invariants());
}

TEST(TstAvl, EmptyKeyIsNeverStored) {
    table t;
    std::pair<table::iterator, bool> r = t.insert(std::make_pair(std::string(), boost::make_shared<int>(1)));
    EXPECT_FALSE(r.second);
    EXPECT_EQ(t.end(), r.first);
    // operator[] must return something assignable even for the empty key, but the value must not
    // stick: the next read gives an empty pointer again and the size stays 0.
    t[""] = boost::make_shared<int>(2);
    EXPECT_FALSE(t[""]);
    EXPECT_EQ(0u, t.size());
    EXPECT_EQ(t.end(), t.find(""));
    EXPECT_EQ(t.end(), t.begin());
}

struct prefix_case {
    std::vector<std::string> keys;
    std::string prefix;
    std::string expected;  // "" for end
};

TEST(TstAvl, FindPrefix) {
    // A prefix may end inside a segment: with x, xyz and xyzw stored, xy stops within the segment
    // yz and yields xyz, the first key below it. The empty prefix yields end, although it begins
    // every key.
    const prefix_case cases[] = {
        {{"ab"}, "a", "ab"},
        {{"ab"}, "ab", "ab"},
        {{"ab"}, "abc", ""},
        {{"ab"}, "b", ""},
        {{"ab"}, "", ""},
        {{}, "a", ""},
        {{"abc", "abd"}, "a", "abc"},
        {{"abc", "abd"}, "abd", "abd"},
        {{"abc", "abd"}, "ac", ""},
        {{"ab", "abc", "b"}, "ab", "ab"},
        {{"x", "xyz", "xyzw"}, "xy", "xyz"},
        {{"m", "ma", "mb", "n"}, "mb", "mb"},
    };
    for (const prefix_case& c : cases) {
        table t;
        for (const std::string& k : c.keys) t[k] = boost::make_shared<int>(0);
        table::iterator it = t.find_prefix(c.prefix);
        SCOPED_TRACE("prefix '" + c.prefix + "'");
        if (c.expected.empty()) {
            EXPECT_EQ(t.end(), it);
        } else {
            ASSERT_NE(t.end(), it);
            EXPECT_EQ(c.expected, *it->first);
        }
    }
    table t;
    // ab is one node, so a ends in the middle of its segment: find wants a whole stored key and
    // misses, find_prefix accepts the partial match.
    t["ab"];
    EXPECT_EQ(t.end(), t.find("a"));
    EXPECT_NE(t.end(), t.find_prefix("a"));
}

TEST(TstAvl, EraseReturnsFollowingPositionAcrossMerge) {
    table t;
    // k=0 gets b=1 and then a=2 as the low child of b. Erasing k drops just its value, since two
    // continuations still need the node.
    run(t, {"+k", "+kb", "+ka", "-k"});
    ASSERT_EQ("k{<a=2|b=1|>}", dump(t.root()));
    // Removing ka leaves kb alone under the valueless k: the two are joined
    // and the returned position is the joined node.
    table::iterator next = t.erase(t.find("ka"));
    EXPECT_EQ("", t.check_invariants());
    EXPECT_EQ("kb=1", dump(t.root()));
    ASSERT_NE(t.end(), next);
    EXPECT_EQ("kb", *next->first);
    EXPECT_EQ(1, **next->second);

    EXPECT_EQ(t.end(), t.erase(t.end()));
    EXPECT_EQ(0u, t.erase("nothing"));
    EXPECT_EQ(0u, t.erase("k"));
    EXPECT_EQ(1u, t.erase("kb"));
    EXPECT_EQ(0u, t.size());
    EXPECT_EQ(nullptr, t.root());
}

TEST(TstAvl, SegmentLengthFields) {
    // Code 0 is for a single character, 1 for lengths up to 255, 2 up to 65534 and 3 from 65535
    // on; so 65535 already takes the widest form although it would fit 16 bits.
    const struct {
        std::size_t length;
        unsigned code;
    } cases[] = {{1, 0}, {2, 1}, {255, 1}, {256, 2}, {65534, 2}, {65535, 3}, {70000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string key(c.length, 'k');
        key[c.length - 1] = '\xee';
        table t;
        t[key] = boost::make_shared<int>(7);
        ASSERT_NE(nullptr, t.root());
        EXPECT_EQ(c.code, t.root()->width());
        EXPECT_EQ(c.length, t.root()->length());
        EXPECT_EQ(key, t.begin().key());
        EXPECT_EQ(7, *t.find(key).value());
    }
    // Splitting a long segment re-encodes both halves.
    table t;
    std::string a(70000, 'a'), b = a;
    // The texts part at index 65534, so the shared front has the greatest length that code 2
    // allows, and 70000 - 65534 = 4466 characters remain for each of the two nodes below it.
    b[65534] = 'b';
    t[a];
    t[b];
    EXPECT_EQ("", t.check_invariants());
    EXPECT_EQ(2u, t.root()->width());
    EXPECT_EQ(65534u, t.root()->length());
    EXPECT_EQ((std::vector<std::string>{a, b}), keys_of(t));

    // The largest 32-bit value is refused, one less is accepted. The function is called directly,
    // so no segment of that size has to be built.
    EXPECT_EQ(3u, node::width_code(4294967294u));
    try {
        node::width_code(4294967295u);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ("Invalid argument value", e.what());
    }
}

TEST(TstAvl, BalanceIsThreeBitTwosComplement) {
    table t;
    t["abc"];
    node* n = t.root();
    for (int b = -2; b <= 2; ++b) {
        // The balance lives in the lowest three bits of flags, so -2 is stored as 6 and -1 as 7.
        // Setting it must leave the width code alone; abc has three characters and hence code 1.
        n->set_balance(b);
        EXPECT_EQ(b, n->balance());
        EXPECT_EQ(1u, n->width());
        EXPECT_EQ(b & 7, n->flags & 7);
    }
    n->set_balance(0);
}

TEST(TstAvl, Failures) {
    table t;
    try {
        *t.end();
        FAIL() << "no exception";
    } catch (const std::bad_exception& e) {
        EXPECT_STREQ("bad exception", e.what());
    }
    EXPECT_THROW(t.find("zz")->first, std::bad_exception);
    EXPECT_THROW(t.end().value(), std::bad_exception);

    run(t, {"+ab", "+ac"});
    ASSERT_EQ("a{<|b=0|c=1>}", dump(t.root()));
    node* c = t.root()->equal->high;
    c->parent = t.root();  // a does not hold c directly
    // find goes down from the root and does not depend on the false parent link, so it still
    // succeeds; the failure comes when the dereference climbs to build the key.
    table::iterator it = t.find("ac");
    bool thrown = false;
    try {
        *it;
    } catch (const std::exception& e) {
        thrown = true;
        // The type must be std::exception itself: a derived one such as std::bad_exception would
        // reach this handler too but mean something else.
        EXPECT_TRUE(typeid(e) == typeid(std::exception));
    }
    EXPECT_TRUE(thrown);
    c->parent = t.root()->equal;
}

TEST(TstAvl, IteratorCopiesOutliveTheOriginal) {
    table t;
    t["::ns::Class::method(int)$param"] = boost::make_shared<int>(5);
    t["::ns::Class::member"] = boost::make_shared<int>(6);
    // On the heap, so that delete ends the original's life while the copy and the view are still
    // used.
    table::iterator* original = new table::iterator(t.begin());
    EXPECT_EQ("::ns::Class::member", *(*original)->first);
    table::iterator copy = *original;
    boost::shared_ptr<table::view_type> view = original->view();
    delete original;
    EXPECT_EQ("::ns::Class::member", *copy->first);
    EXPECT_EQ(6, **view->second);
    ++copy;
    EXPECT_EQ("::ns::Class::method(int)$param", *copy->first);
    EXPECT_EQ(5, **copy->second);
    EXPECT_EQ(t.end(), ++copy);
}

TEST(TstAvl, ClearEmptiesAndTableIsReusable) {
    table t;
    for (int i = 0; i < 500; ++i) t["::ns" + std::to_string(i % 7) + "::C" + std::to_string(i)];
    EXPECT_EQ(500u, t.size());
    t.clear();
    EXPECT_EQ(0u, t.size());
    EXPECT_EQ(nullptr, t.root());
    EXPECT_EQ(t.end(), t.begin());
    EXPECT_EQ("", t.check_invariants());
    t["again"];
    EXPECT_EQ((std::vector<std::string>{"again"}), keys_of(t));
}

// Random keys over a small alphabet with high bytes, mostly derived from
// stored keys so that prefixes are shared, now and then long segments.
class key_source {
public:
    explicit key_source(unsigned seed) : rng(seed) {}

    std::string next(const oracle& stored) {
        static const char alphabet[] = {'a', 'b', 'c', ':', '$', 'z', '\x01', '\x7f', '\x80', '\xff'};
        std::string key;
        if (!stored.empty() && pick(10) < 6) {
            oracle::const_iterator it = stored.begin();
            std::advance(it, pick(static_cast<unsigned>(stored.size())));
            // The cut runs from 0 to the full length, so a whole stored key can come out again and
            // hit an existing element.
            key = it->first.substr(0, pick(static_cast<unsigned>(it->first.size()) + 1));
        }
        unsigned roll = pick(1000);
        // Two rolls in 1000 add 65535 to 65537 characters and 38 add 250 to 269, around the
        // lengths where the width code changes; the rest add 0 to 3, so an empty key is possible
        // too.
        std::size_t extra = roll < 2 ? 65535 + pick(3) : roll < 40 ? 250 + pick(20) : pick(4);
        for (std::size_t i = 0; i < extra; ++i) key += alphabet[pick(sizeof alphabet)];
        return key;
    }

    // n must be at least 1: with 0 the upper bound wraps to the largest unsigned value. Callers
    // add 1 or check for an empty container first.
    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); }

private:
    std::mt19937 rng;
};

void expect_same(const table& t, const oracle& o) {
    ASSERT_EQ("", t.check_invariants());
    ASSERT_EQ(o.size(), t.size());
    // Walks both containers in step, so order, keys and the identity of the value pointers are
    // compared at once.
    table::iterator it = t.begin();
    for (oracle::const_iterator e = o.begin(); e != o.end(); ++e, ++it) {
        ASSERT_NE(t.end(), it);
        ASSERT_EQ(e->first, *it->first);
        ASSERT_EQ(e->second, *it->second);
    }
    ASSERT_EQ(t.end(), it);
}

TEST(TstAvl, RandomOperationsMatchOrderedMap) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        key_source keys(seed);
        table t;
        oracle o;
        int counter = 0;
        for (int step = 0; step < 2500; ++step) {
            std::string key = keys.next(o);
            unsigned op = keys.pick(100);
            // Taken before the operation, because o[key] in the checks below would itself create a
            // missing key.
            bool present = o.count(key) != 0;
            if (op < 35) {
                value_ptr v = boost::make_shared<int>(++counter);
                std::pair<table::iterator, bool> r = t.insert(std::make_pair(key, v));
                if (key.empty()) {
                    ASSERT_FALSE(r.second);
                    ASSERT_EQ(t.end(), r.first);
                } else {
                    ASSERT_EQ(!present, r.second);
                    ASSERT_EQ(key, r.first.key());
                    // std::map::insert also keeps an existing value, so o[key] on the next line is
                    // the old pointer for a present key and v for a new one.
                    o.insert(std::make_pair(key, v));
                    ASSERT_EQ(o[key], r.first.value());
                }
            } else if (op < 50) {
                // For a missing key o[key] below creates an empty pointer just as t[key] does
                // here, so both sides stay equal. Half the time a new value is then written
                // through the reference.
                value_ptr& ref = t[key];
                if (!key.empty()) {
                    ASSERT_EQ(o[key], ref);
                    if (keys.pick(2)) ref = o[key] = boost::make_shared<int>(++counter);
                }
            } else if (op < 65) {
                ASSERT_EQ(o.erase(key), t.erase(key));
            } else if (op < 75) {
                if (o.empty()) continue;
                oracle::iterator victim = o.begin();
                std::advance(victim, keys.pick(static_cast<unsigned>(o.size())));
                // The position is looked up while victim is still valid; erasing it from o ends
                // the life of victim->first.
                table::iterator position = t.find(victim->first);
                ASSERT_NE(t.end(), position);
                oracle::iterator after = o.erase(victim);
                table::iterator next = t.erase(position);
                if (after == o.end()) {
                    ASSERT_EQ(t.end(), next);
                } else {
                    ASSERT_NE(t.end(), next);
                    ASSERT_EQ(after->first, *next->first);
                }
            } else if (op < 88) {
                table::iterator it = t.find(key);
                if (present) {
                    ASSERT_NE(t.end(), it);
                    ASSERT_EQ(key, *it->first);
                    ASSERT_EQ(o[key], *it->second);
                } else {
                    ASSERT_EQ(t.end(), it);
                }
            } else if (op < 99) {
                table::iterator it = t.find_prefix(key);
                // Keys that begin with the same prefix stand together in this order, and the
                // prefix itself would be the smallest of them. So the first key not below it is
                // the right answer if it begins with it, and otherwise no key does.
                oracle::const_iterator lb = o.lower_bound(key);
                bool hit = !key.empty() && lb != o.end() && lb->first.compare(0, key.size(), key) == 0;
                if (hit) {
                    ASSERT_NE(t.end(), it);
                    ASSERT_EQ(lb->first, *it->first);
                } else {
                    ASSERT_EQ(t.end(), it);
                }
            } else {
                t.clear();
                o.clear();
            }
            expect_same(t, o);
        }
    }
}

// Iteration that reads keys only now and then: the key is carried from node
// to node while it is known and rebuilt when it is not.

// Compares the key at it with expected, read one of three ways.
::testing::AssertionResult key_is(const table::iterator& it, const std::string& expected, unsigned how) {
    const std::string* got;
    if (how == 0) {
        got = &it.key();
    } else if (how == 1) {
        got = it->first;
    } else {
        // The view has to point to the iterator's own key string; equal contents in another string
        // would not do.
        const table::view_type& v = *it;
        if (v.first != &it.key()) return ::testing::AssertionFailure() << "view does not show the iterator's key";
        got = v.first;
    }
    if (*got != expected)
        return ::testing::AssertionFailure() << "key of " << got->size() << " characters, expected "
                                             << expected.size() << ": '" << got->substr(0, 80) << "'";
    return ::testing::AssertionSuccess();
}

struct read_case {
    const char* name;
    std::vector<std::string> keys;
};

// Every subset of the steps at which the key is read, on small tables whose
// walks climb out of equal links, enter them from low and high links, and
// pass keys that are prefixes of others.
TEST(TstAvl, KeysReadAtAnySubsetOfSteps) {
    const read_case cases[] = {
        {"chain of prefixes", {"a", "ab", "abc", "abcd", "abcde"}},
        {"split segments", {"abc", "abd", "ab", "abce", "b", "abcf"}},
        {"climb several levels", {"x:y:z:1", "x:y:z:2", "x:y:3", "x:4", "y"}},
        {"rotated siblings", {"p5", "p4", "p3", "p2", "p1", "p", "q"}},
        {"low child enters equal", {"m", "mz", "ma", "maa", "mab", "n", "l"}},
        {"valueless siblings entered", {"a", "bc", "bd", "ce", "cf"}},
        {"signed order", {"\x01", "\x80", "\x80\xff", "\xff", "\xff\x01", "a"}},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.name);
        table t;
        oracle o;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            value_ptr v = boost::make_shared<int>(static_cast<int>(i));
            t.insert(std::make_pair(c.keys[i], v));
            o.insert(std::make_pair(c.keys[i], v));
        }
        ASSERT_EQ("", t.check_invariants());
        // Bit i of mask decides whether the key is read at step i, so n keys give 2^n walks: 32
        // for the five chained prefixes, 128 for the seven sibling keys. Mask 0 reads no key at
        // all.
        for (unsigned mask = 0; mask < (1u << o.size()); ++mask) {
            SCOPED_TRACE(mask);
            table::iterator it = t.begin();
            unsigned step = 0;
            for (oracle::const_iterator e = o.begin(); e != o.end(); ++e, ++it, ++step) {
                ASSERT_NE(t.end(), it);
                ASSERT_EQ(e->second, it.value());
                if (mask & (1u << step)) ASSERT_TRUE(key_is(it, e->first, step % 3)) << "step " << step;
            }
            ASSERT_EQ(t.end(), it);
            ++it;
            ASSERT_EQ(t.end(), it);
        }
    }
}

// Keys of nested scopes as a symbol table holds them: a scope's key is a
// prefix of its members', scopes nest hundreds deep, names now and then
// run to hundreds of characters, and the members of a scope start with
// many different characters, so sibling trees grow deep and rotate. Some
// keys are cuts of others, mostly inside a segment, to split nodes.
class scope_keys {
public:
    explicit scope_keys(unsigned seed) : rng(seed) {}

    std::string next(const std::vector<std::string>& made) {
        static const char* const seps[] = {"::", "::", "::", "$", "<"};
        if (made.empty()) return "::N";
        // Mostly in the longest or any of the latest keys (deep nesting),
        // else in one of the first four (wide scopes) or anywhere.
        std::size_t n = made.size(), recent = n < 8 ? n : 8;
        // Out of 20 rolls, 6 take the longest of the last eight keys, 6 any of those eight, 5 one
        // of the first four and 3 a key from anywhere.
        unsigned roll = pick(20);
        std::size_t at;
        if (roll < 6) {
            at = n - 1;
            for (std::size_t i = n - recent; i < n; ++i)
                if (made[i].size() > made[at].size()) at = i;
        } else if (roll < 12) {
            at = n - 1 - pick(unsigned(recent));
        } else if (roll < 17) {
            at = pick(n < 4 ? unsigned(n) : 4u);
        } else {
            at = pick(unsigned(n));
        }
        if (pick(10) == 0 && made[at].size() > 1) return made[at].substr(0, 1 + pick(unsigned(made[at].size() - 1)));
        return made[at] + seps[pick(5)] + name();
    }

    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); }
    std::mt19937& engine() { return rng; }

private:
    std::string name() {
        static const char first[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_\x80\xc3\xff";
        static const char rest[] = "abxyz019_";
        // With the first character added, a name has 1 to 6 characters, or 201 to 400 one time in
        // twenty.
        std::size_t len = pick(20) == 0 ? 200 + pick(200) : pick(6);
        std::string s(1, first[pick(sizeof first - 1)]);
        for (std::size_t i = 0; i < len; ++i) s += rest[pick(sizeof rest - 1)];
        return s;
    }

    std::mt19937 rng;
};

void add_scopes(table& t, oracle& o, scope_keys& gen, std::size_t count, int& counter) {
    std::vector<std::string> made;
    while (made.size() < count) made.push_back(gen.next(made));
    // Generation puts a scope before its members; shuffling lets members arrive first, so that a
    // later scope key splits their segments.
    std::shuffle(made.begin(), made.end(), gen.engine());
    for (const std::string& k : made) {
        value_ptr v = boost::make_shared<int>(++counter);
        // made can hold duplicates; insert refuses the second one and o is left alone too, so both
        // keep the value of the first.
        if (t.insert(std::make_pair(k, v)).second) o.insert(std::make_pair(k, v));
    }
}

// Two iterators walk t in step, each reading its key at about percent of
// the steps; now and then one is copied into the other or moved on by a
// post-increment, whose copy keeps the key it had.
void walk_in_step(const table& t, const oracle& o, scope_keys& gen, unsigned percent) {
    table::iterator a = t.begin(), b = a;
    std::size_t step = 0;
    for (oracle::const_iterator e = o.begin(); e != o.end(); ++e, ++step) {
        ASSERT_NE(t.end(), a) << "step " << step;
        ASSERT_EQ(a, b) << "step " << step;
        if (gen.pick(100) < percent) ASSERT_TRUE(key_is(a, e->first, gen.pick(3))) << "step " << step;
        if (gen.pick(100) < percent) ASSERT_TRUE(key_is(b, e->first, gen.pick(3))) << "step " << step;
        // Rolls below 5 assign a to b, 5 to 9 assign from a temporary copy, and 90 and above step
        // b by post-increment. After an assignment b must go on as if it had walked by itself,
        // whether or not a had read its key.
        unsigned roll = gen.pick(100);
        if (roll < 5) b = a;
        else if (roll < 10) b = table::iterator(a);
        ++a;
        if (roll >= 90) {
            table::iterator old = b++;
            // old stays on the element that b has left and must still give its key, even at zero
            // percent reads.
            ASSERT_TRUE(key_is(old, e->first, gen.pick(3))) << "step " << step;
        } else {
            ++b;
        }
    }
    ASSERT_EQ(t.end(), a);
    ASSERT_EQ(t.end(), b);
}

// One walk that erases the element at the iterator now and then and goes
// on from the position erase() returns.
void walk_erasing(table& t, oracle& o, scope_keys& gen, unsigned percent) {
    table::iterator it = t.begin();
    std::size_t step = 0;
    for (oracle::iterator e = o.begin(); e != o.end(); ++step) {
        ASSERT_NE(t.end(), it) << "step " << step;
        if (gen.pick(100) < percent) ASSERT_TRUE(key_is(it, e->first, gen.pick(3))) << "step " << step;
        if (gen.pick(100) < 4) {
            // The erased position can no longer be used. The returned one is already the next
            // element, so neither side is incremented here.
            it = t.erase(it);
            e = o.erase(e);
        } else {
            ++it;
            ++e;
        }
    }
    ASSERT_EQ(t.end(), it);
    ASSERT_EQ("", t.check_invariants());
}

TEST(TstAvl, IterationOverNestedScopesMatchesOrderedMap) {
    // From a key read at every step to none but those after a post-increment, which covers keys
    // carried all the way and keys rebuilt after long gaps.
    const unsigned percents[] = {100, 70, 20, 0};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        scope_keys gen(seed);
        table t;
        oracle o;
        int counter = 0;
        add_scopes(t, o, gen, 1500, counter);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_EQ("", t.check_invariants());
            ASSERT_EQ(o.size(), t.size());
            for (unsigned p : percents) {
                SCOPED_TRACE(p);
                // An ASSERT in a helper ends the helper alone; this macro carries the failure up
                // and stops the test.
                ASSERT_NO_FATAL_FAILURE(walk_in_step(t, o, gen, p));
            }
            ASSERT_NO_FATAL_FAILURE(walk_erasing(t, o, gen, 60));
            // Between walks: erase a quarter by key, add new scopes.
            std::vector<std::string> victims;
            // The keys are collected first, since erasing from o inside a loop over it would
            // invalidate the loop's iterator.
            for (const oracle::value_type& e : o)
                if (gen.pick(4) == 0) victims.push_back(e.first);
            for (const std::string& k : victims) {
                ASSERT_EQ(1u, t.erase(k));
                o.erase(k);
            }
            add_scopes(t, o, gen, 400, counter);
        }
    }
}

// Walks from a key of 65,540 characters (a 32-bit length field) into its
// members and back out.
TEST(TstAvl, IterationCarriesVeryLongSegments) {
    table t;
    oracle o;
    std::string scope = "::" + std::string(65540, 'q');
    // ::r splits the long segment after ::, leaving 65540 characters below it, still in the widest
    // form. In order, $ comes before :, so the walk goes scope, scope$x, scope::a, scope::a::c,
    // scope::b and last ::r, where the long text has to be dropped from the carried key.
    const std::vector<std::string> keys = {scope, scope + "::a", scope + "::b", scope + "$x", "::r", scope + "::a::c"};
    for (const std::string& k : keys) {
        value_ptr v = boost::make_shared<int>(0);
        t.insert(std::make_pair(k, v));
        o.insert(std::make_pair(k, v));
    }
    table::iterator it = t.begin();
    for (oracle::const_iterator e = o.begin(); e != o.end(); ++e, ++it) ASSERT_TRUE(key_is(it, e->first, 0));
    EXPECT_EQ(t.end(), it);
}

// A walk that meets a lying parent link throws before anything changes: the
// iterator stays where it was, with the key it had.
TEST(TstAvl, ThrowingStepKeepsPositionAndKey) {
    table t;
    run(t, {"+ac", "+ad", "+b"});
    ASSERT_EQ("<|a{<|c=0|d=1>}|b=2>", dump(t.root()));
    node* c = t.root()->equal;
    node* b = t.root()->high;
    table::iterator known = t.find("ad");
    // Reading the key here makes known hold it, while fresh has not read its key; the two must
    // behave alike in the failing step but differ afterwards.
    ASSERT_EQ("ad", known.key());
    table::iterator fresh = t.find("ad");
    c->parent = b;  // climbing from d meets b, which does not hold c
    for (table::iterator* it : {&known, &fresh}) {
        bool thrown = false;
        try {
            ++*it;
        } catch (const std::exception& e) {
            thrown = true;
            EXPECT_TRUE(typeid(e) == typeid(std::exception));
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(t.find("ad"), *it);
    }
    EXPECT_EQ("ad", known.key());
    EXPECT_EQ("ad", *known->first);
    EXPECT_THROW(fresh.key(), std::exception);  // rebuilding goes up the lying link
    // With the true link back, both go on from d to b; the failed step must have left nothing
    // behind that would spoil the later one.
    c->parent = t.root();
    ++known;
    EXPECT_EQ("b", known.key());
    ++fresh;
    EXPECT_EQ("b", fresh.key());
}

// Cursors kept across insertions and erasures: while the rules of their
// validity hold (no split, merge or removal since; for a failed cursor, no
// key added either), the lookup from a cursor agrees with find of the whole
// key, and a cursor moved further, or sought along the latest find's path,
// agrees with one walked from the start.
TEST(TstAvl, CursorsAgreeWithFindWhileValid) {
    // prefix is the text the cursor has consumed; version and shape are the table's counters when
    // it was taken, against which its validity is judged later.
    struct kept {
        std::string prefix;
        table::cursor at;
        unsigned long version, shape;
    };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        key_source keys(seed);
        table t;
        oracle o;
        std::vector<kept> cursors;
        int counter = 0;
        for (int step = 0; step < 3000; ++step) {
            std::string key = keys.next(o);
            unsigned op = keys.pick(100);
            if (op < 30) {
                t.insert(std::make_pair(key, boost::make_shared<int>(++counter)));
                if (!key.empty()) o.insert(std::make_pair(key, value_ptr()));
            } else if (op < 38) {
                t.erase(key);
                o.erase(key);
            } else if (op < 60) {
                std::size_t cut = keys.pick(static_cast<unsigned>(key.size()) + 1);
                kept k = {key.substr(0, cut), t.start(), t.version(), t.shape_version()};
                t.advance(k.at, k.prefix.data(), k.prefix.size());
                cursors.push_back(k);
                if (cursors.size() > 40) cursors.erase(cursors.begin());
            }
            for (std::size_t i = 0; i < cursors.size(); ++i) {
                kept& k = cursors[i];
                // A cursor that matched stays usable until the shape changes. A failed one also
                // needs an unchanged version, since a key added later might complete the path it
                // missed: after failing on abc, inserting abcd makes abc reachable.
                bool valid = k.shape == t.shape_version() && (!k.at.failed || k.version == t.version());
                if (!valid) continue;
                // The suffix is what this step's key has beyond the length of the prefix, not a
                // real continuation of it: prefix ab and key xyzw give zw and so the lookup of
                // abzw. A single a is used when nothing is left, which keeps the suffix from being
                // empty.
                std::string suffix = key.size() > k.prefix.size() ? key.substr(k.prefix.size()) : std::string("a");
                std::string whole = k.prefix + suffix;
                table::iterator expected = t.find(whole);
                ASSERT_EQ(expected, t.find_from(k.at, suffix.data(), suffix.size())) << whole;
                ASSERT_EQ(expected != t.end(), o.count(whole) != 0) << whole;
                table::cursor moved = k.at, fresh = t.start();
                t.advance(moved, suffix.data(), suffix.size());
                t.advance(fresh, whole.data(), whole.size());
                table::cursor sought = t.seek(whole.data(), whole.size());
                ASSERT_EQ(fresh.failed, moved.failed) << whole;
                ASSERT_EQ(fresh.failed, sought.failed) << whole;
                // When the cursors have failed, agreeing on that is enough; node and matched are
                // compared for live ones alone.
                if (!fresh.failed) {
                    ASSERT_EQ(fresh.node, moved.node) << whole;
                    ASSERT_EQ(fresh.matched, moved.matched) << whole;
                    ASSERT_EQ(fresh.node, sought.node) << whole;
                    ASSERT_EQ(fresh.matched, sought.matched) << whole;
                }
            }
        }
    }
}

}  // namespace
