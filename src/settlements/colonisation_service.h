#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/colonisation_save_data.h"
#include "core/world_geometry.h"
#include "engine/core/event.h"
#include "settlements/colony_dispatch.h"

namespace QuarnHalvane::Core {
class GameClock;
}

namespace QuarnHalvane::Fleets {
class FleetAllocationService;
class FleetTravelService;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::World {
class MapObject;
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Settlements {

class ColonyFoundingService;
class SettlementRegistry;

// Ark expeditions: a march slot carrying a healthy ark flies to a free Outpost and, on arrival,
// founds a settlement there (or re-deploys a packed one) if the founding rights still hold. One
// ark is spent on a founding; the fleet always turns home. While the server decides, it neither
// sends, resolves nor announces anything.
class ColonisationService {
 public:
  static constexpr std::string_view ArkUnitId = "Unit_Ark";
  // Reports kept, the latest: they only ever grow otherwise.
  static constexpr size_t ReportLimit = 100;

  using WorldSource = std::function<World::WorldMap*()>;

  // Throws Engine::ArgumentNullError naming the first missing one of "fleets", "travel",
  // "founding" and "registry". None is owned.
  ColonisationService(Fleets::FleetAllocationService* fleets, Fleets::FleetTravelService* travel,
                      const ColonyFoundingService* founding, SettlementRegistry* registry, WorldSource world,
                      const Core::GameClock* clock);
  ColonisationService(const ColonisationService&) = delete;
  ColonisationService& operator=(const ColonisationService&) = delete;

  // Absent answers false.
  std::function<bool()> RemoteAuthority;

  const std::vector<Core::ColonyExpeditionSaveData>& Pending() const { return pending; }
  // Oldest first.
  const std::vector<Core::ColonyExpeditionReport>& Reports() const { return reports; }
  int64_t SettledTo() const { return settledTo; }
  Engine::Event<const Core::ColonyExpeditionReport&>& ExpeditionResolved() { return expeditionResolved; }

  // Checks in a fixed order and changes nothing when refused. Sending costs nothing here.
  ColonyDispatch Dispatch(int32_t slotIndex, const Core::WorldCoordinate& target,
                          const std::optional<std::string>& packedSettlementId);

  bool IsColonising(int32_t slotIndex) const { return Find(slotIndex) != nullptr; }
  const Core::ColonyExpeditionSaveData* Find(int32_t slotIndex) const;
  // Healthy arks only.
  int32_t ArksAboard(int32_t slotIndex) const;
  // The first Outpost of the map's object order on the square.
  World::MapObject* SiteAt(const Core::WorldCoordinate& square) const;

  // The earliest arrival after `after`; the largest time for none.
  int64_t NextBoundaryAfter(int64_t after) const;
  // Resolves every expedition that has arrived by then, by arrival and, at one arrival, in the
  // order they were sent.
  void SettleUpTo(int64_t timestamp);

  Core::ColonisationSaveData Capture() const;
  // Null empties both lists; a saved SettledTo of 0 or less keeps this service's own.
  void LoadFrom(const Core::ColonisationSaveData* saved);

 private:
  bool ServerDecides() const { return RemoteAuthority && RemoteAuthority(); }
  // Whether the slot still flies to, or stands at, the expedition's target: a recalled fleet
  // founds nothing.
  bool StillBound(const Core::ColonyExpeditionSaveData& expedition) const;
  void Resolve(Core::ColonyExpeditionSaveData expedition);
  Core::ColonyExpeditionOutcome Attempt(World::MapObject* site, const Core::WorldCoordinate& square,
                                        Core::ColonyExpeditionReport& report,
                                        const std::optional<std::string>& packedSettlementId);
  void ConsumeArk(int32_t slotIndex);
  void KeepLatestReports();

  Fleets::FleetAllocationService* fleets;
  Fleets::FleetTravelService* travel;
  const ColonyFoundingService* founding;
  SettlementRegistry* registry;
  WorldSource world;
  const Core::GameClock* clock;
  std::vector<Core::ColonyExpeditionSaveData> pending;
  std::vector<Core::ColonyExpeditionReport> reports;
  int64_t settledTo = 0;
  Engine::Event<const Core::ColonyExpeditionReport&> expeditionResolved;
};

}  // namespace QuarnHalvane::Settlements
