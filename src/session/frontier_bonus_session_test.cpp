// Frontier bonuses as an offline session takes them: rows published into the colony's modifier
// service shorten research started afterwards, publishing none restores the duration, and the
// colony's other bonuses stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/research_definition.h"
#include "core/save/frontier_centre_state.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "engine/log/log.h"
#include "frontier/centre_governance.h"
#include "frontier/frontier_effects.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;

// The duration the modifier model gives a base duration at a multiplier: halves to even.
int64_t Scaled(int64_t seconds, double multiplier) {
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(seconds) / multiplier));
}

TEST(FrontierBonusSessionTest, PublishedFrontierRowsChangeResearchDurationsUntilAnEmptyListClearsThem) {
  Engine::Log::SetEchoToStderr(false);
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  const ResearchDefinition* research = database->GetResearch("R2_MetalProduction");
  ASSERT_NE(research, nullptr);
  ASSERT_GE(research->levels.size(), 2u);

  Testing::SessionColony colony(*database, Start);
  for (const char* kind : {"VoidReactor", "ResearchCenter", "MetalMine"}) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    ASSERT_NE(definition, nullptr) << kind;
    colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), 1,
                              ConstructionState::Idle);
  }
  Economy::ModifierService& modifiers = colony.Production().ModifierService();
  Economy::ResearchManager& manager = *colony.services.research;
  // The alliance's technology and an earlier frontier row the next publication replaces.
  modifiers.Add(ProductionModifier::Permanent("alliance:technology", 1.2f, ModifierTarget::ResearchSpeed, "",
                                              ModifierOperation::Additive));
  modifiers.Add(ProductionModifier::Permanent("alliance:frontier:ResearchSpeed:9223372036854775807", 1.5f,
                                              ModifierTarget::ResearchSpeed, "", ModifierOperation::Additive));
  // Every row of the colony's own sources, the technology's among them.
  const auto ownRows = [&] {
    std::vector<std::string> sources;
    for (const ProductionModifier& m : modifiers.All())
      if (!Frontier::FrontierEffects::Owns(m.SourceId())) sources.push_back(m.SourceId());
    return sources;
  };
  const std::vector<std::string> own = ownRows();
  ASSERT_EQ(own.size(), static_cast<std::size_t>(modifiers.Count() - 1));

  // The centre's "science" decision, chosen an hour ago, and the player's science post.
  FrontierCentreState centre;
  centre.Terms.push_back({});
  centre.Terms[0].Id = "centre:1799990000";
  centre.Terms[0].Alliance = "alpha";
  centre.Terms[0].StartedAt = Start - 7'200;
  centre.Terms[0].Decision = "science";
  centre.Terms[0].SelectedAt = Start - 3'600;
  centre.Officers.push_back({});
  centre.Officers[0].Id = "req-1";
  centre.Officers[0].Office = "science";
  centre.Officers[0].Player = "me";
  centre.Officers[0].StartedAt = Start - 60;
  centre.Officers[0].EndsAt = Start - 60 + Frontier::CentreOfficers::TermSeconds;
  std::vector<ProductionModifier> rows = Frontier::CentreGovernance::Effects(centre);
  for (const ProductionModifier& row : Frontier::CentreOfficers::Effects(centre, "me")) rows.push_back(row);
  ASSERT_EQ(rows.size(), 2u);
  Frontier::FrontierEffects::Publish(modifiers, rows);
  EXPECT_EQ(ownRows(), own);
  EXPECT_EQ(modifiers.Count(), static_cast<int32_t>(own.size()) + 2);

  ASSERT_TRUE(manager.TryStartResearch(research));
  const int64_t first = research->levels[0].durationSeconds;
  EXPECT_EQ(manager.ActiveCountdown().EndTimestamp() - Start, Scaled(first, 1.0 + 0.2 + 0.15 + 0.15));
  colony.clock.Advance(manager.ActiveCountdown().EndTimestamp() - Start);
  colony.Tick();
  ASSERT_EQ(manager.GetLevel(research), 1);

  // The server's next reply carries no frontier rows: the technology alone counts again.
  Frontier::FrontierEffects::Publish(modifiers, {});
  const std::vector<std::string> after = ownRows();
  EXPECT_EQ(after.size(), static_cast<std::size_t>(modifiers.Count())) << "no frontier row left";
  for (const std::string& source : own) {
    EXPECT_NE(std::find(after.begin(), after.end(), source), after.end()) << source;
  }
  const int64_t now = colony.clock.Clock().Now();
  ASSERT_TRUE(manager.TryStartResearch(research));
  EXPECT_EQ(manager.ActiveCountdown().EndTimestamp() - now, Scaled(research->levels[1].durationSeconds, 1.2));
}

}  // namespace
}  // namespace QuarnHalvane::Session
