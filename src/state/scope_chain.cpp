/*
 * Changes go straight to the vector while no save is open; otherwise each one also leaves its
 * inverse in a journal. A mark is the journal's length at the save, so giving back undoes entries,
 * newest first, down to that length. Reading an earlier chain does the same on a copy.
 */
#include "state/scope_chain.hpp"

void scope_chain::push_back(item_ptr const& e)
{
    items_.push_back(e);
    if (open_ == 0) return;
    journal_.push_back(change());
    journal_.back().kind = change::pushed;
}

void scope_chain::pop_back()
{
    if (open_ == 0) {
        items_.pop_back();
        return;
    }
    journal_.push_back(change());
    change& c = journal_.back();
    c.kind = change::popped;
    c.element.swap(items_.back());
    items_.pop_back();
}

void scope_chain::assign(item_list chain)
{
    if (open_ == 0) {
        items_.swap(chain);
        return;
    }
    // The chain replaced is not wanted back by the caller: it moves to the journal.
    journal_.push_back(change());
    change& c = journal_.back();
    c.kind = change::replaced;
    c.chain.swap(items_);
    items_.swap(chain);
}

void scope_chain::swap(item_list& chain)
{
    if (open_ == 0) {
        items_.swap(chain);
        return;
    }
    journal_.push_back(change());
    change& c = journal_.back();
    c.kind = change::replaced;
    // Copied rather than moved, because the caller receives the old chain as well.
    c.chain = items_;
    items_.swap(chain);
}

void scope_chain::clear() { assign(item_list()); }

std::size_t scope_chain::save()
{
    ++open_;
    return journal_.size();
}

void scope_chain::undo(item_list& items, change const& c)
{
    switch (c.kind) {
    case change::pushed:
        items.pop_back();
        break;
    case change::popped:
        items.push_back(c.element);
        break;
    case change::replaced:
        items = c.chain;
        break;
    }
}

void scope_chain::give_back(std::size_t mark)
{
    // With [A, B] saved at mark 0, popping B and pushing C logs popped, then pushed; undoing in
    // reverse drops C, then restores B.
    while (journal_.size() > mark) {
        change& c = journal_.back();
        // A replaced chain is not needed again: it moves back.
        if (c.kind == change::replaced) items_.swap(c.chain);
        else undo(items_, c);
        journal_.pop_back();
    }
    close();
}

void scope_chain::close()
{
    if (open_ > 0) --open_;
    // While an outer save is open the entries stay, since its mark still relies on them.
    if (open_ == 0) journal_.clear();
}

item_list scope_chain::at(std::size_t mark) const
{
    item_list items(items_);
    for (std::size_t i = journal_.size(); i > mark; --i) undo(items, journal_[i - 1]);
    return items;
}
