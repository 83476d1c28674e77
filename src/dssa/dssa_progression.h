#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/squad_slot.h"
#include "dssa/dssa_stage.h"

namespace QuarnHalvane::Core {
struct DssaProgressState;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Combat::Squads {
class SquadTeam;
}  // namespace QuarnHalvane::Combat::Squads

namespace QuarnHalvane::Dssa {

enum class DssaClearOutcome : int32_t {
  Granted = 0,
  NotVictory = 1,
  NotCurrentStage = 2,
  AlreadyCompleted = 3,
};

enum class DssaClaimOutcome : int32_t {
  Granted = 0,
  Locked = 1,
  NothingToClaim = 2,
};

struct DssaCaptainXp {
  std::string CaptainId;
  int64_t Experience = 0;

  bool operator==(const DssaCaptainXp&) const = default;
};

// What the first clear of a stage pays.
struct DssaClearReward {
  int32_t Stage = 0;
  DssaStageType Type = DssaStageType::Normal;
  int64_t XpMaterial = 0;
  int64_t Metal = 0;
  int64_t Crystal = 0;
  int64_t DirectExperienceTotal = 0;
  // In the participants' slot order.
  std::vector<DssaCaptainXp> CaptainExperience;
};

struct DssaClaimResult {
  DssaClaimOutcome Outcome = DssaClaimOutcome::NothingToClaim;
  int64_t XpMaterial = 0;
  int64_t Metal = 0;
  int64_t Crystal = 0;
  double RetryInSeconds = 0;

  bool Granted() const { return Outcome == DssaClaimOutcome::Granted; }
  static DssaClaimResult Refused(DssaClaimOutcome outcome, double retryInSeconds) {
    return {outcome, 0, 0, 0, retryInSeconds};
  }
};

// The direct XP of a first clear, shared among the captains who fought.
struct DssaDirectXp {
  static int64_t Total(int64_t xpMaterial);
  // total div n each, one more for the first total mod n, in the given order.
  static std::vector<DssaCaptainXp> Split(int64_t total, std::span<const std::string> participantsInSlotOrder);
};

struct DssaParticipants {
  static constexpr Combat::Squads::SquadSlot SlotOrder[] = {
      Combat::Squads::SquadSlot::FrontLeft, Combat::Squads::SquadSlot::FrontRight, Combat::Squads::SquadSlot::BackLeft,
      Combat::Squads::SquadSlot::BackCenter, Combat::Squads::SquadSlot::BackRight};

  // The captains of the team's squads in slot order, empty slots skipped. Throws
  // Engine::ArgumentNullError naming "team" without one.
  static std::vector<std::string> FromTeam(const Combat::Squads::SquadTeam* team);
};

// The ladder's rules over one progress record, which it changes in place.
class DssaProgression {
 public:
  // Throws Engine::ArgumentNullError naming "state" without one.
  explicit DssaProgression(Core::DssaProgressState* state);

  Core::DssaProgressState& State() const { return *state; }
  int32_t HighestClearedStage() const;
  bool IsCompleted() const;
  // 0 once completed.
  int32_t CurrentStage() const;
  // The rates of the highest cleared stage; 0 before the first clear.
  double XpMaterialPerHour() const;
  double MetalPerHour() const;
  double CrystalPerHour() const;
  double RemainingAccrualSeconds() const;

  void Settle(int64_t nowUnixSeconds);
  DssaClearOutcome TryClear(int32_t stage, bool victory, std::span<const std::string> participantsInSlotOrder,
                            int64_t nowUnixSeconds, std::optional<DssaClearReward>& reward);
  double SecondsUntilClaim(int64_t nowUnixSeconds) const;
  bool IsClaimUnlocked(int64_t nowUnixSeconds) const;
  DssaClaimResult TryClaim(int64_t nowUnixSeconds);

  static int64_t Whole(double amount);
  static double NormalizeMaterialWhole(double amount);
  static int64_t WholeMaterial(double amount, int32_t version);

 private:
  Core::DssaProgressState* state;
};

}  // namespace QuarnHalvane::Dssa
