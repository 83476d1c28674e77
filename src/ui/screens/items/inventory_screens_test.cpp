// The inventory over an offline colony: the world document's hall keys and the key items, the
// book names, the tabs and kind filter, the rows of four, the empty and notice cases, the packs
// by crate, and the selection panel that follows its card's row and closes.
#include "ui/screens/items/inventory_screens.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "arena/arena_reward_receiver.h"
#include "arena/arena_session.h"
#include "core/save/arena_remote_view.h"
#include "core/save/arena_reward_save.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/quest_progress_save.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "quests/quest_service.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/quarn_speedup_art.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// Each key is read on its own, so a missing or unusable one gives 0 without touching the other.
// With only PlatinumKeys 4 present the pair is 4 and 0.
TEST(InventoryKeyReading, WorldHallKeys) {
  struct Case {
    const char* json;
    int64_t platinum;
    int64_t diamond;
  };
  // Neither 2.5 nor the string "7" counts as a whole number, so both give 0, while -3 is whole and
  // passes through unclamped. In the cut-off document the 3 is readable, yet the pair is still 0
  // and 0 because the parse as a whole fails.
  const Case cases[] = {
      {R"({"Captains":{"Hall":{"PlatinumKeys":3,"DiamondKeys":2}}})", 3, 2},
      {R"({"Captains":{"Hall":{"PlatinumKeys":4}}})", 4, 0},
      {R"({"Captains":{}})", 0, 0},
      {R"({"Captains":{"Hall":{"PlatinumKeys":2.5,"DiamondKeys":"7"}}})", 0, 0},
      {R"({"Captains":{"Hall":{"PlatinumKeys":-3,"DiamondKeys":1}}})", -3, 1},
      {R"({"Captains":{"Hall":{"PlatinumKeys":3,)", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InventoryScreens::WorldHallKeys(c.json), std::make_pair(c.platinum, c.diamond)) << c.json;
  }
}

// A starts at -5, is taken as 0 and ends at 2, not -3. B is one below the maximum, so adding 5
// stops at the maximum instead of overflowing. C and D, added with 0 and -1, must not even leave
// an empty entry behind.
TEST(InventoryKeyReading, AddingIgnoresLessThanOneAndSaturates) {
  InventoryScreens::KeyItems items{{"A", -5}, {"B", std::numeric_limits<int64_t>::max() - 1}};
  InventoryScreens::AddItem(items, "A", 2);
  InventoryScreens::AddItem(items, "B", 5);
  InventoryScreens::AddItem(items, "C", 0);
  InventoryScreens::AddItem(items, "D", -1);
  InventoryScreens::AddItem(items, "E", 1);
  // KeyItems is a vector, so this comparison checks the order as well: existing entries keep their
  // place and a new id goes to the end.
  const InventoryScreens::KeyItems expected{{"A", 2}, {"B", std::numeric_limits<int64_t>::max()}, {"E", 1}};
  EXPECT_EQ(items, expected);
}

TEST(InventoryBookNames, FullAndCompactInBothLanguages) {
  struct Case {
    const char* id;
    bool compact;
    bool english;
    const char* name;
  };
  // The colour shown is not always the prefix of the id: Legendary is named Gold and Celestial is
  // named Crimson. The passive book shares the wording of the plain one, here "Beceri Kitabı"
  // after its colour.
  const Case cases[] = {
      {"BlueCaptainSkillBook", false, true, "Blue Skill Book"},
      {"BlueCaptainSkillBook", true, false, "Mavi kitap"},
      {"PurpleCaptainPassiveSkillBook", false, false, "Mor Beceri Kitabı"},
      {"LegendaryCaptainSkillBook", true, true, "Gold book"},
      {"CelestialCaptainSkillBook", false, true, "Crimson Skill Book"},
  };
  for (const Case& c : cases) EXPECT_EQ(InventoryScreens::InventoryBookName208(c.id, c.compact, c.english), c.name);
  // An unknown id gets the same text whatever the length and language flags are; the text itself
  // is not fixed here.
  EXPECT_EQ(InventoryScreens::InventoryBookName208("SomethingElse", true, true),
            InventoryScreens::InventoryBookName208("SomethingElse", false, false));
}

// The HUD is built from the rows of InventoryScreens alone, so item hooks that other screens would
// fill stay empty until a test assigns them.
class InventoryScreensTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  InventoryScreensTest() : OfflineHud(InventoryScreens::Rows()) {}
  // A test that ends its HUD itself sets hud to null, and this check keeps the HUD from being
  // ended a second time.
  void TearDown() override {
    if (hud != nullptr) End(frames);
  }
  // Must run before Screens() or Open(), which reach the feature through hud.
  void Start(bool english = true) { ASSERT_TRUE(StartHud(frames, english)); }
  InventoryScreens& Screens() { return hud->Feature<InventoryScreens>(); }
  Core::QuestJournal& Journal() { return session->Quests()->Journal(); }
  // Opening again draws from the current journal and fields, so a test can set inventoryTab or
  // change the counts and then call this instead of pressing a tab. The frame lets the new drawing
  // take effect before it is searched.
  void Open() {
    Screens().OpenInventory();
    frames.Step(0.05);
  }
  GameObject* Find(const std::string& name) { return Page().Find(name); }
  // Raises the click on the button itself, without a pointer, so a card scrolled out of sight can
  // be pressed too. False means that the object is missing, has no button or is disabled, and then
  // no frame passes.
  bool Press(const std::string& name) {
    GameObject* found = Find(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  std::string CountOf(const std::string& card) {
    GameObject* found = Find(card);
    GameObject* count = found ? found->FindChild("Count") : nullptr;
    return count ? count->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  // Names of the direct children of the sheet's content in sibling order, which is the order of
  // the rows.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i) {
      GameObject* child = rows->GetGameObject().Child(i);
      // Rows of an earlier drawing can still be children while they wait to be destroyed; counting
      // them would shift the positions that IndexOf returns.
      if (!child->IsDestroyPending()) names.push_back(child->Name());
    }
    return names;
  }
  // Returns -1 for an absent row. The "panel is right after its row" checks therefore also fail
  // when both are missing, as they compare -1 with 0.
  int IndexOf(const std::string& row) {
    const std::vector<std::string> names = RowNames();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == row) return static_cast<int>(i);
    return -1;
  }

  Testing::FrameDriver frames;
};

TEST_F(InventoryScreensTest, MenuHookOpensTheSheetWithItsTabs) {
  Start(false);
  // The sheet is opened through the menu hook rather than through Screens(), which proves that the
  // feature has filled that slot.
  const auto& open = hud->Context().HooksOf<MenuHooks>().OpenInventory;
  ASSERT_TRUE(open);
  open();
  frames.Step(0.05);
  EXPECT_EQ(Title(), "Envanter");
  for (const char* tab : {"InventoryTab:all", "InventoryTab:resources", "InventoryTab:speedups", "InventoryTab:other"})
    EXPECT_NE(Find(tab), nullptr) << tab;
  GameObject* sheet = Page().Sheet();
  // The tabs are a sibling placed before the viewport, not a row inside it, so they stay put while
  // the cards scroll.
  EXPECT_LT(sheet->FindChild("InventoryTabs")->SiblingIndex(), sheet->FindChild("Viewport")->SiblingIndex());
  // The first opening lands on "all", where the kind filter is not drawn.
  EXPECT_EQ(Find("InventorySpeedupFilters"), nullptr);
}

TEST_F(InventoryScreensTest, KindFilterAppliesOnlyOnTheSpeedupsTabAndSurvivesTheRoundTrip) {
  Start();
  Journal().TypedSpeedups["Research"][60] = 2;
  Journal().TypedSpeedups["Construction"][5] = 1;
  Open();
  ASSERT_TRUE(Press("InventoryTab:speedups"));
  ASSERT_TRUE(Press("InventoryType:Research"));
  EXPECT_NE(Find("QuestSpeedup:Research:60"), nullptr);
  EXPECT_EQ(Find("QuestSpeedup:Construction:5"), nullptr);
  // The "all" tab ignores the chosen kind but does not clear it: both cards return here, and going
  // back to the speed-ups tab hides Construction again without another press on the filter.
  ASSERT_TRUE(Press("InventoryTab:all"));
  EXPECT_NE(Find("QuestSpeedup:Research:60"), nullptr);
  EXPECT_NE(Find("QuestSpeedup:Construction:5"), nullptr);
  ASSERT_TRUE(Press("InventoryTab:speedups"));
  EXPECT_NE(Find("QuestSpeedup:Research:60"), nullptr);
  EXPECT_EQ(Find("QuestSpeedup:Construction:5"), nullptr);
  EXPECT_EQ(CountOf("QuestSpeedup:Research:60"), "×2");
}

// Rows are named after the running index of their first card. Five Construction cards take indexes
// 0 to 4, so the fifth opens SpeedupRow:4. Research gets index 5 and its own SpeedupRow:5,
// although the row before it still has three free places.
TEST_F(InventoryScreensTest, FifthCardOfAKindStartsANewRowAndEachKindItsOwn) {
  Start();
  for (int minutes : {1, 5, 10, 15, 30}) Journal().TypedSpeedups["Construction"][minutes] = 1;
  Journal().TypedSpeedups["Research"][60] = 1;
  Screens().inventoryTab = "speedups";
  Open();
  const std::vector<std::string> names = RowNames();
  const int first = IndexOf("SpeedupRow:0");
  const int fifth = IndexOf("SpeedupRow:4");
  const int research = IndexOf("SpeedupRow:5");
  ASSERT_GE(first, 0);
  ASSERT_GT(fifth, first);
  ASSERT_GT(research, fifth);
  EXPECT_EQ(Find("SpeedupRow:4")->FindChild("QuestSpeedup:Construction:30") != nullptr, true);
  EXPECT_NE(Find("SpeedupRow:5")->FindChild("QuestSpeedup:Research:60"), nullptr);
}

// The empty card belongs to the speed-up section, so it appears on both tabs that draw that
// section and not on "other".
TEST_F(InventoryScreensTest, NoSpeedupsShowsTheEmptyCardOnBothTabs) {
  Start();
  for (const char* tab : {"all", "speedups"}) {
    Screens().inventoryTab = tab;
    Open();
    EXPECT_NE(Find("EmptySpeedups"), nullptr) << tab;
  }
  Screens().inventoryTab = "other";
  Open();
  EXPECT_EQ(Find("EmptySpeedups"), nullptr);
}

TEST_F(InventoryScreensTest, SharedCardsAfterSignOutOnlyFromThisPlayersView) {
  struct Case {
    const char* viewPlayer;
    const char* connectionPlayer;
    bool drawn;
  };
  // The shared cards need the view's player to equal the connection's player. An empty connection
  // player matches nobody here, so the view left from p1 is not shown.
  const Case cases[] = {{"p1", "p1", true}, {"p1", "p2", false}, {"p1", "", false}};
  Start();
  // Without a configured client the screen is in its signed-out state, and only the view that is
  // still held can supply shared cards.
  client.configured = false;
  int calls = 0;
  // The hook returns how many cards it drew. Returning 1 is what keeps the EmptySpeedups card away
  // in the matching case.
  hud->Context().HooksOf<ItemHooks>().DrawSharedSpeedupCards = [&calls](std::optional<Economy::SpeedupKind>,
                                                                        const std::string&, std::function<void()>) {
    ++calls;
    return 1;
  };
  for (const Case& c : cases) {
    // The hook counts into this variable by reference, so it starts from 0 for each case.
    calls = 0;
    client.EditView().PlayerId = c.viewPlayer;
    client.connection.PlayerId = c.connectionPlayer;
    Open();
    EXPECT_EQ(calls == 1, c.drawn) << c.connectionPlayer;
    EXPECT_EQ(Find("EmptySpeedups") == nullptr, c.drawn) << c.connectionPlayer;
  }
}

TEST_F(InventoryScreensTest, PacksGroupByCrateAndCountThePacks) {
  Start();
  Core::CrateSnapshot179 first{.TypeId = "crate-a"};
  Core::CrateSnapshot179 second{.TypeId = "crate-b"};
  // All three packs hold the same amounts, so only the crate's TypeId can separate them: p1 and p2
  // share crate-a and become one card with ×2, while p3 gets a card of its own.
  Journal().Packs["p1"] = {.Metal = 1000, .Ionex = 500, .Crate = first};
  Journal().Packs["p2"] = {.Metal = 1000, .Ionex = 500, .Crate = first};
  Journal().Packs["p3"] = {.Metal = 1000, .Ionex = 500, .Crate = second};
  Screens().inventoryTab = "resources";
  Open();
  EXPECT_EQ(CountOf("InventoryPack:0"), "×2");
  EXPECT_EQ(CountOf("InventoryPack:1"), "×1");
  EXPECT_EQ(Find("InventoryPack:2"), nullptr);
  // A crate card: the crate picture and the amounts at its top.
  GameObject& card = *Find("InventoryPack:0");
  EXPECT_NE(card.FindChild("Crate"), nullptr);
  // The shipped theme has no metal art yet: no badge, rather than an empty white square.
  EXPECT_EQ(card.FindChild("CrateBadge"), nullptr);
  EXPECT_EQ(card.FindChild("Name"), nullptr);
  GameObject* perCrate = card.FindChild("PerCrate");
  ASSERT_NE(perCrate, nullptr);
  // The amounts are those of one pack, not the sum of the group, which would be 2,000 / 1,000 for
  // these two.
  EXPECT_EQ(perCrate->GetComponent<Engine::UI::Text>()->GetText(), "1,000 / 500");
  EXPECT_EQ(perCrate->GetComponent<Engine::UI::Text>()->FontSize(), 11);
  EXPECT_EQ(perCrate->GetComponent<Engine::UI::Text>()->Alignment(), Engine::UI::TextAnchor::UpperRight);
}

TEST_F(InventoryScreensTest, SpeedupCardsShowTheArtOfTheirKindAndMinutesInTheLanguage) {
  for (bool english : {true, false}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Start(english);
    Journal().TypedSpeedups["Repair"][90] = 3;
    Screens().inventoryTab = "speedups";
    Open();
    GameObject* card = Find("QuestSpeedup:Repair:90");
    ASSERT_NE(card, nullptr);
    GameObject* art = card->FindChild("InventorySpeedupArt");
    ASSERT_NE(art, nullptr);
    GameObject* badge = art->FindChild("DurationBadge");
    ASSERT_NE(badge, nullptr);
    // The expected text comes from the same helper for 90 minutes in the current language, so this
    // checks which duration and language reach the badge, not the wording.
    EXPECT_EQ(badge->FindChild("SpeedupDuration")->GetComponent<Engine::UI::Text>()->GetText(),
              QuarnSpeedupArt::DurationText(90, english));
    EXPECT_EQ(art->GetComponent<Engine::UI::RectTransform>()->OffsetMin(), (Engine::Vector2{6, 25}));
    EXPECT_EQ(CountOf("QuestSpeedup:Repair:90"), "×3");
    // Each language needs a freshly started HUD, so the current one is ended inside the loop.
    // Clearing the pointer keeps TearDown from ending the last one again.
    End(frames);
    hud = nullptr;
  }
}

// The notice depends on the tab as a whole being empty. Packs drawn by the store hook count as
// content even when the journal holds none.
TEST_F(InventoryScreensTest, StorePacksAloneDrawNoNoticeAndNothingAtAllDoes) {
  struct Case {
    int storePacks;
    bool notice;
  };
  Start();
  for (const Case c : {Case{0, true}, Case{2, false}}) {
    // The count is copied into the closure because the hook stays installed after this statement
    // and runs when the sheet is drawn.
    hud->Context().HooksOf<ItemHooks>().DrawStorePacks = [n = c.storePacks] { return n; };
    Screens().inventoryTab = "resources";
    Open();
    Testing::UiDriver ui{frames};
    EXPECT_EQ(ui.FindByText("Your resource packs will appear here.") != nullptr, c.notice) << c.storePacks;
  }
}

// The platinum card adds two sources: 2 from the arena rewards and 5 from the captains' hall make
// ×7. An id that names a speed-up gets no ArenaItem card, and negative counts, here -4 and -1,
// draw no card at all.
TEST_F(InventoryScreensTest, KeyItemsSkipSpeedupIdsAndSumChestKeysOnOneCard) {
  Start();
  Core::ArenaRewardSave& rewards = session->Arena()->Rewards().Capture();
  rewards.Items["GeneralSpeedup5Minutes"] = 3;
  rewards.Items["PlatinumChestKey"] = 2;
  rewards.Items["VipBadge"] = 1;
  rewards.Items["Broken"] = -4;
  session->Captains()->Hall.PlatinumKeys = 5;
  session->Captains()->SkillBooks["BlueCaptainSkillBook"] = -1;
  Screens().inventoryTab = "other";
  Open();
  EXPECT_EQ(Find("ArenaItem:GeneralSpeedup5Minutes"), nullptr);
  EXPECT_EQ(CountOf("ArenaItem:PlatinumChestKey"), "×7");
  EXPECT_NE(Find("ArenaItem:VipBadge"), nullptr);
  EXPECT_EQ(Find("ArenaItem:Broken"), nullptr);
  EXPECT_EQ(Find("BookInventory:BlueCaptainSkillBook"), nullptr);
}

// With a server view the local hall is left out, so the 9 platinum keys set here do not appear.
// The "x" reads as 0 and adds no entry, while the diamond key gets 1 from the item list and 4 from
// the document, 5 in all.
TEST_F(InventoryScreensTest, ServerViewKeysComeFromItsWorldDocument) {
  Start();
  Server::ArenaRemoteView& view = client.EditView();
  view.Items->insert_or_assign("DiamondChestKey", 1);
  view.WorldJson = R"({"Captains":{"Hall":{"PlatinumKeys":"x","DiamondKeys":4}}})";
  session->Captains()->Hall.PlatinumKeys = 9;
  const InventoryScreens::KeyItems expected{{"DiamondChestKey", 5}};
  EXPECT_EQ(Screens().InventoryKeyItems208(), expected);
  view.WorldJson = "not a document";
  // The view is edited in place and keeps its address, so the higher revision tells the cached
  // hall keys that the document has changed. The unreadable document then adds 0, leaving the 1
  // from the item list.
  view.WorldRevision += 1;
  EXPECT_EQ(Screens().InventoryKeyItems208(), (InventoryScreens::KeyItems{{"DiamondChestKey", 1}}));
}

TEST_F(InventoryScreensTest, SelectionPanelFollowsItsRowAndClosesWithTheCross) {
  Start();
  for (int minutes : {1, 5, 10, 15, 30, 60}) Journal().TypedSpeedups["Construction"][minutes] = 1;
  int drawn = 0;
  // Stands in for the item-use screens: content first, then InventorySelectionClose, which draws
  // the DeselectItem button used below.
  hud->Context().HooksOf<ItemHooks>().DrawSpeedupSelection = [this, &drawn](Economy::SpeedupKind, int32_t minutes) {
    ++drawn;
    hud->Sheet().Notice("Selected " + std::to_string(minutes));
    Screens().InventorySelectionClose();
  };
  Screens().inventoryTab = "speedups";
  Open();
  ASSERT_TRUE(Press("QuestSpeedup:Construction:30"));
  EXPECT_EQ(drawn, 1);
  // 30 minutes is the fifth card, so it sits in the second row, SpeedupRow:4, and the panel comes
  // directly below that row instead of at the end of the list.
  EXPECT_EQ(IndexOf("InventorySelection"), IndexOf("SpeedupRow:4") + 1);
  EXPECT_NE(Find("DeselectItem"), nullptr);
  // A second tap on the selected card does not close the panel; the content is drawn once more in
  // the same place.
  ASSERT_TRUE(Press("QuestSpeedup:Construction:30"));
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(IndexOf("InventorySelection"), IndexOf("SpeedupRow:4") + 1);
  ASSERT_TRUE(Press("QuestSpeedup:Construction:1"));
  EXPECT_EQ(IndexOf("InventorySelection"), IndexOf("SpeedupRow:0") + 1);
  ASSERT_TRUE(Press("DeselectItem"));
  EXPECT_EQ(Find("InventorySelection"), nullptr);
  // Closing must also empty the stored content function, or the next drawing would bring the panel
  // back.
  EXPECT_FALSE(Screens().inventorySelection);
}

TEST_F(InventoryScreensTest, SelectionWhoseCardVanishedIsDropped) {
  Start();
  Journal().TypedSpeedups["Research"][60] = 1;
  // An empty body is enough: the slot only has to be filled, because a card without it is disabled
  // and could not be selected.
  hud->Context().HooksOf<ItemHooks>().DrawSpeedupSelection = [](Economy::SpeedupKind, int32_t) {};
  Screens().inventoryTab = "speedups";
  Open();
  ASSERT_TRUE(Press("QuestSpeedup:Research:60"));
  EXPECT_NE(Find("InventorySelection"), nullptr);
  // The selected card loses its count while the selection is still stored. The next drawing finds
  // no card for it and drops both the panel and the content function.
  Journal().TypedSpeedups.clear();
  Open();
  EXPECT_EQ(Find("InventorySelection"), nullptr);
  EXPECT_FALSE(Screens().inventorySelection);
}

// No item hook is assigned, so the speed-up card is drawn but does not respond. The flux card
// needs no hook, since its sheet belongs to InventoryScreens itself.
TEST_F(InventoryScreensTest, CardsWhoseSheetHasNotJoinedStayDisabledAndFluxOpensItsSheet) {
  Start();
  Journal().TypedSpeedups["Research"][60] = 1;
  Journal().FluxTubes = 2;
  Screens().inventoryTab = "all";
  Open();
  EXPECT_EQ(CountOf("QuestFlux"), "×2");
  EXPECT_FALSE(Press("QuestSpeedup:Research:60"));
  EXPECT_FALSE(Press("InventoryCosmetics"));
  EXPECT_FALSE(Screens().inventorySelection);
  ASSERT_TRUE(Press("QuestFlux"));
  EXPECT_EQ(Title(), "Flux tube");
}

TEST_F(InventoryScreensTest, TheSelectedRowScrollsToTheTop) {
  Start();
  // Forty cards make ten rows of four. The card for 21 minutes has index 20 and opens the sixth
  // row, far enough down for the list to have to move.
  for (int minutes = 1; minutes <= 40; ++minutes) Journal().TypedSpeedups["Repair"][minutes] = 1;
  hud->Context().HooksOf<ItemHooks>().DrawSpeedupSelection = [](Economy::SpeedupKind, int32_t) {};
  Screens().inventoryTab = "speedups";
  Open();
  ASSERT_TRUE(Press("QuestSpeedup:Repair:21"));
  // One frame beyond the one in Press, so that the scroll position is read after the new layout
  // has settled.
  frames.Step(0.05);
  auto* scroll = Page().Sheet()->FindChild("Viewport")->GetComponent<Engine::UI::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  // The two bounds rule out a list that stayed at either end.
  EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.9f);
  EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.0f);
}

class ItemSheetsTest : public InventoryScreensTest {
 protected:
  // Reaches an exact balance through the service's own operations: spend all of it, then refund
  // the wanted amount. The last check stops a case from running on a different balance.
  void SetFlux(int32_t balance) {
    Economy::FluxService& flux = *session->Flux();
    ASSERT_TRUE(flux.TrySpend(flux.Balance()));
    flux.Refund(balance);
    ASSERT_EQ(flux.Balance(), balance);
  }
  std::string Note() {
    GameObject* dock = Find("ItemActionDock");
    GameObject* copy = dock ? Page().FindUnder(*dock, "DetailCopy") : nullptr;
    return copy ? copy->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  // Reads the state without pressing, so no tube is spent. A missing button counts as not enabled.
  bool Enabled(const std::string& name) {
    GameObject* found = Find(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    return button && button->IsInteractable();
  }
};

TEST_F(ItemSheetsTest, FluxUseNeedsRoomForTenAndATube) {
  struct Case {
    int32_t balance;
    int32_t tubes;
    bool enabled;
    const char* note;
  };
  // A tube adds 10 and FluxUseCeiling is 1990, so 1990 is the last balance that allows a use,
  // ending at 2000. At 1991 the tube is kept. The third case has plenty of room but no tube, and
  // the note names that reason instead.
  const Case cases[] = {
      {1990, 1, true, ""},
      {1991, 1, false, "Flux capacity is full. Tube will not be spent."},
      {100, 0, false, "No tubes remaining."},
  };
  Start();
  for (const Case& c : cases) {
    SetFlux(c.balance);
    Journal().FluxTubes = c.tubes;
    Screens().OpenFluxItem(false);
    frames.Step(0.05);
    EXPECT_EQ(Title(), "Flux tube");
    EXPECT_EQ(Enabled("UseFluxTube"), c.enabled) << c.balance;
    EXPECT_EQ(Note(), c.note) << c.balance;
  }
}

TEST_F(ItemSheetsTest, QuestTubeOfflineSpendsOneAndTheLastLeavesTheButtonOff) {
  Start();
  SetFlux(1000);
  Journal().FluxTubes = 1;
  Screens().OpenFluxItem(false);
  frames.Step(0.05);
  ASSERT_TRUE(Press("UseFluxTube"));
  EXPECT_EQ(Journal().FluxTubes, 0);
  EXPECT_EQ(session->Flux()->Balance(), 1010);
  // The sheet stays open after the use and is drawn again from the new count, without the test
  // reopening it.
  EXPECT_FALSE(Enabled("UseFluxTube"));
  EXPECT_EQ(Note(), "No tubes remaining.");
}

TEST_F(ItemSheetsTest, ArenaTubeLocallyUsesTheRewardStore) {
  Start();
  SetFlux(1990);
  session->Arena()->Rewards().Capture().Items["FluxTube10"] = 1;
  Screens().OpenArenaRewardTube();
  frames.Step(0.05);
  ASSERT_TRUE(Press("UseArenaFlux"));
  EXPECT_EQ(session->Arena()->Rewards().Count("FluxTube10"), 0);
  EXPECT_EQ(session->Flux()->Balance(), 2000);
  // The last tube is gone and the balance is now 2000, so both reasons to refuse apply; the note
  // about full capacity comes before the one about missing tubes.
  EXPECT_EQ(Note(), "Flux capacity is full. Tube will not be spent.");
}

TEST_F(ItemSheetsTest, ArenaTubeWithAViewGoesToTheServerWithOneIdPerDrawing) {
  Start();
  SetFlux(100);
  // A view is present, so the tube count comes from its items and the use is sent to the client
  // instead of being taken from the local reward store.
  client.EditView().Items->insert_or_assign("FluxTube10", 3);
  Screens().OpenArenaRewardTube();
  frames.Step(0.05);
  ASSERT_TRUE(Press("UseArenaFlux"));
  // The result is ignored on purpose, as the button may or may not accept a second tap. If it
  // does, the loop below requires the request to carry the same id.
  Press("UseArenaFlux");
  ASSERT_FALSE(client.uses.empty());
  for (const auto& use : client.uses) {
    EXPECT_EQ(use.requestId, client.uses.front().requestId);
    EXPECT_EQ(use.item, "FluxTube10");
    EXPECT_EQ(use.target, "flux");
  }
  EXPECT_EQ(client.uses.front().requestId.size(), 32u);
  // Copied rather than referenced, because a later use is added to the same list and can move its
  // elements.
  const std::string first = client.uses.front().requestId;
  while (client.InFlight() > 0) client.AnswerNext();
  // With the requests answered, these frames let the sheet be drawn anew; that drawing has its own
  // request id, as the next press shows.
  frames.Step(0.05);
  frames.Step(0.05);
  ASSERT_TRUE(Press("UseArenaFlux"));
  EXPECT_NE(client.uses.back().requestId, first);
}

TEST_F(ItemSheetsTest, BookSheetNamesTheBookAndLeadsToTheCaptains) {
  Start(false);
  session->Captains()->SkillBooks["LegendaryCaptainSkillBook"] = 1200;
  Screens().inventoryTab = "other";
  Open();
  // The card groups the digits in the Turkish way, 1.200, whereas the sheet opened from it writes
  // the plain 1200.
  EXPECT_EQ(CountOf("BookInventory:LegendaryCaptainSkillBook"), "×1.200");
  ASSERT_TRUE(Press("BookInventory:LegendaryCaptainSkillBook"));
  EXPECT_EQ(Title(), "Beceri kitabı");
  Testing::UiDriver ui{frames};
  EXPECT_NE(ui.FindByText("Altın Beceri Kitabı"), nullptr);
  EXPECT_NE(ui.FindByText("Sahip olunan: 1200"), nullptr);
  EXPECT_NE(Find("BookCaptains"), nullptr);
  // The book sheet was opened from the inventory, so going back must show the inventory again
  // rather than close everything.
  hud->Sheets().BackSheet();
  frames.Step(0.05);
  EXPECT_EQ(Title(), "Envanter");
}

}  // namespace
}  // namespace QuarnHalvane::UI
