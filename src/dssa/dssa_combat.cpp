/*
 * Builds the squads for both sides of a ladder battle. The enemy side follows from the stage
 * number alone, while the player side combines the captain roster, the definitions, the colony's
 * modifiers and the captains' passives. Players checks the shape of the chosen list before it
 * looks up a captain, then scales each squad by stars and modifiers and applies passives last.
 * Nothing is stored between calls, and a refusal throws, so no partial team is returned.
 */
#include "dssa/dssa_combat.h"

#include <algorithm>
#include <set>

#include "captains/captain_growth.h"
#include "core/captain_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "dssa/dssa_rates.h"
#include "dssa/dssa_refusal_error.h"
#include "dssa/dssa_stage.h"
#include "economy/production/modifier_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Dssa {

namespace {

using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;
using Core::ModifierTarget;

// Limits the colony's reduction and the passives' share together, not each on its own.
constexpr double MaxDamageReduction = 0.3;
constexpr int32_t PassiveCeiling = 5;

bool Filled(const std::optional<std::string>& id) { return id && !id->empty(); }

// The passives a ladder squad feels: unit stats for every ship of the lowest tiers, or anything
// that reaches tier-1 robots.
bool PassiveCounts(const Core::CaptainPassiveData& passive) {
  const Core::ModifierScope& scope = passive.scope;
  const bool unitStat = passive.target == ModifierTarget::UnitAttack || passive.target == ModifierTarget::UnitDefense ||
                        passive.target == ModifierTarget::UnitHealth || passive.target == ModifierTarget::AttackSpeed;
  // The tier range needs only to overlap 0 to 1: a passive for tiers 1 to 3 passes, one for tiers
  // 2 to 4 falls through to the robot test.
  if (unitStat && scope.unitFamily == Core::UnitFamily::Ship && scope.shipClass == Core::ShipClass::Any &&
      scope.excludeShipClasses.empty() && scope.minTier <= 1 && scope.maxTier >= 0)
    return true;
  return scope.Matches(Core::ModifierQuery::Robot(1));
}

void ApplyPassives(SquadSnapshot& squad, const Core::CaptainSaveData& captain,
                   const Core::CaptainDefinition& definition) {
  for (std::size_t i = 0; i < definition.passives.size(); ++i) {
    // Levels pair with passives by index; a passive past the end of the saved levels has none, and
    // neither have those after it.
    if (i >= captain.PassiveAbilityLevels.size()) break;
    const std::optional<Core::CaptainPassiveData>& passive = definition.passives[i];
    // The captain's rank caps each passive: level 5 at rank 1 counts as level 1, and level 0 skips
    // the passive.
    const int32_t level = std::min(captain.Rank, captain.PassiveAbilityLevels[i]);
    if (!passive || level < 1 || !passive->IsAuthored() || passive->IsConditional() || passive->window.isWindow)
      continue;
    if (!PassiveCounts(*passive)) continue;
    const double value = passive->ValueAt(level, PassiveCeiling);
    switch (passive->target) {
      case ModifierTarget::UnitAttack:
        // Passives compound on the already scaled stat: two of 0.1 give a factor of 1.21, not 1.2.
        squad.Attack *= 1 + value;
        break;
      case ModifierTarget::UnitDefense:
        squad.Defense *= 1 + value;
        break;
      case ModifierTarget::UnitHealth:
        squad.Health *= 1 + value;
        break;
      case ModifierTarget::DamageReduction:
        // Reductions add up instead: 0.25 from the colony and 0.1 from a passive stop at 0.3.
        squad.DamageReduction = std::min(MaxDamageReduction, squad.DamageReduction + value);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// The heavy interval is tested first, so a stage that is a multiple of both intervals gets five
// enemies. Five is also the length of EnemyCaptains, which Enemies indexes up to this count.
int32_t DssaCombat::EnemyCount(int32_t stage) {
  if (stage % DssaStage::HeavyBossInterval == 0) return 5;
  if (stage % DssaStage::BossInterval == 0) return 4;
  if (stage <= 4) return 1;
  if (stage <= 9) return 2;
  return 3;
}

// Rises by one every 150 stages: 1 to 150 give rank 1, 151 gives 2, and 601 to 750 give 5.
int32_t DssaCombat::EnemySkillRank(int32_t stage) { return std::min(5, (stage - 1) / 150 + 1); }

std::vector<SquadSnapshot> DssaCombat::Enemies(int32_t stage) {
  if (!DssaStage::IsValid(stage))
    throw Engine::ArgumentOutOfRangeError("stage", "The stage must lie between 1 and 750.");
  const int32_t count = EnemyCount(stage);
  std::vector<SquadSnapshot> team;
  team.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    team.push_back(SquadSnapshot::FromLevel(EnemyCaptains[i], static_cast<SquadSlot>(i),
                                            DssaRates::ReferenceLevel(stage), 0, EnemySkillRank(stage)));
  }
  return team;
}

std::vector<SquadSnapshot> DssaCombat::Players(const Core::CaptainRosterSaveData& roster,
                                               const Core::GameDatabase& database,
                                               const Economy::ModifierService& modifiers,
                                               std::span<const std::optional<std::string>> slots, int64_t now) {
  if (slots.empty() || slots.size() > static_cast<std::size_t>(Combat::Squads::SquadSlotCount))
    throw DssaRefusalError(TeamSizeRefusal);
  std::set<std::string_view> chosen;
  for (const std::optional<std::string>& id : slots) {
    // Empty entries are skipped, so several of them are no duplicates. The set holds views into
    // the strings of slots, which outlive it.
    if (Filled(id) && !chosen.insert(*id).second) throw DssaRefusalError(TeamSizeRefusal);
  }
  if (chosen.empty()) throw DssaRefusalError(TeamSizeRefusal);

  // The colony's modifiers are read once for the whole team, all at the same time.
  const double attack = modifiers.GetMultiplier(ModifierTarget::UnitAttack, now);
  const double defense = modifiers.GetMultiplier(ModifierTarget::UnitDefense, now);
  const double health = modifiers.GetMultiplier(ModifierTarget::UnitHealth, now);
  const double reduction =
      std::min(MaxDamageReduction, static_cast<double>(modifiers.GetAdditive(ModifierTarget::DamageReduction, now)));
  std::vector<SquadSnapshot> team;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    if (!Filled(slots[index])) continue;
    const std::string& id = *slots[index];
    const Core::CaptainSaveData* captain = nullptr;
    // The search goes on after a match, because a second record for the same captain must fail the
    // build rather than let the first one win.
    for (const Core::CaptainSaveData& owned : roster.Owned) {
      if (owned.CaptainId != id) continue;
      if (captain != nullptr)
        throw Engine::InvalidOperationError("The captain roster holds '" + id + "' more than once.");
      captain = &owned;
    }
    const Core::CaptainDefinition* definition = database.GetCaptain(id);
    // A captain that is owned but has no definition, or is unknown to CaptainGrowth, gets the same
    // refusal as one not owned.
    if (captain == nullptr || definition == nullptr || !Captains::CaptainGrowth::IsKnown(id))
      throw DssaRefusalError(NotOwnedRefusal);

    const int32_t firstActive = captain->ActiveAbilityLevels.empty() ? 0 : captain->ActiveAbilityLevels.front();
    // Rank 2 with a first active level of 4 gives 2. At 0 the squad is still built with skill rank
    // 1, and SkillsEnabled records that its skills are off.
    const int32_t skillLevel = std::min(captain->Rank, firstActive);
    SquadSnapshot squad =
        SquadSnapshot::FromLevel(id, static_cast<SquadSlot>(index), captain->Level, 0, std::max(1, skillLevel));
    squad.SkillsEnabled = skillLevel > 0;
    const double stars = Captains::CaptainGrowth::StarMultiplier(captain->Rank);
    squad.Attack *= stars * attack;
    squad.Defense *= stars * defense;
    squad.Health *= stars * health;
    // Must be set before ApplyPassives, which adds to this value and caps the sum.
    squad.DamageReduction = reduction;
    ApplyPassives(squad, *captain, *definition);
    team.push_back(std::move(squad));
  }
  return team;
}

}  // namespace QuarnHalvane::Dssa
