/*
 * Checks the squad skill table, the casting rules, the power ratio and the battle's cast phases on
 * small hand-built teams whose results can be worked out on paper. The casting tests wound squads
 * with TakeDamage, cast through SquadSkillResolver and read health, effects and cooldowns back
 * from the squads. The cast phase tests go through SquadBattle instead, where arena casts of one
 * instant are judged on the state before it. The last test works each cast out twice, on copies of
 * the teams and as an in-place trial, and requires both to agree exactly.
 */
#include "combat/squad_skill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "combat/squad_battle.h"
#include "combat/squad_test_support.h"

namespace QuarnHalvane::Combat::Squads {
namespace {

using Testing::Plain;
using Testing::Team;
using Testing::WithCaptain;
using S = SquadSlot;

// The table stands in enum order, so a kind's number is also its index. Both lookups must return
// the address of the table entry itself, not of an equal copy.
TEST(SquadSkillTest, TableAndRanks) {
  const auto& all = SquadSkill::All();
  const char* captains[] = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02",
                            "CAP_P03", "CAP_P04", "CAP_P05", "CAP_O01", "CAP_O02"};
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].CaptainId(), captains[i]);
    EXPECT_EQ(static_cast<std::size_t>(all[i].Kind()), i);
    EXPECT_EQ(SquadSkill::ForCaptain(captains[i]), &all[i]);
    EXPECT_EQ(SquadSkill::For(all[i].Kind()), &all[i]);
  }
  // Captain ids are matched by case, and an unknown or empty id gives null.
  EXPECT_EQ(SquadSkill::ForCaptain("cap_b01"), nullptr);
  EXPECT_EQ(SquadSkill::ForCaptain(""), nullptr);
  const SquadSkill& vurKac = *SquadSkill::For(SquadSkillKind::VurKac);
  struct Rank {
    int rank;
    double value;
  };
  // Ranks 0 and -3 read rank 1's 0.15 and rank 9 reads rank 5's 0.27, while rank 3 lies midway at
  // 0.21.
  for (const Rank r : {Rank{0, 0.15}, Rank{-3, 0.15}, Rank{1, 0.15}, Rank{3, 0.21}, Rank{5, 0.27}, Rank{9, 0.27}}) {
    EXPECT_DOUBLE_EQ(vurKac.ValueAtRank(r.rank), r.value) << r.rank;
  }
  EXPECT_DOUBLE_EQ(SquadSkill::For(SquadSkillKind::KesinDarbe)->CooldownSeconds(), 40);
  EXPECT_DOUBLE_EQ(SquadSkill::For(SquadSkillKind::EnerjiYuku)->DurationSeconds(), 4);
}

// Allies: the caster behind, a damaged front-left (ratio 0.5), a full front-right and a fallen
// back-left. Enemies: a slightly hurt front-left, a full front-right and a back row.
struct SkillFixture {
  std::shared_ptr<SquadTeam> allies;
  std::shared_ptr<SquadTeam> enemies;
  // Points into allies, which owns the squad, so it is good only while that team lives.
  SquadState* caster;

  explicit SkillFixture(const std::string& captain, int rank = 1) {
    allies = Team("a", {Plain(S::FrontLeft), Plain(S::FrontRight), Plain(S::BackLeft),
                        WithCaptain(S::BackCenter, captain, rank)});
    enemies = Team("e", {Plain(S::FrontLeft), Plain(S::FrontRight), Plain(S::BackCenter)});
    // A full squad has 1200 health: 600 leaves half of it, 5000 is far more than enough to fell
    // the back-left, and 100 leaves the enemy front-left at 1100, the weakest of its team.
    allies->At(S::FrontLeft)->TakeDamage(600);
    allies->At(S::BackLeft)->TakeDamage(5000);
    enemies->At(S::FrontLeft)->TakeDamage(100);
    caster = allies->At(S::BackCenter);
  }
  // Goes through TryCast, so the readiness and target checks apply; a null choice leaves the
  // target to the resolver.
  bool Cast(double time, SquadState* chosen = nullptr) {
    return SquadSkillResolver::TryCast(caster->Skill, caster, caster->SkillRank(), *allies, *enemies, time, chosen);
  }
};

// Casts each skill once at t = 10, then looks at every squad of both teams, so an effect on a
// wrong squad fails just as a missing one does. The expected end is 10 plus the duration: 16 for
// six seconds, 14 for four. Rank 7 in the CAP_P02 row reads the rank 5 value, 0.27.
TEST(SquadSkillTest, EffectSkills) {
  enum class Who { AllLivingAllies, LowestRatioAlly, Caster, EnemyBasicTarget };
  struct Case {
    const char* captain;
    int rank;
    SquadEffectKind kind;
    double value;
    double expiresAt;  // cast at t = 10
    Who who;
  };
  const double never = SquadEffect::NoEnd;
  const Case cases[] = {
      {"CAP_B01", 5, SquadEffectKind::AttackBonus, 0.10, 16, Who::AllLivingAllies},
      {"CAP_B04", 1, SquadEffectKind::AttackBonus, 0.10, 14, Who::AllLivingAllies},
      {"CAP_O01", 2, SquadEffectKind::DamageReduction, 0.12, 16, Who::AllLivingAllies},
      {"CAP_B02", 3, SquadEffectKind::OneHitShield, 0.24, never, Who::LowestRatioAlly},
      {"CAP_P03", 1, SquadEffectKind::DamageReduction, 0.18, 16, Who::LowestRatioAlly},
      {"CAP_P02", 7, SquadEffectKind::IntervalReduction, 0.27, 16, Who::Caster},
      {"CAP_P01", 3, SquadEffectKind::Mark, 1, 16, Who::EnemyBasicTarget},
      {"CAP_P05", 2, SquadEffectKind::DamageTaken, 0.11, 16, Who::EnemyBasicTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captain);
    SkillFixture f(c.captain, c.rank);
    ASSERT_TRUE(f.Cast(10));
    EXPECT_EQ(f.caster->SkillCastCount, 1);
    EXPECT_DOUBLE_EQ(f.caster->SkillReadyTime, 10 + f.caster->Skill->CooldownSeconds());
    std::vector<SquadState*> expected;
    switch (c.who) {
      case Who::AllLivingAllies:
        // The fallen back-left is not in this list, so the loop below expects it to hold no
        // effect.
        expected = f.allies->Living();
        break;
      case Who::LowestRatioAlly:
        expected = {f.allies->At(S::FrontLeft)};
        break;
      case Who::Caster:
        expected = {f.caster};
        break;
      case Who::EnemyBasicTarget:
        expected = {f.enemies->At(S::FrontLeft)};
        break;
    }
    for (const SquadTeam* team : {f.allies.get(), f.enemies.get()}) {
      for (const auto& squad : team->Squads()) {
        const bool wanted = SquadSkillResolver::Contains(expected, squad.get());
        // Stops the test on a mismatch, because the lines below index the first effect.
        ASSERT_EQ(squad->Effects().size(), wanted ? 1u : 0u) << SquadSlotName(squad->Slot());
        if (!wanted) continue;
        const SquadEffect& effect = *squad->Effects()[0];
        EXPECT_EQ(effect.Kind(), c.kind);
        EXPECT_DOUBLE_EQ(effect.Value(), c.value);
        EXPECT_EQ(effect.ExpiresAt(), c.expiresAt);
        EXPECT_EQ(effect.SourceCaptainId(), c.captain);
        EXPECT_FALSE(effect.RequiresLivingSource());
      }
    }
  }
}

// The mark's cooldown is 25 seconds: cast at 10, it is refused at 34.9 and accepted at 35, and the
// second mark ends at 35 + 6 = 41. One effect must remain, since a recast takes the place of the
// captain's earlier effect instead of stacking.
TEST(SquadSkillTest, RecastByTheSameCaptainReplaces) {
  SkillFixture mark("CAP_P01", 3);
  ASSERT_TRUE(mark.Cast(10));
  EXPECT_FALSE(mark.Cast(34.9));
  ASSERT_TRUE(mark.Cast(35));
  const SquadState* target = mark.enemies->At(S::FrontLeft);
  ASSERT_EQ(target->Effects().size(), 1u);
  EXPECT_DOUBLE_EQ(target->Effects()[0]->ExpiresAt(), 41);

  SkillFixture shield("CAP_B02", 5);
  SquadState* ally = shield.allies->At(S::FrontRight);
  ASSERT_TRUE(shield.Cast(0, ally));
  ASSERT_TRUE(shield.Cast(18, ally));
  ASSERT_EQ(ally->Effects().size(), 1u);
  // Using a shield removes it. Had the recast stacked, the second call would find another shield
  // instead of returning 0.
  EXPECT_DOUBLE_EQ(ally->ConsumeShield(), 0.3);
  EXPECT_DOUBLE_EQ(ally->ConsumeShield(), 0);
}

TEST(SquadSkillTest, RefusalsChangeNothing) {
  SkillFixture f("CAP_P01");
  // A back-row enemy is out of reach while its front lives.
  EXPECT_FALSE(f.Cast(0, f.enemies->At(S::BackCenter)));
  // An ally is no target for this skill, and an invalid choice is refused rather than swapped for
  // an automatic pick.
  EXPECT_FALSE(f.Cast(0, f.allies->At(S::FrontLeft)));
  EXPECT_EQ(f.caster->SkillCastCount, 0);
  EXPECT_DOUBLE_EQ(f.caster->SkillReadyTime, 0);
  EXPECT_TRUE(f.enemies->At(S::BackCenter)->Effects().empty());
  // Succeeding at the same time 0 shows that the refusals started no cooldown. The mark goes to
  // the full front-right although the front-left is weaker, as a valid choice overrides the
  // automatic one.
  ASSERT_TRUE(f.Cast(0, f.enemies->At(S::FrontRight)));
  EXPECT_TRUE(f.enemies->At(S::FrontRight)->IsMarked());
  EXPECT_FALSE(SquadSkillResolver::TryCast(nullptr, f.caster, 1, *f.allies, *f.enemies, 100, nullptr));
  // At 100 the cooldown of 25 has long run out, so the refusals below come from the caster having
  // fallen.
  f.caster->TakeDamage(5000);
  EXPECT_FALSE(f.Cast(100));
  EXPECT_FALSE(SquadSkillResolver::IsReady(f.caster, 100));
  EXPECT_TRUE(SquadSkillResolver::ValidTargets(f.caster->Skill, f.caster, *f.allies, *f.enemies).empty());
}

// Repair has no valid target while the allies are at full health, so the cast is held back instead
// of spent. After the damage the ratios are 1000/1200 for the front-left and 1150/1200 for the
// caster. The lower one gains 96, which is 8 % of 1200, and the caster stays as it was.
TEST(SquadSkillTest, EmergencyRepairNeedsADamagedAlly) {
  auto allies = Team("a", {Plain(S::FrontLeft), WithCaptain(S::BackCenter, "CAP_B03")});
  auto enemies = Team("e", {Plain(S::FrontLeft)});
  SquadState* caster = allies->At(S::BackCenter);
  EXPECT_TRUE(SquadSkillResolver::ValidTargets(caster->Skill, caster, *allies, *enemies).empty());
  EXPECT_FALSE(SquadSkillResolver::TryCast(caster->Skill, caster, 1, *allies, *enemies, 0, nullptr));
  allies->At(S::FrontLeft)->TakeDamage(200);
  caster->TakeDamage(50);
  ASSERT_TRUE(SquadSkillResolver::TryCast(caster->Skill, caster, 1, *allies, *enemies, 0, nullptr));
  EXPECT_DOUBLE_EQ(allies->At(S::FrontLeft)->Health, 1000 + 96);
  EXPECT_DOUBLE_EQ(caster->Health, 1150);
}

TEST(SquadSkillTest, FinishingStrikeOnlyBelowThirtyPercent) {
  SquadSnapshot weak = Plain(S::FrontRight);
  // Only the strike meets this reduction. TakeDamage subtracts its amount as given, so 840 below
  // leaves 360, which is exactly 0.3 × 1200.
  weak.DamageReduction = 0.2;
  auto allies = Team("a", {WithCaptain(S::FrontLeft, "CAP_P04")});
  auto enemies = Team("e", {Plain(S::FrontLeft), weak, Plain(S::BackLeft)});
  SquadState* caster = allies->At(S::FrontLeft);
  SquadState* target = enemies->At(S::FrontRight);
  enemies->At(S::BackLeft)->TakeDamage(1080);  // 10 %, but behind a living front
  target->TakeDamage(840);                     // exactly 30 %: not below
  // Worked out afresh at each call, because validity changes with the target's health.
  auto valid = [&] { return SquadSkillResolver::ValidTargets(caster->Skill, caster, *allies, *enemies); };
  EXPECT_TRUE(valid().empty());
  target->TakeDamage(60);  // 25 %
  ASSERT_EQ(valid(), std::vector<SquadState*>{target});
  target->Apply(
      std::make_shared<const SquadEffect>(SquadEffectKind::DamageTaken, "X", 0.25, SquadEffect::NoEnd, false));
  target->Apply(
      std::make_shared<const SquadEffect>(SquadEffectKind::OneHitShield, "Y", 0.3, SquadEffect::NoEnd, false));
  // The 120 raw becomes 150, then 120, then 84, which leaves the target at 216.
  ASSERT_TRUE(SquadSkillResolver::TryCast(caster->Skill, caster, 1, *allies, *enemies, 0, nullptr));
  // 1.2 × 100 raw, × 1.25 incoming, × 0.8 after reduction, × 0.7 after the shield.
  EXPECT_DOUBLE_EQ(target->Health, 300 - 1.25 * 0.8 * 120 * 0.7);
  EXPECT_DOUBLE_EQ(caster->DamageDealt, 1.25 * 0.8 * 120 * 0.7);
  EXPECT_FALSE(target->Has(SquadEffectKind::OneHitShield));
  // A skill's strike is not a shot, so it moves neither the shot count nor the time of the first
  // shot.
  EXPECT_EQ(caster->AttackCount, 0);
  EXPECT_DOUBLE_EQ(caster->NextAttackTime, 2);
}

// The strike is allowed from a power ratio of 1.5 upwards, the bound included. The squads are
// equally strong, so the ratio follows the head count: 3 / 2 passes and 4 / 3 does not. An enemy
// with zero attack has no power to divide by, and the strike is then allowed even at one squad
// against two.
TEST(SquadSkillTest, DecisiveStrikeNeedsPowerRatio) {
  struct Case {
    const char* name;
    int allies;
    int enemies;
    double enemyAttack;
    bool valid;
  };
  const Case cases[] = {
      {"ratio 1", 2, 2, 100, false},
      {"ratio exactly 1.5", 3, 2, 100, true},
      {"enemy without power", 1, 2, 0, true},
      {"ratio 1.33", 4, 3, 100, false},
  };
  const S slots[] = {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackCenter, S::BackRight};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SquadSnapshot> own{WithCaptain(S::FrontLeft, "CAP_O02")};
    // Starts at 1 because the caster already holds slot 0 and counts as one of the allies.
    for (int i = 1; i < c.allies; ++i) own.push_back(Plain(slots[i]));
    std::vector<SquadSnapshot> theirs;
    for (int i = 0; i < c.enemies; ++i) {
      theirs.push_back(Plain(slots[i]));
      theirs.back().Attack = c.enemyAttack;
    }
    auto allies = Team("a", own);
    auto enemies = Team("e", theirs);
    SquadState* caster = allies->At(S::FrontLeft);
    EXPECT_EQ(SquadSkillResolver::TryCast(caster->Skill, caster, 1, *allies, *enemies, 0, nullptr), c.valid);
    if (c.valid) {
      // One plain shot (50) plus 4 % of the target's 1200.
      EXPECT_DOUBLE_EQ(enemies->At(S::FrontLeft)->Health, 1200 - 98);
    } else {
      EXPECT_DOUBLE_EQ(enemies->At(S::FrontLeft)->Health, 1200);
      EXPECT_DOUBLE_EQ(caster->SkillReadyTime, 0);
    }
  }
}

// A plain squad deals 50 every 2 seconds, or 25 a second, so two have a power of 50 and twice that
// of one.
TEST(SquadPowerTest, RemainingPowerAndRatio) {
  auto a = Team("a", {Plain(S::FrontLeft), Plain(S::FrontRight)});
  auto b = Team("b", {Plain(S::FrontLeft)});
  EXPECT_DOUBLE_EQ(SquadPower::RemainingPower(*a, *b), 50);
  EXPECT_DOUBLE_EQ(SquadPower::PowerRatio(*a, *b), 2);
  EXPECT_DOUBLE_EQ(SquadPower::PowerRatio(*b, *a), 0.5);
  // With no living enemy left to hit, even the intact side has power 0. Zero against zero gives a
  // ratio of 1, not a division by zero, which stays under the 1.5 gate.
  b->At(S::FrontLeft)->TakeDamage(5000);
  EXPECT_DOUBLE_EQ(SquadPower::RemainingPower(*a, *b), 0);
  EXPECT_DOUBLE_EQ(SquadPower::PowerRatio(*a, *b), 1);
}

// The finishing strike sits in the earlier slot, the decisive strike that opens it behind.
std::unique_ptr<SquadBattle> ChainBattle(bool arena) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_P04"), WithCaptain(S::FrontRight, "CAP_O02")});
  SquadSnapshot enemy = Plain();
  // An enemy without power lets the decisive strike pass its ratio check.
  enemy.Attack = 0;
  auto enemies = Team("e", {enemy});
  // The 420 left is too much for the finishing strike. The decisive strike takes 50 + 0.04 × 420 =
  // 66.8 and leaves 353.2, about 29.4 %, which opens it.
  enemies->At(S::FrontLeft)->TakeDamage(780);  // 35 %
  SquadBattleRules rules;
  rules.Arena = arena;
  return std::make_unique<SquadBattle>(player, enemies, rules, true);
}

// Ordinary casting goes over the squads again after a cast has landed, so the front-left, without
// a target at first, gets one once the front-right has cast. In the arena both are judged on the
// state before the instant, so the front-left has to wait.
TEST(SquadCastPhaseTest, OrdinaryPassesRepeatArenaWaits) {
  auto ordinary = ChainBattle(false);
  ordinary->CastPhase(0);
  EXPECT_EQ(ordinary->Player().At(S::FrontRight)->SkillCastCount, 1);
  EXPECT_EQ(ordinary->Player().At(S::FrontLeft)->SkillCastCount, 1);
  // The 4 % is taken of the target's current 420, not of its full 1200.
  const double afterDecisive = 420 - (50 + 0.04 * 420);
  EXPECT_DOUBLE_EQ(ordinary->Enemy().At(S::FrontLeft)->Health, afterDecisive - 120);

  auto arena = ChainBattle(true);
  arena->CastArenaPhase(0);
  EXPECT_EQ(arena->Player().At(S::FrontRight)->SkillCastCount, 1);
  EXPECT_EQ(arena->Player().At(S::FrontLeft)->SkillCastCount, 0);
  EXPECT_DOUBLE_EQ(arena->Enemy().At(S::FrontLeft)->Health, afterDecisive);
  EXPECT_DOUBLE_EQ(arena->Player().At(S::FrontRight)->DamageDealt, 50 + 0.04 * 420);
}

// Both captains are judged on the target at 300 of 1200, so both may cast whatever the other does.
// Their trials give 120 each with the shield left out; it is applied on landing, where the first
// strike uses it up.
TEST(SquadCastPhaseTest, ArenaStrikesShareThePreInstantStateAndOneShield) {
  auto player = Team("p", {WithCaptain(S::FrontLeft, "CAP_P04"), WithCaptain(S::FrontRight, "CAP_P04")});
  SquadSnapshot enemy = Plain();
  enemy.Attack = 0;
  auto enemies = Team("e", {enemy});
  SquadState* target = enemies->At(S::FrontLeft);
  target->TakeDamage(900);  // 300 left
  target->Apply(
      std::make_shared<const SquadEffect>(SquadEffectKind::OneHitShield, "X", 0.5, SquadEffect::NoEnd, false));
  SquadBattleRules rules;
  rules.Arena = true;
  SquadBattle battle(player, enemies, rules, false);
  battle.CastArenaPhase(0);
  // Each strike is 120 before the shield; the shield halves the first only.
  EXPECT_DOUBLE_EQ(target->Health, 300 - 60 - 120);
  EXPECT_FALSE(target->Has(SquadEffectKind::OneHitShield));
  EXPECT_DOUBLE_EQ(player->At(S::FrontLeft)->DamageDealt, 60);
  EXPECT_DOUBLE_EQ(player->At(S::FrontRight)->DamageDealt, 120);
  EXPECT_DOUBLE_EQ(player->At(S::FrontLeft)->SkillReadyTime, 20);
  EXPECT_EQ(player->At(S::FrontRight)->SkillCastCount, 1);
}

// Arena casts are worked out first and landed afterwards. The heal, the bonus and the mark must
// therefore show on the very squads the battle was given, which the test still holds.
TEST(SquadCastPhaseTest, ArenaEffectsAndHealsLandOnTheBattleTeams) {
  auto player =
      Team("p", {Plain(S::FrontLeft), WithCaptain(S::BackLeft, "CAP_B03"), WithCaptain(S::BackRight, "CAP_B01")});
  auto enemies = Team("e", {WithCaptain(S::FrontLeft, "CAP_P01")});
  player->At(S::FrontLeft)->TakeDamage(600);
  SquadBattleRules rules;
  rules.Arena = true;
  SquadBattle battle(player, enemies, rules, false);
  battle.CastArenaPhase(3);
  // The same 96 that a squad at 1000 health gains, so the repair follows neither the current nor
  // the missing health.
  EXPECT_DOUBLE_EQ(player->At(S::FrontLeft)->Health, 600 + 96);
  for (const auto& squad : player->Squads()) {
    EXPECT_DOUBLE_EQ(squad->SumOf(SquadEffectKind::AttackBonus), 0.05);
  }
  EXPECT_TRUE(player->At(S::FrontLeft)->IsMarked());
  EXPECT_DOUBLE_EQ(player->At(S::FrontLeft)->Effects().back()->ExpiresAt(), 7);
  EXPECT_DOUBLE_EQ(enemies->At(S::FrontLeft)->SkillReadyTime, 28);
}

// How arena casts were tried before the in-place trial, kept as its measure: cast on copies of
// the teams, then compare each copy with its battle squad.
struct CopiedTrial {
  double readyTime = 0;
  // Keyed by battle squads, not by their copies, so the pointers can be compared with the trial's
  // and stay good after the copies are gone.
  std::vector<std::pair<const SquadState*, double>> changes;
  std::vector<std::pair<const SquadState*, SquadEffectPtr>> effects;
};

// Casts on runtime copies and reads the outcome as the difference between each copy and its
// original. Cast expects a target already known to be valid, so the caller must pick one first.
CopiedTrial TryOnCopies(const SquadState& caster, const SquadTeam& allies, const SquadTeam& enemies,
                        const SquadState& target, double time) {
  SquadTeam copiedAllies = allies.CopyRuntime();
  SquadTeam copiedEnemies = enemies.CopyRuntime();
  // Both teams use the same slots, so a slot alone does not tell the side; comparing addresses
  // does.
  const bool onEnemy = enemies.At(target.Slot()) == &target;
  SquadState& copy = *copiedAllies.At(caster.Slot());
  SquadSkillResolver::Cast(*copy.Skill, copy, copy.SkillRank(), copiedAllies,
                           *(onEnemy ? copiedEnemies : copiedAllies).At(target.Slot()), time);
  CopiedTrial copied;
  copied.readyTime = copy.SkillReadyTime;
  const std::pair<const SquadTeam*, const SquadTeam*> teams[] = {{&allies, &copiedAllies}, {&enemies, &copiedEnemies}};
  for (const auto& [battleTeam, copiedTeam] : teams) {
    for (const auto& battleSquad : battleTeam->Squads()) {
      const SquadState* copiedSquad = copiedTeam->At(battleSquad->Slot());
      double delta = copiedSquad->Health - battleSquad->Health;
      if (delta < 0) {
        const SquadEffect* usedShield = nullptr;
        for (const SquadEffectPtr& effect : battleSquad->Effects()) {
          // A shield that the copy no longer holds was used up by the cast. If several are gone,
          // the last in the list is taken.
          if (effect->Kind() == SquadEffectKind::OneHitShield && !copiedSquad->Holds(effect.get())) {
            usedShield = effect.get();
          }
        }
        // Takes the shield back out, as a trial reports its change without it: 120 through a half
        // shield shows as -60, and -60 / (1 - 0.5) = -120. A shield of 1 is left alone because it
        // would divide by zero.
        if (usedShield && usedShield->Value() < 1) delta = delta / (1 - usedShield->Value());
      }
      if (delta != 0) copied.changes.emplace_back(battleSquad.get(), delta);
      for (const SquadEffectPtr& effect : copiedSquad->Effects()) {
        // Compared by pointer, which needs the copies to share their effect objects with the
        // originals. An effect made by the cast then counts as new even when it replaces one of
        // the same kind and captain.
        if (!battleSquad->Holds(effect.get())) copied.effects.emplace_back(battleSquad.get(), effect);
      }
    }
  }
  return copied;
}

SquadEffectPtr Shield(double value, const char* source) {
  // The source is a parameter because shields from different sources stand side by side, while the
  // same source would replace its own.
  return std::make_shared<const SquadEffect>(SquadEffectKind::OneHitShield, source, value, SquadEffect::NoEnd, false);
}

TEST(SquadCastTrialTest, InPlaceTrialFindsWhatACastOnCopiesFinds) {
  struct Case {
    const char* name;
    std::vector<SquadSnapshot> allies;
    std::vector<SquadSnapshot> enemies;
    // A plain function pointer, so the setup lambdas cannot capture and reach the squads only
    // through the two teams.
    void (*setUp)(SquadTeam& allies, SquadTeam& enemies);
    S caster;
  };
  SquadSnapshot harmless = Plain();
  harmless.Attack = 0;
  SquadSnapshot units = Plain();
  // Four units share the 1200 health, 300 each, which sets the steps at 900, 600 and 300 that the
  // repair cases use.
  units.SimulationUnits = 4;
  const Case cases[] = {
      {"strike through a shield",
       {WithCaptain(S::FrontLeft, "CAP_P04")},
       {Plain()},
       [](SquadTeam&, SquadTeam& e) {
         e.At(S::FrontLeft)->TakeDamage(900);
         e.At(S::FrontLeft)->Apply(Shield(0.5, "X"));
       },
       S::FrontLeft},
      {"strike that destroys a squad holding two shields",
       {WithCaptain(S::FrontLeft, "CAP_P04")},
       {Plain()},
       [](SquadTeam&, SquadTeam& e) {
         // Only 10 health is left, and the strike is still 60 behind the half shield, so more
         // damage arrives than the squad can lose.
         e.At(S::FrontLeft)->TakeDamage(1190);
         e.At(S::FrontLeft)->Apply(Shield(0.5, "X"));
         e.At(S::FrontLeft)->Apply(Shield(0.25, "Y"));
       },
       S::FrontLeft},
      {"strike into a whole shield",
       {WithCaptain(S::FrontLeft, "CAP_P04")},
       {Plain()},
       [](SquadTeam&, SquadTeam& e) {
         e.At(S::FrontLeft)->TakeDamage(900);
         // A shield of 1 lets no damage through, so the trial must name no changed squad at all.
         e.At(S::FrontLeft)->Apply(Shield(1, "X"));
       },
       S::FrontLeft},
      {"decisive strike that destroys",
       {WithCaptain(S::FrontLeft, "CAP_O02"), Plain(S::FrontRight)},
       {harmless},
       [](SquadTeam&, SquadTeam& e) { e.At(S::FrontLeft)->TakeDamage(1160); },
       S::FrontLeft},
      {"repair held down by lost units",
       {units, WithCaptain(S::BackCenter, "CAP_B03")},
       {Plain()},
       [](SquadTeam& a, SquadTeam&) { a.At(S::FrontLeft)->TakeDamage(350); },
       S::BackCenter},
      {"repair of a squad at its units' ceiling",
       {units, WithCaptain(S::BackCenter, "CAP_B03")},
       {Plain()},
       [](SquadTeam& a, SquadTeam&) { a.At(S::FrontLeft)->TakeDamage(300); },
       S::BackCenter},
      {"shield on the first of two tied allies",
       {Plain(S::FrontLeft), Plain(S::FrontRight), WithCaptain(S::BackCenter, "CAP_B02")},
       {Plain()},
       [](SquadTeam& a, SquadTeam&) {
         a.At(S::FrontLeft)->TakeDamage(600);
         a.At(S::FrontRight)->TakeDamage(600);
       },
       S::BackCenter},
      {"attack order recast over its own, a fallen ally left out",
       {Plain(S::FrontLeft), Plain(S::FrontRight), Plain(S::BackLeft), WithCaptain(S::BackCenter, "CAP_B01")},
       {Plain()},
       [](SquadTeam& a, SquadTeam&) {
         a.At(S::BackLeft)->TakeDamage(5000);
         // This bonus comes from the caster's own captain, so the cast must replace it and not add
         // a second one.
         a.At(S::FrontRight)
             ->Apply(std::make_shared<const SquadEffect>(SquadEffectKind::AttackBonus, "CAP_B01", 0.3,
                                                         SquadEffect::NoEnd, false));
       },
       S::BackCenter},
      {"mark on the weaker enemy",
       {WithCaptain(S::FrontLeft, "CAP_P01")},
       {Plain(), Plain(S::FrontRight)},
       [](SquadTeam&, SquadTeam& e) { e.At(S::FrontRight)->TakeDamage(10); },
       S::FrontLeft},
      {"speed on the caster",
       {WithCaptain(S::FrontLeft, "CAP_P02")},
       {Plain()},
       [](SquadTeam&, SquadTeam&) {},
       S::FrontLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto allies = Team("a", c.allies);
    auto enemies = Team("e", c.enemies);
    c.setUp(*allies, *enemies);
    SquadState* caster = allies->At(c.caster);
    SquadState* target = SquadSkillResolver::AutoTarget(caster->Skill, caster, *allies, *enemies);
    ASSERT_NE(target, nullptr);
    const CopiedTrial copied = TryOnCopies(*caster, *allies, *enemies, *target, 5);
    // Records health and effects before the trial, to show afterwards that it changed no squad.
    std::vector<std::pair<double, std::vector<SquadEffectPtr>>> before;
    for (const SquadTeam* team : {allies.get(), enemies.get()}) {
      for (const auto& squad : team->Squads()) before.emplace_back(squad->Health, squad->Effects());
    }

    const SquadCastTrial trial =
        SquadSkillResolver::Trial(*caster->Skill, *caster, caster->SkillRank(), *allies, *target, 5);
    // Exact equality, without the tolerance used elsewhere, so the trial has to round just as the
    // real cast does.
    EXPECT_EQ(trial.ReadyTime, copied.readyTime);
    std::vector<std::pair<const SquadState*, double>> changes;
    if (trial.Changed) changes.emplace_back(trial.Changed, trial.HealthChange);
    EXPECT_EQ(changes, copied.changes);  // to the last bit
    // Must stop on a mismatch, since the loop indexes the receivers. The trial's effect is read
    // only inside the loop, so a cast that leaves none does not touch a null pointer.
    ASSERT_EQ(trial.Receivers.size(), copied.effects.size());
    for (std::size_t i = 0; i < copied.effects.size(); ++i) {
      const SquadEffect& expected = *copied.effects[i].second;
      EXPECT_EQ(trial.Receivers.data()[i], copied.effects[i].first);
      EXPECT_EQ(trial.Effect->Kind(), expected.Kind());
      EXPECT_EQ(trial.Effect->SourceCaptainId(), expected.SourceCaptainId());
      EXPECT_EQ(trial.Effect->Value(), expected.Value());
      EXPECT_EQ(trial.Effect->ExpiresAt(), expected.ExpiresAt());
    }
    // Walks the teams in the order used to fill the record, as the index alone pairs a squad with
    // its entry. Effects compare by pointer, so even an equal replacement would fail.
    std::size_t index = 0;
    for (const SquadTeam* team : {allies.get(), enemies.get()}) {
      for (const auto& squad : team->Squads()) {
        EXPECT_EQ(squad->Health, before[index].first);
        EXPECT_EQ(squad->Effects(), before[index].second);
        ++index;
      }
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Combat::Squads
