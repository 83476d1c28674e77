/*
 * Tests the context's number shortening, its language switch and its fallbacks for balances and
 * names. The last test builds a small database and a real session, then reads the same context
 * before the session is set, while it is set and after it is cleared, so the order of its steps
 * matters.
 */
#include "ui/hud/host/hud_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "economy/energy/energy_grid.h"
#include "economy/population/population_service.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/log/log.h"
#include "engine/text/culture.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

TEST(HudContextTest, CompactShortensLargeNumbersAndRoundsSmallOnesDown) {
  struct Case {
    double value;
    std::string en, tr;
  };
  // The rows sit on the edges of the rules: 9999.9 must not reach 10,000, 12,350 is a tie at one
  // decimal (12.35 becomes 12.4), and 999,999 rounds only after its unit is chosen.
  const std::vector<Case> cases = {
      {0, "0", "0"},
      {9999.9, "9,999", "9.999"},  // rounded down, never up
      {10'000, "10K", "10K"},
      {12'345, "12.3K", "12,3K"},
      {12'350, "12.4K", "12,4K"},  // half away from zero
      {999'999, "1000K", "1000K"},
      {1'000'000, "1M", "1M"},
      {2'550'000, "2.6M", "2,6M"},
      {-15'000, "-15,000", "-15.000"},
  };
  for (const Case& c : cases) {
    for (Engine::Culture culture : {Engine::Culture::EnUS, Engine::Culture::TrTR}) {
      // Pins the culture for one pass of the loop, so each expected text is compared under its own
      // separators.
      Engine::ScopedCulture pinned(culture);
      EXPECT_EQ(HudContext::Compact(c.value), culture == Engine::Culture::EnUS ? c.en : c.tr) << c.value;
    }
  }
}

TEST(HudContextTest, TheLanguageChoosesTheTextAndTheNumberCulture) {
  HudProcessState state;
  HudContext context(state);
  // No flag has been set yet, so this also proves that Turkish is the default.
  EXPECT_EQ(context.L("Evet", ""), "Evet");  // Turkish, even with an empty English text
  context.SetEnglishFlag(true);
  EXPECT_EQ(context.L("Evet", "Yes"), "Yes");
  EXPECT_EQ(Engine::CurrentCulture(), Engine::Culture::EnUS);
  context.SetEnglishFlag(false);
  EXPECT_EQ(Engine::CurrentCulture(), Engine::Culture::TrTR);
}

TEST(HudContextTest, BalancesAndBuildingNamesFallBackAsTheyMust) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  auto database = std::make_shared<Core::GameDatabase>();
  auto metal = std::make_unique<Core::ResourceDefinition>();
  metal->id = "Metal";
  // The database takes over the definition, so the returned pointer is kept: the inventory is
  // keyed by the definition and not by its id.
  const Core::ResourceDefinition* metalDefinition = database->AddResource(std::move(metal));
  auto mine = std::make_unique<Core::BuildingDefinition>();
  mine->id = "MetalMine";
  mine->displayName = "Metal Madeni";
  database->AddBuilding(std::move(mine));
  auto yard = std::make_unique<Core::BuildingDefinition>();
  yard->id = "Shipyard";
  yard->displayName = "Tersane";
  database->AddBuilding(std::move(yard));
  auto theme = std::make_unique<Core::ColonyHudTheme>();
  // Only the mine gets a theme title. The shipyard is left out on purpose, so that its name has to
  // come from the game data further down.
  theme->buildingTitles.push_back({"MetalMine", "Maden", "Mine"});
  database->SetColonyHudTheme(std::move(theme));

  auto* session = QuarnHalvane::Session::GameSession::Create(database, true, "debug");
  ASSERT_TRUE(session->IsReady());
  session->Inventory()->ForceAdd(metalDefinition, 1234);
  HudProcessState state;
  HudContext context(state);
  // The session already holds metal, so the 0 comes from the context having no session and not
  // from an empty stock.
  EXPECT_EQ(context.ResourceAmount("Metal"), 0);  // no session yet
  EXPECT_EQ(context.BuildingName("MetalMine"), "MetalMine");
  context.SetSession(session);
  // Compared with the inventory itself and not with 1234, so the check does not depend on what a
  // new session starts with.
  EXPECT_EQ(context.ResourceAmount("Metal"), session->Inventory()->Get(metalDefinition));
  EXPECT_EQ(context.ResourceAmount("Nope"), 0);
  EXPECT_EQ(context.ResourceAmount("diamond"), session->Diamond()->Balance());
  // Without this the comparison above could pass with 0 on both sides, which is also what a
  // missing wallet gives.
  EXPECT_GT(context.ResourceAmount("diamond"), 0);
  EXPECT_EQ(context.BuildingName("MetalMine"), "Maden");
  context.SetEnglishFlag(true);
  EXPECT_EQ(context.BuildingName("MetalMine"), "Mine");
  // English is on here, yet the Turkish display name is expected, since that fallback has a single
  // language.
  EXPECT_EQ(context.BuildingName("Shipyard"), "Tersane");  // no title: the game data's name
  EXPECT_EQ(context.BuildingName("Unknown"), "Unknown");
  ASSERT_TRUE(context.Energy().has_value());
  EXPECT_EQ(context.Energy()->Supply, session->EnergyGrid()->Caption().Supply);
  ASSERT_TRUE(context.Population().has_value());
  EXPECT_EQ(context.Population()->capacity, session->PopulationService()->Capacity());
  // Clearing the session must bring the empty answers back, which shows that the context kept
  // nothing from the earlier reads.
  context.SetSession(nullptr);
  EXPECT_EQ(context.ResourceAmount("diamond"), 0);
  EXPECT_FALSE(context.Energy().has_value());
  EXPECT_FALSE(context.Population().has_value());
}

}  // namespace
}  // namespace QuarnHalvane::UI
