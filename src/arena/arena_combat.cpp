#include "arena/arena_combat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arena/arena_rules.h"
#include "combat/squad_battle.h"
#include "combat/squad_team.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {

using Combat::Squads::SquadBattle;
using Combat::Squads::SquadBattleRules;
using Combat::Squads::SquadEffectKind;
using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;
using Combat::Squads::SquadState;
using Combat::Squads::SquadTeam;

namespace {

constexpr std::size_t TeamSize = 5;

// Leaves the slot out, which Valid tests separately. Attack and defence may be 0, health and
// interval may not.
bool SquadFits(const SquadSnapshot& squad) {
  // Written as positive tests, so that a NaN fails each of them.
  return !squad.CaptainId.empty() && squad.SimulationUnits == ArenaRules::Robots && std::isfinite(squad.Health) &&
         squad.Health > 0 && std::isfinite(squad.Attack) && squad.Attack >= 0 && std::isfinite(squad.Defense) &&
         squad.Defense >= 0 && std::isfinite(squad.AttackIntervalSeconds) && squad.AttackIntervalSeconds > 0;
}

// Pairwise, without copies: a refresh checks every defence of the pool, and teams are small.
template <typename T, typename Key>
bool AllDifferent(const std::vector<T>& values, Key key) {
  // An empty list or a single value has no pair and passes; five squads take at most 10
  // comparisons.
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = i + 1; j < values.size(); ++j) {
      if (key(values[i]) == key(values[j])) return false;
    }
  }
  return true;
}

bool IsHologram(const SquadSnapshot& squad) { return squad.CaptainId.starts_with(ArenaCombat::HologramPrefix); }

// The squads of a frame in index order: the attacker's by ascending slot, then the defender's.
class FrameOrder {
 public:
  // Stores plain pointers into both teams, so the teams must outlive this object.
  FrameOrder(const SquadTeam& attack, const SquadTeam& defense) {
    Add(attack);
    Add(defense);
  }

  const std::vector<const SquadState*>& Squads() const { return squads; }

  // Compares addresses, not slots or ids, and gives -1 for a squad of neither team.
  int32_t IndexOf(const SquadState* squad) const {
    const auto at = std::find(squads.begin(), squads.end(), squad);
    return at == squads.end() ? -1 : static_cast<int32_t>(at - squads.begin());
  }

 private:
  void Add(const SquadTeam& team) {
    const auto first = squads.size();
    for (const auto& squad : team.Squads()) squads.push_back(squad.get());
    // Sorts only the part just added. With five squads a side, the second call orders indexes 5 to
    // 9 and leaves the attacker's 0 to 4 alone.
    std::stable_sort(squads.begin() + static_cast<std::ptrdiff_t>(first), squads.end(),
                     [](const SquadState* a, const SquadState* b) { return a->Slot() < b->Slot(); });
  }

  std::vector<const SquadState*> squads;
};

Core::ArenaFrame Capture(const SquadBattle& battle, const FrameOrder& order, bool withAttacks) {
  Core::ArenaFrame frame;
  frame.Time = battle.Time();
  const auto& squads = order.Squads();
  frame.Health.reserve(squads.size());
  frame.Robots.reserve(squads.size());
  frame.Shields.reserve(squads.size());
  // A wiped squad stays in the order, so its index does not pass to another squad.
  for (const SquadState* squad : squads) {
    frame.Health.push_back(squad->Health);
    frame.Robots.push_back(squad->LivingUnits());
    frame.Shields.push_back(squad->Has(SquadEffectKind::OneHitShield));
  }
  if (withAttacks) {
    const auto& attacks = battle.RecordedAttacks();
    frame.Attacks.reserve(attacks.size());
    for (const SquadBattle::RecordedAttack& attack : attacks) {
      frame.Attacks.push_back(
          Core::ArenaAttack{order.IndexOf(attack.Source), order.IndexOf(attack.Target), attack.Damage, attack.Shield});
    }
  }
  return frame;
}

// The reference points into the optional, so the match must keep its team while it is in use.
const Core::ArenaTeam& Require(const std::optional<Core::ArenaTeam>& team, const char* name) {
  if (!team) throw Engine::ArgumentNullError(name);
  return *team;
}

}  // namespace

bool ArenaCombat::Valid(const Core::ArenaTeam& team) {
  if (team.Groups.size() != TeamSize) return false;
  if (!std::all_of(team.Groups.begin(), team.Groups.end(), SquadFits)) return false;
  // A cast can put other numbers into the enum, so the range is tested as well as the uniqueness.
  const bool slotsKnown = std::all_of(team.Groups.begin(), team.Groups.end(), [](const SquadSnapshot& squad) {
    return static_cast<int32_t>(squad.Slot) >= 0 && static_cast<int32_t>(squad.Slot) < Combat::Squads::SquadSlotCount;
  });
  if (!slotsKnown) return false;
  const auto captain = [](const SquadSnapshot& squad) -> const std::string& { return squad.CaptainId; };
  const auto slot = [](const SquadSnapshot& squad) { return squad.Slot; };
  if (!AllDifferent(team.Groups, captain) || !AllDifferent(team.Groups, slot)) return false;
  // Up to 16 ids need at most 120 comparisons; longer lists are sorted so that equal ids become
  // neighbours.
  if (team.EquipmentIds.size() <= 16) {
    return AllDifferent(team.EquipmentIds, [](const std::string& id) -> const std::string& { return id; });
  }
  // Views avoid copying the strings and are valid only while the team's ids are unchanged.
  std::vector<std::string_view> pieces(team.EquipmentIds.begin(), team.EquipmentIds.end());
  std::sort(pieces.begin(), pieces.end());
  return std::adjacent_find(pieces.begin(), pieces.end()) == pieces.end();
}

bool ArenaCombat::Valid(const std::optional<Core::ArenaTeam>& team) { return team && Valid(*team); }

bool ArenaCombat::Ranked(const Core::ArenaTeam& team) {
  return Valid(team) && std::none_of(team.Groups.begin(), team.Groups.end(), IsHologram);
}

bool ArenaCombat::Ranked(const std::optional<Core::ArenaTeam>& team) { return team && Ranked(*team); }

double ArenaCombat::Power(const Core::ArenaTeam& team) {
  double power = 0;
  for (const SquadSnapshot& squad : team.Groups) power += squad.Attack + squad.Defense + squad.Health / 10;
  return power;
}

Core::ArenaTeam ArenaCombat::Holograms() {
  Core::ArenaTeam team;
  for (int i = 0; i < static_cast<int>(TeamSize); ++i) {
    SquadSnapshot squad;
    squad.CaptainId = HologramPrefix + std::to_string(i);
    squad.Slot = static_cast<SquadSlot>(i);
    squad.Health = 960;
    squad.Attack = 336;
    squad.Defense = 72;
    squad.AttackIntervalSeconds = 4;
    squad.SimulationUnits = ArenaRules::Robots;
    squad.SkillsEnabled = false;
    team.Groups.push_back(std::move(squad));
  }
  // Needs the full list of squads: each gives 336 + 72 + 960 / 10 = 504, five give 2520.
  team.Power = Power(team);
  return team;
}

void ArenaCombat::Resolve(Core::ArenaMatch& match) {
  const Core::ArenaTeam& attack = Require(match.Attack, "match.Attack");
  const Core::ArenaTeam& defense = Require(match.Defense, "match.Defense");
  auto attackers = std::make_shared<SquadTeam>(match.AttackerId.value_or(std::string()), attack.Groups);
  auto defenders = std::make_shared<SquadTeam>(match.DefenderId.value_or(std::string()), defense.Groups);
  SquadBattleRules rules;
  rules.Arena = true;
  rules.MaxDurationSeconds = MatchSeconds;
  // Built before the first frame is appended, so that an error raised here leaves Frames as it
  // was.
  SquadBattle battle(attackers, defenders, rules, true);

  const FrameOrder order(*attackers, *defenders);
  match.Frames.push_back(Capture(battle, order, false));
  bool goesOn = true;
  while (goesOn) {
    // The step that returns false is captured too; otherwise the last hit would be missing from
    // the replay.
    goesOn = battle.Step();
    match.Frames.push_back(Capture(battle, order, true));
  }

  // The result is dereferenced, so it is read only once the battle has stopped.
  match.Outcome = battle.Result()->Outcome;
  match.Reason = attackers->IsWiped() || defenders->IsWiped() ? WipedReason : TimeoutReason;
}

}  // namespace QuarnHalvane::Arena
