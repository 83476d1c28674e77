/*
 * Checks how ArenaProfileAdapter turns a colony into arena teams, notes, fingerprints and powers,
 * by running it on an in-memory colony whose members a test edits before the call. The helpers
 * build robots, passives, captains and pieces, and two ready colonies start from them: a small one
 * with many special cases and a plain one with five captains. Build is compared with formulas
 * rebuilt from the growth and weapon rules, and its result then serves as the yardstick for
 * StrongestLegalPower. Several expected values repeat the single-precision steps of the
 * calculation, so their casts must stay as they are. Refusals are read as texts through RefusalOf.
 */
#include "arena/arena_profile_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_colony_session.h"
#include "arena/arena_stat_rules.h"
#include "captains/captain_growth.h"
#include "core/captain_definition.h"
#include "core/equipment_kinds.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "core/unit_definition.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::Arena {
namespace {

using Combat::ExclusiveWeapon;
using Combat::Squads::SquadSnapshot;
using Core::CaptainDefinition;
using Core::CaptainPassiveData;
using Core::CaptainSaveData;
using Core::EquipmentItem;
using Core::EquipmentRarity;
using Core::EquipmentSlot;
using Core::ModifierTarget;
using Core::ProductionModifier;

// A fixed clock keeps the pinned team repeatable. The timed boost in SmallColony ends an hour
// after it, so that boost is kept out for being temporary and not for having run out.
constexpr int64_t Now = 1'800'000'000;

// A colony as the port shows it, held in plain members a test can change.
struct FakeColony final : IArenaColonySession {
  // Left without a value, RobotUnit answers null, which is how the tests show a colony that has no
  // robot unit.
  std::optional<Core::UnitDefinition> robot;
  // The transparent comparison lets Captain look up a string_view without first making a string;
  // Weapon relies on the same in its own map.
  std::map<std::string, CaptainDefinition, std::less<>> definitions;
  int32_t commandCentre = 10;
  int32_t foundry = 10;
  std::vector<ProductionModifier> modifiers;
  // Tests reach captains by position: in SmallColony entry 0 is CAP_B01 and entry 1 is CAP_P01, so
  // a new captain belongs at the end.
  std::vector<CaptainSaveData> owned;
  std::map<std::string, ExclusiveWeapon, std::less<>> weapons;
  std::vector<EquipmentItem> items;

  // The pointer leads into this object, so it holds only until a test assigns or resets the robot.
  const Core::UnitDefinition* RobotUnit() const override { return robot ? &*robot : nullptr; }
  const CaptainDefinition* Captain(std::string_view id) const override {
    const auto found = definitions.find(id);
    return found == definitions.end() ? nullptr : &found->second;
  }
  int32_t CommandCenterLevel() const override { return commandCentre; }
  int32_t RobotFoundryLevel() const override { return foundry; }
  // The spans returned here and below view the vectors themselves. Adding to a vector may move its
  // storage, so a test changes the colony between calls and not while a span is in use.
  std::span<const ProductionModifier> Modifiers() const override { return modifiers; }
  std::span<const CaptainSaveData> OwnedCaptains() const override { return owned; }
  const ExclusiveWeapon* Weapon(std::string_view id) const override {
    const auto found = weapons.find(id);
    return found == weapons.end() ? nullptr : &found->second;
  }
  std::span<const EquipmentItem> ArsenalItems() const override { return items; }
  // The qualifier is needed: inside the struct the plain name means this method, which hides the
  // constant.
  int64_t Now() const override { return Arena::Now; }
};

// Makes one tier for each attack given, the first being tier 1. The required building levels keep
// their defaults, so a test of unlocking has to set them itself.
Core::UnitDefinition Robot(std::vector<double> attacks) {
  Core::UnitDefinition robot;
  robot.id = "Unit_Robot";
  robot.unitFamily = Core::UnitFamily::Robot;
  for (double attack : attacks) {
    Core::UnitTierData tier;
    tier.attack = attack;
    robot.tiers.push_back(tier);
  }
  return robot;
}

// The value grows in even steps from minValue at ability level 1 to maxValue at level 5: 0.02 to
// 0.10 gives 0.04 at level 2. Condition and window keep their defaults, so a case that needs one
// adds it afterwards.
CaptainPassiveData Passive(std::string id, ModifierTarget target, double minValue, double maxValue,
                           Core::UnitFamily family = Core::UnitFamily::Any) {
  CaptainPassiveData passive;
  passive.id = std::move(id);
  passive.target = target;
  passive.minValue = minValue;
  passive.maxValue = maxValue;
  passive.scope.unitFamily = family;
  return passive;
}

// The passive levels match the definition's passives by index and may be fewer; a passive without
// a level counts as closed. Enlightened is not set here.
CaptainSaveData Owned(std::string id, int32_t level, int32_t rank, std::vector<int32_t> actives,
                      std::vector<int32_t> passives) {
  CaptainSaveData captain;
  captain.CaptainId = std::move(id);
  captain.Level = level;
  captain.Rank = rank;
  captain.ActiveAbilityLevels = std::move(actives);
  captain.PassiveAbilityLevels = std::move(passives);
  return captain;
}

// The initializer is positional, so its order must follow the fields of EquipmentItem. A piece
// without a wearer lies in the arsenal and joins no squad in Build.
EquipmentItem Piece(std::string id, EquipmentSlot slot, EquipmentRarity rarity, int32_t level,
                    std::optional<std::string> wearer) {
  return EquipmentItem{std::move(id),    Core::EquipmentSetFamily::IronFortress, slot, rarity, level, 0, false,
                       std::move(wearer)};
}

// Three captains with passives of every kind the conversion meets, a unique passive, an
// enlightenment, a weapon, and gloves, chest, helmet and boots on them.
FakeColony SmallColony() {
  FakeColony colony;
  colony.robot = Robot({10, 15, 30});

  CaptainDefinition b01;
  b01.id = "CAP_B01";
  // A ship-only passive on an arena stat, the kind that is carried over to the robot. CAP_B01 has
  // it at level 2, hence 0.04 in the expected attack.
  b01.passives.push_back(Passive("P_ATK_SHIP", ModifierTarget::UnitAttack, 0.02, 0.10, Core::UnitFamily::Ship));
  CaptainPassiveData window = Passive("P_WINDOW", ModifierTarget::UnitDefense, 0.10, 0.20);
  window.window.isWindow = true;
  window.window.when = Combat::WindowTrigger::OwnHealthBelow;
  window.window.threshold = 0.5;
  window.window.effect = Combat::WindowEffect::DamageTakenFactor;
  b01.passives.push_back(window);
  // Gathering is no combat stat, so this passive earns a note and changes nothing.
  b01.passives.push_back(Passive("P_GATHER", ModifierTarget::ResourceGathering, 0.05, 0.10));
  b01.uniquePassive = Passive("U_B01", ModifierTarget::UnitDefense, 0.03, 0.06);
  // A combat context does not keep a unique passive out of the arena. Without a ship class
  // comparison its maximum counts, here 0.06.
  b01.uniquePassive->condition.context = Core::ModifierContext::Combat;
  b01.enlightenment = Passive("E_B01", ModifierTarget::UnitAttack, 0.1, 0.2);
  colony.definitions["CAP_B01"] = b01;

  CaptainDefinition p01;
  p01.id = "CAP_P01";
  p01.passives.push_back(Passive("P_HP_ROBOT", ModifierTarget::UnitHealth, 0.04, 0.12, Core::UnitFamily::Robot));
  // The same passive stands here twice on purpose, both copies at level 4. The expected notes name
  // it once, with 0.04 + 3/4 of 0.08 = 0.10.
  p01.passives.push_back(Passive("P_HP_ROBOT", ModifierTarget::UnitHealth, 0.04, 0.12, Core::UnitFamily::Robot));
  // An empty entry gives no note but still takes an index, so P_SHORT is the fourth passive.
  // CAP_P01 has only two passive levels, which leaves P_SHORT closed.
  p01.passives.push_back(std::nullopt);
  p01.passives.push_back(Passive("P_SHORT", ModifierTarget::UnitAttack, 0.1, 0.2));
  p01.uniquePassive = Passive("U_P01", ModifierTarget::UnitAttack, 0.02, 0.05);
  // An arena squad has no ship classes, so a class share is 0 and the comparison cannot be met.
  // The passive then counts with its minimum, 0.02 instead of 0.05.
  p01.uniquePassive->condition.comparisons.push_back({Core::ComparisonSubject::FriendlyShipClassRatio,
                                                      Core::ShipClass::Raider, Core::ComparisonOperator::AtLeast,
                                                      0.5f});
  p01.enlightenment = Passive("E_P01", ModifierTarget::UnitAttack, 0.1, 0.2);
  colony.definitions["CAP_P01"] = p01;

  CaptainDefinition o01;
  o01.id = "CAP_O01";
  o01.passives.push_back(Passive("P_DR", ModifierTarget::DamageReduction, 0.05, 0.25));
  o01.uniquePassive = Passive("U_O01", ModifierTarget::UnitHealth, 0.1, 0.2);
  // A window on a unique passive rules it out entirely, while an ordinary passive such as P_WINDOW
  // can still become a health window of the squad.
  o01.uniquePassive->window.isWindow = true;
  colony.definitions["CAP_O01"] = o01;

  colony.owned = {
      Owned("CAP_B01", 20, 3, {2, 0, 0}, {2, 5, 1}),
      Owned("CAP_P01", 40, 5, {0, 0, 0}, {4, 4}),
      Owned("CAP_O01", 30, 2, {1, 0, 0}, {2, 0, 0}),
  };
  // Only this captain is enlightened, so the two enlightenments get different notes: E_B01 is
  // reported as not opened, and E_P01 as opened but tied to a condition the arena lacks.
  colony.owned[1].Enlightened = true;
  colony.weapons["CAP_O01"] = ExclusiveWeapon{"CAP_O01", 40, 3};

  // Two of the six should reach a robot: research:armor and alliance-research:hull. The others
  // fail on ship scope, a stat that is not for combat, an end time and, for population:allocation,
  // the source alone, since it is permanent, unscoped and on attack.
  colony.modifiers = {
      ProductionModifier::Permanent("research:armor", 1.05f, ModifierTarget::UnitDefense, "",
                                    Core::ModifierOperation::Additive),
      ProductionModifier::Permanent("research:ships", 1.3f, ModifierTarget::UnitAttack, "",
                                    Core::ModifierOperation::Additive, Core::ModifierScope{Core::UnitFamily::Ship}),
      ProductionModifier::Permanent("vip:ladder", 1.1f, ModifierTarget::ResourceProduction, "",
                                    Core::ModifierOperation::Additive),
      ProductionModifier("research:boost", 1.5f, Now + 3'600, ModifierTarget::UnitAttack, "",
                         Core::ModifierOperation::Additive),
      ProductionModifier::Permanent("population:allocation", 1.5f, ModifierTarget::UnitAttack, "",
                                    Core::ModifierOperation::Additive),
      ProductionModifier::Permanent("alliance-research:hull", 1.02f, ModifierTarget::RobotHealth, "",
                                    Core::ModifierOperation::Additive),
  };
  // One piece for each slot, since each slot feeds another stat: gloves attack, chest health,
  // helmet defence, and boots only marching speed, which the arena ignores. The free gloves
  // outlevel the worn ones and must still stay out of the team.
  colony.items = {
      Piece("eq-g", EquipmentSlot::Gloves, EquipmentRarity::Orange, 25, "CAP_B01"),
      Piece("eq-c", EquipmentSlot::Chest, EquipmentRarity::Purple, 12, "CAP_O01"),
      Piece("eq-h", EquipmentSlot::Helmet, EquipmentRarity::Blue, 5, "CAP_O01"),
      Piece("eq-b", EquipmentSlot::Boots, EquipmentRarity::Blue, 1, "CAP_P01"),
      Piece("eq-free", EquipmentSlot::Gloves, EquipmentRarity::Orange, 40, std::nullopt),
  };
  return colony;
}

using Slots = std::vector<std::optional<std::string>>;

// The gap at index 1 shows that squads keep the place they were given and do not move up: indexes
// 0, 2 and 3 become front left, back left and back centre.
const Slots Formation{"CAP_B01", std::nullopt, "CAP_P01", "CAP_O01"};

// Returns an empty text when nothing is thrown, so a missing refusal shows up as a mismatch with
// the expected text. An exception of another type passes through and fails the test.
std::string RefusalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Engine::ArgumentError& error) {
    return error.Message();
  }
  return "";
}

// Works on its own copy and clears the fingerprint first, because the stored value was taken
// before the team had one. Hashing the team with the fingerprint still in it would give another
// result.
std::string FingerprintOf(Core::ArenaTeam team) {
  team.Fingerprint.reset();
  return Engine::Sha256::Base64(Engine::Json::WriteCompact(Engine::Json::ToJson(team, Engine::Json::Profile::Server)));
}

TEST(ArenaProfileAdapterTest, ASmallColonyMakesItsTeamWithEveryNoteInOrder) {
  const FakeColony colony = SmallColony();
  const Core::ArenaTeam team = ArenaProfileAdapter::Build(colony, Formation, 3);

  // The order is part of the contract, because the notes feed the fingerprint. For each captain
  // come colony modifiers, worn pieces, the weapon, passives, the unique passive, the
  // enlightenment and the ability; the closing note ends the whole list once.
  const std::vector<std::string> expected{
      "CAP_B01 / research:armor: Savunma, +%5,00; kalıcı ortak havuz/tavan",
      "CAP_B01 / alliance-research:hull: Can, +%2,00; kalıcı ortak havuz/tavan",
      "CAP_B01 / eq-g: temel gemi Saldırı → kendi Arena robot Saldırı, +%2,02; ekipman havuzu/tavanı",
      "CAP_B01 / P_ATK_SHIP: temel gemi → Arena robot Saldırı, +%4,00; yalnız kendi grubu, kaptan havuzu/tavanı",
      "P_WINDOW: kendi grubunun sağlık eşiği, mevcut pencere katsayısı; aktif",
      "P_GATHER: bağlam/koşul Arena kapsamında değil",
      "U_B01: gemi sınıfı payı 0; mevcut koşullu değer %6,00, yalnız kendi grubu",
      "E_B01: Aydınlanma açılmamış",
      "CAP_B01: AtesEmri kendi mevcut hedef/stacking kuralıyla aktif",
      "CAP_P01 / research:armor: Savunma, +%5,00; kalıcı ortak havuz/tavan",
      "CAP_P01 / alliance-research:hull: Can, +%2,00; kalıcı ortak havuz/tavan",
      "eq-b: yürüyüş hızı Arena dışında",
      "CAP_P01 / P_HP_ROBOT: doğrudan robot/tüm birlik Can, +%10,00; yalnız kendi grubu, kaptan havuzu/tavanı",
      "P_SHORT: açılmamış veya yazılmamış pasif",
      "U_P01: gemi sınıfı payı 0; mevcut taban değer %2,00, yalnız kendi grubu",
      "E_P01: gemi sınıfı/RPS koşulu Arena kapsamında değil; uygulanmıyor",
      "CAP_P01: yetenek açılmamış",
      "CAP_O01 / research:armor: Savunma, +%5,00; kalıcı ortak havuz/tavan",
      "CAP_O01 / alliance-research:hull: Can, +%2,00; kalıcı ortak havuz/tavan",
      "CAP_O01 / eq-c: temel gemi Can → kendi Arena robot Can, +%1,06; ekipman havuzu/tavanı",
      "CAP_O01 / eq-h: temel gemi Savunma → kendi Arena robot Savunma, +%0,63; ekipman havuzu/tavanı",
      "Hisar Yaran: kendi grubuna düz ATK/HP ve PvP salvo/aralık; gemi DEF/infazı ve bariyer etkileri Arena dışında.",
      "CAP_O01 / P_DR: doğrudan robot/tüm birlik Hasar Azaltma, +%10,00; yalnız kendi grubu, kaptan havuzu/tavanı",
      "U_O01: gemi/özel hedef koşulu Arena robotuna çevrilmez; uygulanmıyor",
      "CAP_O01: CelikKubbe kendi mevcut hedef/stacking kuralıyla aktif",
      ArenaProfileAdapter::ClosingNote,
  };
  EXPECT_EQ(team.ScopeNotes, expected);
  EXPECT_EQ(team.RobotTier, 3);
  // Ids follow the formation first and the arsenal's order within a captain, so eq-b of CAP_P01
  // stands before eq-c although the arsenal lists it later. Boots are listed even though they
  // raise no stat.
  EXPECT_EQ(team.EquipmentIds, (std::vector<std::string>{"eq-g", "eq-b", "eq-c", "eq-h"}));
  ASSERT_EQ(team.Groups.size(), 3u);

  // The squad of CAP_B01 at tier 3, scale 30 / 10: the gloves in the group pool, the converted
  // passive in the captain's own; the ship-only research and the timed boost reach no robot.
  const SquadSnapshot& b01 = team.Groups[0];
  EXPECT_EQ(b01.Slot, Combat::Squads::SquadSlot::FrontLeft);
  // Taken from the growth rules and not written as a number, so a change of the catalogue moves
  // both sides alike; only the pinned values further down would notice it.
  const double growth = 1 + Captains::CaptainGrowth::FleetShare("CAP_B01", 20, 3);
  // The piece's share is 0.02016, which the note rounds to 2,02. The cast matters: the pool is
  // held in single precision, and EXPECT_DOUBLE_EQ would see the difference from the double.
  const double gloves = static_cast<float>(1 + 0.02016);
  EXPECT_DOUBLE_EQ(b01.Attack, 3 * 336 * gloves * std::min(1.25, growth * static_cast<float>(1.04)));
  // Repeats the pool's own steps, starting at 1 and adding the modifier's share in float. Writing
  // 1.05 as a double would miss the result by more than the comparison allows.
  const double defence = static_cast<float>(1.0f + (1.05f - 1.0f));
  EXPECT_DOUBLE_EQ(b01.Defense, 3 * 72 * defence * std::min(1.25, growth * static_cast<float>(1.06)));
  // The colony's health bonus multiplies outside the 1.25 limit, which holds only the captain's
  // own growth and passives. Gloves and research stand outside it in the same way above.
  EXPECT_DOUBLE_EQ(b01.Health, 3 * 960 * std::min(1.25, growth) * static_cast<float>(1.02f));
  EXPECT_EQ(b01.SkillRank, 2);
  EXPECT_TRUE(b01.SkillsEnabled);
  ASSERT_EQ(b01.ArenaHealthWindows.size(), 1u);
  EXPECT_DOUBLE_EQ(b01.ArenaHealthWindows[0].Value, 0.85);
  EXPECT_EQ(b01.ArenaHealthWindows[0].When, Combat::WindowTrigger::OwnHealthBelow);
  EXPECT_EQ(b01.CaptainCategory, static_cast<int>(Captains::CaptainCategory::Rare));
  EXPECT_EQ(b01.CaptainLevel, 20);
  EXPECT_EQ(b01.CaptainStars, 3);

  const SquadSnapshot& p01 = team.Groups[1];
  EXPECT_EQ(p01.Slot, Combat::Squads::SquadSlot::BackLeft);
  // An ability at level 0 is switched off, yet the squad's skill rank is still 1 and not 0.
  EXPECT_FALSE(p01.SkillsEnabled);
  EXPECT_EQ(p01.SkillRank, 1);

  // The fortress weapon: flat attack and health, and 3 stars shorten the interval.
  const SquadSnapshot& o01 = team.Groups[2];
  EXPECT_EQ(o01.Slot, Combat::Squads::SquadSlot::BackCenter);
  EXPECT_DOUBLE_EQ(o01.AttackIntervalSeconds, 4 * 0.98);
  // Damage reduction is a plain share that starts at 0, where the other pools start at 1. The
  // comparison is exact, so the subtraction has to be done in float as in the calculation.
  EXPECT_EQ(o01.DamageReduction, static_cast<double>(0.0f + (static_cast<float>(1.1) - 1.0f)));
  const double weaponAttack =
      static_cast<float>(1 + Combat::ExclusiveWeaponRules::Attack(&colony.weapons.at("CAP_O01")));
  EXPECT_DOUBLE_EQ(o01.Attack,
                   3 * 336 * weaponAttack * std::min(1.25, 1 + Captains::CaptainGrowth::FleetShare("CAP_O01", 30, 2)));

  double power = 0;
  // Power weighs health at a tenth: a squad with 300 attack, 100 defence and 2000 health would
  // count 600. The sum runs in group order.
  for (const SquadSnapshot& squad : team.Groups) power += squad.Attack + squad.Defense + squad.Health / 10;
  EXPECT_DOUBLE_EQ(team.Power, power);
  ASSERT_TRUE(team.Fingerprint.has_value());
  EXPECT_EQ(*team.Fingerprint, FingerprintOf(team));
  // Base64 writes the 32 bytes of a SHA-256 hash as 44 characters, padding included.
  EXPECT_EQ(team.Fingerprint->size(), 44u);
  // Pinned: the same colony must make the same team on every build and machine.
  EXPECT_DOUBLE_EQ(team.Power, 4857.8031761754182);
  // The hash covers the notes as well as the numbers, so rewording a single note changes this text
  // even when the power stays the same.
  EXPECT_EQ(*team.Fingerprint, "j5JovJDyIIWO7kbDQZvVly4kHZHc7yeL7uLDpciEvdM=");
}

// The notes contain formatted decimals and are hashed with the team. One number written in the
// HUD's culture, 5.00 for 5,00, would already give a second fingerprint for the same team.
TEST(ArenaProfileAdapterTest, TheSameColonyMakesTheSameTeamInEitherLanguage) {
  const FakeColony colony = SmallColony();
  std::optional<Core::ArenaTeam> turkish;
  std::optional<Core::ArenaTeam> english;
  {
    Engine::ScopedCulture culture(Engine::Culture::TrTR);
    turkish = ArenaProfileAdapter::Build(colony, Formation, 3);
  }
  {
    Engine::ScopedCulture culture(Engine::Culture::EnUS);
    english = ArenaProfileAdapter::Build(colony, Formation, 3);
  }
  EXPECT_EQ(english->ScopeNotes, turkish->ScopeNotes);
  EXPECT_EQ(english->Fingerprint, turkish->Fingerprint);

  // Any change of the team changes its fingerprint.
  FakeColony stronger = colony;
  // One level is enough to show in the hash; the formation and the tier stay the same.
  stronger.owned[0].Level = 21;
  EXPECT_NE(ArenaProfileAdapter::Build(stronger, Formation, 3).Fingerprint, turkish->Fingerprint);
}

TEST(ArenaProfileAdapterTest, AnEmptyFormationIsATeamWithTheClosingNoteOnly) {
  const FakeColony colony = SmallColony();
  // No slots at all and five slots that are null or empty must both come out as the same empty
  // team, which is a valid result and not a refusal.
  for (const Slots& slots : {Slots{}, Slots{std::nullopt, "", std::nullopt, std::nullopt, ""}}) {
    const Core::ArenaTeam team = ArenaProfileAdapter::Build(colony, slots, 2);
    EXPECT_TRUE(team.Groups.empty());
    EXPECT_EQ(team.Power, 0);
    EXPECT_EQ(team.ScopeNotes, std::vector<std::string>{ArenaProfileAdapter::ClosingNote});
    EXPECT_EQ(team.Fingerprint, FingerprintOf(team));
  }
}

TEST(ArenaProfileAdapterTest, IllegalFormationsAreRefusedWithTheirTexts) {
  struct Case {
    const char* name;
    Slots slots;
    std::function<void(FakeColony&)> change;
    std::string refusal;
  } cases[] = {
      {"not owned", {"CAP_P05"}, nullptr, ArenaProfileAdapter::CaptainRefusal},
      {"no definition",
       {"CAP_B02"},
       [](FakeColony& c) { c.owned.push_back(Owned("CAP_B02", 1, 1, {}, {})); },
       ArenaProfileAdapter::CaptainRefusal},
      {"named twice", {"CAP_B01", std::nullopt, "CAP_B01"}, nullptr, ArenaProfileAdapter::CaptainRefusal},
      {"named beyond the fifth slot",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "CAP_B01"},
       nullptr,
       ArenaProfileAdapter::CaptainRefusal},
      {"two gloves on one captain",
       {"CAP_B01"},
       [](FakeColony& c) {
         // CAP_B01 already wears the gloves eq-g, so a second pair under its own id breaks the
         // slot rule and not the copy rule.
         c.items.push_back(Piece("eq-g2", EquipmentSlot::Gloves, EquipmentRarity::Blue, 1, "CAP_B01"));
       },
       ArenaProfileAdapter::SlotRefusal},
      {"one piece on two squads",
       {"CAP_B01", "CAP_O01"},
       [](FakeColony& c) {
         // CAP_O01 wears only a chest and a helmet, so its glove slot is free and the repeated id
         // is the single thing wrong.
         c.items.push_back(Piece("eq-g", EquipmentSlot::Gloves, EquipmentRarity::Blue, 1, "CAP_O01"));
       },
       ArenaProfileAdapter::CopyRefusal},
      {"a captain the catalogue lacks",
       {"LEGACY_7"},
       [](FakeColony& c) {
         // The captain must be both defined and owned. If either were missing, the build would
         // stop at CaptainRefusal and never reach the growth catalogue's error.
         c.definitions["LEGACY_7"].id = "LEGACY_7";
         c.owned.push_back(Owned("LEGACY_7", 1, 1, {}, {}));
       },
       std::string(Captains::CaptainGrowth::UnknownCategoryMessage) + "LEGACY_7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new colony for each case, because the changes add pieces and captains that would spoil the
    // cases after it.
    FakeColony colony = SmallColony();
    if (c.change) c.change(colony);
    EXPECT_EQ(RefusalOf([&] { ArenaProfileAdapter::Build(colony, c.slots, 3); }), c.refusal);
  }
}

TEST(ArenaProfileAdapterTest, BadPiecesAndLevelsChangeNoStat) {
  FakeColony colony = SmallColony();
  const Slots alone{"CAP_B01"};
  // An empty span is an override with no pieces, which differs from leaving the argument out: then
  // the arsenal is read and CAP_B01 would wear eq-g.
  const SquadSnapshot plain = ArenaProfileAdapter::Build(colony, alone, 3, std::span<const EquipmentItem>()).Groups[0];

  // A slot or a rarity this build does not know is kept on the captain and adds nothing.
  const EquipmentItem odd[] = {Piece("eq-x", static_cast<EquipmentSlot>(9), EquipmentRarity::Orange, 40, "CAP_B01"),
                               Piece("eq-y", EquipmentSlot::Gloves, static_cast<EquipmentRarity>(7), 40, "CAP_B01")};
  const Core::ArenaTeam team = ArenaProfileAdapter::Build(colony, alone, 3, odd);
  EXPECT_EQ(team.EquipmentIds, (std::vector<std::string>{"eq-x", "eq-y"}));
  EXPECT_EQ(team.Groups[0].Attack, plain.Attack);
  EXPECT_EQ(team.Groups[0].Defense, plain.Defense);
  EXPECT_EQ(team.Groups[0].Health, plain.Health);

  // Passive levels missing or below 1 leave the passive closed; a rank below 1 still casts at 1.
  colony.owned[0].PassiveAbilityLevels = {};
  colony.owned[0].Rank = 0;
  colony.owned[0].ActiveAbilityLevels = {3};
  const Core::ArenaTeam closed = ArenaProfileAdapter::Build(colony, alone, 3);
  EXPECT_EQ(
      std::count(closed.ScopeNotes.begin(), closed.ScopeNotes.end(), "P_ATK_SHIP: açılmamış veya yazılmamış pasif"), 1);
  EXPECT_TRUE(closed.Groups[0].ArenaHealthWindows.empty());
  // The ability stands at level 3, but the captain's rank of 0 holds the cast rank down, and 1 is
  // the floor.
  EXPECT_EQ(closed.Groups[0].SkillRank, 1);
}

// The scale is the tier's attack divided by that of tier 1, so 15 / 10 gives 1.5 at tier 2. It
// falls back to 1 without a robot, without tiers, or when tier 1 has no attack to divide by.
TEST(ArenaProfileAdapterTest, TheTierIsHeldToOneToTenAndTheScaleToTheDataThereIs) {
  FakeColony colony = SmallColony();
  const Slots alone{"CAP_P01"};
  struct Case {
    const char* name;
    std::optional<Core::UnitDefinition> robot;
    int32_t tier;
    int32_t used;
    double scale;
  } cases[] = {
      {"tier 0", Robot({10, 15, 30}), 0, 1, 1},
      {"tier 2", Robot({10, 15, 30}), 2, 2, 1.5},
      // Beyond the robot's data: its highest tier.
      {"tier 14", Robot({10, 15, 30}), 14, 10, 3},
      {"no robot", std::nullopt, 5, 5, 1},
      {"no tier-1 attack", Robot({0, 15}), 2, 2, 1},
      {"no tiers", Robot({}), 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    colony.robot = c.robot;
    const Core::ArenaTeam team = ArenaProfileAdapter::Build(colony, alone, c.tier, std::span<const EquipmentItem>());
    // The team reports the tier after it was held to 1..10, not the tier the stats came from: 14
    // becomes 10 although the data ends at tier 3.
    EXPECT_EQ(team.RobotTier, c.used);
    const double growth = 1 + Captains::CaptainGrowth::FleetShare("CAP_P01", 40, 5);
    // Defence is the stat to measure here, because the passives of CAP_P01 touch only attack and
    // health. What remains is the scale, the base of 72, the colony's armour research and the
    // captain's growth.
    EXPECT_DOUBLE_EQ(team.Groups[0].Defense, c.scale * 72 * static_cast<double>(1.05f) * std::min(1.25, growth));
  }
}

TEST(ArenaProfileAdapterTest, TheCaptainsOwnGrowthAndPassivesRaiseAStatByAQuarterAtMost) {
  FakeColony colony = SmallColony();
  colony.modifiers.clear();
  // Equal bounds make the passive worth 0.40 at any open level. Alone that gives 1.40, above the
  // limit, so the expected attack is 336 * 1.25 = 420 whatever the growth adds.
  colony.definitions["CAP_P01"].passives = {Passive("P_BIG", ModifierTarget::UnitAttack, 0.40, 0.40)};
  colony.definitions["CAP_P01"].uniquePassive.reset();
  const Slots alone{"CAP_P01"};
  const Core::ArenaTeam team = ArenaProfileAdapter::Build(colony, alone, 1, std::span<const EquipmentItem>());
  EXPECT_DOUBLE_EQ(team.Groups[0].Attack, 336 * 1.25);
}

TEST(ArenaProfileAdapterTest, TheUnlockedTierIsTheHighestTheCentreAndFoundriesReach) {
  FakeColony colony = SmallColony();
  colony.robot->tiers[0].requiredCommandCenterLevel = 1;
  colony.robot->tiers[0].requiredProducerLevel = 0;  // read as 1
  colony.robot->tiers[1].requiredCommandCenterLevel = 5;
  colony.robot->tiers[1].requiredProducerLevel = 9;
  colony.robot->tiers[2].requiredCommandCenterLevel = 9;
  colony.robot->tiers[2].requiredProducerLevel = 8;
  // The tiers need centre and foundry 1/1, 5/9 and 9/8. At 9/8 tier 2 is locked by its foundry
  // level while tier 3 is open, so a search that stopped at the first locked tier would wrongly
  // answer 1. At 6/9 the centre holds the answer to 2.
  struct Case {
    int32_t centre;
    int32_t foundry;
    int32_t tier;
  } cases[] = {{0, 0, 0}, {10, 0, 0}, {1, 1, 1}, {6, 9, 2}, {9, 8, 3}, {30, 30, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre << "/" << c.foundry);
    colony.commandCentre = c.centre;
    colony.foundry = c.foundry;
    EXPECT_EQ(ArenaProfileAdapter::UnlockedRobotTier(colony), c.tier);
  }
  colony.robot.reset();
  EXPECT_EQ(ArenaProfileAdapter::UnlockedRobotTier(colony), 0);
}

// Five catalogue captains without passives.
FakeColony FiveCaptains() {
  FakeColony colony;
  colony.robot = Robot({10, 20});
  for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_P01", "CAP_O02"}) {
    colony.definitions[id].id = id;
    // The size is read before the captain is added, so the levels run 10, 20, 30, 40 and 50.
    // Different growth makes the same gloves worth a different gain on each captain.
    colony.owned.push_back(Owned(id, 10 * static_cast<int32_t>(colony.owned.size() + 1), 1, {1}, {0, 0, 0}));
  }
  return colony;
}

// With exactly five captains the team is fixed, so only the spread of the gloves is left to
// choose. The test finds the best spread by trying the pairs and compares it with the adapter's
// answer.
TEST(ArenaProfileAdapterTest, TheStrongestPowerPutsTheBestGloveWhereItGainsMost) {
  FakeColony colony = FiveCaptains();
  colony.items = {Piece("weak", EquipmentSlot::Gloves, EquipmentRarity::Blue, 1, "CAP_B01"),
                  Piece("best", EquipmentSlot::Gloves, EquipmentRarity::Orange, 40, std::nullopt),
                  Piece("best", EquipmentSlot::Chest, EquipmentRarity::Orange, 40, std::nullopt),
                  Piece("boots", EquipmentSlot::Boots, EquipmentRarity::Orange, 40, std::nullopt)};
  double base = 0;
  std::vector<double> gloveGains;
  std::vector<double> weakGains;
  for (const CaptainSaveData& owned : colony.owned) {
    const Slots alone{owned.CaptainId};
    const SquadSnapshot bare = ArenaProfileAdapter::Build(colony, alone, 2, std::span<const EquipmentItem>()).Groups[0];
    base += bare.Attack + bare.Defense + bare.Health / 10;
    // The binding copies the pair, so giving the piece a wearer below leaves the colony's items
    // unchanged. The gains are held by pointer and therefore do reach the vectors outside.
    for (auto [gains, piece] : {std::pair{&gloveGains, colony.items[1]}, std::pair{&weakGains, colony.items[0]}}) {
      // Build hands a piece to the captain named as its wearer, so the override has to carry the
      // id of the captain being measured.
      piece.EquippedBy = owned.CaptainId;
      const EquipmentItem worn[] = {piece};
      // Gloves raise attack alone, and attack enters the power at full weight, so the difference
      // in attack is the gain in power.
      gains->push_back(ArenaProfileAdapter::Build(colony, alone, 2, worn).Groups[0].Attack - bare.Attack);
    }
  }
  // Two gloves on two different squads; "best" counts once, as gloves.
  double best = 0;
  for (size_t i = 0; i < 5; ++i) {
    for (size_t j = 0; j < 5; ++j) {
      // A captain has one glove slot, so the two gloves must go to different squads. The weak pair
      // is tried on others too, although CAP_B01 wears it: the strongest team may hand out the
      // pieces anew.
      if (i != j) best = std::max(best, gloveGains[i] + weakGains[j]);
    }
  }
  // The same terms are added in another order here, so the last digits may differ and a small
  // tolerance is used.
  EXPECT_NEAR(ArenaProfileAdapter::StrongestLegalPower(colony, 2), base + best, 1e-9);

  // Four captains field no legal team.
  colony.owned.pop_back();
  EXPECT_EQ(ArenaProfileAdapter::StrongestLegalPower(colony, 2), 0);
}

TEST(ArenaProfileAdapterTest, ALegacyCaptainIsLeftOutOfTheStrongestPowerWithAWarning) {
  // Must exist before the first call, so that it also proves the run with known captains logs no
  // warning.
  Engine::LogCapture log;
  FakeColony colony = FiveCaptains();
  colony.items = {Piece("g", EquipmentSlot::Gloves, EquipmentRarity::Purple, 20, std::nullopt)};
  const double known = ArenaProfileAdapter::StrongestLegalPower(colony, 2);
  ASSERT_GT(known, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

  colony.definitions["LEGACY_7"].id = "LEGACY_7";
  // At level 300 this captain would change the result if it were counted. Standing in the middle
  // of the list, it also shows that the captains after it are still read.
  colony.owned.insert(colony.owned.begin() + 2, Owned("LEGACY_7", 300, 5, {5}, {5, 5, 5}));
  // A repeated entry and one the game data lacks are not candidates either.
  colony.owned.push_back(colony.owned[0]);
  colony.owned.push_back(Owned("CAP_GONE", 300, 5, {5}, {5, 5, 5}));
  EXPECT_DOUBLE_EQ(ArenaProfileAdapter::StrongestLegalPower(colony, 2), known);
  // Exactly one warning: the captain the growth catalogue lacks is reported, while the repeated
  // entry and the one without a definition are passed over in silence.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ArenaProfileAdapter]"), 1);
  EXPECT_TRUE(log.Contains("LEGACY_7"));
}

TEST(ArenaProfileAdapterTest, PassivesBecomeArenaModifiersOnlyWhereTheyReachARobot) {
  // A tier bound of 0 means no bound. The cases run at tier 4, so 2 to 5 fits, an upper bound of 2
  // is too low, and a lower bound of 5 with no upper one is too high.
  const auto scoped = [](ModifierTarget target, Core::UnitFamily family, int32_t minTier, int32_t maxTier) {
    CaptainPassiveData passive = Passive("P", target, 0.1, 0.3, family);
    passive.scope.minTier = minTier;
    passive.scope.maxTier = maxTier;
    return passive;
  };
  CaptainPassiveData excluding = scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Ship, 0, 0);
  // An excluded ship class stops the conversion even though the passive is a ship attack bonus,
  // the kind that is otherwise carried over.
  excluding.scope.excludeShipClasses = {Core::ShipClass::Raider};
  CaptainPassiveData conditional = scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Any, 0, 0);
  conditional.condition.context = Core::ModifierContext::Combat;
  CaptainPassiveData windowed = scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Any, 0, 0);
  windowed.window.isWindow = true;
  struct Case {
    const char* name;
    CaptainPassiveData passive;
    int32_t rank;
    bool adapted;
    bool converted;
  } cases[] = {
      {"ship attack", scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Ship, 0, 0), 3, true, true},
      {"ship speed in tier range", scoped(ModifierTarget::AttackSpeed, Core::UnitFamily::Ship, 2, 5), 3, true, true},
      {"ship attack capped below", scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Ship, 0, 2), 3, false, false},
      {"ship attack from a higher tier", scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Ship, 5, 0), 3, false,
       false},
      {"ship reduction", scoped(ModifierTarget::DamageReduction, Core::UnitFamily::Ship, 0, 0), 3, false, false},
      {"robot health", scoped(ModifierTarget::RobotHealth, Core::UnitFamily::Robot, 0, 0), 3, true, false},
      {"every unit", scoped(ModifierTarget::UnitDefense, Core::UnitFamily::Any, 0, 0), 3, true, false},
      {"excluding a class", excluding, 3, false, false},
      {"conditional", conditional, 3, false, false},
      {"windowed", windowed, 3, false, false},
      {"not a combat stat", scoped(ModifierTarget::UnitCargo, Core::UnitFamily::Any, 0, 0), 3, false, false},
      {"rank 0", scoped(ModifierTarget::UnitAttack, Core::UnitFamily::Any, 0, 0), 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ProductionModifier> modifier;
    // Starts as true so that a refused passive has to clear it; a value left untouched would fail
    // the check below.
    bool converted = true;
    EXPECT_EQ(ArenaProfileAdapter::TryAdaptCaptainPassive(&c.passive, c.rank, 4, modifier, converted), c.adapted);
    EXPECT_EQ(converted, c.converted);
    ASSERT_EQ(modifier.has_value(), c.adapted);
    if (!modifier) continue;
    EXPECT_EQ(modifier->SourceId(), "captain:P");
    EXPECT_TRUE(modifier->IsPermanent());
    // The values run from 0.1 to 0.3 and the adapted cases use rank 3, so 0.1 + 2/4 of 0.2 = 0.2.
    EXPECT_FLOAT_EQ(modifier->AdditiveValue(), 0.2f);
    // A converted passive loses its scope, since the ship scope would keep it away from the very
    // robot it is meant for. One that already applied to robots keeps the scope it had.
    EXPECT_EQ(modifier->Scope().IsNone(), c.converted || c.passive.scope.IsNone());
  }
  std::optional<ProductionModifier> none;
  bool converted = false;
  EXPECT_FALSE(ArenaProfileAdapter::TryAdaptCaptainPassive(nullptr, 3, 4, none, converted));
}

TEST(ArenaProfileAdapterTest, AUniquePassiveHasAnArenaValueOnlyForACombatStatWithoutAWindow) {
  CaptainDefinition captain;
  captain.uniquePassive = Passive("U", ModifierTarget::UnitHealth, 0.013, 0.07);
  double value = 1;
  ASSERT_TRUE(ArenaProfileAdapter::TryUniqueBase(&captain, 3, value));
  // The round trip through float is part of the contract, and the comparison is exact: the value
  // is what remains of 1.07 in single precision, not 0.07 itself.
  EXPECT_EQ(value, static_cast<double>(static_cast<float>(1 + 0.07) - 1.0f));

  captain.uniquePassive->condition.comparisons.push_back({Core::ComparisonSubject::FriendlyShipClassRatio,
                                                          Core::ShipClass::Warship, Core::ComparisonOperator::AtLeast,
                                                          0.3f});
  ASSERT_TRUE(ArenaProfileAdapter::TryUniqueBase(&captain, 3, value));
  EXPECT_EQ(value, static_cast<double>(static_cast<float>(1 + 0.013) - 1.0f));

  // Each change is applied alone to a passive that was accepted just before. A ship scope refuses
  // a unique passive, where an ordinary one might be converted, and a maximum of 0 refuses it
  // although the minimum of 0.013 would be the value used.
  const std::function<void(CaptainPassiveData&)> refusals[] = {
      [](CaptainPassiveData& p) { p.window.isWindow = true; },
      [](CaptainPassiveData& p) { p.target = ModifierTarget::UnitCargo; },
      [](CaptainPassiveData& p) { p.condition.context = Core::ModifierContext::Gathering; },
      [](CaptainPassiveData& p) { p.condition.trigger = Core::ModifierTrigger::BattleStart; },
      [](CaptainPassiveData& p) { p.scope.unitFamily = Core::UnitFamily::Ship; },
      [](CaptainPassiveData& p) { p.maxValue = 0; },
  };
  for (size_t i = 0; i < std::size(refusals); ++i) {
    SCOPED_TRACE(i);
    CaptainDefinition changed = captain;
    refusals[i](*changed.uniquePassive);
    // Reset to 1 so the check for 0 proves that a refusal writes the value and does not merely
    // leave it alone.
    value = 1;
    EXPECT_FALSE(ArenaProfileAdapter::TryUniqueBase(&changed, 3, value));
    EXPECT_EQ(value, 0);
  }
}

// Both health targets share one label. A target outside the six still gets a text, the one for
// damage reduction, so a label does not prove a combat stat; IsCombatStat has to be asked for
// that.
TEST(ArenaProfileAdapterTest, StatLabelsNameTheSixCombatStats) {
  struct Case {
    ModifierTarget target;
    bool combat;
    const char* label;
  } cases[] = {
      {ModifierTarget::UnitAttack, true, "Saldırı"},       {ModifierTarget::UnitDefense, true, "Savunma"},
      {ModifierTarget::UnitHealth, true, "Can"},           {ModifierTarget::RobotHealth, true, "Can"},
      {ModifierTarget::AttackSpeed, true, "Saldırı Hızı"}, {ModifierTarget::DamageReduction, true, "Hasar Azaltma"},
      {ModifierTarget::UnitSpeed, false, "Hasar Azaltma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.target));
    EXPECT_EQ(ArenaProfileAdapter::IsCombatStat(c.target), c.combat);
    EXPECT_EQ(ArenaProfileAdapter::StatLabel(c.target), c.label);
  }
  // The share is a fraction, not a percentage: 0.01056 is what the note for eq-c, with the same
  // slot, rarity and level, shows as 1,06.
  EXPECT_DOUBLE_EQ(
      ArenaProfileAdapter::EquipmentShare(Piece("p", EquipmentSlot::Chest, EquipmentRarity::Purple, 12, {})), 0.01056);
}

}  // namespace
}  // namespace QuarnHalvane::Arena
