#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuarnHalvane::Core {

// A string-keyed map that walks its entries in the order their keys first occurred, for the
// records whose rules take their keys in that order (the arena settles its servers in the order
// their first profile appeared). Lookups go through an index, so it suits large maps too. The
// record mapping reads it as a JSON object, entries in the text's order.
template <typename V>
class FirstOccurrenceMap {
 public:
  using key_type = std::string;
  using mapped_type = V;
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // A key already present keeps its place and takes the new value.
  void insert_or_assign(const std::string& key, V&& value) { (*this)[key] = std::move(value); }
  void insert_or_assign(const std::string& key, const V& value) { (*this)[key] = value; }

  V& operator[](const std::string& key) {
    const auto [found, added] = index.try_emplace(key, entries.size());
    if (added) entries.emplace_back(key, V{});
    return entries[found->second].second;
  }

  iterator find(const std::string& key) {
    const auto found = index.find(key);
    return found == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(found->second);
  }
  const_iterator find(const std::string& key) const {
    const auto found = index.find(key);
    return found == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(found->second);
  }
  bool contains(const std::string& key) const { return index.contains(key); }
  V& at(const std::string& key) {
    const auto found = index.find(key);
    if (found == index.end()) throw std::out_of_range("FirstOccurrenceMap::at");
    return entries[found->second].second;
  }
  const V& at(const std::string& key) const { return const_cast<FirstOccurrenceMap*>(this)->at(key); }

  void clear() {
    entries.clear();
    index.clear();
  }
  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  iterator begin() { return entries.begin(); }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }

  // Equal maps hold the same entries in the same order.
  bool operator==(const FirstOccurrenceMap& other) const { return entries == other.entries; }

 private:
  std::vector<value_type> entries;
  std::unordered_map<std::string, std::size_t> index;
};

}  // namespace QuarnHalvane::Core
