/*
 * Walks the colony along a fixed list of construction steps and starts the current one on request.
 * No progress is stored: each query finds the step's building anew in the manager and compares its
 * level or sub-units with the target, so the answers follow changes made elsewhere. Funding and
 * fixed times come from the prologue, with the game data as fallback for the time. TryStart ties
 * these together: it settles due jobs, finds the current step, checks it, and lets the manager or
 * a hook do the work.
 */
#include "economy/buildings/prologue_guide.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/construction_prologue.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Economy {
namespace {

PrologueGuide::Step Level(const char* buildingId, int32_t target) {
  return PrologueGuide::Step{buildingId, target, false};
}

// The order is the order the player is led in, as CurrentIndex picks the first incomplete entry.
// Each step also has a row in PrologueSupport's table; a step added here without one would come
// out unfunded. The array is static, so spans and references into it stay valid.
const std::array<PrologueGuide::Step, 16>& Route() {
  static const std::array<PrologueGuide::Step, 16> route = {
      Level("VoidReactor", 1), Level("MetalMine", 1),      Level("WaterFacility", 1), Level("CommandCenter", 2),
      Level("VoidReactor", 2), Level("IonexExtractor", 1), Level("MetalMine", 2),     Level("CommandCenter", 3),
      Level("MetalMine", 3),   Level("CommandCenter", 4),  Level("MetalMine", 4),     Level("VoidBarrier", 1),
      Level("VoidBarrier", 2), Level("VoidBarrier", 3),    Level("VoidBarrier", 4),   Level("CommandCenter", 5),
  };
  return route;
}

int32_t BuiltSubUnits(const BuildingInstance& building) {
  return static_cast<int32_t>(std::count_if(building.SubUnits().begin(), building.SubUnits().end(),
                                            [](const SubUnitInstance& subUnit) { return subUnit.Level() >= 1; }));
}

PrologueWork WorkOf(const PrologueGuide::Step& step) {
  return step.SubUnits ? PrologueWork::SubUnit : PrologueWork::Building;
}

// A sub-unit step is paid as the first level of the next sub-unit.
int32_t FundedLevelOf(const PrologueGuide::Step& step) { return step.SubUnits ? 1 : step.Target; }

}  // namespace

// Identifies a step to the caller and does not look up funding: PrologueSupport::KeyFor writes
// another form, "MetalMine:0:2" against "MetalMine:level:2" here.
std::string PrologueGuide::Step::Key() const {
  return BuildingId + (SubUnits ? ":areas:" : ":level:") + std::to_string(Target);
}

PrologueGuide::PrologueGuide(const Core::GameDatabase* database, BuildingManager* buildings,
                             const IConstructionPrologue* prologue, const Core::GameClock* clock, SessionHooks hooks)
    : database(database), buildings(buildings), prologue(prologue), clock(clock), hooks(std::move(hooks)) {
  if (database == nullptr) throw Engine::ArgumentError("database", "The guide needs the game data.");
  if (buildings == nullptr) throw Engine::ArgumentError("buildings", "The guide needs the building manager.");
  if (prologue == nullptr) throw Engine::ArgumentError("prologue", "The guide needs the route's support.");
  if (clock == nullptr) throw Engine::ArgumentError("clock", "The guide needs the game clock.");
}

std::span<const PrologueGuide::Step> PrologueGuide::Steps() { return Route(); }

// With two buildings of a kind, the first in the manager's order decides for the level, the
// remaining time and the upgrade alike.
BuildingInstance* PrologueGuide::Building(const Step& step) const {
  for (BuildingInstance* building : buildings->GetAll())
    if (building->Definition().id == step.BuildingId) return building;
  return nullptr;
}

bool PrologueGuide::Complete(const Step& step) const {
  const BuildingInstance* building = Building(step);
  if (building == nullptr) return false;
  // At least the target is enough, so a mine at level 3 completes the steps for levels 1, 2 and 3
  // at once.
  return (step.SubUnits ? BuiltSubUnits(*building) : building->Level()) >= step.Target;
}

int32_t PrologueGuide::CompletedCount() const {
  const std::span<const Step> steps = Steps();
  return static_cast<int32_t>(
      std::count_if(steps.begin(), steps.end(), [this](const Step& step) { return Complete(step); }));
}

// Looks for the first gap, which can lie before steps already done: with steps 0 and 2 complete
// this gives 1, while CompletedCount gives 2.
int32_t PrologueGuide::CurrentIndex() const {
  if (!prologue->IsActive()) return -1;
  const std::span<const Step> steps = Steps();
  for (size_t index = 0; index < steps.size(); ++index)
    if (!Complete(steps[index])) return static_cast<int32_t>(index);
  return -1;
}

int64_t PrologueGuide::Remaining(const Step& step) const {
  const BuildingInstance* building = Building(step);
  if (building == nullptr) return 0;
  // A job of the building itself comes first, also for a sub-unit step. The floor of 0 covers a
  // countdown that has run out but is not completed yet.
  if (building->IsBusy()) return std::max<int64_t>(0, building->ConstructionCountdown().RemainingSeconds(*clock));
  if (!step.SubUnits) return 0;
  // Several sub-units can be under way; with 20 s and 45 s left the answer is 45.
  int64_t longest = 0;
  for (const SubUnitInstance& subUnit : building->SubUnits())
    if (subUnit.IsBusy()) longest = std::max(longest, subUnit.Countdown().RemainingSeconds(*clock));
  return longest;
}

BuildingActionResult PrologueGuide::Verdict(const Step& step) const {
  BuildingInstance* building = Building(step);
  if (step.SubUnits) {
    // Calling an empty std::function throws, so the hook is tested before it is used.
    if (building == nullptr || !hooks.CanAddSubUnit) return BuildingActionResult::UnknownDefinition;
    return hooks.CanAddSubUnit(*building);
  }
  // The target is not passed on, so this judges the next level. It fits the current step because
  // the route raises each building one level at a time.
  if (building != nullptr) return buildings->CanUpgrade(building);
  return buildings->CanBuild(database->GetBuilding(step.BuildingId));
}

bool PrologueGuide::Funded(const Step& step) const {
  return prologue->Covers(step.BuildingId, WorkOf(step), FundedLevelOf(step));
}

int64_t PrologueGuide::Duration(const Step& step) const {
  const int64_t fixed = prologue->SecondsFor(step.BuildingId, WorkOf(step), FundedLevelOf(step));
  // A negative value means not funded, so a fixed time of 0 would still count. MetalMine level 2
  // takes 20 s while its allowance lasts and the authored time once it is consumed.
  if (fixed >= 0) return fixed;
  const Core::BuildingDefinition* definition = database->GetBuilding(step.BuildingId);
  if (definition == nullptr) return 0;
  if (step.SubUnits) {
    return definition->subUnitLevels.empty() ? 0 : definition->subUnitLevels.front().constructionTimeSeconds;
  }
  const Core::BuildingLevelData* level = definition->GetLevel(step.Target);
  return level == nullptr ? 0 : level->constructionTimeSeconds;
}

bool PrologueGuide::TryStart(std::string_view expectedKey) {
  // Comes before the tick, so a blocked session is left unchanged.
  if (hooks.SavingBlocked && hooks.SavingBlocked()) return false;
  if (hooks.RunTick) {
    hooks.RunTick();
  } else {
    buildings->CompleteFinishedConstructions();
  }
  // Must follow the tick: a job that just ended completes its step, and the index moves on to the
  // next. A card still showing the old step then fails the key check below.
  const int32_t index = CurrentIndex();
  if (index < 0) return false;
  const Step& step = Steps()[static_cast<size_t>(index)];
  if (step.Key() != expectedKey || Remaining(step) != 0 || Verdict(step) != BuildingActionResult::Success) return false;
  BuildingInstance* building = Building(step);
  bool started = false;
  if (step.SubUnits) {
    started = building != nullptr && hooks.TryAddSubUnit && hooks.TryAddSubUnit(*building);
  } else if (building != nullptr) {
    started = buildings->TryStartUpgrade(building);
  } else {
    started = buildings->TryStartConstruction(database->GetBuilding(step.BuildingId)) != nullptr;
  }
  if (!started) return false;
  // Reached after a successful start; the refusals above return without saving, even though the
  // tick has already run.
  if (hooks.Save) hooks.Save();
  return true;
}

}  // namespace QuarnHalvane::Economy
