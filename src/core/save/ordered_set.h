#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuarnHalvane::Core {

// A set that keeps its elements in the order they were first added, for the records whose
// sets travel as JSON arrays: the server writes them in that order, and reading one back keeps
// the first of any repeated element. Most of these sets stay small and a linear scan serves;
// a set of receipts holds thousands and is consulted for every fact, so from IndexedFrom
// elements on a hash index answers membership. The index lives in the set, not beside it, so
// that no writer of a record can leave it out of step. Dropping the oldest elements leaves
// their slots at the front until they outnumber the live ones, so that trimming a full set
// by one does not shift every element behind it.
template <typename T>
class OrderedSet {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = const_iterator;

  static constexpr std::size_t IndexedFrom = 32;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) {
    for (const T& item : items) Insert(item);
  }
  OrderedSet(const OrderedSet& other) : items(other.begin(), other.end()) { Reindex(); }
  OrderedSet(OrderedSet&& other) noexcept
      : items(std::move(other.items)), head(other.head), index(std::move(other.index)) {
    other.Reset();
  }
  OrderedSet& operator=(const OrderedSet& other) {
    if (this != &other) {
      items.assign(other.begin(), other.end());
      head = 0;
      Reindex();
    }
    return *this;
  }
  OrderedSet& operator=(OrderedSet&& other) noexcept {
    if (this != &other) {
      items = std::move(other.items);
      head = other.head;
      index = std::move(other.index);
      other.Reset();
    }
    return *this;
  }

  // False when the element was already held.
  bool Insert(T item) {
    if (Contains(item)) return false;
    items.push_back(std::move(item));
    if (index)
      index->emplace(Hash(items.back()), items.size() - 1);
    else if (size() >= IndexedFrom)
      Reindex();
    return true;
  }
  bool Contains(const T& item) const { return Find(item) != items.size(); }
  bool Erase(const T& item) {
    const std::size_t at = Find(item);
    if (at == items.size()) return false;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    Reindex();
    return true;
  }
  // Keeps the elements the predicate refuses, in order; the predicate sees every element once,
  // oldest first.
  template <typename Predicate>
  std::size_t EraseIf(Predicate predicate) {
    const auto kept = std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(head), items.end(), predicate);
    const auto removed = static_cast<std::size_t>(items.end() - kept);
    if (removed == 0) return 0;
    items.erase(kept, items.end());
    Compact();
    return removed;
  }
  // Removes the oldest count elements (all of them when fewer are held).
  void DropFront(std::size_t count) {
    count = std::min(count, size());
    for (std::size_t i = head; i < head + count; ++i) {
      if (index) Unindex(i);
      // The slot stays until compaction; its contents need not.
      items[i] = T{};
    }
    head += count;
    if (head > size()) Compact();
  }

  std::size_t size() const { return items.size() - head; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return items.begin() + static_cast<std::ptrdiff_t>(head); }
  const_iterator end() const { return items.end(); }

  // For the record mapping, which appends each element as it reads it and then drops repeats:
  // an element written through back() is not indexed until AfterRead.
  void push_back(T&& item) {
    index.reset();
    items.push_back(std::move(item));
  }
  T& back() {
    index.reset();
    return items.back();
  }
  void pop_back() {
    index.reset();
    items.pop_back();
    if (items.size() < head) head = items.size();
  }
  void clear() { Reset(); }
  void reserve(std::size_t count) { items.reserve(head + count); }
  void AfterRead() {
    std::vector<T> read = std::move(items);
    read.erase(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(head));
    Reset();
    items.reserve(read.size());
    for (T& item : read) Insert(std::move(item));
  }

  bool operator==(const OrderedSet& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  // Hash → position in items, for every held element.
  using Index = std::unordered_multimap<std::size_t, std::size_t>;

  static std::size_t Hash(const T& item) { return std::hash<T>{}(item); }

  // The position of the element in items, or items.size() when it is not held.
  std::size_t Find(const T& item) const {
    if (index) {
      const auto [first, last] = index->equal_range(Hash(item));
      for (auto entry = first; entry != last; ++entry)
        if (items[entry->second] == item) return entry->second;
      return items.size();
    }
    return static_cast<std::size_t>(std::find(begin(), end(), item) - items.begin());
  }
  void Unindex(std::size_t position) {
    const auto [first, last] = index->equal_range(Hash(items[position]));
    for (auto entry = first; entry != last; ++entry)
      if (entry->second == position) {
        index->erase(entry);
        return;
      }
  }
  // Drops the front slots and indexes the rest anew.
  void Compact() {
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
    Reindex();
  }
  void Reindex() {
    if (size() < IndexedFrom) {
      index.reset();
      return;
    }
    index = std::make_unique<Index>();
    index->reserve(size());
    for (std::size_t i = head; i < items.size(); ++i) index->emplace(Hash(items[i]), i);
  }
  void Reset() {
    items.clear();
    head = 0;
    index.reset();
  }

  std::vector<T> items;
  // Slots before head are dropped elements awaiting compaction.
  std::size_t head = 0;
  std::unique_ptr<Index> index;
};

}  // namespace QuarnHalvane::Core
