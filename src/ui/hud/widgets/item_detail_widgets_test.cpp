#include "ui/hud/widgets/item_detail_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_symbol.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

class ItemDetailWidgetsTest : public ::testing::Test {
 protected:
  ItemDetailWidgetsTest() { Testing::UsePhoneScreen(); }
  ColonyHud& Start(Testing::FrameDriver& runtime, bool english) {
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    runtime.Step(0.05);
    return *hud;
  }
  static Engine::UI::Text* TextOf(GameObject& parent, const char* name) {
    GameObject* child = parent.FindChild(name);
    return child ? child->GetComponent<Engine::UI::Text>() : nullptr;
  }

  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  HudProcessState state;
  Engine::LogCapture log;
};

TEST_F(ItemDetailWidgetsTest, AResourceRowShowsTheEntriesAboveZeroInTheirOrderAndLanguage) {
  struct Case {
    bool english;
    std::vector<std::vector<std::string>> tiles;  // name, title, amount
  };
  const std::vector<Case> cases = {
      {false, {{"Reward:EnergyCrystal", "Kristal", "1.234.567"}, {"Reward:Water", "Su", "5"}}},
      {true, {{"Reward:EnergyCrystal", "Crystal", "1,234,567"}, {"Reward:Water", "Water", "5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english ? "en" : "tr");
    Testing::FrameDriver runtime;
    ColonyHud& hud = Start(runtime, c.english);
    hud.Sheets().OpenSheet("Items");
    hud.ItemDetails().ItemResourceRow({{"EnergyCrystal", 1'234'567}, {"Metal", 0}, {"Water", 5}, {"Ionex", -4}});
    GameObject* row = hud.Sheets().Content()->GetGameObject().FindChild("ItemResourceRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 88);
    ASSERT_EQ(row->ChildCount(), c.tiles.size());
    for (size_t i = 0; i < c.tiles.size(); ++i) {
      GameObject& tile = *row->Child(i);
      EXPECT_EQ(tile.Name(), c.tiles[i][0]);
      Engine::UI::Text* title = TextOf(tile, "ResourceName");
      Engine::UI::Text* amount = TextOf(tile, "ResourceValue");
      ASSERT_TRUE(title && amount);
      EXPECT_EQ(title->GetText(), c.tiles[i][1]);
      EXPECT_EQ(title->FontSize(), 11);
      EXPECT_EQ(amount->GetText(), c.tiles[i][2]);
      EXPECT_EQ(amount->FontSize(), 16);
      EXPECT_EQ(amount->GetColor(), ColonyHudTables::Gold);
      // No theme art for these: the drawn symbol in the resource's accent, the drop for water.
      GameObject* icon = tile.FindChild("ResourceIcon");
      ASSERT_NE(icon, nullptr);
      GameObject* drawn = icon->FindChild("ResourceSymbol");
      ASSERT_NE(drawn, nullptr);
      EXPECT_EQ(drawn->GetComponent<ResourceSymbol>()->Water(), c.tiles[i][0] == "Reward:Water");
    }
    Engine::Object::Destroy(&hud.GetGameObject());
    runtime.Step(0.05);
  }
}

TEST_F(ItemDetailWidgetsTest, ARowWithNothingAboveZeroDrawsNothing) {
  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, false);
  hud.Sheets().OpenSheet("Items");
  hud.ItemDetails().ItemResourceRow({{"Metal", 0}, {"Water", -1}});
  hud.ItemDetails().ItemResourceRow({});
  EXPECT_EQ(hud.Sheets().Content()->GetGameObject().ChildCount(), 0u);
}

TEST_F(ItemDetailWidgetsTest, TheFooterStaysBelowTheRowsWithItsNoteOverOneGreenAction) {
  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, false);
  hud.Sheets().OpenSheet("Items");
  int taps = 0;
  Engine::UI::Text* note = nullptr;
  Engine::UI::Button* button = hud.ItemDetails().DetailFooter(
      "UseItem", "Kullan", "Bir adet harcanır.", [&] { ++taps; }, &note);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(note, nullptr);
  GameObject& sheet = *hud.Sheets().Modal();
  GameObject* dock = sheet.FindChild("ItemActionDock");
  ASSERT_NE(dock, nullptr);
  EXPECT_GT(dock->SiblingIndex(), sheet.FindChild("Viewport")->SiblingIndex()) << "outside the scrolling rows";
  EXPECT_EQ(dock->GetComponent<Engine::UI::Image>()->GetColor(), ItemDetailWidgets::StackColour);
  EXPECT_EQ(note->GetText(), "Bir adet harcanır.");
  EXPECT_EQ(note->FontSize(), 12);
  EXPECT_EQ(note->GetColor(), ColonyHudTables::Muted);
  EXPECT_EQ(button->GetGameObject().GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), 52);
  EXPECT_EQ(button->GetGameObject().GetComponent<Engine::UI::Image>()->GetColor(), ItemDetailWidgets::ActionColour);
  EXPECT_EQ(TextOf(button->GetGameObject(), "Caption")->FontSize(), 17);
  runtime.Step(0.05);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(button->GetGameObject()));
  EXPECT_EQ(taps, 1);

  hud.Sheets().CloseSheet();
  // Still the note of the closed sheet: a refused footer hands back none.
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(hud.ItemDetails().DetailFooter("UseItem", "Kullan", "", {}, &note), nullptr);
  EXPECT_EQ(note, nullptr);
  hud.ItemDetails().ItemResourceRow({{"Metal", 5}});
  for (const char* widget : {"DetailFooter", "ItemResourceRow"})
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, std::string("[ColonyHud] ") + widget + " needs an open sheet"), 1)
        << widget;
}

}  // namespace
}  // namespace QuarnHalvane::UI
