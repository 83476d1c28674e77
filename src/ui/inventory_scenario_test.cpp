// The whole HUD over a colony holding every kind of item: the chrome's "Envanter" opens the
// inventory, whose tabs and kind filter narrow the cards, a book's card opens its sheet and Back
// returns to the tab it was opened from.
#include <gtest/gtest.h>

#include <string>

#include "arena/arena_session.h"
#include "core/save/arena_reward_save.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/game_object.h"
#include "quests/quest_service.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace QuarnHalvane::UI {
namespace {

// Drives the HUD by object names, as a player would by taps, over a session that the test fills
// itself.
class InventoryScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  InventoryScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  // The HUD is started in the test body, not in the constructor, so it may be absent here if the
  // start failed.
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }
  // False when no object has the name, when it is not interactable, or when the driver's click
  // fails. After a click that lands, one step of 0.05 runs so that the next lookup sees the HUD's
  // answer.
  bool Click(const std::string& name) {
    Engine::GameObject* object = ui.FindByName(name);
    if (!object || !ui.IsInteractable(*object) || !ui.Click(*object)) return false;
    runtime.Step(0.05);
    return true;
  }

  // Must stay declared before ui, which is built with a reference to it.
  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_F(InventoryScenarioTest, TheChromesInventoryButtonOpensTabsFiltersABookAndBack) {
  ASSERT_TRUE(StartHud(runtime, false));
  Core::QuestJournal& journal = session->Quests()->Journal();
  // The kind and the number become parts of the card's name: this entry is looked up as
  // QuestSpeedup:Construction:60.
  journal.TypedSpeedups["Construction"][60] = 2;
  journal.TypedSpeedups["Research"][15] = 1;
  // The pack's key is "a", yet its card is looked up as InventoryPack:0, so the name does not
  // carry the key.
  journal.Packs["a"] = {.Metal = 5000, .Ionex = 0};
  journal.FluxTubes = 1;
  session->Captains()->SkillBooks["BlueCaptainSkillBook"] = 3;
  session->Captains()->Hall.DiamondKeys = 1;
  session->Arena()->Rewards().Capture().Items["CaptainExperiencePaper"] = 2;
  // Lets the HUD run once over the filled session before the first click.
  runtime.Step(0.05);

  ASSERT_TRUE(Click("NavInventory"));
  ASSERT_EQ(Title(), "Envanter");
  // One card for each item put in above. They also show that the opening view mixes the kinds,
  // which the narrower views below are measured against.
  for (const char* card : {"QuestSpeedup:Construction:60", "QuestSpeedup:Research:15", "InventoryPack:0",
                           "BookInventory:BlueCaptainSkillBook", "QuestFlux", "ArenaItem:DiamondChestKey",
                           "ArenaItem:CaptainExperiencePaper"})
    EXPECT_NE(ui.FindByName(card), nullptr) << card;

  ASSERT_TRUE(Click("InventoryTab:speedups"));
  // The type filter works within the speedups tab: Construction goes, Research stays, and the pack
  // is already out by its tab.
  ASSERT_TRUE(Click("InventoryType:Research"));
  EXPECT_EQ(ui.FindByName("QuestSpeedup:Construction:60"), nullptr);
  EXPECT_NE(ui.FindByName("QuestSpeedup:Research:15"), nullptr);
  EXPECT_EQ(ui.FindByName("InventoryPack:0"), nullptr);

  ASSERT_TRUE(Click("InventoryTab:other"));
  EXPECT_EQ(ui.FindByName("QuestSpeedup:Research:15"), nullptr);
  ASSERT_TRUE(Click("BookInventory:BlueCaptainSkillBook"));
  EXPECT_EQ(Title(), "Beceri kitabı");
  EXPECT_NE(ui.FindByText("Mavi Beceri Kitabı"), nullptr);
  ASSERT_TRUE(Click("Back"));
  EXPECT_EQ(Title(), "Envanter");
  EXPECT_NE(ui.FindByName("BookInventory:BlueCaptainSkillBook"), nullptr);
  // The opening view did show this card, so its absence, with the book present, proves that Back
  // restored the "other" tab and not the first view.
  EXPECT_EQ(ui.FindByName("QuestSpeedup:Construction:60"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
