/*
 * Checks the fill arithmetic directly, then the editor sheet by opening it through the HUD's
 * hooks, pressing its buttons and comparing the drawn texts with the session's data. Begin has to
 * come before Open, as it builds the HUD and puts a known reserve and captain roster into the
 * session. A change draws the sheet again, so the helpers find rows, cards and buttons by name at
 * the moment they are needed. Those object names and captions are therefore a contract with the
 * editor: renaming one there breaks tests here.
 */
#include "ui/screens/fleets/fleet_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "defence/garrison_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/fleets/fleet_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::SheetPage;

// A missing text component gives a marker instead of a crash, so the failed comparison shows what
// was absent.
std::string TextOf(Engine::GameObject& object) {
  const auto* text = object.GetComponent<Engine::UI::Text>();
  return text ? text->GetText() : "<no text>";
}

// The free tonnage is divided by the hull weight, rounded down and limited by the ready count.
// With 13 ready, 100 - 85 leaves 15 free; at 10 a hull that is 1.5, so 1 is added.
TEST(FleetEditorFillTest, FillTakesWhatTheFreeTonnageHoldsOfTheReadyOnes) {
  // Comparisons with a NaN are false, so a check such as `weight <= 0` alone does not catch it;
  // the table therefore holds it beside the infinite and negative weights.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    int32_t ready;
    double capacity, used, perHull;
    // In the last row 1e300 / 1e-300 overflows to infinity, so the limit by the ready count has to
    // come before the conversion to 32 bits. A weight of zero gives all 13 even with 100 of 100
    // used, while a negative one gives none.
    int32_t fill;
  } cases[] = {
      {"room for all", 5, 100, 0, 10, 5},
      {"room for some", 13, 100, 0, 10, 10},
      {"a partial hull does not fit", 13, 100, 85, 10, 1},
      {"no room", 13, 100, 100, 10, 0},
      {"over capacity", 13, 100, 120, 10, 0},
      {"nothing ready", 0, 100, 0, 10, 0},
      {"a hull that weighs nothing", 13, 100, 100, 0, 13},
      {"a weight that is not a number", 13, 100, 0, nan, 0},
      {"an endless weight", 13, 100, 0, inf, 0},
      {"a negative weight", 13, 100, 0, -2, 0},
      {"more room than 32 bits of hulls", 7, 1e300, 0, 1e-300, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FleetEditor::FillCount(c.ready, c.capacity, c.used, c.perHull), c.fill) << c.what;
}

// A new colony with raiders and guardians in reserve and three captains, two on the active
// roster, with the fleet sheets alone.
class FleetEditorTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  FleetEditorTest() : OfflineHud(FleetScreens::Rows()) {}

  // With `configured` a server is set up, and march slot changes go out as commands instead of
  // being applied here. A failed ASSERT leaves only this function, not the test that called it.
  void Begin(bool english = true, bool configured = false) {
    ASSERT_TRUE(StartHud(frames, english, configured));
    Core::FleetSaveData& fleet = *session->Fleet();
    // The starting stock is replaced so that the counts the tests compare are exact. The raiders
    // must stay first, as some tests change them through Inventory[0].
    fleet.Inventory.clear();
    fleet.Inventory.push_back({"Unit_Raider", 1, 13, 0, std::nullopt});
    fleet.Inventory.push_back({"Unit_Guardian", 1, 4, 0, std::nullopt});
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    roster.ActiveRoster.clear();
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 1;
      roster.Owned.push_back(captain);
    }
    // CAP_B03 is owned but left out on purpose: it is the captain whose card reads "Outside active
    // roster".
    roster.ActiveRoster = {"CAP_B01", "CAP_B02"};
  }
  void TearDown() override {
    if (hud) End(frames);
  }

  // An empty `back` gives a sheet without the ReturnDispatch button. The frame step lets the HUD
  // run once before a test reads the page.
  void Open(int32_t index, bool garrison = false, std::function<void()> back = {}) {
    hud->Context().HooksOf<HubHooks>().OpenFleetEditor(index, garrison, std::string(), std::move(back));
    frames.Step(0.05);
  }
  Engine::GameObject* Find(const std::string& name) { return Page().Find(name); }
  std::string Text(const std::string& name, const std::string& child) {
    Engine::GameObject* row = Find(name);
    Engine::GameObject* found = row ? SheetPage::FindUnder(*row, child) : nullptr;
    return found ? TextOf(*found) : "<none>";
  }
  // Builds the row's object name from unit and tier, for example "FleetUnit:Unit_Raider:T1".
  static std::string Row(const std::string& unit, int32_t tier = 1) {
    return "FleetUnit:" + unit + ":T" + std::to_string(tier);
  }
  // Null when the row, its "Change" group or the named button is missing, which Press then reports
  // as false.
  Engine::UI::Button* Change(const std::string& row, const std::string& which) {
    Engine::GameObject* found = Find(row);
    Engine::GameObject* change = found ? found->FindChild("Change") : nullptr;
    Engine::GameObject* button = change ? change->FindChild(which) : nullptr;
    return button ? button->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // The click event is raised directly, without pointer input, so the Interactable check is what
  // keeps a disabled button from counting as pressed. True means the click was delivered, not that
  // the fleet rules accepted the change. Look buttons up again afterwards, as the sheet may have
  // been redrawn.
  bool Press(Engine::UI::Button* button) {
    if (!button || !button->Interactable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  bool Press(const std::string& row, const std::string& which) { return Press(Change(row, which)); }
  // The slot's lines as (unit, tier, healthy count).
  std::vector<std::tuple<std::string, int32_t, int32_t>> Lines(int32_t index) {
    // Keeps the slot's own order, which the order test compares. The index must be that of an
    // existing slot.
    std::vector<std::tuple<std::string, int32_t, int32_t>> lines;
    for (const Core::FleetUnitEntry& entry : session->Fleets()->Slot(index)->Entries)
      lines.emplace_back(entry.UnitId.value_or(""), entry.Tier, entry.HealthyCount);
    return lines;
  }
  // Takes the first child of the content named "Paragraph", so it relies on the notice standing
  // above any other paragraph of the sheet.
  std::string Notice() {
    Engine::GameObject* content = Find("Content");
    for (size_t i = 0; content && i < content->ChildCount(); ++i)
      if (Engine::GameObject* child = content->Child(i); child->Name() == "Paragraph") return TextOf(*child);
    return "<none>";
  }
  // A captain card of the picker and its caption.
  Engine::UI::Button* Card(const std::string& id) {
    Engine::GameObject* card = Find("FleetCaptainChoice207Roster:" + id);
    return card ? card->GetComponent<Engine::UI::Button>() : nullptr;
  }
  std::string CardState(const std::string& id) {
    Engine::GameObject* card = Find("FleetCaptainChoice207Roster:" + id);
    Engine::GameObject* state = card ? card->FindChild("Availability") : nullptr;
    return state ? TextOf(*state) : "<none>";
  }
  // Choosing takes two presses: the card, then the picker's Confirm. Confirm is looked up only
  // after the first press, so that it belongs to the page as it stands then.
  bool Choose(const std::string& id) {
    if (!Press(Card(id))) return false;
    Engine::GameObject* confirm = Find("FleetCaptainChoice207");
    confirm = confirm ? SheetPage::FindUnder(*confirm, "Confirm") : nullptr;
    return Press(confirm ? confirm->GetComponent<Engine::UI::Button>() : nullptr);
  }

  // Members of this class are destroyed before the OfflineHud base, so End, which takes the
  // driver, has to run in TearDown at the latest.
  Testing::FrameDriver frames;
};

// Slots count from zero and titles from one, so slot 0 is "Fleet 1". Nothing is assigned yet, and
// the full reserve of 13 and 4 shows as ready.
TEST_F(FleetEditorTest, EveryReadyUnitShowsWithItsCountAndTheButtonsItAllows) {
  Begin();
  Open(0);
  EXPECT_EQ(Title(), "Fleet 1");
  EXPECT_EQ(Text(Row("Unit_Raider"), "Ready"), "Ready reserve: 13");
  EXPECT_EQ(Text(Row("Unit_Raider"), "Count"), "0");
  EXPECT_EQ(Text(Row("Unit_Guardian"), "Ready"), "Ready reserve: 4");
  ASSERT_NE(Change(Row("Unit_Raider"), "Minus"), nullptr);
  EXPECT_FALSE(Change(Row("Unit_Raider"), "Minus")->Interactable()) << "nothing to take out";
  EXPECT_TRUE(Change(Row("Unit_Raider"), "Plus")->Interactable());
  EXPECT_TRUE(Change(Row("Unit_Raider"), "Fill")->Interactable());
  EXPECT_NE(Find("DutyRoster"), nullptr);
  EXPECT_NE(Find("ReleaseUnits"), nullptr);
  EXPECT_EQ(Find("ReturnDispatch"), nullptr) << "no way back given";
}

TEST_F(FleetEditorTest, UnitChangesKeepTheirOrderRulesAndSave) {
  Begin();
  Open(1);
  // The steps share one slot, so each expects the lines the one before it left. A changed line is
  // taken out and added at the end: the raiders go from first with 1 to last with 2.
  struct Step {
    const char* what;
    const char* unit;
    const char* button;
    std::vector<std::tuple<std::string, int32_t, int32_t>> lines;
  } steps[] = {
      {"a first line", "Unit_Raider", "Plus", {{"Unit_Raider", 1, 1}}},
      {"a second unit adds a second line", "Unit_Guardian", "Plus", {{"Unit_Raider", 1, 1}, {"Unit_Guardian", 1, 1}}},
      {"a changed line moves to the end", "Unit_Raider", "Plus", {{"Unit_Guardian", 1, 1}, {"Unit_Raider", 1, 2}}},
      {"taking the last one out drops the line", "Unit_Guardian", "Minus", {{"Unit_Raider", 1, 2}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(Press(Row(step.unit), step.button));
    EXPECT_EQ(Lines(1), step.lines);
    EXPECT_EQ(Notice(), "Saved.");
  }
  EXPECT_EQ(Text(Row("Unit_Raider"), "Count"), "2");
  // Two of the 13 raiders are in the slot, which leaves 11.
  EXPECT_EQ(Text(Row("Unit_Raider"), "Ready"), "Ready reserve: 11");
}

TEST_F(FleetEditorTest, FillAddsWhatFitsAndIsOffWithoutRoom) {
  Begin();
  Fleets::FleetAllocationService& fleets = *session->Fleets();
  // So large a stock makes the tonnage the limit instead of the ready count. It is set before
  // Open, so the first drawing already counts with it.
  session->Fleet()->Inventory[0].ReadyCount = 100'000;
  Open(0);
  ASSERT_TRUE(Press(Row("Unit_Raider"), "Fill"));
  const double capacity = fleets.MarchCapacity();
  const double used = fleets.TonnageOf(0);
  ASSERT_FALSE(Lines(0).empty());
  EXPECT_LE(used, capacity);
  // One hull's weight is measured through the service, so the test holds no tonnage number of its
  // own and stands when the unit's weight changes.
  Core::FleetUnitEntry one;
  one.UnitId = "Unit_Raider";
  one.HealthyCount = 1;
  const double hull = fleets.TonnageOf(std::span<const Core::FleetUnitEntry>(&one, 1));
  EXPECT_GT(used + hull, capacity) << "one more would not fit";
  EXPECT_FALSE(Change(Row("Unit_Raider"), "Fill")->Interactable());
  const auto before = Lines(0);
  // Fill goes off without room, but Plus does not: the press reaches the fleet rules, whose
  // refusal comes back as the notice and leaves the lines as they were.
  ASSERT_TRUE(Press(Row("Unit_Raider"), "Plus")) << "+1 stays pressable while units are ready";
  EXPECT_EQ(Notice(), "Insufficient tonnage capacity.");
  EXPECT_EQ(Lines(0), before);
}

TEST_F(FleetEditorTest, CaptainStatesFollowTheRulesOfAFleet) {
  Begin();
  // CAP_B02 has to be on slot 1 before the sheet opens, or its card on slot 0 would not read "On
  // another duty".
  session->Fleets()->TrySetComposition(1, std::vector<Fleets::FleetUnitRequest>{{"Unit_Raider", 1, 1}});
  session->Fleets()->TryAssignCaptain(1, "CAP_B02");
  Open(0);
  EXPECT_EQ(CardState("CAP_B01"), "Available");
  EXPECT_EQ(CardState("CAP_B02"), "On another duty");
  EXPECT_EQ(CardState("CAP_B03"), "Outside active roster");
  // Slot 0 has no units here and still takes a captain, unlike the garrison, which must be manned
  // first.
  ASSERT_TRUE(Choose("CAP_B01"));
  EXPECT_EQ(session->Fleets()->Slot(0)->AssignedCaptainId, "CAP_B01");
  EXPECT_EQ(Notice(), "Saved.");
  EXPECT_EQ(CardState("CAP_B01"), "Assigned · remove");
  ASSERT_TRUE(Choose("CAP_B01"));
  EXPECT_FALSE(session->Fleets()->Slot(0)->AssignedCaptainId.has_value()) << "choosing the assigned one removes it";
}

TEST_F(FleetEditorTest, AFleetCarryingCargoOffersNoCaptain) {
  Begin();
  session->Fleets()->TrySetComposition(0, std::vector<Fleets::FleetUnitRequest>{{"Unit_Raider", 1, 1}});
  // Cargo outranks the other reasons: even CAP_B03, outside the active roster, shows the cargo
  // caption.
  session->Fleets()->Slot(0)->Cargo = Core::FleetCargo{5, 0};
  Open(0);
  for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03"}) {
    EXPECT_EQ(CardState(id), "Unload cargo first") << id;
    EXPECT_FALSE(Card(id)->Interactable()) << id;
  }
}

TEST_F(FleetEditorTest, TheGarrisonOffersCaptainsOnlyWhenManned) {
  Begin();
  Open(0, true);
  EXPECT_EQ(Title(), "Garrison");
  EXPECT_EQ(CardState("CAP_B01"), "Assign units first");
  EXPECT_FALSE(Card("CAP_B01")->Interactable());
  // The first unit turns the cards from "Assign units first" to "Available" in the redrawn sheet,
  // so the card is looked up again before it is chosen.
  ASSERT_TRUE(Press(Row("Unit_Guardian"), "Plus"));
  ASSERT_EQ(session->Garrison()->Entries().size(), 1u);
  EXPECT_EQ(CardState("CAP_B01"), "Available");
  ASSERT_TRUE(Choose("CAP_B01"));
  EXPECT_EQ(session->Garrison()->Captains(), std::vector<std::string>{"CAP_B01"});
  ASSERT_TRUE(Press(dynamic_cast<Engine::UI::Button*>(Find("ReleaseUnits")->GetComponent<Engine::UI::Button>())));
  EXPECT_TRUE(session->Garrison()->IsEmpty());
  EXPECT_TRUE(session->Garrison()->Captains().empty()) << "an emptied garrison dismisses its captains";
}

TEST_F(FleetEditorTest, AConfiguredServerTakesFleetChangesButNeverTheGarrisons) {
  Begin(true, true);
  // The garrison comes first, while the command list is still empty, so the single command counted
  // later can only be the fleet's.
  Open(0, true);
  ASSERT_TRUE(Press(Row("Unit_Guardian"), "Plus"));
  EXPECT_TRUE(client.colonyCommands.empty());
  EXPECT_EQ(session->Garrison()->Entries().size(), 1u);
  EXPECT_EQ(Notice(), "Saved.");
  Open(0);
  ASSERT_TRUE(Press(Row("Unit_Raider"), "Plus"));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "fleet-composition");
  // The comparison is on the written text, so the key order counts too. The slot is sent counting
  // from zero.
  EXPECT_EQ(Engine::Json::WriteCompact(client.colonyCommands[0].values),
            R"({"slot":0,"entries":[{"unit":"Unit_Raider","tier":1,"count":1}]})");
  EXPECT_TRUE(Lines(0).empty()) << "the server applies it, not the sheet";
}

TEST_F(FleetEditorTest, ASlotAwayOrOutsideTheSlotsOffersNoEdit) {
  Begin();
  // The state is set straight in the slot, before Open. The sheet still opens with its title, only
  // without unit rows.
  session->Fleets()->Slot(2)->State = Core::FleetSlotState::Outbound;
  Open(2);
  EXPECT_EQ(Title(), "Fleet 3");
  EXPECT_EQ(Find(Row("Unit_Raider")), nullptr);
  EXPECT_NE(Page().Find("Content"), nullptr);
  // Slot 9 opens nothing and would leave the sheet of "Fleet 3" standing, so that one is closed
  // first to make the title check mean something.
  hud->Sheets().CloseSheet();
  frames.Step(0.05);
  Open(9);
  EXPECT_EQ(Title(), "<no sheet>");
}

TEST_F(FleetEditorTest, AnOutsideChangeRedrawsTheSheet) {
  Begin();
  Open(0);
  // The stock changes behind the sheet's back, without a button press; the HUD's refresh has to
  // notice it and draw 20 instead of 13.
  session->Fleet()->Inventory[0].ReadyCount = 20;
  hud->RefreshNow();
  frames.Step(0.05);
  EXPECT_EQ(Text(Row("Unit_Raider"), "Ready"), "Ready reserve: 20");
}

TEST_F(FleetEditorTest, ABackActionOffersTheWayBackToTheDispatch) {
  Begin();
  int back = 0;
  // The counter is captured by reference and the HUD lives on into TearDown, so the callback may
  // run only within the test body.
  Open(0, false, [&back] { ++back; });
  Engine::GameObject* button = Find("ReturnDispatch");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Press(button->GetComponent<Engine::UI::Button>()));
  EXPECT_EQ(back, 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
