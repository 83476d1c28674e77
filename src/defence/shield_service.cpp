/*
 * Sells a colony a timed shield for a resource, enforces the cooldown after it, and tracks a
 * separate new-player protection. TryRaise relies on CanRaise for the rules, then spends from the
 * inventory and sets both shield times together. Queries compare the caller's time with the stored
 * ends, so nothing has to run when a shield expires. Loading and both start methods replace all
 * three times and raise the event unconditionally.
 */
#include "defence/shield_service.h"

#include <algorithm>
#include <string>

#include "core/game_database.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Defence {

ShieldService::ShieldService(const Core::GameDatabase* database, Economy::ResourceInventory* inventory)
    : database(database), inventory(inventory) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
}

std::vector<Core::ResourceAmount> ShieldService::Cost() const {
  const Core::ResourceDefinition* crystal = database->GetResource(ShieldRules::CostResourceId);
  if (crystal == nullptr) return {};
  return {{crystal, ShieldRules::Cost}};
}

// The order decides which reason the caller sees. The active test must precede the cooldown test:
// TryRaise sets cooldownUntil beyond expiresAt, so a running shield would otherwise be reported as
// cooling down.
ShieldResult ShieldService::CanRaise(int64_t now) const {
  if (IsNewPlayerProtected(now)) return ShieldResult::AlreadyProtected;
  if (IsActive(now)) return ShieldResult::AlreadyShielded;
  if (now < cooldownUntil) return ShieldResult::OnCooldown;
  if (!inventory->CanAfford(Cost())) return ShieldResult::NotEnoughResources;
  return ShieldResult::Success;
}

ShieldResult ShieldService::TryRaise(int64_t now) {
  const ShieldResult check = CanRaise(now);
  if (check != ShieldResult::Success) return check;
  // The times are set after the payment, so a failed spend leaves the shield state untouched and
  // raises no event.
  if (!inventory->TrySpend(Cost())) return ShieldResult::NotEnoughResources;
  expiresAt = Engine::SaturatingAdd(now, ShieldRules::DurationSeconds);
  // Counted from the end of the shield, not from now: raised at 1,000, it expires at 29,800 and
  // can be raised again from 58,600.
  cooldownUntil = Engine::SaturatingAdd(expiresAt, ShieldRules::CooldownSeconds);
  changed.Raise();
  return ShieldResult::Success;
}

bool ShieldService::Break(int64_t now) {
  if (!IsActive(now)) return false;
  // IsActive compares strictly, so an end equal to now is already over. Broken at 5,000, the
  // shield raised at 1,000 cools down until 33,800 instead of 58,600.
  expiresAt = now;
  cooldownUntil = Engine::SaturatingAdd(now, ShieldRules::CooldownSeconds);
  changed.Raise();
  return true;
}

bool ShieldService::ForfeitNewPlayerProtection(int64_t now) {
  const bool running = IsNewPlayerProtected(now);
  newPlayerProtectionUntil = 0;
  if (running) changed.Raise();
  return running;
}

Core::ShieldSaveData ShieldService::Capture() const { return {expiresAt, cooldownUntil, newPlayerProtectionUntil}; }

namespace {

void WarnIfRepaired(const char* field, int64_t saved, int64_t restored) {
  if (saved == restored) return;
  Engine::ReportRepair("[Shield] The saved " + std::string(field) + " " + std::to_string(saved) +
                       " lies before the epoch; it loads as " + std::to_string(restored) + ".");
}

}  // namespace

void ShieldService::LoadFrom(const Core::ShieldSaveData* record) {
  // A missing record yields zeros and reports no repair, as there are no saved values to compare
  // with.
  const Core::ShieldSaveData restored = record != nullptr ? Core::RestoredShield(*record) : Core::ShieldSaveData{};
  if (record != nullptr) {
    WarnIfRepaired("ExpiresAt", record->ExpiresAt, restored.ExpiresAt);
    WarnIfRepaired("CooldownUntil", record->CooldownUntil, restored.CooldownUntil);
    WarnIfRepaired("NewPlayerProtectionUntil", record->NewPlayerProtectionUntil, restored.NewPlayerProtectionUntil);
  }
  expiresAt = restored.ExpiresAt;
  cooldownUntil = restored.CooldownUntil;
  newPlayerProtectionUntil = restored.NewPlayerProtectionUntil;
  changed.Raise();
}

void ShieldService::StartNewColony(int64_t createdAt) {
  expiresAt = 0;
  cooldownUntil = 0;
  // A negative creation time counts as 0, so the protection never ends earlier than 604,800.
  newPlayerProtectionUntil =
      Engine::SaturatingAdd(std::max<int64_t>(0, createdAt), ShieldRules::NewPlayerProtectionSeconds);
  changed.Raise();
}

void ShieldService::StartEstablished() {
  expiresAt = 0;
  cooldownUntil = 0;
  newPlayerProtectionUntil = 0;
  changed.Raise();
}

}  // namespace QuarnHalvane::Defence
