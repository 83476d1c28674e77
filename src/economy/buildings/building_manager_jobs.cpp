/*
 * Starts sub-unit jobs and overdrives, and shortens jobs that already run. The Can methods are
 * const and answer the first failing check; the Try method beside each asks again, settles
 * production, pays and then makes the change. The tick comes before the change so that output up
 * to now is counted under the old conditions. Speed-ups settle and complete finished jobs first,
 * move the end of the one job whose target level and start match the request, and then complete
 * again. The manager's building list, inventory, clock and modifier service are shared by these
 * steps.
 */
#include "economy/buildings/building_manager_jobs.h"

#include <algorithm>
#include <limits>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/production_modifier.h"
#include "core/research_definition.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/construction_prologue.h"
#include "economy/production/building_production.h"
#include "economy/production/modifier_service.h"
#include "economy/production/resource_inventory.h"

namespace QuarnHalvane::Economy {

using Core::BuildingLevelData;
using Core::ConstructionState;
using Core::Countdown;
using Core::SubUnitLevelData;

namespace {

// From the fourth sub-unit on, the kind's sub-unit research decides.
constexpr int32_t FreeSubUnits = 3;
// Below this level a kind that has such research is refused whatever its bonus is.
constexpr int32_t SubUnitResearchBuildingLevel = 21;
// Compared with >=, so a bonus of 1.0 passes with room for float rounding while 0.98 fails.
constexpr float SubUnitResearchBonus = 0.99f;

// Tests against the limit before adding, because signed overflow is undefined in C++. With b = 10
// and a five below the maximum, a > max - 10 holds and the maximum comes back.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
  return a + b;
}

// Seconds off the end, never before now.
int64_t EarlierEnd(int64_t end, int64_t now, int64_t seconds) {
  // Comparing the time left with seconds first means the subtraction cannot land before now: with
  // end 1400 and now 1000, 100 seconds give 1300, and 400 or more give 1000.
  if (end <= now || end - now <= seconds) return now;
  return end - seconds;
}

}  // namespace

// A level 4 building "m1" whose countdown started at 900 gives "building:m1:5:900". The level is
// widened before the + 1, so the sum cannot overflow 32 bits.
std::string BuildingJobKey(const BuildingInstance& building) {
  return "building:" + building.UniqueId() + ":" + std::to_string(int64_t{building.Level()} + 1) + ":" +
         std::to_string(building.ConstructionCountdown().StartTimestamp());
}

// The index keeps two sub-units of one building apart even when both head for the same level and
// started in the same second.
std::string SubUnitJobKey(const BuildingInstance& building, const SubUnitInstance& subUnit) {
  return "subunit:" + building.UniqueId() + ":" + std::to_string(subUnit.Index()) + ":" +
         std::to_string(int64_t{subUnit.Level()} + 1) + ":" + std::to_string(subUnit.Countdown().StartTimestamp());
}

// The outer max has the last word, so an end before start becomes start, a job of no length. The
// saturating sum keeps a start near the 64-bit maximum from overflowing.
int64_t JobEndWithinLimit(int64_t start, int64_t end) {
  return std::max(start, std::min(end, SaturatingAdd(start, BuildingManager::MaxJobSeconds)));
}

// ---------------------------------------------------------------------------------------------
// Sub-units

bool BuildingManager::SubUnitResearchMet(const BuildingInstance& building) const {
  // Two cases answer true before any level or bonus is read: no research of the current catalogue
  // is loaded, or none of it is a milestone for this kind.
  const std::vector<const Core::ResearchDefinition*>& all = database->Research();
  const auto current = [](const Core::ResearchDefinition* research) {
    return research->catalogueVersion == Core::ResearchDefinition::CurrentCatalogueVersion;
  };
  if (std::none_of(all.begin(), all.end(), current)) return true;
  const std::string& kind = building.Definition().id;
  auto found = std::find_if(all.begin(), all.end(), [&](const Core::ResearchDefinition* research) {
    return current(research) && research->milestone && research->requiredBuildingId == kind;
  });
  if (found == all.end()) return true;
  if (building.Level() < SubUnitResearchBuildingLevel) return false;
  const Core::ResearchLevelData* first = (*found)->GetLevel(1);
  // Both the first level and its filter may be null, so each is tested before the id is read.
  const std::string resourceId =
      first != nullptr && first->resourceFilter != nullptr ? first->resourceFilter->id : std::string();
  // The gate reads the modifiers in force now, not a record of finished research, so it opens only
  // while a large enough bonus is present.
  const float bonus = productionSystem->ModifierService().GetAdditive(
      Core::ModifierTarget::FourthResourceUnit, clock->Now(), resourceId, Core::ModifierQuery::None());
  return bonus >= SubUnitResearchBonus;
}

// Find must return this very object, so an instance the manager does not hold is refused even if
// its id looks right.
BuildingActionResult BuildingManager::CanAddSubUnit(const BuildingInstance* building) const {
  if (building == nullptr || Find(building->UniqueId()) != building || !building->UsesSubUnits())
    return BuildingActionResult::UnknownDefinition;
  // The building's own upgrade does not hold a new sub-unit back; its first construction does.
  if (!building->IsBuilt() || building->State() == ConstructionState::UnderConstruction)
    return BuildingActionResult::AlreadyBusy;
  // Asked before the limit: a full building with no builder free answers NoFreeBuilder.
  if (!HasFreeBuilder()) return BuildingActionResult::NoFreeBuilder;
  const int32_t held = static_cast<int32_t>(building->SubUnits().size());
  // Sub-units still under construction are in held too. With three held, the next one is the
  // fourth and needs the research.
  if (held >= building->MaxSubUnits()) return BuildingActionResult::InstanceLimitReached;
  if (held >= FreeSubUnits && !SubUnitResearchMet(*building)) return BuildingActionResult::PrerequisiteNotMet;
  // TryAddSubUnit dereferences this same record without a test and relies on this answer.
  const SubUnitLevelData* first = building->Definition().GetSubUnitLevel(1);
  if (first == nullptr) return BuildingActionResult::UnknownDefinition;
  // Adding pays the authored cost: the discount is for upgrades.
  if (!Funded(building->Definition().id, PrologueWork::SubUnit, 1) && !inventory->CanAfford(first->upgradeCost))
    return BuildingActionResult::CannotAfford;
  return BuildingActionResult::Success;
}

// Payment comes before AddSubUnit, so a refusal at any step leaves no unpaid sub-unit behind.
bool BuildingManager::TryAddSubUnit(BuildingInstance* building) {
  if (CanAddSubUnit(building) != BuildingActionResult::Success) return false;
  // The check above was made before this tick. Work done while production settles may take the
  // builder, so the count is read again afterwards.
  productionSystem->Tick();
  if (!HasFreeBuilder()) return false;
  const SubUnitLevelData& first = *building->Definition().GetSubUnitLevel(1);
  const std::string& id = building->Definition().id;
  // Before paying, so that a route allowance about to be used still sets the time.
  const int64_t duration = JobDuration(id, PrologueWork::SubUnit, 1, first.constructionTimeSeconds);
  // The last step that can refuse. The earlier price check was only a forecast, as the stock may
  // have changed during the tick.
  if (!Pay(id, PrologueWork::SubUnit, 1, first.upgradeCost)) return false;
  building->AddSubUnit().StartConstruction(Countdown::StartingNow(clock, std::max<int64_t>(0, duration)));
  building->MarkDirty();
  // Raised last, so listeners find the sub-unit already paid for and running.
  buildingChanged.Raise(*building);
  return true;
}

// The building's own state is not asked about, so its running upgrade does not matter. A building
// at level 0 is still refused by the level comparison, since the target is at least 1.
BuildingActionResult BuildingManager::CanUpgradeSubUnit(const BuildingInstance* building, int32_t index) const {
  if (building == nullptr || Find(building->UniqueId()) != building || !building->UsesSubUnits())
    return BuildingActionResult::UnknownDefinition;
  const SubUnitInstance* subUnit = building->GetSubUnit(index);
  if (subUnit == nullptr) return BuildingActionResult::UnknownDefinition;
  if (subUnit->IsBusy()) return BuildingActionResult::AlreadyBusy;
  if (!HasFreeBuilder()) return BuildingActionResult::NoFreeBuilder;
  const int32_t target = subUnit->Level() + 1;
  const SubUnitLevelData* next = building->Definition().GetSubUnitLevel(target);
  if (next == nullptr) return BuildingActionResult::MaxLevelReached;
  // A sub-unit never rises above its building.
  if (building->Level() < target) return BuildingActionResult::BuildingLevelTooLow;
  if (Funded(building->Definition().id, PrologueWork::SubUnit, target)) return BuildingActionResult::Success;
  // The same discounted list that TryUpgradeSubUnit hands to Pay, so check and payment agree on
  // the price.
  if (!inventory->CanAfford(UpgradeCost(next->upgradeCost))) return BuildingActionResult::CannotAfford;
  return BuildingActionResult::Success;
}

bool BuildingManager::TryUpgradeSubUnit(BuildingInstance* building, int32_t index) {
  if (CanUpgradeSubUnit(building, index) != BuildingActionResult::Success) return false;
  productionSystem->Tick();
  if (!HasFreeBuilder()) return false;
  SubUnitInstance& subUnit = *building->GetSubUnit(index);
  const int32_t target = subUnit.Level() + 1;
  const SubUnitLevelData& next = *building->Definition().GetSubUnitLevel(target);
  const std::string& id = building->Definition().id;
  // Worked out before Pay, which may use up the allowance that sets the time.
  const int64_t duration = JobDuration(id, PrologueWork::SubUnit, target, next.constructionTimeSeconds);
  if (!Pay(id, PrologueWork::SubUnit, target, UpgradeCost(next.upgradeCost))) return false;
  // The level rises on completion, which is why the job key counts Level() + 1.
  subUnit.StartUpgrade(Countdown::StartingNow(clock, std::max<int64_t>(0, duration)));
  building->MarkDirty();
  buildingChanged.Raise(*building);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Overdrive

BuildingActionResult BuildingManager::CanActivateOverdrive(const BuildingInstance* building) const {
  if (building == nullptr || Find(building->UniqueId()) != building) return BuildingActionResult::UnknownDefinition;
  // An upgrade and a running overdrive do not hold it back.
  if (!building->IsBuilt() || building->State() == ConstructionState::UnderConstruction)
    return BuildingActionResult::AlreadyBusy;
  // The IsBuilt check has to come first, because this level data is read without a null test.
  const BuildingLevelData* current = building->CurrentLevelData();
  if (!current->HasOverdrive()) return BuildingActionResult::UnknownDefinition;
  // No builder is asked for: an overdrive is a timed modifier, not a job.
  if (!inventory->CanAfford(current->overdriveActivationCost)) return BuildingActionResult::CannotAfford;
  return BuildingActionResult::Success;
}

bool BuildingManager::TryActivateOverdrive(BuildingInstance* building) {
  if (CanActivateOverdrive(building) != BuildingActionResult::Success) return false;
  // Output earned so far counts without the boost.
  productionSystem->Tick();
  const BuildingLevelData& current = *building->CurrentLevelData();
  // Spends from the inventory directly instead of through Pay, so a route allowance does not cover
  // an overdrive.
  if (!inventory->TrySpend(current.overdriveActivationCost)) return false;
  // The end is counted from here. A 3600 s overdrive started at 900 ends at 4500; started again at
  // 1500 it ends at 5100, and the old remainder is not added.
  const int64_t now = clock->Now();
  // Replaces an earlier entry of the same source, so a second start runs the full time from now.
  productionSystem->ModifierService().Add(
      Core::ProductionModifier(building->UniqueId(), current.overdriveMultiplier,
                               SaturatingAdd(now, std::max<int64_t>(0, current.overdriveDurationSeconds)),
                               Core::ModifierTarget::ResourceProduction, "", Core::ModifierOperation::Multiplicative,
                               Core::ModifierScope::None(), 0));
  buildingChanged.Raise(*building);
  return true;
}

// Looks the entry up by source id, which TryActivateOverdrive sets to the building's unique id;
// changing one side means changing the other.
int64_t BuildingManager::OverdriveRemainingSeconds(const BuildingInstance* building) const {
  if (building == nullptr) return 0;
  const int64_t now = clock->Now();
  for (const Core::ProductionModifier& modifier : productionSystem->ModifierService().All()) {
    // The activity test keeps an expired entry that is still listed from giving a negative time.
    if (modifier.SourceId() == building->UniqueId() && modifier.IsActiveAt(now)) return modifier.EndTimestamp() - now;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Speed-ups

void BuildingManager::SettleForSpeedUp() {
  // A job whose time is up completes here, before any request is matched. Its level has then
  // risen, so a request for it no longer fits.
  productionSystem->Tick();
  CompleteFinishedConstructions();
}

// Target level and start are the last two parts of the job key. Both must fit, so a request made
// for an earlier job cannot shorten a later one.
bool BuildingManager::TrySpeedUp(std::string_view instanceId, int32_t targetLevel, int64_t startedAt, int64_t seconds) {
  SettleForSpeedUp();
  auto found = std::find_if(buildings.begin(), buildings.end(),
                            [instanceId](const BuildingInstance* b) { return b->UniqueId() == instanceId; });
  if (found == buildings.end()) return false;
  BuildingInstance& building = **found;
  const Countdown& countdown = building.ConstructionCountdown();
  // Seconds below 1 are refused because a negative value would push the end later.
  if (!building.IsBusy() || seconds < 1 || int64_t{targetLevel} != int64_t{building.Level()} + 1 ||
      countdown.StartTimestamp() != startedAt)
    return false;
  const int64_t now = clock->Now();
  // Only the end moves. The start stays, so the same key still names the job for a further
  // speed-up.
  building.RescheduleJob(EarlierEnd(countdown.EndTimestamp(), now, seconds));
  ++buildingChanges;
  // A job whose end has reached now completes within this call, so the event below already shows
  // the new level.
  CompleteFinishedConstructions();
  buildingChanged.Raise(building);
  return true;
}

bool BuildingManager::TrySpeedUpSubUnit(std::string_view instanceId, int32_t index, int32_t targetLevel,
                                        int64_t startedAt, int64_t seconds) {
  SettleForSpeedUp();
  BuildingInstance* building = Find(instanceId);
  // An unknown building and an unknown index both end as a null here and share one refusal.
  SubUnitInstance* subUnit = building != nullptr ? building->GetSubUnit(index) : nullptr;
  if (subUnit == nullptr) return false;
  const Countdown& countdown = subUnit->Countdown();
  // The sub-unit's own level counts, not the building's: an area at level 1 needs target 2 even in
  // a level 4 building.
  if (!subUnit->IsBusy() || seconds < 1 || int64_t{targetLevel} != int64_t{subUnit->Level()} + 1 ||
      countdown.StartTimestamp() != startedAt)
    return false;
  const int64_t now = clock->Now();
  subUnit->RescheduleJob(EarlierEnd(countdown.EndTimestamp(), now, seconds));
  // The sub-unit was changed directly, so its building is marked here.
  building->MarkDirty();
  ++buildingChanges;
  CompleteFinishedConstructions();
  buildingChanged.Raise(*building);
  return true;
}

}  // namespace QuarnHalvane::Economy
