// The scope chain, innermost last. While a save is open every change is
// journalled, so that a save costs nothing and giving the chain back undoes
// only what changed since the save.
#ifndef TARSK_STATE_SCOPE_CHAIN_HPP
#define TARSK_STATE_SCOPE_CHAIN_HPP

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

class symbolItem;

typedef boost::shared_ptr<symbolItem> item_ptr;
typedef std::vector<item_ptr> item_list;

class scope_chain {
public:
    typedef item_list::const_iterator const_iterator;
    typedef item_list::const_reverse_iterator const_reverse_iterator;

    scope_chain() : open_(0) {}

    item_list const& items() const { return items_; }
    operator item_list const&() const { return items_; }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    item_ptr const& back() const { return items_.back(); }
    item_ptr const& operator[](std::size_t i) const { return items_[i]; }

    void push_back(item_ptr const& e);
    void pop_back();
    // Replaces the whole chain.
    void assign(item_list chain);
    void assign(std::size_t count, item_ptr const& e) { assign(item_list(count, e)); }
    scope_chain& operator=(item_list const& chain)
    {
        assign(chain);
        return *this;
    }
    void swap(item_list& chain);
    void clear();

    // Opens a save: the mark to give back to.
    std::size_t save();
    // Undoes every change made since the mark and closes its save.
    void give_back(std::size_t mark);
    // Closes a save without undoing anything.
    void close();
    // The chain as it was at an open save's mark.
    item_list at(std::size_t mark) const;

private:
    struct change {
        enum kind_t { pushed, popped, replaced } kind;
        item_ptr element;   // popped
        item_list chain;    // replaced: the chain before
    };
    // Undoes c on items, leaving c as it is.
    static void undo(item_list& items, change const& c);

    item_list items_;
    std::vector<change> journal_;
    int open_;
};

#endif
