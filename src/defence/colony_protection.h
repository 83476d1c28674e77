#pragma once

#include <cstdint>

namespace QuarnHalvane::Defence {

class RecoveryProtectionService;
class ShieldService;

enum class ProtectionReason : int32_t { None = 0, NewPlayer = 1, Shield = 2, Recovery = 3 };

// What keeps a colony from being attacked: a colony's shield and recovery services, either of
// which it may lack. Only protections running at now count.
struct ProtectedColony {
  const ShieldService* shield = nullptr;
  const RecoveryProtectionService* recovery = nullptr;
};

class ColonyProtection {
 public:
  // 0 when unprotected.
  static int64_t BlockedUntil(const ProtectedColony& colony, int64_t now);
  // The protection lasting longest; on a tie new-player protection, then the shield, wins.
  static ProtectionReason ReasonFor(const ProtectedColony& colony, int64_t now);
  static bool IsProtectedFromAttack(const ProtectedColony& colony, int64_t now) {
    return ReasonFor(colony, now) != ProtectionReason::None;
  }
};

}  // namespace QuarnHalvane::Defence
