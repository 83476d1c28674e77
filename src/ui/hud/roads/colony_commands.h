#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct PopulationShares;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Economy {
class ResourceEnergyAllocationState;
}

namespace QuarnHalvane::UI {

// The payloads the colony screens send along the action road, one per action, with the
// members the server and the spending rules read under exactly these names.
struct ColonyCommands {
  // "build".
  static Engine::Json::Value Build(std::string_view definition);
  // "upgrade" and "overdrive": the building's unique id.
  static Engine::Json::Value Upgrade(std::string_view building);
  static Engine::Json::Value Overdrive(std::string_view building);
  // "defense-repair": the target (1 command centre, 2 barrier, 3 tower) and the tower index
  // 0 to 3, 0 for the other targets.
  static Engine::Json::Value DefenseRepair(int32_t target, int32_t tower);
  // "population": the draft shares in percent.
  static Engine::Json::Value Population(const Core::PopulationShares& shares);
  // "collect": the lane's job id.
  static Engine::Json::Value Collect(std::string_view job);
  // "energy": one allocation per flexible mine, in the order "MetalMine", "IonexExtractor",
  // "WaterFacility", "CrystalMine" whatever the order given; other buildings are left out.
  static Engine::Json::Value Energy(std::span<const Economy::ResourceEnergyAllocationState> allocations);
  // "research", and "research-start" on the committee road.
  static Engine::Json::Value Research(std::string_view research);
  // "speedup": the speed-up target key, the mode ("item", "quick" or "velix") and the server
  // item for mode "item" (null otherwise).
  static Engine::Json::Value Speedup(std::string_view job, std::string_view mode,
                                     const std::optional<std::string>& item);
  // "speedup", "collect" and "pause" of a server-owned unit lane.
  static Engine::Json::Value LaneAction(std::string_view job, bool paused, const std::optional<std::string>& item,
                                        std::string_view mode);
  // "produce" and "repair": the unit, its tier from 1, the count and the alliance fund's support.
  static Engine::Json::Value Produce(std::string_view unit, int32_t tier, int32_t count, bool support);
};

}  // namespace QuarnHalvane::UI
