/*
 * Implements a small map from resource id to amount over a vector, and the JSON table of the
 * snapshot that holds it. Lookups scan from the front, and new ids go to the end, so the order of
 * first insertion survives every update. No id is held twice, because each way of adding one
 * searches for it first.
 */
#include "core/save/resource_inventory_snapshot.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

ResourceAmountsById::ResourceAmountsById(std::initializer_list<value_type> list) {
  entries.reserve(list.size());
  // Goes through insert_or_assign to keep ids unique: Metal 1, Water 2, Metal 3 ends as Metal 3,
  // Water 2.
  for (const value_type& entry : list) insert_or_assign(entry.first, entry.second);
}

ResourceAmountsById::const_iterator ResourceAmountsById::find(std::string_view id) const {
  return std::find_if(entries.begin(), entries.end(), [id](const value_type& entry) { return entry.first == id; });
}

double ResourceAmountsById::at(std::string_view id) const {
  const const_iterator found = find(id);
  if (found == end()) throw std::out_of_range("no amount for resource '" + std::string(id) + "'");
  return found->second;
}

// The reference points into the vector, so adding another id may leave it dangling; use it before
// the next insertion.
double& ResourceAmountsById::operator[](std::string_view id) {
  for (value_type& entry : entries) {
    if (entry.first == id) return entry.second;
  }
  entries.emplace_back(std::string(id), 0.0);
  return entries.back().second;
}

std::pair<ResourceAmountsById::const_iterator, bool> ResourceAmountsById::insert_or_assign(const std::string& id,
                                                                                           double amount) {
  // Searches by itself because find returns a const iterator, through which the amount could not
  // be replaced.
  const auto found =
      std::find_if(entries.begin(), entries.end(), [&id](const value_type& entry) { return entry.first == id; });
  if (found != entries.end()) {
    found->second = amount;
    return {found, false};
  }
  entries.emplace_back(id, amount);
  // The entry just appended is the last one; true tells the caller that the id was new.
  return {std::prev(entries.cend()), true};
}

const Engine::Json::RecordFields<ResourceInventorySnapshot>& JsonFields(Engine::Json::Tag<ResourceInventorySnapshot>) {
  static const auto fields = Engine::Json::RecordFields<ResourceInventorySnapshot>().Field(
      "Amounts", &ResourceInventorySnapshot::Amounts, SaveBounds::Amount);
  return fields;
}

}  // namespace QuarnHalvane::Core
