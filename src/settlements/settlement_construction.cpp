/*
 * Prices, checks and starts building raises. Quote finds the step for the next level and shortens
 * it by the build-speed bonus, Totals vets and sums its cost, CanRaiseAt runs the checks in a
 * fixed order, and TryRaiseAt then spends and fills the settlement's queue. SettleAutomaticAt
 * sends settlements that AutomationFor finds open down the same path. Steps must be registered
 * before a quote can find them, and nothing here completes a raise.
 */
#include "settlements/settlement_construction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_clock.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_definition.h"
#include "settlements/settlement.h"
#include "settlements/settlement_registry.h"

namespace QuarnHalvane::Settlements {

SettlementConstruction::SettlementConstruction(SettlementRegistry* registry, const Core::GameClock* clock,
                                               VipLevelFunction vipLevel)
    : registry(registry), clock(clock), vipLevel(std::move(vipLevel)) {}

void SettlementConstruction::RegisterAuthoredStep(Core::ColonyBuildingKind kind, int32_t targetLevel, Step step) {
  // Step has no default constructor, so assigning through operator[] would not compile.
  steps.insert_or_assign({kind, targetLevel}, std::move(step));
}

std::optional<SettlementConstruction::Step> SettlementConstruction::Quote(const Settlement* settlement,
                                                                          Core::ColonyBuildingKind kind) const {
  if (settlement == nullptr) return std::nullopt;
  const auto found = steps.find({kind, settlement->LevelOf(kind) + 1});
  if (found == steps.end()) return std::nullopt;
  const Step& authored = found->second;
  // Returned before the one-second floor below, so a free row stays at 0 seconds and Totals
  // refuses to let it be raised.
  if (authored.Seconds() == 0) return Step(0, authored.Cost());
  double bonus = settlement->Bonus(Core::ModifierTarget::ColonyBuildSpeed);
  // A broken bonus must neither stretch a raise nor make it instant.
  if (!std::isfinite(bonus) || bonus < 0) bonus = 0;
  // Rounded up: 965 seconds at a bonus of 0.5 come to 643.3 and are quoted as 644.
  const double seconds = std::ceil(static_cast<double>(authored.Seconds()) / (1.0 + bonus));
  return Step(std::max<int64_t>(1, static_cast<int64_t>(seconds)), authored.Cost());
}

// After a refusal the map may still hold sums of the entries read so far, so use it only when the
// result is true.
bool SettlementConstruction::Totals(const Step* step, std::map<std::string, double>& totals) {
  totals.clear();
  if (step == nullptr || step->Seconds() < 1 || step->Cost().empty()) return false;
  for (const Core::ResourceAmount& entry : step->Cost()) {
    if (entry.resource == nullptr || !std::isfinite(entry.amount) || entry.amount < 0) return false;
    double& sum = totals[entry.resource->id];
    // Entries of one resource are added before the store is consulted; two entries of 3 against a
    // store of 5 would each pass alone.
    sum += entry.amount;
    if (!std::isfinite(sum)) return false;
  }
  return true;
}

SettlementBuildResult SettlementConstruction::CanRaise(const Settlement* settlement,
                                                       Core::ColonyBuildingKind kind) const {
  return CanRaiseAt(settlement, kind, clock == nullptr ? 0 : clock->Now());
}

SettlementBuildResult SettlementConstruction::CanRaiseAt(const Settlement* settlement, Core::ColonyBuildingKind kind,
                                                         int64_t now) const {
  // Compares addresses, so a copy with the same id is refused: its levels and store may no longer
  // match the registry's settlement.
  if (settlement == nullptr || registry == nullptr || registry->ById(settlement->SettlementId()) != settlement) {
    return SettlementBuildResult::SettlementUnavailable;
  }
  if (const SettlementBuildResult own = settlement->CanRaise(kind); own != SettlementBuildResult::Success) return own;
  const std::optional<Step> quote = Quote(settlement, kind);
  std::map<std::string, double> totals;
  if (!quote || !Totals(&*quote, totals)) return SettlementBuildResult::CostNotAuthored;
  // Keeps now + seconds within int64_t. The now > 0 test comes first because subtracting a
  // negative now from the maximum would itself overflow.
  if (now > 0 && std::numeric_limits<int64_t>::max() - now < quote->Seconds()) {
    return SettlementBuildResult::CostNotAuthored;
  }
  for (const auto& [resourceId, total] : totals) {
    if (total > settlement->StoredOf(resourceId)) return SettlementBuildResult::InsufficientResources;
  }
  return SettlementBuildResult::Success;
}

SettlementBuildResult SettlementConstruction::TryRaiseAt(const Settlement* settlement, Core::ColonyBuildingKind kind,
                                                         int64_t timestamp) {
  if (const SettlementBuildResult check = CanRaiseAt(settlement, kind, timestamp);
      check != SettlementBuildResult::Success) {
    return check;
  }
  // The registry's own instance: CanRaiseAt made sure it is this one.
  Settlement* held = registry->ById(settlement->SettlementId());
  // Nothing has changed since CanRaiseAt made its quote, so this one exists, costs the same and
  // passes Totals again.
  const std::optional<Step> quote = Quote(held, kind);
  std::map<std::string, double> totals;
  Totals(&*quote, totals);
  // CanRaiseAt found every total in the store.
  for (const auto& [resourceId, total] : totals) held->SpendFromStore(resourceId, total);
  held->BeginRaise(kind, timestamp + quote->Seconds());
  return SettlementBuildResult::Success;
}

SettlementBuildResult SettlementConstruction::TryRaise(const Settlement* settlement, Core::ColonyBuildingKind kind) {
  return TryRaiseAt(settlement, kind, clock == nullptr ? 0 : clock->Now());
}

// Reports the first obstacle in this order, so a settlement that is both packed and busy answers
// Packed.
SettlementConstruction::AutomationState SettlementConstruction::AutomationFor(const Settlement* settlement) const {
  if (settlement == nullptr || !settlement->AutoUpgradeEnabled()) return AutomationState::Disabled;
  if (!vipLevel || vipLevel() < AutomationVipLevel) return AutomationState::VipRequired;
  if (settlement->IsPacked()) return AutomationState::Packed;
  if (settlement->IsBusy()) return AutomationState::QueueBusy;
  if (!ApprovedPriority) return AutomationState::PriorityNotApproved;
  return AutomationState::NoEligibleStep;
}

void SettlementConstruction::SettleAutomaticAt(int64_t timestamp) {
  if (registry == nullptr || !ApprovedPriority) return;
  for (const auto& settlement : registry->Settlements()) {
    if (AutomationFor(settlement.get()) != AutomationState::NoEligibleStep) continue;
    const std::optional<Core::ColonyBuildingKind> kind = ApprovedPriority(*settlement);
    // A refused raise is passed over; the next call asks the priority afresh.
    if (!kind || TryRaiseAt(settlement.get(), *kind, timestamp) != SettlementBuildResult::Success) continue;
    // TryRaiseAt has just filled the queue, so there is a job id to read. It asks for no help
    // itself, which leaves raises started by hand without a request.
    settlement->AskForHelp(*settlement->QueueJobId());
  }
}

}  // namespace QuarnHalvane::Settlements
