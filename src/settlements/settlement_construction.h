#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/resource_amount.h"
#include "core/save/settlement_save_data.h"
#include "settlements/settlement_build_result.h"

namespace QuarnHalvane::Core {
class GameClock;
}

namespace QuarnHalvane::Settlements {

class Settlement;
class SettlementRegistry;

// Raises a settlement's buildings one level at a time along authored steps, paid from the
// settlement's own store. The raise itself then runs in the settlement's queue. It has no server
// switch: raises run locally in every mode.
class SettlementConstruction {
 public:
  // One authored raise: its duration and its cost.
  class Step {
   public:
    Step(int64_t seconds, std::vector<Core::ResourceAmount> cost) : seconds(seconds), cost(std::move(cost)) {}
    int64_t Seconds() const { return seconds; }
    const std::vector<Core::ResourceAmount>& Cost() const { return cost; }

   private:
    int64_t seconds;
    std::vector<Core::ResourceAmount> cost;
  };

  enum class AutomationState : int32_t {
    Disabled = 0,
    VipRequired = 1,
    Packed = 2,
    QueueBusy = 3,
    PriorityNotApproved = 4,
    // The state in which automation acts.
    NoEligibleStep = 5,
    Started = 6,
  };

  static constexpr int32_t AutomationVipLevel = 5;

  using VipLevelFunction = std::function<int32_t()>;
  using PriorityFunction = std::function<std::optional<Core::ColonyBuildingKind>(const Settlement&)>;

  // Neither is owned; without a VIP function automation is never open.
  SettlementConstruction(SettlementRegistry* registry, const Core::GameClock* clock, VipLevelFunction vipLevel);

  // A later step for the same kind and level replaces the earlier.
  void RegisterAuthoredStep(Core::ColonyBuildingKind kind, int32_t targetLevel, Step step);
  size_t StepCount() const { return steps.size(); }

  // The next level's step with the build-speed bonus applied; none for a null settlement or an
  // unauthored step.
  std::optional<Step> Quote(const Settlement* settlement, Core::ColonyBuildingKind kind) const;
  SettlementBuildResult CanRaise(const Settlement* settlement, Core::ColonyBuildingKind kind) const;
  // Costs are taken only once every check has passed.
  SettlementBuildResult TryRaiseAt(const Settlement* settlement, Core::ColonyBuildingKind kind, int64_t timestamp);
  SettlementBuildResult TryRaise(const Settlement* settlement, Core::ColonyBuildingKind kind);

  // The cost summed per resource id. False for no step, a step under a second, no cost, or an
  // entry without a resource or with a negative or non-finite amount.
  static bool Totals(const Step* step, std::map<std::string, double>& totals);

  AutomationState AutomationFor(const Settlement* settlement) const;
  // Starts the approved raise of every settlement whose automation is open, in registry order,
  // and asks the alliance's help with it. No priority is supplied anywhere yet, so this stays
  // dormant in the game until one is.
  void SettleAutomaticAt(int64_t timestamp);

  // Picks the building an automatic raise starts; absent keeps automation closed.
  PriorityFunction ApprovedPriority;

 private:
  SettlementBuildResult CanRaiseAt(const Settlement* settlement, Core::ColonyBuildingKind kind, int64_t now) const;

  SettlementRegistry* registry;
  const Core::GameClock* clock;
  VipLevelFunction vipLevel;
  std::map<std::pair<Core::ColonyBuildingKind, int32_t>, Step> steps;
};

}  // namespace QuarnHalvane::Settlements
