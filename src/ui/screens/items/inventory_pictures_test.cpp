// The inventory and its item sheets through the UI driver on the phone's 390 × 844 screen, in
// both languages, for the eye: build/<profile>/artifacts/inventory_*.png and item_*.png.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "arena/arena_session.h"
#include "core/save/arena_reward_save.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/game_object.h"
#include "quests/quest_service.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/screens/items/inventory_screens.h"

namespace QuarnHalvane::UI {
namespace {

// Each test walks the inventory in one language on a HUD built from the inventory's own rows,
// checking titles and named objects and saving a picture at each stop.
class InventoryPicturesTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  InventoryPicturesTest() : OfflineHud(InventoryScreens::Rows()) {}
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }
  // A colony holding every kind of item.
  void Start(bool english) {
    ASSERT_TRUE(StartHud(runtime, english));
    Core::QuestJournal& journal = session->Quests()->Journal();
    // Keys are minutes and values are counts, so this is three 5-minute and 1200 60-minute
    // speed-ups.
    journal.TypedSpeedups["Construction"] = {{5, 3}, {60, 1200}};
    journal.TypedSpeedups["Research"] = {{15, 2}};
    // Packs a and b are equal, so they share a group key and appear as one card with count 2.
    journal.Packs["a"] = {.Metal = 25000, .Ionex = 0, .Crate = std::nullopt};
    journal.Packs["b"] = {.Metal = 25000, .Ionex = 0, .Crate = std::nullopt};
    journal.Packs["c"] = {.Metal = 1500, .Ionex = 700, .Crate = std::nullopt};
    journal.FluxTubes = 4;
    session->Captains()->SkillBooks["LegendaryCaptainSkillBook"] = 1500;
    session->Captains()->SkillBooks["BlueCaptainSkillBook"] = 12;
    session->Captains()->Hall.PlatinumKeys = 2;
    session->Arena()->Rewards().Capture().Items["CaptainExperiencePaper"] = 3;
    // Stands in for the feature that normally draws the selection. The close button comes last
    // because it shortens a heading that must already be there.
    hud->Context().HooksOf<ItemHooks>().DrawSpeedupSelection = [this](Economy::SpeedupKind, int32_t minutes) {
      hud->Sheet().Section(nullptr, Screens().inventorySelectedTitle);
      hud->Sheet().Notice(std::to_string(minutes));
      Screens().InventorySelectionClose();
    };
  }
  InventoryScreens& Screens() { return hud->Feature<InventoryScreens>(); }
  bool Click(std::string_view name) {
    Engine::GameObject* object = driver.FindByName(name);
    return object && driver.Click(*object);
  }
  void Save(const std::string& name, bool english) {
    // The extra frames give routines that wait for the next frame, such as the scroll to a
    // selection, time to run before the picture.
    driver.Frame();
    driver.Frame();
    ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath(name + (english ? "_en" : "_tr") + ".png").string()).ok);
  }

  // The whole walk: every kind on "all", a speed-up selection, the Flux and book sheets, back.
  void Walk(bool english) {
    {
      Start(english);
      Screens().OpenInventory();
      driver.Frame();
      EXPECT_EQ(Title(), english ? "Inventory" : "Envanter");
      // This card comes from Hall.PlatinumKeys, which InventoryKeyItems208 adds to the items.
      EXPECT_NE(driver.FindByName("ArenaItem:PlatinumChestKey"), nullptr);
      EXPECT_NE(driver.FindByName("ArenaItem:CaptainExperiencePaper"), nullptr);
      Save("inventory_all", english);

      ASSERT_TRUE(Click("InventoryTab:speedups"));
      ASSERT_TRUE(Click("InventoryType:Construction"));
      ASSERT_TRUE(Click("QuestSpeedup:Construction:60"));
      EXPECT_NE(driver.FindByName("InventorySelection"), nullptr);
      // The type filter is on Construction, so the Research speed-up held by this colony must not
      // be drawn.
      EXPECT_EQ(driver.FindByName("QuestSpeedup:Research:15"), nullptr);
      Save("inventory_speedups", english);
      ASSERT_TRUE(Click("DeselectItem"));
      EXPECT_EQ(driver.FindByName("InventorySelection"), nullptr);

      ASSERT_TRUE(Click("InventoryTab:other"));
      ASSERT_TRUE(Click("QuestFlux"));
      EXPECT_EQ(Title(), english ? "Flux tube" : "Flux tüpü");
      Save("item_flux", english);
      // Going back from an item sheet reopens the inventory, so the next click finds its card in a
      // new drawing.
      hud->Sheets().BackSheet();
      driver.Frame();
      ASSERT_TRUE(Click("BookInventory:LegendaryCaptainSkillBook"));
      EXPECT_EQ(Title(), english ? "Skill book" : "Beceri kitabı");
      Save("item_book", english);
      hud->Sheets().BackSheet();
      driver.Frame();
      EXPECT_EQ(Title(), english ? "Inventory" : "Envanter");
      // The tab is a member that opening an item does not reset, so the walk returns to where it
      // left.
      EXPECT_EQ(Screens().inventoryTab, "other");
    }
  }

  // runtime must stay declared before driver, which is constructed from it.
  Testing::FrameDriver runtime;
  Testing::UiDriver driver{runtime};
};

TEST_F(InventoryPicturesTest, TabsSelectionAndItemSheetsInTurkish) { Walk(false); }
TEST_F(InventoryPicturesTest, TabsSelectionAndItemSheetsInEnglish) { Walk(true); }

}  // namespace
}  // namespace QuarnHalvane::UI
