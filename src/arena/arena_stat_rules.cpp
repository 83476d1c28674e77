/*
 * Turns a player's progress into arena squads and finds the greatest power a team of five could
 * reach. Build picks the robot tier, gathers research, captain, equipment and weapon rows for each
 * captain, and gives Create a multiplier that folds them through Sum; the weapon's special and the
 * growth stamp are added afterwards. StrongestLegalPower calls Build for one captain at a time,
 * first bare and then with a single piece, and hands the differences to BestGearPower. Those gains
 * can be added up because the three slots it searches raise different stats and a captain wears
 * one piece per slot.
 */
#include "arena/arena_stat_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "arena/arena_combat.h"
#include "captains/captain_growth.h"
#include "combat/squad_health_window.h"
#include "combat/squad_skill.h"
#include "core/equipment_kinds.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Arena {

using Combat::Squads::SquadSnapshot;
using Core::ArenaStatRow;
using Core::ModifierTarget;

namespace {

// The two arrays are paired by index and must keep equal lengths, with the levels rising. The last
// level matches the highest rarity cap in EquipmentShare, so a share is interpolated and never
// extrapolated.
constexpr std::array<double, 6> ShareLevels{1, 10, 15, 20, 30, 40};
constexpr std::array<double, 6> SharePercents{0.5, 0.8, 1.0, 1.2, 1.6, 2.0};
// Limits the product of fleet share and personal rows for attack, defense and health. Research,
// equipment and weapon shares multiply on top of it.
constexpr double GrowthCap = 1.25;

bool IsGrowthStat(ModifierTarget target) {
  return target == ModifierTarget::UnitAttack || target == ModifierTarget::UnitDefense ||
         target == ModifierTarget::UnitHealth;
}

// The stat a piece in that slot raises; none for boots and for a slot the game does not have.
std::optional<ModifierTarget> SlotTarget(int32_t slot) {
  switch (static_cast<Core::EquipmentSlot>(slot)) {
    case Core::EquipmentSlot::Gloves:
      return ModifierTarget::UnitAttack;
    case Core::EquipmentSlot::Chest:
      return ModifierTarget::UnitHealth;
    case Core::EquipmentSlot::Helmet:
      return ModifierTarget::UnitDefense;
    default:
      return std::nullopt;
  }
}

bool KnownRarity(int32_t rarity) { return rarity >= 0 && rarity <= 2; }

// The pointer refers into the map, so it holds only while that entry stays in place; null means
// the captain has no weapon.
const Combat::ExclusiveWeapon* WeaponOf(const Combat::ExclusiveWeaponSave& weapons, const std::string& id) {
  const auto found = weapons.Owned.find(id);
  return found == weapons.Owned.end() ? nullptr : &found->second;
}

// Sum groups by source and scope key, so the caller's source text must be distinct for shares that
// are to be rounded as separate groups.
ArenaStatRow ShareRow(std::string source, ModifierTarget target, double share) {
  ArenaStatRow row;
  row.Source = std::move(source);
  row.Target = static_cast<int32_t>(target);
  row.Additive = ArenaStatRules::SingleShare(share);
  return row;
}

}  // namespace

// A multiplier of 1 means no bonus: scale 1 with all multipliers at 1 gives attack 336, defense
// 72, health 960 and an attack every 4 s.
SquadSnapshot ArenaStatRules::Create(std::string id, Combat::Squads::SquadSlot slot, int32_t /*level*/, double scale,
                                     const Multiplier& multiplier, double reduction, int32_t skillLevel,
                                     std::span<const Combat::CombatWindow> windows) {
  SquadSnapshot squad;
  // Must run before the id is moved into the squad on the next line, as the lookup still reads it.
  squad.SkillsEnabled = skillLevel > 0 && Combat::Squads::SquadSkill::ForCaptain(id) != nullptr;
  squad.CaptainId = std::move(id);
  squad.Slot = slot;
  squad.SimulationUnits = SimulationUnits;
  squad.Attack = scale * AttackPerScale * multiplier(ModifierTarget::UnitAttack);
  squad.Defense = scale * DefensePerScale * multiplier(ModifierTarget::UnitDefense);
  // Unit health and robot health multiply each other instead of adding up: 1.2 and 1.1 give 1.32.
  squad.Health =
      scale * HealthPerScale * multiplier(ModifierTarget::UnitHealth) * multiplier(ModifierTarget::RobotHealth);
  // A speed of 1.25 gives 3.2 s. The floor on the speed keeps the divisor above zero and limits
  // the interval to 400 s.
  squad.AttackIntervalSeconds = BaseAttackInterval / std::max(MinAttackSpeed, multiplier(ModifierTarget::AttackSpeed));
  squad.DamageReduction = std::min(MaxDamageReduction, reduction);
  squad.SkillRank = std::max(MinSkillRank, skillLevel);
  squad.ArenaHealthWindows.reserve(windows.size());
  for (const Combat::CombatWindow& window : windows) {
    Combat::Squads::SquadHealthWindow health;
    // Copies only the CombatWindow part; the fields SquadHealthWindow adds keep their initial
    // state.
    static_cast<Combat::CombatWindow&>(health) = window;
    squad.ArenaHealthWindows.push_back(health);
  }
  return squad;
}

// Interpolates a percentage between two levels, then scales it by 1.2 per rarity step. Level 12 at
// rarity 1 lies between 10 and 15: 0.8 + 0.2 × 2 / 5 = 0.88, times 1.2 is 1.056 %, returned as
// 0.01056.
double ArenaStatRules::EquipmentShare(int32_t level, int32_t rarity) {
  if (!KnownRarity(rarity)) return 0;
  // Levels beyond the rarity's cap add nothing more, so a rarity 0 piece at level 40 counts as
  // level 15.
  const int32_t cap = rarity == 0 ? 15 : rarity == 1 ? 30 : 40;
  const double a = std::max(1, std::min(cap, level));
  // Finds the first table level at or above the piece's, starting from 1 so that i - 1 is a valid
  // index. Level 1 therefore falls in the first segment and gives 0.5.
  size_t i = 1;
  while (i + 1 < ShareLevels.size() && ShareLevels[i] < a) ++i;
  const double share = SharePercents[i - 1] + (SharePercents[i] - SharePercents[i - 1]) * (a - ShareLevels[i - 1]) /
                                                  (ShareLevels[i] - ShareLevels[i - 1]);
  return share * std::pow(1.2, rarity) / 100;
}

// The interval is multiplied in place, so a second call on the same squad would apply it twice.
// The weapon may be null, which is why Valid is asked before its captain is read.
void ArenaStatRules::ApplyWeaponSpecial(SquadSnapshot& group, const Combat::ExclusiveWeapon* weapon) {
  if (!Combat::ExclusiveWeaponRules::Valid(weapon) || weapon->CaptainId != group.CaptainId) return;
  group.AttackIntervalSeconds *= Combat::ExclusiveWeaponRules::Interval(weapon);
  group.ArenaSalvoFactor = Combat::ExclusiveWeaponRules::Salvo(weapon);
}

void ArenaStatRules::StampGrowth(SquadSnapshot& group, std::string_view id, int32_t level, int32_t rank) {
  // The catalogue lookup comes first, so an unknown id throws before the squad has been changed.
  group.CaptainCategory = static_cast<int>(Captains::CaptainGrowth::Category(id));
  group.CaptainLevel = level;
  group.CaptainStars = rank;
  group.CaptainGrowthVersion = Captains::CaptainGrowth::Version;
}

// Tries every combination of five bare squads and, for each, solves every channel on its own as an
// assignment of pieces to squads. The number of combinations grows steeply with the squads: 10
// give 252 and 20 give 15,504.
double ArenaStatRules::BestGearPower(std::span<const SquadSnapshot> bare, std::span<const GearChannel> channels) {
  const size_t count = bare.size();
  if (count < TeamSize) return 0;
  // Marks a subset that cannot be reached, which has to differ from a reachable one whose gain is
  // 0.
  constexpr double None = -std::numeric_limits<double>::infinity();
  constexpr size_t Subsets = size_t{1} << TeamSize;
  std::array<size_t, TeamSize> chosen{0, 1, 2, 3, 4};
  double best = 0;
  while (true) {
    double power = 0;
    // Health counts for a tenth here, so the health gains handed in must already be divided by 10,
    // as StrongestLegalPower does.
    for (size_t member : chosen) power += bare[member].Attack + bare[member].Defense + bare[member].Health / 10;
    for (const GearChannel& channel : channels) {
      std::array<double, Subsets> table;
      table.fill(None);
      // table[subset] holds the best gain when exactly the squads in that bit set wear the pieces
      // handled so far; before the first piece only the empty set is possible.
      table[0] = 0;
      const size_t pieces = std::min(channel.size(), static_cast<size_t>(TeamSize));
      for (size_t piece = 0; piece < pieces; ++piece) {
        const PieceGains& gains = channel[piece];
        // A fresh table per piece keeps the piece from being placed twice. As no subset is carried
        // over unchanged, each piece is placed, and with at most five of them a squad is still
        // free.
        std::array<double, Subsets> next;
        next.fill(None);
        for (size_t subset = 0; subset < Subsets; ++subset) {
          if (table[subset] == None) continue;
          for (size_t k = 0; k < TeamSize; ++k) {
            if (subset & (size_t{1} << k)) continue;
            const size_t squad = chosen[k];
            const double gain = squad < gains.size() ? gains[squad] : 0;
            // Keeping the best per subset beats giving each piece its own best squad. With gains
            // of 10 and 8 for one piece and 9 and 2 for another, the greedy choice gives 10 + 2 =
            // 12, while the swap gives 8 + 9 = 17.
            double& into = next[subset | (size_t{1} << k)];
            into = std::max(into, table[subset] + gain);
          }
        }
        table = next;
      }
      // Only subsets with as many squads as pieces are reachable by now. An empty channel leaves
      // the starting 0.
      power += *std::max_element(table.begin(), table.end());
    }
    best = std::max(best, power);
    // The next combination in increasing order.
    int position = TeamSize - 1;
    while (position >= 0 && chosen[position] == count - TeamSize + static_cast<size_t>(position)) --position;
    // All five positions are at their highest index, so the last combination has been scored.
    if (position < 0) break;
    // With six squads, {0,1,2,3,5} has its last position at the limit, so 3 rises to 4 and the one
    // after it restarts right behind, giving {0,1,2,4,5}.
    ++chosen[position];
    for (size_t later = static_cast<size_t>(position) + 1; later < TeamSize; ++later)
      chosen[later] = chosen[later - 1] + 1;
  }
  return best;
}

// Adding 1 first drops the digits a float near 1 cannot hold, so the result can differ slightly
// from the share itself.
float ArenaStatRules::SingleShare(double share) {
  const float multiplier = static_cast<float>(1.0 + share);
  return multiplier - 1.0f;
}

Core::ArenaTeam ArenaStatRules::Build(const Core::ArenaProgressionContent& content,
                                      const Core::ArenaPlayerProgress& progress,
                                      std::span<const std::string> formation) {
  // Shorter formations are allowed, and StrongestLegalPower depends on that to build teams of one.
  if (formation.size() > TeamSize) throw Engine::ArgumentError("", InvalidFormation);
  for (size_t i = 0; i < formation.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (formation[i] == formation[j]) throw Engine::ArgumentError("", InvalidFormation);
    }
  }

  // The loop does not stop at a tier that fails, so the highest one that qualifies wins: if the
  // first and third qualify but not the second, the tier is 3. With none qualifying it stays 1.
  int32_t tier = 1;
  const size_t tiers = content.TierScales ? content.TierScales->size() : 0;
  for (size_t i = 0; i < tiers; ++i) {
    // A requirement the table leaves out never qualifies.
    const bool cc = content.TierCc && i < content.TierCc->size() && progress.CommandCentre >= (*content.TierCc)[i];
    const bool foundry =
        content.TierFoundry && i < content.TierFoundry->size() && progress.RobotFoundry >= (*content.TierFoundry)[i];
    if (cc && foundry) tier = static_cast<int32_t>(i) + 1;
  }
  const double scale = tiers >= static_cast<size_t>(tier) ? (*content.TierScales)[tier - 1] : 1.0;

  Core::ArenaTeam team;
  team.RobotTier = tier;
  const std::vector<ArenaStatRow> research = ResearchEffects(content, progress.Research, tier);

  for (size_t slot = 0; slot < formation.size(); ++slot) {
    const std::string& id = formation[slot];
    const Core::ArenaOwnedCaptain* owned = nullptr;
    // The search goes on after a match, since a second entry with the same id has to be reported.
    for (const Core::ArenaOwnedCaptain& captain : progress.Captains) {
      if (captain.Id.value_or("") != id) continue;
      if (owned != nullptr) throw Engine::InvalidOperationError("The progress owns captain " + id + " twice.");
      owned = &captain;
    }
    const auto found = content.Captains.find(id);
    if (owned == nullptr || found == content.Captains.end()) throw Engine::ArgumentError("", UnownedCaptain);

    // Research, equipment and weapon rows are kept apart from the captain's own because the two
    // sums are multiplied with each other and capped separately.
    std::vector<ArenaStatRow> common = research;
    std::vector<ArenaStatRow> personal;
    std::vector<Combat::CombatWindow> windows;
    for (const ArenaStatRow& row : found->second.Rows) {
      if (row.Tier != tier) continue;
      // A row without a slot applies at level 1. A passive's level is limited by the captain's
      // rank, so rank 2 with a passive at 4 reads the level 2 rows, and a passive with no entry
      // reads 0.
      int32_t level = 1;
      if (row.Slot >= 0) {
        const size_t index = static_cast<size_t>(row.Slot);
        level = std::min(owned->Rank, index < owned->Passives.size() ? owned->Passives[index] : 0);
      }
      // The level must match exactly, so a higher level's row replaces the lower ones; research
      // rows, by contrast, add up over the levels.
      if (row.Level != level) continue;
      if (row.Window) {
        windows.push_back(*row.Window);
      } else {
        personal.push_back(row);
      }
    }

    // Slots are checked in a pass of their own, so a doubled slot is reported before this
    // captain's pieces are added to the team.
    std::set<int32_t> slots;
    for (const Core::ArenaOwnedEquipment& piece : progress.Equipment) {
      if (piece.Captain.value_or("") != id) continue;
      if (!slots.insert(piece.Slot).second) throw Engine::ArgumentError("", DuplicateSlot);
    }
    for (const Core::ArenaOwnedEquipment& piece : progress.Equipment) {
      if (piece.Captain.value_or("") != id) continue;
      const std::string pieceId = piece.Id.value_or("");
      // The id list covers the whole team, so one piece id worn by two captains is refused as
      // well.
      if (std::find(team.EquipmentIds.begin(), team.EquipmentIds.end(), pieceId) != team.EquipmentIds.end())
        throw Engine::ArgumentError("", DuplicateInstance);
      team.EquipmentIds.push_back(pieceId);
      const std::optional<ModifierTarget> target = SlotTarget(piece.Slot);
      // A piece without a stat or with an unknown rarity still counts as worn and stays in the id
      // list, but adds no row.
      if (!target || !KnownRarity(piece.Rarity)) continue;
      common.push_back(ShareRow("equipment:" + pieceId, *target, EquipmentShare(piece.Level, piece.Rarity)));
    }

    const Combat::ExclusiveWeapon* weapon = WeaponOf(progress.Weapons, id);
    if (Combat::ExclusiveWeaponRules::Valid(weapon)) {
      common.push_back(
          ShareRow("weapon:" + id + ":atk", ModifierTarget::UnitAttack, Combat::ExclusiveWeaponRules::Attack(weapon)));
      common.push_back(
          ShareRow("weapon:" + id + ":hp", ModifierTarget::UnitHealth, Combat::ExclusiveWeaponRules::Health(weapon)));
    }

    const double fleetShare = Captains::CaptainGrowth::FleetShare(id, owned->Level, owned->Rank);
    // For the three growth stats the cap covers only the captain's part. With 0.10 common, 0.20
    // fleet share and 0.10 personal, 1.2 × 1.1 = 1.32 is cut to 1.25, and 1.1 × 1.25 gives 1.375.
    const Multiplier multiplier = [&](ModifierTarget target) {
      const double c = Sum(common, target);
      const double p = Sum(personal, target);
      if (IsGrowthStat(target)) return (1 + c) * std::min(GrowthCap, (1 + fleetShare) * (1 + p));
      return (1 + c) * (1 + p);
    };
    // Reductions are added rather than multiplied, and Create limits the total to 0.3.
    const double reduction =
        Sum(common, ModifierTarget::DamageReduction) + Sum(personal, ModifierTarget::DamageReduction);
    // The skill level is the lower of rank and Active, with a rank below 1 read as 1. Active at 0
    // therefore turns the skill off whatever the rank.
    SquadSnapshot squad = Create(id, static_cast<Combat::Squads::SquadSlot>(slot), owned->Level, scale, multiplier,
                                 reduction, std::min(std::max(1, owned->Rank), owned->Active), windows);
    // Has to follow Create, which sets both the interval it scales and the captain id it compares.
    ApplyWeaponSpecial(squad, weapon);
    StampGrowth(squad, id, owned->Level, owned->Rank);
    team.Groups.push_back(std::move(squad));
    team.ScopeNotes.push_back(id + ": seviye, araştırma ve takılı ekipman etkileri dahil.");
  }
  team.Power = ArenaCombat::Power(team);
  return team;
}

// Folds each research's predecessor into its successor, so a player with progress in the old one,
// the new one or both gets a single set of effects. Only effects above zero become rows.
std::vector<ArenaStatRow> ArenaStatRules::ResearchEffects(const Core::ArenaProgressionContent& content,
                                                          const std::map<std::string, int32_t>& progress,
                                                          int32_t tier) {
  struct Effect {
    int32_t target;
    std::string scopeKey;
    float value;
  };
  const auto stored = [&progress](const std::string* id) -> int32_t {
    if (id == nullptr) return 0;
    const auto found = progress.find(*id);
    return found == progress.end() ? 0 : std::max(0, found->second);
  };
  // Adds up the rows of every level reached, grouped by target and scope key: at level 3, the rows
  // of levels 1 to 3 count together. A disabled research gives nothing.
  const auto effects = [&](const std::string* id, int32_t level) {
    std::vector<Effect> sums;
    if (id == nullptr || content.ResearchDisabled.contains(*id)) return sums;
    const auto rows = content.Research.find(*id);
    if (rows == content.Research.end()) return sums;
    for (const ArenaStatRow& row : rows->second) {
      if (row.Tier != tier || row.Level > level) continue;
      const std::string scopeKey = row.ScopeKey.value_or("");
      const auto same = std::find_if(sums.begin(), sums.end(), [&](const Effect& effect) {
        return effect.target == row.Target && effect.scopeKey == scopeKey;
      });
      if (same == sums.end()) {
        sums.push_back({row.Target, scopeKey, row.Additive});
      } else {
        same->value += row.Additive;
      }
    }
    return sums;
  };
  const auto maxOf = [&content](const std::string* id) -> std::optional<int32_t> {
    if (id == nullptr) return std::nullopt;
    const auto found = content.ResearchMax.find(*id);
    return found == content.ResearchMax.end() ? std::nullopt : std::optional<int32_t>(found->second);
  };

  // Predecessors are skipped as entries of their own below, since their effects come in through
  // the successor and would otherwise count twice.
  std::set<std::string> replaced;
  for (const auto& [research, previous] : content.ResearchPrevious) replaced.insert(previous);

  std::vector<ArenaStatRow> rows;
  for (const auto& [research, unused] : content.Research) {
    if (replaced.contains(research)) continue;
    const auto previousEntry = content.ResearchPrevious.find(research);
    const std::string* previous = previousEntry == content.ResearchPrevious.end() ? nullptr : &previousEntry->second;
    int32_t level = stored(&research);
    const int32_t previousLevel = stored(previous);
    const std::optional<int32_t> ownMax = maxOf(&research);
    const std::optional<int32_t> previousMax = maxOf(previous);
    // Carrying over needs both maximum levels, and the predecessor's must be above zero because it
    // is the divisor. Otherwise the research's own stored level stands.
    if (previous != nullptr && previousMax && *previousMax > 0 && ownMax) {
      // The predecessor's progress carries over in proportion to the two maximum levels.
      const double carried =
          std::floor(static_cast<double>(previousLevel) * static_cast<double>(*ownMax) / *previousMax);
      // Level 3 of 5 carried to a maximum of 10 becomes 6, which replaces an own level of 4 but
      // not one of 7.
      level = std::max(level, static_cast<int32_t>(std::min(static_cast<double>(*ownMax), carried)));
    }
    std::vector<Effect> merged = effects(&research, level);
    // Where both hold the same target and scope key, the larger value counts, not the sum: 0.05
    // and 0.08 give 0.08. An effect only the predecessor has is kept.
    for (const Effect& old : effects(previous, previousLevel)) {
      const auto same = std::find_if(merged.begin(), merged.end(), [&](const Effect& effect) {
        return effect.target == old.target && effect.scopeKey == old.scopeKey;
      });
      if (same == merged.end()) {
        merged.push_back({old.target, old.scopeKey, std::max(0.0f, old.value)});
      } else {
        same->value = std::max(same->value, old.value);
      }
    }
    for (const Effect& effect : merged) {
      // Written as a negation so that a value that is not a number is dropped along with zero and
      // negative ones.
      if (!(effect.value > 0)) continue;
      ArenaStatRow row;
      row.Source = research;
      row.ScopeKey = effect.scopeKey;
      row.Tier = tier;
      row.Target = effect.target;
      row.Additive = effect.value;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The groups hold pointers and views into the rows instead of copies, which works because they do
// not outlive the call. The cap applies to one call, so Build's common and personal sums each get
// it in full.
double ArenaStatRules::Sum(std::span<const ArenaStatRow> rows, ModifierTarget target) {
  struct Group {
    const std::string* source;
    std::string_view scopeKey;
    float sum;
  };
  std::vector<Group> groups;
  for (const ArenaStatRow& row : rows) {
    if (row.Target != static_cast<int32_t>(target)) continue;
    // A missing scope key and an empty one fall into the same group.
    const std::string_view scopeKey = row.ScopeKey ? std::string_view(*row.ScopeKey) : std::string_view();
    const auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
      return *group.source == row.Source && group.scopeKey == scopeKey;
    });
    if (same == groups.end()) {
      groups.push_back({&row.Source, scopeKey, row.Additive});
    } else {
      same->sum += row.Additive;
    }
  }
  float total = 0;
  for (const Group& group : groups) {
    // The rounding is done once per group, after its rows are added, so regrouping or reordering
    // rows can change the last digits.
    const float rounded = (1.0f + group.sum) - 1.0f;
    total += rounded;
  }
  return std::min(static_cast<double>(total), Core::ModifierCaps::GetAdditiveCap(target));
}

double ArenaStatRules::StrongestLegalPower(const Core::ArenaProgressionContent& content,
                                           const Core::ArenaPlayerProgress& progress) {
  Core::ArenaPlayerProgress copy = progress;
  // What the captains wear now is ignored, as the search may put any owned piece on any captain.
  copy.Equipment.clear();

  std::vector<SquadSnapshot> bare;
  std::vector<std::string> captains;
  std::string skipped;
  for (const Core::ArenaOwnedCaptain& captain : progress.Captains) {
    const std::string id = captain.Id.value_or("");
    // Build would throw for such an id when it stamps the growth, and one unknown captain would
    // end the whole search.
    if (!Captains::CaptainGrowth::IsKnown(id)) {
      skipped += (skipped.empty() ? "" : ", ") + id;
      continue;
    }
    const std::string alone[] = {id};
    // The bare squads, the captain ids and each piece's gains share one index, so the two lists
    // must be filled together.
    bare.push_back(Build(content, copy, alone).Groups.at(0));
    captains.push_back(id);
  }
  if (!skipped.empty())
    Engine::Log::Warning("[ArenaStatRules] Left out of the strongest team, unknown to the captain catalogue: " +
                         skipped);
  if (bare.size() < TeamSize) return 0;

  std::vector<GearChannel> channels;
  for (const Core::EquipmentSlot slot :
       {Core::EquipmentSlot::Gloves, Core::EquipmentSlot::Helmet, Core::EquipmentSlot::Chest}) {
    std::vector<const Core::ArenaOwnedEquipment*> pieces;
    std::set<std::string> seen;
    for (const Core::ArenaOwnedEquipment& piece : progress.Equipment) {
      // An id counts once. It is noted before the slot is checked, so the first entry with that id
      // decides which slot the piece belongs to.
      if (!seen.insert(piece.Id.value_or("")).second) continue;
      if (piece.Slot == static_cast<int32_t>(slot)) pieces.push_back(&piece);
    }
    // Share is all of a piece that reaches the stats, so this order suits every captain and the
    // five best are enough for five squads. Equal shares keep their owned order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto* a, const auto* b) {
      return EquipmentShare(a->Level, a->Rarity) > EquipmentShare(b->Level, b->Rarity);
    });
    if (pieces.size() > TeamSize) pieces.resize(TeamSize);
    GearChannel channel;
    for (const Core::ArenaOwnedEquipment* piece : pieces) {
      PieceGains gains;
      for (size_t i = 0; i < captains.size(); ++i) {
        Core::ArenaOwnedEquipment worn = *piece;
        worn.Captain = captains[i];
        // Replaces the list rather than adding to it, so the difference from the bare squad comes
        // from this piece alone.
        copy.Equipment = {worn};
        const std::string alone[] = {captains[i]};
        const SquadSnapshot with = Build(content, copy, alone).Groups.at(0);
        switch (slot) {
          case Core::EquipmentSlot::Gloves:
            gains.push_back(with.Attack - bare[i].Attack);
            break;
          case Core::EquipmentSlot::Helmet:
            gains.push_back(with.Defense - bare[i].Defense);
            break;
          default:
            // Divided by 10 to match the weight health has in BestGearPower.
            gains.push_back((with.Health - bare[i].Health) / 10);
            break;
        }
      }
      channel.push_back(std::move(gains));
    }
    channels.push_back(std::move(channel));
  }
  return BestGearPower(bare, channels);
}

}  // namespace QuarnHalvane::Arena
