#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace QuarnHalvane::Combat::Squads {

enum class SquadEffectKind : int32_t {
  AttackBonus = 0,
  DamageReduction = 1,
  IntervalReduction = 2,
  DamageTaken = 3,
  OneHitShield = 4,
  Mark = 5,
};

// One timed effect that a skill left on a squad. Immutable, so a squad and its trial copies
// share the same records.
class SquadEffect {
 public:
  SquadEffect(SquadEffectKind kind, std::string sourceCaptainId, double value, double expiresAt,
              bool requiresLivingSource)
      : kind(kind),
        sourceCaptainId(std::move(sourceCaptainId)),
        value(value),
        expiresAt(expiresAt),
        requiresLivingSource(requiresLivingSource) {}

  SquadEffectKind Kind() const { return kind; }
  const std::string& SourceCaptainId() const { return sourceCaptainId; }
  double Value() const { return value; }
  // Positive infinity for an effect without end.
  double ExpiresAt() const { return expiresAt; }
  bool RequiresLivingSource() const { return requiresLivingSource; }
  bool IsExpiredAt(double time) const { return time >= expiresAt; }

  static constexpr double NoEnd = std::numeric_limits<double>::infinity();

 private:
  SquadEffectKind kind;
  std::string sourceCaptainId;
  double value;
  double expiresAt;
  bool requiresLivingSource;
};

using SquadEffectPtr = std::shared_ptr<const SquadEffect>;

}  // namespace QuarnHalvane::Combat::Squads
