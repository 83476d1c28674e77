/*
 * Tracks progress on the ladder: idle income that accrues over time, first-clear rewards and
 * periodic claims. Settle turns the time since the last settlement into fractional income at the
 * rates of the highest cleared stage, and both TryClear and TryClaim call it before they change
 * the state. Accrual stops once the time cap is used up, and a granted claim opens it again. All
 * progress lives in the state passed to the constructor, which is not owned and must outlive the
 * object.
 */
#include "dssa/dssa_progression.h"

#include <algorithm>
#include <cmath>

#include "combat/squad_state.h"
#include "combat/squad_team.h"
#include "core/save/dssa_progress_state.h"
#include "dssa/dssa_rates.h"
#include "engine/core/argument_error.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Dssa {

int64_t DssaDirectXp::Total(int64_t xpMaterial) {
  if (xpMaterial < 1) return 0;
  return static_cast<int64_t>(std::floor(DssaRates::ParticipantXpShare * static_cast<double>(xpMaterial)));
}

std::vector<DssaCaptainXp> DssaDirectXp::Split(int64_t total, std::span<const std::string> participantsInSlotOrder) {
  std::vector<DssaCaptainXp> shares;
  if (participantsInSlotOrder.empty()) return shares;
  const auto count = static_cast<int64_t>(participantsInSlotOrder.size());
  shares.reserve(participantsInSlotOrder.size());
  for (int64_t i = 0; i < count; ++i) {
    // The remainder goes out one by one from the front, so the shares add up to the total: 10
    // among three gives 4, 3 and 3.
    shares.push_back(
        {participantsInSlotOrder[static_cast<std::size_t>(i)], total / count + (i < total % count ? 1 : 0)});
  }
  return shares;
}

std::vector<std::string> DssaParticipants::FromTeam(const Combat::Squads::SquadTeam* team) {
  if (team == nullptr) throw Engine::ArgumentNullError("team");
  std::vector<std::string> ids;
  // The order matters beyond display, since Split gives the spare points to the first ids.
  for (Combat::Squads::SquadSlot slot : SlotOrder) {
    if (const Combat::Squads::SquadState* squad = team->At(slot)) ids.push_back(squad->CaptainId());
  }
  return ids;
}

DssaProgression::DssaProgression(Core::DssaProgressState* state) : state(state) {
  if (state == nullptr) throw Engine::ArgumentNullError("state");
}

int32_t DssaProgression::HighestClearedStage() const { return state->HighestClearedStage; }
bool DssaProgression::IsCompleted() const { return state->HighestClearedStage >= DssaStage::MaxStage; }
// 0 is not a stage; it says that none is left to clear.
int32_t DssaProgression::CurrentStage() const { return IsCompleted() ? 0 : state->HighestClearedStage + 1; }

double DssaProgression::XpMaterialPerHour() const { return DssaRates::XpMaterialPerHour(state->HighestClearedStage); }
double DssaProgression::MetalPerHour() const {
  return DssaRates::StageMetalPerHour(state->HighestClearedStage, state->MaterialRateVersion);
}
double DssaProgression::CrystalPerHour() const {
  return DssaRates::StageCrystalPerHour(state->HighestClearedStage, state->MaterialRateVersion);
}

double DssaProgression::RemainingAccrualSeconds() const {
  return std::max(0.0, static_cast<double>(DssaRates::MaxAccrualSeconds) - state->AccruedSeconds);
}

void DssaProgression::Settle(int64_t now) {
  // The first call only sets the starting point; time before it earns nothing.
  if (!state->HasSettled) {
    state->LastSettlementUnixSeconds = now;
    state->HasSettled = true;
    return;
  }
  // Saturates for saved times at the ends of the range; a clock set back gives less than 1.
  const int64_t elapsed = Engine::SaturatingSub(now, state->LastSettlementUnixSeconds);
  // The settlement time stays put here. After a clock is set back, nothing accrues until it passes
  // the old time again, so no span is paid twice.
  if (elapsed < 1) return;
  // Moved even when nothing is earned below, so time spent without a cleared stage or beyond the
  // cap is not paid later.
  state->LastSettlementUnixSeconds = now;
  if (state->HighestClearedStage < 1) return;
  // Just the part that still fits under the cap counts: with 600 seconds left, an hour away earns
  // 600 seconds of income.
  const double span = std::min(static_cast<double>(elapsed), RemainingAccrualSeconds());
  if (!(span > 0)) return;
  const double hours = span / 3600;
  state->AccruedXpMaterial += hours * XpMaterialPerHour();
  state->AccruedMetal += hours * MetalPerHour();
  state->AccruedCrystal += hours * CrystalPerHour();
  state->AccruedSeconds += span;
}

DssaClearOutcome DssaProgression::TryClear(int32_t stage, bool victory,
                                           std::span<const std::string> participantsInSlotOrder, int64_t now,
                                           std::optional<DssaClearReward>& reward) {
  // Clears a reward left from an earlier call, so a refusal leaves it empty.
  reward.reset();
  if (!victory) return DssaClearOutcome::NotVictory;
  if (IsCompleted()) return DssaClearOutcome::AlreadyCompleted;
  if (stage != state->HighestClearedStage + 1) return DssaClearOutcome::NotCurrentStage;
  // The time before the clear accrues at the old stage's rates.
  Settle(now);
  DssaClearReward paid;
  paid.Stage = stage;
  paid.Type = DssaStage::TypeOf(stage);
  paid.XpMaterial = DssaRates::FirstClearXpMaterial(stage);
  paid.DirectExperienceTotal = DssaDirectXp::Total(paid.XpMaterial);
  paid.CaptainExperience = DssaDirectXp::Split(paid.DirectExperienceTotal, participantsInSlotOrder);
  paid.Metal = DssaRates::FirstClearResource(stage, DssaRates::StageMetalPerHour(stage, state->MaterialRateVersion));
  paid.Crystal = DssaRates::FirstClearCrystal(stage, state->MaterialRateVersion);
  reward = std::move(paid);
  // Raised after Settle, which reads its rates from this field; the other way round, the waiting
  // time would be paid at the new stage's rates.
  state->HighestClearedStage = stage;
  return DssaClearOutcome::Granted;
}

double DssaProgression::SecondsUntilClaim(int64_t now) const {
  // The first claim has no waiting time.
  if (!state->HasClaimed) return 0;
  const int64_t unlocksAt =
      Engine::SaturatingAdd(state->LastSuccessfulClaimUnixSeconds, DssaRates::ClaimIntervalSeconds);
  return static_cast<double>(std::max<int64_t>(0, Engine::SaturatingSub(unlocksAt, now)));
}

bool DssaProgression::IsClaimUnlocked(int64_t now) const { return SecondsUntilClaim(now) <= 0; }

DssaClaimResult DssaProgression::TryClaim(int64_t now) {
  // Settled before the lock is checked, so a refused claim still books the income up to now.
  Settle(now);
  const double wait = SecondsUntilClaim(now);
  if (wait > 0) return DssaClaimResult::Refused(DssaClaimOutcome::Locked, wait);
  const int64_t xp = Whole(state->AccruedXpMaterial);
  if (state->MaterialRateVersion == 1) {
    // The rounded sum is stored, not just paid: 2.9999999999 becomes 3, pays 3 and leaves 0,
    // instead of paying 2 and leaving almost 1.
    state->AccruedMetal = NormalizeMaterialWhole(state->AccruedMetal);
    state->AccruedCrystal = NormalizeMaterialWhole(state->AccruedCrystal);
  }
  const int64_t metal = Whole(state->AccruedMetal);
  const int64_t crystal = Whole(state->AccruedCrystal);
  // Returns before the claim time and the accrued seconds change, so an empty claim does not start
  // a new wait.
  if (xp < 1 && metal < 1 && crystal < 1) return DssaClaimResult::Refused(DssaClaimOutcome::NothingToClaim, 0);
  // Reopens the whole accrual time, while the fractions stay: 7.25 pays 7 and carries 0.25 over to
  // the next claim.
  state->AccruedSeconds = 0;
  state->HasClaimed = true;
  state->LastSuccessfulClaimUnixSeconds = now;
  state->AccruedXpMaterial -= static_cast<double>(xp);
  state->AccruedMetal -= static_cast<double>(metal);
  state->AccruedCrystal -= static_cast<double>(crystal);
  return {DssaClaimOutcome::Granted, xp, metal, crystal, 0};
}

int64_t DssaProgression::Whole(double amount) {
  // Written as a negation so that NaN gives 0 too, as negative sums do.
  if (!(amount > 0)) return 0;
  // Beyond what an amount can hold a cast is undefined; such a sum only comes from a bad record.
  if (amount >= 9.2e18) return INT64_MAX;
  return static_cast<int64_t>(std::floor(amount));
}

double DssaProgression::NormalizeMaterialWhole(double amount) {
  if (!std::isfinite(amount)) return amount;
  double rounded = std::round(amount);
  // std::round takes halves away from zero; the rule takes them to the even neighbour.
  if (std::fabs(amount - std::trunc(amount)) == 0.5) rounded = 2 * std::round(amount / 2);
  // Snaps only within 1e-9 of a whole number: 6.9999999999 becomes 7, while 6.99 is returned
  // unchanged.
  return std::fabs(amount - rounded) <= 1e-9 ? rounded : amount;
}

int64_t DssaProgression::WholeMaterial(double amount, int32_t version) {
  // Applies the same rounding as TryClaim to a given amount, without touching the state.
  return Whole(version == 1 ? NormalizeMaterialWhole(amount) : amount);
}

}  // namespace QuarnHalvane::Dssa
