/*
 * Builds a real colony hud on a phone-sized screen, opens a sheet, calls the detail widgets on it
 * and then reads the resulting object tree by child name. A base fixture starts the session and
 * hud in a chosen language; a derived one also replaces the picture loader with a small table, so
 * that art can be compared by pointer. The widget tests follow one order: frame driver, `Start`,
 * open sheet, build, inspect. Button actions are checked by stepping a frame and clicking through
 * a UI driver, and refusals by counting captured warnings. The crate's font rounding is tested
 * alone, without a hud.
 */
#include "ui/hud/widgets/item_detail_widgets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_anchor.h"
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
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/hud_title_fit.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_speedup_art.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;

// Shared ground for the hud tests. The frame driver is not a member: each test makes its own in
// its body, or one per loop pass, so it is gone before the members below are destroyed.
class ItemDetailWidgetsTest : public ::testing::Test {
 protected:
  ItemDetailWidgetsTest() { Testing::UsePhoneScreen(); }
  // The order matters: the language goes into the shared settings and the game session is created
  // before the hud, then the remote is attached and one frame runs. The setting is written for
  // both languages, so a value left by an earlier test or loop pass cannot decide the texts.
  ColonyHud& Start(Testing::FrameDriver& runtime, bool english) {
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    runtime.Step(0.05);
    return *hud;
  }
  // Gives null both when the child is missing and when it carries no text, so callers can assert
  // on the pointer once before reading from it.
  static Engine::UI::Text* TextOf(GameObject& parent, const char* name) {
    GameObject* child = parent.FindChild(name);
    return child ? child->GetComponent<Engine::UI::Text>() : nullptr;
  }

  // The hud gets a raw pointer to this client. As the first member it is destroyed last, after the
  // state the hud was created with.
  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  // One state serves the whole test: where a test loops over languages, the second hud is created
  // on the state the first one used.
  HudProcessState state;
  // Captures from the fixture's construction on, so a count covers the whole test, including the
  // calls made while a sheet was still open.
  Engine::LogCapture log;
};

// The market pieces with the crate and badge pictures served from a table, so that a wrong path
// shows as a missing sprite.
class MarketWidgetsTest : public ItemDetailWidgetsTest {
 protected:
  // On the right of the assignment `Sprite()` runs before the new key is inserted, so it sees
  // sizes 0, 1 and 2, and the three pictures get texture ids 100, 101 and 102.
  MarketWidgetsTest() {
    for (const char* path : {"InventoryIcons/resource-crate", "InventoryIcons/equipment-chibi-orange",
                             "InventoryIcons/equipment-chibi-purple"})
      art[path] = Sprite();
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      // Looked up with `find` rather than `[]`, so that asking for an unknown path adds no empty
      // entry to the table and leaves its size, which feeds the texture ids, unchanged.
      auto found = art.find(std::string(path));
      return found == art.end() ? nullptr : found->second;
    });
  }
  // The loader is static and its lambda holds this fixture's `this`; left in place, it would reach
  // into a destroyed table in the next test.
  ~MarketWidgetsTest() override { KitResources::SetLoader(nullptr); }

  // A 64 × 64 sprite that covers its whole texture. Sprites made after the constructor share id
  // 103, as the table stays at three entries, so tests tell pictures apart by pointer and not by
  // texture id.
  std::shared_ptr<const Engine::Sprite> Sprite() {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->texture = {static_cast<uint32_t>(art.size() + 100)};
    sprite->textureSize = {64, 64};
    sprite->rect = {0, 0, 64, 64};
    return sprite;
  }
  // Null for a missing child, a missing image or an image without a sprite. Compared with a table
  // entry, which is not null, each of these fails the expectation instead of crashing.
  static const Engine::Sprite* SpriteOf(GameObject& parent, const char* name) {
    GameObject* child = parent.FindChild(name);
    auto* image = child ? child->GetComponent<Engine::UI::Image>() : nullptr;
    return image ? image->GetSprite().get() : nullptr;
  }
  // Checks the three parts of the crate art under `parent`.
  void ExpectCrate(GameObject& parent, bool orange, int fontSize) {
    EXPECT_EQ(SpriteOf(parent, "EquipmentCrateArt"), art["InventoryIcons/resource-crate"].get());
    EXPECT_EQ(SpriteOf(parent, "EquipmentBadge"),
              art[orange ? "InventoryIcons/equipment-chibi-orange" : "InventoryIcons/equipment-chibi-purple"].get());
    // The `ASSERT` lines here leave only this helper, not the calling test, which goes on with its
    // next check.
    GameObject* badge = parent.FindChild("EquipmentBadge");
    ASSERT_NE(badge, nullptr);
    // Anchors are fractions of the parent with y growing upwards: x 0 to 0.48 and y 0.52 to 1 is
    // the upper left corner. The amount below starts at x 0.52, which leaves 0.04 of the width
    // between the two.
    EXPECT_EQ(badge->GetComponent<Engine::UI::RectTransform>()->AnchorMin(), (Engine::Vector2{0, 0.52f}));
    EXPECT_EQ(badge->GetComponent<Engine::UI::RectTransform>()->AnchorMax(), (Engine::Vector2{0.48f, 1}));
    Engine::UI::Text* amount = TextOf(parent, "EquipmentCrateAmount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetText(), "1");
    EXPECT_EQ(amount->FontSize(), fontSize);
    EXPECT_EQ(amount->GetColor(), orange ? ColonyHudTables::Gold : ItemDetailWidgets::PurpleAmount);
    // The amount lies over art that may sit in a tappable tile, so it must not catch the tap
    // itself.
    EXPECT_FALSE(amount->RaycastTarget());
    EXPECT_EQ(amount->Alignment(), Engine::UI::TextAnchor::UpperRight);
    EXPECT_EQ(amount->GetRectTransform()->AnchorMin(), (Engine::Vector2{0.52f, 0.65f}));
    EXPECT_EQ(amount->GetRectTransform()->OffsetMax().x, -2);
  }

  std::map<std::string, std::shared_ptr<const Engine::Sprite>> art;
};

// Four entries go in and two tiles come out: Metal at 0 and Ionex at -4 are dropped, while
// EnergyCrystal and Water keep their order. The same amount groups as 1.234.567 in Turkish and
// 1,234,567 in English.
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
    // Stops the test on a wrong count, because the loop below dereferences one child per expected
    // tile.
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
    // Takes this pass's hud down and runs a frame while its driver still lives, before the next
    // pass starts another hud in the other language.
    Engine::Object::Destroy(&hud.GetGameObject());
    runtime.Step(0.05);
  }
}

// Covers both ways to have nothing to show: a list whose entries are all 0 or below, and an empty
// list. The child count of 0 means that not even an empty row is left in the sheet to take up
// height.
TEST_F(ItemDetailWidgetsTest, ARowWithNothingAboveZeroDrawsNothing) {
  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, false);
  hud.Sheets().OpenSheet("Items");
  hud.ItemDetails().ItemResourceRow({{"Metal", 0}, {"Water", -1}});
  hud.ItemDetails().ItemResourceRow({});
  EXPECT_EQ(hud.Sheets().Content()->GetGameObject().ChildCount(), 0u);
}

// Follows the dock through its life: built beside the viewport in the sheet, tapped once, then
// refused after the sheet has closed.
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
  // `note` goes in non-null, so finding null afterwards shows that a refused call writes the out
  // pointer and does not merely leave it alone. Otherwise a caller could go on writing into the
  // text of a sheet that is gone.
  EXPECT_EQ(hud.ItemDetails().DetailFooter("UseItem", "Kullan", "", {}, &note), nullptr);
  EXPECT_EQ(note, nullptr);
  // The entry is above 0, so the row would have a tile to draw; what stops it is the closed sheet,
  // and that is what the warning reports.
  hud.ItemDetails().ItemResourceRow({{"Metal", 5}});
  for (const char* widget : {"DetailFooter", "ItemResourceRow"})
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, std::string("[ColonyHud] ") + widget + " needs an open sheet"), 1)
        << widget;
}

// 60 gives 13.2 and so 13, 90 gives 19.8 and so 20. The two halves need each other: rounding
// halves up would turn 75 into 17, and cutting the fraction off would turn 25 into 5.
TEST(CrateAmountFontSize, IsAFifthOfTheCrateAndAQuarterMoreWithHalvesToEven) {
  struct Case {
    float size;
    int font;
  };
  // 25 × 0.22 = 5.5 and 75 × 0.22 = 16.5: both halves go to the even neighbour.
  for (const Case& c : std::vector<Case>{{60, 13}, {90, 20}, {25, 6}, {75, 16}, {100, 22}})
    EXPECT_EQ(ItemDetailWidgets::CrateAmountFontSize(c.size), c.font) << c.size;
}

// Passes a picture and a cyan accent that must both be ignored: the crate keeps its own art, and
// its amount stays gold or purple. The child count of 3 stands for crate, badge and amount, so an
// extra symbol would show.
TEST_F(MarketWidgetsTest, AnEquipmentCrateIdDrawsTheCrateArtInItsColourAndNothingElse) {
  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, false);
  hud.Sheets().OpenSheet("Market");
  RectTransform& rows = *hud.Sheets().Content();
  for (bool orange : {true, false}) {
    SCOPED_TRACE(orange ? "orange" : "purple");
    RectTransform& plate = UiBuilder::Create("Plate", rows);
    hud.ItemDetails().MarketArt(plate, orange ? "EquipmentCrateOrange" : "EquipmentCratePurple", Sprite(),
                                ColonyHudTables::Cyan);
    EXPECT_EQ(plate.GetGameObject().FindChild("ProductArt"), nullptr) << "a given picture does not replace the crate";
    ExpectCrate(plate.GetGameObject(), orange, 13);
    EXPECT_EQ(plate.GetGameObject().ChildCount(), 3u);
  }
}

// Without a picture the id picks the symbol, and the accent replaces cyan, except for water, whose
// drop stays cyan even when an accent is given. Symbols sit 10 in from the plate's edge, pictures
// only 4.
TEST_F(MarketWidgetsTest, ProductArtIsTheGivenPictureOrTheIdsSymbolAndWaterItsDrop) {
  struct Case {
    std::string iconId;
    std::optional<Engine::Color> accent;
    std::string symbol;  // empty: the water drop
    Engine::Color colour;
  };
  const Engine::Color accent{0.9f, 0.3f, 0.2f, 1};
  // The energy, missions and arena symbols are the quest sheet's cases; these are the rest.
  const std::vector<Case> cases = {
      {"diamond", std::nullopt, "velix", ColonyHudTables::Cyan},
      {"diamond", accent, "velix", accent},
      {"minigames", std::nullopt, "minigames", ColonyHudTables::Cyan},
      {"Water", accent, "", ColonyHudTables::Cyan},
  };

  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, true);
  hud.Sheets().OpenSheet("Market");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconId);
    RectTransform& plate = UiBuilder::Create("Plate", *hud.Sheets().Content());
    hud.ItemDetails().MarketArt(plate, c.iconId, nullptr, c.accent);
    GameObject* art = plate.GetGameObject().FindChild("ProductArt");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetComponent<RectTransform>()->OffsetMin(), (Engine::Vector2{10, 10}));
    if (c.symbol.empty()) {
      auto* drop = art->GetComponent<ResourceSymbol>();
      ASSERT_NE(drop, nullptr);
      EXPECT_TRUE(drop->Water());
      EXPECT_EQ(drop->GetColor(), c.colour);
      // The drop is a `ResourceSymbol`, not a `HudSymbol`, so the checks below would find no
      // component on it.
      continue;
    }
    auto* symbol = art->GetComponent<HudSymbol>();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Symbol(), c.symbol);
    EXPECT_EQ(symbol->GetColor(), c.colour);
    EXPECT_FALSE(symbol->RaycastTarget());
  }
  // A given picture is shown as it is, 4 in.
  RectTransform& plate = UiBuilder::Create("Plate", *hud.Sheets().Content());
  auto picture = Sprite();
  hud.ItemDetails().MarketArt(plate, "energy", picture);
  EXPECT_EQ(SpriteOf(plate.GetGameObject(), "ProductArt"), picture.get());
  EXPECT_EQ(plate.GetGameObject().FindChild("ProductArt")->GetComponent<RectTransform>()->OffsetMin(),
            (Engine::Vector2{4, 4}));
}

// Builds two tiles in one row: a plain one with a symbol and an action, and one with an accent and
// a crate id. The second has an empty action and is not tapped.
TEST_F(MarketWidgetsTest, AMarketTileShowsTitleArtDetailAndAPriceButtonThatRunsTheAction) {
  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, false);
  hud.Sheets().OpenSheet("Market");
  RectTransform* row = hud.Sheet().MarketRow("MarketDirectory:Tokens", 184);
  ASSERT_NE(row, nullptr);
  const Engine::Color accent{0.9f, 0.3f, 0.2f, 1};
  int taps = 0;
  Engine::UI::Button* plain = hud.ItemDetails().MarketTile(*row, "MarketCosmetics", "Görünümler", "1.250 Mini Jeton",
                                                           "Markete git", "minigames", [&] { ++taps; });
  Engine::UI::Button* tinted = hud.ItemDetails().MarketTile(*row, "MarketCrate", "Ekipman", "Bir sandık", "Al",
                                                            "EquipmentCratePurple", {}, nullptr, accent);
  ASSERT_TRUE(plain && tinted);
  ASSERT_EQ(row->GetGameObject().ChildCount(), 2u);

  GameObject& tile = *row->GetGameObject().Child(0);
  EXPECT_EQ(tile.Name(), "Product:MarketCosmetics");
  EXPECT_EQ(tile.GetComponent<Engine::UI::Image>()->GetColor(), ItemDetailWidgets::ProductColour);
  EXPECT_EQ(tile.GetComponent<Engine::UI::LayoutElement>()->FlexibleWidth(), 1);
  Engine::UI::Text* title = TextOf(tile, "ProductTitle");
  Engine::UI::Text* detail = TextOf(tile, "ProductDetail");
  ASSERT_TRUE(title && detail);
  EXPECT_EQ(title->GetText(), "Görünümler");
  EXPECT_EQ(title->FontSize(), 14);
  EXPECT_EQ(title->GetColor(), ColonyHudTables::Ink);
  EXPECT_EQ(detail->GetText(), "1.250 Mini Jeton");
  EXPECT_EQ(detail->FontSize(), 11);
  EXPECT_EQ(detail->GetColor(), ColonyHudTables::Muted);
  GameObject* plate = tile.FindChild("ArtPlate");
  ASSERT_NE(plate, nullptr);
  // The offsets span 60 each way: 30 − (−30) across and −42 − (−102) down. That matches the size
  // 60 the crate art is drawn for, hence font 13 on the second tile's plate.
  EXPECT_EQ(plate->GetComponent<RectTransform>()->OffsetMax(), (Engine::Vector2{30, -42}));
  EXPECT_EQ(plate->GetComponent<RectTransform>()->OffsetMin(), (Engine::Vector2{-30, -102}));
  EXPECT_EQ(plate->FindChild("ProductArt")->GetComponent<HudSymbol>()->Symbol(), "minigames");
  auto* fit = tile.GetComponent<HudTitleFit>();
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->GetMode(), HudTitleFit::Mode::Market);

  // The tile's name has the `Product:` prefix and the button's is the bare id, so the two can be
  // told apart in the tree.
  EXPECT_EQ(&plain->GetGameObject(), tile.FindChild("MarketCosmetics"));
  EXPECT_EQ(TextOf(plain->GetGameObject(), "Caption")->GetText(), "Markete git");
  EXPECT_EQ(TextOf(plain->GetGameObject(), "Caption")->FontSize(), 14);
  EXPECT_EQ(plain->GetGameObject().GetComponent<Engine::UI::Image>()->GetColor(), ItemDetailWidgets::PriceColour);
  RectTransform& price = *plain->GetGameObject().GetComponent<RectTransform>();
  EXPECT_EQ(price.OffsetMin(), (Engine::Vector2{6, 6}));
  EXPECT_EQ(price.OffsetMax().y, 56);

  // The accent tints the title and the art; a crate id draws the crate on the plate.
  GameObject& crateTile = *row->GetGameObject().Child(1);
  EXPECT_EQ(TextOf(crateTile, "ProductTitle")->GetColor(), accent);
  // The accent does not reach the crate: `ExpectCrate` still wants the amount in `PurpleAmount`.
  ExpectCrate(*crateTile.FindChild("ArtPlate"), false, 13);

  runtime.Step(0.05);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(plain->GetGameObject()));
  EXPECT_EQ(taps, 1);
}

// No picture is passed, so the resource crate's art has to come from its id through the loader.
// The equipment crate keeps font 13, the result for size 60, although its holder starts only 24
// left of its anchor; the font does not follow the holder.
TEST_F(MarketWidgetsTest, ACompactRewardShowsItsArtLabelAndGoldAmount) {
  Testing::FrameDriver runtime;
  ColonyHud& hud = Start(runtime, true);
  hud.Sheets().OpenSheet("Rewards");
  RectTransform* row = hud.Sheet().MarketRow("Rewards", 90);
  ASSERT_NE(row, nullptr);
  hud.ItemDetails().CompactReward(*row, "ResourceCrate", "Crate", "×3");
  hud.ItemDetails().CompactReward(*row, "EquipmentCrateOrange", "Equipment", "×1");
  GameObject* crate = row->GetGameObject().FindChild("Reward:ResourceCrate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Engine::UI::Image>()->GetColor(), ItemDetailWidgets::ProductColour);
  GameObject* art = crate->FindChild("Art");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->GetComponent<RectTransform>()->OffsetMin(), (Engine::Vector2{-24, -54}));
  // `this->art` is the fixture's picture table; the local `art` hides it here.
  EXPECT_EQ(SpriteOf(*art, "ProductArt"), this->art["InventoryIcons/resource-crate"].get());
  Engine::UI::Text* label = TextOf(*crate, "RewardTitle");
  Engine::UI::Text* value = TextOf(*crate, "RewardValue");
  ASSERT_TRUE(label && value);
  EXPECT_EQ(label->GetText(), "Crate");
  EXPECT_EQ(label->FontSize(), 11);
  EXPECT_EQ(label->GetColor(), ColonyHudTables::Muted);
  EXPECT_EQ(value->GetText(), "×3");
  EXPECT_EQ(value->FontSize(), 16);
  EXPECT_EQ(value->GetColor(), ColonyHudTables::Gold);
  GameObject* equipment = row->GetGameObject().FindChild("Reward:EquipmentCrateOrange");
  ASSERT_NE(equipment, nullptr);
  ExpectCrate(*equipment->FindChild("Art"), true, 13);
}

// Goes through the hero's choices in turn: crate, speed-up with minutes, speed-up without, unknown
// id. The cards pile up in the same open sheet, so each check starts from the plate of the card
// just returned.
TEST_F(MarketWidgetsTest, TheHeroPlateIsBareUnderCrateAndSpeedupArtAndPlainOtherwise) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::FrameDriver runtime;
    ColonyHud& hud = Start(runtime, english);
    hud.Sheets().OpenSheet("Items");
    // Dereferences the card and its plate unchecked, which relies on the sheet opened above:
    // `ItemHero` returns null without one.
    auto plateOf = [&](Engine::UI::Image* card) -> GameObject& {
      return *card->GetGameObject().FindChild("ItemPlate");
    };

    GameObject& crate = plateOf(hud.ItemDetails().ItemHero("Ekipman", "", "EquipmentCrateOrange", "1"));
    EXPECT_EQ(crate.GetComponent<Engine::UI::Image>()->GetColor().a, 0);
    GameObject* holder = crate.FindChild("EquipmentCrate");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<RectTransform>()->OffsetMin(), (Engine::Vector2{4, 4}));
    // Font 20 is what a crate size of 90 gives, larger than the 13 of the market tiles.
    ExpectCrate(*holder, true, 20);
    EXPECT_EQ(crate.FindChild("ItemArt"), nullptr);

    GameObject& speedup =
        plateOf(hud.ItemDetails().ItemHero("Hız", "", "Speedup", "2", nullptr, 90, Economy::SpeedupKind::Research));
    EXPECT_EQ(speedup.GetComponent<Engine::UI::Image>()->GetColor().a, 0);
    GameObject* drawn = speedup.FindChild("ItemSpeedup");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetComponent<RectTransform>()->OffsetMin(), (Engine::Vector2{6, 6}));
    GameObject* duration = drawn->FindChild("DurationBadge");
    ASSERT_NE(duration, nullptr);
    // Compared with the formatter's own result for 90 minutes, so this checks that minutes and
    // language arrive, not how the duration is worded.
    EXPECT_EQ(TextOf(*duration, "SpeedupDuration")->GetText(), QuarnSpeedupArt::DurationText(90, english));

    // No minutes: the plain plate with the general art or, failing it, a symbol.
    GameObject& plain = plateOf(hud.ItemDetails().ItemHero("Hız", "", "Speedup", "2"));
    EXPECT_EQ(plain.GetComponent<Engine::UI::Image>()->GetColor(), ItemDetailWidgets::PlateColour);
    EXPECT_EQ(plain.FindChild("ItemSpeedup"), nullptr);
    EXPECT_NE(plain.FindChild("ItemArt"), nullptr);

    // The table has no picture for this id, so the plate falls back to the `inventory` symbol in
    // gold.
    GameObject& unknown = plateOf(hud.ItemDetails().ItemHero("?", "", "NoSuchItem", "0"));
    auto* symbol = unknown.FindChild("ItemArt")->GetComponent<HudSymbol>();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Symbol(), "inventory");
    EXPECT_EQ(symbol->GetColor(), ColonyHudTables::Gold);
    Engine::Object::Destroy(&hud.GetGameObject());
    runtime.Step(0.05);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
