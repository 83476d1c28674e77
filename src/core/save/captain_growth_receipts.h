#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace QuarnHalvane::Core {

// The receipts of captain growth actions, request id → receipt text, in the order they were
// committed. Only the latest MaxEntries are kept: a request dropped from here is older than the
// roster's revision, so its replay is refused by the revision guard and still applies once.
// The record mapping reads and writes it as a JSON object, in order.
class CaptainGrowthReceipts {
 public:
  static constexpr std::size_t MaxEntries = 512;

  using key_type = std::string;
  using mapped_type = std::string;
  using value_type = std::pair<std::string, std::string>;

  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = CaptainGrowthReceipts::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return at->second; }
    pointer operator->() const { return &at->second; }
    const_iterator& operator++() {
      ++at;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at;
      return before;
    }
    const_iterator& operator--() {
      --at;
      return *this;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    friend class CaptainGrowthReceipts;
    explicit const_iterator(std::map<uint64_t, value_type>::const_iterator at) : at(at) {}
    std::map<uint64_t, value_type>::const_iterator at;
  };

  CaptainGrowthReceipts() = default;
  CaptainGrowthReceipts(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
  }

  // A new id goes last and pushes out the oldest beyond MaxEntries; an id already held keeps its
  // place and takes the new text.
  void insert_or_assign(const std::string& key, std::string&& text);
  void insert_or_assign(const std::string& key, const std::string& text) { insert_or_assign(key, std::string(text)); }
  // Null when the id holds no receipt.
  const std::string* Find(std::string_view key) const;

  void clear();
  std::size_t size() const { return order.size(); }
  bool empty() const { return order.empty(); }
  const_iterator begin() const { return const_iterator(order.begin()); }
  const_iterator end() const { return const_iterator(order.end()); }

  // The same receipts in the same order.
  bool operator==(const CaptainGrowthReceipts& other) const;

 private:
  std::map<uint64_t, value_type> order;
  std::map<std::string, uint64_t, std::less<>> index;
  uint64_t nextSequence = 0;
};

}  // namespace QuarnHalvane::Core
