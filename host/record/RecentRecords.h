#pragma once
// A record of the latest events a host keeps for its trace and its scripts: bounded, so an
// hour of play does not grow the process. Events are numbered from 0 in arrival order; the
// oldest leave once `capacity` are held, and a reader keeps a number as its cursor.
#include <cstddef>
#include <deque>

namespace host {

template <class T>
class RecentRecords {
public:
    /// The latest `capacity` events (at least 1) are kept.
    explicit RecentRecords(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}
    void push(T item) {
        if (items_.size() == capacity_) {
            items_.pop_front();
            ++dropped_;
        }
        items_.push_back(std::move(item));
    }
    /// The number of the oldest event still kept (0 until one has left).
    size_t firstNumber() const { return dropped_; }
    /// One past the number of the latest event: every event ever pushed.
    size_t endNumber() const { return dropped_ + items_.size(); }
    /// The event numbered `n`, for firstNumber() <= n < endNumber().
    const T& numbered(size_t n) const { return items_[n - dropped_]; }
    /// The events kept, oldest first; [i] counts from the oldest kept.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const T& operator[](size_t i) const { return items_[i]; }
    /// Events kept now.
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& back() const { return items_.back(); }

    /// Enough for every expectation a script makes between two of its steps.
    static constexpr size_t kDefaultCapacity = 1024;

private:
    std::deque<T> items_;
    size_t dropped_ = 0;
    size_t capacity_;
};

}  // namespace host
