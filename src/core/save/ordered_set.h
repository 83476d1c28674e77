#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace QuarnHalvane::Core {

// A set that keeps its elements in the order they were first added, for the records whose
// sets travel as JSON arrays: the server writes them in that order, and reading one back keeps
// the first of any repeated element. The sets of the records stay small (a week's receipts at
// most), so a linear scan serves.
template <typename T>
class OrderedSet {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = const_iterator;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) {
    for (const T& item : items) Insert(item);
  }

  // False when the element was already held.
  bool Insert(T item) {
    if (Contains(item)) return false;
    items.push_back(std::move(item));
    return true;
  }
  bool Contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
  bool Erase(const T& item) {
    const auto at = std::find(items.begin(), items.end(), item);
    if (at == items.end()) return false;
    items.erase(at);
    return true;
  }
  // Keeps the elements the predicate refuses, in order.
  template <typename Predicate>
  std::size_t EraseIf(Predicate predicate) {
    return std::erase_if(items, predicate);
  }

  std::size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  const_iterator begin() const { return items.begin(); }
  const_iterator end() const { return items.end(); }

  // For the record mapping, which appends each element as it reads it and then drops repeats.
  void push_back(T&& item) { items.push_back(std::move(item)); }
  T& back() { return items.back(); }
  void pop_back() { items.pop_back(); }
  void clear() { items.clear(); }
  void reserve(std::size_t count) { items.reserve(count); }
  void AfterRead() {
    std::vector<T> unique;
    unique.reserve(items.size());
    for (T& item : items)
      if (std::find(unique.begin(), unique.end(), item) == unique.end()) unique.push_back(std::move(item));
    items = std::move(unique);
  }

  bool operator==(const OrderedSet&) const = default;

 private:
  std::vector<T> items;
};

}  // namespace QuarnHalvane::Core
