/*
 * Checks one modifier entry by itself: its active window, the clamping of its multiplier, its
 * resource filter and its debug text. Entries are built directly or through Permanent, and no
 * colony or registry is involved.
 */
#include "core/modifiers/production_modifier.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/text/culture.h"

namespace QuarnHalvane::Core {
namespace {

// Puts the start before the end for readability; the constructor takes the end third and the start
// last.
ProductionModifier Windowed(int64_t start, int64_t end) {
  return ProductionModifier("overdrive", 2.0f, end, ModifierTarget::ResourceProduction, "Metal",
                            ModifierOperation::Multiplicative, ModifierScope::None(), start);
}

TEST(ProductionModifierTest, ActiveFromStartUpToButNotIncludingEnd) {
  const ProductionModifier entry = Windowed(100, 200);
  // The window is half-open, so an entry ending at 200 and another starting at 200 never overlap
  // and leave no gap.
  const std::pair<int64_t, bool> cases[] = {{99, false}, {100, true}, {199, true}, {200, false}};
  for (const auto& [time, active] : cases) EXPECT_EQ(entry.IsActiveAt(time), active) << "at " << time;
  EXPECT_FALSE(entry.IsPermanent());
}

TEST(ProductionModifierTest, PermanentEntriesRunFromZeroForever) {
  const ProductionModifier entry =
      ProductionModifier::Permanent("vip:ladder", 1.1f, ModifierTarget::UnitAttack, "", ModifierOperation::Additive);
  EXPECT_TRUE(entry.IsPermanent());
  EXPECT_EQ(entry.StartTimestamp(), 0);
  EXPECT_EQ(entry.EndTimestamp(), ProductionModifier::Never);
  EXPECT_TRUE(entry.IsActiveAt(0));
  // The last moment a permanent entry covers: its end is the largest int64_t, and the end itself
  // is excluded.
  EXPECT_TRUE(entry.IsActiveAt(std::numeric_limits<int64_t>::max() - 1));
  EXPECT_TRUE(entry.Scope().IsNone());
}

TEST(ProductionModifierTest, MultiplierReadsClampedAndAdditiveShareFollows) {
  const std::pair<float, float> cases[] = {
      {1.15f, 1.15f}, {0.9f, 0.9f}, {0.0f, 0.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& [raw, clamped] : cases) {
    const ProductionModifier entry("s", raw, 10, ModifierTarget::ResearchSpeed, "", ModifierOperation::Additive);
    EXPECT_EQ(entry.Multiplier(), clamped) << raw;
    // A raw -2 gives a share of -1, not -3, as the share is taken from the clamped value.
    EXPECT_EQ(entry.AdditiveValue(), clamped - 1.0f) << raw;
  }
}

TEST(ProductionModifierTest, ResourceFilterAdmitsAllResourceEntriesAndEqualIds) {
  const ProductionModifier all("s", 1.0f, 10, ModifierTarget::ResourceProduction, "", ModifierOperation::Additive);
  const ProductionModifier metal("s", 1.0f, 10, ModifierTarget::ResourceProduction, "Metal",
                                 ModifierOperation::Additive);
  EXPECT_TRUE(all.AppliesToAllResources());
  EXPECT_TRUE(all.AppliesTo("Water"));
  EXPECT_TRUE(all.AppliesTo(""));
  EXPECT_FALSE(metal.AppliesToAllResources());
  EXPECT_TRUE(metal.AppliesTo("Metal"));
  EXPECT_FALSE(metal.AppliesTo("metal"));  // ordinal
  EXPECT_FALSE(metal.AppliesTo(""));
}

TEST(ProductionModifierTest, TextNamesSourceTargetResourceAndEnd) {
  // Number formatting depends on the culture, so the expected decimal point needs a fixed one.
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  EXPECT_EQ(ProductionModifier::Permanent("vip:ladder", 1.155f, ModifierTarget::ResourceProduction, "Metal",
                                          ModifierOperation::Additive)
                .ToString(),
            "vip:ladder [ResourceProduction:Metal] x1.16 (permanent)");
  // Covers the other branches of the text: no resource part, a whole multiplier without decimals,
  // and an end time.
  EXPECT_EQ(ProductionModifier("b-17", 2.0f, 1700000000, ModifierTarget::ConstructionSpeed, "",
                               ModifierOperation::Multiplicative)
                .ToString(),
            "b-17 [ConstructionSpeed] x2 until 1700000000");
}

}  // namespace
}  // namespace QuarnHalvane::Core
