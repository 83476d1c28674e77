/*
 * Tests how modifiers are saved, restored and read from JSON. The first tests follow single
 * entries through FromModifier and ToModifier, the next ones follow lists through the filters of
 * FromModifiers and ToModifiers, and the last ones cover reading and the multiplier's bound. Many
 * of them check the log as well as the result, since a dropped scope or a skipped entry shows up
 * there.
 */
#include "core/save/production_modifier_save_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

// Captures the log for the tests to inspect and keeps expected errors and warnings off stderr.
// gtest builds a new fixture for each test, so each has its own capture.
class ProductionModifierSaveDataTest : public ::testing::Test {
 protected:
  ProductionModifierSaveDataTest() { Engine::Log::SetEchoToStderr(false); }
  Engine::LogCapture log;
};

TEST_F(ProductionModifierSaveDataTest, SavesEveryFieldButTheScope) {
  // The constructor takes the end as its third argument and the start as its last. 2000 and 1000
  // differ, so mixing them up would change the text below.
  const ProductionModifier overdrive("b-17", 1.5f, 2000, ModifierTarget::ResourceProduction, "Metal",
                                     ModifierOperation::Multiplicative, ModifierScope::None(), 1000);
  // The Save profile writes enums by name and puts each member on its own line, so this text also
  // fixes the member order of the field list.
  EXPECT_EQ(Engine::Json::ToJsonText(ProductionModifierSaveData::FromModifier(overdrive), Engine::Json::Profile::Save),
            R"({
  "SourceId": "b-17",
  "Multiplier": 1.5,
  "EndTimestamp": 2000,
  "StartTimestamp": 1000,
  "Target": "ResourceProduction",
  "ResourceId": "Metal",
  "Operation": "Multiplicative"
})");
  EXPECT_TRUE(log.Entries(LogLevel::Error).empty());
}

TEST_F(ProductionModifierSaveDataTest, NegativeMultiplierSavesAsZeroAndEmptyIdsAreLeftOut) {
  const ProductionModifier penalty("", -3.0f, ProductionModifier::Never, ModifierTarget::UnitAttack, "",
                                   ModifierOperation::Additive);
  const ProductionModifierSaveData data = ProductionModifierSaveData::FromModifier(penalty);
  EXPECT_EQ(data.Multiplier, 0.0f);
  // The Server profile writes one line, with enums as numbers (UnitAttack as 7) and an id without
  // a value as null. Never appears as 9223372036854775807, the largest int64_t.
  EXPECT_EQ(Engine::Json::ToJsonText(data, Engine::Json::Profile::Server),
            R"({"SourceId":null,"Multiplier":0.0,"EndTimestamp":9223372036854775807,"StartTimestamp":0,)"
            R"("Target":7,"ResourceId":null,"Operation":0})");
}

TEST_F(ProductionModifierSaveDataTest, ScopedEntryComesBackUnscopedAndIsReported) {
  const ProductionModifier scoped =
      ProductionModifier::Permanent("captain:CAP_B01", 1.2f, ModifierTarget::UnitAttack, "",
                                    ModifierOperation::Additive, ModifierScope{.shipClass = ShipClass::Raider});
  // Calls FromModifier directly, because FromModifiers would leave this entry out. Apart from the
  // scope, everything checked below must survive the round trip, permanence included.
  const ProductionModifier restored = ProductionModifierSaveData::FromModifier(scoped).ToModifier();
  EXPECT_TRUE(restored.Scope().IsNone());
  EXPECT_EQ(restored.SourceId(), "captain:CAP_B01");
  EXPECT_EQ(restored.Multiplier(), 1.2f);
  EXPECT_TRUE(restored.IsPermanent());
  EXPECT_EQ(restored.Target(), ModifierTarget::UnitAttack);
  EXPECT_EQ(restored.Operation(), ModifierOperation::Additive);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[ProductionModifierSaveData] 'captain:CAP_B01' carries a unit scope but "
                      "scope is not persisted. It will come back unscoped."),
            1);
}

TEST_F(ProductionModifierSaveDataTest, ResearchEntriesAreNotSaved) {
  const auto entry = [](const char* source) {
    return ProductionModifier::Permanent(source, 1.1f, ModifierTarget::ResearchSpeed, "", ModifierOperation::Additive);
  };
  // Covers the edges of the prefix test: "research:metal" and the bare "research:" go, while an
  // empty source and the capitalised "Research:metal" stay.
  const std::vector<ProductionModifier> modifiers{entry("research:metal"), entry("vip:ladder"), entry(""),
                                                  entry("Research:metal"), entry("research:")};
  std::vector<std::string> saved;
  for (const auto& data : ProductionModifierSaveData::FromModifiers(modifiers))
    saved.push_back(data.SourceId.value_or("<none>"));
  EXPECT_EQ(saved, (std::vector<std::string>{"vip:ladder", "<none>", "Research:metal"}));
}

// A scoped entry would come back for every unit (a Raider-only bonus for the whole fleet), so the
// saved list leaves it out and its publisher brings it back.
TEST_F(ProductionModifierSaveDataTest, ScopedEntriesAreLeftOutOfTheSavedList) {
  // The first two entries share one source and only the first has a scope, so this also shows that
  // the filter judges each entry and not its publisher.
  const std::vector<ProductionModifier> modifiers{
      ProductionModifier::Permanent("captain:CAP_B01", 1.2f, ModifierTarget::ResourceProduction, "Metal",
                                    ModifierOperation::Multiplicative, ModifierScope{.unitFamily = UnitFamily::Ship}),
      ProductionModifier::Permanent("captain:CAP_B01", 1.1f, ModifierTarget::ResourceGathering, "",
                                    ModifierOperation::Multiplicative),
      ProductionModifier::Permanent("vip:ladder", 1.05f, ModifierTarget::ConstructionSpeed, "",
                                    ModifierOperation::Additive)};
  const std::vector<ProductionModifierSaveData> saved = ProductionModifierSaveData::FromModifiers(modifiers);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].Target, ModifierTarget::ResourceGathering);
  EXPECT_EQ(saved[1].SourceId, "vip:ladder");
  // The text is only the beginning of the message; Count also matches lines that go on after it.
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[ProductionModifierSaveData] 'captain:CAP_B01' carries a unit scope, "
                      "which the save cannot hold."),
            1);
  // The scoped entry is skipped before it reaches FromModifier, which would have logged an error
  // for it.
  EXPECT_TRUE(log.Entries(LogLevel::Error).empty());
}

TEST_F(ProductionModifierSaveDataTest, RestoreLeavesResearchToResearchAndDropsNonFiniteMultipliers) {
  // Builds a saved entry directly, since a conversion from modifiers would already filter out the
  // research one.
  const auto row = [](std::optional<std::string> source, float multiplier) {
    ProductionModifierSaveData data;
    data.SourceId = std::move(source);
    data.Multiplier = multiplier;
    data.EndTimestamp = ProductionModifier::Never;
    return data;
  };
  // Three of the six rows survive. The first goes as research and the infinite and NaN ones for
  // their multiplier; the last stays because its capital letter makes it no research source.
  const std::vector<ProductionModifierSaveData> saved{row("research:metal", 1.1f),
                                                      row("vip:ladder", 1.2f),
                                                      row(std::nullopt, 1.3f),
                                                      row("b-17", std::numeric_limits<float>::infinity()),
                                                      row("b-18", std::numeric_limits<float>::quiet_NaN()),
                                                      row("Research:metal", 1.4f)};
  std::vector<std::string> restored;
  for (const ProductionModifier& modifier : ProductionModifierSaveData::ToModifiers(saved)) {
    // to_string rounds to six decimals before the cut to three characters, so 1.3f, which lies
    // slightly below 1.3, gives "1.300000" and then "1.3", not "1.2".
    restored.push_back(modifier.SourceId() + "@" + std::to_string(modifier.Multiplier()).substr(0, 3));
  }
  // "@1.3" is the row without a source, restored with an empty one.
  EXPECT_EQ(restored, (std::vector<std::string>{"vip:ladder@1.2", "@1.3", "Research:metal@1.4"}));
  // The text stops inside the id, so that it matches both 'b-17' and 'b-18'.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[ProductionModifierSaveData] Saved entry of 'b-1"), 2);
}

TEST_F(ProductionModifierSaveDataTest, ReadingKeepsDefaultsForMissingMembers) {
  ProductionModifierSaveData data;
  // Member names and enum names match in any letter case, and an enum may also come as its number:
  // 1 is Multiplicative.
  const auto read = Engine::Json::FromJsonText(
      R"({"sourceid":"vip:ladder","Target":"unitdefense","Operation":1,"ResourceId":null})", data);
  ASSERT_TRUE(read.ok);
  // Neither the missing members nor the null for an optional id count as an issue.
  EXPECT_TRUE(read.Issues.empty());
  EXPECT_EQ(data.SourceId, "vip:ladder");
  EXPECT_EQ(data.Target, ModifierTarget::UnitDefense);
  EXPECT_EQ(data.Operation, ModifierOperation::Multiplicative);
  EXPECT_FALSE(data.ResourceId.has_value());
  EXPECT_EQ(data.Multiplier, 0.0f);
  EXPECT_EQ(data.EndTimestamp, 0);

  const ProductionModifier modifier = data.ToModifier();
  // The null id was restored as an empty one, which a modifier takes to mean every resource.
  EXPECT_TRUE(modifier.AppliesToAllResources());
  EXPECT_FALSE(modifier.IsActiveAt(0));  // a window that ended at 0
}

// The saved bound sits above every multiplier the game authors, so that it never cuts a real one.
TEST_F(ProductionModifierSaveDataTest, NoOverdriveTheGameDataAuthorsReachesTheSavedBound) {
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  // Counts the levels checked, so that the test cannot pass just because the data holds no
  // overdrive.
  int overdrives = 0;
  for (const BuildingDefinition* building : database->Buildings()) {
    for (const BuildingLevelData& level : building->levels) {
      if (!level.HasOverdrive()) continue;
      ++overdrives;
      EXPECT_LE(level.overdriveMultiplier, ProductionModifierSaveData::MaxMultiplier) << building->id;
    }
  }
  EXPECT_GT(overdrives, 0);
}

// What no game writes reads as the bound, as a repair; a multiplier in it reads as saved.
TEST_F(ProductionModifierSaveDataTest, AMultiplierBeyondTheBoundReadsAsTheBound) {
  // Must exist before the reads, so that it is there when a repair is reported.
  Engine::RepairTally tally;
  ProductionModifierSaveData data;
  ASSERT_TRUE(
      Engine::Json::FromJsonText(R"({"SourceId":"b1","Multiplier":1000000,"Operation":"Multiplicative"})", data).ok);
  EXPECT_EQ(data.Multiplier, ProductionModifierSaveData::MaxMultiplier);
  // Reads into the same object again, so 1.49 has to replace the 2 left by the first read.
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"SourceId":"b1","Multiplier":1.49})", data).ok);
  EXPECT_EQ(data.Multiplier, 1.49f);
  // Two reads, one repair: 1000000 was cut to the bound, 1.49 was taken as it stood.
  EXPECT_EQ(tally.Count(), 1);
}

}  // namespace
}  // namespace QuarnHalvane::Core
