#include "defence/shield_service.h"

#include <algorithm>

#include "core/game_database.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"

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
  if (!inventory->TrySpend(Cost())) return ShieldResult::NotEnoughResources;
  expiresAt = now + ShieldRules::DurationSeconds;
  cooldownUntil = now + ShieldRules::DurationSeconds + ShieldRules::CooldownSeconds;
  changed.Raise();
  return ShieldResult::Success;
}

bool ShieldService::Break(int64_t now) {
  if (!IsActive(now)) return false;
  expiresAt = now;
  cooldownUntil = now + ShieldRules::CooldownSeconds;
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

void ShieldService::LoadFrom(const Core::ShieldSaveData* record) {
  const Core::ShieldSaveData restored = record != nullptr ? Core::RestoredShield(*record) : Core::ShieldSaveData{};
  expiresAt = restored.ExpiresAt;
  cooldownUntil = restored.CooldownUntil;
  newPlayerProtectionUntil = restored.NewPlayerProtectionUntil;
  changed.Raise();
}

void ShieldService::StartNewColony(int64_t createdAt) {
  expiresAt = 0;
  cooldownUntil = 0;
  newPlayerProtectionUntil = std::max<int64_t>(0, createdAt) + ShieldRules::NewPlayerProtectionSeconds;
  changed.Raise();
}

void ShieldService::StartEstablished() {
  expiresAt = 0;
  cooldownUntil = 0;
  newPlayerProtectionUntil = 0;
  changed.Raise();
}

}  // namespace QuarnHalvane::Defence
