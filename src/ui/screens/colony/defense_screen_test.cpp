/*
 * Checks the colony defense sheet and the reactor overdrive section against a session that the
 * fixture starts, with a frame driver supplying the frames. A typical case places buildings, sets
 * health or stock, opens the sheet, then reads rows by their object path and compares them with
 * what the defense and repair services report. Presses are followed through to the effects: stock,
 * the active repair, the written save, the hooks called or the command sent to the server. Cases
 * that loop make a new data folder and driver for each round and close it with End, so one round's
 * save does not reach the next.
 */
#include "ui/screens/colony/defense_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/save/game_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "session/save_service.h"
#include "testing/artifacts.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/building_reasons.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/colony/colony_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Core::DefenseRepairTarget;
using Defence::DefenseRepairResult;

// The screen and both services are fetched from the HUD or session at each call rather than kept,
// so a helper is of use only after Start has built them.
class DefenseScreenTest : public ColonyScreensTest {
 public:
  DefenseScreen& Screen() { return hud->Feature<DefenseScreen>(); }
  Defence::ColonyDefenseService& Defense() { return *session->Defense(); }
  Defence::DefenseRepairService& Repairs() { return *session->DefenseRepair(); }
  // Two towers and Defense Control; the second tower at half health.
  void DamagedTowers() {
    // Tower indices follow the order of placing: the first tower is index 0 and stays whole, the
    // second is index 1 and is the one the tests repair.
    Place("DefenseControl", 3);
    // A repair draws power; without a reactor it waits for energy.
    Place("VoidReactor", 8);
    Place("SentinelTower", 2);
    Place("SentinelTower", 2);
    Defense().SetTowerHealth(1, Defense().TowerMaxHealth(1) / 2);
  }
  // Builds the path of a card, or of an object inside it when a child is given: for tower 1 and
  // "Health" it ends in "DefenseStructure_Tower1/Health".
  static std::string Card(DefenseRepairTarget target, int32_t index, const std::string& child = {}) {
    return Rows(DefenseScreen::StructureName(target, index)) + (child.empty() ? "" : "/" + child);
  }
  std::string Note(DefenseRepairTarget target, int32_t index) { return Read(Card(target, index, "Paragraph")); }
  Engine::UI::Button* RepairButton(DefenseRepairTarget target, int32_t index) {
    return ButtonAt(Card(target, index, DefenseScreen::RepairButtonName(target, index)));
  }
  // The structure cards of the open sheet, in their order.
  std::vector<std::string> Cards() {
    // Only names with the card prefix count, so the status line, the buttons and other rows do not
    // disturb the comparison. The result is empty when no sheet content is found.
    std::vector<std::string> cards;
    Engine::GameObject* content = Find("Viewport/Content");
    for (size_t i = 0; content && i < content->ChildCount(); ++i)
      if (content->Child(i)->Name().starts_with("DefenseStructure_")) cards.push_back(content->Child(i)->Name());
    return cards;
  }
  float HealthFill(DefenseRepairTarget target, int32_t index) {
    Engine::GameObject* fill = Find(Card(target, index, "DefenseHealth/Fill"));
    // The bar shows its fraction through the right anchor, 0 being empty and 1 full. A missing bar
    // gives -1, which cannot be mistaken for an empty one.
    return fill ? fill->GetComponent<Engine::UI::RectTransform>()->AnchorMax().x : -1;
  }
  float CardHeight(DefenseRepairTarget target, int32_t index) {
    Engine::GameObject* card = Find(Card(target, index));
    // The height the card asks of the layout, not the measured one, so no layout pass is needed
    // before reading it. Without a card it is -1.
    return card ? card->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight() : -1;
  }
  // Takes the expected time from the service's own quote instead of a literal, so the tests follow
  // the repair rules. The quote must succeed even when the stock cannot pay, because the poor case
  // below reads its time here as well.
  std::string RepairSeconds(DefenseRepairTarget target, int32_t index) {
    std::vector<Core::ResourceAmount> cost;
    int64_t seconds = 0;
    double amount = 0;
    EXPECT_EQ(Repairs().Quote(target, index, cost, seconds, amount), DefenseRepairResult::Success);
    return UiFormat::Duration(seconds);
  }
};

TEST_F(DefenseScreenTest, ANewColonyShowsOnlyTheCommandCentreAndAsksForDefenseControl) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // The command centre has to be damaged: a structure at full health shows no repair button, and
  // the missing building would then never be named as the reason.
  Defense().SetCommandCentreHealth(Defense().CommandCentreMaxHealth() / 4);
  Screen().OpenDefense();
  EXPECT_EQ(Title(), "Colony defense");
  EXPECT_EQ(Cards(), std::vector<std::string>{"DefenseStructure_CommandCentre0"});
  EXPECT_NE(ButtonAt(Rows("BuildDefenseControl")), nullptr);
  EXPECT_EQ(Note(DefenseRepairTarget::CommandCentre, 0), "Defense Control is required.");
  EXPECT_FALSE(RepairButton(DefenseRepairTarget::CommandCentre, 0)->IsInteractable());
  // With no cost list drawn, the card takes the height meant for cards without one; the next check
  // confirms that the list is absent.
  EXPECT_EQ(CardHeight(DefenseRepairTarget::CommandCentre, 0), DefenseScreen::NoCostHeight);
  EXPECT_EQ(Find(Card(DefenseRepairTarget::CommandCentre, 0, "ResourceCosts")), nullptr);
  // Neither the garrison editor nor the building routing has joined: both buttons are off, and
  // drawn faded, caption and all.
  const auto alpha = [this](const char* row) {
    const auto* group = ButtonAt(Rows(row))->GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
    // A button without a canvas group is drawn at full strength, so it counts as alpha 1.
    return group ? group->Alpha() : 1.0f;
  };
  for (const char* row : {"Garrison", "BuildDefenseControl"}) {
    EXPECT_FALSE(ButtonAt(Rows(row))->IsInteractable()) << row;
    EXPECT_FLOAT_EQ(alpha(row), ActionSlotGate::EmptyAlpha) << row;
  }
  // Once they join: the garrison's editor on its own slot, and the building's construction.
  std::vector<std::string> opened;
  hud->Context().HooksOf<HubHooks>().OpenFleetEditor =
      [&opened](int32_t slot, bool garrison, const std::string& message, std::function<void()> back) {
        opened.push_back("editor " + std::to_string(slot) + (garrison ? " garrison" : "") + message +
                         (back ? " back" : ""));
      };
  hud->Context().HooksOf<BuildingHooks>().OpenBuildingType = [&opened](const std::string& id) { opened.push_back(id); };
  // The sheet already open follows.
  runtime.Step(0.02);
  for (const char* row : {"Garrison", "BuildDefenseControl"}) {
    EXPECT_TRUE(ButtonAt(Rows(row))->IsInteractable()) << row;
    EXPECT_FLOAT_EQ(alpha(row), 1.0f) << row;
  }
  Screen().OpenDefense();
  ASSERT_TRUE(ButtonAt(Rows("Garrison"))->Press());
  ASSERT_TRUE(ButtonAt(Rows("BuildDefenseControl"))->Press());
  // Slot 0 with the garrison flag, an empty message and no back callback gives "editor 0
  // garrison"; a message or a callback would lengthen the string and fail the comparison.
  EXPECT_EQ(opened, (std::vector<std::string>{"editor 0 garrison", "DefenseControl"}));
  End(runtime);
}

TEST_F(DefenseScreenTest, EachCardSaysWhatItsRepairWouldTakeAndSizesItself) {
  struct Case {
    const char* name;
    double metal;
    bool crates;
    const char* notePrefix;
    bool enabled;
  };
  // The stock has no metal in both poor cases; only the crates differ. That shows that crates
  // alone remove the warning and switch the button on.
  const Case cases[] = {
      {"affordable", 50'000, false, "", true},
      {"poor", 0, false, "Insufficient resources · ", false},
      {"poor, crates cover", 0, true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    // A new owner for each case drops the crates of the round before. It is filled ahead of Start,
    // so the session begins with them.
    quest = Testing::FakeCrateOwner(true);
    if (c.crates) quest.Put("q1", {1, {{"Metal", 5'000}}});
    Start(runtime);
    DamagedTowers();
    // Set after the buildings are placed, so the metal is exactly the case's amount whatever the
    // placing did to the stock.
    SetStock("Metal", c.metal);
    Screen().OpenDefense();
    // DamagedTowers has placed Defense Control, so the row that offers to build it must be gone.
    EXPECT_EQ(Find(Rows("BuildDefenseControl")), nullptr);
    // The full tower: no button and the short card.
    EXPECT_EQ(Note(DefenseRepairTarget::Tower, 0), "Full health");
    EXPECT_FALSE(
        Find(Card(DefenseRepairTarget::Tower, 0, DefenseScreen::RepairButtonName(DefenseRepairTarget::Tower, 0)))
            ->ActiveSelf());
    EXPECT_EQ(CardHeight(DefenseRepairTarget::Tower, 0), DefenseScreen::FullHealthHeight);
    // The damaged one: its cost, its time, and the button as the stock allows.
    const double max = Defense().TowerMaxHealth(1);
    // N0 writes whole numbers with group separators, so a maximum of 2,000 at half health would
    // read "HP 1,000 / 2,000".
    EXPECT_EQ(Read(Card(DefenseRepairTarget::Tower, 1, "Health")),
              "HP " + Engine::FormatNumber(max / 2, "N0") + " / " + Engine::FormatNumber(max, "N0"));
    EXPECT_NE(Find(Card(DefenseRepairTarget::Tower, 1, "ResourceCosts")), nullptr);
    EXPECT_EQ(CardHeight(DefenseRepairTarget::Tower, 1), DefenseScreen::CostHeight);
    // The prefix stands before the repair time rather than replacing it: a player who cannot pay
    // still sees how long the repair would take.
    EXPECT_EQ(Note(DefenseRepairTarget::Tower, 1), c.notePrefix + RepairSeconds(DefenseRepairTarget::Tower, 1));
    EXPECT_EQ(RepairButton(DefenseRepairTarget::Tower, 1)->IsInteractable(), c.enabled);
    // The index counts from 0 but the title from 1, so tower 1 is shown as "Defense Tower 2".
    EXPECT_EQ(Read(Card(DefenseRepairTarget::Tower, 1, "StructureName")), "Defense Tower 2");
    if (!c.enabled) {
      // A press past the disabled button: the rules refuse it, nothing is paid and the sheet,
      // saved, is drawn again as it was.
      const double ionex = Stock("Ionex");
      // Raising the click event runs the handler directly, past the button's interactable state,
      // whereas Press is used where the click has to be accepted. The refusal must therefore come
      // from the code behind the button.
      RepairButton(DefenseRepairTarget::Tower, 1)->OnClick().Raise();
      EXPECT_FALSE(Repairs().IsRepairing());
      EXPECT_DOUBLE_EQ(Stock("Metal"), 0);
      EXPECT_DOUBLE_EQ(Stock("Ionex"), ionex);
      std::optional<Core::GameSaveData> saved;
      // Reads the save back from storage, so the check covers what was written and not only the
      // state in memory.
      ASSERT_TRUE(session->Saves()->TryLoad(saved) && saved);
      EXPECT_FALSE(saved->DefenseRepair.has_value());
      EXPECT_EQ(Note(DefenseRepairTarget::Tower, 1), c.notePrefix + RepairSeconds(DefenseRepairTarget::Tower, 1));
    }
    if (c.crates) {
      // The crates make up the metal: the press opens their approval and spends nothing yet.
      ASSERT_TRUE(RepairButton(DefenseRepairTarget::Tower, 1)->Press());
      EXPECT_EQ(Title(), "Complete resources");
      EXPECT_FALSE(Repairs().IsRepairing());
    }
    End(runtime);
  }
}

TEST_F(DefenseScreenTest, ARunningRepairHoldsTheOthersAndShowsItsTimeOrItsEnergyWait) {
  Testing::FrameDriver runtime;
  Start(runtime);
  DamagedTowers();
  Defense().SetCommandCentreHealth(Defense().CommandCentreMaxHealth() / 2);
  // Started on the service, not through the sheet, so the sheet opens with a repair already
  // running. The damaged command centre is the other structure that has to wait.
  ASSERT_EQ(Repairs().TryStart(DefenseRepairTarget::Tower, 1), DefenseRepairResult::Success);
  Screen().OpenDefense();
  const int64_t remaining = Repairs().RemainingSeconds(session->Clock()->Now());
  // The path finds the first paragraph of the sheet, which is the status line while a repair runs.
  EXPECT_EQ(Read(Rows("Paragraph")), "Repair: " + UiFormat::Duration(remaining));
  EXPECT_EQ(Note(DefenseRepairTarget::CommandCentre, 0), "Waiting for the current repair.");
  EXPECT_FALSE(RepairButton(DefenseRepairTarget::CommandCentre, 0)->IsInteractable());
  EXPECT_EQ(CardHeight(DefenseRepairTarget::CommandCentre, 0), DefenseScreen::NoCostHeight);

  // Passes the running job through its save form to set the stalled flag, which avoids having to
  // drain the colony's energy. The reactor placed by DamagedTowers would otherwise keep the repair
  // supplied.
  std::optional<Core::DefenseRepairSaveData> job = Repairs().Capture();
  job->EnergyStalled = true;
  Repairs().LoadFrom(job);
  // A refresh is enough to change the status line; the sheet is not opened again.
  Refresh();
  EXPECT_EQ(Read(Rows("Paragraph")), "Repair is waiting for energy");
  End(runtime);
}

TEST_F(DefenseScreenTest, OfflineARepairIsPaidOnceSavedAndTheSheetRedrawnUntilItEnds) {
  Testing::FrameDriver runtime;
  // The second argument selects the language, here Turkish, which is why the texts expected below
  // are Turkish.
  Start(runtime, false);
  DamagedTowers();
  Screen().OpenDefense();
  const double metal = Stock("Metal");
  Testing::UiDriver ui{runtime};
  // Kept only to compare identity: a different modal afterwards means that the sheet was built
  // anew and not merely updated in place.
  Engine::GameObject* drawn = hud->Sheets().Modal();
  ASSERT_TRUE(ui.Click(RepairButton(DefenseRepairTarget::Tower, 1)->GetGameObject()));
  ASSERT_TRUE(Repairs().IsRepairing());
  // What the first press took is remembered, so the second press can be checked against the same
  // total instead of a fixed price.
  const double paid = metal - Stock("Metal");
  EXPECT_GT(paid, 0);
  EXPECT_NE(hud->Sheets().Modal(), drawn) << "redrawn";
  // rfind with position 0 tests for a prefix. The time after it is left open.
  EXPECT_EQ(Read(Rows("Paragraph")).rfind("Onarım: ", 0), 0u);
  std::optional<Core::GameSaveData> saved;
  ASSERT_TRUE(session->Saves()->TryLoad(saved) && saved);
  ASSERT_TRUE(saved->DefenseRepair.has_value());
  EXPECT_EQ(saved->DefenseRepair->Target, DefenseRepairTarget::Tower);
  EXPECT_EQ(saved->DefenseRepair->TowerIndex, 1);
  // The card now waits; a press that slips through starts nothing and pays nothing.
  EXPECT_FALSE(RepairButton(DefenseRepairTarget::Tower, 1)->IsInteractable());
  Screen().OpenDefense();
  // The sheet has just been reopened, so this handler belongs to the current sheet; only the
  // running repair can stop it from starting and paying a second time.
  RepairButton(DefenseRepairTarget::Tower, 1)->OnClick().Raise();
  EXPECT_DOUBLE_EQ(metal - Stock("Metal"), paid);
  EXPECT_EQ(Repairs().ActiveJob()->TowerIndex, 1);

  // The end of the repair redraws the sheet whole: no status line, the tower whole again.
  Advance(Repairs().RemainingSeconds(session->Clock()->Now()) + 1);
  session->SimulationTick();
  ASSERT_FALSE(Repairs().IsRepairing());
  // Taken after the tick and before the frames, so a changed modal proves that the open sheet
  // noticed the end of the repair by itself while frames ran.
  drawn = hud->Sheets().Modal();
  runtime.StepFrames(2, 0.3);
  EXPECT_NE(hud->Sheets().Modal(), drawn);
  EXPECT_EQ(Note(DefenseRepairTarget::Tower, 1), "Tam sağlam");
  EXPECT_EQ(Find(Rows("Paragraph")), nullptr);
  End(runtime);
}

TEST_F(DefenseScreenTest, AConfiguredServerGetsTheRepairAsAColonyCommand) {
  Testing::FrameDriver runtime;
  // The third argument configures a server, which is what turns the press into a command instead
  // of a local repair.
  Start(runtime, true, true);
  DamagedTowers();
  const double metal = Stock("Metal");
  Screen().OpenDefense();
  ASSERT_TRUE(RepairButton(DefenseRepairTarget::Tower, 1)->Press());
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "defense-repair");
  Engine::Json::Object payload;
  // The target travels as a number, 3 for a tower, and the tower by its index from 0, so 1 means
  // the second one. A change to either breaks what the server is sent.
  payload.Set("target", int64_t{3});
  payload.Set("tower", int64_t{1});
  EXPECT_EQ(client.colonyCommands[0].values, Engine::Json::Value(std::move(payload)));
  EXPECT_FALSE(Repairs().IsRepairing()) << "the server repairs";
  // The stock is not charged locally when the command goes out; paying here as well would take the
  // cost ahead of the server's answer.
  EXPECT_DOUBLE_EQ(Stock("Metal"), metal);
  End(runtime);
}

TEST_F(DefenseScreenTest, WhileEditsAreBlockedNoRepairStarts) {
  Testing::FrameDriver runtime;
  Start(runtime);
  DamagedTowers();
  Screen().OpenDefense();
  // One busy flag is enough to block editing. It is raised after the sheet has opened, so the
  // refresh has to switch off a button that was already drawn.
  hud->Context().Busy().allianceEconomyBusy = true;
  Refresh();
  EXPECT_FALSE(RepairButton(DefenseRepairTarget::Tower, 1)->IsInteractable());
  // A press that slips past the disabled button does nothing either.
  RepairButton(DefenseRepairTarget::Tower, 1)->OnClick().Raise();
  EXPECT_FALSE(Repairs().IsRepairing());
  // Lowered before End, so the block does not outlast the checks it was raised for.
  hud->Context().Busy().allianceEconomyBusy = false;
  End(runtime);
}

TEST_F(DefenseScreenTest, TheButtonsOfASheetNoLongerOpenDoNothing) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "replaced");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    Place("VoidReactor", 8);
    Place("SentinelTower", 2);
    Defense().SetTowerHealth(0, Defense().TowerMaxHealth(0) / 2);
    std::vector<std::string> opened;
    hud->Context().HooksOf<HubHooks>().OpenFleetEditor =
        [&opened](int32_t, bool, const std::string&, std::function<void()>) { opened.push_back("editor"); };
    hud->Context().HooksOf<BuildingHooks>().OpenBuildingType = [&opened](const std::string& id) {
      opened.push_back(id);
    };
    // Opened while Defense Control is missing, because only then does the sheet draw the button
    // that builds it.
    Screen().OpenDefense();
    // Without Defense Control the repair waits for it: the stale press is the only way a
    // repair could start here, and it must not.
    Place("DefenseControl", 3);
    // Refreshing updates the drawn rows without rebuilding them. The repair button comes on while
    // the build button is still there, so all the buttons to be tested exist on one sheet.
    Refresh();
    ASSERT_TRUE(RepairButton(DefenseRepairTarget::Tower, 0)->IsInteractable());
    // The pointers are collected while the sheet is open, since their paths no longer lead to them
    // once it is closed or replaced.
    const std::vector<Engine::UI::Button*> stale{RepairButton(DefenseRepairTarget::Tower, 0),
                                                 ButtonAt(Rows("Garrison")), ButtonAt(Rows("BuildDefenseControl"))};
    const double metal = Stock("Metal");
    if (closed) {
      hud->Sheets().CloseSheet();
    } else {
      hud->Sheets().OpenSheet("Other");
    }
    for (Engine::UI::Button* button : stale) {
      ASSERT_NE(button, nullptr);
      // No frame is stepped between closing the sheet and these clicks, like a click that arrives
      // in the very frame in which the sheet goes.
      button->OnClick().Raise();
    }
    EXPECT_FALSE(Repairs().IsRepairing());
    EXPECT_DOUBLE_EQ(Stock("Metal"), metal);
    // Neither hook may run, so the list stays empty: the garrison and build buttons are bound to
    // their sheet just as the repair button is.
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_EQ(Title(), closed ? "<no sheet>" : "Other");
    End(runtime);
  }
}

TEST_F(DefenseScreenTest, AStructureWithoutHealthGetsNoCardAndOneTakenAwayEmptiesItsBar) {
  // The small data's structures below level 5 have no health; the towers are of level 1 and 5.
  struct Case {
    int32_t centre;
    std::vector<std::string> cards;
  };
  // Centre level 6 has health and gets a card, level 4 has none. Tower 0 is of level 1 and stays
  // out in both cases, while tower 1 is of level 5 and keeps its index in the card's name.
  const Case cases[] = {
      {6, {"DefenseStructure_CommandCentre0", "DefenseStructure_Tower1"}},
      {4, {"DefenseStructure_Tower1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centre);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    StartOn(runtime, SmallColonyData(100), true, false, c.centre);
    Place("SentinelTower", 1);
    const std::string tower = Place("SentinelTower", 5).UniqueId();
    Place("VoidBarrier", 1);
    // Shows that the barrier stands and merely has no health, so its missing card cannot be put
    // down to a missing building. The tower checks below do the same for tower 0.
    ASSERT_TRUE(Defense().BarrierIsBuilt());
    ASSERT_EQ(Defense().BarrierMaxHealth(), 0);
    ASSERT_TRUE(Defense().TowerIsBuilt(0));
    ASSERT_EQ(Defense().TowerMaxHealth(0), 0);
    ASSERT_GT(Defense().TowerMaxHealth(1), 0);
    ASSERT_EQ(Defense().CommandCentreMaxHealth() > 0, c.centre >= 5);
    Screen().OpenDefense();
    EXPECT_EQ(Cards(), c.cards);
    EXPECT_EQ(Read(Card(DefenseRepairTarget::Tower, 1, "StructureName")), "Defense Tower 2");
    runtime.StepFrames(2, 0.3);
    // The same cards after more frames: the running sheet must not add or drop a card for the
    // structures without health.
    EXPECT_EQ(Cards(), c.cards);
    EXPECT_FLOAT_EQ(HealthFill(DefenseRepairTarget::Tower, 1), 1);

    // The tower goes while its card is open: the card stays until the next drawing, with an
    // empty bar rather than a fraction of nothing.
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    // The tower is matched by its unique id, since its index is only its place among the towers
    // and says nothing about the row in the snapshot.
    std::erase_if(rows, [&tower](const Core::BuildingSaveData& row) { return row.UniqueId == tower; });
    Manager().LoadFromSnapshot(rows);
    ASSERT_EQ(Defense().TowerMaxHealth(1), 0);
    runtime.StepFrames(2, 0.3);
    EXPECT_EQ(Read(Card(DefenseRepairTarget::Tower, 1, "Health")), "HP 0 / 0");
    EXPECT_FLOAT_EQ(HealthFill(DefenseRepairTarget::Tower, 1), 0);
    // The expected list is derived from the case: at centre level 6 only the command centre's card
    // remains, at level 4 none.
    std::vector<std::string> left = c.cards;
    std::erase(left, "DefenseStructure_Tower1");
    Screen().OpenDefense();
    EXPECT_EQ(Cards(), left);
    // An exception inside a refresh would be logged rather than fail the test, so the log is
    // searched for one.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "threw"), 0);
    End(runtime);
  }
}

// A reactor's sheet as building routing draws it, with the overdrive below.
class FusionOverdriveTest : public DefenseScreenTest {
 public:
  // Looks the reactor up by id on each call, because loading a snapshot can replace the instances
  // and leave an older pointer stale. A reactor that is gone closes the sheet.
  void ShowReactor(const std::string& uniqueId) {
    const Economy::BuildingInstance* reactor = Manager().Find(uniqueId);
    if (!reactor) {
      hud->Sheets().CloseSheet();
      return;
    }
    hud->Sheets().OpenSheet("Fusion Reactor");
    // The refresh has to be set before the section is drawn: the section builds on the one it
    // finds, and setting it afterwards would replace the section's own.
    if (before) hud->Sheets().SetRefreshDetails(before);
    Screen().DrawFusionOverdrive(reactor);
  }
  void Arrange(Testing::FrameDriver& runtime, bool english = true, bool configured = false) {
    Start(runtime, english, configured);
    reactorId = Place("FusionReactor", 3).UniqueId();
    // The section asks this hook to draw the building's sheet again. It goes back through the id,
    // not the pointer it was given.
    hud->Context().HooksOf<BuildingHooks>().ShowBuilding = [this](const Economy::BuildingInstance* building) {
      if (building) ShowReactor(building->UniqueId());
    };
  }
  // The section's note: the second paragraph after the section heading.
  std::string NoteText() {
    Engine::GameObject* content = Find("Viewport/Content");
    int paragraphs = 0;
    bool section = false;
    for (size_t i = 0; content && i < content->ChildCount(); ++i) {
      Engine::GameObject& row = *content->Child(i);
      // Rows waiting to be destroyed are still children of the content; counting them would return
      // the note of an earlier drawing.
      if (row.IsDestroyPending()) continue;
      if (row.Name() == "Section") section = true;
      // Counting starts only at the heading, so paragraphs above the section are ignored. The
      // first one after it is the production line, the second the note.
      if (section && row.Name() == "Paragraph" && ++paragraphs == 2)
        return row.GetComponent<Engine::UI::Text>()->GetText();
    }
    return "<no note>";
  }
  Engine::UI::Button* Start() { return ButtonAt(Rows("FusionOverdrive")); }
  using DefenseScreenTest::Start;

  std::string reactorId;
  // The refresh a sheet has before the section is added. Empty unless a test sets it, and then
  // ShowReactor installs none.
  std::function<void()> before;
};

TEST_F(FusionOverdriveTest, ALevelWithoutOverdriveDrawsNothing) {
  Testing::FrameDriver runtime;
  Arrange(runtime);
  // A copy, so the shared definition keeps its multipliers. A multiplier of 1 changes nothing and
  // therefore means no overdrive. The instance is created from its address, so the copy stays in
  // scope until End.
  Core::BuildingDefinition plain = *Kind("FusionReactor");
  for (Core::BuildingLevelData& level : plain.levels) level.overdriveMultiplier = 1;
  const Economy::BuildingInstance& reactor =
      Manager().Create(&plain, *Manager().NextFixedSlot(&plain), 3, Core::ConstructionState::Idle);
  hud->Sheets().OpenSheet("Fusion Reactor");
  const size_t rows = Find("Viewport/Content")->ChildCount();
  Screen().DrawFusionOverdrive(&reactor);
  // A null reactor is accepted and draws nothing, just like a level without overdrive.
  Screen().DrawFusionOverdrive(nullptr);
  EXPECT_EQ(Find("Viewport/Content")->ChildCount(), rows);
  EXPECT_FALSE(static_cast<bool>(hud->Sheets().RefreshDetails()));
  End(runtime);
}

TEST_F(FusionOverdriveTest, StartingPaysOnceSavesAndTheSheetSaysItIsActive) {
  Testing::FrameDriver runtime;
  Arrange(runtime);
  ShowReactor(reactorId);
  // The expected figures come from the level's own data, so new balance values do not break the
  // test.
  const Core::BuildingLevelData& level = *Kind("FusionReactor")->GetLevel(3);
  EXPECT_EQ(Read(Rows("Paragraph")), "Colony production ×" + Engine::FormatNumber(level.overdriveMultiplier, "0.##") +
                                         " · " + UiFormat::Duration(level.overdriveDurationSeconds));
  EXPECT_NE(Find(Rows("ResourceCosts")), nullptr);
  ASSERT_TRUE(Start()->IsInteractable());
  const double crystal = Stock("EnergyCrystal");
  ASSERT_TRUE(Start()->Press());
  // Compares the crystal spent with the first entry of the activation cost; a second payment would
  // double the difference.
  EXPECT_DOUBLE_EQ(crystal - Stock("EnergyCrystal"), level.overdriveActivationCost[0].amount);
  EXPECT_EQ(NoteText(), "Active: " + UiFormat::Duration(level.overdriveDurationSeconds));
  // Saved: the boost is the reactor's own modifier, kept with the save.
  std::optional<Core::GameSaveData> saved;
  ASSERT_TRUE(session->Saves()->TryLoad(saved) && saved);
  EXPECT_TRUE(std::any_of(saved->Modifiers.begin(), saved->Modifiers.end(),
                          [this](const Core::ProductionModifierSaveData& m) { return m.SourceId == reactorId; }));
  // A running overdrive leaves the button on: a second start runs the full time anew.
  EXPECT_TRUE(Start()->IsInteractable());
  End(runtime);
}

TEST_F(FusionOverdriveTest, WhenOnlyCratesCanPayTheNoteSaysSoAndTheButtonStaysOn) {
  Testing::FrameDriver runtime;
  quest.Put("CrystalCrate", {3, {{"EnergyCrystal", 1'000}}});
  Arrange(runtime);
  SetStock("EnergyCrystal", 0);
  ShowReactor(reactorId);
  EXPECT_EQ(NoteText(), hud->CrateApprovals().CratesHint());
  EXPECT_TRUE(Start()->IsInteractable());
  // Without crates the rules' own reason, and the button off.
  quest = Testing::FakeCrateOwner(true);
  Refresh();
  EXPECT_EQ(NoteText(), BuildingReasons::BuildReason(hud->Context(), Economy::BuildingActionResult::CannotAfford));
  EXPECT_FALSE(Start()->IsInteractable());
  // The rules refuse a press that slips through: nothing is paid or boosted.
  Start()->OnClick().Raise();
  EXPECT_EQ(Manager().OverdriveRemainingSeconds(Manager().Find(reactorId)), 0);
  // The title is unchanged, so the refused press did not open a crate approval either.
  EXPECT_EQ(Title(), "Fusion Reactor");
  End(runtime);
}

TEST_F(FusionOverdriveTest, TheEarlierRefreshRunsFirstAndAReactorTakenAwayClosesTheSheet) {
  Testing::FrameDriver runtime;
  Arrange(runtime);
  std::vector<std::string> order;
  // The sheet's own refresh spends the crystal: the section, running after it, sees that.
  before = [this, &order] {
    order.push_back("sheet");
    SetStock("EnergyCrystal", 0);
  };
  ShowReactor(reactorId);
  // Drawing the section already runs the whole refresh once. Later refreshes add further entries,
  // so the order is checked before them.
  EXPECT_EQ(order, std::vector<std::string>{"sheet"});
  EXPECT_FALSE(Start()->IsInteractable());
  EXPECT_EQ(NoteText(), BuildingReasons::BuildReason(hud->Context(), Economy::BuildingActionResult::CannotAfford));

  std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
  // Loading the unchanged snapshot first separates two cases: a reactor that was merely rebuilt
  // keeps its sheet, while one that is really gone closes it.
  Manager().LoadFromSnapshot(rows);
  Refresh();
  EXPECT_EQ(Title(), "Fusion Reactor") << "found again by its id";
  std::erase_if(rows, [this](const Core::BuildingSaveData& row) { return row.UniqueId == reactorId; });
  Manager().LoadFromSnapshot(rows);
  Refresh();
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  End(runtime);
}

TEST_F(FusionOverdriveTest, ItsStartDoesNothingOnASheetNoLongerOpenOrWhileEditsAreBlocked) {
  // Held as std::string so that the comparisons below test the text and not the addresses of
  // literals.
  for (const std::string how : {"replaced", "closed", "blocked"}) {
    SCOPED_TRACE(how);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Arrange(runtime);
    ShowReactor(reactorId);
    Engine::UI::Button* stale = Start();
    ASSERT_TRUE(stale->IsInteractable());
    const double crystal = Stock("EnergyCrystal");
    if (how == "closed") hud->Sheets().CloseSheet();
    if (how == "replaced") hud->Sheets().OpenSheet("Other");
    // True only in the blocked round, where the sheet stays open and the edit gate alone has to
    // stop the start.
    hud->Context().Busy().allianceEconomyBusy = how == "blocked";
    stale->OnClick().Raise();
    EXPECT_EQ(Manager().OverdriveRemainingSeconds(Manager().Find(reactorId)), 0);
    EXPECT_DOUBLE_EQ(Stock("EnergyCrystal"), crystal);
    EXPECT_EQ(Title(), how == "closed" ? "<no sheet>" : how == "replaced" ? "Other" : "Fusion Reactor");
    hud->Context().Busy().allianceEconomyBusy = false;
    End(runtime);
  }
}

TEST_F(DefenseScreenTest, TheSheetsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (const char* kind : {"damaged", "repairing", "overdrive"}) {
      const std::string which = kind;
      // The name carries state and language, for example defense_damaged_tr or
      // fusion_overdrive_en, so no round overwrites another's picture.
      const std::string name = (which == "overdrive" ? std::string("fusion_overdrive_") : "defense_" + which + "_") +
                               (english ? "en" : "tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      if (which == "overdrive") {
        const Economy::BuildingInstance& reactor = Place("FusionReactor", 3);
        hud->Sheets().OpenSheet(hud->Context().BuildingName("FusionReactor"));
        Screen().DrawFusionOverdrive(&reactor);
      } else {
        DamagedTowers();
        Place("VoidBarrier", 1);
        // A repair needs damage, so the health is lowered before the repairing case starts one;
        // the damaged case shows the same 80 percent without a repair.
        Defense().SetCommandCentreHealth(Defense().CommandCentreMaxHealth() * 0.8);
        if (which == "repairing") {
          ASSERT_EQ(Repairs().TryStart(DefenseRepairTarget::CommandCentre, 0), DefenseRepairResult::Success);
        }
        Screen().OpenDefense();
      }
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      // The check covers only that the picture could be rendered; how legible it is has to be
      // judged from the image.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
