/*
 * Keeps receipts in commit order with two maps that must agree: order runs by a rising sequence
 * number, and index gives the number for an id.
 */
#include "core/save/captain_growth_receipts.h"

#include <algorithm>

namespace QuarnHalvane::Core {

void CaptainGrowthReceipts::insert_or_assign(const std::string& key, std::string&& text) {
  if (auto held = index.find(key); held != index.end()) {
    order.at(held->second).second = std::move(text);
    return;
  }
  const uint64_t sequence = nextSequence++;
  order.emplace(sequence, value_type(key, std::move(text)));
  index.emplace(key, sequence);
  while (order.size() > MaxEntries) {
    // The key is read from the order entry, so index must be erased before that entry goes.
    index.erase(order.begin()->second.first);
    order.erase(order.begin());
  }
}

const std::string* CaptainGrowthReceipts::Find(std::string_view key) const {
  const auto held = index.find(key);
  return held == index.end() ? nullptr : &order.at(held->second).second;
}

void CaptainGrowthReceipts::clear() {
  order.clear();
  index.clear();
}

// Sequence numbers don't count here, only ids and texts.
bool CaptainGrowthReceipts::operator==(const CaptainGrowthReceipts& other) const {
  return std::equal(begin(), end(), other.begin(), other.end());
}

}  // namespace QuarnHalvane::Core
