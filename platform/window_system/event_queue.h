// A first-in, first-out queue that keeps its storage: emptied, it frees nothing, so a steady
// flow of events through it (a burst of keys, each taken before the next comes) allocates once,
// where a deque allocates and frees a block every few events.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename Item>
class EventQueue {
public:
    using iterator = typename std::vector<Item>::iterator;

    bool empty() const { return taken_ == items_.size(); }
    std::size_t size() const { return items_.size() - taken_; }
    Item& front() { return items_[taken_]; }
    void push_back(Item&& item) { items_.push_back(std::move(item)); }
    void push_back(const Item& item) { items_.push_back(item); }
    // A default item at the back, filled in place rather than moved in once made.
    Item& emplace_back() { return items_.emplace_back(); }
    // An item before all those waiting, in the slot of the last one taken when there is one.
    void push_front(const Item& item) {
        if (taken_ > 0)
            items_[--taken_] = item;
        else
            items_.insert(items_.begin(), item);
    }
    // The items waiting, first to last.
    iterator begin() { return items_.begin() + static_cast<std::ptrdiff_t>(taken_); }
    iterator end() { return items_.end(); }
    // One item taken out from anywhere, the rest keeping their order.
    void erase(iterator item) {
        if (item == begin()) return pop_front();
        items_.erase(item);
    }
    template <typename Predicate>
    void remove_if(Predicate predicate) {
        items_.erase(std::remove_if(begin(), end(), predicate), end());
        if (empty()) clear();
    }
    void pop_front() {
        if (++taken_ == items_.size()) {
            clear();
        } else if (taken_ >= COMPACT_AFTER && taken_ * 2 >= items_.size()) {
            // A queue that never empties drops what it has taken once that is half of it.
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(taken_));
            taken_ = 0;
        }
    }
    void clear() {
        items_.clear();
        taken_ = 0;
    }

private:
    static constexpr std::size_t COMPACT_AFTER = 64;
    std::vector<Item> items_;
    std::size_t taken_ = 0;  // items_ before this one are taken
};
