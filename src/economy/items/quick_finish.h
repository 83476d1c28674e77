#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "economy/items/speedup_planner.h"

namespace QuarnHalvane::Economy {

class ISpeedupSession;
struct ArenaSpeedupJob;

// Finishing a job at once: with a planned set of held items or with the premium currency. With a
// server configured both are the server's command; locally they run only while the playtest
// gate is open. Stateless apart from the flag of a finish being applied.
class QuickFinish {
 public:
  static std::optional<SpeedupStock> Plan(int64_t seconds, const SpeedupStock& stock);
  // From the job's own kind and the General items; none without a job or a remaining time.
  static std::optional<SpeedupStock> Plan(ISpeedupSession& session, const ArenaSpeedupJob* job);
  // One unit per started 5 minutes; 0 below 1 s.
  static int64_t VelixCost(int64_t seconds);
  static bool Allowed(ISpeedupSession& session);
  // The planned items are taken before the time is applied and given back when it is refused.
  static bool Items(ISpeedupSession& session, const std::string& jobId);
  // The price is spent before the time is applied and refunded when it is refused.
  static bool Velix(ISpeedupSession& session, const std::string& jobId);
  // True while a local finish is being applied (so a second one cannot start from inside it).
  static bool Applying() { return applying; }

 private:
  friend class ApplyingScope;
  static inline bool applying = false;
};

}  // namespace QuarnHalvane::Economy
