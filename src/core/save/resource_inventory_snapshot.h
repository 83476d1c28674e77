#pragma once

#include <map>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A stock of resources by id, as saved and as sent to the server: the colony's inventory and
// the production buffer both travel in this form. Amounts is never null; a document without it
// reads as an empty stock.
struct ResourceInventorySnapshot {
  ResourceInventorySnapshot() = default;
  explicit ResourceInventorySnapshot(std::map<std::string, double> amounts) : Amounts(std::move(amounts)) {}

  std::map<std::string, double> Amounts;
};

const Engine::Json::RecordFields<ResourceInventorySnapshot>& JsonFields(
    Engine::Json::Tag<ResourceInventorySnapshot>);

}  // namespace QuarnHalvane::Core
