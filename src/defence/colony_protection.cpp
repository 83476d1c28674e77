/*
 * Works out until when a colony is protected and which protection gives that time. ReasonFor takes
 * the latest end from BlockedUntil and finds the protection whose own end equals it.
 */
#include "defence/colony_protection.h"

#include <algorithm>

#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"

namespace QuarnHalvane::Defence {

int64_t ColonyProtection::BlockedUntil(const ProtectedColony& colony, int64_t now) {
  int64_t blocked = 0;
  if (colony.shield != nullptr) {
    if (colony.shield->IsNewPlayerProtected(now))
      blocked = std::max<int64_t>(0, colony.shield->NewPlayerProtectionUntil());
    if (colony.shield->IsActive(now)) blocked = std::max(blocked, colony.shield->ExpiresAt());
  }
  if (colony.recovery != nullptr && colony.recovery->IsActive(now))
    blocked = std::max(blocked, colony.recovery->ProtectedUntil());
  return blocked;
}

ProtectionReason ColonyProtection::ReasonFor(const ProtectedColony& colony, int64_t now) {
  const int64_t blocked = BlockedUntil(colony, now);
  if (blocked < 1) return ProtectionReason::None;
  if (colony.shield != nullptr) {
    // An equal end alone is not enough, the protection must also be running at now. With a shield
    // until 500 and recovery until 700, blocked is 700, the shield does not match and Recovery
    // remains.
    if (colony.shield->IsNewPlayerProtected(now) && blocked == colony.shield->NewPlayerProtectionUntil())
      return ProtectionReason::NewPlayer;
    if (colony.shield->IsActive(now) && blocked == colony.shield->ExpiresAt()) return ProtectionReason::Shield;
  }
  return ProtectionReason::Recovery;
}

}  // namespace QuarnHalvane::Defence
