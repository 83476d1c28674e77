/*
 * Checks how alliance technology levels turn into modifiers, first through Build alone, then
 * through Publish on a live service, and last through Replace on a plain list. The service tests
 * put a foreign source beside the alliance's one, so that a publication which removed too much
 * would show as well as one which removed too little. Entries reads one source back out of the
 * service.
 */
#include "frontier/alliance_modifier_publisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "economy/production/modifier_service.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::ModifierTarget;
using Levels = AllianceModifierPublisher::Levels;

// What the service holds of a source, as "target:resource x multiplier".
std::vector<std::string> Entries(const Economy::ModifierService& modifiers, const std::string& source) {
  std::vector<std::string> shown;
  for (const Core::ProductionModifier& modifier : modifiers.All())
    if (modifier.SourceId() == source) shown.push_back(modifier.ToString());
  return shown;
}

// Each case publishes a single technology, so the result is either empty or exactly one entry. A
// case without a target expects the empty result.
TEST(AllianceModifierPublisherTest, LevelsBecomeOnePermanentAdditiveEntryPerTechnology) {
  struct Case {
    const char* technology;
    int32_t level;
    std::optional<ModifierTarget> target;
    const char* resource;
    float multiplier;
  };
  const std::vector<Case> cases = {
      {"storage", 9, ModifierTarget::StorageCapacity, "", 1.0f + 0.2f},  // held to level 5
      {"metal", 3, ModifierTarget::ResourceProduction, "Metal", 1.0f + static_cast<float>(0.02 * 3)},
      {"attack", 5, ModifierTarget::UnitAttack, "", 1.0f + static_cast<float>(0.016 * 5)},
      {"defence", 1, ModifierTarget::DamageReduction, "", 1.0f + static_cast<float>(0.008)},
      {"storage", 0, std::nullopt, "", 0},
      {"storage", -1, std::nullopt, "", 0},
      {"rally", 1, std::nullopt, "", 0},    // no colony modifier
      {"members", 5, std::nullopt, "", 0},  // no colony modifier
      {"Storage", 3, std::nullopt, "", 0},  // ids are case-sensitive
  };
  for (const Case& c : cases) {
    Levels levels;
    levels.insert_or_assign(c.technology, c.level);
    // A fresh map per case keeps one technology's level from leaking into the next.
    const std::vector<Core::ProductionModifier> built = AllianceModifierPublisher::Build(&levels);
    if (!c.target) {
      EXPECT_TRUE(built.empty()) << c.technology << " " << c.level;
      continue;
    }
    // The assertion stops the test here on a wrong size, because the lines below index the first
    // element.
    ASSERT_EQ(built.size(), 1u) << c.technology;
    EXPECT_EQ(built[0].SourceId(), AllianceModifierPublisher::Source);
    EXPECT_EQ(built[0].Target(), *c.target) << c.technology;
    EXPECT_EQ(built[0].ResourceId(), c.resource) << c.technology;
    // The comparison is exact, so the order of the arithmetic counts: for metal at level 3 the
    // share 0.02 * 3 is formed in double, narrowed to float and only then added to 1.
    EXPECT_EQ(built[0].RawMultiplier(), c.multiplier) << c.technology;
    EXPECT_TRUE(built[0].IsPermanent());
    EXPECT_EQ(built[0].StartTimestamp(), 0);
    EXPECT_EQ(built[0].Operation(), Core::ModifierOperation::Additive);
  }
}

TEST(AllianceModifierPublisherTest, APublicationReplacesTheSourceWholeAndLeavesOthers) {
  Economy::ModifierService modifiers;
  modifiers.Add(Core::ProductionModifier::Permanent("vip:ladder", 1.1f, ModifierTarget::ResourceProduction, "Metal",
                                                    Core::ModifierOperation::Additive));
  Levels first;
  first.insert_or_assign("metal", 2);
  first.insert_or_assign("research", 4);
  AllianceModifierPublisher::Publish(modifiers, &first);
  EXPECT_EQ(Entries(modifiers, AllianceModifierPublisher::Source).size(), 2u);

  Levels second;
  // The second map holds neither metal nor research, so both earlier entries have to go although
  // nothing names them.
  second.insert_or_assign("storage", 1);
  AllianceModifierPublisher::Publish(modifiers, &second);
  ASSERT_EQ(Entries(modifiers, AllianceModifierPublisher::Source).size(), 1u);
  // The vip entry was added first and stays in front, which leaves the republished storage entry
  // at the back.
  EXPECT_EQ(modifiers.All().back().Target(), ModifierTarget::StorageCapacity);

  for (const bool empty : {true, false}) {
    // Publishing again in each pass gives the removal something to remove; otherwise the second
    // pass would start from an already empty source.
    AllianceModifierPublisher::Publish(modifiers, &second);
    const Levels none;
    // An empty map takes the path through Build and ReplaceSource with no rows, a null pointer the
    // path through RemoveBySource. Both must end in the same state.
    AllianceModifierPublisher::Publish(modifiers, empty ? &none : nullptr);
    EXPECT_TRUE(Entries(modifiers, AllianceModifierPublisher::Source).empty()) << empty;
    EXPECT_EQ(Entries(modifiers, "vip:ladder").size(), 1u);
  }
}

TEST(AllianceModifierPublisherTest, ReplaceKeepsOtherSourcesAndNoEarlierAllianceEntry) {
  using Core::ProductionModifier;
  const auto permanent = [](const char* source, ModifierTarget target, const char* resource, float multiplier) {
    return ProductionModifier::Permanent(source, multiplier, target, resource, Core::ModifierOperation::Additive);
  };
  // The two frontier rows and the old technology row must vanish, while the last source shares
  // only the beginning of its name with the frontier's and must stay.
  const std::vector<ProductionModifier> current = {
      permanent("vip:ladder", ModifierTarget::ResourceProduction, "Metal", 1.1f),
      permanent(AllianceModifierPublisher::Source, ModifierTarget::StorageCapacity, "", 1.04f),
      permanent("alliance:frontier", ModifierTarget::ResearchSpeed, "", 1.1f),
      permanent("alliance:frontier:centre", ModifierTarget::UnitAttack, "", 1.15f),
      permanent("alliance:frontierish", ModifierTarget::UnitHealth, "", 1.05f),  // not a frontier source
  };
  Levels levels;
  levels.insert_or_assign("metal", 5);
  const std::vector<ProductionModifier> frontier = {
      permanent("alliance:frontier:9223372036854775807", ModifierTarget::ConstructionSpeed, "", 1.1f),
      permanent("event:other", ModifierTarget::ConstructionSpeed, "", 1.5f),  // not the frontier's: ignored
  };
  std::vector<std::string> sources;
  // The target is written as its enum number, so the expected strings below depend on the order of
  // ModifierTarget's values.
  for (const ProductionModifier& modifier : AllianceModifierPublisher::Replace(current, &levels, frontier))
    sources.push_back(modifier.SourceId() + " " + std::to_string(static_cast<int>(modifier.Target())));
  const std::vector<std::string> expected = {"vip:ladder 0", "alliance:frontierish 9", "alliance:technology 0",
                                             "alliance:frontier:9223372036854775807 2"};
  EXPECT_EQ(sources, expected);
  // With no current rows, no levels and no frontier rows nothing may be invented.
  EXPECT_TRUE(AllianceModifierPublisher::Replace({}, nullptr, {}).empty());
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
