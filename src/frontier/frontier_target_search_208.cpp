/*
 * Rules out requests that cannot be served, in the order world, colony, level, building, then
 * walks the spawns once and keeps the nearest that passes the candidate filter. The first failing
 * check decides the status, so a resource request that is both too high and locked reports the
 * level. The world is only read and nothing is kept between calls.
 */
#include "frontier/frontier_target_search_208.h"

#include <algorithm>
#include <cmath>

#include "core/save/test_world_state.h"
#include "frontier/frontier_rules.h"
#include "frontier/open_rings.h"

namespace QuarnHalvane::Frontier {

namespace {

constexpr int32_t MapEdge = 999;
constexpr int32_t CreatureLevelCap = 30;
constexpr int32_t OtherLevelCap = 10;

bool IsResourceKind(std::string_view kind) {
  return std::find(FrontierRules::Resources.begin(), FrontierRules::Resources.end(), kind) !=
         FrontierRules::Resources.end();
}

// The caller decides what a missing entry means: Find passes 1 for the Command Centre but 0 for
// the unlocking building, so a colony with no entries can search for level 1 creatures and for no
// resource.
int32_t BuildingLevel(const Core::TestColony& colony, std::string_view id, int32_t absent) {
  const int32_t* level = colony.Buildings.Find(id);
  return level != nullptr ? *level : absent;
}

// The result points into world.Colonies, so it holds only while that list is unchanged. An empty
// id matches nothing, not even a colony stored with an empty id.
const Core::TestColony* ColonyOf(const Core::TestWorldState& world, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const Core::TestColony& colony : world.Colonies)
    if (colony.Id && *colony.Id == id) return &colony;
  return nullptr;
}

bool IsCandidate(const Core::TestWorldState& world, const Core::FrontierSpawn& spawn, std::string_view kind,
                 bool resource, int32_t level, int64_t now) {
  if (spawn.Id.empty() || spawn.Spent || spawn.ExpiresAt <= now || spawn.Level != level) return false;
  // A point that is not a number would make the ordering below meaningless.
  if (!std::isfinite(spawn.X) || !std::isfinite(spawn.Y)) return false;
  if (!IsSectorOpen(world, spawn.Sector)) return false;
  // For resources `kind` is the resource name, while the spawn carries "resource" as its Kind and
  // the name in Resource.
  if (resource)
    return spawn.Kind == "resource" && spawn.Resource && *spawn.Resource == kind && spawn.Remaining > 0 &&
           !spawn.Occupant;
  return spawn.Kind == kind && !spawn.InCombat;
}

}  // namespace

std::string_view FrontierTargetSearch208::UnlockingBuilding(std::string_view resource) {
  if (resource == "Metal") return "MetalMine";
  if (resource == "Ionex") return "IonexExtractor";
  if (resource == "Water") return "WaterFacility";
  if (resource == "EnergyCrystal") return "CrystalMine";
  return {};
}

double FrontierTargetSearch208::DistanceSquared(const Core::TestColony& colony, const Core::FrontierSpawn& spawn) {
  const double dx = spawn.X - static_cast<double>(colony.X);
  const double dy = spawn.Y - static_cast<double>(colony.Y);
  return dx * dx + dy * dy;
}

FrontierSearchResult208 FrontierTargetSearch208::Find(const Core::TestWorldState* world, std::string_view colonyId,
                                                      std::string_view kind, int32_t level, int64_t now) {
  FrontierSearchResult208 result;
  if (world == nullptr || !world->Frontier) return result;

  const Core::TestColony* colony = ColonyOf(*world, colonyId);
  if (colony == nullptr || colony->X < 0 || colony->X > MapEdge || colony->Y < 0 || colony->Y > MapEdge) {
    result.Status = FrontierSearchStatus208::WaitingForColony;
    return result;
  }

  const int32_t commandCentre = BuildingLevel(*colony, "CommandCenter", 1);
  const bool resource = IsResourceKind(kind);
  const bool creature = kind == "creature";
  // A kind matched below by neither branch keeps cap 0, so every level fails. For creatures,
  // Command Centre 10 gives cap 10 and 40 gives 30.
  int32_t cap = 0;
  if (creature)
    cap = std::min(CreatureLevelCap, commandCentre);
  else if (resource || kind == "colossal")
    cap = OtherLevelCap;
  if (level < 1 || level > cap) {
    result.Status = FrontierSearchStatus208::LevelUnavailable;
    return result;
  }
  if (resource && BuildingLevel(*colony, UnlockingBuilding(kind), 0) <= 0) {
    result.Status = FrontierSearchStatus208::ResourceLocked;
    return result;
  }

  const Core::FrontierSpawn* best = nullptr;
  double bestDistance = 0;
  for (const Core::FrontierSpawn& spawn : world->Frontier->Spawns) {
    if (!IsCandidate(*world, spawn, kind, resource, level, now)) continue;
    const double distance = DistanceSquared(*colony, spawn);
    // Equal distances go to the smaller id, so the order of the spawn list does not affect the
    // choice.
    if (best == nullptr || distance < bestDistance || (distance == bestDistance && spawn.Id < best->Id)) {
      best = &spawn;
      bestDistance = distance;
    }
  }
  if (best == nullptr) {
    result.Status = FrontierSearchStatus208::NoEligibleTarget;
    return result;
  }
  result.Status = FrontierSearchStatus208::Found;
  result.Target = *best;
  // Squared distances sort the same way as real ones, so one root at the end is enough.
  result.Distance = std::sqrt(bestDistance);
  return result;
}

}  // namespace QuarnHalvane::Frontier
