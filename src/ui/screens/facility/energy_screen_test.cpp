/*
 * Drives the energy screen through a running offline HUD and checks what the player sees against
 * what the colony holds. Inputs go in through the sheet's sliders and buttons, found by object
 * path; results are read from the captions, the screen's draft, the applied allocation states and
 * the command payload. The draft and the applied states are compared separately, because a moved
 * slider may change only the draft until it is applied. A test calls Start before touching the
 * screen and End when done, and tests that loop over cases do so once per case.
 */
#include "ui/screens/facility/energy_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_write.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/facility/facility_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::BuildingInstance;
using Engine::GameObject;

// The HUD with the facility screens over a new colony: a void reactor, a Metal mine and a water
// facility standing, the Ionex extractor and the crystal mine not built.
class EnergyScreenTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  EnergyScreenTest() : OfflineHud(FacilityScreens::Rows()) {}

  // Returns void because ASSERT_TRUE leaves the function with a bare return; that ends this
  // helper, not the test that called it. The buildings are placed only after the HUD has started
  // and stepped one frame, since Place works on the session.
  void Start(Testing::FrameDriver& runtime, bool english = true, bool configured = false) {
    ASSERT_TRUE(StartHud(runtime, english, configured));
    runtime.Step(0.02);
    for (const char* id : {"VoidReactor", "MetalMine", "WaterFacility"}) Place(id, 3);
  }
  // Puts up an idle building at the given level without going through construction. The slot is
  // dereferenced unchecked, so the kind must be in the database and still have a free fixed slot.
  BuildingInstance& Place(const char* id, int32_t level) {
    Economy::BuildingManager& manager = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    return manager.Create(kind, *manager.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  EnergyScreen& Screen() { return hud->Feature<EnergyScreen>(); }
  // The applied state, as opposed to the draft. The lookup is dereferenced, so the id must be one
  // that has an allocation state, built or not.
  Economy::ResourceEnergyAllocationState& State(const char* id) { return *session->EnergyAllocations()->Get(id); }
  // Looks in whichever sheet is open now, so paths start below the modal and the same path can
  // give another object, or null, after a tab switch or another sheet.
  GameObject* Find(const std::string& path) {
    GameObject* sheet = hud->Sheets().Modal();
    return sheet ? sheet->Find(path) : nullptr;
  }
  // A missing object or text gives a marker holding the path, so a failed comparison names what
  // was not found instead of crashing.
  std::string Read(const std::string& path) {
    GameObject* found = Find(path);
    auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<missing " + path + ">";
  }
  Engine::UI::Button* ButtonAt(const std::string& path) {
    GameObject* found = Find(path);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Null while the commitments tab is shown, since the building cards are drawn on the resource
  // tab only.
  Engine::UI::Slider* SliderOf(const std::string& id) {
    GameObject* found = Find("Viewport/Content/EnergyBuilding:" + id + "/EnergySlider:" + id);
    return found ? found->GetComponent<Engine::UI::Slider>() : nullptr;
  }
  // For example, Card("MetalMine", "Target") is
  // "Viewport/Content/EnergyBuilding:MetalMine/Target".
  static std::string Card(const std::string& id, const std::string& child) {
    return "Viewport/Content/EnergyBuilding:" + id + "/" + child;
  }
};

TEST_F(EnergyScreenTest, AStoredShareShowsAsItsStepAndStaysUntilMoved) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // Set before the screen opens, because opening copies the applied shares into the draft.
  State("MetalMine").SetAllocation01(0.37);
  Screen().OpenEnergy();
  EXPECT_EQ(Title(), "Energy Management");
  ASSERT_NE(SliderOf("MetalMine"), nullptr);
  // 0.37 of 20 steps is 7.4, which shows as step 7.
  EXPECT_FLOAT_EQ(SliderOf("MetalMine")->Value(), 7);
  // Placing the slider on step 7 must not write 7 / 20 = 0.35 back into the draft, or merely
  // opening the screen would count as a change and enable both actions.
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.37);
  EXPECT_FALSE(Screen().EnergyDraftChanged());
  // The caption follows the draft's share; taken from the slider's step it would read 35%.
  EXPECT_EQ(Read(Card("MetalMine", "Target")), "Target 37%");
  EXPECT_FALSE(ButtonAt("EnergyActions/EnergyApply")->IsInteractable());
  EXPECT_FALSE(ButtonAt("EnergyActions/EnergyRevert")->IsInteractable());

  // Away one 5 % step and back.
  SliderOf("MetalMine")->SetValue(8);
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.4);
  EXPECT_TRUE(Screen().EnergyDraftChanged());
  EXPECT_TRUE(ButtonAt("EnergyActions/EnergyApply")->IsInteractable());
  SliderOf("MetalMine")->SetValue(7);
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.35);
  EXPECT_TRUE(Screen().EnergyDraftChanged()) << "7 of 20 is 0.35, not the stored 0.37";
  ASSERT_TRUE(ButtonAt("EnergyActions/EnergyRevert")->Press());
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.37);
  EXPECT_FALSE(Screen().EnergyDraftChanged());
  End(runtime);
}

TEST_F(EnergyScreenTest, TheLockFlipsTwiceBackToTheStoredLock) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenEnergy();
  // This pointer is pressed twice below, so the test relies on the button staying in use after the
  // first press changes its caption.
  Engine::UI::Button* lock = ButtonAt(Card("MetalMine", "EnergyLock:MetalMine"));
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(Read(Card("MetalMine", "EnergyLock:MetalMine/Caption")), "Auto-lock off");
  ASSERT_TRUE(lock->Press());
  EXPECT_EQ(Read(Card("MetalMine", "EnergyLock:MetalMine/Caption")), "Auto-lock on");
  EXPECT_TRUE(Screen().EnergyDraftChanged());
  ASSERT_TRUE(lock->Press());
  EXPECT_EQ(Read(Card("MetalMine", "EnergyLock:MetalMine/Caption")), "Auto-lock off");
  // The change is judged by comparing values, not by remembering that something was pressed: two
  // flips equal the stored lock again.
  EXPECT_FALSE(Screen().EnergyDraftChanged());
  End(runtime);
}

TEST_F(EnergyScreenTest, ThePayloadHoldsTheFourMinesInOrderAlsoUnbuiltOnesWhoseCardsAreDisabled) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenEnergy();
  SliderOf("WaterFacility")->SetValue(10);
  ASSERT_TRUE(ButtonAt(Card("MetalMine", "EnergyLock:MetalMine"))->Press());
  // Compared as exact text, so the order of the elements and of their keys counts too. Step 10 of
  // 20 gives the water facility 0.5, the press locks the Metal mine, and the unbuilt two keep
  // their applied 1.0 and no lock.
  EXPECT_EQ(Engine::Json::WriteCompact(Screen().EnergyPayload()),
            R"({"allocations":[{"BuildingId":"MetalMine","Allocation01":1.0,"Locked":true},)"
            R"({"BuildingId":"IonexExtractor","Allocation01":1.0,"Locked":false},)"
            R"({"BuildingId":"WaterFacility","Allocation01":0.5,"Locked":false},)"
            R"({"BuildingId":"CrystalMine","Allocation01":1.0,"Locked":false}]})");
  for (const char* id : {"IonexExtractor", "CrystalMine"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(SliderOf(id)->IsInteractable());
    EXPECT_FALSE(ButtonAt(Card(id, std::string("EnergyLock:") + id))->IsInteractable());
    EXPECT_EQ(Read(Card(id, "Demand")), "Building not constructed.");
  }
  EXPECT_TRUE(SliderOf("MetalMine")->IsInteractable());
  End(runtime);
}

TEST_F(EnergyScreenTest, ApplyTicksFirstThenSavesOfflineOrSendsTheCommandKeepingTheDraft) {
  for (bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "server" : "offline");
    // Each pass gets its own data folder. It is declared before the driver, so it is destroyed
    // after it.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, true, configured);
    Screen().OpenEnergy();
    // The draft is now 0.5 while the applied share is still 1.0.
    SliderOf("MetalMine")->SetValue(10);
    // An hour passes under the full share; the apply settles it before the share changes.
    session->SimulationTick();
    const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
    // Read after a tick, so that the difference measured below covers only the hour added next.
    const double stock = session->Inventory()->Get(metal);
    const BuildingInstance& mine =
        *session->Buildings()->FindAll(session->Database()->GetBuilding("MetalMine")).front();
    // The efficiency is taken while the applied share is still 1.0. If the apply changed the share
    // before settling, the hour would be produced under 0.5 and would not have to match this
    // amount.
    const double fullHour = mine.GetProductionPerHour().front().amount * session->EnergyGrid()->EfficiencyFor(mine);
    // 3600 seconds is the one hour that the production rate is given for.
    dynamic_cast<Core::FakeTimeProvider*>(session->TimeProvider())->Advance(3600);
    ASSERT_TRUE(ButtonAt("EnergyActions/EnergyApply")->Press());
    EXPECT_NEAR(session->Inventory()->Get(metal) - stock, fullHour, 1e-6);
    if (configured) {
      ASSERT_EQ(client.colonyCommands.size(), 1u);
      EXPECT_EQ(client.colonyCommands[0].action, "energy");
      // The payload is built again after the press, so this also shows that sending left the draft
      // as it was.
      EXPECT_EQ(client.colonyCommands[0].values, Screen().EnergyPayload());
      EXPECT_DOUBLE_EQ(State("MetalMine").Allocation01(), 1.0) << "the server's colony brings the share";
      EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.5);
    } else {
      EXPECT_DOUBLE_EQ(State("MetalMine").Allocation01(), 0.5);
      ASSERT_TRUE(Screen().EnergyFeedback().has_value());
      EXPECT_EQ(*Screen().EnergyFeedback(), "Allocation saved.");
      // The applied share has caught up with the draft at 0.5, so nothing is left to apply.
      EXPECT_FALSE(Screen().EnergyDraftChanged());
      // Moving a slider clears the feedback.
      SliderOf("MetalMine")->SetValue(12);
      EXPECT_FALSE(Screen().EnergyFeedback().has_value());
    }
    End(runtime);
  }
}

TEST_F(EnergyScreenTest, WhileEditsAreBlockedOnlyRevertStillWorks) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenEnergy();
  SliderOf("MetalMine")->SetValue(4);
  hud->Context().Busy().allianceEconomyBusy = true;
  // RefreshDetails hands back the sheet's refresh function, and the second pair of parentheses
  // runs it. The open sheet has to refresh before its controls show the busy flag set above.
  hud->Sheets().RefreshDetails()();
  EXPECT_FALSE(SliderOf("MetalMine")->IsInteractable());
  EXPECT_FALSE(ButtonAt(Card("MetalMine", "EnergyLock:MetalMine"))->IsInteractable());
  EXPECT_FALSE(ButtonAt("EnergyActions/EnergyApply")->IsInteractable());
  EXPECT_TRUE(ButtonAt("EnergyActions/EnergyRevert")->IsInteractable());
  // A press that slips through changes nothing.
  Screen().ApplyAllocation();
  EXPECT_DOUBLE_EQ(State("MetalMine").Allocation01(), 1.0);
  // Step 9 would be 0.45, but the draft has to stay at the 0.2 set by step 4 before the block.
  SliderOf("MetalMine")->SetValue(9);
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.2);
  ASSERT_TRUE(ButtonAt("EnergyActions/EnergyRevert")->Press());
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 1.0);
  hud->Context().Busy().allianceEconomyBusy = false;
  End(runtime);
}

TEST_F(EnergyScreenTest, ATabSwitchKeepsTheDraftAndAClosedSheetsHandlersDoNothing) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenEnergy();
  SliderOf("MetalMine")->SetValue(6);
  ASSERT_TRUE(ButtonAt("Viewport/Content/EnergyTabs/EnergyCommitmentsTab")->Press());
  EXPECT_EQ(SliderOf("MetalMine"), nullptr);
  ASSERT_TRUE(ButtonAt("Viewport/Content/EnergyTabs/EnergyResourceTab")->Press());
  EXPECT_FLOAT_EQ(SliderOf("MetalMine")->Value(), 6);
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.3);

  // Kept past the opening of another sheet, with no frame stepped in between, to move a slider
  // whose sheet is no longer the open one. Step 15 would make the draft 0.75.
  Engine::UI::Slider* left = SliderOf("MetalMine");
  hud->Sheets().OpenSheet("Elsewhere");
  left->SetValue(15);
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.3);
  // Called directly, as the sheet with their buttons is gone. An apply that went through would set
  // the state to 0.3, a revert would put the draft back to 1.0, and a redraw would replace the
  // "Elsewhere" title.
  Screen().ApplyAllocation();
  Screen().RevertAllocation();
  EXPECT_EQ(Title(), "Elsewhere");
  EXPECT_DOUBLE_EQ(State("MetalMine").Allocation01(), 1.0);
  EXPECT_DOUBLE_EQ(Screen().EnergyDraft().at("MetalMine"), 0.3) << "the draft outlasts the sheet";
  End(runtime);
}

TEST_F(EnergyScreenTest, CardsShareOneFreshDistributionAndJobsShowOnlyWhileTheyRun) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().RenderEnergy(true);
  // The cards exist even with no job running and are merely inactive, so Find is expected to
  // return them here.
  for (const char* card : {"Commitment_Research", "Commitment_WarshipProduction"})
    EXPECT_FALSE(Find(std::string("Viewport/Content/") + card)->ActiveSelf()) << card;
  EXPECT_TRUE(Find("Viewport/Content/Paragraph") != nullptr);

  Place("ResearchCenter", 1);
  Place("SpaceShipyard", 1);
  ASSERT_TRUE(session->Research()->TryStartResearch(session->Database()->GetResearch("R2_MetalProduction")));
  Screen().RenderEnergy(true);
  GameObject* research = Find("Viewport/Content/Commitment_Research");
  ASSERT_NE(research, nullptr);
  EXPECT_TRUE(research->ActiveSelf());
  const Economy::EnergyGrid& grid = *session->EnergyGrid();
  // The test distributes for itself after the sheet was drawn. No time passes in between, so both
  // results come from the same jobs and buildings and the figures must agree.
  const Economy::EnergyDistributionResult fresh = grid.Distribute();
  double demand = 0;
  double allocated = 0;
  // A card stands for a job kind, not a single job, so demand and grant are summed over the
  // running jobs of that kind.
  for (const Economy::EnergyConsumer& job : grid.ActiveJobs())
    if (job.Cut() == Economy::EnergyCutOrder::Research) {
      demand += job.Request();
      allocated += fresh.For(job.Id());
    }
  // Without any demand the text check below would compare zeros and prove little.
  ASSERT_GT(demand, 0);
  EXPECT_EQ(Read("Viewport/Content/Commitment_Research/Text"),
            "Research · 1\nDemand / allocated: " + HudContext::Compact(demand) + " / " +
                HudContext::Compact(allocated) + "\n" +
                (demand > allocated + 0.001 ? "Waiting for energy · Progress saved" : "Energy supplied"));

  Screen().RenderEnergy(false);
  const BuildingInstance& mine = *session->Buildings()->FindAll(session->Database()->GetBuilding("MetalMine")).front();
  EXPECT_EQ(Read(Card("MetalMine", "Demand")), "Demand " + HudContext::Compact(grid.EffectiveDraw(&mine)) +
                                                   "    Allocated " +
                                                   HudContext::Compact(grid.Distribute().For(mine.UniqueId())));
  End(runtime);
}

// Checks the edge of SuppliedTolerance. With a first request of 0.501 the demand is 0.501 + 0.5 =
// 1.001 against 1 allocated, which still counts as supplied; 0.5011 makes it 1.0011 and the kind
// waits. Both demands print as 1, so only the last line of the text tells the cases apart.
TEST_F(EnergyScreenTest, AJobKindShortByAtMostAThousandthIsSupplied) {
  struct Case {
    const char* name;
    double first;  // the second asks 0.5
    const char* text;
  };
  // Two jobs under one id: the distribution keeps the later's grant for both, so the kind's
  // allocation is 1 against a demand a hair above it.
  const Case cases[] = {
      {"none short", 0.5, "Research · 2\nDemand / allocated: 1 / 1\nEnergy supplied"},
      {"short by a thousandth", 0.501, "Research · 2\nDemand / allocated: 1 / 1\nEnergy supplied"},
      {"short by more", 0.5011, "Research · 2\nDemand / allocated: 1 / 1\nWaiting for energy · Progress saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // Copied so that the provider, which the grid keeps and calls later, holds its own number.
    const double first = c.first;
    session->EnergyGrid()->RegisterJobProvider("edge", [first](std::vector<Economy::EnergyConsumer>& jobs) {
      // Both jobs share an id but are still counted as two in the card's title.
      jobs.emplace_back("edge-job", Economy::EnergyCutOrder::Research, first);
      jobs.emplace_back("edge-job", Economy::EnergyCutOrder::Research, 0.5);
    });
    Screen().RenderEnergy(true);
    EXPECT_EQ(Read("Viewport/Content/Commitment_Research/Text"), c.text);
    End(runtime);
  }
}

TEST_F(EnergyScreenTest, TheSheetsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (bool commitments : {false, true}) {
      // Language and tab are both in the name, so the four images, such as
      // energy_commitments_tr.png, do not overwrite each other.
      const std::string name = std::string(commitments ? "energy_commitments_" : "energy_") + (english ? "en" : "tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      // Research and ship production are started so that the commitments tab has running jobs to
      // show.
      if (commitments) {
        Place("ResearchCenter", 1);
        Place("SpaceShipyard", 1);
        ASSERT_TRUE(session->Research()->TryStartResearch(session->Database()->GetResearch("R2_MetalProduction")));
        ASSERT_EQ(session->UnitProduction()->TryStartProduction("Unit_Raider", 1, 5),
                  Economy::UnitProductionResult::Success);
      }
      // Opening lands on the resource tab, so the commitments tab takes a second draw.
      Screen().OpenEnergy();
      if (commitments) Screen().RenderEnergy(true);
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      // The test passes when the image renders; how legible it is has to be judged by looking at
      // the saved file.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
