/*
 * Turns saved alliance records into a state the game can rebuild from, and maps those records to
 * and from JSON. The JsonFields tables name the members and give some numbers a range;
 * RestoredAlliance then applies the rules that need several members or outside data, on a copy, so
 * its input stays unchanged. Rank and State carry no range in the tables, so an undefined number
 * can reach RestoredAlliance, which reports it before replacing it.
 */
#include "core/save/alliance_save_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

constexpr Engine::Json::Range<int32_t> ResearchLevel{0, AllianceResearchSaveData::MaxLevel};

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

double TonnageOf(const std::vector<FleetUnitEntry>& units, const UnitTonnageLookup& tonnageOf) {
  double tonnage = 0;
  for (const FleetUnitEntry& unit : units) {
    // An empty lookup has to be caught here, since calling an empty std::function throws; without
    // a lookup the total is 0.
    if (!unit.UnitId || !tonnageOf) continue;
    const std::optional<double> each = tonnageOf(*unit.UnitId);
    if (!each) continue;
    // Each count becomes a double before the addition, so the sum cannot overflow the counts' own
    // type: 3 healthy and 2 damaged units of 10 each add 50.
    tonnage += *each * (static_cast<double>(unit.HealthyCount) + static_cast<double>(unit.DamagedCount));
  }
  return tonnage;
}

}  // namespace

AllianceSaveData RestoredAlliance(const AllianceSaveData& saved, const UnitTonnageLookup& tonnageOf) {
  AllianceSaveData alliance = saved;
  if (alliance.Rank < static_cast<int32_t>(AllianceRank::None) ||
      alliance.Rank > static_cast<int32_t>(AllianceRank::R5)) {
    Engine::ReportRepair(fmt::format("[AllianceService] Undefined alliance rank {0}; not a member.", alliance.Rank));
    alliance.Rank = static_cast<int32_t>(AllianceRank::None);
  }
  // An id that is absent or empty means no membership, whatever the rank says; this step reports
  // nothing.
  if (!HasText(alliance.AllianceId)) alliance.Rank = static_cast<int32_t>(AllianceRank::None);

  // Goes before the loop because the report there dereferences AllianceId, which is sure to hold
  // text only once these entries are gone.
  std::erase_if(alliance.Territories, [](const AllianceTerritorySaveData& t) { return !HasText(t.AllianceId); });
  for (AllianceTerritorySaveData& territory : alliance.Territories) {
    for (TerritoryStructureSaveData& structure : territory.Structures) {
      if (structure.State != static_cast<int32_t>(TerritoryStructureState::UnderConstruction) &&
          structure.State != static_cast<int32_t>(TerritoryStructureState::Active)) {
        Engine::ReportRepair(
            fmt::format("[AllianceService] Structure of {0} at sector {1},{2} has an undefined state {3}; it is under "
                        "construction.",
                        *territory.AllianceId, structure.SectorColumn, structure.SectorRow, structure.State));
        structure.State = static_cast<int32_t>(TerritoryStructureState::UnderConstruction);
      }
      // Replaces whatever tonnage was saved, so a structure without supporting units ends at 0.
      structure.SupportTonnage = TonnageOf(structure.SupportUnits, tonnageOf);
    }
  }

  if (alliance.Research) {
    AllianceResearchSaveData& research = *alliance.Research;
    research.Level = std::clamp(research.Level, 0, AllianceResearchSaveData::MaxLevel);
    // Works on the clamped Level: 2 with an ActiveLevel of 3 is kept, 2 with 4 is not. A saved
    // Level of 6 with an ActiveLevel of 5 is clamped to 4, where 5 would pass as the next level
    // but for the MaxLevel test.
    const bool next = research.Level < AllianceResearchSaveData::MaxLevel && research.ActiveLevel == research.Level + 1;
    if (!next) {
      research.ActiveLevel = 0;
      research.CompletesAt = 0;
    }
  }
  return alliance;
}

const Engine::Json::RecordFields<TerritoryStructureSaveData>& JsonFields(
    Engine::Json::Tag<TerritoryStructureSaveData>) {
  using D = TerritoryStructureSaveData;
  // Built on the first call and shared by later ones, which is why a reference can be returned.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("SectorColumn", &D::SectorColumn)
                                 .Field("SectorRow", &D::SectorRow)
                                 .Field("IsHeadquarters", &D::IsHeadquarters)
                                 .Field("PointsAccrued", &D::PointsAccrued, SaveBounds::Amount)
                                 .Field("SupportTonnage", &D::SupportTonnage, SaveBounds::Amount)
                                 .Field("PlacedAt", &D::PlacedAt, SaveBounds::Time)
                                 .Field("LastWorkedAt", &D::LastWorkedAt, SaveBounds::Time)
                                 .Field("State", &D::State)
                                 .Field("SupportUnits", &D::SupportUnits);
  return fields;
}

const Engine::Json::RecordFields<AllianceTerritorySaveData>& JsonFields(Engine::Json::Tag<AllianceTerritorySaveData>) {
  using D = AllianceTerritorySaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("AllianceId", &D::AllianceId)
                                 .Field("TowerLimit", &D::TowerLimit, SaveBounds::Count)
                                 .Field("Structures", &D::Structures);
  return fields;
}

const Engine::Json::RecordFields<AllianceResearchSaveData>& JsonFields(Engine::Json::Tag<AllianceResearchSaveData>) {
  using D = AllianceResearchSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Level", &D::Level, ResearchLevel)
                                 .Field("ActiveLevel", &D::ActiveLevel, ResearchLevel)
                                 .Field("CompletesAt", &D::CompletesAt, SaveBounds::Time);
  return fields;
}

const Engine::Json::RecordFields<AllianceSaveData>& JsonFields(Engine::Json::Tag<AllianceSaveData>) {
  using D = AllianceSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("LocalDisplayName", &D::LocalDisplayName)
                                 .Field("AllianceId", &D::AllianceId)
                                 .Field("Rank", &D::Rank)
                                 .Field("SettledTo", &D::SettledTo, SaveBounds::Time)
                                 .Field("Territories", &D::Territories)
                                 .Field("Research", &D::Research);
  return fields;
}

}  // namespace QuarnHalvane::Core
