#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arena/arena_speedups.h"

namespace QuarnHalvane::Session {

struct SessionServices;

// The settlement registry as the list of busy jobs reads it. Settling goes through the colony
// chain, so that a raise is read at the time the rest of the chain stands at.
class SessionSpeedupSettlements final : public Arena::ISpeedupSettlements {
 public:
  explicit SessionSpeedupSettlements(SessionServices& services) : services(services) {}

  void SettleUpTo(int64_t timestamp) override;
  std::vector<Arena::SpeedupSettlement> Settlements() const override;
  bool TrySpeedUp(const std::string& settlementId, const std::string& jobId, int64_t now, int64_t seconds) override;

 private:
  SessionServices& services;
};

}  // namespace QuarnHalvane::Session
