/*
 * Checks how arena squads get their numbers: equipment shares, scaled unit stats, weapon specials,
 * growth stamps, research sums, whole teams built from content and the search for the strongest
 * legal team. Each test feeds ArenaStatRules small hand-made inputs and compares the result with
 * numbers worked out in the test. Refused inputs go through RefusalOf, which turns an argument
 * error into its text so that a table of cases can compare it. The search for the best gear is
 * held against BruteForce, a slow second answer to the same question. ContentColony supplies the
 * shared content and progress of the later tests, and each test builds its own copy, so no state
 * passes between tests.
 */
#include "arena/arena_stat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "captains/captain_growth.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Arena {
namespace {

using Combat::ExclusiveWeapon;
using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;
using Core::ArenaStatRow;
using Core::ModifierTarget;

// The message of the argument error a call raises, or "" when it raises none.
std::string RefusalOf(const std::function<void()>& call) {
  // Errors of other types are not caught here and fail the test that made the call.
  try {
    call();
  } catch (const Engine::ArgumentError& error) {
    return error.Message();
  }
  return "";
}

// Covers both ends of each curve. Rarity 1 gives 0.0192 at level 30 and still at 31, and a level
// of -7 gives its lowest share of 0.006 instead of falling below it.
TEST(ArenaStatRulesTest, EquipmentShareFollowsTheCurveOfEachRarity) {
  struct Case {
    int32_t level;
    int32_t rarity;
    double share;
  } cases[] = {
      {1, 0, 0.005},
      {5, 0, 0.0063333333333333333},
      {15, 0, 0.01},
      {40, 0, 0.01},
      {12, 1, 0.01056},
      {30, 1, 0.0192},
      {25, 2, 0.02016},
      {40, 2, 0.0288},
      {0, 2, 0.0072},
      {-7, 1, 0.006},
      {31, 1, 0.0192},
      // A rarity the game does not have adds nothing rather than a made-up power of 1.2.
      {20, 3, 0},
      {20, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " rarity " << c.rarity);
    // The tolerance is absolute. Shares are about 0.01, so 1e-15 leaves room for rounding in the
    // last digits and for nothing else.
    EXPECT_NEAR(ArenaStatRules::EquipmentShare(c.level, c.rarity), c.share, 1e-15);
  }
}

// Runs one set of multipliers through cases that differ in speed, reduction and skill level.
// Attack, defense and health must come out the same in each of them, so a case shows that its own
// input touches no other stat.
TEST(ArenaStatRulesTest, CreateScalesTheStatsAndHoldsIntervalReductionAndRank) {
  // Builds the lookup Create asks for its multipliers. The inner lambda copies attack and speed,
  // because the parameters are gone once the outer one has returned.
  const auto multiplier = [](double attack, double speed) {
    return [=](ModifierTarget target) {
      switch (target) {
        case ModifierTarget::UnitAttack:
          return attack;
        case ModifierTarget::UnitDefense:
          return 1.1;
        case ModifierTarget::UnitHealth:
          return 1.2;
        case ModifierTarget::RobotHealth:
          return 1.5;
        case ModifierTarget::AttackSpeed:
          return speed;
        default:
          // No expected value contains this factor, so a target that Create multiplies in without
          // a case above throws the result far off.
          return 99.0;
      }
    };
  };
  Combat::CombatWindow window;
  window.When = Combat::WindowTrigger::OwnHealthBelow;
  window.Threshold = 0.5;
  window.Value = 0.8;
  const Combat::CombatWindow windows[] = {window};

  // The interval is 4 seconds divided by the held speed: 4 / 2 = 2, and 4 / 0.01 = 400 for a speed
  // of 0 or -3. A reduction of 0.45 is stored as 0.3. Skill level 0 gives rank 1 but leaves the
  // skills off, so rank and casting have to be read separately.
  struct Case {
    const char* id;
    double speed;
    double reduction;
    int32_t skillLevel;
    double interval;
    double storedReduction;
    int32_t rank;
    bool skills;
  } cases[] = {
      {"CAP_B01", 2, 0.1, 3, 2, 0.1, 3, true},
      // No speed at all would fire never: the multiplier is held at 0.01.
      {"CAP_B01", 0, 0.45, 0, 400, 0.3, 1, false},
      {"CAP_B01", -3, 0.3, 0, 400, 0.3, 1, false},
      // A captain the skill table lacks never casts.
      {"CAP_X99", 1, 0, 4, 4, 0, 4, false},
  };
  for (const Case& c : cases) {
    // One operand has to be a std::string, since two character pointers cannot be added.
    SCOPED_TRACE(c.id + std::string(" speed ") + std::to_string(c.speed));
    const SquadSnapshot squad = ArenaStatRules::Create(c.id, SquadSlot::BackLeft, 7, 2.5, multiplier(1.4, c.speed),
                                                       c.reduction, c.skillLevel, windows);
    EXPECT_EQ(squad.CaptainId, c.id);
    EXPECT_EQ(squad.Slot, SquadSlot::BackLeft);
    EXPECT_EQ(squad.SimulationUnits, 12);
    EXPECT_DOUBLE_EQ(squad.Attack, 2.5 * 336 * 1.4);
    EXPECT_DOUBLE_EQ(squad.Defense, 2.5 * 72 * 1.1);
    // Health takes two multipliers, the unit's and the robot's: 2.5 * 960 * 1.2 * 1.5 = 4320.
    // Attack and defense take one each.
    EXPECT_DOUBLE_EQ(squad.Health, 2.5 * 960 * 1.2 * 1.5);
    EXPECT_DOUBLE_EQ(squad.AttackIntervalSeconds, c.interval);
    EXPECT_DOUBLE_EQ(squad.DamageReduction, c.storedReduction);
    EXPECT_EQ(squad.SkillRank, c.rank);
    EXPECT_EQ(squad.SkillsEnabled, c.skills);
    EXPECT_EQ(squad.ArenaSalvoFactor, 1);
    EXPECT_EQ(squad.CaptainLevel, 0);
    // An assertion that stops the test, because the next two lines index the first window.
    ASSERT_EQ(squad.ArenaHealthWindows.size(), 1u);
    EXPECT_EQ(squad.ArenaHealthWindows[0].When, Combat::WindowTrigger::OwnHealthBelow);
    EXPECT_EQ(squad.ArenaHealthWindows[0].Value, 0.8);
  }
}

// Every case starts from the same squad with an interval of 4. Three stars at level 40 shorten it
// to 4 * 0.97 = 3.88 and set the salvo factor to 1.08, while level 12 without stars changes the
// salvo alone. Stars on a level 12 weapon make it invalid as a whole, so even the 1.03 that level
// would give is lost.
TEST(ArenaStatRulesTest, OnlyTheSquadsOwnValidWeaponChangesItsIntervalAndSalvo) {
  struct Case {
    const char* name;
    std::optional<ExclusiveWeapon> weapon;
    double interval;
    double salvo;
  } cases[] = {
      {"own weapon, 3 stars", ExclusiveWeapon{"CAP_O02", 40, 3}, 4 * 0.97, 1.08},
      {"own weapon, level 12", ExclusiveWeapon{"CAP_O02", 12, 0}, 4, 1.03},
      {"another captain's", ExclusiveWeapon{"CAP_O01", 40, 5}, 4, 1},
      {"stars below level 40", ExclusiveWeapon{"CAP_O02", 12, 3}, 4, 1},
      {"none", std::nullopt, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquadSnapshot squad;
    squad.CaptainId = "CAP_O02";
    squad.AttackIntervalSeconds = 4;
    // A null pointer stands for a squad without a weapon and must leave it as it is.
    ArenaStatRules::ApplyWeaponSpecial(squad, c.weapon ? &*c.weapon : nullptr);
    EXPECT_DOUBLE_EQ(squad.AttackIntervalSeconds, c.interval);
    EXPECT_DOUBLE_EQ(squad.ArenaSalvoFactor, c.salvo);
  }
}

TEST(ArenaStatRulesTest, TheGrowthStampNamesTheCategoryAndRefusesALegacyCaptain) {
  SquadSnapshot squad;
  ArenaStatRules::StampGrowth(squad, "CAP_P04", 120, 3);
  EXPECT_EQ(squad.CaptainLevel, 120);
  EXPECT_EQ(squad.CaptainStars, 3);
  EXPECT_EQ(squad.CaptainCategory, static_cast<int>(Captains::CaptainCategory::Legendary));
  EXPECT_EQ(squad.CaptainGrowthVersion, 1);
  // The message ends with the id, so the refusal tells which captain was the cause.
  EXPECT_EQ(RefusalOf([&] { ArenaStatRules::StampGrowth(squad, "LEGACY_7", 1, 1); }),
            std::string(Captains::CaptainGrowth::UnknownCategoryMessage) + "LEGACY_7");
}

// Makes a squad with nothing but the three stats that power is summed from; the other fields keep
// their defaults.
SquadSnapshot Bare(double attack, double defense, double health) {
  SquadSnapshot squad;
  squad.Attack = attack;
  squad.Defense = defense;
  squad.Health = health;
  return squad;
}

// Every set of five and every placement of every channel's pieces on different squads of it.
double BruteForce(const std::vector<SquadSnapshot>& bare, const std::vector<ArenaStatRules::GearChannel>& channels) {
  const size_t n = bare.size();
  // Without five squads there is no legal set. Leaving here also keeps the fill below from writing
  // past the end of the mask.
  if (n < 5) return 0;
  double best = 0;
  std::vector<bool> pick(n, false);
  // Five leading trues are the last arrangement in sorted order, so stepping back with
  // prev_permutation visits every choice of five once. Eight squads give 56 choices.
  std::fill(pick.begin(), pick.begin() + 5, true);
  do {
    std::vector<size_t> five;
    for (size_t i = 0; i < n; ++i) {
      if (pick[i]) five.push_back(i);
    }
    double power = 0;
    // Health counts for a tenth in power, the same weight the team's own power uses.
    for (size_t i : five) power += bare[i].Attack + bare[i].Defense + bare[i].Health / 10;
    for (const ArenaStatRules::GearChannel& channel : channels) {
      // Entry p is the place within the five that wears piece p. The entries are distinct, so two
      // pieces of a channel never meet on one squad. A channel may hold at most five pieces, or
      // the index below runs off this list.
      std::vector<size_t> order{0, 1, 2, 3, 4};
      // Starts far below any real sum because a piece can have a negative gain. Every piece must
      // be placed, so a channel of losses has to lower the power instead of counting as 0.
      double channelBest = channel.empty() ? 0 : -1e300;
      do {
        double gain = 0;
        // Needs a gain for every squad of the colony. Shorter lists, which BestGearPower accepts,
        // would be read out of range here.
        for (size_t piece = 0; piece < channel.size(); ++piece) gain += channel[piece][five[order[piece]]];
        channelBest = std::max(channelBest, gain);
      } while (std::next_permutation(order.begin(), order.end()));
      // Channels do not compete for places, so the best placement of each can be found alone and
      // added up.
      power += channelBest;
    }
    best = std::max(best, power);
  } while (std::prev_permutation(pick.begin(), pick.end()));
  return best;
}

TEST(ArenaStatRulesTest, BestGearPowerMatchesAnExhaustiveSearchOnSmallColonies) {
  // A fixed seed repeats the same colonies on each run with the same standard library, so the
  // round number in a failure is enough to find the case again.
  std::mt19937 random(94);
  std::uniform_real_distribution<double> stat(0, 500);
  std::uniform_real_distribution<double> gain(-20, 80);
  for (int round = 0; round < 150; ++round) {
    // Draws 5 to 8 captains, 0 to 3 channels and 0 to 5 pieces for each channel. These bounds keep
    // the exhaustive search quick and the pieces within the five places it has.
    const size_t captains = 5 + random() % 4;
    std::vector<SquadSnapshot> bare;
    // Health is drawn ten times larger, so that after the division by ten all three stats weigh
    // alike in the choice of squads.
    for (size_t i = 0; i < captains; ++i) bare.push_back(Bare(stat(random), stat(random), stat(random) * 10));
    std::vector<ArenaStatRules::GearChannel> channels(random() % 4);
    for (ArenaStatRules::GearChannel& channel : channels) {
      channel.resize(random() % 6);
      for (ArenaStatRules::PieceGains& gains : channel) {
        for (size_t i = 0; i < captains; ++i) gains.push_back(gain(random));
      }
    }
    SCOPED_TRACE(round);
    EXPECT_NEAR(ArenaStatRules::BestGearPower(bare, channels), BruteForce(bare, channels), 1e-9);
  }
}

TEST(ArenaStatRulesTest, BestGearPowerNeedsFiveSquadsAndPutsEachPieceOnAnotherSquad) {
  const std::vector<SquadSnapshot> five(5, Bare(10, 20, 300));
  // Each squad is worth 10 + 20 + 300 / 10 = 60. The four far stronger squads below are worth 0
  // together, because no team of five can be made from them.
  EXPECT_DOUBLE_EQ(ArenaStatRules::BestGearPower(five, {}), 5 * 60.0);
  const std::vector<SquadSnapshot> four(4, Bare(1000, 1000, 1000));
  EXPECT_EQ(ArenaStatRules::BestGearPower(four, {}), 0);

  // The first squad gains most from each of the three pieces, yet holds only one of them.
  const std::vector<ArenaStatRules::GearChannel> channel{{
      {100, 1, 2, 3, 4},
      {90, 5, 1, 1, 1},
      {80, 1, 7, 1, 1},
  }};
  // The best placement puts the pieces on squads 0, 1 and 2 for 100 + 5 + 7 = 112. Giving squad 0
  // the second piece instead reaches at most 90 + 4 + 7 = 101.
  EXPECT_DOUBLE_EQ(ArenaStatRules::BestGearPower(five, channel), 5 * 60.0 + 100 + 5 + 7);

  // The strongest five win over the sixth, and a gain missing for a squad reads as 0.
  std::vector<SquadSnapshot> six(5, Bare(10, 20, 300));
  // Worth 1 + 1 + 10 / 10 = 3 against 60 for each of the others, so it stays out of the five.
  six.push_back(Bare(1, 1, 10));
  const std::vector<ArenaStatRules::GearChannel> shortGains{{{50}}};
  EXPECT_DOUBLE_EQ(ArenaStatRules::BestGearPower(six, shortGains), 5 * 60.0 + 50);
}

// Makes one bonus row. Source and scope key together decide which group Sum adds the row to;
// without a key, rows of one source share a group.
ArenaStatRow Row(std::string source, ModifierTarget target, float additive, std::optional<std::string> scopeKey = {}) {
  ArenaStatRow row;
  row.Source = std::move(source);
  row.Target = static_cast<int32_t>(target);
  row.Additive = additive;
  row.ScopeKey = std::move(scopeKey);
  return row;
}

TEST(ArenaStatRulesTest, SumAddsEachGroupInSinglePrecisionAndCapsAttackOnly) {
  const std::vector<ArenaStatRow> rows{
      Row("a", ModifierTarget::UnitAttack, 0.3f),  Row("b", ModifierTarget::UnitAttack, 0.3f),
      Row("a", ModifierTarget::UnitDefense, 0.3f), Row("b", ModifierTarget::UnitDefense, 0.3f),
      Row("c", ModifierTarget::UnitHealth, 0.1f),
  };
  // 0.3 + 0.3 is 0.6, which attack holds at 0.45. The same two rows for defense pass uncapped, and
  // the wider tolerance there allows for the single-precision inputs.
  EXPECT_DOUBLE_EQ(ArenaStatRules::Sum(rows, ModifierTarget::UnitAttack), 0.45);
  EXPECT_NEAR(ArenaStatRules::Sum(rows, ModifierTarget::UnitDefense), 0.6, 1e-6);
  EXPECT_EQ(ArenaStatRules::Sum(rows, ModifierTarget::AttackSpeed), 0);

  // One group of two rows and a scope key splitting a source: each group passes through
  // (1 + sum) - 1 in floats, so the total is the float value, not the double sum.
  const std::vector<ArenaStatRow> grouped{
      Row("r", ModifierTarget::UnitHealth, 0.1f),
      Row("r", ModifierTarget::UnitHealth, 0.2f),
      Row("r", ModifierTarget::UnitHealth, 0.007f, "hull"),
  };
  // Adding 1 rounds to the float steps just above 1, about 1.2e-7 apart, and taking it away again
  // keeps that rounding. The expected value must follow the same steps in the same order, or the
  // exact comparison below fails.
  const float group = (1.0f + (0.1f + 0.2f)) - 1.0f;
  const float keyed = (1.0f + 0.007f) - 1.0f;
  const float total = group + keyed;
  EXPECT_EQ(ArenaStatRules::Sum(grouped, ModifierTarget::UnitHealth), static_cast<double>(total));
  // Guards against summing in doubles: that gives a slightly different number, which a test with a
  // tolerance would let pass.
  EXPECT_NE(ArenaStatRules::Sum(grouped, ModifierTarget::UnitHealth), 0.1 + 0.2 + 0.007);
  EXPECT_EQ(ArenaStatRules::SingleShare(0.0063333333333333333), (1.0f + 0.0063333333f) - 1.0f);
}

// Makes a research row that counts from the given level on. Tier 2 is the default because the
// tests below ask for the effects of tier 2.
ArenaStatRow ResearchRow(ModifierTarget target, int32_t level, float additive, int32_t tier = 2) {
  ArenaStatRow row = Row("", target, additive);
  row.Level = level;
  row.Tier = tier;
  return row;
}

// Covers the hand-over between a research and its replacement together with the rows that must
// drop out: a level not reached, another tier, a disabled research and a negative stored level.
TEST(ArenaStatRulesTest, AReplacedResearchCarriesItsLevelAndEffectsOverToItsSuccessor) {
  Core::ArenaProgressionContent content;
  content.Research["old"] = {ResearchRow(ModifierTarget::UnitDefense, 1, 0.05f),
                             ResearchRow(ModifierTarget::UnitDefense, 6, 0.05f),
                             ResearchRow(ModifierTarget::RobotHealth, 2, 0.04f)};
  content.Research["new"] = {
      ResearchRow(ModifierTarget::UnitDefense, 1, 0.02f), ResearchRow(ModifierTarget::UnitAttack, 12, 0.03f),
      ResearchRow(ModifierTarget::UnitAttack, 13, 0.5f), ResearchRow(ModifierTarget::UnitAttack, 1, 0.7f, 3)};
  // Has a stored level of 5 and would add 0.2 attack if the disabled list were not respected.
  content.Research["off"] = {ResearchRow(ModifierTarget::UnitAttack, 1, 0.2f)};
  content.Research["plain"] = {ResearchRow(ModifierTarget::UnitHealth, 1, 0.01f)};
  content.ResearchPrevious["new"] = "old";
  content.ResearchMax = {{"old", 10}, {"new", 20}};
  content.ResearchDisabled = {"off"};

  // Level 6 of 10 carries over as 12 of 20, above the 3 stored for the successor.
  const std::map<std::string, int32_t> progress{{"old", 6}, {"new", 3}, {"off", 5}, {"plain", -4}};
  // Effects are compared target by target: defense takes the larger of the two sums, and robot
  // health, which the successor lacks, comes from the predecessor. The 0.7 attack row belongs to
  // tier 3 and stays out.
  const std::vector<ArenaStatRow> rows = ArenaStatRules::ResearchEffects(content, progress, 2);
  struct Expected {
    ModifierTarget target;
    float additive;
  } expected[] = {
      {ModifierTarget::UnitDefense, 0.1f},  // the predecessor's 0.05 + 0.05 beats 0.02
      {ModifierTarget::UnitAttack, 0.03f},  // level 13 is beyond the carried 12
      {ModifierTarget::RobotHealth, 0.04f},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // The predecessor's effects carry the successor's name too. Rows under "old" would mean that
    // the replaced research was counted a second time.
    EXPECT_EQ(rows[i].Source, "new");
    EXPECT_EQ(rows[i].Target, static_cast<int32_t>(expected[i].target));
    EXPECT_FLOAT_EQ(rows[i].Additive, expected[i].additive);
  }
}

// Five catalogue captains, one glove and a chest, and two robot tiers.
struct ContentColony {
  Core::ArenaProgressionContent content;
  Core::ArenaPlayerProgress progress;

  ContentColony() {
    // One entry for each tier, the first for tier 1. Command Centre 12 meets the 10 and foundry 5
    // meets the 5 that tier 2 asks for, so these tests run at tier 2 with scale 1.5.
    content.TierScales = std::vector<double>{1.0, 1.5};
    content.TierCc = std::vector<int32_t>{1, 10};
    content.TierFoundry = std::vector<int32_t>{1, 5};
    progress.CommandCentre = 12;
    progress.RobotFoundry = 5;
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_P01", "CAP_P04", "CAP_O02"}) {
      Core::ArenaCaptainContent captain;
      captain.Id = id;
      captain.Rows.push_back(ResearchRow(ModifierTarget::UnitAttack, 2, 0.2f));
      // Has to come before the next push_back, since back() must still mean the tier 2 row.
      captain.Rows.back().Slot = 0;
      // A decoy: at level 1 it would be reached, but its tier is not the colony's. Counting it
      // would add 0.5 attack.
      captain.Rows.push_back(ResearchRow(ModifierTarget::UnitAttack, 1, 0.5f, 1));
      content.Captains[id] = captain;
      Core::ArenaOwnedCaptain owned;
      owned.Id = id;
      owned.Level = 10;
      owned.Rank = 2;
      owned.Active = 2;
      owned.Passives = {3};
      progress.Captains.push_back(owned);
    }
    // Each piece is its id, wearer, slot, rarity and level. The glove is worn by CAP_B01; the
    // chest has no wearer, so a formation does not use it, while the search for the strongest team
    // may.
    progress.Equipment = {{"g1", "CAP_B01", 2, 2, 40}, {"c1", std::nullopt, 1, 1, 30}};
    progress.Weapons.Owned["CAP_O02"] = ExclusiveWeapon{"CAP_O02", 40, 3};
  }
};

TEST(ArenaStatRulesTest, TheContentBuilderUsesTierRowsEquipmentAndWeapons) {
  const ContentColony colony;
  const std::string formation[] = {"CAP_B01", "CAP_O02"};
  const Core::ArenaTeam team = ArenaStatRules::Build(colony.content, colony.progress, formation);
  EXPECT_EQ(team.RobotTier, 2);
  ASSERT_EQ(team.Groups.size(), 2u);
  // The chest must be missing from the list because nobody in the formation wears it.
  EXPECT_EQ(team.EquipmentIds, std::vector<std::string>{"g1"});
  EXPECT_FALSE(team.Fingerprint.has_value());

  // The slot-0 row is at min(rank 2, passive 3) = 2 and counts; the tier-1 row does not.
  const double growth = 1 + Captains::CaptainGrowth::FleetShare("CAP_B01", 10, 2);
  // 0.0288 is the share of rarity 2 at level 40, passed through the same float rounding as a group
  // of one row.
  const double glove = ArenaStatRules::SingleShare(0.0288);
  const SquadSnapshot& first = team.Groups[0];
  // Growth and research are multiplied and held at 1.25 together, while the glove's share stays
  // outside that cap. The 0.2f has to be a float here, because the row stores its bonus as one.
  EXPECT_DOUBLE_EQ(first.Attack, 1.5 * 336 * (1 + glove) * std::min(1.25, growth * (1 + 0.2f)));
  EXPECT_DOUBLE_EQ(first.Defense, 1.5 * 72 * std::min(1.25, growth));
  EXPECT_EQ(first.SkillRank, 2);
  EXPECT_EQ(first.CaptainLevel, 10);

  const SquadSnapshot& second = team.Groups[1];
  EXPECT_EQ(second.Slot, SquadSlot::FrontRight);
  // The owned weapon works twice: as a health share of 0.03 here, and through the shorter interval
  // of 4 * 0.97 below.
  const double weaponHealth = ArenaStatRules::SingleShare(0.03);
  EXPECT_DOUBLE_EQ(second.Health, 1.5 * 960 * (1 + weaponHealth) *
                                      std::min(1.25, 1 + Captains::CaptainGrowth::FleetShare("CAP_O02", 10, 2)));
  EXPECT_DOUBLE_EQ(second.AttackIntervalSeconds, 4 * 0.97);
  EXPECT_DOUBLE_EQ(team.Power, first.Attack + first.Defense + first.Health / 10 + second.Attack + second.Defense +
                                   second.Health / 10);
  EXPECT_EQ(team.ScopeNotes.back(), "CAP_O02: seviye, araştırma ve takılı ekipman etkileri dahil.");
}

// Every case changes a fresh colony in one way and names the exact refusal. The six ids contain an
// unowned one and still report the formation, which shows that the shape of the list is judged
// before ownership.
TEST(ArenaStatRulesTest, TheContentBuilderRefusesIllegalFormations) {
  struct Case {
    const char* name;
    std::vector<std::string> formation;
    std::function<void(ContentColony&)> change;
    std::string refusal;
  } cases[] = {
      {"six ids", {"CAP_B01", "CAP_B02", "CAP_P01", "CAP_P04", "CAP_O02", "CAP_X"}, nullptr, "Invalid formation"},
      {"an id twice", {"CAP_B01", "CAP_B01"}, nullptr, "Invalid formation"},
      {"not owned", {"CAP_P05"}, nullptr, "Unowned captain"},
      {"no content", {"CAP_B02"}, [](ContentColony& c) { c.content.Captains.erase("CAP_B02"); }, "Unowned captain"},
      {"two gloves",
       {"CAP_B01"},
       [](ContentColony& c) {
         // Slot 2 is taken by g1 on the same captain. The new id rules out the check for repeated
         // instances.
         c.progress.Equipment.push_back({"g2", "CAP_B01", 2, 0, 1});
       },
       "Duplicate equipment slot"},
      {"one piece on two squads",
       {"CAP_B01", "CAP_B02"},
       [](ContentColony& c) {
         // The same id on another captain: no slot is filled twice, so the check on the instance
         // itself has to catch it.
         c.progress.Equipment.push_back({"g1", "CAP_B02", 2, 0, 1});
       },
       "Duplicate equipment instance"},
      {"a captain the catalogue lacks",
       {"LEGACY_1"},
       [](ContentColony& c) {
         // Content and ownership are both given, so the build gets past the ownership check and
         // fails on the unknown category.
         c.content.Captains["LEGACY_1"] = {};
         c.progress.Captains.push_back({"LEGACY_1"});
       },
       std::string(Captains::CaptainGrowth::UnknownCategoryMessage) + "LEGACY_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentColony colony;
    // Cases without a change hold an empty function, and calling that would throw.
    if (c.change) c.change(colony);
    EXPECT_EQ(RefusalOf([&] { ArenaStatRules::Build(colony.content, colony.progress, c.formation); }), c.refusal);
  }
  ContentColony twice;
  twice.progress.Captains.push_back(twice.progress.Captains[0]);
  const std::string formation[] = {"CAP_B01"};
  // A captain stored twice is an error of another type, which RefusalOf does not catch, so the
  // type itself is checked.
  EXPECT_THROW(ArenaStatRules::Build(twice.content, twice.progress, formation), Engine::InvalidOperationError);
}

// The colony has exactly five usable captains, so the choice of squads is fixed and just the
// placing of the gear is open. The expected power can then be put together from single-captain
// builds.
TEST(ArenaStatRulesTest, TheContentStrongestPowerSpreadsTheGearAndSkipsALegacyCaptain) {
  // Must exist before the search runs, or the message about the skipped captain would not be
  // recorded.
  Engine::LogCapture log;
  ContentColony colony;
  // A captain the catalogue no longer knows is left out instead of stopping the search.
  colony.progress.Captains.push_back({"LEGACY_1"});
  Core::ArenaPlayerProgress bare = colony.progress;
  bare.Equipment.clear();
  double base = 0;
  double bestGlove = 0;
  double bestChest = 0;
  for (const Core::ArenaOwnedCaptain& captain : colony.progress.Captains) {
    // Build refuses this captain, so it cannot take part in the expected sum.
    if (*captain.Id == "LEGACY_1") continue;
    const std::string alone[] = {*captain.Id};
    // Copied out of the team, which is gone at the end of the statement.
    const SquadSnapshot without = ArenaStatRules::Build(colony.content, bare, alone).Groups[0];
    base += without.Attack + without.Defense + without.Health / 10;
    Core::ArenaPlayerProgress worn = bare;
    worn.Equipment = {{"g1", *captain.Id, 2, 2, 40}};
    // The glove raises attack and the chest health, so their gains add up even if both end on one
    // captain, and each can be maximised alone.
    bestGlove =
        std::max(bestGlove, ArenaStatRules::Build(colony.content, worn, alone).Groups[0].Attack - without.Attack);
    worn.Equipment = {{"c1", *captain.Id, 1, 1, 30}};
    bestChest = std::max(bestChest,
                         (ArenaStatRules::Build(colony.content, worn, alone).Groups[0].Health - without.Health) / 10);
  }
  // If both gains were 0, the comparison below would hold without any gear being placed.
  EXPECT_GT(bestGlove, 0);
  EXPECT_GT(bestChest, 0);
  EXPECT_NEAR(ArenaStatRules::StrongestLegalPower(colony.content, colony.progress), base + bestGlove + bestChest, 1e-9);
  EXPECT_TRUE(log.Contains("LEGACY_1"));
}

}  // namespace
}  // namespace QuarnHalvane::Arena
