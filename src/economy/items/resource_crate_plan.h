#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Economy {

// Crates of one owned pack to open.
struct ResourceCrateUse {
  // "quest", "event" or "choice".
  std::string Source;
  // The key of the pack in its owner's dictionary.
  std::string Id;
  // The chosen resource of a choice pack; none for a plain crate.
  std::optional<std::string> Choice;
  int32_t Count = 0;
  // What one crate gives (for a choice pack only the chosen resource).
  std::map<std::string, int64_t> Contents;

  bool operator==(const ResourceCrateUse&) const = default;
};

// Which crates cover what a command lacks; also what the server receives with the command.
struct ResourceCratePlan {
  // The positive entries of the command's cost summed per resource id, in order of first
  // appearance.
  Engine::Json::InsertionOrderedMap<double> Cost;
  std::vector<ResourceCrateUse> Uses;
  // What opening the uses adds.
  Engine::Json::InsertionOrderedMap<int64_t> Added;
  // Why the crates cannot cover the cost, in the player's words.
  std::optional<std::string> Error;

  // Something to open and nothing against it.
  bool Ready() const { return !Error.has_value() && !Uses.empty(); }

  // The server's form: every member under its name, "Ready" included, absent values as null.
  std::string ToServerJson() const;

  bool operator==(const ResourceCratePlan&) const = default;
};

const Engine::Json::RecordFields<ResourceCrateUse>& JsonFields(Engine::Json::Tag<ResourceCrateUse>);
const Engine::Json::RecordFields<ResourceCratePlan>& JsonFields(Engine::Json::Tag<ResourceCratePlan>);

}  // namespace QuarnHalvane::Economy
