#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "captains/captain_allocation_source.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/garrison_save_data.h"
#include "engine/core/event.h"
#include "fleets/fleet_unit_request.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::Economy {
class BuildingManager;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Captains {
class CaptainAllocationService;
}

namespace QuarnHalvane::Defence {

enum class GarrisonResult : int32_t {
  Success = 0,
  UnknownUnit = 1,
  InvalidTier = 2,
  InvalidQuantity = 3,
  UnitNotEligible = 4,
  NotEnoughReady = 5,
  ExceedsCapacity = 6,
  UnknownCaptain = 7,
  CaptainNotOnRoster = 8,
  CaptainAlreadyAllocated = 9,
  CaptainAlreadyInGarrison = 10,
  NoCaptainSlot = 11,
  GarrisonEmpty = 12,
  CaptainNotAssigned = 13,
};

// The colony's standing defence: units taken out of the ready stock, within a march's tonnage,
// and up to three captains, the first leading. Captains join only a manned garrison, and an
// emptied garrison dismisses them. It is one of the places the captain allocation asks.
class GarrisonService final : public Captains::ICaptainAllocationSource {
 public:
  static constexpr const char* OwnerName = "garrison";

  // Throws Engine::ArgumentNullError naming "database", "units", "buildings" or
  // "captainAllocations". None is owned; all must outlive the service.
  GarrisonService(const Core::GameDatabase* database, Economy::UnitProductionService* units,
                  const Economy::BuildingManager* buildings,
                  const Captains::CaptainAllocationService* captainAllocations);

  const std::vector<Core::GarrisonUnitEntry>& Entries() const { return entries; }
  const std::vector<std::string>& Captains() const { return captains; }
  std::optional<std::string> LeaderCaptainId() const;
  std::vector<std::string> SupportCaptainIds() const;
  bool IsEmpty() const { return entries.empty(); }
  int64_t UnitCount() const;
  // The march capacity of the Command Centre's level, at least level 1.
  int32_t Capacity() const;
  double Tonnage() const { return TonnageOf(entries); }
  // Units the database does not define weigh nothing.
  double TonnageOf(std::span<const Core::GarrisonUnitEntry> lines) const;
  double RemainingCapacity() const;
  const Core::GarrisonUnitEntry* Find(std::string_view unitId, int32_t tier) const;
  int32_t CountOf(std::string_view unitId, int32_t tier) const;

  // The allocation source.
  Captains::CaptainOwnerKind OwnerKind() const override { return Captains::CaptainOwnerKind::Garrison; }
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override;

  // The request's lines become the garrison, the previous units going back to the ready stock.
  // Refused, nothing changes; InvalidQuantity also when the ready stock would pass 32 bits.
  GarrisonResult TrySetComposition(std::span<const Fleets::FleetUnitRequest> requested);
  GarrisonResult TryRelease();
  GarrisonResult TryAssignCaptain(std::string_view captainId);
  GarrisonResult TryRemoveCaptain(std::string_view captainId);

  // Counts merged by unit and tier in the order they first appear; the first failing line decides,
  // and a merged count past 32 bits is InvalidQuantity.
  GarrisonResult Normalise(std::span<const Fleets::FleetUnitRequest> requested,
                           std::vector<Core::GarrisonUnitEntry>& lines) const;

  Core::GarrisonSaveData Capture() const;
  // Stationed as saved, units unchecked against the database or capacity; a null roster is an
  // empty one. The roster must outlive the service. What the restore rules drop or change, and
  // a captain that a duty asked before the garrison holds, is dropped with a warning each.
  void LoadFrom(const Core::GarrisonSaveData* record, const Core::CaptainRosterSaveData* roster);
  void StartNew(const Core::CaptainRosterSaveData* roster);

  Engine::Event<>& Changed() { return changed; }

 private:
  void TakeRoster(const Core::CaptainRosterSaveData* roster);
  void ReturnUnits();

  const Core::GameDatabase* database;
  Economy::UnitProductionService* units;
  const Economy::BuildingManager* buildings;
  const Captains::CaptainAllocationService* captainAllocations;
  std::vector<Core::GarrisonUnitEntry> entries;
  std::vector<std::string> captains;
  Core::CaptainRosterSaveData emptyRoster;
  const Core::CaptainRosterSaveData* roster = &emptyRoster;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Defence
