/*
 * Runs the HUD frame by frame with the menu family's rows and checks what the menu and the
 * resource sheet show and where their entries lead. The fixture starts the HUD, reads the drawn
 * sheet by object names, and can fill the slots with recorders that write into `calls`. A test
 * creates a FrameDriver, starts the HUD with it, opens a sheet, presses or steps, compares, and
 * hands the same driver to End. Loops that vary the language give each round its own
 * ScopedDataFolder.
 */
#include "ui/screens/menus/main_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/resource_definition.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/screens/menus/menu_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// The HUD with the menus family over the shipped colony, or over the shipped data with one more
// resource than the top bar shows.
class MainMenuTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // The HUD gets the rows of the menu screens and no others, so the slots the menu leads to stay
  // empty until a test fills them. The tests of disabled entries rely on this.
  MainMenuTest() : OfflineHud(MenuScreens::Rows()) {}

  void Start(Testing::FrameDriver& runtime, bool english = false) {
    // A failed ASSERT leaves only this helper, which therefore has to return void; the test that
    // called it runs on with the failure recorded.
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
  }
  // The shipped data and a storable "Helium" after the five of the top bar.
  void StartWithSixthResource(Testing::FrameDriver& runtime) {
    // Loaded by hand and not through StartHud, because the extra resource must be in the database
    // before a session is created over it.
    Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto helium = std::make_unique<Core::ResourceDefinition>();
    // The id differs from the display name, so a test can tell which of the two names the row and
    // which one its caption shows.
    helium->id = "Helium";
    helium->displayName = "Helyum-3";
    helium->sortOrder = 99;
    loaded.Database->AddResource(std::move(helium));
    // Comes after the addition and before the database is shared as const, when nothing more can
    // be added.
    loaded.Database->EnsureBuilt();
    // Stored before the HUD is created, so that it starts in English. The captions and the digit
    // grouping expected by the test depend on it.
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 1);
    // Ownership of the database moves into the shared pointer here, so `loaded.Database` is empty
    // from now on.
    session = QuarnHalvane::Session::GameSession::Create(
        std::shared_ptr<const Core::GameDatabase>(std::move(loaded.Database)), true, "debug");
    hud = ColonyHud::Create(state, rows);
    client.configured = false;
    hud->SetRemote(&client);
    // The HUD is expected to be built by the end of this step, which is why Built is asked only
    // after it.
    runtime.Step(0.05);
    ASSERT_TRUE(hud->Built());
    runtime.Step(0.02);
  }

  MainMenu& Menu() { return hud->Feature<MainMenu>(); }
  CommandChrome& Chrome() { return hud->Chrome(); }
  template <class Group>
  Group& HooksOf() {
    return hud->Context().HooksOf<Group>();
  }

  // The menu's entry of that id, in a shortcut row or among the rows.
  Engine::UI::Button* Entry(const std::string& id) {
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    if (!rows) return nullptr;
    // Plain rows are tried first, then the inside of each row, where the shortcut entries sit. No
    // content, no such id or no button all give null.
    GameObject* found = rows->GetGameObject().FindChild(id);
    for (size_t i = 0; !found && i < rows->GetGameObject().ChildCount(); ++i)
      found = rows->GetGameObject().Child(i)->FindChild(id);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  std::string Caption(const std::string& id) {
    Engine::UI::Button* button = Entry(id);
    GameObject* caption = button ? button->GetGameObject().FindChild("Caption") : nullptr;
    return caption ? caption->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }
  // The ids of the sheet's rows and of the entries of its shortcut rows, in order.
  std::vector<std::string> Layout() {
    std::vector<std::string> ids;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i) {
      GameObject& row = *rows->GetGameObject().Child(i);
      // A shortcut row is replaced by its entries, while any other row gives its own name. The
      // menu's first section thus reads Section, Vip, CaptainHall, Arsenal, Items.
      if (row.Name() != "ShortcutRow") {
        ids.push_back(row.Name());
        continue;
      }
      for (size_t j = 0; j < row.ChildCount(); ++j) ids.push_back(row.Child(j)->Name());
    }
    return ids;
  }
  // The texts of the stat cards' values in the open sheet, by card id.
  std::vector<std::string> Values(const std::string& cards) {
    std::vector<std::string> texts;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    GameObject* row = rows ? rows->GetGameObject().FindChild(cards) : nullptr;
    // A card row that is not there gives an empty list, just like one without values.
    if (!row) return texts;
    // A lambda cannot name itself, so the walk is held in a std::function and captured by
    // reference. It visits parents before children and children in order, so the texts come out in
    // the order of the cards.
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
      if (object.Name() == "Value")
        if (auto* text = object.GetComponent<Engine::UI::Text>()) texts.push_back(text->GetText());
      for (size_t i = 0; i < object.ChildCount(); ++i) walk(*object.Child(i));
    };
    walk(*row);
    return texts;
  }

  // Every slot the menu leads to, each recording its name; the screens reached from the menu
  // open a sheet of their own name, so that their back can be followed.
  void JoinEverything() {
    // The returned function keeps the bare pointer and not the text, so the name has to be a
    // string literal or live as long as the slot.
    const auto sheetOf = [this](const char* name) {
      return [this, name] {
        calls.push_back(name);
        hud->Sheets().OpenSheet(name);
      };
    };
    // Stands in for a panel outside the HUD: it opens no sheet and stores the way back, which the
    // test calls later as the panel would when it closes.
    const auto panel = [this](const char* name) {
      return [this, name](std::function<void()> back) {
        calls.push_back(name);
        returnTo = std::move(back);
      };
    };
    Chrome().GetActions().OpenVip = sheetOf("OpenVip");
    Chrome().GetActions().OpenMail = [this] { calls.push_back("OpenMail"); };
    HooksOf<MenuHooks>().OpenCaptainHall = sheetOf("OpenCaptainHall");
    HooksOf<MenuHooks>().OpenInventory = sheetOf("OpenInventory");
    HooksOf<ReopenHooks>().OpenDssa = sheetOf("OpenDssa");
    HooksOf<BuildingRouteHooks>().ShowArsenal = panel("ShowArsenal");
    HooksOf<MenuHooks>().OpenArena = panel("OpenArena");
    HooksOf<MenuHooks>().OpenAccount = panel("OpenAccount");
    // GuideResumable is left empty, so OpenTutorial alone brings the guide entry alive; a test
    // that needs the other case fills it afterwards.
    HooksOf<GuideHooks>().OpenTutorial = [this] { calls.push_back("OpenTutorial"); };
    // Records whether the parent is the open sheet's modal, and the language. Pressed in the
    // English menu this gives "ShowAbout over menu en".
    HooksOf<MenuHooks>().ShowAbout = [this](GameObject* parent, bool english) {
      calls.push_back(std::string("ShowAbout ") + (parent && parent == hud->Sheets().Modal() ? "over menu" : "alone") +
                      (english ? " en" : " tr"));
    };
  }

  // Grows in the order in which the slots run. A test that starts several rounds with recorders
  // clears it itself, since the fixture object is the same throughout.
  std::vector<std::string> calls;
  // The way back last handed to a panel, empty until a panel has been opened.
  std::function<void()> returnTo;
};

TEST_F(MainMenuTest, TheMenuListsItsSectionsEntriesAndTheLanguageInOrder) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    Menu().OpenMenu();
    EXPECT_EQ(Title(), english ? "Menu" : "Menü");
    // The shipped data has only the top bar's resources, so no resource row comes before the
    // language.
    EXPECT_EQ(Layout(),
              (std::vector<std::string>{"Section", "Vip", "CaptainHall", "Arsenal", "Items", "Section", "Dssa", "Arena",
                                        "Section", "SelvinGuide", "Mail", "Settings", "About", "Language"}));
    EXPECT_EQ(Caption("CaptainHall"), english ? "Captain Hall" : "Kaptan Salonu");
    EXPECT_EQ(Caption("Dssa"), "DSSA · PvE");
    EXPECT_EQ(Caption("SelvinGuide"), english ? "Selvin · Resume guide" : "Selvin · Rehbere devam");
    EXPECT_EQ(Caption("Settings"), english ? "Settings / Account" : "Ayarlar / Hesap");
    EXPECT_EQ(Caption("Language"), english ? "Language · Türkçe" : "Dil · English");
    // Ended inside the loop, because the next round starts another HUD with another driver.
    End(runtime);
  }
}

TEST_F(MainMenuTest, TheMessagesEntryCountsUnreadMailWhenItIsDrawnOnly) {
  struct Case {
    // No value leaves the source slot empty, which is not the same as a source that answers 0.
    // Both must give the bare caption.
    std::optional<int64_t> unread;
    bool english;
    std::string caption;
  };
  const Case cases[] = {
      {std::nullopt, true, "Messages"}, {0, true, "Messages"},
      {3, true, "Messages · 3"},        {3, false, "Mesajlar · 3"},
      {1234, true, "Messages · 1,234"}, {1234, false, "Mesajlar · 1.234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, c.english);
    int64_t unread = c.unread.value_or(0);
    // Set before OpenMenu, which builds the caption. The source reads the local by reference, so
    // the addition below changes its answer: 3 becomes 8 while the caption must keep its 3.
    if (c.unread) Chrome().GetSources().UnreadMailCount = [&unread] { return unread; };
    Menu().OpenMenu();
    EXPECT_EQ(Caption("Mail"), c.caption);
    // The open menu does not follow the mailbox.
    unread += 5;
    // Gives the open menu frames in which a caption bound to the mailbox would have changed.
    runtime.StepFrames(2, 0.3);
    EXPECT_EQ(Caption("Mail"), c.caption);
    End(runtime);
  }
}

TEST_F(MainMenuTest, AnEntryWhoseScreenIsMissingIsDisabledAndEveryOtherLeadsToItsScreen) {
  struct Case {
    const char* entry;
    std::vector<std::string> calls;
    // The open sheet after the press, and after its back when the screen opened one.
    std::string after;
    std::string afterBack;
  };
  const Case cases[] = {
      {"Vip", {"OpenVip"}, "OpenVip", "Menu"},
      {"CaptainHall", {"OpenCaptainHall"}, "OpenCaptainHall", "Menu"},
      {"Items", {"OpenInventory"}, "OpenInventory", "Menu"},
      {"Dssa", {"OpenDssa"}, "OpenDssa", "Menu"},
      // Panels outside the HUD: the menu closes, and their back returns to it.
      {"Arsenal", {"ShowArsenal"}, "<no sheet>", "Menu"},
      {"Arena", {"OpenArena"}, "<no sheet>", "Menu"},
      {"Settings", {"OpenAccount"}, "<no sheet>", "Menu"},
      {"Mail", {"OpenMail"}, "<no sheet>", ""},
      {"SelvinGuide", {"OpenTutorial"}, "<no sheet>", ""},
      // The about panel lies over the menu, which stays open.
      {"About", {"ShowAbout over menu en"}, "Menu", ""},
  };
  {
    // First with no slot filled: each entry must be drawn, but be disabled and refuse the press.
    Testing::FrameDriver runtime;
    Start(runtime, true);
    Menu().OpenMenu();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.entry);
      // An ASSERT, because the two lines below dereference the entry.
      ASSERT_NE(Entry(c.entry), nullptr);
      EXPECT_FALSE(Entry(c.entry)->Interactable());
      EXPECT_FALSE(Entry(c.entry)->Press());
    }
    // The language button leads to no other screen, so nothing gates it.
    EXPECT_TRUE(Entry("Language")->Interactable());
    EXPECT_EQ(Title(), "Menu");
    End(runtime);
  }
  // Then with all slots filled, each entry in a HUD of its own, so that a sheet left behind by one
  // press cannot influence the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, true);
    // The records outlive a round, so those of the entry before must go, or they would be compared
    // with this entry's.
    calls.clear();
    returnTo = nullptr;
    // Filled before the menu opens, so the entries are live from the start. Joining while the menu
    // is open has a test of its own.
    JoinEverything();
    Menu().OpenMenu();
    ASSERT_TRUE(Entry(c.entry)->Press());
    runtime.Step(0.02);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Title(), c.after);
    // An empty text means that there is no way back to follow: the mail and the guide get none,
    // and the about panel never left the menu.
    if (!c.afterBack.empty()) {
      // A panel returns through the function it was handed. A screen that opened a sheet returns
      // through the host, which the menu's FromMenu told where to go.
      if (c.after == "<no sheet>") {
        ASSERT_TRUE(returnTo);
        returnTo();
      } else {
        hud->Sheets().BackSheet();
      }
      EXPECT_EQ(Title(), c.afterBack);
    }
    End(runtime);
  }
}

TEST_F(MainMenuTest, TheGuideEntryIsDisabledWhileTheGuideHasNothingToResume) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  JoinEverything();
  bool resumable = false;
  // JoinEverything left this slot empty. The answer is read from the local by reference, so the
  // test can turn it while the menu stays open.
  HooksOf<GuideHooks>().GuideResumable = [&resumable] { return resumable; };
  Menu().OpenMenu();
  // OpenTutorial is filled at this point, so the refusal can only come from the answer of
  // GuideResumable.
  EXPECT_FALSE(Entry("SelvinGuide")->Interactable());
  EXPECT_FALSE(Entry("SelvinGuide")->Press());
  EXPECT_EQ(Title(), "Menu");
  resumable = true;
  // One frame must be enough for the entry to come alive; the menu is not opened again.
  runtime.Step(0.02);
  ASSERT_TRUE(Entry("SelvinGuide")->Press());
  EXPECT_EQ(calls, std::vector<std::string>{"OpenTutorial"});
  End(runtime);
}

// The glass tiles draw no background for the button's own tint to dim: an entry whose screen is
// missing fades whole, caption and icon too, and comes alive once its screen joins, with the menu
// still open.
TEST_F(MainMenuTest, AnEntryWithoutItsScreenIsDrawnFadedUntilItsScreenJoins) {
  // The entries of the shortcut grids. SelvinGuide is missing because it is drawn as an action
  // button, not as a tile.
  const char* const tiles[] = {"Vip", "CaptainHall", "Arsenal", "Items", "Dssa", "Arena", "Mail", "Settings", "About"};
  const auto look = [this](const char* id) {
    Engine::UI::Button* button = Entry(id);
    // A missing entry gives true with -1, which equals neither of the pairs expected below, so it
    // fails in both states.
    if (!button) return std::pair{true, -1.0f};
    const auto* group = button->GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
    // A tile without a CanvasGroup has nothing that fades it, so it counts as fully opaque.
    return std::pair{button->Interactable(), group ? group->Alpha() : 1.0f};
  };
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    calls.clear();
    Menu().OpenMenu();
    runtime.StepFrames(2, 0.3);
    for (const char* id : tiles) EXPECT_EQ(look(id), (std::pair{false, ActionSlotGate::EmptyAlpha})) << id;
    // The counterpart: an entry without a gate must not fade along with the others.
    EXPECT_EQ(look("Language"), (std::pair{true, 1.0f}));
    Testing::UiDriver ui{runtime};
    ASSERT_TRUE(
        ui.RenderPng(
              Testing::ArtifactPath(std::string("main_menu_unjoined_") + (english ? "en" : "tr") + ".png").string())
            .ok);
    // The menu stays open here, so the same tiles are read again after one frame.
    JoinEverything();
    runtime.Step(0.02);
    for (const char* id : tiles) EXPECT_EQ(look(id), (std::pair{true, 1.0f})) << id;
    // Looking alive is not enough: the press must also reach the slot that was filled late.
    ASSERT_TRUE(Entry("CaptainHall")->Press());
    EXPECT_EQ(calls, (std::vector<std::string>{"OpenCaptainHall"}));
    End(runtime);
  }
}

TEST_F(MainMenuTest, PanelsThatAreAbsentLeaveThePlayerOnTheColonyView) {
  // The slots are filled, but the scene holds no panel: each does nothing.
  for (const char* entry : {"Arena", "Settings", "Mail"}) {
    SCOPED_TRACE(entry);
    Testing::FrameDriver runtime;
    Start(runtime, true);
    HooksOf<MenuHooks>().OpenArena = [](std::function<void()>) {};
    HooksOf<MenuHooks>().OpenAccount = [](std::function<void()>) {};
    Chrome().GetActions().OpenMail = [] {};
    Menu().OpenMenu();
    ASSERT_TRUE(Entry(entry)->Press());
    runtime.Step(0.02);
    // The menu is closed before the slot is called, and a panel that does nothing never calls its
    // way back, so no sheet is open.
    EXPECT_EQ(Title(), "<no sheet>");
    EXPECT_FALSE(hud->HasOverlay());
    End(runtime);
  }
}

TEST_F(MainMenuTest, TheLanguageButtonRebuildsTheHudAndShowsTheMenuInTheOtherLanguage) {
  Testing::FrameDriver runtime;
  Start(runtime, false);
  Menu().OpenMenu();
  // A handle and not a pointer: it gives null once its object is gone, and so shows below that the
  // HUD was built anew and not merely relabelled.
  Engine::Handle<Engine::UI::RectTransform> oldSafe = hud->Safe();
  ASSERT_TRUE(Entry("Language")->Press());
  runtime.Step(0.1);
  EXPECT_TRUE(hud->IsEnglish());
  // The choice must be stored as well as applied; the default of 0 would reveal a setting that was
  // never written.
  EXPECT_EQ(Engine::Settings::Shared().GetInt(ColonyHud::EnglishSetting, 0), 1);
  EXPECT_EQ(oldSafe.Get(), nullptr);
  EXPECT_NE(hud->Safe(), nullptr);
  EXPECT_EQ(Title(), "Menu");
  EXPECT_EQ(Caption("Language"), "Language · Türkçe");
  // The entry is looked up again, because the rebuild replaced the button pressed before.
  ASSERT_TRUE(Entry("Language")->Press());
  runtime.Step(0.1);
  EXPECT_FALSE(hud->IsEnglish());
  EXPECT_EQ(Title(), "Menü");
  End(runtime);
}

TEST_F(MainMenuTest, AResourceBeyondTheTopBarGetsARowThatOpensItsSheet) {
  Testing::FrameDriver runtime;
  StartWithSixthResource(runtime);
  Economy::ResourceInventory& inventory = *session->Inventory();
  const Core::ResourceDefinition* helium = nullptr;
  for (const Core::ResourceDefinition* resource : session->Database()->Resources())
    if (resource->id == "Helium") helium = resource;
  ASSERT_NE(helium, nullptr);
  inventory.ForceAdd(helium, 12'345);
  Menu().OpenMenu();
  const std::vector<std::string> layout = Layout();
  // Guards the index below: the size is unsigned, so with fewer than two rows the subtraction
  // would wrap around.
  ASSERT_GE(layout.size(), 2u);
  // The resource rows come after the last section and before the language, which stays at the end.
  EXPECT_EQ(layout[layout.size() - 2], "Resource_Helium");
  EXPECT_EQ(layout.back(), "Language");
  // The same 12,345 units appear shortened in the menu's row and in full on the sheet checked
  // below.
  EXPECT_EQ(Caption("Resource_Helium"), "Helyum-3 · 12.3K");
  ASSERT_TRUE(Entry("Resource_Helium")->Press());
  EXPECT_EQ(Title(), "Helyum-3");
  EXPECT_EQ(Values("Balance"), (std::vector<std::string>{"12,345"}));
  // Capacity is taken from the inventory, while the rate is fixed at "0.0", since nothing in this
  // colony produces or uses the added resource.
  EXPECT_EQ(Values("Production"),
            (std::vector<std::string>{Engine::FormatNumber(inventory.GetCapacity(helium), "N0"), "0.0"}));
  End(runtime);
}

TEST_F(MainMenuTest, TheResourceSheetNamesTheResourceAndShowsItsLiveStock) {
  struct Case {
    const char* id;
    bool english;
    std::string title;
    bool production;
  };
  // "diamond" has no production cards. An id the database does not know keeps that id as its title
  // and still gets them, because only "diamond" is exempt.
  const Case cases[] = {
      {"diamond", false, "Velix", false},
      {"diamond", true, "Velix", false},
      {"Water", false, "Su", true},
      {"Water", true, "Water", true},
      {"EnergyCrystal", false, "Kristal", true},
      {"Metal", true, "Metal", true},
      {"Nonexistent", true, "Nonexistent", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.english ? " en" : " tr"));
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, c.english);
    // Opened through the chrome's slot and not on the menu directly, so the wiring done in the
    // constructor is covered too.
    Chrome().GetActions().OpenResource(c.id);
    EXPECT_EQ(Title(), c.title);
    ASSERT_NE(hud->Sheets().Content()->GetGameObject().FindChild("ResourceHero"), nullptr);
    // Compared with the context's own amount, so the test holds no number that would change with
    // the shipped data.
    EXPECT_EQ(Values("Balance"),
              (std::vector<std::string>{Engine::FormatNumber(hud->Context().ResourceAmount(c.id), "N0")}));
    EXPECT_EQ(hud->Sheets().Content()->GetGameObject().FindChild("Production") != nullptr, c.production);
    End(runtime);
  }
}

TEST_F(MainMenuTest, TheResourceSheetFollowsCapacityAndNetPerHourLive) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  const Core::ResourceDefinition* metal = nullptr;
  for (const Core::ResourceDefinition* resource : session->Database()->Resources())
    if (resource->id == "Metal") metal = resource;
  ASSERT_NE(metal, nullptr);
  Economy::ResourceInventory& inventory = *session->Inventory();
  Chrome().GetActions().OpenResource("Metal");
  // Worked out anew at each call, so the same comparison serves before and after the change.
  const auto expected = [&] {
    return std::vector<std::string>{
        Engine::FormatNumber(inventory.GetCapacity(metal), "N0"),
        Engine::FormatNumber(session->ProductionSystem()->GetNetPerHour().Get(metal), "N1")};
  };
  EXPECT_EQ(Values("Production"), expected());
  const std::vector<std::string> before = Values("Balance");
  // Both changes are made behind the open sheet, which is not told of them; only its bindings can
  // bring the new numbers in.
  inventory.RecalculateCapacity(std::vector<Core::ResourceAmount>{{metal, 25'000}}, 2.0f);
  inventory.ForceAdd(metal, 1'000);
  // The bindings need frames to pass before the cards are read again.
  runtime.StepFrames(2, 0.3);
  EXPECT_EQ(Values("Production"), expected());
  // Pins the capacity to a number worked out by hand, base plus 25,000 and then doubled. The
  // comparison above would also hold if the capacity had never changed.
  EXPECT_EQ(Values("Production")[0],
            Engine::FormatNumber((Core::ResourceDefinition::DefaultBaseCapacity + 25'000) * 2, "N0"));
  // Makes sure that the balance has moved at all, before it is compared with the stock.
  EXPECT_NE(Values("Balance"), before);
  EXPECT_EQ(Values("Balance"), (std::vector<std::string>{Engine::FormatNumber(inventory.Get(metal), "N0")}));
  End(runtime);
}

TEST_F(MainMenuTest, TheChromeAndTheHooksReachTheMenuAndItsOpeners) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  // These slots are filled after the start, so the chrome's own Items and Alliance slots are still
  // empty until the refresh below.
  HooksOf<ReopenHooks>().ShowWorldMap = [this] { calls.push_back("ShowWorldMap"); };
  HooksOf<MenuHooks>().DrawAlliance = [this] { calls.push_back("DrawAlliance"); };
  HooksOf<MenuHooks>().OpenInventory = [this] { calls.push_back("OpenInventory"); };
  Testing::UiDriver ui{runtime};
  // A click on the drawn button, so the way from the chrome to the menu is covered as well.
  ASSERT_TRUE(ui.Click(*ui.FindByName("HudMenu")));
  EXPECT_EQ(Title(), "Menu");
  // Needs no refresh: the constructor filled this slot once, and it looks for the world map only
  // when called.
  HooksOf<SheetHostHooks>().OpenWorld();
  // Without this the chrome's two slots would still be empty, and calling an empty std::function
  // throws.
  hud->RefreshNow();
  Chrome().GetActions().OpenAlliance();
  Chrome().GetActions().OpenItems();
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowWorldMap", "DrawAlliance", "OpenInventory"}));
  End(runtime);
}

TEST_F(MainMenuTest, TheChromesItemsAndAllianceStayEmptyWhileNoScreenStandsBehindThem) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  hud->RefreshNow();
  EXPECT_FALSE(Chrome().GetActions().OpenItems);
  EXPECT_FALSE(Chrome().GetActions().OpenAlliance);
  // Only one of the two screens joins, which shows that the slots are decided independently of
  // each other.
  HooksOf<MenuHooks>().OpenInventory = [] {};
  hud->RefreshNow();
  EXPECT_TRUE(Chrome().GetActions().OpenItems);
  EXPECT_FALSE(Chrome().GetActions().OpenAlliance);
  // A screen can also leave again: the next refresh must empty the chrome's slot, not just stop
  // filling it.
  HooksOf<MenuHooks>().OpenInventory = nullptr;
  hud->RefreshNow();
  EXPECT_FALSE(Chrome().GetActions().OpenItems);
  End(runtime);
}

// The pictures: every row inside the sheet's width, each below the one before.
void CheckRows(ColonyHud& hud, Testing::UiDriver& ui) {
  Engine::UI::RectTransform& rows = *hud.Sheets().Content();
  const Engine::Rect viewport = ui.ScreenRect(*hud.Sheets().Modal()->FindChild("Viewport"));
  // Empty for the first row, which has no row above it to be compared with.
  std::optional<Engine::Rect> previous;
  for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i) {
    GameObject& row = *rows.GetGameObject().Child(i);
    SCOPED_TRACE(row.Name());
    const Engine::Rect rect = ui.ScreenRect(row);
    EXPECT_GT(rect.height, 0);
    // Half a unit of tolerance on each side, so that rounding in the layout does not fail the
    // check.
    EXPECT_GE(rect.x, viewport.x - 0.5f);
    EXPECT_LE(rect.x + rect.width, viewport.x + viewport.width + 0.5f);
    if (previous) {
      // The y axis points up here: this row's top, y plus height, must not rise above the bottom
      // of the row before. If that bottom is at 500, a top of up to 500.5 passes.
      EXPECT_LE(rect.y + rect.height, previous->y + 0.5f);
    }
    previous = rect;
  }
}

TEST_F(MainMenuTest, TheMenuAndTheResourceSheetDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    // Two sheets in two languages make four pictures, each named after its round, such as
    // "main_menu_en" or "resource_sheet_tr".
    for (bool menu : {true, false}) {
      const std::string name = std::string(menu ? "main_menu_" : "resource_sheet_") + (english ? "en" : "tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      // Fills the slots first, so the tiles are pictured alive and not faded; the faded look has
      // its own picture in another test.
      JoinEverything();
      Chrome().GetSources().UnreadMailCount = [] { return int64_t{3}; };
      if (menu)
        Menu().OpenMenu();
      else
        Menu().OpenResource("Metal");
      // Lets the sheet be laid out and its bindings run before it is pictured and measured.
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      const Engine::Image picture = ui.RenderPixels();
      EXPECT_EQ(picture.width, 390);
      EXPECT_EQ(picture.height, 844);
      // Measures the rows of the sheet just pictured, so it has to come before End.
      CheckRows(*hud, ui);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
