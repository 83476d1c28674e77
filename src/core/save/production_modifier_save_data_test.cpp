#include "core/save/production_modifier_save_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/modifiers/production_modifier.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

class ProductionModifierSaveDataTest : public ::testing::Test {
 protected:
  ProductionModifierSaveDataTest() { Engine::Log::SetEchoToStderr(false); }
  Engine::LogCapture log;
};

TEST_F(ProductionModifierSaveDataTest, SavesEveryFieldButTheScope) {
  const ProductionModifier overdrive("b-17", 1.5f, 2000, ModifierTarget::ResourceProduction, "Metal",
                                     ModifierOperation::Multiplicative, ModifierScope::None(), 1000);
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
  EXPECT_EQ(Engine::Json::ToJsonText(data, Engine::Json::Profile::Server),
            R"({"SourceId":null,"Multiplier":0.0,"EndTimestamp":9223372036854775807,"StartTimestamp":0,)"
            R"("Target":7,"ResourceId":null,"Operation":0})");
}

TEST_F(ProductionModifierSaveDataTest, ScopedEntryComesBackUnscopedAndIsReported) {
  const ProductionModifier scoped = ProductionModifier::Permanent(
      "captain:CAP_B01", 1.2f, ModifierTarget::UnitAttack, "", ModifierOperation::Additive,
      ModifierScope{.shipClass = ShipClass::Raider});
  const ProductionModifier restored = ProductionModifierSaveData::FromModifier(scoped).ToModifier();
  EXPECT_TRUE(restored.Scope().IsNone());
  EXPECT_EQ(restored.SourceId(), "captain:CAP_B01");
  EXPECT_EQ(restored.Multiplier(), 1.2f);
  EXPECT_TRUE(restored.IsPermanent());
  EXPECT_EQ(restored.Target(), ModifierTarget::UnitAttack);
  EXPECT_EQ(restored.Operation(), ModifierOperation::Additive);
  EXPECT_EQ(log.Count(LogLevel::Error, "[ProductionModifierSaveData] 'captain:CAP_B01' carries a unit scope but "
                                       "scope is not persisted. It will come back unscoped."),
            1);
}

TEST_F(ProductionModifierSaveDataTest, ResearchEntriesAreNotSaved) {
  const auto entry = [](const char* source) {
    return ProductionModifier::Permanent(source, 1.1f, ModifierTarget::ResearchSpeed, "", ModifierOperation::Additive);
  };
  const std::vector<ProductionModifier> modifiers{entry("research:metal"), entry("vip:ladder"), entry(""),
                                                  entry("Research:metal"), entry("research:")};
  std::vector<std::string> saved;
  for (const auto& data : ProductionModifierSaveData::FromModifiers(modifiers)) saved.push_back(data.SourceId.value_or("<none>"));
  EXPECT_EQ(saved, (std::vector<std::string>{"vip:ladder", "<none>", "Research:metal"}));
}

TEST_F(ProductionModifierSaveDataTest, ReadingKeepsDefaultsForMissingMembers) {
  ProductionModifierSaveData data;
  const auto read =
      Engine::Json::FromJsonText(R"({"sourceid":"vip:ladder","Target":"unitdefense","Operation":1,"ResourceId":null})", data);
  ASSERT_TRUE(read.Ok);
  EXPECT_TRUE(read.Issues.empty());
  EXPECT_EQ(data.SourceId, "vip:ladder");
  EXPECT_EQ(data.Target, ModifierTarget::UnitDefense);
  EXPECT_EQ(data.Operation, ModifierOperation::Multiplicative);
  EXPECT_FALSE(data.ResourceId.has_value());
  EXPECT_EQ(data.Multiplier, 0.0f);
  EXPECT_EQ(data.EndTimestamp, 0);

  const ProductionModifier modifier = data.ToModifier();
  EXPECT_TRUE(modifier.AppliesToAllResources());
  EXPECT_FALSE(modifier.IsActiveAt(0));  // a window that ended at 0
}

}  // namespace
}  // namespace QuarnHalvane::Core
