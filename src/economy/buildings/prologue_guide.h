#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "economy/buildings/building_action_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingInstance;
class BuildingManager;
class IConstructionPrologue;

// The opening route the guide card leads the player through: sixteen construction steps, and
// for the current one whether it is done, how long is left, whether it can start now and
// whether the game pays for it. It reads the colony through the building manager and the
// route's support; what it needs of the session comes as hooks. Main thread only.
class PrologueGuide {
 public:
  struct Step {
    std::string BuildingId;
    // The building level to reach, or for a sub-unit step the number of built sub-units.
    int32_t Target = 0;
    bool SubUnits = false;

    // "MetalMine:level:2", or "MetalMine:areas:2" for a sub-unit step.
    std::string Key() const;
  };

  // What starting a step asks of the session. Empty hooks: saving is never blocked, the tick
  // only completes due constructions, nothing is saved, and sub-unit steps cannot start.
  struct SessionHooks {
    std::function<bool()> SavingBlocked;
    // One simulation tick, so that due completions land before the step is judged.
    std::function<void()> RunTick;
    std::function<void()> Save;
    // The building rules for adding a sub-unit to the building, and the action itself.
    std::function<BuildingActionResult(const BuildingInstance&)> CanAddSubUnit;
    std::function<bool(BuildingInstance&)> TryAddSubUnit;
  };

  // Throws Engine::ArgumentError naming the first null one of database, buildings, prologue and
  // clock. None is owned; all must outlive the guide.
  PrologueGuide(const Core::GameDatabase* database, BuildingManager* buildings, const IConstructionPrologue* prologue,
                const Core::GameClock* clock, SessionHooks hooks = {});

  // The route, in order.
  static std::span<const Step> Steps();

  // The first building of the step's kind, or null.
  BuildingInstance* Building(const Step& step) const;
  bool Complete(const Step& step) const;
  // Complete steps, in any order.
  int32_t CompletedCount() const;
  // The first step that is not complete; -1 while the prologue does not run or when all are.
  int32_t CurrentIndex() const;
  // Seconds until the step's running job ends; 0 when nothing of it runs.
  int64_t Remaining(const Step& step) const;
  // The building rules' answer to doing the step now.
  BuildingActionResult Verdict(const Step& step) const;
  bool Funded(const Step& step) const;
  // The step's time before construction speed: the route's fixed time while funded, else the
  // authored one; 0 when the data has no such level.
  int64_t Duration(const Step& step) const;
  // Starts the current step when its key is the expected one (so a stale card starts nothing),
  // nothing of it runs and the rules allow it; then saves.
  bool TryStart(std::string_view expectedKey);

 private:
  const Core::GameDatabase* database;
  BuildingManager* buildings;
  const IConstructionPrologue* prologue;
  const Core::GameClock* clock;
  SessionHooks hooks;
};

}  // namespace QuarnHalvane::Economy
