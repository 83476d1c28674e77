// Battles recorded from fixed seeds: every report must come out exactly as it was recorded, to
// the last bit of every double. Rewrites of the battle loops for speed are judged by this.
//
// To record the table anew, only when a result is meant to change, from the source folder:
//   QUARN_RECORD_BATTLES=src/combat/testdata/recorded_battles.inc build/release/combat_tests
//     --gtest_also_run_disabled_tests --gtest_filter=RecordedBattlesTest.DISABLED_Record

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/combat_report.h"
#include "combat/combat_report_builder.h"
#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"
#include "combat/pvp_combat_ruleset.h"
#include "combat/squad_battle.h"
#include "combat/squad_skill.h"
#include "combat/squad_test_support.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {
namespace {

struct RecordedBattle {
  const char* name;
  const char* digest;
};

struct RecordedText {
  const char* name;
  const char* text;
};

#include "combat/testdata/recorded_battles.inc"

// Deterministic on every platform, unlike the standard distributions.
class Dice {
 public:
  explicit Dice(uint32_t seed) : rng(seed) {}
  double Real(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(rng()) / 4294967296.0); }
  int Int(int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); }
  bool Chance(int inHundred) { return Int(0, 99) < inHundred; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::mt19937 rng;
};

// ---- fleet battles

struct FleetCase {
  std::string name;
  uint32_t seed;
  int attackerGroups;
  int defenderGroups;
  bool pvp;
  bool rally;
  int maxWindows;
  // Scales every hull's health: sturdy fleets fight on to the turn cap.
  double sturdiness;
};

CombatWindow RandomWindow(Dice& dice, int groups) {
  static const std::vector<WindowTrigger> triggers{
      WindowTrigger::BattleStart,           WindowTrigger::FirstCycles,       WindowTrigger::OwnHealthBelow,
      WindowTrigger::OwnHealthAtLeast,      WindowTrigger::PowerRatioAtLeast, WindowTrigger::RpsAdvantageApplied,
      WindowTrigger::HealthLostSinceTrigger};
  CombatWindow w;
  w.When = dice.Pick(triggers);
  w.Kind = static_cast<WindowEffect>(dice.Int(0, 4));
  w.Cycles = dice.Int(0, 6);
  switch (w.When) {
    case WindowTrigger::OwnHealthBelow:
    case WindowTrigger::OwnHealthAtLeast:
      w.Threshold = dice.Real(0.2, 0.95);
      break;
    case WindowTrigger::PowerRatioAtLeast:
      w.Threshold = dice.Real(0.4, 2.5);
      break;
    case WindowTrigger::HealthLostSinceTrigger:
      w.Threshold = dice.Real(0.02, 0.2);
      break;
    default:
      w.Threshold = dice.Real(0, 1);
      break;
  }
  const int subject = dice.Int(0, 9);
  if (subject < 5) {
    w.SubjectGroup = -1;
  } else if (subject < 8) {
    w.SubjectGroup = dice.Int(0, groups);  // sometimes past the last group
  } else {
    std::vector<int> list;
    for (int i = dice.Int(0, 3); i > 0; --i) list.push_back(dice.Int(0, groups - 1));
    w.SubjectGroups = list;
  }
  w.ConditionGroup = dice.Chance(60) ? -1 : dice.Int(0, groups);
  w.Value = dice.Chance(10) ? 0.0 : dice.Real(0.5, 1.7);
  w.MaxUses = dice.Chance(50) ? 0 : dice.Int(1, 6);
  w.EarliestSalvo = dice.Chance(70) ? 0 : dice.Int(1, 8);
  return w;
}

FleetSnapshot RandomFleet(Dice& dice, const std::string& owner, int groups, int maxWindows, double sturdiness) {
  static const std::vector<std::string> ids{"", "alpha", "beta", "beta", "gamma", "Zed"};
  FleetSnapshot fleet;
  fleet.OwnerId = owner;
  fleet.CaptainIds = {owner + "-cap"};
  fleet.MoraleLossSaving = dice.Real(0, 0.2);
  fleet.FormationEfficiency = dice.Chance(60) ? dice.Real(0, 0.1) : 0.0;
  fleet.RallyDamageBonus = dice.Real(0, 0.1);
  for (int i = 0; i < groups; ++i) {
    ShipGroupSnapshot g;
    g.UnitId = dice.Pick(ids);
    if (dice.Chance(50)) g.UnitId += std::to_string(i);
    g.ShipClass = static_cast<ShipClass>(dice.Chance(80) ? dice.Int(1, 3) : dice.Int(4, 5));
    g.Tier = dice.Int(1, 3);
    g.Count = dice.Chance(5) ? 0 : dice.Int(1, 220);
    g.Health = dice.Real(20, 600) * sturdiness;
    g.Attack = dice.Chance(5) ? 0.0 : dice.Real(2, 90);
    g.Defense = dice.Real(0, 45);
    g.Tonnage = dice.Chance(10) ? 0.0 : dice.Real(0.5, 12);
    g.AttackIntervalSeconds = dice.Real(0.6, 4.5);
    g.TargetSwitchDelaySeconds = dice.Chance(30) ? dice.Real(0, 2.5) : 0.0;
    g.DamageReduction = dice.Chance(5) ? dice.Real(0.3, 0.95) : dice.Real(0, 0.3);
    g.PermanentLossReduction = dice.Real(0, 1);
    g.IsFrontline = dice.Chance(12);
    g.IsBatteryContributor = dice.Chance(18);
    fleet.Groups.push_back(g);
  }
  // A fleet must bring some health.
  if (fleet.StartHealth() <= 0) fleet.Groups.front().Count = 7;
  const int robots = dice.Int(0, 9);
  if (robots >= 3) {
    RobotPoolSnapshot pool;
    pool.Count = robots == 3 ? 0 : dice.Int(1, 400);
    pool.Attack = dice.Real(0, 12);
    pool.Health = dice.Real(5, 80) * sturdiness;
    pool.Defense = dice.Real(0, 6);
    pool.TonnagePerRobot = dice.Real(0.5, 2);
    pool.AttackIntervalSeconds = dice.Real(1, 5);
    fleet.Robots = pool;
  }
  for (int i = dice.Int(0, maxWindows); i > 0; --i) fleet.Windows.push_back(RandomWindow(dice, groups));
  return fleet;
}

CombatSetup FleetBattle(const FleetCase& c) {
  Dice dice(c.seed);
  CombatSetup setup;
  setup.Attacker = RandomFleet(dice, "a", c.attackerGroups, c.maxWindows, c.sturdiness);
  setup.Defender = RandomFleet(dice, "d", c.defenderGroups, c.maxWindows, c.sturdiness);
  setup.Mode = static_cast<CombatMode>(dice.Int(0, 3));
  if (c.pvp) setup.Ruleset = &PvpCombatRuleset::Instance();
  setup.ReportId = c.name;
  setup.Timestamp = 1700000000 + c.seed;
  if (dice.Chance(70)) {
    CombatRules rules;
    rules.TurnLengthSeconds = dice.Pick(std::vector<double>{2.0, 2.0, 1.5, 3.0});
    rules.MaxTurns = dice.Pick(std::vector<int>{30, 30, 5, 12, 45});
    rules.RetreatHealthRatio = dice.Pick(std::vector<double>{0.2, 0.2, 0.0, 0.35, 0.5});
    rules.RetreatDamageFactors =
        dice.Pick(std::vector<std::vector<double>>{{0.66, 0.33, 0.0}, {}, {0.5}, {0.9, 0.7, 0.5, 0.3, 0.1}});
    rules.RpsAdvantage = dice.Pick(std::vector<double>{0.25, 0.25, 0.9, -0.1, 0.4});
    rules.RpsAdvantageCap = dice.Pick(std::vector<double>{0.6, 0.3});
    rules.MaxWindowAmplification = dice.Pick(std::vector<double>{1.5, 0.0, 1.2, 2.0});
    setup.Rules = rules;
  }
  if (c.rally) {
    RallyDamageBonuses rally;
    for (int i = 0; i < c.attackerGroups; ++i) rally.Groups.push_back(dice.Real(0, 0.1));
    if (dice.Chance(60)) {
      std::vector<double> formation;
      for (int i = 0; i < c.attackerGroups; ++i) formation.push_back(dice.Real(0, 0.1));
      rally.FormationGroups = formation;
    }
    rally.Robots = dice.Real(0, 0.1);
    setup.RallyAttack = rally;
  }
  return setup;
}

// The whole report as the game stores it, then what the report leaves out of the final state.
std::string FleetRecord(const CombatSetup& setup) {
  const CombatState state = CombatSimulator::Simulate(setup);
  std::string out = Engine::Json::ToJsonText(CombatReportBuilder::Build(state), Engine::Json::Profile::Server);
  out += fmt::format("\nstate {:a} {} {} {}\n", state.Time, state.FinalTurn, state.ResolvedSalvos,
                     static_cast<int>(state.Outcome));
  for (const SideState& side : state.Sides) {
    out += fmt::format("side {} {:a} {:a} {} {}\n", side.SideIndex, side.Health(), side.HealthLostSinceTrigger,
                       side.RetreatStartTurn, side.RpsAdvantageApplied);
    for (const GroupState& g : side.Groups) {
      out += fmt::format(" g{} {:a} {:a} {:a} {}\n", g.GroupIndex, g.Health, g.NextSalvoTime, g.RpsMultiplierSum,
                         static_cast<int>(g.TargetClass));
    }
    out += fmt::format(" robots {:a} {:a} {}\n", side.Robots.Health, side.Robots.NextSalvoTime,
                       static_cast<int>(side.Robots.TargetClass));
    for (const WindowState& w : side.Windows) {
      out += fmt::format(" w {} {} {}\n", w.Uses(), w.Armed(), w.HeldLastEvaluation());
    }
  }
  return out;
}

const std::vector<FleetCase>& FleetCases() {
  static const std::vector<FleetCase> cases = [] {
    std::vector<FleetCase> list;
    // name, seed, groups a/d, pvp, rally, windows, sturdiness
    const FleetCase fixed[] = {
        {"fleet-duel", 11, 1, 1, false, false, 0, 1},        {"fleet-duel-pvp", 12, 1, 2, true, false, 1, 1},
        {"fleet-small", 13, 3, 4, false, false, 2, 1},       {"fleet-small-pvp", 14, 4, 3, true, false, 2, 1},
        {"fleet-ten", 15, 10, 10, false, false, 4, 1},       {"fleet-ten-pvp", 16, 10, 10, true, false, 4, 1},
        {"fleet-ten-long", 22, 10, 10, false, false, 4, 40}, {"fleet-ten-long-pvp", 23, 10, 10, true, false, 4, 40},
        {"fleet-rally", 17, 8, 6, false, true, 3, 1},        {"fleet-rally-pvp", 18, 6, 8, true, true, 3, 1},
        {"fleet-lopsided", 19, 2, 14, false, false, 5, 1},   {"fleet-wide", 20, 24, 24, false, false, 6, 1},
        {"fleet-wide-pvp", 21, 24, 24, true, true, 6, 1},    {"fleet-wide-long", 24, 24, 24, false, true, 6, 25},
    };
    list.assign(std::begin(fixed), std::end(fixed));
    for (uint32_t i = 0; i < 120; ++i) {
      Dice shape(1000 + i);
      list.push_back({fmt::format("fleet-random-{}", i), 5000 + i * 7919, shape.Int(1, 16), shape.Int(1, 16),
                      shape.Chance(40), shape.Chance(25), shape.Int(0, 6), shape.Chance(35) ? shape.Real(4, 40) : 1.0});
    }
    return list;
  }();
  return cases;
}

}  // namespace

namespace Squads {
namespace {

// ---- squad battles

struct SquadCase {
  std::string name;
  uint32_t seed;
  int playerSquads;
  int enemySquads;
  bool arena;
  bool mirror;
  bool isAuto;
  double maxDuration;
  // The player casts by hand every few steps (0: never).
  int manualEvery;
  // Auras that end with a squad of the team, put on before the first step.
  bool auras;
  bool facesItself;
};

std::vector<SquadSnapshot> RandomSquads(Dice& dice, int count) {
  const auto& skills = SquadSkill::All();
  std::vector<SquadSlot> slots(SquadTeam::AllSlots.begin(), SquadTeam::AllSlots.end());
  std::vector<SquadSnapshot> squads;
  for (int i = 0; i < count; ++i) {
    const size_t pick = static_cast<size_t>(dice.Int(0, static_cast<int>(slots.size()) - 1));
    const SquadSlot slot = slots[pick];
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(pick));
    const std::string captain =
        dice.Chance(85) ? skills[static_cast<size_t>(dice.Int(0, 10))].CaptainId() : fmt::format("CAP_X{}", i);
    // One draw a statement: the order of a call's arguments is the compiler's choice.
    const int level = dice.Int(1, 150);
    const double reduction = dice.Real(0, 0.3);
    const int rank = dice.Int(0, 7);
    SquadSnapshot s = SquadSnapshot::FromLevel(captain, slot, level, reduction, rank);
    s.Attack *= dice.Real(0.6, 1.6);
    s.Defense *= dice.Real(0.4, 1.4);
    s.Health *= dice.Real(0.5, 2.0);
    s.SimulationUnits = dice.Chance(30) ? 0 : dice.Int(1, 30);
    s.ArenaSalvoFactor = dice.Real(0.8, 1.3);
    s.SkillsEnabled = dice.Chance(90);
    s.AttackIntervalSeconds = dice.Real(0.8, 3.5);
    for (int w = dice.Int(0, 2); w > 0; --w) {
      SquadHealthWindow window;
      window.When = dice.Chance(80)
                        ? (dice.Chance(50) ? SquadWindowTrigger::OwnHealthBelow : SquadWindowTrigger::OwnHealthAtLeast)
                        : SquadWindowTrigger::BattleStart;
      window.Kind = dice.Chance(85) ? SquadWindowEffect::DamageTakenFactor : SquadWindowEffect::AttackFactor;
      window.Threshold = dice.Real(0.2, 0.9);
      window.Value = dice.Real(0.6, 1.3);
      window.MaxUses = dice.Chance(85) ? 0 : 2;
      window.SubjectGroup = dice.Chance(85) ? -1 : 1;
      s.ArenaHealthWindows.push_back(window);
    }
    squads.push_back(s);
  }
  return squads;
}

std::string EffectText(const SquadEffect& e) {
  return fmt::format("[{} {} {:a} {:a} {}]", static_cast<int>(e.Kind()), e.SourceCaptainId(), e.Value(), e.ExpiresAt(),
                     e.RequiresLivingSource());
}

// Every step of the battle: the shots landed, manual casts, and the whole state of every squad.
std::string SquadLog(const std::shared_ptr<SquadTeam>& player, const std::shared_ptr<SquadTeam>& enemy,
                     const SquadBattleRules& rules, bool isAuto, int manualEvery) {
  SquadBattle battle(player, enemy, rules, isAuto);
  const auto where = [&](const SquadState* squad) {
    const bool own = battle.Player().At(squad->Slot()) == squad;
    return fmt::format("{}{}", own ? 'p' : 'e', static_cast<int>(squad->Slot()));
  };
  std::string log;
  const auto teams = [&] {
    for (const SquadTeam* team : {&battle.Player(), &battle.Enemy()}) {
      for (const auto& s : team->Squads()) {
        log += fmt::format(" {} {:a} {:a} {:a} {:a} {} {} {:a} {:a} {}", where(s.get()), s->Health, s->NextAttackTime,
                           s->LastAttackTime, s->SkillReadyTime, s->AttackCount, s->SkillCastCount, s->DamageDealt,
                           s->DamageTaken, s->LivingUnits());
        for (const SquadEffectPtr& e : s->Effects()) log += EffectText(*e);
        log += "\n";
      }
    }
  };
  int step = 0;
  bool going = true;
  while (going) {
    going = battle.Step();
    ++step;
    log += fmt::format("t={:a} {}\n", battle.Time(), going);
    for (const auto& a : battle.RecordedAttacks()) {
      log += fmt::format(" {}>{} {:a} {}\n", where(a.Source), where(a.Target), a.Damage, a.Shield);
    }
    if (going && manualEvery > 0 && step % manualEvery == 0) {
      for (const auto& s : battle.Player().Squads()) {
        if (!s->Skill) continue;
        const std::string& captain = s->CaptainId();
        log += fmt::format(" manual {} {} {:a} {}", captain, battle.IsReady(captain), battle.NextReadyTime(captain),
                           battle.GetValidTargets(captain).size());
        log += fmt::format(" {}\n", battle.TryCast(captain, nullptr));
        for (const auto& a : battle.RecordedAttacks()) {
          log += fmt::format(" {}>{} {:a} {}\n", where(a.Source), where(a.Target), a.Damage, a.Shield);
        }
        if (battle.IsFinished()) going = false;
        break;
      }
    }
    teams();
  }
  const SquadBattleResult& result = *battle.Result();
  log += fmt::format("end {} {:a} {}\n", static_cast<int>(result.Outcome), result.ElapsedSeconds, result.StoppedOnTime);
  return log;
}

std::string SquadRecord(const SquadCase& c) {
  Dice dice(c.seed);
  auto player = std::make_shared<SquadTeam>("p", RandomSquads(dice, c.playerSquads));
  auto enemy = c.facesItself ? player : std::make_shared<SquadTeam>("e", RandomSquads(dice, c.enemySquads));
  if (c.auras) {
    for (const auto& squad : player->Squads()) {
      const auto& source = player->Squads()[static_cast<size_t>(dice.Int(0, c.playerSquads - 1))];
      squad->Apply(std::make_shared<const SquadEffect>(SquadEffectKind::AttackBonus, source->CaptainId(), 0.07,
                                                       SquadEffect::NoEnd, true));
      squad->Apply(
          std::make_shared<const SquadEffect>(SquadEffectKind::DamageReduction, "CAP_NOBODY", 0.05, 30.0, true));
    }
  }
  SquadBattleRules rules;
  rules.Arena = c.arena;
  rules.MirrorArenaTieOrder = c.mirror;
  rules.MaxDurationSeconds = c.maxDuration;
  return SquadLog(player, enemy, rules, c.isAuto, c.manualEvery);
}

// The benchmark's arena match.
std::string BenchmarkSquadRecord() {
  SquadBattleRules rules;
  rules.Arena = true;
  rules.MaxDurationSeconds = 90;
  return SquadLog(Testing::Team("p", Testing::FiveArenaSquads(Testing::ArenaPlayerCaptains, 40)),
                  Testing::Team("e", Testing::FiveArenaSquads(Testing::ArenaEnemyCaptains, 42)), rules, true, 0);
}

const std::vector<SquadCase>& SquadCases() {
  static const std::vector<SquadCase> cases = [] {
    // name, seed, squads p/e, arena, mirror, auto, limit, manual, auras, itself
    std::vector<SquadCase> list{
        {"squad-duel", 31, 1, 1, false, false, true, 60, 0, false, false},
        {"squad-duel-arena", 32, 1, 2, true, false, true, 40, 0, false, false},
        {"squad-five", 33, 5, 5, false, false, true, 180, 0, false, false},
        {"squad-five-arena", 34, 5, 5, true, false, true, 90, 0, false, false},
        {"squad-five-arena-mirror", 35, 5, 5, true, true, true, 90, 0, false, false},
        {"squad-manual", 36, 5, 4, false, false, false, 180, 3, false, false},
        {"squad-manual-arena", 37, 4, 5, true, false, false, 90, 2, false, false},
        {"squad-auras-arena", 38, 5, 5, true, false, true, 90, 0, true, false},
        {"squad-auras", 39, 5, 3, false, false, true, 120, 0, true, false},
        {"squad-itself", 40, 4, 4, false, false, true, 60, 0, false, true},
        {"squad-itself-arena", 41, 5, 5, true, false, true, 60, 0, false, true},
    };
    for (uint32_t i = 0; i < 60; ++i) {
      Dice shape(2000 + i);
      const bool arena = shape.Chance(60);
      list.push_back({fmt::format("squad-random-{}", i), 9000 + i * 104729, shape.Int(1, 5), shape.Int(1, 5), arena,
                      shape.Chance(30), shape.Chance(80), arena ? 90.0 : shape.Real(30, 200),
                      shape.Chance(20) ? shape.Int(1, 4) : 0, shape.Chance(20), false});
    }
    return list;
  }();
  return cases;
}

}  // namespace
}  // namespace Squads

namespace {

struct Record {
  std::string name;
  std::string text;
};

// The benchmarks' fleet battle.
CombatSetup BenchmarkFleetBattle() { return Testing::Battle(Testing::TenGroupFleet("a"), Testing::TenGroupFleet("d")); }

std::vector<Record> AllRecords() {
  std::vector<Record> records;
  for (const FleetCase& c : FleetCases()) records.push_back({c.name, FleetRecord(FleetBattle(c))});
  for (const Squads::SquadCase& c : Squads::SquadCases()) records.push_back({c.name, Squads::SquadRecord(c)});
  records.push_back({"fleet-benchmark", FleetRecord(BenchmarkFleetBattle())});
  records.push_back({"squad-benchmark-arena", Squads::BenchmarkSquadRecord()});
  return records;
}

// The battles whose whole text is kept, so that a difference shows where it lies.
bool KeptWhole(const std::string& name) {
  for (const char* kept : {"fleet-small", "fleet-small-pvp", "fleet-rally", "squad-duel", "squad-duel-arena"}) {
    if (name == kept) return true;
  }
  return false;
}

TEST(RecordedBattlesTest, EveryBattleGivesItsRecordedReport) {
  const std::vector<Record> records = AllRecords();
  ASSERT_EQ(records.size(), std::size(kRecordedBattles));
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].name);
    EXPECT_EQ(records[i].name, kRecordedBattles[i].name);
    EXPECT_EQ(Engine::Sha256::HexLower(records[i].text), kRecordedBattles[i].digest);
  }
  int whole = 0;
  for (const RecordedText& kept : kRecordedTexts) {
    SCOPED_TRACE(kept.name);
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.name == kept.name; });
    ASSERT_NE(found, records.end());
    EXPECT_EQ(found->text, kept.text);
    ++whole;
  }
  EXPECT_GT(whole, 0);
}

// The recorded battles end in every way a battle can end.
TEST(RecordedBattlesTest, TheRecordedBattlesAreVaried) {
  std::vector<int> fleetOutcomes(5, 0);
  int pvp = 0;
  int retreats = 0;
  int triggers = 0;
  for (const FleetCase& c : FleetCases()) {
    const CombatSetup setup = FleetBattle(c);
    const CombatReport report = CombatSimulator::Run(setup);
    ++fleetOutcomes[static_cast<size_t>(report.Outcome)];
    if (report.RulesetName == "Pvp") ++pvp;
    for (const CombatEvent& e : report.Events) {
      if (e.Type == CombatEventType::RetreatStarted) ++retreats;
      if (e.Type == CombatEventType::CrisisAbilityTriggered) ++triggers;
    }
  }
  for (size_t i = 0; i < fleetOutcomes.size(); ++i) EXPECT_GT(fleetOutcomes[i], 0) << "fleet outcome " << i;
  EXPECT_GT(pvp, 5);
  EXPECT_GT(retreats, 5);
  EXPECT_GT(triggers, 20);
  std::vector<int> squadOutcomes(3, 0);
  int onTime = 0;
  for (const Squads::SquadCase& c : Squads::SquadCases()) {
    const std::string record = Squads::SquadRecord(c);
    const size_t end = record.rfind("end ");
    ASSERT_NE(end, std::string::npos);
    ++squadOutcomes[static_cast<size_t>(record[end + 4] - '0')];
    if (record.compare(record.size() - 5, 5, "true\n") == 0) ++onTime;
  }
  for (size_t i = 0; i < squadOutcomes.size(); ++i) EXPECT_GT(squadOutcomes[i], 0) << "squad outcome " << i;
  EXPECT_GT(onTime, 0);
}

TEST(RecordedBattlesTest, DISABLED_Record) {
  const char* path = std::getenv("QUARN_RECORD_BATTLES");
  if (!path) GTEST_SKIP() << "QUARN_RECORD_BATTLES names the file to write";
  std::ofstream out(path, std::ios::binary);
  out << "// Written by RecordedBattlesTest.DISABLED_Record; do not edit by hand.\n\n";
  out << "constexpr RecordedBattle kRecordedBattles[] = {\n";
  const std::vector<Record> records = AllRecords();
  for (const Record& r : records) {
    out << "    {\"" << r.name << "\", \"" << Engine::Sha256::HexLower(r.text) << "\"},\n";
  }
  out << "};\n\nconstexpr RecordedText kRecordedTexts[] = {\n";
  for (const Record& r : records) {
    if (KeptWhole(r.name)) out << "    {\"" << r.name << "\", R\"recorded(" << r.text << ")recorded\"},\n";
  }
  out << "};\n";
  ASSERT_TRUE(out.good());
}

}  // namespace
}  // namespace QuarnHalvane::Combat
