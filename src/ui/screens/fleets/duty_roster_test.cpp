/*
 * Drives the roster sheet through a HUD fixture and checks card captions, roster edits, redraws
 * and the state fingerprint. Each test calls Begin to build the session data before it opens the
 * sheet or reads the state. Choices go through the real buttons, a card and then Confirm, with a
 * frame stepped after each press. Results are read both from the drawn objects and from the
 * session's roster or the recorded commands.
 */
#include "ui/screens/fleets/duty_roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/fleets/fleet_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Testing::SheetPage;

// The marker tells a missing text component apart from a text that is empty.
std::string TextOf(Engine::GameObject& object) {
  const auto* text = object.GetComponent<Engine::UI::Text>();
  return text ? text->GetText() : "<no text>";
}

// Six owned captains, the first four on the active roster, the fourth leading a fleet.
class DutyRosterTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  DutyRosterTest() : OfflineHud(FleetScreens::Rows()) {}

  // Returns void because the ASSERT macros of GoogleTest need it. Passing configured as true
  // selects the setup in which a roster change becomes a recorded command.
  void Begin(bool english = true, bool configured = false) {
    ASSERT_TRUE(StartHud(frames, english, configured));
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_B05", "CAP_B06"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 1;
      roster.Owned.push_back(captain);
    }
    roster.ActiveRoster = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04"};
    session->Fleet()->Inventory.push_back({"Unit_Raider", 1, 5, 0, std::nullopt});
    ASSERT_EQ(session->Fleets()->TrySetComposition(0, std::vector<Fleets::FleetUnitRequest>{{"Unit_Raider", 1, 1}}),
              Fleets::FleetAllocationResult::Success);
    // This assignment makes CAP_B04 busy while it is still on the active roster, the one
    // combination that shows "On duty".
    ASSERT_EQ(session->Fleets()->TryAssignCaptain(0, "CAP_B04"), Fleets::FleetAllocationResult::Success);
  }
  void TearDown() override {
    // Begin may fail before a HUD exists, so there is only something to end when one was created.
    if (hud) End(frames);
  }
  void Open(std::function<void()> back = {}) {
    hud->Context().HooksOf<HubHooks>().OpenDutyRoster(std::move(back), std::string());
    frames.Step(0.05);
  }
  Engine::GameObject* Find(const std::string& name) { return Page().Find(name); }
  Engine::UI::Button* Card(const std::string& id) {
    Engine::GameObject* card = Find("DutyCaptainChoice207Roster:" + id);
    return card ? card->GetComponent<Engine::UI::Button>() : nullptr;
  }
  std::string CardState(const std::string& id) {
    Engine::GameObject* card = Find("DutyCaptainChoice207Roster:" + id);
    Engine::GameObject* state = card ? card->FindChild("Availability") : nullptr;
    return state ? TextOf(*state) : "<none>";
  }
  // A disabled button is refused rather than raised, so a test cannot force a choice that a player
  // could not make.
  bool Press(Engine::UI::Button* button) {
    if (!button || !button->Interactable()) return false;
    button->OnClick().Raise();
    frames.Step(0.05);
    return true;
  }
  // The card only selects a captain; Confirm applies the choice. Confirm is looked up after the
  // first press and under this picker alone, so a button of the same name elsewhere is not used.
  bool Choose(const std::string& id) {
    if (!Press(Card(id))) return false;
    Engine::GameObject* picker = Find("DutyCaptainChoice207");
    Engine::GameObject* confirm = picker ? SheetPage::FindUnder(*picker, "Confirm") : nullptr;
    return Press(confirm ? confirm->GetComponent<Engine::UI::Button>() : nullptr);
  }
  // Returns the first paragraph in the content, which is the notice when one was drawn.
  std::string Notice() {
    Engine::GameObject* content = Find("Content");
    for (size_t i = 0; content && i < content->ChildCount(); ++i)
      if (Engine::GameObject* child = content->Child(i); child->Name() == "Paragraph") return TextOf(*child);
    return "<none>";
  }
  std::vector<std::string>& Active() { return session->Captains()->ActiveRoster; }

  Testing::FrameDriver frames;
};

TEST_F(DutyRosterTest, EachCaptainShowsWhetherItMayJoinOrLeave) {
  Begin();
  Open();
  EXPECT_EQ(Title(), "Active captain roster");
  struct Case {
    const char* id;
    const char* state;
    bool available;
  } cases[] = {
      {"CAP_B01", "In roster · remove", true},
      {"CAP_B04", "On duty", false},
      {"CAP_B05", "Add to roster", true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Card(c.id), nullptr) << c.id;
    EXPECT_EQ(CardState(c.id), c.state) << c.id;
    EXPECT_EQ(Card(c.id)->Interactable(), c.available) << c.id;
  }
}

// Starts with four of five places taken. Adding CAP_B05 appends it and fills the roster; removing
// CAP_B02 closes the gap without reordering the others and opens a place for CAP_B06.
TEST_F(DutyRosterTest, AddingAndRemovingChangeTheRosterAndSayItWasSaved) {
  Begin();
  Open();
  ASSERT_TRUE(Choose("CAP_B05"));
  EXPECT_EQ(Active(), (std::vector<std::string>{"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_B05"}));
  EXPECT_EQ(Notice(), "Saved.");
  // Five is the most: the sixth cannot join.
  EXPECT_EQ(CardState("CAP_B06"), "Roster full");
  EXPECT_FALSE(Card("CAP_B06")->Interactable());
  ASSERT_TRUE(Choose("CAP_B02"));
  EXPECT_EQ(Active(), (std::vector<std::string>{"CAP_B01", "CAP_B03", "CAP_B04", "CAP_B05"}));
  EXPECT_EQ(CardState("CAP_B06"), "Add to roster");
}

TEST_F(DutyRosterTest, ACaptainLeavingDutyElsewhereRedrawsTheSheet) {
  Begin();
  Open();
  ASSERT_EQ(CardState("CAP_B04"), "On duty");
  ASSERT_EQ(session->Fleets()->TryAssignCaptain(0, ""), Fleets::FleetAllocationResult::Success);
  // The roster list is unchanged here; only the free flag of CAP_B04 went from false to true. That
  // alone must alter the fingerprint and make the refresh redraw the card.
  hud->RefreshNow();
  frames.Step(0.05);
  EXPECT_EQ(CardState("CAP_B04"), "In roster · remove");
}

TEST_F(DutyRosterTest, AConfiguredServerTakesTheChangeAsACommand) {
  Begin(true, true);
  Open();
  ASSERT_TRUE(Choose("CAP_B05"));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "captain-roster");
  EXPECT_EQ(Engine::Json::WriteCompact(client.colonyCommands[0].values), R"({"captain":"CAP_B05","active":true})");
  // The local roster keeps its four captains after the command is sent, which shows that the local
  // rule was skipped.
  EXPECT_EQ(Active().size(), 4u) << "the server applies it";
}

TEST_F(DutyRosterTest, TheFingerprintNamesThePlayerTheRosterAndEveryCaptainsDuty) {
  Begin();
  client.connection.PlayerId = "p-1";
  const std::string state = DutyRosterState183(hud->Context());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that also fixes the order of the keys.
  EXPECT_EQ(state.rfind(R"({"actor":"p-1","active":["CAP_B01","CAP_B02","CAP_B03","CAP_B04"],"captains":[)", 0), 0u)
      << state;
  EXPECT_NE(state.find(R"({"CaptainId":"CAP_B04","free":false})"), std::string::npos) << state;
  EXPECT_NE(state.find(R"({"CaptainId":"CAP_B06","free":true})"), std::string::npos) << state;
}

}  // namespace
}  // namespace QuarnHalvane::UI
