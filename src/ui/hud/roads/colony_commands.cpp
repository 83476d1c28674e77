/*
 * Builds the JSON payloads for colony actions, one static method per shape, from arguments alone
 * with no stored state. Single-member payloads go through One, the rest fill an Object in a fixed
 * order and move it into the returned Value. Nothing here checks ranges, ids or modes, so callers
 * must pass values that already make sense. Member names are part of the contract with whoever
 * reads the payload, so renaming one breaks that reader without a compile error.
 */
#include "ui/hud/roads/colony_commands.h"

#include <utility>

#include "core/save/population_save_data.h"
#include "economy/energy/resource_energy_allocations.h"

namespace QuarnHalvane::UI {

using Engine::Json::Object;
using Engine::Json::Value;

namespace {
// Wraps one value as an object with a single member: One("job", "job-4") writes as
// {"job":"job-4"}.
Value One(const char* name, Value value) {
  Object payload;
  payload.Set(name, std::move(value));
  return Value(std::move(payload));
}

// An empty optional becomes a JSON null, so the member stays present in the payload. An optional
// holding an empty string stays a string and does not turn into null.
Value TextOrNull(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }
}  // namespace

Value ColonyCommands::Build(std::string_view definition) { return One("definition", definition); }

Value ColonyCommands::Upgrade(std::string_view building) { return One("building", building); }

Value ColonyCommands::Overdrive(std::string_view building) { return One("building", building); }

Value ColonyCommands::DefenseRepair(int32_t target, int32_t tower) {
  Object payload;
  payload.Set("target", target);
  payload.Set("tower", tower);
  return Value(std::move(payload));
}

Value ColonyCommands::Population(const Core::PopulationShares& shares) {
  Object record;
  // The shares go in as given: no rounding, and no check that they add up to 100.
  record.Set("Workers", shares.Workers);
  record.Set("Engineers", shares.Engineers);
  record.Set("Scientists", shares.Scientists);
  record.Set("Nurses", shares.Nurses);
  record.Set("Military", shares.Military);
  return One("shares", Value(std::move(record)));
}

Value ColonyCommands::Collect(std::string_view job) { return One("job", job); }

Value ColonyCommands::Energy(std::span<const Economy::ResourceEnergyAllocationState> allocations) {
  Engine::Json::Array rows;
  // Looping over Ids on the outside fixes the row order, whatever order the allocations arrive in.
  // An id without an allocation adds no row, so the array can be shorter than Ids or empty.
  for (std::string_view id : Economy::ResourceEnergyAllocations::Ids)
    for (const Economy::ResourceEnergyAllocationState& allocation : allocations) {
      if (allocation.BuildingId() != id) continue;
      Object row;
      row.Set("BuildingId", allocation.BuildingId());
      row.Set("Allocation01", allocation.Allocation01());
      row.Set("Locked", allocation.Locked());
      rows.push_back(Value(std::move(row)));
      // Only the first allocation for an id is sent; a duplicate further on is ignored.
      break;
    }
  return One("allocations", Value(std::move(rows)));
}

Value ColonyCommands::Research(std::string_view research) { return One("research", research); }

Value ColonyCommands::Speedup(std::string_view job, std::string_view mode, const std::optional<std::string>& item) {
  Object payload;
  payload.Set("job", job);
  payload.Set("mode", mode);
  payload.Set("item", TextOrNull(item));
  return Value(std::move(payload));
}

Value ColonyCommands::LaneAction(std::string_view job, bool paused, const std::optional<std::string>& item,
                                 std::string_view mode) {
  Object payload;
  payload.Set("job", job);
  payload.Set("paused", paused);
  payload.Set("item", TextOrNull(item));
  // Unlike item, mode is a plain string: an empty one is sent as "" and not as null.
  payload.Set("mode", mode);
  return Value(std::move(payload));
}

Value ColonyCommands::Produce(std::string_view unit, int32_t tier, int32_t count, bool support) {
  Object payload;
  payload.Set("unit", unit);
  payload.Set("tier", tier);
  payload.Set("count", count);
  payload.Set("support", support);
  return Value(std::move(payload));
}

}  // namespace QuarnHalvane::UI
