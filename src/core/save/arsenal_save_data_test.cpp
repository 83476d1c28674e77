/*
 * Pins the arsenal's exact JSON text in both profiles and the repairs made after loading.
 * FullArsenal and the two text constants describe the same state, so a new field has to be added
 * to all three. The load-rule tests parse small JSON texts or spoil one value of the full arsenal,
 * call ApplyLoadRules, and then check both the data and the warnings held by the log capture. They
 * match parts of the messages, so rewording a warning can fail them.
 */
#include "core/save/arsenal_save_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/save/save_record_test_support.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;
using Engine::Json::Profile;

// One item is worn and one is free, which covers EquippedBy both set and unset. Every value must
// already satisfy the load rules, because the test of non-finite XP spoils a single number and
// expects exactly one warning.
ArsenalSaveData FullArsenal() {
  ArsenalSaveData arsenal;
  EquipmentItem worn{
      "eq-1",   EquipmentSetFamily::LastBastion, EquipmentSlot::Boots, EquipmentRarity::Orange, 12, 350.5, true,
      "CAP_B01"};
  EquipmentItem free{
      "eq-2",      EquipmentSetFamily::StormVanguard, EquipmentSlot::Helmet, EquipmentRarity::Blue, 1, 0, false,
      std::nullopt};
  arsenal.Items = {worn, free};
  arsenal.Blueprints = {{"StormVanguard:Purple", 2}};
  arsenal.EquipmentXp = 1250.25;
  arsenal.Craft = ArsenalJobSaveData{ArsenalWork::Craft,
                                     EquipmentRarity::Purple,
                                     EquipmentSetFamily::IronFortress,
                                     EquipmentSlot::Gloves,
                                     std::nullopt,
                                     0,
                                     1767000000,
                                     1767003600,
                                     true,
                                     2000,
                                     true};
  return arsenal;
}

// In the save profile enums appear by name and unset optionals are left out: eq-2 has no
// EquippedBy key and the craft has no ItemId. Keys follow the order of the field tables.
constexpr const char* FullSaveText =
    R"({"Items":[{"Id":"eq-1","Set":"LastBastion","Slot":"Boots","Rarity":"Orange","Level":12,"InvestedXp":350.5,)"
    R"("Locked":true,"EquippedBy":"CAP_B01","IsEquipped":true},{"Id":"eq-2","Set":"StormVanguard","Slot":"Helmet",)"
    R"("Rarity":"Blue","Level":1,"InvestedXp":0.0,"Locked":false,"IsEquipped":false}],)"
    R"("Blueprints":{"StormVanguard:Purple":2},"EquipmentXp":1250.25,"Craft":{"Work":"Craft","Rarity":"Purple",)"
    R"("Set":"IronFortress","Slot":"Gloves","ReturnXp":0.0,"StartedAt":1767000000,"CompletesAt":1767003600,)"
    R"("IsActive":true,"EnergyCommitment":2000.0,"EnergyStalled":true}})";

// In the server profile enums appear as numbers, so LastBastion, Boots and Orange become 5, 3 and
// 2, and unset optionals are written as null.
constexpr const char* FullServerText =
    R"({"Items":[{"Id":"eq-1","Set":5,"Slot":3,"Rarity":2,"Level":12,"InvestedXp":350.5,)"
    R"("Locked":true,"EquippedBy":"CAP_B01","IsEquipped":true},{"Id":"eq-2","Set":0,"Slot":0,)"
    R"("Rarity":0,"Level":1,"InvestedXp":0.0,"Locked":false,"EquippedBy":null,"IsEquipped":false}],)"
    R"("Blueprints":{"StormVanguard:Purple":2},"EquipmentXp":1250.25,"Craft":{"Work":0,"Rarity":1,)"
    R"("Set":1,"Slot":2,"ItemId":null,"ReturnXp":0.0,"StartedAt":1767000000,"CompletesAt":1767003600,)"
    R"("IsActive":true,"EnergyCommitment":2000.0,"EnergyStalled":true}})";

TEST(ArsenalSaveDataTest, AFullArsenalIsWrittenInBothProfilesAndReadBack) {
  const ArsenalSaveData arsenal = FullArsenal();
  EXPECT_EQ(Testing::SaveText(arsenal), FullSaveText);
  EXPECT_EQ(Engine::Json::WriteCompact(Engine::Json::ToJson(arsenal, Profile::Server)), FullServerText);
  // The reader is given no profile: names and numbers, absent keys and nulls must all lead to the
  // same arsenal.
  for (const char* text : {FullSaveText, FullServerText}) {
    SCOPED_TRACE(text);
    ArsenalSaveData read;
    ASSERT_TRUE(Engine::Json::FromJsonText(text, read).ok);
    EXPECT_EQ(read, arsenal);
  }
}

TEST(ArsenalSaveDataTest, IsEquippedFollowsTheWearerAndIsIgnoredWhenRead) {
  EquipmentItem item;
  // The text claims the item is equipped but names no wearer. The claim is dropped without an
  // issue being reported, and the method still answers false.
  const auto result = Engine::Json::FromJsonText(R"({"Id":"eq-1","IsEquipped":true})", item);
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.Issues.empty());
  EXPECT_FALSE(item.IsEquipped());
  // An empty wearer counts as none, just like an unset one.
  item.EquippedBy = "";
  EXPECT_FALSE(item.IsEquipped());
  item.EquippedBy = "CAP_B01";
  EXPECT_TRUE(item.IsEquipped());
}

class ArsenalLoadRulesTest : public ::testing::Test {
 protected:
  // Keeps the warnings these tests provoke on purpose out of the error stream.
  ArsenalLoadRulesTest() { Engine::Log::SetEchoToStderr(false); }
  // GoogleTest builds a new fixture for each test, so each test starts with its own capture.
  Engine::LogCapture log;
};

TEST_F(ArsenalLoadRulesTest, ItemsWithoutAnIdAndAnInactiveCraftAreNotRestored) {
  ArsenalSaveData arsenal;
  // Seven entries go in. The null, the empty id and the missing id are skipped, the second eq-1 is
  // dropped, and eq-2 and eq-3 stay with their levels raised to 1.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Items":[null,{"Id":""},{"Level":3},{"Id":"eq-1","Level":4},)"
                                         R"({"Id":"eq-1","Level":9},{"Id":"eq-2","Level":0},{"Id":"eq-3","Level":-5}],)"
                                         R"("Craft":{"IsActive":false,"CompletesAt":5}})",
                                         arsenal)
                  .ok);
  arsenal.ApplyLoadRules();
  ASSERT_EQ(arsenal.Items.size(), 3u);
  EXPECT_EQ(arsenal.Items[0].Id, "eq-1");
  EXPECT_EQ(arsenal.Items[0].Level, 4);
  EXPECT_EQ(arsenal.Items[1].Level, 1);
  EXPECT_EQ(arsenal.Items[2].Level, 1);
  EXPECT_FALSE(arsenal.Craft.has_value());
  EXPECT_EQ(log.Count(LogLevel::Warning, "has no Id"), 3);
  // Warnings use positions in the original list, so the repeat is number 4 although only one item
  // had been kept before it.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Arsenal.Items[4].Id repeats 'eq-1'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Arsenal.Items[5].Level was 0"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Arsenal.Craft is not active"), 1);
  // Three items without an id, one repeat, two levels and one craft make seven.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] "), 7);
}

TEST_F(ArsenalLoadRulesTest, ANonFiniteExperiencePoolReadsZeroAndAnActiveCraftStays) {
  // Negative infinity and NaN fail the "at least 0" half of the check; positive infinity passes it
  // and is caught only by the finiteness half.
  for (double pool : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()}) {
    // The capture lives through the whole loop, so warnings of the previous round would spoil the
    // counts.
    log.Clear();
    ArsenalSaveData arsenal = FullArsenal();
    arsenal.EquipmentXp = pool;
    arsenal.ApplyLoadRules();
    EXPECT_EQ(arsenal.EquipmentXp, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Arsenal.EquipmentXp"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    ASSERT_TRUE(arsenal.Craft.has_value());
    EXPECT_EQ(arsenal.Items.size(), 2u);
  }
}

TEST_F(ArsenalLoadRulesTest, WhatNoArsenalCanHoldIsRepairedWithOneWarningEach) {
  struct Case {
    const char* name;
    const char* text;
    // Part of the one expected warning; null when the case must load without any.
    const char* warning;
    // A plain function pointer, so the lambdas below cannot capture anything.
    void (*check)(const ArsenalSaveData&);
  };
  // The first two cases sit on either side of the limit: Blue 16 is one above its cap and falls to
  // 15, while Orange 40 is exactly at its cap and stays.
  const Case cases[] = {
      {"a level above its rarity's cap", R"({"Items":[{"Id":"a","Rarity":"Blue","Level":16}]})", "Items[0].Level",
       [](const ArsenalSaveData& a) { EXPECT_EQ(a.Items[0].Level, 15); }},
      {"an Orange piece at its cap stays", R"({"Items":[{"Id":"a","Rarity":"Orange","Level":40}]})", nullptr,
       [](const ArsenalSaveData& a) { EXPECT_EQ(a.Items[0].Level, 40); }},
      {"negative invested XP", R"({"Items":[{"Id":"a","InvestedXp":-3}]})", "Items[0].InvestedXp",
       [](const ArsenalSaveData& a) { EXPECT_EQ(a.Items[0].InvestedXp, 0); }},
      {"a negative pool", R"({"EquipmentXp":-0.5})", "Arsenal.EquipmentXp",
       [](const ArsenalSaveData& a) { EXPECT_EQ(a.EquipmentXp, 0); }},
      {"a negative blueprint count", R"({"Blueprints":{"StormVanguard:Blue":-2,"IronFortress:Blue":3}})",
       "Blueprints['StormVanguard:Blue']",
       [](const ArsenalSaveData& a) {
         EXPECT_EQ(a.Blueprints.at("StormVanguard:Blue"), 0);
         EXPECT_EQ(a.Blueprints.at("IronFortress:Blue"), 3);
       }},
      {"a second helmet on one captain",
       R"({"Items":[{"Id":"a","Slot":"Helmet","EquippedBy":"CAP_B01"},{"Id":"b","Slot":"Boots","EquippedBy":"CAP_B01"},)"
       R"({"Id":"c","Slot":"Helmet","EquippedBy":"CAP_B01"},{"Id":"d","Slot":"Helmet","EquippedBy":"CAP_B02"}]})",
       "Items[2] is a second piece CAP_B01 wears",
       [](const ArsenalSaveData& a) {
         // Item a claims the helmet slot of CAP_B01. Item b is worn by the same captain but in
         // another slot, c clashes with a and is taken off, and d has a different wearer.
         EXPECT_EQ(a.Items[0].EquippedBy, "CAP_B01");
         EXPECT_EQ(a.Items[1].EquippedBy, "CAP_B01");
         EXPECT_FALSE(a.Items[2].IsEquipped());
         EXPECT_EQ(a.Items[3].EquippedBy, "CAP_B02");
       }},
      {"a dismantle job", R"({"Craft":{"Work":"Dismantle","IsActive":true,"ItemId":"a"}})", "dismantle job",
       [](const ArsenalSaveData& a) { EXPECT_FALSE(a.Craft.has_value()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    ArsenalSaveData arsenal;
    ASSERT_TRUE(Engine::Json::FromJsonText(c.text, arsenal).ok);
    arsenal.ApplyLoadRules();
    c.check(arsenal);
    // The total is checked as well as the text, so an extra, unexpected warning also fails the
    // case.
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warning != nullptr ? 1 : 0);
    if (c.warning != nullptr) {
      EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
    }
  }
}

TEST(EquipmentItemTest, LevelCapsAndTheTextForm) {
  EXPECT_EQ(EquipmentItem::LevelCap(EquipmentRarity::Blue), 15);
  EXPECT_EQ(EquipmentItem::LevelCap(EquipmentRarity::Purple), 30);
  EXPECT_EQ(EquipmentItem::LevelCap(EquipmentRarity::Orange), 40);
  // Orange is 2, so 3 is the first value past the named rarities and takes the fallback.
  EXPECT_EQ(EquipmentItem::LevelCap(static_cast<EquipmentRarity>(3)), 0);
  EquipmentItem item{
      "eq-1",      EquipmentSetFamily::HuntingSeason, EquipmentSlot::Gloves, EquipmentRarity::Purple, 7, 0, false,
      std::nullopt};
  EXPECT_EQ(item.ToString(), "Purple HuntingSeason Gloves Lv7");
}

}  // namespace
}  // namespace QuarnHalvane::Core
