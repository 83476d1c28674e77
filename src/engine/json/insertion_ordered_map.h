#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Json {

// A string-keyed map that keeps its entries in the order they were first set, for records
// whose JSON objects are written in a fixed order that is not the keys' sorted one. The
// record mapping reads and writes it like any other map (JSON objects, entries in order).
// Lookups walk the entries: meant for a handful of keys.
template <typename V>
class InsertionOrderedMap {
 public:
  using key_type = std::string;
  using mapped_type = V;
  using value_type = std::pair<std::string, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  InsertionOrderedMap() = default;
  InsertionOrderedMap(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) insert_or_assign(entry.first, V(entry.second));
  }

  // A key already present keeps its place and takes the new value.
  void insert_or_assign(const std::string& key, V&& value) {
    if (V* held = Find(key)) {
      *held = std::move(value);
    } else {
      entries.emplace_back(key, std::move(value));
    }
  }
  void insert_or_assign(const std::string& key, const V& value) { insert_or_assign(key, V(value)); }

  V* Find(std::string_view key) {
    auto found = std::find_if(entries.begin(), entries.end(), [key](const value_type& e) { return e.first == key; });
    return found == entries.end() ? nullptr : &found->second;
  }
  const V* Find(std::string_view key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }

  void clear() { entries.clear(); }
  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }

  // Equal maps hold the same entries in the same order.
  bool operator==(const InsertionOrderedMap&) const = default;

 private:
  std::vector<value_type> entries;
};

}  // namespace Engine::Json
