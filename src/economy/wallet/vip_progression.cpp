/*
 * Turns VIP points into levels and levels into published percentages. The lookups depend only on
 * the level or points passed in; AddPoints and Migrate write the progression, and ClaimLogin and
 * Upgrade work on a session. Both session operations make their checks, run a tick, change the
 * progression, republish the bonuses and then save. An older record has to pass through Migrate
 * before the other functions read it, because they measure points on the current ladder.
 */
#include "economy/wallet/vip_progression.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/beta_recruitment_rules.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/player_progression_data.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/vip_gathering_rules.h"
#include "economy/wallet/vip_session.h"
#include "economy/wallet/vip_training_rules.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Economy {
namespace {

using Ladder13 = std::array<int64_t, 13>;

// The index is the level, the entry the total of points it needs. Level and Migrate climb until
// the first entry not reached, so the entries have to rise.
constexpr Ladder13 Current = {0,       1'000,   2'500,     6'500,     16'000,     40'000,    100'000,
                              250'000, 650'000, 1'600'000, 4'100'000, 10'300'000, 26'000'000};
constexpr Ladder13 Version4 = {0,       12'695,    25'391,    50'781,    101'563,    203'125,   406'250,
                               812'500, 1'625'000, 3'250'000, 6'500'000, 13'000'000, 26'000'000};
constexpr Ladder13 Version3 = {0,      50,     250,    750,    1'500,  3'000,     6'000,
                               10'000, 16'000, 24'000, 36'000, 48'000, 26'000'000};
constexpr Ladder13 Version2 = {0, 50, 250, 750, 1'500, 3'000, 6'000, 10'000, 16'000, 24'000, 36'000, 48'000, 60'000};
constexpr Ladder13 Version1 = {0, 20, 70, 150, 300, 600, 1'200, 2'100, 3'300, 6'600, 15'000, 30'000, 60'000};

using Column = std::array<int32_t, 13>;
// Percentages by level. A std::array given fewer than 13 values still compiles and holds 0 in the
// rest, so a value left out would show as a bonus of 0 at level 12.
constexpr Column ResourceColumn = {0, 0, 2, 3, 5, 8, 8, 10, 12, 15, 18, 20, 25};
constexpr Column ConstructionColumn = {0, 2, 2, 2, 5, 5, 8, 8, 12, 15, 15, 15, 15};
constexpr Column ResearchColumn = {0, 0, 3, 3, 5, 5, 5, 8, 12, 15, 15, 15, 15};
constexpr Column AttackColumn = {0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 16, 16, 16};
constexpr Column HealthColumn = {0, 0, 0, 0, 0, 0, 4, 4, 4, 8, 8, 8, 8};
constexpr Column ReductionColumn = {0, 0, 0, 0, 0, 0, 0, 4, 4, 8, 8, 8, 8};
constexpr Column CraftColumn = {0, 0, 0, 0, 5, 5, 5, 5, 10, 10, 10, 10, 15};
constexpr Column RepairColumn = {0, 0, 0, 0, 0, 5, 5, 5, 5, 10, 10, 10, 15};

int32_t Read(const Column& column, int32_t level) {
  return column[static_cast<std::size_t>(std::clamp(level, 0, VipProgression::MaxLevel))];
}

int32_t HeldLevel(int32_t level) { return std::clamp(level, 0, VipProgression::MaxLevel); }

static_assert(VipProgression::MaxLevel == Core::PlayerProgressionData::MaxVipLevel,
              "the save holds VIP levels up to the ladder's top");

}  // namespace

// Starts from Points, not from the stored number, so a player whose level is ahead of the points
// counts from that level's threshold: level 2 with 500 stored and 10 added ends at 2,510. Both
// terms lie between 0 and the top, so the sum cannot overflow, and a negative amount adds 0. The
// points are written first because the new level is read from them.
void VipProgression::AddPoints(Core::PlayerProgressionData& progression, int64_t added) {
  const int64_t top = Threshold(MaxLevel);
  progression.VipPoints = std::min(top, Points(progression) + std::clamp<int64_t>(added, 0, top));
  progression.VipLevel = std::max(HeldLevel(progression.VipLevel), Level(progression.VipPoints));
}

int64_t VipProgression::Threshold(int32_t level) { return Current[static_cast<std::size_t>(HeldLevel(level))]; }

int32_t VipProgression::Level(int64_t points) {
  int32_t level = 0;
  while (level < MaxLevel && points >= Current[static_cast<std::size_t>(level + 1)]) ++level;
  return level;
}

int64_t VipProgression::Points(const Core::PlayerProgressionData& progression) {
  const int64_t stored = std::max<int64_t>(0, progression.VipPoints);
  return std::min(Threshold(MaxLevel), std::max(stored, Threshold(progression.VipLevel)));
}

// The span points into constants of static storage, so it stays valid for the caller.
std::span<const int64_t, 13> VipProgression::Ladder(int32_t version) {
  if (version >= Version) return Current;
  if (version == 4) return Version4;
  if (version == 3) return Version3;
  if (version == 2) return Version2;
  return Version1;
}

int32_t VipProgression::Attack(int32_t level) { return Read(AttackColumn, level); }
int32_t VipProgression::Reduction(int32_t level) { return Read(ReductionColumn, level); }
int32_t VipProgression::Health(int32_t level) { return Read(HealthColumn, level); }
int32_t VipProgression::Resources(int32_t level) { return Read(ResourceColumn, level); }
int32_t VipProgression::Gathering(int32_t level) { return VipGatheringRules::Speed(level); }
int32_t VipProgression::Construction(int32_t level) { return Read(ConstructionColumn, level); }
int32_t VipProgression::Research(int32_t level) { return Read(ResearchColumn, level); }
int32_t VipProgression::Training(int32_t level) { return VipTrainingRules::Percent(level); }
int32_t VipProgression::Craft(int32_t level) { return Read(CraftColumn, level); }
int32_t VipProgression::Cargo(int32_t level) { return VipGatheringRules::Cargo(level); }
int32_t VipProgression::Repair(int32_t level) { return Read(RepairColumn, level); }

// Keeps the player's place within a step. Under version 2, level 3 with 1,000 points lies 250 into
// the 750 between 750 and 1,500, a third; the current step from 6,500 is 9,500 long, so 3,166 is
// added and the result is 9,666.
void VipProgression::Migrate(Core::PlayerProgressionData* progression) {
  if (progression == nullptr || progression->VipLadderVersion >= Version) return;
  const std::span<const int64_t, 13> old = Ladder(progression->VipLadderVersion);
  // The climb starts at the stored level, so a level ahead of its points is not lost.
  int32_t level = HeldLevel(progression->VipLevel);
  const int64_t points = std::max<int64_t>(0, progression->VipPoints);
  while (level < MaxLevel && points >= old[static_cast<std::size_t>(level + 1)]) ++level;
  // The top level has no next entry to measure a step against, so it takes the top threshold.
  int64_t migrated = Threshold(MaxLevel);
  if (level < MaxLevel) {
    const auto at = static_cast<std::size_t>(level);
    // In decimal, as the server converts: a third is 0.333…3, not a third, and the floor below
    // follows it.
    Engine::Decimal fraction = Engine::Decimal(points - old[at]) / Engine::Decimal(old[at + 1] - old[at]);
    // Points below the level's old threshold make the fraction negative; held to 0, they land on
    // the level's current threshold.
    fraction = Engine::Decimal::Min(Engine::Decimal(1), Engine::Decimal::Max(Engine::Decimal(0), fraction));
    const Engine::Decimal span(Current[at + 1] - Current[at]);
    migrated = Current[at] + (fraction * span).Floor().ToInt64().value_or(0);
  }
  // The version has to change together with the points: otherwise a second call would read 9,666
  // on the version 2 ladder and raise level 3 to 6.
  progression->VipLevel = level;
  progression->VipPoints = migrated;
  progression->VipLadderVersion = Version;
}

// Without a progression the level is 0 and the entries are still published, at 1.0. The level is
// passed on as stored, since the lookups limit it themselves: 15 gets the bonuses of 12.
void VipProgression::Publish(const Core::PlayerProgressionData* progression, ModifierService& modifiers) {
  using Core::ModifierTarget;
  const int32_t level = progression ? progression->VipLevel : 0;
  std::vector<Core::ProductionModifier> entries;
  auto add = [&](ModifierTarget target, int32_t percent, std::string resource = {}) {
    const float multiplier = 1.0f + static_cast<float>(percent) / 100.0f;
    entries.push_back(Core::ProductionModifier::Permanent(ModifierSource, multiplier, target, std::move(resource),
                                                          Core::ModifierOperation::Additive));
  };
  add(ModifierTarget::UnitAttack, Attack(level));
  add(ModifierTarget::UnitHealth, Health(level));
  add(ModifierTarget::DamageReduction, Reduction(level));
  add(ModifierTarget::ConstructionSpeed, Construction(level));
  add(ModifierTarget::ResearchSpeed, Research(level));
  for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    add(ModifierTarget::ResourceProduction, Resources(level), resource);
    add(ModifierTarget::ResourceGathering, Gathering(level), resource);
  }
  // Entries already as they would be stay where they are, so that a save read and written again
  // keeps its bytes.
  std::vector<const Core::ProductionModifier*> held;
  for (const Core::ProductionModifier& modifier : modifiers.All())
    if (modifier.SourceId() == ModifierSource) held.push_back(&modifier);
  // The sizes are compared first because std::equal reads held as far as entries goes. Order
  // counts too: the same entries in another order are replaced.
  const bool same = held.size() == entries.size() &&
                    std::equal(entries.begin(), entries.end(), held.begin(), [](const auto& a, const auto* b) {
                      return a.Target() == b->Target() && a.ResourceId() == b->ResourceId() &&
                             a.RawMultiplier() == b->RawMultiplier() && a.Operation() == b->Operation() &&
                             a.StartTimestamp() == b->StartTimestamp() && a.EndTimestamp() == b->EndTimestamp() &&
                             a.Scope().SameAs(b->Scope());
                    });
  if (!same) modifiers.ReplaceSource(ModifierSource, entries);
}

// Integer division rounds toward zero, so a negative time with a remainder needs one day less: -1
// gives 0 - 1 = -1, while -86,400 divides evenly and is also -1.
int64_t VipProgression::Day(int64_t now) {
  constexpr int64_t daySeconds = 86'400;
  return now / daySeconds - (now % daySeconds < 0 ? 1 : 0);
}

void VipProgression::Republish(IVipSession& session) {
  if (ModifierService* modifiers = session.Modifiers()) Publish(session.Progression(), *modifiers);
}

// The day is compared before anything runs, so a second claim on the same day costs no tick and no
// save. The tick comes before the points are added and the bonuses republished, so it still sees
// the old ones.
bool VipProgression::ClaimLogin(IVipSession& session) {
  Core::PlayerProgressionData* progression = session.Progression();
  if (!session.LocalPlaytestAvailable() || progression == nullptr) return false;
  const int64_t today = Day(session.Now());
  if (progression->VipLastLoginDay == today) return false;
  session.RunTick();
  progression->VipLastLoginDay = today;
  // The login keeps a stored level above the ladder's top (a grant the ladder does not reach); the
  // other ways of earning points read the level from the points.
  const int32_t stored = progression->VipLevel;
  AddPoints(*progression, DailyPoints);
  progression->VipLevel = std::max(stored, progression->VipLevel);
  Republish(session);
  session.Save();
  return true;
}

// Adding perVelix - 1 before dividing rounds up: 23,500 missing points at 7 per Velix cost 23,506
// / 7 = 3,358. The rate is a divisor and has to be above 0. Points that already cover the next
// level cost 0.
int64_t VipProgression::NextCost(const Core::PlayerProgressionData& progression,
                                 const Core::BetaRecruitmentRules* rules) {
  if (rules == nullptr || progression.VipLevel >= MaxLevel) return 0;
  const int64_t missing = std::max<int64_t>(0, Threshold(progression.VipLevel + 1) - Points(progression));
  const int64_t perVelix = rules->VipPointsPerVelix();
  return (missing + perVelix - 1) / perVelix;
}

// expectedLevel is the level the caller takes the player to have. A request repeated after it
// succeeded no longer matches, so it does not buy a second level.
bool VipProgression::Upgrade(IVipSession& session, int32_t expectedLevel, const Core::BetaRecruitmentRules* rules) {
  Core::PlayerProgressionData* progression = session.Progression();
  DiamondWallet* wallet = session.Wallet();
  if (!session.LocalPlaytestAvailable() || rules == nullptr || progression == nullptr || wallet == nullptr)
    return false;
  if (expectedLevel > MaxLevel - 1 || expectedLevel != progression->VipLevel) return false;
  const int64_t cost = NextCost(*progression, rules);
  // A cost of 0 is refused, not granted free. CanAfford is asked before the tick, so a wallet that
  // is short does not start one; TrySpend does the paying, and points follow only when it
  // succeeds.
  if (cost <= 0 || !wallet->CanAfford(cost)) return false;
  session.RunTick();
  if (!wallet->TrySpend(cost)) return false;
  // Credits all that was paid for, not just what was missing: 3,358 Velix at 7 are 23,506 points,
  // which take 16,500 to 40,006.
  AddPoints(*progression, cost * rules->VipPointsPerVelix());
  Republish(session);
  session.Save();
  return true;
}

}  // namespace QuarnHalvane::Economy
