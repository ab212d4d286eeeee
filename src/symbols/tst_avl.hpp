// Ternary search tree with key segments in the nodes and AVL-balanced
// sibling trees: the container behind the symbol table.
#ifndef TARSK_SYMBOLS_TST_AVL_HPP
#define TARSK_SYMBOLS_TST_AVL_HPP

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <stdint.h>

namespace tst_avl {

// Length of the common prefix of a and b.
inline std::size_t common_prefix(const char* a, std::size_t na, const char* b, std::size_t nb) {
    std::size_t n = na < nb ? na : nb, i = 0;
    const std::size_t block = 256;
    while (i + block <= n && std::memcmp(a + i, b + i, block) == 0) i += block;
    while (i + 8 <= n) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            return i + static_cast<std::size_t>(__builtin_ctzll(x ^ y)) / 8;
#else
            break;
#endif
        }
        i += 8;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Thrown when the past-the-end position is dereferenced.
class bad_dereference : public std::bad_exception {
public:
    const char* what() const noexcept override { return "bad exception"; }
};

// Characters order as signed 8-bit values: 0x80..0xFF before 0x00..0x7F.
struct char_compare {
    bool less(char a, char b) const { return static_cast<signed char>(a) < static_cast<signed char>(b); }
};

// Mapped values live in their own heap blocks.
template <class T>
struct value_policy {
    T* allocate(const T& v) const { return new T(v); }
    void release(T* p) const { delete p; }
};

// One heap block: this header followed by the segment, which is a single
// character (width code 0) or a length field of 1, 2 or 4 bytes (codes 1-3)
// followed by the characters. The sentinel has no segment at all.
template <class T>
struct tst_node {
    unsigned char flags;  // bit 7 sentinel, bits 3-4 width code, bits 0-2 balance
    tst_node* parent;
    tst_node* low;
    tst_node* equal;
    tst_node* high;
    T* value;

    static constexpr unsigned char sentinel_bit = 0x80;
    static constexpr unsigned char width_mask = 0x18;
    static constexpr unsigned char balance_mask = 0x07;

    bool is_sentinel() const { return (flags & sentinel_bit) != 0; }
    unsigned width() const { return (flags & width_mask) >> 3; }

    // Height of high minus height of low, stored as 3-bit two's complement.
    int balance() const {
        int b = flags & balance_mask;
        return (b & 4) ? b - 8 : b;
    }
    void set_balance(int b) {
        flags = static_cast<unsigned char>((flags & ~balance_mask) | (b & balance_mask));
    }

    static std::size_t field_bytes(unsigned code) { return code == 0 ? 0 : std::size_t(1) << (code - 1); }

    // Narrowest length field for a segment; 65535 already needs 32 bits.
    static unsigned width_code(std::size_t len) {
        if (len <= 1) return 0;
        if (len <= 255) return 1;
        if (len <= 65534) return 2;
        if (len <= 4294967294u) return 3;
        throw std::invalid_argument("Invalid argument value");
    }

    const char* storage() const { return reinterpret_cast<const char*>(this) + sizeof(tst_node); }
    char* storage() { return reinterpret_cast<char*>(this) + sizeof(tst_node); }

    std::size_t length() const {
        const char* p = storage();
        switch (width()) {
        case 0: return is_sentinel() ? 0 : 1;
        case 1: return static_cast<unsigned char>(*p);
        case 2: { uint16_t l; std::memcpy(&l, p, sizeof l); return l; }
        default: { uint32_t l; std::memcpy(&l, p, sizeof l); return l; }
        }
    }
    const char* segment() const { return storage() + field_bytes(width()); }
    char first() const { return *segment(); }
    std::string segment_string() const { return std::string(segment(), length()); }

    // A detached node holding a followed by b.
    static tst_node* create(const char* a, std::size_t la, const char* b = 0, std::size_t lb = 0) {
        std::size_t len = la + lb;
        unsigned code = width_code(len);
        std::size_t field = field_bytes(code);
        tst_node* n = static_cast<tst_node*>(::operator new(sizeof(tst_node) + field + len));
        n->flags = static_cast<unsigned char>(code << 3);
        n->parent = n->low = n->equal = n->high = 0;
        n->value = 0;
        char* p = n->storage();
        if (code == 1) {
            *p = static_cast<char>(static_cast<unsigned char>(len));
        } else if (code == 2) {
            uint16_t l = static_cast<uint16_t>(len);
            std::memcpy(p, &l, sizeof l);
        } else if (code == 3) {
            uint32_t l = static_cast<uint32_t>(len);
            std::memcpy(p, &l, sizeof l);
        }
        std::memcpy(p + field, a, la);
        if (lb) std::memcpy(p + field + la, b, lb);
        return n;
    }

    static tst_node* create_sentinel() {
        tst_node* n = static_cast<tst_node*>(::operator new(sizeof(tst_node)));
        n->flags = sentinel_bit;
        n->parent = n->low = n->high = n;
        n->equal = 0;
        n->value = 0;
        return n;
    }

    static void destroy(tst_node* n) { ::operator delete(n); }

    // The link of parent that holds child; a tree whose parent links lie
    // is reported with a plain std::exception.
    static tst_node** link_of(tst_node* parent, tst_node* child) {
        if (parent->low == child) return &parent->low;
        if (parent->high == child) return &parent->high;
        if (parent->equal == child) return &parent->equal;
        throw std::exception();
    }

    // True when n is the root of its sibling tree.
    static bool is_top(tst_node* n) {
        tst_node* p = n->parent;
        return link_of(p, n) == &p->equal;
    }

    // The node (or the sentinel) whose equal link holds n's sibling tree.
    static tst_node* holder(tst_node* n) {
        for (;;) {
            tst_node* p = n->parent;
            tst_node** l = link_of(p, n);
            if (l == &p->equal) return p;
            n = p;
        }
    }

    // The walks below call track.down(n) on entering n's equal link and
    // track.up(p) on climbing out of p's; no_track ignores both.
    struct no_track {
        void down(const tst_node*) {}
        void up(const tst_node*) {}
    };

    // First key in order within the subtree rooted at n (siblings included).
    template <class Track>
    static tst_node* first_from(tst_node* n, Track& track) {
        for (;;) {
            if (n->low) {
                n = n->low;
            } else if (n->value) {
                return n;
            } else if (n->equal) {
                track.down(n);
                n = n->equal;
            } else if (n->high) {
                n = n->high;
            } else {
                return climb(n, track);  // valueless leaf: only in a damaged tree
            }
        }
    }

    // Next key after everything below n; the sentinel when there is none.
    template <class Track>
    static tst_node* climb(tst_node* n, Track& track) {
        for (;;) {
            tst_node* p = n->parent;
            if (p->is_sentinel()) {
                if (p->equal != n) throw std::exception();
                return p;
            }
            if (p->low == n) {
                if (p->value) return p;
                if (p->equal) {
                    track.down(p);
                    return first_from(p->equal, track);
                }
                if (p->high) return first_from(p->high, track);
            } else if (p->equal == n) {
                track.up(p);
                if (p->high) return first_from(p->high, track);
            } else if (p->high != n) {
                throw std::exception();
            }
            n = p;
        }
    }

    template <class Track>
    static tst_node* next(tst_node* n, Track& track) {
        if (n->equal) {
            track.down(n);
            return first_from(n->equal, track);
        }
        if (n->high) return first_from(n->high, track);
        return climb(n, track);
    }

    static tst_node* first_from(tst_node* n) {
        no_track t;
        return first_from(n, t);
    }
    static tst_node* climb(tst_node* n) {
        no_track t;
        return climb(n, t);
    }
    static tst_node* next(tst_node* n) {
        no_track t;
        return next(n, t);
    }
};

// Element view handed out by dereferencing an iterator. The holders are
// not used by the table; first points into the iterator that built the
// view, second at the mapped value in the node.
template <class Key, class T>
struct pair_tst_avl {
    boost::shared_ptr<Key> first_holder;
    boost::shared_ptr<T> second_holder;
    const Key* first;
    T* second;

    pair_tst_avl() : first(0), second(0) {}
};

template <class Key, class T>
class tst;

template <class Key, class T>
class tst_iterator {
public:
    typedef tst_node<T> node_type;
    typedef pair_tst_avl<Key, T> view_type;
    typedef std::forward_iterator_tag iterator_category;
    typedef view_type value_type;
    typedef std::ptrdiff_t difference_type;
    typedef view_type* pointer;
    typedef view_type& reference;

    tst_iterator() : dirty(3), node_(0) {}

    // A copy shares the cached view but builds its own on its next
    // dereference, since the view's first points into the original.
    tst_iterator(const tst_iterator& o) : view_(o.view_), key_(o.key_), dirty(o.dirty | 2), node_(o.node_) {}
    tst_iterator& operator=(const tst_iterator& o) {
        view_ = o.view_;
        key_ = o.key_;
        dirty = o.dirty | 2;
        node_ = o.node_;
        return *this;
    }

    view_type& operator*() const {
        check_dereferenceable();
        if (dirty) {
            if (dirty & 1) rebuild_key();
            if (!view_ || view_.use_count() != 1) view_ = boost::make_shared<view_type>();
            view_->first = &key_;
            view_->second = node_->value;
            dirty = 0;
        }
        return *view_;
    }
    view_type* operator->() const { return &**this; }

    // The view under shared ownership.
    boost::shared_ptr<view_type> view() const {
        **this;
        return view_;
    }

    // Key and mapped value without building a view.
    const Key& key() const {
        check_dereferenceable();
        if (dirty & 1) {
            rebuild_key();
            dirty &= ~1;
        }
        return key_;
    }
    T& value() const {
        check_dereferenceable();
        return *node_->value;
    }

    // A known key is carried along to the next node; otherwise it is left
    // to be rebuilt when read.
    tst_iterator& operator++() {
        if (node_ && !node_->is_sentinel()) {
            if (!(dirty & 1)) return step_with_key();
            node_ = node_type::next(node_);
        }
        dirty = 3;
        return *this;
    }
    tst_iterator operator++(int) {
        tst_iterator old(*this);
        ++*this;
        return old;
    }

    bool operator==(const tst_iterator& o) const { return node_ == o.node_; }
    bool operator!=(const tst_iterator& o) const { return node_ != o.node_; }

    node_type* node() const { return node_; }

private:
    friend class tst<Key, T>;

    explicit tst_iterator(node_type* n) : dirty(3), node_(n) {}

    void check_dereferenceable() const {
        if (!node_ || node_->is_sentinel()) throw bad_dereference();
    }

    // Keeps a key minus its last segment in step with a walk.
    struct prefix_track {
        Key& prefix;
        void down(const node_type* n) { prefix.append(n->segment(), n->length()); }
        void up(const node_type* p) { prefix.resize(prefix.size() - p->length()); }
    };

    // operator++ while key_ is node_'s key. The plain walk comes first, so
    // that a damaged tree throws before the key is touched; the same walk
    // then turns the key minus node_'s segment into the prefix of the node
    // found, whose segment completes it.
    tst_iterator& step_with_key() {
        node_type* n = node_type::next(node_);
        if (n->is_sentinel()) {
            node_ = n;
            dirty = 3;
            return *this;
        }
        key_.resize(key_.size() - node_->length());
        prefix_track track = {key_};
        node_type::next(node_, track);
        key_.append(n->segment(), n->length());
        node_ = n;
        dirty = 2;
        return *this;
    }

    // Concatenates the segments of the node and of every node whose equal
    // link leads to it, top down.
    void rebuild_key() const {
        std::size_t total = 0;
        for (node_type* n = node_; !n->is_sentinel(); n = node_type::holder(n)) total += n->length();
        key_.resize(total);
        std::size_t end = total;
        for (node_type* n = node_; !n->is_sentinel(); n = node_type::holder(n)) {
            std::size_t len = n->length();
            end -= len;
            std::memcpy(&key_[end], n->segment(), len);
        }
    }

    mutable boost::shared_ptr<view_type> view_;
    mutable Key key_;
    mutable unsigned char dirty;  // bit 0: key stale, bit 1: view stale
    node_type* node_;
};

template <class Key, class T>
class tst {
public:
    typedef Key key_type;
    typedef T mapped_type;
    typedef std::pair<Key, T> value_type;
    typedef std::size_t size_type;
    typedef tst_node<T> node_type;
    typedef tst_iterator<Key, T> iterator;
    typedef iterator const_iterator;
    typedef pair_tst_avl<Key, T> view_type;

    tst() : sentinel(node_type::create_sentinel()), size_(0), version_(0), shape_version_(0), erase_version_(0), path_version_(0), end_(sentinel) { reset_paths(); }
    ~tst() {
        clear();
        node_type::destroy(sentinel);
    }
    tst(const tst&) = delete;
    tst& operator=(const tst&) = delete;

    iterator find(const Key& key) const { return iterator(find_node(key)); }
    iterator find(const char* key, std::size_t n) const { return iterator(find_node(key, n)); }

    // A place reached by matching a key prefix: the node whose segment is
    // being matched and how many of its characters matched (the sentinel
    // and 0 before the first character). Valid while shape_version()
    // stays; a cursor that failed, only while version() stays.
    struct cursor {
        node_type* node;
        std::size_t matched;
        bool failed;  // no key starts with the prefix
    };
    cursor start() const {
        cursor c = {sentinel, 0, false};
        return c;
    }
    // Moves the cursor over n more characters of the prefix.
    void advance(cursor& c, const char* s, std::size_t n) const {
        while (n && !c.failed) {
            node_type* t = c.node;
            std::size_t len = t->length();
            if (c.matched == len) {
                node_type* next = sibling(t->equal, *s);
                if (!next) {
                    c.failed = true;
                    return;
                }
                c.node = next;
                c.matched = 1;
                ++s;
                --n;
            } else {
                std::size_t k = len - c.matched < n ? len - c.matched : n;
                const char* seg = t->segment() + c.matched;
                bool same = true;
                if (k < 16) {
                    for (std::size_t i = 0; i < k && same; ++i) same = s[i] == seg[i];
                } else {
                    same = std::memcmp(s, seg, k) == 0;
                }
                if (!same) {
                    c.failed = true;
                    return;
                }
                c.matched += k;
                s += k;
                n -= k;
            }
        }
    }
    // start() moved over the n characters at k, from where the latest
    // find's path leaves them.
    cursor seek(const char* k, std::size_t n) const {
        cursor c = start();
        if (path_version_ == erase_version_) {
            const path_step& step = shared_step(k, n);
            c.node = step.second;
            c.matched = c.node->length();
            std::size_t from = step.first;
            advance(c, k + from, n - from);
            return c;
        }
        advance(c, k, n);
        return c;
    }
    // find() of the cursor's prefix followed by the n characters at s.
    iterator find_from(cursor c, const char* s, std::size_t n) const { return position(node_from(c, s, n)); }
    // The same as the node holding the value, or null.
    node_type* node_from(cursor c, const char* s, std::size_t n) const {
        advance(c, s, n);
        if (c.failed || c.node == sentinel || c.matched != c.node->length() || !c.node->value) return 0;
        return c.node;
    }
    // The position of a node node_from() yielded; end for null.
    iterator position(node_type* n) const { return n ? iterator(n) : end_; }
    bool contains(const Key& key) const { return !find_node(key)->is_sentinel(); }
    // Changes whenever a key may have been added or removed.
    unsigned long version() const { return version_; }
    // Changes whenever nodes may have been split, merged or removed.
    unsigned long shape_version() const { return shape_version_; }

    // An empty key is never stored: the result is (end, false).
    std::pair<iterator, bool> insert(const value_type& v) {
        std::pair<node_type*, bool> r = insert_node(v.first, v.second);
        return std::make_pair(iterator(r.first), r.second);
    }

    // An empty key is never stored: it yields a per-type scratch value,
    // reset to T() on every such call, so reads see an empty value and
    // writes are dropped.
    T& operator[](const Key& key) {
        if (key.empty()) {
            static T scratch;
            scratch = T();
            return scratch;
        }
        node_type* n = find_node(key);
        if (n->is_sentinel()) n = insert_node(key, T()).first;
        return *n->value;
    }

    // First key in order that starts with prefix.
    iterator find_prefix(const Key& prefix) const {
        node_type* t = sentinel->equal;
        if (!t || prefix.empty()) return end_;
        const char* k = prefix.data();
        std::size_t n = prefix.size(), i = 0;
        for (;;) {
            t = sibling(t, k[i]);
            if (!t) return end_;
            std::size_t len = t->length();
            std::size_t rest = n - i;
            if (rest <= len) {
                if (std::memcmp(k + i + 1, t->segment() + 1, rest - 1) != 0) return end_;
                break;
            }
            if (std::memcmp(k + i + 1, t->segment() + 1, len - 1) != 0) return end_;
            i += len;
            t = t->equal;
            if (!t) return end_;
        }
        iterator it(t);
        if (!t->value) ++it;
        return it;
    }

    iterator erase(iterator pos) {
        node_type* e = pos.node_;
        if (!e || e->is_sentinel() || !e->value) return end_;
        ++version_;
        ++shape_version_;
        ++erase_version_;
        node_type* following = node_type::next(e);
        value_guard released(alloc, e->value);
        e->value = 0;
        node_type* cur = e;
        while (!cur->is_sentinel() && !cur->value && !cur->equal) {
            node_type* p = cur->parent;
            avl_remove(cur);
            cur = p;
        }
        --size_;
        merge(cur, following);
        return iterator(following);
    }

    size_type erase(const Key& key) {
        size_type count = 0;
        for (;;) {
            node_type* n = find_node(key);
            if (n->is_sentinel()) return count;
            erase(iterator(n));
            ++count;
        }
    }

    void clear() {
        for (iterator b = begin(); b != end_; b = begin()) erase(b);
    }

    iterator begin() const {
        node_type* r = sentinel->equal;
        return r ? iterator(node_type::first_from(r)) : end_;
    }
    iterator end() const { return end_; }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Root of the top-level sibling tree; null when empty.
    node_type* root() const { return sentinel->equal; }

    // Structural self-check for tests: "" when sound, else the first fault.
    std::string check_invariants() const {
        node_type* s = sentinel;
        if (s->flags != node_type::sentinel_bit || s->parent != s || s->low != s || s->high != s || s->value)
            return "sentinel damaged";
        std::string fault;
        size_type count = 0;
        if (s->equal) check_sibling_tree(s->equal, s, -129, 128, count, fault);
        if (fault.empty() && count != size_) fault = "size differs from the number of values";
        return fault;
    }

private:
    struct value_guard {
        value_guard(value_policy<T>& a, T* v) : alloc(a), value(v) {}
        ~value_guard() { alloc.release(value); }
        value_policy<T>& alloc;
        T* value;
    };

    // Walks the sibling tree rooted at t to the node starting with c.
    node_type* sibling(node_type* t, char c) const {
        while (t) {
            char f = t->first();
            if (compare.less(c, f)) t = t->low;
            else if (compare.less(f, c)) t = t->high;
            else break;
        }
        return t;
    }

    // The node whose key is key and which holds a value, else the sentinel.
    // The walk starts where the previous find's path leaves the prefix both
    // keys share, as long as the tree has not changed since.
    node_type* find_node(const Key& key) const { return find_node(key.data(), key.size()); }
    node_type* find_node(const char* k, std::size_t n) const {
        if (n == 0) return sentinel;
        if (path_version_ != erase_version_) reset_paths();
        std::size_t shared;
        path_type& p = paths_[closest_path(k, n, shared)];
        std::vector<path_step>& path_ = p.steps;
        while (path_.back().first > shared) path_.pop_back();
        // A key that is a prefix of the path's keeps the path valid.
        if (shared < n) p.key.assign(k, n);
        std::size_t i = path_.back().first;
        node_type* t = path_.back().second;
        if (i == n) return t->value ? t : sentinel;
        t = t->equal;
        while (t) {
            t = sibling(t, k[i]);
            if (!t) break;
            std::size_t len = t->length();
            if (n - i < len || std::memcmp(k + i + 1, t->segment() + 1, len - 1) != 0) break;
            i += len;
            path_.push_back(path_step(i, t));
            if (i == n) return t->value ? t : sentinel;
            t = t->equal;
        }
        return sentinel;
    }

    node_type* make_leaf(const char* s, std::size_t len, const T& v) {
        node_type* n = node_type::create(s, len);
        try {
            n->value = alloc.allocate(v);
        } catch (...) {
            node_type::destroy(n);
            throw;
        }
        return n;
    }

    std::pair<node_type*, bool> insert_node(const Key& key, const T& v) {
        if (key.empty()) return std::make_pair(sentinel, false);
        ++version_;
        const char* k = key.data();
        std::size_t n = key.size(), i = 0;
        node_type* above = sentinel;  // its equal link holds the current sibling tree
        // Start where the latest find's path leaves the key.
        if (path_version_ == erase_version_) {
            const path_step& step = shared_step(k, n);
            i = step.first;
            above = step.second;
            if (i == n) {
                if (above->value) return std::make_pair(above, false);
                above->value = alloc.allocate(v);
                ++size_;
                return std::make_pair(above, true);
            }
        }
        for (;;) {
            node_type* t = above->equal;
            if (!t) {
                node_type* leaf = make_leaf(k + i, n - i, v);
                leaf->parent = above;
                above->equal = leaf;
                ++size_;
                return std::make_pair(leaf, true);
            }
            char c = k[i];
            for (;;) {
                char f = t->first();
                node_type** link;
                if (compare.less(c, f)) link = &t->low;
                else if (compare.less(f, c)) link = &t->high;
                else break;
                if (!*link) {
                    node_type* leaf = make_leaf(k + i, n - i, v);
                    leaf->parent = t;
                    *link = leaf;
                    ++size_;
                    avl_attached(leaf);
                    return std::make_pair(leaf, true);
                }
                t = *link;
            }
            const char* s = t->segment();
            std::size_t len = t->length(), j = 1;
            ++i;
            while (j < len && i < n && k[i] == s[j]) {
                ++i;
                ++j;
            }
            if (j < len) {
                ++shape_version_;
                t = split(t, j);
            }
            if (i == n) {
                if (t->value) return std::make_pair(t, false);
                t->value = alloc.allocate(v);
                ++size_;
                return std::make_pair(t, true);
            }
            above = t;
        }
    }

    // Replaces t by a prefix node of its first at characters whose only
    // continuation is a node with the rest, t's continuations and value.
    node_type* split(node_type* t, std::size_t at) {
        node_type** link = node_type::link_of(t->parent, t);
        const char* s = t->segment();
        std::size_t len = t->length();
        node_type* prefix = node_type::create(s, at);
        node_type* suffix;
        try {
            suffix = node_type::create(s + at, len - at);
        } catch (...) {
            node_type::destroy(prefix);
            throw;
        }
        prefix->parent = t->parent;
        prefix->low = t->low;
        prefix->high = t->high;
        prefix->set_balance(t->balance());
        if (prefix->low) prefix->low->parent = prefix;
        if (prefix->high) prefix->high->parent = prefix;
        *link = prefix;
        suffix->equal = t->equal;
        if (suffix->equal) suffix->equal->parent = suffix;
        suffix->value = t->value;
        suffix->parent = prefix;
        prefix->equal = suffix;
        // The suffix ends where t ended: the path of the latest find goes on through it.
        for (std::size_t p = 0; p < path_count; ++p)
            for (std::size_t i = 0; i < paths_[p].steps.size(); ++i)
                if (paths_[p].steps[i].second == t) paths_[p].steps[i].second = suffix;
        node_type::destroy(t);
        return prefix;
    }

    // Joins m into its valueless parent when m is the parent's only
    // continuation; following is moved onto the joined node if needed.
    void merge(node_type* m, node_type*& following) {
        if (m->is_sentinel()) return;
        node_type* p = m->parent;
        if (p->is_sentinel() || m->low || m->high || p->equal != m || p->value) return;
        node_type** link = node_type::link_of(p->parent, p);
        node_type* j = node_type::create(p->segment(), p->length(), m->segment(), m->length());
        j->parent = p->parent;
        j->low = p->low;
        j->high = p->high;
        j->set_balance(p->balance());
        j->equal = m->equal;
        j->value = m->value;
        if (j->low) j->low->parent = j;
        if (j->high) j->high->parent = j;
        if (j->equal) j->equal->parent = j;
        *link = j;
        if (following == m || following == p) following = j;
        node_type::destroy(p);
        node_type::destroy(m);
    }

    // Rebalances upward after leaf was attached below a sibling.
    void avl_attached(node_type* leaf) {
        char c = leaf->first();
        for (node_type* n = leaf->parent;; n = n->parent) {
            int b = n->balance() + (compare.less(c, n->first()) ? -1 : 1);
            n->set_balance(b);
            if (b == 0) return;
            if (b == 2 || b == -2) {
                rebalance(n);
                return;
            }
            if (node_type::is_top(n)) return;
        }
    }

    // Unlinks n (no value, no continuation) from its sibling tree and frees it.
    void avl_remove(node_type* n) {
        node_type* p = n->parent;
        node_type** link = node_type::link_of(p, n);
        node_type* vacated;  // node holding the vacated link
        int d;               // +1 high link, -1 low link, 0 top of the tree
        if (!n->low || !n->high) {
            node_type* child = n->low ? n->low : n->high;
            *link = child;
            if (child) child->parent = p;
            vacated = p;
            d = link == &p->high ? 1 : link == &p->low ? -1 : 0;
        } else {
            node_type* s = n->high;
            if (!s->low) {
                vacated = s;
                d = 1;
            } else {
                while (s->low) s = s->low;
                node_type* q = s->parent;
                q->low = s->high;
                if (q->low) q->low->parent = q;
                s->high = n->high;
                s->high->parent = s;
                vacated = q;
                d = -1;
            }
            s->low = n->low;
            s->low->parent = s;
            s->parent = p;
            s->set_balance(n->balance());
            *link = s;
        }
        node_type::destroy(n);
        if (d) avl_shortened(vacated, d);
    }

    // The side d of n lost one level of height.
    void avl_shortened(node_type* n, int d) {
        for (;;) {
            int b = n->balance() - d;
            n->set_balance(b);
            if (b == 1 || b == -1) return;
            if (b == 2 || b == -2) {
                std::pair<node_type*, bool> r = rebalance(n);
                if (!r.second) return;
                n = r.first;
            }
            node_type* p = n->parent;
            node_type** link = node_type::link_of(p, n);
            if (link == &p->equal) return;
            d = link == &p->high ? 1 : -1;
            n = p;
        }
    }

    // Restores x of balance +-2; yields the new subtree root and whether
    // the subtree became shorter.
    std::pair<node_type*, bool> rebalance(node_type* x) {
        if (x->balance() < 0) {
            if (x->low->balance() == 1) return std::make_pair(rotate_low_high(x), true);
            return rotate_right(x);
        }
        if (x->high->balance() == -1) return std::make_pair(rotate_high_low(x), true);
        return rotate_left(x);
    }

    static void replace(node_type* x, node_type* by) {
        node_type** link = node_type::link_of(x->parent, x);
        by->parent = x->parent;
        *link = by;
    }

    std::pair<node_type*, bool> rotate_right(node_type* x) {
        node_type* c = x->low;
        int cb = c->balance();
        replace(x, c);
        x->low = c->high;
        if (x->low) x->low->parent = x;
        c->high = x;
        x->parent = c;
        c->set_balance(cb + 1);
        x->set_balance(-(cb + 1));
        return std::make_pair(c, cb != 0);
    }

    std::pair<node_type*, bool> rotate_left(node_type* x) {
        node_type* c = x->high;
        int cb = c->balance();
        replace(x, c);
        x->high = c->low;
        if (x->high) x->high->parent = x;
        c->low = x;
        x->parent = c;
        c->set_balance(cb - 1);
        x->set_balance(-(cb - 1));
        return std::make_pair(c, cb != 0);
    }

    node_type* rotate_low_high(node_type* x) {
        node_type* c = x->low;
        node_type* g = c->high;
        int gb = g->balance();
        replace(x, g);
        c->high = g->low;
        if (c->high) c->high->parent = c;
        x->low = g->high;
        if (x->low) x->low->parent = x;
        g->low = c;
        c->parent = g;
        g->high = x;
        x->parent = g;
        g->set_balance(0);
        c->set_balance(gb == 1 ? -1 : 0);
        x->set_balance(gb == -1 ? 1 : 0);
        return g;
    }

    node_type* rotate_high_low(node_type* x) {
        node_type* c = x->high;
        node_type* g = c->low;
        int gb = g->balance();
        replace(x, g);
        x->high = g->low;
        if (x->high) x->high->parent = x;
        c->low = g->high;
        if (c->low) c->low->parent = c;
        g->low = x;
        x->parent = g;
        g->high = c;
        c->parent = g;
        g->set_balance(0);
        x->set_balance(gb == 1 ? -1 : 0);
        c->set_balance(gb == -1 ? 1 : 0);
        return g;
    }

    // Height of the sibling tree at n; lo and hi bound its first characters.
    int check_sibling_tree(node_type* n, node_type* parent, int lo, int hi, size_type& count,
                           std::string& fault) const {
        if (!n || !fault.empty()) return 0;
        if (n->parent != parent) fault = "parent link wrong";
        else if (n->flags & 0xE0) fault = "flag bits 5-7 set";
        else if (n->length() == 0 || n->width() != node_type::width_code(n->length())) fault = "width code wrong";
        else if (!n->value && !n->equal) fault = "valueless leaf";
        if (!fault.empty()) return 0;
        int f = static_cast<signed char>(n->first());
        if (f <= lo || f >= hi) {
            fault = "sibling order broken";
            return 0;
        }
        if (n->value) ++count;
        check_sibling_tree(n->equal, n, -129, 128, count, fault);
        int hl = check_sibling_tree(n->low, n, lo, f, count, fault);
        int hh = check_sibling_tree(n->high, n, f, hi, count, fault);
        if (fault.empty() && n->balance() != hh - hl) fault = "balance factor wrong";
        if (fault.empty() && (hh - hl > 1 || hl - hh > 1)) fault = "sibling tree unbalanced";
        return 1 + (hl > hh ? hl : hh);
    }

    node_type* sentinel;
    char_compare compare;
    size_type size_;
    unsigned long version_;
    unsigned long shape_version_;
    unsigned long erase_version_;
    // The latest find's path: after each node, the key length matched and
    // the node; first the sentinel at length 0. Adding keys leaves the nodes
    // on it as they are (a split node gives way to its suffix); removing
    // them does not.
    // Two paths, so that lookups of short keys between those of long ones
    // sharing a scope do not lose the long path.
    typedef std::pair<std::size_t, node_type*> path_step;
    struct path_type {
        std::vector<path_step> steps;
        std::string key;
    };
    static const std::size_t path_count = 2;
    mutable path_type paths_[path_count];
    mutable unsigned long path_version_;

    void reset_paths() const {
        for (std::size_t p = 0; p < path_count; ++p) {
            paths_[p].steps.assign(1, path_step(0, sentinel));
            paths_[p].key.clear();
        }
        path_version_ = erase_version_;
    }
    // The path sharing the longest prefix with k, or where none shares any,
    // the one with the shorter key; shared is the prefix length.
    std::size_t closest_path(const char* k, std::size_t n, std::size_t& shared) const {
        std::size_t best = 0;
        shared = 0;
        for (std::size_t p = 0; p < path_count; ++p) {
            std::size_t s = common_prefix(k, n, paths_[p].key.data(), paths_[p].key.size());
            if (s > shared) {
                shared = s;
                best = p;
            }
        }
        if (shared == 0 && paths_[1].key.size() < paths_[0].key.size()) best = 1;
        return best;
    }
    // The deepest step of the closest path within the prefix it shares with k
    // (the sentinel's at least).
    const path_step& shared_step(const char* k, std::size_t n) const {
        std::size_t shared;
        const path_type& p = paths_[closest_path(k, n, shared)];
        std::size_t at = p.steps.size();
        while (at > 1 && p.steps[at - 1].first > shared) --at;
        return p.steps[at - 1];
    }
    value_policy<T> alloc;
    iterator end_;
};

}  // namespace tst_avl

#endif
