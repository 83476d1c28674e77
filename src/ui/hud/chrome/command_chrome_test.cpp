/*
 * Builds the HUD on a debug session and checks the chrome from the outside: the texts it writes,
 * the slots its buttons call, and where its pieces stand on the screen. A test typically calls
 * Start, changes a port, an action slot or the remote client's view, then refreshes or steps a
 * frame and reads the result through the chrome's accessors or by object name. Counts follow a
 * refresh at once, while a button wakes or goes dead only on a stepped frame, so the order of
 * these calls matters. The layout tests measure glyphs and rectangles in world units, and the last
 * ones read rendered pixels and screen rectangles.
 */
#include "ui/hud/chrome/command_chrome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/captain_presentation_catalog.h"
#include "core/colony_hud_theme.h"
#include "core/data_pictures.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_layout.h"
#include "engine/settings/settings.h"
#include "engine/text/culture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "mail/mailbox_service.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/hud_symbol_drawing.h"
#include "ui/kit/quarn_hud_art.h"

namespace QuarnHalvane::UI {
namespace {

using Core::FleetSlotState;

// Compares exactly, alpha included. That works because the expected colours are the chrome's own
// constants; a blended or recomputed colour would fail here.
bool SameColour(Engine::Color a, Engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A reading holds demand, supply and the deficit flag, in that order. With 25 asked of 100 the
// fill is 25 / 100 = 0.25 and the margin 100 - 25 = 75 free. With 150 asked of 100 the track is
// full and red and the margin turns round to 150 - 100 = 50 short. Equal values fill the track but
// stay green, so a full track alone does not mean a deficit.
TEST(CommandChromeEnergyTest, TheTrackAndTheMarginFollowSupplyAndDemand) {
  using Reading = Economy::EnergyCaption;
  struct Case {
    const char* what;
    // An absent reading must look the same as a grid with neither supply nor demand. Zero supply
    // is thus a case of its own: it must not end in a division by zero.
    std::optional<Reading> reading;
    float fill;
    bool red;
    const char* tr;
    const char* en;
  };
  const std::vector<Case> cases = {
      {"no grid", std::nullopt, 0, false, "Boş 0", "Free 0"},
      {"nothing asked, nothing supplied", Reading{0, 0, false}, 0, false, "Boş 0", "Free 0"},
      {"demand without supply", Reading{40, 0, true}, 1, true, "Açık 40", "Deficit 40"},
      {"deficit", Reading{150, 100, true}, 1, true, "Açık 50", "Deficit 50"},
      {"equal", Reading{80, 80, false}, 1, false, "Boş 0", "Free 0"},
      {"a quarter used", Reading{25, 100, false}, 0.25f, false, "Boş 75", "Free 75"},
      {"large free margin", Reading{0, 12'345, false}, 0, false, "Boş 12,3K", "Free 12.3K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool english : {false, true}) {
      HudProcessState state;
      HudContext context(state);
      context.SetEnglishFlag(english);
      const CommandChrome::EnergyLook look = CommandChrome::EnergyLookOf(c.reading, english);
      EXPECT_FLOAT_EQ(look.fill, c.fill);
      EXPECT_TRUE(SameColour(look.colour, c.red ? CommandChrome::EnergyDeficit : CommandChrome::CommandGreen));
      EXPECT_EQ(look.margin, english ? c.en : c.tr);
    }
  }
  // The current culture outlives the test, so it is put back for whatever runs next in the
  // process.
  Engine::SetCurrentCulture(Engine::Culture::EnUS);
}

// Members are destroyed in reverse order, so the frame driver goes before the data folder and the
// remote client. Keep the client declared ahead of the driver: the HUD is handed its address.
class CommandChromeTest : public ::testing::Test {
 protected:
  CommandChromeTest() { Testing::UsePhoneScreen(); }
  // The language setting is shared by the whole process; without this reset a test run in English
  // would pass its language on to the next one.
  ~CommandChromeTest() override { Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, 0); }

  // The order counts: the language setting is written first, the session exists before the HUD,
  // and one frame runs before the return so that the chrome's texts are there to read. A test may
  // call this again; session and hud then point to the new objects, and references taken from the
  // old ones must not be used.
  ColonyHud& Start(bool english = true) {
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    frames.Step(0.05);
    return *hud;
  }
  CommandChrome& Chrome() { return hud->Chrome(); }
  // Looks the object up afresh on each call, so it also finds the buttons of a rebuilt HUD. Gives
  // null when nothing has that name.
  Engine::GameObject* Find(std::string_view name) {
    Testing::UiDriver ui{frames};
    return ui.FindByName(name);
  }
  // Rewrites the texts immediately, without a frame. It is not a substitute for stepping when a
  // test waits for a button to wake or for a sheet to go.
  void Refresh() { hud->RefreshNow(); }

  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  HudProcessState state;
  Engine::LogCapture log;
  // Plain pointers without ownership; a test that ends a session or HUD early destroys the game
  // object behind it.
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyHud* hud = nullptr;
};

// The badge adds two sources: reward mails in the remote view that are not claimed, and the unread
// count from the port. A sum of 0 is written as an empty text.
TEST_F(CommandChromeTest, TheMailBadgeCountsUnreadAndUnclaimedRewardMailAndIsEmptyAtNone) {
  Start();
  Refresh();
  ASSERT_NE(Chrome().MailCount(), nullptr);
  EXPECT_EQ(Chrome().MailCount()->GetText(), "");  // no view: no reward mail

  client.view.emplace();
  client.view->RewardInbox.emplace();
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "");  // not "0"

  // Three reward mails, one of them with a claim time, leave 3 - 1 = 2.
  client.AddRewardMail("a");
  client.AddRewardMail("b", 1'700'000'000);  // claimed
  client.AddRewardMail("c");
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "2");
  // The port's number joins the reward mails and does not replace them: 2 unclaimed + 3 unread =
  // 5.
  Chrome().GetSources().UnreadMailCount = [] { return int64_t{3}; };
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "5");
}

// Two notices filed and one read, saved and loaded again: both come back as they were, the
// numbering goes on after them and the badge counts the one unread.
TEST_F(CommandChromeTest, TheMailBadgeCountsTheMailboxAcrossASaveAndReload) {
  Start();
  Mail::MailboxService& mail = *session->Mail();
  // The ids are kept as plain numbers because they must outlive the session; they are the only
  // link to the same notices after the reload.
  const int32_t quest = mail.FileQuestReward(20'454).Id;
  const int32_t committee = mail.FileCommitteeReward(1'767'000'000, "Teslim edildi").Id;
  ASSERT_TRUE(mail.MarkRead(quest));
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "1");
  // The save has to be written before the session is destroyed, since the second Start can only
  // find the notices in the data folder, which lives as long as the fixture. The HUD goes before
  // the session it reads from.
  session->SaveNow();
  Engine::Object::Destroy(&hud->GetGameObject());
  Engine::Object::Destroy(&session->GetGameObject());
  frames.Step(0.05);

  Start();
  Mail::MailboxService& loaded = *session->Mail();
  ASSERT_NE(&loaded, &mail);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(loaded.Find(quest)->IsRead);
  EXPECT_EQ(loaded.Find(quest)->QuestDay, 20'454);
  EXPECT_FALSE(loaded.Find(committee)->IsRead);
  EXPECT_EQ(loaded.Find(committee)->CommitteeRewardText, "Teslim edildi");
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "1");
  // The next id follows the highest one filed before the save. Numbering that began again after a
  // load would give two notices the same id, and Find and MarkRead could no longer tell them
  // apart.
  EXPECT_EQ(loaded.FileQuestReward(20'455).Id, committee + 1);
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "2");
}

// A failing port costs only its own share. The mail badge still shows the one reward mail, 1 + 0,
// the fleets fall back to 0 of 5, and the quest count, whose port works, is written as usual.
TEST_F(CommandChromeTest, APortThatThrowsIsLoggedAndTheRestStillRefreshes) {
  Start();
  client.AddRewardMail("a");
  Chrome().GetSources().UnreadMailCount = []() -> int64_t { throw std::runtime_error("mailbox down"); };
  Chrome().GetSources().MarchSlotStates = []() -> std::vector<FleetSlotState> {
    throw std::runtime_error("no fleets");
  };
  Chrome().GetSources().ReadyGrowthRows = [] { return int64_t{2}; };
  Refresh();
  EXPECT_EQ(Chrome().MailCount()->GetText(), "1");
  EXPECT_EQ(Chrome().FleetSummary()->GetText(), "0 / 5");
  EXPECT_EQ(Chrome().QuestCount()->GetText(), "2");
  EXPECT_EQ(Chrome().MightValue()->GetText().empty(), false);
  // The log must name the port that failed. At least one entry is asked for, not exactly one,
  // because each refresh that meets the failing port may log it again.
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "[ColonyHud] UnreadMailCount"), 1);
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "[ColonyHud] MarchSlotStates"), 1);
}

TEST_F(CommandChromeTest, CountsOfFleetsQuestsAndIdleBuilders) {
  Start();
  Refresh();
  EXPECT_EQ(Chrome().FleetSummary()->GetText(), "0 / 5");  // no fleets service yet
  EXPECT_EQ(Chrome().QuestCount()->GetText(), "");
  EXPECT_EQ(Chrome().WorkSummary()->GetText(), "1 idle");

  // Only a slot whose fleet is on its way counts as used. Allocated and Empty do not, so these
  // five slots give 1, from the single Outbound.
  Chrome().GetSources().MarchSlotStates = [] {
    return std::vector<FleetSlotState>{FleetSlotState::Allocated, FleetSlotState::Outbound, FleetSlotState::Allocated,
                                       FleetSlotState::Empty, FleetSlotState::Empty};
  };
  // Starts at a value no real day has, so a port that was never asked shows up in the comparison
  // below.
  int64_t askedDay = -1;
  Chrome().GetSources().AvailableChests = [&askedDay](int64_t day) {
    askedDay = day;
    return int64_t{1};
  };
  Refresh();
  EXPECT_EQ(Chrome().FleetSummary()->GetText(), "1 / 5");
  // The quest badge draws on two ports: the chests alone give 1 here, and the growth rows alone
  // give 2 in the test above.
  EXPECT_EQ(Chrome().QuestCount()->GetText(), "1");
  // The clock counts seconds, and whole division by the 86,400 seconds of a day gives the UTC day.
  // For example 1,767,000,000 / 86,400 is 20,451 and a rest, so the port is asked for day 20,451.
  EXPECT_EQ(askedDay, session->Clock()->Now() / 86'400);
  // The counterpart of the list above: these five states all count as used, SharedWorld included,
  // which gives 5 of 5.
  Chrome().GetSources().MarchSlotStates = [] {
    return std::vector<FleetSlotState>{FleetSlotState::Outbound, FleetSlotState::AtTarget, FleetSlotState::Returning,
                                       FleetSlotState::Unloading, FleetSlotState::SharedWorld};
  };
  Refresh();
  EXPECT_EQ(Chrome().FleetSummary()->GetText(), "5 / 5");

  // A restored save may hold more builders at work than the colony has.
  Economy::BuildingManager* buildings = session->Buildings();
  const Core::BuildingDefinition* mine = session->Database()->GetBuilding("MetalMine");
  ASSERT_NE(mine, nullptr);
  // Both a new building and an upgrade occupy a builder. One builder was idle before, so two more
  // jobs make the difference 1 - 2 = -1, which has to be shown as 0.
  buildings->Create(mine, Core::GridCell{40, 40}, 1, Core::ConstructionState::UnderConstruction);
  buildings->Create(mine, Core::GridCell{44, 44}, 1, Core::ConstructionState::Upgrading);
  ASSERT_GT(buildings->BuildersInUse(), buildings->BuilderCapacity());
  Refresh();
  EXPECT_EQ(Chrome().WorkSummary()->GetText(), "0 idle");
  // The expected level is taken from the building manager, so the test does not depend on the
  // level at which the shipped data starts the colony.
  EXPECT_EQ(Chrome().CommanderLevel()->GetText(), "CC " + std::to_string(buildings->CommandCenterLevel()));
}

TEST_F(CommandChromeTest, MightIsNeverNegativeAndLongTextsMayShrinkFurther) {
  struct Case {
    int64_t value;
    const char* text;
    int minimum;
  };
  // The limit of 16 counts the whole text, separators included. Twelve digits with three commas
  // make 15 characters and keep the minimum size 7; thirteen digits with four commas make 17 and
  // may shrink to 5. INT64_MAX is the longest case, with 19 digits and 6 commas.
  const std::vector<Case> cases = {
      {-5, "0", 7},
      {0, "0", 7},
      {1'234'567, "1,234,567", 7},
      {123'456'789'012, "123,456,789,012", 7},      // 15 characters
      {1'234'567'890'123, "1,234,567,890,123", 5},  // 17 characters
      {INT64_MAX, "9,223,372,036,854,775,807", 5},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Chrome().SetCommandMight(c.value);
    EXPECT_EQ(Chrome().MightValue()->GetText(), c.text);
    EXPECT_EQ(Chrome().MightValue()->ResizeTextMinSize(), c.minimum);
  }
}

TEST_F(CommandChromeTest, BalancesShowTheThemeIconOrTheSymbolAndDrawerPlatesAreTallerWithASummary) {
  Start();
  const Core::ColonyHudTheme* theme = session->Database()->ColonyHudTheme();
  for (std::string_view id : ColonyHudTables::ResourceIds) {
    SCOPED_TRACE(std::string(id));
    Engine::GameObject* cell = Find("Resource_" + std::string(id));
    ASSERT_NE(cell, nullptr);
    // The expectation is derived from the loaded theme, so the test holds whether or not the data
    // brings icons. What it fixes is that a cell has exactly one of the two: the theme's picture
    // or the drawn symbol.
    const bool themed = theme && theme->Get(id);
    EXPECT_EQ(cell->FindChild("Icon") != nullptr, themed);
    Engine::GameObject* symbol = cell->FindChild("CommandIcon");
    ASSERT_EQ(symbol != nullptr, !themed);
    if (symbol) {
      EXPECT_EQ(symbol->GetComponent<HudSymbol>()->Symbol(), id);
    }
  }

  struct Plate {
    const char* id;
    float height;
  };
  // The two taller plates leave 67 - 55 = 12 more units for the summary line under the caption.
  for (const Plate& p : {Plate{"DrawerArrow", 67}, Plate{"Nav_1", 67}, Plate{"DrawerTasks", 55}, Plate{"Events", 55},
                         Plate{"MiniGames", 55}}) {
    SCOPED_TRACE(p.id);
    Engine::GameObject* button = Find(p.id);
    ASSERT_NE(button, nullptr);
    Engine::GameObject* plate = button->FindChild("ShortcutPlate");
    ASSERT_NE(plate, nullptr);
    auto* rect = plate->GetComponent<Engine::UI::RectTransform>();
    EXPECT_FLOAT_EQ(rect->OffsetMax().y - rect->OffsetMin().y, p.height);
    // Siblings are drawn in order, so the plate must be the first child; further back in the list
    // it would cover the icon and the caption.
    EXPECT_EQ(plate->SiblingIndex(), 0);
  }
  // A floating shortcut shows only its icon.
  Engine::GameObject* mail = Find("HudMail");
  ASSERT_NE(mail, nullptr);
  EXPECT_FALSE(mail->FindChild("Caption")->ActiveSelf());
  EXPECT_EQ(mail->FindChild("ShortcutPlate"), nullptr);
}

TEST_F(CommandChromeTest, EachResourceShowsTheThemesOneSymbolInTheTopBarAndOnACostRow) {
  // The shipped data with its pictures, as the game loads it.
  Core::DataPictures::SetLoader(&AssetPictures::Load);
  Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
  // The loader is a process-wide setting and is taken out again before the first assertion can
  // leave the test, so a failed load does not leave it installed for later tests.
  Core::DataPictures::SetLoader(nullptr);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // The lookups are built while the database can still be changed; from the next line on it is
  // shared as const.
  loaded.Database->EnsureBuilt();
  const std::shared_ptr<const Core::GameDatabase> database(std::move(loaded.Database));
  const Core::ColonyHudTheme* theme = database->ColonyHudTheme();
  ASSERT_NE(theme, nullptr);
  session = QuarnHalvane::Session::GameSession::Create(database, true, "debug");
  hud = ColonyHud::Create(state, {});
  frames.Step(0.05);
  hud->Sheets().OpenSheet("Costs", [] {});
  std::vector<Core::ResourceAmount> costs;
  // The diamond is shown among the balances but has no resource definition, so it drops out here.
  // Five ids therefore give four costs, and the comparison further down leaves the diamond out of
  // the cost row too.
  for (std::string_view id : ColonyHudTables::ResourceIds)
    if (const Core::ResourceDefinition* resource = database->GetResource(id)) costs.push_back({resource, 10});
  ASSERT_EQ(costs.size(), 4u);
  ASSERT_NE(hud->Costs().BuildCostRow(*hud->Sheets().Content(), costs, false, nullptr), nullptr);
  // Gives null if the owner, the child, the image or an enabled picture is missing. The callers
  // compare addresses, so both places must show the very same sprite, not merely one that looks
  // alike.
  const auto sprite = [this](const std::string& owner, const std::string& icon) -> const Engine::Sprite* {
    Engine::GameObject* object = Find(owner);
    Engine::GameObject* child = object ? object->FindChild(icon) : nullptr;
    auto* image = child ? child->GetComponent<Engine::UI::Image>() : nullptr;
    return image && image->Enabled() ? image->GetSprite().get() : nullptr;
  };
  for (std::string_view name : ColonyHudTables::ResourceIds) {
    const std::string id(name);
    SCOPED_TRACE(id);
    const auto themed = theme->Get(id);
    ASSERT_NE(themed, nullptr) << "the theme has an icon for every resource of the top bar";
    EXPECT_EQ(sprite("Resource_" + id, "Icon"), themed.get());
    EXPECT_EQ(Find("Resource_" + id)->FindChild("CommandIcon"), nullptr);
    if (id != "diamond") {
      EXPECT_EQ(sprite("Cost:" + id, "Icon:" + id), themed.get());
    }
  }
}

// Several buttons may share one slot, such as Shop and Offers, and one slot may serve several
// buttons through its tab number. The recorded text therefore carries the argument as well as the
// slot's name.
TEST_F(CommandChromeTest, EveryButtonCallsItsSlot) {
  Start();
  std::vector<std::string> calls;
  // The name is captured by value because each recorder outlives the call that made it; the list
  // is captured by reference so that every recorder writes to the same one.
  auto record = [&calls](std::string name) { return [&calls, name] { calls.push_back(name); }; };
  CommandChrome::Actions& actions = Chrome().GetActions();
  actions.OpenProfile = record("OpenProfile");
  actions.OpenVip = record("OpenVip");
  actions.OpenResource = [&calls](const std::string& id) { calls.push_back("OpenResource " + id); };
  actions.OpenEnergy = record("OpenEnergy");
  actions.OpenPopulation = record("OpenPopulation");
  actions.OpenMail = record("OpenMail");
  actions.OpenShop = record("OpenShop");
  actions.OpenEvents = [&calls](int tab) { calls.push_back("OpenEvents " + std::to_string(tab)); };
  actions.OpenMiniGames = record("OpenMiniGames");
  actions.OpenCommandDrawer = [&calls](int tab) { calls.push_back("OpenCommandDrawer " + std::to_string(tab)); };
  actions.OpenCaptains = record("OpenCaptains");
  actions.OpenItems = record("OpenItems");
  actions.OpenAlliance = record("OpenAlliance");
  actions.OpenChat = record("OpenChat");
  hud->Context().Hooks().OpenMenu = record("OpenMenu");
  hud->Context().Hooks().OpenWorld = record("OpenWorld");
  frames.Step(0.05);  // filled slots bring their buttons alive on the next frame

  struct Case {
    const char* id;
    const char* call;
  };
  const std::vector<Case> cases = {
      {"Profile", "OpenProfile"},
      {"AvatarProfile", "OpenProfile"},
      {"ProfileVip", "OpenVip"},
      {"Resource_Metal", "OpenResource Metal"},
      {"Resource_diamond", "OpenResource diamond"},
      {"Energy", "OpenEnergy"},
      {"Population", "OpenPopulation"},
      {"HudMail", "OpenMail"},
      {"Shop", "OpenShop"},
      {"HudMenu", "OpenMenu"},
      {"Events", "OpenEvents 0"},
      {"WeeklyEvents", "OpenEvents 1"},
      {"Offers", "OpenShop"},
      {"MiniGames", "OpenMiniGames"},
      {"DrawerTasks", "OpenCommandDrawer 2"},
      {"DrawerArrow", "OpenCommandDrawer 0"},
      {"Nav_1", "OpenCommandDrawer 1"},
      {"ChatOpen", "OpenChat"},
      {"Nav_0", "OpenCaptains"},
      {"NavInventory", "OpenItems"},
      {"Nav_2", "OpenAlliance"},
      {"Nav_3", "OpenWorld"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Engine::GameObject* object = Find(c.id);
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<Engine::UI::Button>();
    ASSERT_NE(button, nullptr);
    // Cleared before each press and compared as a whole list, so a button that calls its slot
    // twice, or a second slot besides, fails.
    calls.clear();
    button->Press();
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
  }

  // Home closes the open sheet; the mail button does too before it opens the mail.
  for (const char* id : {"NavHome", "HudMail"}) {
    SCOPED_TRACE(id);
    hud->Sheets().OpenSheet("Sheet", [] {});
    ASSERT_NE(hud->Sheets().Modal(), nullptr);
    Find(id)->GetComponent<Engine::UI::Button>()->Press();
    frames.Step(0.05);
    EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  }

  // A slot that throws is logged; the button stays usable.
  actions.OpenShop = [] { throw std::runtime_error("shop down"); };
  Find("Shop")->GetComponent<Engine::UI::Button>()->Press();
  EXPECT_GE(log.Count(Engine::LogLevel::Error, "[ColonyHud] OpenShop"), 1);
  // Empty slots do nothing.
  actions = CommandChrome::Actions{};
  calls.clear();
  for (const Case& c : cases) Find(c.id)->GetComponent<Engine::UI::Button>()->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenMenu", "OpenWorld"}));
}

TEST_F(CommandChromeTest, AButtonWithAnEmptySlotIsDrawnDisabledIgnoresTapsAndWakesWhenFilled) {
  Start();
  // These two belong to the HUD's hooks and not to the chrome's actions, so they are emptied
  // separately; the frame after them lets the buttons follow.
  hud->Context().Hooks().OpenMenu = nullptr;
  hud->Context().Hooks().OpenWorld = nullptr;
  frames.Step(0.05);
  // A button without a canvas group counts as fully opaque, since it may never have been faded. A
  // missing object is reported and read as not interactable, so the check fails without a null
  // access.
  const auto look = [this](const char* id) {
    Engine::GameObject* object = Find(id);
    EXPECT_NE(object, nullptr) << id;
    auto* group = object ? object->GetComponent<Engine::UI::CanvasGroup>() : nullptr;
    return std::pair{object && object->GetComponent<Engine::UI::Button>()->IsInteractable(),
                     group ? group->Alpha() : 1.0f};
  };
  // Every button of the chrome but home and the chat channel calls a slot nobody filled yet.
  for (const char* id : {"Profile",     "AvatarProfile", "ProfileVip", "Resource_Metal", "Resource_diamond",
                         "Energy",      "Population",    "HudMail",    "Shop",           "HudMenu",
                         "Events",      "WeeklyEvents",  "Offers",     "MiniGames",      "DrawerTasks",
                         "DrawerArrow", "Nav_1",         "ChatOpen",   "Nav_0",          "NavInventory",
                         "Nav_2",       "Nav_3"}) {
    SCOPED_TRACE(id);
    const auto [interactable, alpha] = look(id);
    EXPECT_FALSE(interactable);
    EXPECT_FLOAT_EQ(alpha, ActionSlotGate::EmptyAlpha);
  }
  for (const char* id : {"NavHome", "ChatChannel"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(look(id), (std::pair{true, 1.0f}));
  }

  // A tap on a disabled button reaches nothing, not even the sheet it would close first.
  int shops = 0;
  // The open sheet is the witness: the mail button closes a sheet before it opens the mail, so a
  // sheet that is still there shows that not even the first step ran. Both ways in are tried, a
  // direct press and a click through the UI.
  hud->Sheets().OpenSheet("Sheet", [] {});
  Testing::UiDriver ui{frames};
  EXPECT_FALSE(Find("HudMail")->GetComponent<Engine::UI::Button>()->Press());
  ui.Click(*Find("Shop"));
  frames.Step(0.05);
  EXPECT_NE(hud->Sheets().Modal(), nullptr);
  hud->Sheets().CloseSheet();
  frames.Step(0.05);

  // Filling a slot wakes the buttons that call it, and only those.
  Chrome().GetActions().OpenShop = [&shops] { ++shops; };
  hud->Context().Hooks().OpenWorld = [] {};
  frames.Step(0.05);
  for (const char* id : {"Shop", "Offers", "Nav_3"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(look(id), (std::pair{true, 1.0f}));
  }
  // Events stays dead because its own slot is still empty; waking goes by slot, not for the whole
  // chrome at once.
  EXPECT_FALSE(look("Events").first);
  EXPECT_TRUE(ui.Click(*Find("Shop")));
  EXPECT_EQ(shops, 1);
  // Emptied again, it goes back to disabled.
  Chrome().GetActions().OpenShop = nullptr;
  frames.Step(0.05);
  EXPECT_EQ(look("Shop"), (std::pair{false, ActionSlotGate::EmptyAlpha}));
}

TEST_F(CommandChromeTest, TheAvatarShowsASquareCutOfThePortraitOrOnlyItsFrame) {
  Start();
  Engine::GameObject* shipped = Find("AvatarProfile");
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(shipped->FindChild("Avatar"), nullptr);  // the shipped data has no portrait for it
  EXPECT_NE(shipped->FindChild("Frame"), nullptr);

  // The second HUD gets a frame driver of its own, and its database holds nothing but one captain
  // with a portrait.
  Testing::FrameDriver runtime;
  auto database = std::make_shared<Core::GameDatabase>();
  auto catalog = std::make_unique<Core::CaptainPresentationCatalog>();
  Core::CaptainPresentationCatalog::Entry face;
  face.id = "CAP_B01";
  auto sprite = std::make_shared<Engine::Sprite>();
  // Deliberately not square. On a square picture the cut's width and height would be equal
  // fractions, and a missing correction for the picture's shape would go unnoticed.
  sprite->textureSize = {200, 400};
  face.portrait = sprite;
  catalog->entries.push_back(face);
  database->SetCaptainPresentation(std::move(catalog));
  QuarnHalvane::Session::GameSession::Create(database, true, "debug");
  ColonyHud* other = ColonyHud::Create(state, {});
  runtime.Step(0.05);
  Testing::UiDriver ui{runtime};
  Engine::GameObject* avatar = ui.FindByName("Avatar");
  ASSERT_NE(avatar, nullptr);
  auto* image = avatar->GetComponent<Engine::UI::RawImage>();
  ASSERT_NE(image, nullptr);
  // w = 0.44 × 400 ÷ 200: as wide a cut as it is high on the picture.
  EXPECT_FLOAT_EQ(image->UvRect().width, 0.88f);
  // Half the width is taken off the centre at 0.49, so the cut runs from 0.05 to 0.93. In pixels
  // it is 0.88 × 200 = 176 wide and 0.44 × 400 = 176 high, a square that stays inside the picture.
  EXPECT_FLOAT_EQ(image->UvRect().x, 0.49f - 0.44f);
  EXPECT_FLOAT_EQ(image->UvRect().y, 0.46f);
  EXPECT_FLOAT_EQ(image->UvRect().height, 0.44f);
  // The picture must not catch taps, or the profile button that carries it would not receive them.
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_TRUE(other->Built());
}

TEST_F(CommandChromeTest, AShortcutGridPutsTwoButtonsARowInTheOpenSheet) {
  Start();
  std::vector<std::string> tapped;
  std::vector<CommandChrome::ShortcutEntry> entries;
  for (const char* id : {"A", "B", "C"})
    entries.push_back({id, std::string("Title ") + id, "mail", [&tapped, id] { tapped.push_back(id); }});
  Chrome().ShortcutGrid(entries);  // no open sheet: nothing
  EXPECT_EQ(Find("ShortcutRow"), nullptr);

  hud->Sheets().OpenSheet("Grid", [] {});
  Chrome().ShortcutGrid(entries);
  Engine::UI::RectTransform* content = hud->Sheets().Content();
  ASSERT_NE(content, nullptr);
  std::vector<int> perRow;
  for (size_t i = 0; i < content->GetGameObject().ChildCount(); ++i) {
    const Engine::GameObject* child = content->GetGameObject().Child(i);
    // The sheet's content may hold other children too, so only the rows are counted. Three entries
    // make a full row of two and a last row with one.
    if (child->Name() == "ShortcutRow") perRow.push_back(static_cast<int>(child->ChildCount()));
  }
  EXPECT_EQ(perRow, (std::vector<int>{2, 1}));
  Engine::GameObject* c = Find("C");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->FindChild("Icon"), nullptr);
  c->GetComponent<Engine::UI::Button>()->Press();
  EXPECT_EQ(tapped, std::vector<std::string>{"C"});
}

// What a text's laid-out glyphs cover, in world units: from the top of the font's ascent over
// the first line to the bottom of its descent under the last one.
Engine::Rect InkBox(Engine::UI::Text& text) {
  // Measures what is drawn and not the text's rectangle, because glyphs can run over the edges of
  // their box. The result is empty when there are no glyphs or no font, and an empty box overlaps
  // nothing, so a caller has to check for that itself.
  const Engine::TextLayoutResult laid = text.LayoutGlyphs();
  Engine::Rect box{};
  if (laid.glyphs.empty() || !text.GetFont()) return box;
  const Engine::LineMetrics line = text.GetFont()->Line(laid.pixelSize, text.GetFontStyle());
  // Glyph positions are in the text's local units, while the line metrics are in pixels of the
  // size the text was laid out at. Dividing by this factor brings them together: a font of size 10
  // laid out at 20 pixels gives 2, so an ascent of 18 pixels is 9 units.
  const float scale = static_cast<float>(laid.pixelSize) / static_cast<float>(laid.fontSize);
  float left = laid.glyphs.front().origin.x, right = left;
  float top = laid.glyphs.front().origin.y, bottom = top;
  for (const Engine::PositionedGlyph& g : laid.glyphs) {
    left = std::min(left, g.origin.x);
    right = std::max(right, g.origin.x + g.advance);
    // The y axis points up, so the first line has the greatest baseline and the last line the
    // smallest.
    top = std::max(top, g.origin.y);
    bottom = std::min(bottom, g.origin.y);
  }
  Engine::UI::RectTransform& rect = *text.GetRectTransform();
  // The descent is added and not subtracted: it is a negative value that reaches below the
  // baseline.
  const Engine::Vector2 low = rect.LocalToWorldPoint({left, bottom + line.descent / scale});
  const Engine::Vector2 high = rect.LocalToWorldPoint({right, top + line.ascent / scale});
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: a box ending
  // at y = 10 clears a row that starts at y = 10.
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

std::string Describe(const Engine::Rect& r) {
  return "(" + std::to_string(r.XMin()) + ", " + std::to_string(r.YMin()) + ")-(" + std::to_string(r.XMax()) + ", " +
         std::to_string(r.YMax()) + ")";
}

// The balances sit on the energy row: neither their boxes nor their glyphs may reach into it, or
// the row's button draws over the lower half of the digits.
TEST_F(CommandChromeTest, TheBalancesClearTheEnergyRow) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Start(english);
    Refresh();
    frames.Step(0.05);
    Engine::GameObject* energy = Find("Energy");
    Engine::GameObject* track = Find("EnergyTrack");
    ASSERT_NE(energy, nullptr);
    ASSERT_NE(track, nullptr);
    const Engine::Rect row = energy->GetComponent<Engine::UI::RectTransform>()->WorldRect();
    const Engine::Rect bar = track->GetComponent<Engine::UI::RectTransform>()->WorldRect();
    ASSERT_EQ(Chrome().Amounts().size(), ColonyHudTables::ResourceIds.size());
    for (Engine::UI::Text* amount : Chrome().Amounts()) {
      ASSERT_NE(amount, nullptr);
      SCOPED_TRACE(amount->GetText());
      const Engine::Rect box = amount->GetRectTransform()->WorldRect();
      const Engine::Rect ink = InkBox(*amount);
      // Guards the checks below: a text with no glyphs has an empty box and would pass them
      // without proving anything.
      EXPECT_GT(ink.height, 0);
      EXPECT_FALSE(Overlap(box, row)) << Describe(box) << " against " << Describe(row);
      EXPECT_FALSE(Overlap(ink, row)) << Describe(ink) << " against " << Describe(row);
      EXPECT_FALSE(Overlap(ink, bar)) << Describe(ink) << " against " << Describe(bar);
      EXPECT_EQ(amount->VisibleText(), amount->GetText());
    }
  }
}

// Every icon the chrome shows without a picture of the icon set must be a drawing of its own:
// the fallback sheet, or two names sharing one drawing, makes the shortcuts indistinguishable.
TEST_F(CommandChromeTest, EveryChromeIconHasADrawingOfItsOwn) {
  Start();
  std::map<std::string, std::string> drawingOf;  // drawing → the first symbol showing it
  for (HudSymbol* icon : hud->GetGameObject().GetComponentsInChildren<HudSymbol>()) {
    const std::string& symbol = icon->Symbol();
    // Symbols with a picture in the icon set are never drawn by hand, so they cannot clash here.
    if (QuarnHudArt::Get(symbol)) continue;
    SCOPED_TRACE(symbol);
    const std::string drawing(HudSymbolDrawing::DrawingName(symbol));
    EXPECT_FALSE(drawing.empty()) << "draws the fallback sheet";
    // An existing entry is not overwritten, so the map keeps the first symbol seen for a drawing.
    // The same symbol may appear on several buttons; only a different one with the same drawing is
    // a failure.
    const auto [seen, fresh] = drawingOf.emplace(drawing, symbol);
    if (!fresh) {
      EXPECT_EQ(seen->second, symbol) << "shares its drawing";
    }
  }
  // Without this list the loop above would also pass if an icon were missing from the chrome
  // altogether. Each of these must be on show as a drawing or have a picture.
  for (const char* expected :
       {"Metal", "Ionex", "EnergyCrystal", "population", "vip", "tasks", "events", "weekly", "minigames"}) {
    bool shown = false;
    for (const auto& [drawing, symbol] : drawingOf) shown = shown || symbol == expected;
    EXPECT_TRUE(shown || QuarnHudArt::Get(expected)) << expected;
  }
}

// Shortcut captions read whole and stay on what they label: a glass caption on its plate, a
// navigation caption on its button.
TEST_F(CommandChromeTest, ShortcutCaptionsShowWholeOnTheirPlatesAndButtons) {
  struct Holder {
    const char* button;
    const char* within;  // the child the caption's glyphs must stay inside; empty: the button
  };
  const std::vector<Holder> holders = {
      {"Events", "ShortcutPlate"},
      {"WeeklyEvents", "ShortcutPlate"},
      {"Offers", "ShortcutPlate"},
      {"MiniGames", "ShortcutPlate"},
      {"DrawerTasks", "ShortcutPlate"},
      {"DrawerArrow", "ShortcutPlate"},
      {"Nav_1", "ShortcutPlate"},
      {"NavHome", ""},
      {"Nav_0", ""},
      {"NavInventory", ""},
      {"Nav_2", ""},
      {"Nav_3", ""},
  };
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Start(english);
    for (const Holder& h : holders) {
      SCOPED_TRACE(h.button);
      Engine::GameObject* button = Find(h.button);
      ASSERT_NE(button, nullptr);
      Engine::GameObject* holder = *h.within ? button->FindChild(h.within) : button;
      ASSERT_NE(holder, nullptr);
      Engine::GameObject* captionObject = button->FindChild("Caption");
      ASSERT_NE(captionObject, nullptr);
      auto* caption = captionObject->GetComponent<Engine::UI::Text>();
      ASSERT_FALSE(caption->GetText().empty());
      // A caption cut short to fit its box would still lie inside the bounds below, so wholeness
      // and the single line are checked first.
      EXPECT_EQ(caption->VisibleText(), caption->GetText());
      EXPECT_EQ(caption->LayoutGlyphs().lineCount, 1);
      // The box uses the font's full ascent and descent, so the bounds must hold room for tall
      // letters and descenders even when the caption has none.
      const Engine::Rect ink = InkBox(*caption);
      const Engine::Rect bounds = holder->GetComponent<Engine::UI::RectTransform>()->WorldRect();
      EXPECT_GE(ink.XMin(), bounds.XMin()) << Describe(ink) << " in " << Describe(bounds);
      EXPECT_LE(ink.XMax(), bounds.XMax()) << Describe(ink) << " in " << Describe(bounds);
      EXPECT_GE(ink.YMin(), bounds.YMin()) << Describe(ink) << " in " << Describe(bounds);
      EXPECT_LE(ink.YMax(), bounds.YMax()) << Describe(ink) << " in " << Describe(bounds);
    }
  }
}

// The pictures people review: the chrome over the colony in both languages.
TEST_F(CommandChromeTest, TheChromeDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::FrameDriver runtime;
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    auto* colony = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* built = ColonyHud::Create(state, {});
    built->SetRemote(&client);
    client.view.emplace();
    client.view->Profile.emplace();
    client.view->Profile->DisplayName = "Ayşe Yıldız";
    client.view->Progress.emplace();
    client.view->Progress->Vip = 3;
    client.AddRewardMail("a");
    client.AddRewardMail("b");
    // The port gives only two slots, yet the summary still reads out of five: the total is the
    // fixed number of march slots. Only the Outbound one counts, hence the 1 / 5 looked for below.
    built->Chrome().GetSources().MarchSlotStates = [] {
      return std::vector<FleetSlotState>{FleetSlotState::Outbound, FleetSlotState::Allocated};
    };
    built->Chrome().GetSources().ReadyGrowthRows = [] { return int64_t{4}; };
    // Nothing calls a refresh here; the stepped frames alone have to bring the ports' and the
    // client's values onto the screen.
    runtime.StepFrames(2, 0.3);
    ASSERT_TRUE(colony->IsReady());
    Testing::UiDriver ui{runtime};
    const std::string suffix = english ? "en" : "tr";
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("command_chrome_" + suffix + ".png").string()).ok);
    const Engine::Image picture = ui.RenderPixels();
    ASSERT_EQ(picture.width, 390);
    ASSERT_EQ(picture.height, 844);
    EXPECT_NE(ui.FindByText(english ? "Events" : "Etkinlikler"), nullptr);
    EXPECT_NE(ui.FindByText(english ? "Captains" : "Kaptanlar"), nullptr);
    EXPECT_NE(ui.FindByText("1 / 5"), nullptr);
    EXPECT_NE(ui.FindByText("2"), nullptr);  // the mail badge
    // Each language groups thousands its own way, on the balances and in the might.
    std::vector<std::string> balances;
    for (Engine::UI::Text* amount : built->Chrome().Amounts()) balances.push_back(amount ? amount->GetText() : "");
    const std::vector<std::string> expected = english ? std::vector<std::string>{"2,000", "800", "1,500", "300", "100"}
                                                      : std::vector<std::string>{"2.000", "800", "1.500", "300", "100"};
    EXPECT_EQ(balances, expected);
    EXPECT_NE(ui.FindByText(english ? "2,000" : "2.000"), nullptr);
    EXPECT_EQ(ui.FindByText(english ? "2.000" : "2,000"), nullptr);
    // Counts the pixels with all three channels above the limit, which finds white and grey but
    // not strong colours: the chrome's green has a red part of 0.25, about 64 of 255, and stays
    // below even the limit of 70. Rows run from the top of the picture, and the right and bottom
    // edges are not included.
    auto brighter = [&picture](int left, int top, int right, int bottom, int above) {
      int found = 0;
      for (int row = top; row < bottom; ++row)
        for (int x = left; x < right; ++x) {
          const Engine::Color32 p = picture.At(x, row);
          found += p.r > above && p.g > above && p.b > above ? 1 : 0;
        }
      return found;
    };
    auto bright = [&brighter](int left, int top, int right, int bottom) {
      return brighter(left, top, right, bottom, 170);
    };
    EXPECT_GT(bright(0, 844 - 30, 78, 844), 10);  // home's caption
    // The shortcuts call slots nothing has filled yet: faded, yet their captions still read.
    EXPECT_GT(brighter(78, 844 - 30, 390, 844, 70), 40);  // the other navigation captions
    EXPECT_GT(brighter(0, 200, 56, 380, 70), 20);         // the left column's captions and counts
    EXPECT_GT(brighter(323, 200, 390, 440, 70), 20);      // the right column's captions
    // The other half of the fading: the captions pass 70 but nothing in the column may pass 170,
    // or the buttons would look usable.
    EXPECT_EQ(bright(0, 200, 56, 380), 0);
    EXPECT_EQ(brighter(60, 460, 320, 700, 70), 0);  // the colony's own space
  }
}

// The level plates over the colony keep clear of the shortcut columns by these areas, in screen
// pixels (two a unit here): each encloses exactly its group's buttons that show, and a rebuilt
// HUD gives its new buttons'.
TEST_F(CommandChromeTest, TheShortcutAreasEncloseEachGroupsShownButtonsInPixels) {
  // Twice the phone's size in both directions, set before the HUD is built so that one canvas unit
  // covers two pixels. At a scale of 1, areas given in units by mistake would pass unnoticed.
  Engine::UI::Canvas::SetScreenSize({780, 1688});
  Start(false);
  const auto pixels = [this](std::string_view name) {
    Engine::GameObject* button = Find(name);
    EXPECT_NE(button, nullptr) << name;
    if (!button) return Engine::Rect();
    const auto* rect = button->GetComponent<Engine::UI::RectTransform>();
    const Engine::Rect own = rect->WorldRect();
    const float scale = rect->CanvasScaleFactor();
    EXPECT_EQ(scale, 2);
    return Engine::Rect(own.x * scale, own.y * scale, own.width * scale, own.height * scale);
  };
  // Grows one rectangle over the named buttons by taking the smallest and greatest edges. It needs
  // at least one name, since an empty list leaves nothing to return.
  const auto around = [&pixels](std::initializer_list<std::string_view> names) {
    std::optional<Engine::Rect> area;
    for (std::string_view name : names) {
      const Engine::Rect r = pixels(name);
      area = !area ? r
                   : Engine::Rect::MinMaxRect(std::min(area->XMin(), r.XMin()), std::min(area->YMin(), r.YMin()),
                                              std::max(area->XMax(), r.XMax()), std::max(area->YMax(), r.YMax()));
    }
    return *area;
  };
  // The order is part of the contract: left column, right column, floating row. The buttons are
  // looked up again at each call, so the same function serves before and after the rebuild.
  const auto expected = [&around](bool fleetShown) {
    return std::vector<Engine::Rect>{
        fleetShown ? around({"DrawerTasks", "DrawerArrow", "Nav_1"}) : around({"DrawerTasks", "DrawerArrow"}),
        around({"Events", "WeeklyEvents", "Offers", "MiniGames"}),
        around({"HudMail", "Shop", "HudMenu"}),
    };
  };
  const std::vector<Engine::Rect> areas = Chrome().ShortcutAreas();
  ASSERT_EQ(areas, expected(true));
  // A quarter of the width is 195 pixels and three quarters is 585, so each column must stay in
  // its outer quarter.
  EXPECT_LT(areas[0].XMax(), 780 / 4) << "the left column stands at the left edge";
  EXPECT_GT(areas[1].XMin(), 780 * 3 / 4) << "the right column at the right edge";
  EXPECT_FALSE(Overlap(areas[1], areas[2])) << "the floating row stands above the right column";

  Find("Nav_1")->SetActive(false);
  EXPECT_EQ(Chrome().ShortcutAreas(), expected(false)) << "a hidden button takes no room";
  // The language switch rebuilds the HUD, so the button hidden above is replaced by a new one that
  // shows. The areas must come from the new buttons; ones kept from before the switch would give
  // stale or missing rectangles.
  hud->SetEnglish(true);
  frames.Step(0.05);
  EXPECT_EQ(Chrome().ShortcutAreas(), expected(true)) << "the rebuilt HUD's buttons";
  // The screen size is shared beyond this test, so the phone's own size is put back.
  Engine::UI::Canvas::SetScreenSize({390, 844});
}

}  // namespace
}  // namespace QuarnHalvane::UI
