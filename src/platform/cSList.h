// Ordered list with the operations the system's code expects of a singly linked list.
#pragma once
#include <cstddef>
#include <list>

// Wraps std::list to give queue-like access at both ends, search by value and access by position.
// Positions count from 0 and are reached by walking from the front, so indexed loops take
// quadratic time; iterate instead.
template <class T>
class cSList {
public:
    using iterator = typename std::list<T>::iterator;
    using const_iterator = typename std::list<T>::const_iterator;

    void append(const T& v) { items_.push_back(v); }
    void prepend(const T& v) { items_.push_front(v); }
    bool isEmpty() const { return items_.empty(); }
    size_t entries() const { return items_.size(); }
    // The list must not be empty for first or last.
    T& first() { return items_.front(); }
    T& last() { return items_.back(); }
    const T& first() const { return items_.front(); }
    const T& last() const { return items_.back(); }
    // Removes and returns the first item; the list must not be empty.
    T get() { T v = items_.front(); items_.pop_front(); return v; }
    // i must be below entries(); it is not checked.
    T& at(size_t i) { auto it = items_.begin(); std::advance(it, i); return *it; }
    const T& at(size_t i) const { auto it = items_.begin(); std::advance(it, i); return *it; }
    bool contains(const T& v) const { for (auto& x : items_) if (x == v) return true; return false; }
    // Removes only the first equal item; false when there is none.
    bool remove(const T& v) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (*it == v) { items_.erase(it); return true; }
        return false;
    }
    // Inserts before item i; i equal to entries() appends.
    void insertAt(size_t i, const T& v) { auto it = items_.begin(); std::advance(it, i); items_.insert(it, v); }
    // i must be below entries(), as the end cannot be erased.
    void removeAt(size_t i) { auto it = items_.begin(); std::advance(it, i); items_.erase(it); }
    void clear() { items_.clear(); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::list<T> items_;
};
