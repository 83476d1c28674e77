#include "combat/combat_simulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "combat/combat_report_builder.h"
#include "combat/combat_ruleset.h"
#include "combat/combat_setup.h"
#include "combat/damage_calculator.h"
#include "combat/standard_combat_ruleset.h"

namespace QuarnHalvane::Combat {

namespace {

constexpr double kNever = std::numeric_limits<double>::max();

// The window factors of a side's single salvos at an instant, when they are the same for all of
// them, as they are most of a battle: every kind they read is steady, no amplifying window of the
// side nor negating window of the enemy may be armed (an instant only disarms), the rules are the
// standard ones and the side does not retreat. The salvos then skip those questions and the
// clip, and the caller counts the steady windows' uses once for all of them. Whether the kinds
// are steady, the rules and so the factors are fixed for the battle; the loop works them out
// once and asks only the arming and the retreat at each instant.
struct UniformFactors {
  // Clipped; the amplification stays 1, which the clip leaves as it is.
  double Attack;
  double Rps;
  double Taken;
};

// A single group's salvo from the loop's walk over the due groups, the common salvo: its bonus
// and morale are taken as it is prepared, from what the instant reads of them (see
// TakeBonusesAndMorale), so that it lands without the questions the other salvos ask. The
// shooter is credited with all but the damage as the salvo is prepared: its count, class
// multiplier and next salvo time are read only once the instant is over, and a prepared single
// salvo always lands.
struct SingleSalvo {
  GroupState* Shooter;
  GroupState* Target;
  double Damage;
};

// Where the walk puts its single salvos, and what they take as they are prepared.
struct SingleSalvos {
  SingleSalvo* next;
  double morale;
  // The largest class multiplier of the walk's salvos, NaN left out as `rps > 1` leaves it out:
  // above 1, some salvo had the class advantage, the side's RpsAdvantageApplied, noted once after
  // the walk rather than asked by every salvo. One maximum a salvo is a single instruction.
  double largestRps;
};

// A robot pool's salvo, taking its bonus and morale as it is prepared like a SingleSalvo; no
// target when the pool does not fire at the instant.
struct RobotSalvo {
  GroupState* Target;
  double Damage;
};

// Work lists reused across the instants of one battle, and what the loop keeps track of itself.
struct Scratch {
  // Per side, the salvos of the instant: the walk's single salvos, which land first, then the
  // others in the order prepared.
  std::array<std::vector<SingleSalvo>, 2> singles;
  std::array<size_t, 2> singleCount{};
  std::array<PendingSalvos, 2> salvos;
  // Per side, the robot pool's salvo of the instant, which lands after the others.
  std::array<RobotSalvo, 2> robots{};
  // The ordinary warships due, for a ruleset that prepares their salvos itself.
  std::vector<GroupState*> warships;
  std::vector<GroupState*> battery;
  // Per side, in fire order, the groups due at the next instant, found by the walk that finds
  // the instant: the first dueCount entries of a list sized for the side once.
  std::array<std::vector<GroupState*>, 2> due;
  std::array<size_t, 2> dueCount{};
  // Per side, how many of the due groups come before the battery's members, which fire last.
  std::array<size_t, 2> dueBeforeBattery{};
  bool firstSalvoSeen = false;
  // Per side, in fire order, the groups whose destruction is not recorded yet. A group falls
  // only when a salvo lands, and its fall is recorded right after, so at every walk these are
  // the living groups, and a side is annihilated exactly when it has none. One list, the
  // attacker's first standingCount[0] entries, then the defender's: the walk for the earliest
  // time goes over both at once.
  std::vector<GroupState*> standing;
  std::array<size_t, 2> standingCount{};
  // Per side, how many of its standing groups are the battery's members, at the end of its part.
  std::array<size_t, 2> standingBattery{};
  // Some group may have fallen since the last record; true for the first instant, which records
  // the empty groups.
  bool fallen = true;
  // Each side's morale damage factor, read by every salvo of the next instant.
  std::array<double, 2> moraleFactor{};
  // Each side's UniformFactors, if it may ever have them.
  std::array<std::optional<UniformFactors>, 2> uniform;
  // Per side, the salvos that took the UniformFactors: their reads of the steady windows are
  // added once when the loop ends, the first time they are read.
  std::array<size_t, 2> uniformSalvos{};

  // Ready for a new battle, the lists keeping their room.
  void Reset() {
    for (auto& side : salvos) side.Reset();
    singleCount = {};
    robots = {};
    warships.clear();
    battery.clear();
    dueCount = {};
    dueBeforeBattery = {};
    firstSalvoSeen = false;
    standing.clear();
    standingCount = {};
    standingBattery = {};
    fallen = true;
    moraleFactor = {};
    uniform = {};
    uniformSalvos = {};
  }
};

// The work lists of the thread's battles: a battle allocates for them only where it outgrows
// every battle before it (the benchmarked battle made 23 of its 49 allocations here).
Scratch& ScratchForBattle() {
  thread_local Scratch scratch;
  scratch.Reset();
  return scratch;
}

// A side's salvos of an instant are prepared in this order, each rank in group order: groups
// outside the class triangle, the ordinary warships, then the battery. Walking the groups so
// ordered, the loop prepares each salvo as it meets its group and the salvos keep their order.
int FireRank(const GroupState& group) {
  if (group.Snapshot->IsBatteryContributor) return 2;
  return CompositionRps::IsOrdinaryWarship(group.Snapshot->ShipClass) ? 1 : 0;
}

// The health the side's windows watch, after its health changed. A call of its own, made only
// for a side that has such windows: the refresh below then calls nothing, and is written into
// the end of FireSalvosAt, where the salvos' values no longer need the registers.
[[gnu::noinline]] void RefreshWatchedHealth(SideState& side) {
  for (WindowState* window : side.HealthWatchingWindows()) {
    window->SetLoopWatchedHealth(CombatWindows::WatchedHealth(side, window->Window().ConditionGroup));
  }
}

// Nothing but landing salvos changes health, so the loop works out what depends on it once after,
// and only for a side whose health changed: the same health gives the same values.
[[gnu::always_inline]] inline void RefreshSideHealth(SideState& side, double& moraleFactor) {
  if (!side.LoopHealthChanged()) return;
  const SideState::HealthTotals totals = side.LoopTotals();
  side.LoopHealthRatio = side.HealthRatio(totals);
  moraleFactor = MoraleRules::DamageFactor(side.Morale(totals));
  if (side.WatchesHealth()) RefreshWatchedHealth(side);
}

[[gnu::always_inline]] inline void RefreshHealth(CombatState& state, Scratch& scratch) {
  RefreshSideHealth(state.Attacker(), scratch.moraleFactor[0]);
  RefreshSideHealth(state.Defender(), scratch.moraleFactor[1]);
}

// Also lists, per side in fire order, the groups due at it, so that the instant walks those
// alone: a first walk finds the time, a second one the groups within TimeEpsilon of it.
// Not inlined: inside the loop the compiler kept the running minimum in memory, and every group
// then waited for the store of the one before. Written without branches on the times, which
// follow no pattern a predictor could learn; unrolled by the compiler, as the loop's own
// counting was a third of each group's work.
[[gnu::noinline]] double EarliestSalvoTime(CombatState& state, Scratch& scratch) {
  double earliest = kNever;
#pragma GCC unroll 4
  for (const GroupState* group : scratch.standing) {
    // The running minimum asked first: the processor's minimum then takes the group's time from
    // memory into it, with no copy between registers. The times are positive and never NaN, so
    // the order of the question changes no result.
    const double next = group->NextSalvoTime;
    earliest = earliest < next ? earliest : next;
  }
  // After the groups: a pool later than they are leaves the earliest time as it is wherever it is
  // asked. The time first: the pool is seldom due, and the time is the cheaper question.
  for (const SideState& side : state.Sides) {
    if (side.Robots.NextSalvoTime < earliest && side.Robots.IsActive()) earliest = side.Robots.NextSalvoTime;
  }
  const double dueBy = earliest + CombatSimulator::TimeEpsilon;
  GroupState* const* group = scratch.standing.data();
  for (size_t sideIndex = 0; sideIndex < 2; ++sideIndex) {
    GroupState** due = scratch.due[sideIndex].data();
    // The battery's members apart, so that the walk knows where they begin without asking.
    GroupState* const* const batteryBegins =
        group + (scratch.standingCount[sideIndex] - scratch.standingBattery[sideIndex]);
    GroupState* const* const end = group + scratch.standingCount[sideIndex];
    size_t count = 0;
#pragma GCC unroll 4
    for (; group != batteryBegins; ++group) {
      due[count] = *group;
      count += (*group)->NextSalvoTime <= dueBy ? 1 : 0;
    }
    scratch.dueBeforeBattery[sideIndex] = count;
    for (; group != end; ++group) {
      due[count] = *group;
      count += (*group)->NextSalvoTime <= dueBy ? 1 : 0;
    }
    scratch.dueCount[sideIndex] = count;
  }
  return earliest;
}

// The side's UniformFactors for any instant at which no window of theirs may be armed and the side
// does not retreat; none when its salvos never have them.
std::optional<UniformFactors> UniformFactorsOf(const CombatState& state, const SideState& side,
                                               const SideState& enemy) {
  if (!state.StandardRuleset() || !side.IsSteady(WindowEffect::AttackFactor) ||
      !side.IsSteady(WindowEffect::RpsFactor) || !enemy.IsSteady(WindowEffect::DamageTakenFactor)) {
    return std::nullopt;
  }
  double attack = side.SteadyProduct(WindowEffect::AttackFactor);
  double amplify = 1.0;
  CombatWindows::Clip(state.Rules, attack, amplify);
  return UniformFactors{attack, side.SteadyProduct(WindowEffect::RpsFactor),
                        enemy.SteadyProduct(WindowEffect::DamageTakenFactor)};
}

// What the salvos given uniform factors read of the steady windows: one use of each per salvo.
void CountUniformReads(SideState& side, SideState& enemy, size_t salvos) {
  const auto reads = static_cast<int>(salvos);
  side.AddSteadyReads(WindowEffect::AttackFactor, reads);
  side.AddSteadyReads(WindowEffect::RpsFactor, reads);
  enemy.AddSteadyReads(WindowEffect::DamageTakenFactor, reads);
}

// PrepareGroupSalvo, written out also in the loop's walk over the due groups, where most salvos
// are prepared: the call and its saved registers were about a tenth of each salvo's work.
// The enemy comes worked out by the caller, once for all of a side's salvos. The salvo takes its
// slot only once it is sure to fire: a slot handed out first kept its address on the stack.
// uniform, when given, stands for the window questions, the rules and the retreat (see above).
// singles, when given, takes a single group's salvo in place of salvos; it is given by the walk over the
// due groups alone, which may take a kept target as it is (SideState::LoopTargetFor).
[[gnu::always_inline]] inline bool PrepareSalvo(CombatState& state, SideState& side, SideState& enemy, GroupState& lead,
                                                int turn, double time, const std::vector<GroupState*>* battery,
                                                const UniformFactors* uniform, PendingSalvos& salvos,
                                                SingleSalvos* singles) {
  GroupState* const single[] = {&lead};
  GroupState* const* contributors = battery ? battery->data() : single;
  const size_t contributorCount = battery ? battery->size() : 1;
  GroupState* target = singles ? enemy.LoopTargetFor(lead.Class) : enemy.TargetFor(lead.Class);
  if (!target) {
    for (size_t i = 0; i < contributorCount; ++i) CombatSimulator::Park(*contributors[i]);
    return false;
  }
  const ShipClass targetClass = target->Class;
  // Most single salvos keep their aim, and ask nothing more; a battery's members may each aim
  // elsewhere.
  if (battery || lead.TargetClass != targetClass) {
    if (lead.TargetClass != targetClass && lead.TargetClass != ShipClass::Any &&
        lead.Snapshot->TargetSwitchDelaySeconds > 0) {
      // The new aim takes time: the salvo fires later, at whatever is the target then.
      for (size_t i = 0; i < contributorCount; ++i) {
        GroupState& member = *contributors[i];
        member.TargetClass = targetClass;
        ++member.TargetSwitches;
        // A negative delay of a battery member would send its next salvo back in time.
        member.NextSalvoTime += std::max(0.0, member.Snapshot->TargetSwitchDelaySeconds);
      }
      return false;
    }
    for (size_t i = 0; i < contributorCount; ++i) CombatSimulator::AimAt(*contributors[i], targetClass);
  }
  double attackFactor = 1.0;
  double amplify = 1.0;
  if (uniform) {
    attackFactor = uniform->Attack;
  } else {
    attackFactor = CombatWindows::Factor(state, side, lead.GroupIndex, WindowEffect::AttackFactor, time);
    amplify = CombatWindows::Armed(side, lead.GroupIndex, WindowEffect::AmplifyNextSalvoDamage);
    CombatWindows::Clip(state.Rules, attackFactor, amplify);
  }

  double attack = side.LoopAttack(lead);
  if (battery) {
    attack = 0.0;
    for (GroupState* member : *battery) attack += side.LoopAttack(*member);
  }
  // A group keeps its target for many salvos: marked so that the kept multiplier is read in line
  // rather than behind a jump and a jump back.
  if (lead.RpsTarget != target) [[unlikely]] {
    lead.RpsTarget = target;
    lead.RpsAtTarget = state.RpsMultiplier(lead.Class, targetClass);
  }
  const double rps =
      lead.RpsAtTarget *
      (uniform ? uniform->Rps : CombatWindows::Factor(state, side, lead.GroupIndex, WindowEffect::RpsFactor, time));
  const double defence = uniform || state.StandardRuleset() ? enemy.LoopDefenseBehind(*target)
                                                            : state.Ruleset->DefenceAgainst(state, enemy, target);
  const double a = attackFactor * attack;
  const double base = DamageCalculator::SalvoDamageThrough(a, defence, rps, target->DamagePassing);
  const double taken =
      uniform ? uniform->Taken
              : CombatWindows::Factor(state, enemy, target->GroupIndex, WindowEffect::DamageTakenFactor, time);
  const double negate =
      uniform ? 1.0 : CombatWindows::Armed(enemy, target->GroupIndex, WindowEffect::NegateNextSalvoDamage);
  // Times one, the uniform case's amplification and negation change no bit of the damage.
  const double damage = amplify * base * taken * negate;
  const double withdrawn = uniform ? damage : CombatSimulator::Withdrawing(state, side, turn, damage);
  if (singles && !battery) {
    singles->largestRps = singles->largestRps < rps ? rps : singles->largestRps;
    // As TakeBonusesAndMorale takes them for a single group's salvo.
    double landing = withdrawn;
    landing *= lead.DamageScale;
    if (lead.Class != ShipClass::Structure) landing *= singles->morale;
    *singles->next++ = SingleSalvo{&lead, target, landing};
    ++lead.SalvoCount;
    lead.RpsMultiplierSum += rps;
    lead.NextSalvoTime += lead.AttackInterval;
    return true;
  }
  side.RpsAdvantageApplied |= rps > 1;
  PendingSalvo& salvo = salvos.Add(lead, *target, withdrawn, rps);
  if (battery) {
    // The slot's list comes empty and keeps its room from earlier instants.
    for (GroupState* member : *battery) {
      salvo.Battery.push_back(
          {member, attack <= 0 ? 1.0 / static_cast<double>(battery->size()) : side.LoopAttack(*member) / attack});
    }
  }
  return true;
}

// The pool's salvo at the instant, with its bonus and morale as TakeBonusesAndMorale would take
// them for it: a rally's robot bonus for the attacker, then the morale factor.
RobotSalvo PrepareRobotSalvo(CombatState& state, SideState& side, SideState& enemy, int turn, double morale) {
  RobotPoolState& pool = side.Robots;
  const GroupState* anchor = side.LoopRobotAnchor();
  GroupState* target = anchor ? enemy.TargetFor(anchor->Snapshot->ShipClass) : nullptr;
  if (!target) {
    pool.NextSalvoTime = kNever;
    return {nullptr, 0.0};
  }
  const ShipClass targetClass = target->Snapshot->ShipClass;
  if (pool.TargetClass != targetClass) {
    if (pool.TargetClass != ShipClass::Any) ++pool.TargetSwitches;
    pool.TargetClass = targetClass;
  }
  const double attack = pool.CurrentAttack();
  const double defence =
      state.StandardRuleset() ? enemy.LoopDefenseBehind(*target) : state.Ruleset->DefenceAgainst(state, enemy, target);
  double damage = 0.0;
  if (attack > 0 && attack + defence > 0) {
    damage = attack * attack / (attack + defence) * std::max(0.0, 1.0 - target->Snapshot->DamageReduction);
  }
  damage = CombatSimulator::Withdrawing(state, side, turn, damage);
  if (side.SideIndex == 0 && state.Setup->RallyAttack) damage *= 1.0 + state.Setup->RallyAttack->Robots;
  return {target, damage * morale};
}

// The first group to fire in the battle, by side and then group order, as the log names it;
// the due groups are listed in fire order, so the lowest index among them is sought.
void RecordFirstSalvo(CombatState& state, int turn, Scratch& scratch) {
  for (auto& side : state.Sides) {
    const auto sideIndex = static_cast<size_t>(side.SideIndex);
    const GroupState* first = nullptr;
    for (size_t i = 0; i < scratch.dueCount[sideIndex]; ++i) {
      const GroupState& group = *scratch.due[sideIndex][i];
      if (!first || group.GroupIndex < first->GroupIndex) first = &group;
    }
    if (first) {
      scratch.firstSalvoSeen = true;
      state.Record(turn, CombatEventType::FirstSalvo, side.SideIndex, first->Snapshot->UnitId);
      return;
    }
  }
}

// Whether the battery's salvo of this member alone comes out as the member's single salvo, to the
// bit: its share of the attack is exactly the whole, its bonus weight over their sum exactly one,
// and its share of what it deals multiplies by one.
// Asked of every instant, without branches: whether the member is due follows no pattern.
bool FiresAsSingle(const SideState& side, const GroupState& member) {
  const double attack = side.LoopAttack(member);
  return ((attack <= 0) | std::isfinite(attack)) & (member.DamageScale > 0);
}

// One side's salvos of the instant, in fire order, into its slot of scratch.salvos. Written into
// FireSalvosAt, as are the steps below: they are its phases, named, and no call of their own.
[[gnu::always_inline]] inline void PrepareSideSalvos(CombatState& state, SideState& side, SideState& enemy,
                                                     size_t sideIndex, bool standard, double time, int turn,
                                                     Scratch& scratch) {
  // The warships' and the battery's lists come empty: each is emptied where it is used.
  PendingSalvos& salvos = scratch.salvos[sideIndex];
  salvos.Clear();
  // Held apart: the salvos write flags that, to the compiler, might be the list itself.
  GroupState* const* const due = scratch.due[sideIndex].data();
  const size_t dueCount = scratch.dueCount[sideIndex];
  const std::optional<UniformFactors>& battleUniform = scratch.uniform[sideIndex];
  // A copy, which no salvo's store might change to the compiler's eyes, handed to the walk's
  // salvos by its own address: they read it from where it lies rather than through a pointer.
  const UniformFactors uniformFactors = battleUniform.value_or(UniformFactors{1.0, 1.0, 1.0});
  const bool isUniform = battleUniform && !side.IsRetreating() &&
                         !side.MayBeArmed(WindowEffect::AmplifyNextSalvoDamage) &&
                         !enemy.MayBeArmed(WindowEffect::NegateNextSalvoDamage);
  const UniformFactors* const uniform = isUniform ? &uniformFactors : nullptr;
  SingleSalvo* const firstSingle = scratch.singles[sideIndex].data();
  SingleSalvos singles{firstSingle, scratch.moraleFactor[sideIndex], 1.0};
  // The battery's members come last in fire order. Under the standard rules its salvo follows
  // the walk's right away, and most often only one of its members is due: the walk then prepares
  // it as that member's single salvo, in its place at the end. Otherwise the walk stops before
  // them and the members fire together.
  // Whether a member is due changes from instant to instant with no pattern a predictor could
  // learn, so the single member's case is a select: the loop that lists the members together then
  // runs only for their rare combined salvo. The last due group, or with none due the list's first
  // slot, stands in for the member when none is due; the select then ignores what it says.
  size_t walked = scratch.dueBeforeBattery[sideIndex];
  const GroupState& lastDue = *due[dueCount - (dueCount != 0)];
  const size_t batteryDue = dueCount - walked;
  const auto single = static_cast<size_t>(standard) & static_cast<size_t>(batteryDue == 1) &
                      static_cast<size_t>(FiresAsSingle(side, lastDue));
  walked += batteryDue & (0 - single);
  for (size_t i = walked; i < dueCount; ++i) scratch.battery.push_back(due[i]);
  // Nothing has fallen since the walk that listed them among the living, and a salvo prepared
  // before moves no other group's time. The common walk, every salvo uniform under the standard
  // rules, asks neither question of each group.
  if (standard && isUniform) {
    for (size_t i = 0; i < walked; ++i) {
      PrepareSalvo(state, side, enemy, *due[i], turn, time, nullptr, &uniformFactors, salvos, &singles);
    }
  } else {
    for (size_t i = 0; i < walked; ++i) {
      GroupState& group = *due[i];
      if (!standard && CompositionRps::IsOrdinaryWarship(group.Class)) {
        scratch.warships.push_back(&group);
      } else if (isUniform) {
        PrepareSalvo(state, side, enemy, group, turn, time, nullptr, &uniformFactors, salvos, &singles);
      } else {
        PrepareSalvo(state, side, enemy, group, turn, time, nullptr, nullptr, salvos, &singles);
      }
    }
  }
  side.RpsAdvantageApplied |= singles.largestRps > 1;
  const auto singleCount = static_cast<size_t>(singles.next - firstSingle);
  scratch.singleCount[sideIndex] = singleCount;
  if (uniform) scratch.uniformSalvos[sideIndex] += singleCount;
  if (!scratch.warships.empty()) {
    state.Ruleset->PrepareShipSalvos(state, side, scratch.warships, turn, time, salvos);
    scratch.warships.clear();
  }
  // Under uniform factors the battery's salvo takes them too, and its reads are counted with the others'.
  if (!scratch.battery.empty()) {
    if (PrepareSalvo(state, side, enemy, *scratch.battery.front(), turn, time, &scratch.battery, uniform, salvos,
                     nullptr) &&
        uniform) {
      ++scratch.uniformSalvos[sideIndex];
    }
    scratch.battery.clear();
  }
  scratch.robots[sideIndex] = side.Robots.NextSalvoTime <= time + CombatSimulator::TimeEpsilon && side.Robots.IsActive()
                                  ? PrepareRobotSalvo(state, side, enemy, turn, scratch.moraleFactor[sideIndex])
                                  : RobotSalvo{nullptr, 0.0};
}

// Bonuses and morale read only what is fixed for the battle or was worked out before the
// instant, so each salvo takes them just before it lands, as if all had taken them first.
[[gnu::always_inline]] inline void TakeBonusesAndMorale(const CombatState& state, PendingSalvo& salvo, bool bonuses,
                                                        double morale) {
  if (bonuses) {
    // A single group's salvo, the common one, is Apply's last case.
    if (salvo.Shooter && !salvo.RobotShooter && salvo.Battery.empty()) {
      salvo.Damage *= salvo.Shooter->DamageScale;
    } else {
      FleetDamageBonuses::Apply(state, salvo);
    }
  }
  if (!salvo.Shooter || salvo.Shooter->Class != ShipClass::Structure) salvo.Damage *= morale;
}

[[gnu::always_inline]] inline double Strike(SideState& struck, GroupState& target, double amount, Scratch& scratch) {
  const double dealt = struck.TakeDamage(target, amount);
  if (target.IsDestroyed()) scratch.fallen = true;
  return dealt;
}

// The damage the salvo dealt.
[[gnu::always_inline]] inline double Land(SideState& struck, PendingSalvo& salvo, Scratch& scratch) {
  double dealt = 0.0;
  if (!salvo.Spread.empty()) {
    for (const SpreadHit& hit : salvo.Spread) {
      const double amount = salvo.Damage * hit.Share * hit.Scale;
      if (amount > 0) dealt += Strike(struck, *hit.Target, amount, scratch);
    }
    // Emptied as the salvo lands, so that Add hands the slot out with its lists empty.
    salvo.Spread.clear();
  } else {
    dealt = Strike(struck, *salvo.Target, salvo.Damage, scratch);
  }
  return dealt;
}

// The shooters' counts and the time of their next salvo.
[[gnu::always_inline]] inline void CreditShooters(PendingSalvo& salvo, double dealt) {
  if (!salvo.Battery.empty()) {
    for (const BatteryShare& share : salvo.Battery) {
      GroupState& member = *share.Member;
      ++member.SalvoCount;
      member.RpsMultiplierSum += salvo.RpsMultiplier;
      member.DamageDealt += dealt * share.Share;
      member.NextSalvoTime += member.AttackInterval;
    }
    salvo.Battery.clear();
  } else {
    GroupState& shooter = *salvo.Shooter;
    ++shooter.SalvoCount;
    shooter.DamageDealt += dealt;
    shooter.RpsMultiplierSum += salvo.RpsMultiplier;
    shooter.NextSalvoTime += shooter.AttackInterval;
  }
}

// A side's salvos of the instant land on the other side, in the order prepared.
[[gnu::always_inline]] inline void LandSideSalvos(CombatState& state, SideState& shooters, SideState& struck,
                                                  size_t shooterSide, Scratch& scratch) {
  const bool bonuses = shooters.HasDamageBonuses;
  const double morale = scratch.moraleFactor[shooterSide];
  const SingleSalvo* const singles = scratch.singles[shooterSide].data();
  for (size_t i = 0; i < scratch.singleCount[shooterSide]; ++i) {
    const SingleSalvo& salvo = singles[i];
    salvo.Shooter->DamageDealt += Strike(struck, *salvo.Target, salvo.Damage, scratch);
  }
  for (auto& salvo : scratch.salvos[shooterSide]) {
    TakeBonusesAndMorale(state, salvo, bonuses, morale);
    CreditShooters(salvo, Land(struck, salvo, scratch));
  }
  const RobotSalvo& robots = scratch.robots[shooterSide];
  if (robots.Target) {
    RobotPoolState& pool = shooters.Robots;
    const double dealt = Strike(struck, *robots.Target, robots.Damage, scratch);
    ++pool.SalvoCount;
    pool.DamageDealt += dealt;
    pool.NextSalvoTime += pool.AttackInterval;
  }
}

// Not inlined: inside the battle loop the compiler ran short of registers for the salvos'
// values and kept many of them on the stack, about two per cent more work a battle.
[[gnu::noinline]] void FireSalvosAt(CombatState& state, double time, int turn, Scratch& scratch) {
  if (!scratch.firstSalvoSeen) RecordFirstSalvo(state, turn, scratch);
  const bool standard = state.StandardRuleset();
  // Each side by its own index, known to the compiler: the scratch lists and the enemy are then
  // fixed places rather than worked out from the side's index at every instant.
  SideState& attacker = state.Attacker();
  SideState& defender = state.Defender();
  PrepareSideSalvos(state, attacker, defender, 0, standard, time, turn, scratch);
  PrepareSideSalvos(state, defender, attacker, 1, standard, time, turn, scratch);
  // The attacker's salvos land first, then the defender's.
  LandSideSalvos(state, attacker, defender, 0, scratch);
  LandSideSalvos(state, defender, attacker, 1, scratch);
  RefreshHealth(state, scratch);
}

void RecordDestroyedGroups(CombatState& state, int turn, Scratch& scratch) {
  if (!scratch.fallen) return;
  scratch.fallen = false;
  for (auto& side : state.Sides) {
    for (auto& group : side.Groups) {
      if (group.Health <= 0 && group.NextSalvoTime != CombatSimulator::AlreadyReported) {
        group.NextSalvoTime = CombatSimulator::AlreadyReported;
        state.Record(turn, CombatEventType::GroupDestroyed, side.SideIndex, group.Snapshot->UnitId);
      }
    }
    side.ForgetFallenTargets();
  }
  // Each side's part of the list kept in order and together, the attacker's first.
  size_t kept = 0;
  size_t next = 0;
  for (size_t sideIndex = 0; sideIndex < 2; ++sideIndex) {
    const size_t end = next + scratch.standingCount[sideIndex];
    const size_t first = kept;
    size_t battery = 0;
    for (; next < end; ++next) {
      GroupState* group = scratch.standing[next];
      if (group->Health <= 0) continue;
      scratch.standing[kept++] = group;
      if (group->IsBatteryContributor) ++battery;
    }
    scratch.standingCount[sideIndex] = kept - first;
    scratch.standingBattery[sideIndex] = battery;
  }
  scratch.standing.resize(kept);
}

[[gnu::always_inline]] inline void EvaluateSideTriggers(CombatState& state, SideState& side, int turn) {
  {
    bool powerKnown = false;
    double power = 0.0;
    for (WindowState* edge : side.EdgeTriggeredWindows()) {
      WindowState& window = *edge;
      const CombatWindow& w = window.Window();
      bool holds = false;
      switch (w.When) {
        case WindowTrigger::BattleStart:
          holds = true;
          break;
        case WindowTrigger::FirstCycles:
          holds = state.Time <= state.Rules.TurnLengthSeconds * w.Cycles + WindowState::Epsilon;
          break;
        case WindowTrigger::OwnHealthBelow:
          holds = CombatWindows::WatchedHealth(side, w.ConditionGroup) < w.Threshold - WindowState::Epsilon;
          break;
        case WindowTrigger::OwnHealthAtLeast:
          holds = CombatWindows::WatchedHealth(side, w.ConditionGroup) >= w.Threshold - WindowState::Epsilon;
          break;
        case WindowTrigger::PowerRatioAtLeast:
          if (!powerKnown) {
            power = CombatMetrics::PowerRatio(state, side);
            powerKnown = true;
          }
          holds = power >= w.Threshold;
          break;
        case WindowTrigger::RpsAdvantageApplied:
          holds = side.RpsAdvantageApplied;
          break;
        case WindowTrigger::HealthLostSinceTrigger:
          holds = side.StartHealth > 0 && side.HealthLostSinceTrigger >= side.StartHealth * w.Threshold;
          break;
        default:
          continue;
      }
      const bool allowedYet = state.ResolvedSalvos >= w.EarliestSalvo;
      if (!window.Evaluate(holds, allowedYet)) continue;
      side.NoteArmed(w.Kind);
      if (w.When == WindowTrigger::HealthLostSinceTrigger) side.DrawDownHealthLost(w.Threshold * side.StartHealth);
      state.Record(turn, CombatEventType::CrisisAbilityTriggered, side.SideIndex,
                   std::string(WindowTriggerName(w.When)));
    }
  }
}

void EvaluateTriggers(CombatState& state, int turn) {
  EvaluateSideTriggers(state, state.Attacker(), turn);
  EvaluateSideTriggers(state, state.Defender(), turn);
}

// True when a side began its retreat.
[[gnu::always_inline]] inline bool CheckSideRetreat(CombatState& state, SideState& side, size_t standing, int turn) {
  if (side.IsRetreating() || standing == 0 || !(*side.LoopHealthRatio <= state.Rules.RetreatHealthRatio)) {
    return false;
  }
  side.BeginRetreat(turn);
  state.Record(turn, CombatEventType::RetreatStarted, side.SideIndex, side.Fleet->OwnerId);
  return true;
}

bool CheckRetreatThresholds(CombatState& state, int turn, const Scratch& scratch) {
  const bool attacker = CheckSideRetreat(state, state.Attacker(), scratch.standingCount[0], turn);
  const bool defender = CheckSideRetreat(state, state.Defender(), scratch.standingCount[1], turn);
  return attacker || defender;
}

// When the battle ends unless a side is annihilated first: the turn cap, or the end of the
// earliest retreat. It changes only when a retreat begins.
struct BattleEnd {
  double limit;
  int64_t limitTurn;
  bool fromRetreat = false;
  // -1 when both retreats end together.
  int retreatingSide = -1;
};

BattleEnd EndOf(const CombatState& state) {
  const CombatRules& rules = state.Rules;
  BattleEnd end{rules.TurnLengthSeconds * rules.MaxTurns, rules.MaxTurns};
  for (const auto& side : state.Sides) {
    if (side.RetreatStartTurn <= 0) continue;
    // A retreat without factors still ends no earlier than the turn it began in: the battle
    // must never end before a time it has already reached.
    const int64_t endTurn =
        std::max(int64_t{side.RetreatStartTurn}, int64_t{side.RetreatStartTurn} + rules.RetreatDurationTurns() - 1);
    const double endTime = rules.TurnLengthSeconds * static_cast<double>(endTurn);
    if (endTime < end.limit) {
      end.limit = endTime;
      end.limitTurn = endTurn;
      end.fromRetreat = true;
      end.retreatingSide = side.SideIndex;
    } else if (end.fromRetreat && endTime <= end.limit + CombatSimulator::TimeEpsilon) {
      end.retreatingSide = -1;
    }
  }
  return end;
}

bool DecideByAnnihilation(const Scratch& scratch, CombatOutcome& outcome) {
  const bool attackerGone = scratch.standingCount[0] == 0;
  const bool defenderGone = scratch.standingCount[1] == 0;
  if (attackerGone && defenderGone) {
    outcome = CombatOutcome::Draw;
  } else if (defenderGone) {
    outcome = CombatOutcome::Victory;
  } else if (attackerGone) {
    outcome = CombatOutcome::Defeat;
  } else {
    return false;
  }
  return true;
}

// retreatingSide: -1 when the end came from the turn cap or both retreats ended together.
CombatOutcome RetreatOutcome(int retreatingSide) {
  if (retreatingSide == 0) return CombatOutcome::DefeatByRetreat;
  if (retreatingSide == 1) return CombatOutcome::VictoryByRetreat;
  return CombatOutcome::Draw;
}

}  // namespace

double CombatSimulator::ClampInterval(double interval) { return std::max(interval, MinimumAttackIntervalSeconds); }

double CombatSimulator::Withdrawing(const CombatState& state, const SideState& side, int turn, double damage) {
  return side.IsRetreating() ? damage * state.Rules.RetreatFactorAt(turn - side.RetreatStartTurn) : damage;
}

void CombatSimulator::AimAt(GroupState& group, ShipClass targetClass) {
  if (group.TargetClass == targetClass) return;
  if (group.TargetClass != ShipClass::Any) ++group.TargetSwitches;
  group.TargetClass = targetClass;
}

CombatReport CombatSimulator::Run(const CombatSetup& setup) {
  CombatState state = Simulate(setup);
  return CombatReportBuilder::Build(std::move(state));
}

CombatState CombatSimulator::Simulate(const CombatSetup& setup) {
  setup.Validate();
  CombatState state(setup);
  state.Ruleset->Begin(state);
  Scratch& scratch = ScratchForBattle();
  // At most one salvo per group and one per robot pool in an instant; the lists get their room
  // once rather than growing through the first instants.
  const size_t groups = state.Attacker().Groups.size() + state.Defender().Groups.size();
  for (auto& side : state.Sides) scratch.salvos[static_cast<size_t>(side.SideIndex)].Reserve(side.Groups.size() + 1);
  scratch.warships.reserve(groups);
  scratch.battery.reserve(groups);
  // The log's usual entries: the first salvo, a fall per group and a retreat per side.
  state.Events.reserve(groups + 3);
  scratch.standing.reserve(groups);
  for (auto& side : state.Sides) {
    const auto sideIndex = static_cast<size_t>(side.SideIndex);
    const size_t first = scratch.standing.size();
    for (int rank = 0; rank < 3; ++rank) {
      for (auto& group : side.Groups) {
        if (!group.IsDestroyed() && FireRank(group) == rank) scratch.standing.push_back(&group);
      }
      if (rank == 1) scratch.standingBattery[sideIndex] = scratch.standing.size();
    }
    scratch.standingCount[sideIndex] = scratch.standing.size() - first;
    scratch.standingBattery[sideIndex] = scratch.standing.size() - scratch.standingBattery[sideIndex];
    // Every slot names a group of this battle, the side's first (a fleet has one) until the walk
    // lists another there: the battery's question reads its first slot even with none due.
    scratch.due[sideIndex].assign(side.Groups.size(), &side.Groups.front());
    scratch.singles[sideIndex].resize(side.Groups.size());
    scratch.uniform[sideIndex] = UniformFactorsOf(state, side, state.Opponent(side.SideIndex));
  }
  RefreshHealth(state, scratch);
  BattleEnd end = EndOf(state);
  for (;;) {
    const double t = EarliestSalvoTime(state, scratch);
    if (t > end.limit + TimeEpsilon) {
      state.Time = end.limit;
      // The end turn lies at or below the turn cap, so it fits an int.
      state.FinalTurn = static_cast<int>(end.limitTurn);
      state.Outcome = RetreatOutcome(end.fromRetreat ? end.retreatingSide : -1);
      break;
    }
    state.Time = t;
    const int turn = state.Turn();
    state.Attacker().RpsAdvantageApplied = false;
    state.Defender().RpsAdvantageApplied = false;
    FireSalvosAt(state, t, turn, scratch);
    ++state.ResolvedSalvos;
    RecordDestroyedGroups(state, turn, scratch);
    EvaluateTriggers(state, turn);
    if (CheckRetreatThresholds(state, turn, scratch)) end = EndOf(state);
    CombatOutcome decision;
    if (DecideByAnnihilation(scratch, decision)) {
      state.FinalTurn = turn;
      state.Outcome = decision;
      break;
    }
  }
  CountUniformReads(state.Attacker(), state.Defender(), scratch.uniformSalvos[0]);
  CountUniformReads(state.Defender(), state.Attacker(), scratch.uniformSalvos[1]);
  for (auto& side : state.Sides) {
    side.LoopHealthRatio.reset();
    side.SettleSteadyUses();
  }
  return state;
}

bool CombatSimulator::PrepareGroupSalvo(CombatState& state, SideState& side, GroupState& lead, int turn, double time,
                                        const std::vector<GroupState*>* battery, PendingSalvos& into) {
  return PrepareSalvo(state, side, state.Opponent(side.SideIndex), lead, turn, time, battery, nullptr, into, nullptr);
}

}  // namespace QuarnHalvane::Combat
