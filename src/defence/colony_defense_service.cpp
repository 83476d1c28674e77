/*
 * Keeps the health of the command centre, barrier and towers, and works out their other figures on
 * each call from the building levels and the reference warship. No maximum is cached, so a level
 * change shows at once. Carrying a damaged structure's share across such a change takes the maxima
 * read before it and RescaleTo after it. Setting, rescaling, loading and starting anew raise the
 * changed event once the new values are in place.
 */
#include "defence/colony_defense_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "defence/colony_defense_rules.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Defence {

namespace {

constexpr double Full = Core::ColonyDefenseSaveData::FullHealth;

// A value no arithmetic can use stands for a structure nobody damaged.
double Readable(double stored, const std::string& structure) {
  // Rejects NaN and both infinities, so the comparison with the highest maximum in LoadFrom works
  // on a real number.
  if (std::isfinite(stored)) return stored;
  Engine::ReportRepair("[Defense] The saved health of the " + structure + " is not a number; it loads as full.");
  return Full;
}

}  // namespace

ColonyDefenseService::ColonyDefenseService(const Core::GameDatabase* database,
                                           const Economy::BuildingManager* buildings)
    : database(database) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  // Both lambdas keep the pointer and ask the manager anew each time, so the manager must outlive
  // this service.
  commandCentreLevel = [buildings] { return buildings->CommandCenterLevel(); };
  buildingLevel = [buildings](std::string_view id, int32_t ordinal) { return LevelOf(*buildings, id, ordinal); };
  towerHealth.fill(Full);
}

ColonyDefenseService::ColonyDefenseService(const Core::GameDatabase* database, LevelFunction commandCentreLevel,
                                           BuildingLevelFunction buildingLevel)
    : database(database), commandCentreLevel(std::move(commandCentreLevel)), buildingLevel(std::move(buildingLevel)) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  // The parameter of the same name has been moved from by now, so the check has to go through the
  // member.
  if (!this->commandCentreLevel) throw Engine::ArgumentNullError("commandCentreLevel");
  if (!this->buildingLevel) throw Engine::ArgumentNullError("buildingLevel");
  towerHealth.fill(Full);
}

int32_t ColonyDefenseService::LevelOf(const Economy::BuildingManager& buildings, std::string_view buildingId,
                                      int32_t ordinal) {
  if (ordinal < 0) return 0;
  int32_t seen = 0;
  for (const Economy::BuildingInstance* building : buildings.GetAll()) {
    if (building->Definition().id != buildingId) continue;
    // Compares before counting: with levels 3, 5 and 2 of one kind, ordinal 1 passes over the 3
    // and returns 5. Tower health is stored under the same ordinal, so the two belong together
    // only while the list keeps its order.
    if (seen++ == ordinal) return building->Level();
  }
  return 0;
}

// A level of 0 counts as 1, so the centre has figures even when no such building is found.
int32_t ColonyDefenseService::CommandCentreLevel() const { return std::max(1, commandCentreLevel()); }

const Core::UnitDefinition* ColonyDefenseService::ReferenceUnit() const { return database->ReferenceWarship(); }

int32_t ColonyDefenseService::StructureReferenceTier(int32_t structureLevel) const {
  const Core::UnitDefinition* reference = ReferenceUnit();
  if (reference == nullptr) return 1;
  // At least tier 1, even if the warship reports no tier for this level.
  return std::max(1, reference->HighestTierAt(std::max(1, structureLevel)));
}

const Core::UnitTierData* ColonyDefenseService::TierLine(int32_t tier) const {
  const Core::UnitDefinition* reference = ReferenceUnit();
  return reference != nullptr ? reference->GetTier(std::max(1, tier)) : nullptr;
}

double ColonyDefenseService::TierHealth(int32_t structureLevel) const {
  const Core::UnitTierData* line = StructureTierLine(structureLevel);
  return line != nullptr ? line->health : 0;
}

// Tries each pair of levels instead of just the top ones, so the result holds even if a tier's
// health does not rise with the level. A centre with 2 levels and a tower with 3 make six pairs;
// the centre itself needs only two steps, as its own level is both numbers.
double ColonyDefenseService::HighestMaxHealth(const char* buildingId, double coefficient) const {
  const Core::BuildingDefinition* centre = database->CommandCenter();
  const Core::BuildingDefinition* structure = buildingId != nullptr ? database->GetBuilding(buildingId) : centre;
  const int32_t topCentre = centre != nullptr ? std::max(1, centre->MaxLevel()) : 1;
  const int32_t topStructure = structure != nullptr ? std::max(1, structure->MaxLevel()) : 1;
  double most = 0;
  for (int32_t level = 1; level <= topCentre; ++level) {
    // The command centre is its own structure; the others stand at any level beside it.
    const int32_t from = buildingId != nullptr ? 1 : level;
    const int32_t to = buildingId != nullptr ? topStructure : level;
    for (int32_t structureLevel = from; structureLevel <= to; ++structureLevel)
      most = std::max(most, ColonyDefenseRules::MaxHealth(level, coefficient, TierHealth(structureLevel)));
  }
  return most;
}

double ColonyDefenseService::CommandCentreMaxHealth() const {
  // The one level is used twice, for the march base and for the tier.
  const int32_t level = CommandCentreLevel();
  return ColonyDefenseRules::MaxHealth(level, ColonyDefenseRules::CommandCentreCoefficient, TierHealth(level));
}

double ColonyDefenseService::CommandCentreDefense() const {
  const int32_t level = CommandCentreLevel();
  const Core::UnitTierData* line = StructureTierLine(level);
  return ColonyDefenseRules::Defense(level, ColonyDefenseRules::CommandCentreCoefficient,
                                     line != nullptr ? line->defense : 0);
}

double ColonyDefenseService::CommandCentreCurrentHealth() const {
  return Stored(commandCentreHealth, CommandCentreMaxHealth());
}

int32_t ColonyDefenseService::BarrierLevel() const { return buildingLevel(BarrierBuildingId, 0); }

double ColonyDefenseService::BarrierMaxHealth() const {
  const int32_t level = BarrierLevel();
  if (level < 1) return 0;
  // The march base follows the command centre while the tier follows the barrier's own level, so
  // raising either building can move this maximum.
  return ColonyDefenseRules::MaxHealth(CommandCentreLevel(), ColonyDefenseRules::BarrierCoefficient, TierHealth(level));
}

double ColonyDefenseService::BarrierCurrentHealth() const {
  return BarrierIsBuilt() ? Stored(barrierHealth, BarrierMaxHealth()) : 0;
}

// The range check comes first, so the level function is not asked about an index outside the four
// towers.
int32_t ColonyDefenseService::TowerLevel(int32_t i) const { return InRange(i) ? buildingLevel(TowerBuildingId, i) : 0; }

double ColonyDefenseService::TowerMaxHealth(int32_t i) const {
  const int32_t level = TowerLevel(i);
  if (level < 1) return 0;
  return ColonyDefenseRules::MaxHealth(CommandCentreLevel(), ColonyDefenseRules::TowerCoefficient, TierHealth(level));
}

double ColonyDefenseService::TowerMaxAttack(int32_t i) const {
  const int32_t level = TowerLevel(i);
  if (level < 1) return 0;
  const Core::UnitTierData* line = StructureTierLine(level);
  return ColonyDefenseRules::MaxAttack(CommandCentreLevel(), ColonyDefenseRules::TowerCoefficient,
                                       line != nullptr ? line->attack : 0);
}

double ColonyDefenseService::TowerCurrentHealth(int32_t i) const {
  // Also guards the array access below, since an index out of range has level 0 and counts as not
  // built.
  if (!TowerIsBuilt(i)) return 0;
  return Stored(towerHealth[static_cast<size_t>(i)], TowerMaxHealth(i));
}

double ColonyDefenseService::TowerEffectiveAttack(int32_t i) const {
  // A tower with 1000 of 4000 health and a maximum attack of 800 strikes with 200. For an unbuilt
  // tower all three inputs are 0, and so is the result.
  return ColonyDefenseRules::EffectiveAttack(TowerMaxAttack(i), TowerCurrentHealth(i), TowerMaxHealth(i));
}

int32_t ColonyDefenseService::BuiltTowerCount() const {
  int32_t built = 0;
  for (int32_t i = 0; i < TowerCount; ++i)
    if (TowerIsBuilt(i)) ++built;
  return built;
}

double ColonyDefenseService::Clamp(double health, double max) {
  // NaN and negative values become 0. A negative result must not get out of here, because it would
  // be stored and then read as full health.
  if (!(health > 0)) return 0;
  return std::min(health, std::max(0.0, max));
}

void ColonyDefenseService::SetCommandCentreHealth(double health) {
  commandCentreHealth = Clamp(health, CommandCentreMaxHealth());
  changed.Raise();
}

void ColonyDefenseService::SetBarrierHealth(double health) {
  // Without a barrier the maximum is 0, so 0 is stored and the full marker is gone.
  barrierHealth = Clamp(health, BarrierMaxHealth());
  changed.Raise();
}

void ColonyDefenseService::SetTowerHealth(int32_t i, double health) {
  if (!InRange(i)) return;
  towerHealth[static_cast<size_t>(i)] = Clamp(health, TowerMaxHealth(i));
  changed.Raise();
}

void ColonyDefenseService::RescaleTo(double oldCommandCentreMax, double oldBarrierMax,
                                     const std::array<double, 4>& oldTowerMax) {
  // A negative value marks full health and stays as it is, since it follows the new maximum by
  // itself. A real value is rescaled: 300 of an old 400 becomes 450 of a new 600.
  if (commandCentreHealth >= 0)
    commandCentreHealth =
        ColonyDefenseRules::PreserveRatio(commandCentreHealth, oldCommandCentreMax, CommandCentreMaxHealth());
  if (barrierHealth >= 0)
    barrierHealth = ColonyDefenseRules::PreserveRatio(barrierHealth, oldBarrierMax, BarrierMaxHealth());
  for (int32_t i = 0; i < TowerCount; ++i) {
    double& stored = towerHealth[static_cast<size_t>(i)];
    if (stored >= 0)
      stored = ColonyDefenseRules::PreserveRatio(stored, oldTowerMax[static_cast<size_t>(i)], TowerMaxHealth(i));
  }
  changed.Raise();
}

// To be called before the levels change; afterwards it returns the new maxima and RescaleTo would
// see no difference.
std::array<double, 4> ColonyDefenseService::CaptureTowerMaxima() const {
  std::array<double, 4> maxima;
  for (int32_t i = 0; i < TowerCount; ++i) maxima[static_cast<size_t>(i)] = TowerMaxHealth(i);
  return maxima;
}

Core::ColonyDefenseSaveData ColonyDefenseService::Capture() const {
  Core::ColonyDefenseSaveData record;
  // The raw values are saved, full marker included, so an undamaged structure loads as full
  // whatever its level is by then.
  record.CommandCentreCurrentHealth = commandCentreHealth;
  record.BarrierCurrentHealth = barrierHealth;
  record.TowerCurrentHealth.assign(towerHealth.begin(), towerHealth.end());
  return record;
}

void ColonyDefenseService::LoadFrom(const Core::ColonyDefenseSaveData* record) {
  if (record == nullptr) {
    StartNew();
    return;
  }
  // A stored health may stand above today's maximum (a building since lost a level), but not
  // above the most the structure holds at any level the game data authors: that is no health
  // any game wrote, and it loads as full.
  auto heldToTheData = [this](double stored, const char* buildingId, double coefficient, const std::string& structure) {
    const double most = HighestMaxHealth(buildingId, coefficient);
    // The full marker is negative and the bound is never below 0, so it passes. Without a
    // reference warship the bound is 0, and any positive saved health loads as full.
    if (stored <= most) return stored;
    Engine::ReportRepair(fmt::format(
        "[Defense] The saved health {} of the {} is above the {} it can hold at any level; it loads as full.", stored,
        structure, most));
    return Full;
  };
  commandCentreHealth = heldToTheData(Readable(record->CommandCentreCurrentHealth, "command centre"), nullptr,
                                      ColonyDefenseRules::CommandCentreCoefficient, "command centre");
  barrierHealth = heldToTheData(Readable(record->BarrierCurrentHealth, "barrier"), BarrierBuildingId,
                                ColonyDefenseRules::BarrierCoefficient, "barrier");
  // Each restored entry is written to the same index of the four-element array, so there may be no
  // more than four.
  const auto towers = Core::RestoredTowerHealth(*record);
  for (size_t i = 0; i < towers.size(); ++i) {
    const std::string tower = "tower " + std::to_string(i);
    towerHealth[i] =
        heldToTheData(Readable(towers[i], tower), TowerBuildingId, ColonyDefenseRules::TowerCoefficient, tower);
  }
  // Starts where the restored towers end. Names count from 0, so a fifth saved value is reported
  // as tower 4.
  for (size_t i = towers.size(); i < record->TowerCurrentHealth.size(); ++i)
    Engine::ReportRepair("[Defense] The saved health of a tower " + std::to_string(i) +
                         " is dropped; a colony has four towers.");
  // Raised once at the end, so listeners find all structures loaded.
  changed.Raise();
}

void ColonyDefenseService::StartNew() {
  commandCentreHealth = Full;
  barrierHealth = Full;
  towerHealth.fill(Full);
  changed.Raise();
}

}  // namespace QuarnHalvane::Defence
