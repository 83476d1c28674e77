#pragma once

#include <cstdint>
#include <vector>

#include "core/resource_amount.h"
#include "core/save/shield_save_data.h"
#include "engine/core/event.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::Economy {
class ResourceInventory;
}

namespace QuarnHalvane::Defence {

struct ShieldRules {
  static constexpr const char* CostResourceId = "EnergyCrystal";
  static constexpr double Cost = 20;
  static constexpr int64_t DurationSeconds = 28'800;
  static constexpr int64_t CooldownSeconds = 28'800;
  static constexpr int64_t NewPlayerProtectionSeconds = 604'800;
};

enum class ShieldResult : int32_t {
  Success = 0,
  AlreadyShielded = 1,
  OnCooldown = 2,
  NotEnoughResources = 3,
  AlreadyProtected = 4,
};

// The colony's shield and its new-player protection, as three Unix-second times (0 when unset).
// The client raises no shield of its own; the server's "Shield" section replaces these, but the
// rules run wherever a colony is simulated locally.
class ShieldService {
 public:
  // Throws Engine::ArgumentNullError naming "database" or "inventory". Neither is owned.
  ShieldService(const Core::GameDatabase* database, Economy::ResourceInventory* inventory);

  int64_t ExpiresAt() const { return expiresAt; }
  int64_t CooldownUntil() const { return cooldownUntil; }
  int64_t NewPlayerProtectionUntil() const { return newPlayerProtectionUntil; }

  bool IsActive(int64_t now) const { return now < expiresAt; }
  int64_t RemainingSeconds(int64_t now) const { return IsActive(now) ? Engine::SaturatingSub(expiresAt, now) : 0; }
  bool IsNewPlayerProtected(int64_t now) const { return now < newPlayerProtectionUntil; }
  int64_t NewPlayerProtectionRemaining(int64_t now) const {
    return IsNewPlayerProtected(now) ? Engine::SaturatingSub(newPlayerProtectionUntil, now) : 0;
  }
  bool IsProtectedFromAttack(int64_t now) const { return IsActive(now) || IsNewPlayerProtected(now); }
  bool IsOnCooldown(int64_t now) const { return now >= expiresAt && now < cooldownUntil; }

  // Empty when the database has no "EnergyCrystal".
  std::vector<Core::ResourceAmount> Cost() const;
  ShieldResult CanRaise(int64_t now) const;
  // Pays all or nothing: the shield holds 8 h, then cools down 8 h more. Times near the end of
  // the 64-bit range stop there rather than wrap into the past.
  ShieldResult TryRaise(int64_t now);
  // Only a shield still up breaks; its cooldown then runs from now.
  bool Break(int64_t now);
  // Clears the protection whatever it was; true only when it was still running.
  bool ForfeitNewPlayerProtection(int64_t now);

  Core::ShieldSaveData Capture() const;
  // A missing record is an unprotected colony; a time before the epoch loads as 0, with a
  // warning.
  void LoadFrom(const Core::ShieldSaveData* record);
  void StartNewColony(int64_t createdAt);
  void StartEstablished();

  Engine::Event<>& Changed() { return changed; }

 private:
  const Core::GameDatabase* database;
  Economy::ResourceInventory* inventory;
  int64_t expiresAt = 0;
  int64_t cooldownUntil = 0;
  int64_t newPlayerProtectionUntil = 0;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Defence
