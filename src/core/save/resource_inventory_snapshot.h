#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Amounts by resource id in the order they were first put in: the inventory writes them in the
// database's order and a save lists them so. Looked up by id like a map; a few entries only.
class ResourceAmountsById {
 public:
  using key_type = std::string;
  using mapped_type = double;
  using value_type = std::pair<std::string, double>;
  using const_iterator = std::vector<value_type>::const_iterator;
  using iterator = const_iterator;

  ResourceAmountsById() = default;
  // A repeated id keeps its first place and takes the later amount.
  ResourceAmountsById(std::initializer_list<value_type> entries);

  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }

  const_iterator find(std::string_view id) const;
  std::size_t count(std::string_view id) const { return find(id) == end() ? 0 : 1; }
  // Throws std::out_of_range for an id it does not hold.
  double at(std::string_view id) const;
  // The amount of the id, appended as 0 when it is new.
  double& operator[](std::string_view id);
  // Replaces the amount in place, or appends the id.
  std::pair<const_iterator, bool> insert_or_assign(const std::string& id, double amount);
  void clear() { entries.clear(); }

  // Equal ids and amounts in the same order.
  bool operator==(const ResourceAmountsById&) const = default;

 private:
  std::vector<value_type> entries;
};

// A stock of resources by id, as saved and as sent to the server: the colony's inventory and
// the production buffer both travel in this form. Amounts is never null; a document without it
// reads as an empty stock. Reading keeps the document's order.
struct ResourceInventorySnapshot {
  ResourceInventorySnapshot() = default;
  explicit ResourceInventorySnapshot(ResourceAmountsById amounts) : Amounts(std::move(amounts)) {}

  ResourceAmountsById Amounts;
};

const Engine::Json::RecordFields<ResourceInventorySnapshot>& JsonFields(Engine::Json::Tag<ResourceInventorySnapshot>);

}  // namespace QuarnHalvane::Core
