/*
 * Tests the research screens at two depths: the static row and progress helpers run on hand-built
 * definitions, and the sheets run in a real session and HUD. A fixture test makes a FrameDriver,
 * calls Start before it touches hud or session, opens a sheet through Screens(), finds widgets by
 * their name path and finishes with End. UiDriver presses go through the screen as touches, while
 * OnClick().Raise() runs a handler directly and so also reaches buttons of a sheet already
 * replaced. Since sheets are drawn anew, a changed Modal() pointer is the sign of a redraw, and
 * widgets found earlier belong to the old sheet. Frame steps run the live refresh, Advance moves
 * the session's clock, and SimulationTick lets a job whose time is up complete.
 */
#include "ui/screens/research/research_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/research_definition.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/research_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "session/save_service.h"
#include "testing/artifacts.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/research_graphics.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {
namespace {

using Core::ResearchBranch;
using Core::ResearchDefinition;
using Engine::GameObject;
using Pack = Testing::FakeCrateOwner::Pack;

// A research of the current catalogue unless told otherwise.
ResearchDefinition Definition(const char* id, ResearchBranch branch, int32_t tier, int32_t version = 2,
                              bool omitted = false) {
  // The levels list stays empty here, so the maximum is 0 until a test resizes it.
  ResearchDefinition research;
  research.id = id;
  research.branch = branch;
  research.tier = tier;
  research.catalogueVersion = version;
  research.omitFromTree = omitted;
  return research;
}

// The input order is A, B, C with tiers 2, 1, 2, so the expected B, A, C shows both rules at once:
// tier sorts first, and A stays before C because equal tiers keep catalogue order. Old drops out
// through its catalogue version 1 and Hidden through omitFromTree, although both are Military.
TEST(ResearchRows, ABranchShowsItsCurrentResearchByTierAndNoOtherBranchHasAStrayOne) {
  const ResearchDefinition a = Definition("A", ResearchBranch::Military, 2);
  const ResearchDefinition b = Definition("B", ResearchBranch::Military, 1);
  const ResearchDefinition c = Definition("C", ResearchBranch::Military, 2);
  const ResearchDefinition retired = Definition("Old", ResearchBranch::Military, 1, 1);
  const ResearchDefinition hidden = Definition("Hidden", ResearchBranch::Military, 1, 2, true);
  const ResearchDefinition stray = Definition("Stray", static_cast<ResearchBranch>(9), 1);
  const ResearchDefinition other = Definition("Other", ResearchBranch::Economy, 1);
  const std::vector<const ResearchDefinition*> catalogue{&a, &b, &c, &retired, &hidden, &stray, &other};
  const std::vector<const ResearchDefinition*> military =
      ResearchScreens::BranchRows(catalogue, ResearchBranch::Military);
  ASSERT_EQ(military.size(), 3u);
  EXPECT_EQ(military[0]->id, "B");
  EXPECT_EQ(military[1]->id, "A");
  EXPECT_EQ(military[2]->id, "C");
  // Casting 0 to 6 walks the seven branches, so a research with an out-of-range branch must not
  // fall back into a real one.
  for (int branch = 0; branch < 7; ++branch)
    for (const ResearchDefinition* row : ResearchScreens::BranchRows(catalogue, static_cast<ResearchBranch>(branch)))
      EXPECT_NE(row->id, "Stray");
  // Even asking for the stray's own value 9 gives nothing: the branch asked for must be one of the
  // seven, and a match between the two values is not enough.
  EXPECT_TRUE(ResearchScreens::BranchRows(catalogue, static_cast<ResearchBranch>(9)).empty());
}

// Five adds 2 of 5 and Three adds 3 of 3, because its level 99 is cut to the maximum, which makes
// 5 of 8. None has level 4 but no levels, so it adds 0 to both sums. The cap works per research:
// capping only the sum would give 8 of 8.
TEST(ResearchRows, ProgressCountsLevelsUpToEachMaximumAndAnEmptyBranchAsNothing) {
  ResearchDefinition five = Definition("Five", ResearchBranch::Economy, 1);
  five.levels.resize(5);
  ResearchDefinition three = Definition("Three", ResearchBranch::Economy, 1);
  three.levels.resize(3);
  const ResearchDefinition none = Definition("None", ResearchBranch::Economy, 1);
  const std::map<std::string, int32_t> levels{{"Five", 2}, {"Three", 99}, {"None", 4}};
  // The at() call throws for an id that is missing from the map, so a research added to the cases
  // needs an entry in levels too.
  const auto levelOf = [&](const ResearchDefinition& r) { return levels.at(r.id); };
  // With a total of 0, Share() must return 0 instead of dividing; the last two cases reach that
  // through a research without levels and through an empty list.
  const struct {
    const char* name;
    std::vector<const ResearchDefinition*> rows;
    int64_t done;
    int64_t total;
    float share;
  } cases[] = {
      {"a level above the maximum counts as the maximum", {&five, &three}, 5, 8, 5.0f / 8},
      {"a research without levels", {&none}, 0, 0, 0},
      {"no research", {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResearchScreens::BranchProgress progress = ResearchScreens::CountProgress(c.rows, levelOf);
    EXPECT_EQ(progress.done, c.done);
    EXPECT_EQ(progress.total, c.total);
    EXPECT_FLOAT_EQ(progress.Share(), c.share);
  }
}

// The HUD with the research screens over a new colony of the shipped data: its Command Centre
// at level 15, a Research Centre at the level a test asks for, a void reactor, every stock at
// 50,000 and the crates a test hands it.
class ResearchScreensTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // Passes the research screens' own feature rows to the HUD. Tests that need the hooks of other
  // features, such as the job speed-ups or the committee action, fill those in themselves.
  ResearchScreensTest() : OfflineHud(ResearchScreens::Rows()) {}

  // Call it first in a test: hud, session and the crate owners are ready only afterwards. It
  // returns void because gtest's ASSERT macros can only be used in functions that do. With
  // configured set, starts travel as commands to the recording client instead of changing the
  // colony at once.
  void Start(Testing::FrameDriver& runtime, bool english = false, int32_t centre = 6, bool configured = false) {
    ASSERT_TRUE(StartHud(runtime, english, configured));
    runtime.Step(0.02);
    // The first building's level is raised by editing a snapshot and loading it back, and row 0
    // has to be the Command Centre for this. Loading replaces the colony's buildings with the
    // snapshot's rows, so the centre and the reactor are created after it; created between the
    // snapshot and the load, they would be lost.
    std::vector<Core::BuildingSaveData> rows = session->Buildings()->ToSnapshot();
    rows[0].Level = 15;
    session->Buildings()->LoadFromSnapshot(rows);
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding("ResearchCenter");
    // The slot is dereferenced without a check, so the colony must still have a free fixed slot
    // for this kind. Only the unique id is kept, which is also how the building's page follows it.
    centreId = session->Buildings()
                   ->Create(kind, *session->Buildings()->NextFixedSlot(kind), centre, Core::ConstructionState::Idle)
                   .UniqueId();
    // Research draws power; without a reactor every lane waits for energy.
    const Core::BuildingDefinition* reactor = session->Database()->GetBuilding("VoidReactor");
    session->Buildings()->Create(reactor, *session->Buildings()->NextFixedSlot(reactor), 8,
                                 Core::ConstructionState::Idle);
    // The seam receives the addresses of the fixture's members, so crates that a test puts into
    // quest after Start still reach the screens.
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) SetStock(id, 50'000);
  }
  // Sets an exact stock through the inventory's own operations: it spends all that is there, then
  // adds the amount. From 50,000, SetStock("Metal", 0) spends 50,000 and adds 0, leaving nothing.
  void SetStock(const char* id, double amount) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
    const std::vector<Core::ResourceAmount> all{{resource, inventory.Get(resource)}};
    ASSERT_TRUE(inventory.TrySpend(all));
    inventory.Add(resource, amount);
  }
  // Merges the given levels into the manager's current snapshot, so research not named keeps its
  // level. Values are written as they come, without a cap, which lets a test store 99 for a
  // research with 10 levels.
  void SetLevels(const std::map<std::string, int32_t>& levels) {
    Core::ResearchSaveData data = Manager().ToSnapshot();
    for (const auto& [id, level] : levels) data.CompletedLevels[id] = level;
    Manager().LoadFromSnapshot(&data, std::nullopt);
  }
  // Moves the session's clock only; no job completes until the session ticks. The cast is to a
  // reference, so a session with any other time provider throws std::bad_cast rather than leaving
  // the time unchanged.
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }

  ResearchScreens& Screens() { return hud->Feature<ResearchScreens>(); }
  Economy::ResearchManager& Manager() { return *session->Research(); }
  const ResearchDefinition* Research(const char* id) { return session->Database()->GetResearch(id); }
  double Stock(const char* id) { return session->Inventory()->Get(session->Database()->GetResource(id)); }

  // Looks below the open sheet's root and returns null both when no sheet is open and when the
  // path is absent. An expectation of null therefore says more when another widget of the same
  // sheet is found as well.
  GameObject* Find(const std::string& path) {
    GameObject* sheet = hud->Sheets().Modal();
    return sheet ? sheet->Find(path) : nullptr;
  }
  // Puts a widget's name under the sheet's scrolled content. The dock is reached through Page()
  // instead.
  static std::string Rows(const std::string& path) { return "Viewport/Content/" + path; }
  // A missing widget yields a marker holding its path, so a failed comparison prints what was not
  // found instead of crashing the test.
  std::string Read(const std::string& path) {
    GameObject* found = Find(path);
    Engine::UI::Text* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<missing " + path + ">";
  }
  // Null stands for a missing widget as well as for one without a Button, so check the result
  // before raising a click.
  Engine::UI::Button* ButtonAt(const std::string& path) {
    GameObject* found = Find(path);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // The research's node on the open branch sheet, in whichever row of its tier.
  GameObject* Node(const ResearchDefinition& research) {
    // A row carries the name of its first research, so the row of a second node cannot be told
    // from the node's own id: R2_Guardian sits in ResearchTierRow:R2_Raider. Searching the rows of
    // the tier avoids that knowledge.
    GameObject* tier = Find(Rows("ResearchTier:" + std::to_string(research.tier)));
    for (size_t i = 0; tier && i < tier->ChildCount(); ++i)
      if (GameObject* node = tier->Child(i)->FindChild("ResearchNode:" + research.id)) return node;
    return nullptr;
  }
  // Every text on the open sheet, in tree order.
  std::vector<std::string> Texts(Testing::UiDriver& ui) {
    GameObject* sheet = hud->Sheets().Modal();
    return sheet ? ui.TextsOf(*sheet) : std::vector<std::string>();
  }
  // Compares whole texts; a caption that merely contains the wanted words does not count.
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  // Set by Start. The centre page's test compares it with the building passed to the summary hook
  // and uses it to remove that row from a snapshot.
  std::string centreId;
  // The owner that dock cases fill with crates; event and choice are left as constructed.
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner event;
  Testing::FakeCrateOwner choice;
};

// Follows one set of levels from the manager to the hub's texts and circle, then tries where the
// circle accepts a touch.
TEST_F(ResearchScreensTest, TheHubShowsEachBranchsProgressAndOpensItFromInsideTheCircle) {
  Testing::FrameDriver runtime;
  Start(runtime);
  SetLevels({{"R2_MetalProduction", 3}, {"R2_WaterProduction", 99}, {"R2_Readiness", 1}});
  Testing::UiDriver ui{runtime};
  Screens().OpenResearch();
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "ARAŞTIRMA MERKEZİ");

  const ResearchScreens::BranchProgress economy = Screens().Progress(ResearchBranch::Economy);
  // Metal gives 3 and Water's 99 counts as its maximum of 10, making 13. The Readiness level is
  // Military and must not appear here.
  EXPECT_EQ(economy.done, 13);
  const std::string hub = Rows("ResearchConstellation/");
  // The total is taken from Progress rather than written out, so adding research to the shipped
  // catalogue does not break this line.
  EXPECT_EQ(Read(hub + "ResearchBranch:Economy/BranchProgress"), "13 / " + std::to_string(economy.total));
  EXPECT_EQ(Read(hub + "ResearchBranch:Economy/BranchTitle"), "Ekonomi");
  EXPECT_EQ(Read(hub + "ResearchBranch:DeepSpace/BranchTitle"), "Derin Uzay");
  auto* circle = Find(hub + "ResearchBranch:Economy")->GetComponent<ResearchCircleGraphic>();
  EXPECT_FLOAT_EQ(circle->Progress(), economy.Share());
  EXPECT_EQ(Read(Rows("ResearchBuildingUpgrade/Caption")), "Merkez seviyesi 6  ·  Yükselt / Bilgi");

  // A touch in the corner of the circle's square does nothing; one at its centre opens the branch.
  GameObject& military = *Find(hub + "ResearchBranch:Military");
  // In a square of half-width h, a point 2 in from both edges lies √2·(h − 2) from the centre.
  // That is more than h once h is above about 7, so the touch falls inside the square but outside
  // the circle.
  const Engine::Rect square = ui.ScreenRect(military);
  ui.FingerDown(0, {square.x + 2, square.y + 2});
  ui.Frame();
  ui.FingerUp(0, {square.x + 2, square.y + 2});
  ui.Frame();
  EXPECT_EQ(Title(), "ARAŞTIRMA MERKEZİ");
  ASSERT_TRUE(ui.Click(military));
  EXPECT_EQ(Title(), "Askerî");
  End(runtime);
}

// Each case takes a button from one sheet, opens another sheet over it, then fires the old button.
// A handler that still acted would change the sheet, start and pay for a research, or flip a
// filter, and each of these is compared afterwards.
TEST_F(ResearchScreensTest, AButtonOfAReplacedSheetDoesNothingOnTheSheetAfterIt) {
  struct Case {
    const char* what;
    std::function<void(ResearchScreens&)> open;
    std::string button;
  };
  const std::string metal = "R2_MetalProduction";
  const Case cases[] = {
      {"branch circle", [](ResearchScreens& screens) { screens.OpenResearch(); },
       Rows("ResearchConstellation/ResearchBranch:Economy")},
      {"centre", [](ResearchScreens& screens) { screens.OpenResearch(); }, Rows("ResearchBuildingUpgrade")},
      {"filter", [](ResearchScreens& screens) { screens.OpenResearchBranch(ResearchBranch::Economy); },
       Rows("ResearchFilters/ResearchAvailableFilter")},
      {"node", [](ResearchScreens& screens) { screens.OpenResearchBranch(ResearchBranch::Economy); }, ""},
      {"dock", [this](ResearchScreens& screens) { screens.OpenResearchDetail(Research("R2_MetalProduction")); }, ""},
      {"all levels", [this](ResearchScreens& screens) { screens.OpenResearchDetail(Research("R2_MetalProduction")); },
       Rows("ResearchAllLevels:" + metal)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case boots a new colony with a data folder of its own, so it cannot read a save left by
    // the case before. Being declared before the driver, the folder is also destroyed after it.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    const double stock = Stock("Metal");
    c.open(Screens());
    runtime.Step(0.3);
    Engine::UI::Button* button = nullptr;
    if (std::string(c.what) == "node") {
      GameObject* node = Node(*Research("R2_MetalProduction"));
      button = node ? node->GetComponent<Engine::UI::Button>() : nullptr;
    } else {
      // Node and dock buttons have lookups of their own; the other cases give a path in the
      // scrolled content.
      button = c.button.empty() ? Page().DockButton() : ButtonAt(c.button);
    }
    ASSERT_NE(button, nullptr);
    const bool filtered = Screens().ResearchOnlyAvailable();
    // The old sheet's widgets live until the frame ends; their taps must not reach the new sheet.
    Screens().OpenPreservedResearch();
    // Taken before the stale click: an equal pointer afterwards proves that the sheet was neither
    // replaced nor redrawn. The title alone would miss a redraw of the same page.
    GameObject* replacement = hud->Sheets().Modal();
    // Raised directly because a touch would land on the new sheet, whereas this runs the old
    // button's handler itself.
    button->OnClick().Raise();
    EXPECT_EQ(hud->Sheets().Modal(), replacement);
    EXPECT_EQ(Title(), "Korunan araştırmalar");
    EXPECT_FALSE(Manager().IsResearching());
    EXPECT_DOUBLE_EQ(Stock("Metal"), stock);
    EXPECT_EQ(Screens().ResearchOnlyAvailable(), filtered);
    End(runtime);
  }
}

// Turns on one filter, then both, then removes the resources, and reopens sheets in between to
// show that the choices belong to the screens and not to a sheet.
TEST_F(ResearchScreensTest, TheFiltersOutliveTheSheetAndTogetherCanLeaveOnlyTheEmptyText) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  // Every Economy research of tier 1 complete: with both filters on, only tier 2's remain, and
  // without resources none of them can start.
  SetLevels({{"R2_MetalProduction", 10},
             {"R2_WaterProduction", 10},
             {"R2_IonexProduction", 10},
             {"R2_CrystalProduction", 10}});
  Testing::UiDriver ui{runtime};
  Screens().OpenResearchBranch(ResearchBranch::Economy);
  runtime.Step(0.3);
  // With both filters off a completed research stays visible, which makes its later absence the
  // work of the filter.
  EXPECT_NE(Find(Rows("ResearchTier:1/ResearchTierRow:R2_MetalProduction/ResearchNode:R2_MetalProduction")), nullptr);
  EXPECT_EQ(Read(Rows("ResearchFilters/ResearchCompletedFilter/Caption")), "Hide complete");

  ASSERT_TRUE(ui.Click(*Find(Rows("ResearchFilters/ResearchCompletedFilter"))));
  EXPECT_TRUE(Screens().ResearchHideCompleted());
  EXPECT_EQ(Read(Rows("ResearchFilters/ResearchCompletedFilter/Caption")), "✓ Hide complete");
  EXPECT_EQ(Find(Rows("ResearchTier:1")), nullptr) << "a tier with nothing kept is skipped";
  EXPECT_NE(Find(Rows("ResearchTier:2")), nullptr);

  // The filter holds on another branch and after the hub.
  Screens().OpenResearch();
  Screens().OpenResearchBranch(ResearchBranch::Economy);
  EXPECT_EQ(Read(Rows("ResearchFilters/ResearchCompletedFilter/Caption")), "✓ Hide complete");
  // With both filters on, a research must be unfinished and able to start. R2_MetalGathering in
  // tier 2 passes because Start filled the stocks.
  ASSERT_TRUE(ui.Click(*Find(Rows("ResearchFilters/ResearchAvailableFilter"))));
  EXPECT_EQ(Read(Rows("ResearchFilters/ResearchAvailableFilter/Caption")), "✓ Available");
  EXPECT_NE(Find(Rows("ResearchTier:2/ResearchTierRow:R2_MetalGathering/ResearchNode:R2_MetalGathering")), nullptr);
  EXPECT_EQ(Find(Rows("ResearchTier:3")), nullptr) << "disabled research cannot start";

  // The stocks are emptied while the old sheet is open, so the branch is opened again to have its
  // rows filtered anew.
  for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) SetStock(id, 0);
  Screens().OpenResearchBranch(ResearchBranch::Economy);
  const std::vector<std::string> texts = Texts(ui);
  EXPECT_TRUE(Has(texts, "No research matches this filter."));
  // The filter buttons must remain beside the empty text, or a player could not turn the filters
  // off again from this sheet.
  EXPECT_NE(Find(Rows("ResearchFilters")), nullptr);
  EXPECT_EQ(Find(Rows("ResearchTier:2")), nullptr);
  End(runtime);
}

// Covers how nodes are placed, which links lead into a node, and what a node does when its
// research changed after it was drawn. Recovery is set to level 1 so that one of the two links
// into Rally combat is met.
TEST_F(ResearchScreensTest, ATierLaysNarrowNodesTwoToARowAndAMilestoneAlone) {
  Testing::FrameDriver runtime;
  Start(runtime, false, 15);
  SetLevels({{"R2_Recovery", 1}});
  Screens().OpenResearchBranch(ResearchBranch::Military);
  runtime.Step(0.3);
  // Tier 3 holds three narrow research: two on the first row, the third on a row of its own,
  // on the left half.
  const std::string tier = Rows("ResearchTier:3/");
  // Rows are found by their first node: Raider and Guardian share one, so the third research,
  // Warship, begins and names the next.
  GameObject* first = Find(tier + "ResearchTierRow:R2_Raider");
  GameObject* second = Find(tier + "ResearchTierRow:R2_Warship");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->ChildCount(), 2u);
  EXPECT_NE(first->FindChild("ResearchNode:R2_Guardian"), nullptr);
  EXPECT_EQ(second->ChildCount(), 1u);
  auto* last = second->FindChild("ResearchNode:R2_Warship")->GetComponent<Engine::UI::RectTransform>();
  // A right anchor of 0.5 keeps the lone node in the left half instead of stretching it over the
  // row. The milestone below runs from 0 to 1, the full width.
  EXPECT_EQ(last->AnchorMax().x, 0.5f);
  // The milestone spans a taller row.
  GameObject* milestone = Find(Rows("ResearchTier:6/ResearchTierRow:R2_T10"));
  ASSERT_NE(milestone, nullptr);
  auto* node = milestone->FindChild("ResearchNode:R2_T10")->GetComponent<Engine::UI::RectTransform>();
  EXPECT_EQ(node->AnchorMin().x, 0.0f);
  EXPECT_EQ(node->AnchorMax().x, 1.0f);
  // A milestone shows its own mark in place of the tier: "◆ EŞİK  0/10" here against "T3   0/5"
  // for a narrow node of tier 3.
  EXPECT_EQ(Read(Rows("ResearchTier:6/ResearchTierRow:R2_T10/ResearchNode:R2_T10/Level")), "◆ EŞİK  0/10");
  EXPECT_EQ(Read(tier + "ResearchTierRow:R2_Raider/ResearchNode:R2_Raider/Level"), "T3   0/5");
  EXPECT_FALSE(Find(tier + "ResearchTierRow:R2_Raider/ResearchNode:R2_Raider/Name")
                   ->GetComponent<Engine::UI::Text>()
                   ->SupportRichText())
      << "authored names are shown as written";

  // Rally combat needs Recovery or Morale: one link met, one not, both into its node.
  auto* links = Find(Rows("ResearchPaths"))->GetComponent<ResearchLinksGraphic>();
  GameObject* rally = Find(Rows("ResearchTier:5/ResearchTierRow:R2_RallyCombat/ResearchNode:R2_RallyCombat"));
  // Collects the edges that end in the Rally node, keyed by the name of the node they come from.
  // Comparing the whole map also catches a link from an unexpected source, which two separate
  // lookups would let through. Edges whose target is gone are skipped before it is dereferenced.
  std::map<std::string, bool> into;
  for (const ResearchLinksGraphic::Edge& edge : links->Edges())
    if (edge.to.Get() && &edge.to.Get()->GetGameObject() == rally)
      into[edge.from.Get()->GetGameObject().Name()] = edge.met;
  const std::map<std::string, bool> expected{{"ResearchNode:R2_Recovery", true}, {"ResearchNode:R2_Morale", false}};
  EXPECT_EQ(into, expected);

  // A node whose research started since drawing redraws the branch instead of opening it.
  Engine::UI::Button* readiness = Node(*Research("R2_Readiness"))->GetComponent<Engine::UI::Button>();
  // Starts the research behind the sheet's back, with no frame step before the press, so the live
  // refresh cannot redraw the node first and hide the case.
  ASSERT_TRUE(Manager().TryStartResearch(Research("R2_Readiness")));
  GameObject* drawn = hud->Sheets().Modal();
  readiness->OnClick().Raise();
  EXPECT_EQ(Title(), "Askerî");
  EXPECT_NE(hud->Sheets().Modal(), drawn);
  EXPECT_EQ(Node(*Research("R2_Readiness"))->FindChild("ResearchStatus")->GetComponent<Engine::UI::Text>()->GetText(),
            "Araştırılıyor");
  // The node is looked up again because the redraw replaced it. Its drawn state now agrees with
  // the manager, so the same press opens the detail.
  Node(*Research("R2_Readiness"))->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  EXPECT_EQ(Title(), "Muharebe Hazırlığı");
  End(runtime);
}

// Every case checks the status twice, from ResearchStatus and from the drawn node, so the two
// cannot drift apart.
TEST_F(ResearchScreensTest, ANodeSaysAtAGlanceWhetherItCanStart) {
  struct Case {
    const char* name;
    std::function<void(ResearchScreensTest&)> arrange;
    const char* research;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"available", {}, "R2_MetalProduction", "Araştırılabilir"},
      {"short of resources", [](ResearchScreensTest& t) { t.SetStock("Metal", 0); }, "R2_MetalProduction",
       "Kaynak yetersiz · Dokun"},
      {"complete",
       [](ResearchScreensTest& t) {
         // Level 10 is this research's maximum; a lower level would leave it open for its next
         // one.
         t.SetLevels({{"R2_MetalProduction", 10}});
       },
       "R2_MetalProduction", "✓ Tamamlandı"},
      {"disabled in this phase", {}, "R2_MetalExtraction", "Sistem bekleniyor"},
      {"centre too low", {}, "R2_GatherTravel", "Kilitli · Dokun"},
      {"researching",
       [](ResearchScreensTest& t) { ASSERT_TRUE(t.Manager().TryStartResearch(t.Research("R2_MetalProduction"))); },
       "R2_MetalProduction", "Araştırılıyor"},
      {"waiting for energy",
       [](ResearchScreensTest& t) {
         ASSERT_TRUE(t.Manager().TryStartResearch(t.Research("R2_MetalProduction")));
         // Jobs() gives read-only access and Start built a reactor, so the stall is forced by
         // hand. No tick or frame step follows before the status is read, which leaves the flag as
         // set.
         const_cast<Economy::ResearchJob&>(t.Manager().Jobs()[0]).Stalled = true;
       },
       "R2_MetalProduction", "Enerji bekliyor"},
      {"the only lane busy",
       [](ResearchScreensTest& t) { ASSERT_TRUE(t.Manager().TryStartResearch(t.Research("R2_WaterProduction"))); },
       "R2_MetalProduction", "Araştırma hattı dolu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // Cases that need only the colony from Start leave arrange empty, and calling an empty
    // std::function would throw.
    if (c.arrange) c.arrange(*this);
    EXPECT_EQ(Screens().ResearchStatus(*Research(c.research)), c.status);
    Screens().OpenResearchBranch(Research(c.research)->branch);
    GameObject* node = Node(*Research(c.research));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->FindChild("ResearchStatus")->GetComponent<Engine::UI::Text>()->GetText(), c.status);
    End(runtime);
  }
}

// Restores a shipped level's economic hours when the test ends, so that other tests read the
// data as shipped.
struct EconomicHoursOverride {
  // Writes into the database's own level through a const_cast, so the change is visible to
  // everything that reads that level while the object lives. The level must exist, since
  // GetLevel's result is dereferenced unchecked.
  EconomicHoursOverride(const ResearchDefinition& research, int32_t level, double hours)
      : data(const_cast<Core::ResearchLevelData&>(*research.GetLevel(level))), kept(data.economicHours) {
    data.economicHours = hours;
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early.
  ~EconomicHoursOverride() { data.economicHours = kept; }
  // Must stay declared before kept: members are initialised in declaration order, and kept is read
  // through this reference.
  Core::ResearchLevelData& data;
  double kept;
};

// Each row describes one state of the dock: whether it exists, its caption, its reason, whether
// costs are listed and whether it can be pressed. The two short-of-Metal cases differ only in the
// crates, which is what turns the button from disabled to enabled.
TEST_F(ResearchScreensTest, TheDockSaysExactlyWhyAndOffersCratesOnlyWhereTheyCanHelp) {
  struct Case {
    const char* name;
    const char* research;
    std::function<void(ResearchScreensTest&)> arrange;
    bool dock;
    const char* caption;
    const char* reason;
    bool costs;
    bool interactable;
  };
  // Empties the Metal stock and puts a crate with 20,000 Metal in its place, enough for the first
  // level. It has to run after Start, which fills the stock again.
  const auto shortOfMetal = [](ResearchScreensTest& t) {
    t.quest.Put("q1", Pack{1, {{"Metal", 20'000}}});
    t.SetStock("Metal", 0);
  };
  const std::vector<Case> cases = {
      {"affordable", "R2_MetalProduction", {}, true, "ARAŞTIR  →  1", "", true, true},
      {"short, crates cover", "R2_MetalProduction", shortOfMetal, true, "ARAŞTIR  →  1",
       "Eksik kaynaklar envanterdeki kasalardan tamamlanabilir.", true, true},
      {"short, no crates", "R2_MetalProduction", [](ResearchScreensTest& t) { t.SetStock("Metal", 0); }, true,
       "ARAŞTIR  →  1", "Gerekli kaynaklar yetersiz.", true, false},
      {"special currency short: crates do not help", "R2_AdvancedRewards",
       [shortOfMetal](ResearchScreensTest& t) {
         // Build score is raised first, so that the reason speaks of the currency alone. The Metal
         // crate is present but cannot supply the 15 DKK Nişanı, and therefore the button stays
         // disabled.
         t.SetLevels({{"R2_BuildScore", 3}});
         shortOfMetal(t);
       },
       true, "ARAŞTIR  →  1", "15 DKK Nişanı\n15 DKK Nişanı gerekiyor.", true, false},
      {"cost not final", "R2_Readiness", {}, true, "ARAŞTIR  →  1", "Kaynak maliyeti henüz kesinleşmedi.", false, true},
      {"maximum", "R2_MetalProduction",
       [](ResearchScreensTest& t) {
         t.SetLevels({{"R2_MetalProduction", 10}});
       },
       false, "", "", false, false},
      {"running", "R2_MetalProduction",
       [](ResearchScreensTest& t) { ASSERT_TRUE(t.Manager().TryStartResearch(t.Research("R2_MetalProduction"))); },
       true, "HIZLANDIR", "Araştırma sürüyor", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    // The owner is a fixture member and outlives a case. Without this reset the 20,000 Metal from
    // "short, crates cover" would still be there for "short, no crates" and enable its button.
    quest = Testing::FakeCrateOwner(true);
    Start(runtime);
    // Applied in every case but felt only by "cost not final": with 0 economic hours the dock
    // lists no costs and says so, yet can be pressed. It needs the started session, because the
    // definition comes from its database.
    EconomicHoursOverride hours(*Research("R2_Readiness"), 1, 0);
    if (c.arrange) c.arrange(*this);
    Screens().OpenResearchDetail(Research(c.research));
    runtime.Step(0.3);
    const Testing::SheetPage page = Page();
    ASSERT_EQ(page.Dock() != nullptr, c.dock);
    EXPECT_EQ(Find(Rows("ResearchQueue")), nullptr) << "the research's own lane is the dock's";
    // Without a dock there is no heading or button to read, so the case checks the hero's 10 / 10
    // and the absent requirements title, then ends its own HUD before going on.
    if (!c.dock) {
      EXPECT_EQ(Read(Rows("ResearchHero/ResearchHeading")), "Ekonomi · T1\nSeviye 10 / 10");
      Testing::UiDriver ui{runtime};
      EXPECT_FALSE(Has(Texts(ui), "GEREKSİNİMLER"));
      End(runtime);
      continue;
    }
    // Holds for the running case as well, since a level counts only when its job completes.
    EXPECT_EQ(page.Heading(), "ARAŞTIRMA  0 → 1");
    EXPECT_EQ(page.Caption(), c.caption);
    EXPECT_EQ(page.Reason(), c.reason);
    EXPECT_EQ(!page.Costs().empty(), c.costs);
    EXPECT_EQ(page.DockButton()->IsInteractable(), c.interactable);
    End(runtime);
  }
}

// The free run follows one press through payment, save and redraw; the pending run shows that the
// same press leaves all of these alone while another command is under way.
TEST_F(ResearchScreensTest, AnOfflineStartSpendsOnceSavesAndRedrawsWhileAPendingCommandIgnoresThePress) {
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending ? "pending" : "free");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    const ResearchDefinition* metal = Research("R2_MetalProduction");
    // Taken from the manager's quote and not from the definition's plain cost, so the expected
    // payment is the one really charged. The first entry has to be Metal, whose stock is compared
    // below.
    const double cost = Manager().QuotedCost(metal->GetLevel(1)->cost)[0].amount;
    const double stock = Stock("Metal");
    Screens().OpenResearchDetail(metal);
    runtime.Step(0.3);
    GameObject* drawn = hud->Sheets().Modal();
    Testing::UiDriver ui{runtime};
    if (pending) {
      // Sets the flag of a command in flight just for the press and clears it before the checks,
      // so what they see comes from the press alone.
      hud->Context().Busy().allianceEconomyBusy = true;
      Page().DockButton()->OnClick().Raise();
      hud->Context().Busy().allianceEconomyBusy = false;
      EXPECT_FALSE(Manager().IsResearching());
      EXPECT_DOUBLE_EQ(Stock("Metal"), stock);
      EXPECT_EQ(hud->Sheets().Modal(), drawn);
      End(runtime);
      continue;
    }
    ASSERT_TRUE(ui.Click(Page().DockButton()->GetGameObject()));
    ASSERT_NE(Manager().FindJob(metal), nullptr);
    EXPECT_DOUBLE_EQ(Stock("Metal"), stock - cost);
    EXPECT_NE(hud->Sheets().Modal(), drawn) << "redrawn";
    EXPECT_EQ(Page().Caption(), "HIZLANDIR");
    std::optional<Core::GameSaveData> saved;
    // Reads the save back from storage. The test never saves by itself, so finding the active
    // research there shows that the press did.
    ASSERT_TRUE(session->Saves()->TryLoad(saved) && saved);
    EXPECT_EQ(saved->Research.ActiveResearchId, std::optional<std::string>("R2_MetalProduction"));
    // The busy dock's press leads to the speed-ups, never to a second payment.
    ASSERT_TRUE(ui.Click(Page().DockButton()->GetGameObject()));
    EXPECT_DOUBLE_EQ(Stock("Metal"), stock - cost);
    End(runtime);
  }
}

// With a server configured the press only sends a command: exactly one, with the research's id as
// its whole payload. Job and stock are checked to show that nothing is started or paid locally in
// advance.
TEST_F(ResearchScreensTest, AConfiguredServerGetsTheStartAsAColonyCommand) {
  Testing::FrameDriver runtime;
  Start(runtime, false, 6, true);
  const double stock = Stock("Metal");
  Screens().OpenResearchDetail(Research("R2_MetalProduction"));
  runtime.Step(0.3);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(Page().DockButton()->IsInteractable());
  ASSERT_TRUE(ui.Click(Page().DockButton()->GetGameObject()));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "research");
  Engine::Json::Object payload;
  payload.Set("research", "R2_MetalProduction");
  EXPECT_EQ(client.colonyCommands[0].values, Engine::Json::Value(std::move(payload)));
  EXPECT_FALSE(Manager().IsResearching()) << "the server starts it";
  EXPECT_DOUBLE_EQ(Stock("Metal"), stock);
  End(runtime);
}

// A level that costs the committee's currency may leave only through the committee hook, and only
// with a server. If either is absent the press sends nothing, and it must not fall back to a
// colony command or a local start, which would charge Metal.
TEST_F(ResearchScreensTest, ACommitteeLevelGoesToTheCommitteeRoadAndNowhereElse) {
  struct Sent {
    std::string action;
    Engine::Json::Value input;
  };
  struct Case {
    const char* name;
    bool configured;
    bool slot;
    bool sent;
  };
  for (const Case& c : {Case{"server and committee screens", true, true, true},
                        Case{"no committee screens", true, false, false}, Case{"no server", false, true, false}}) {
    SCOPED_TRACE(c.name);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, false, 6, c.configured);
    // A balance of 100 covers the 15 that the level asks for, so the dock can be pressed in all
    // three cases and the press itself decides the outcome.
    Manager().SetSpecialBalance([](const std::string&) { return int64_t{100}; });
    SetLevels({{"R2_BuildScore", 3}});
    const double metal = Stock("Metal");
    std::vector<Sent> sent;
    int after = 0;
    if (c.slot)
      hud->Context().HooksOf<AllianceEconomyHooks>().CommitteeAction =
          [&](const std::string& action, const Engine::Json::Value& input, std::function<void()>,
              std::function<void()> then) {
            sent.push_back({action, input});
            then();
            ++after;
          };
    Screens().OpenResearchDetail(Research("R2_AdvancedRewards"));
    runtime.Step(0.3);
    ASSERT_TRUE(Page().DockButton()->IsInteractable());
    GameObject* drawn = hud->Sheets().Modal();
    Page().DockButton()->OnClick().Raise();
    EXPECT_TRUE(client.colonyCommands.empty());
    EXPECT_FALSE(Manager().IsResearching());
    EXPECT_DOUBLE_EQ(Stock("Metal"), metal);
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(sent[0].action, "research-start");
      Engine::Json::Object payload;
      payload.Set("research", "R2_AdvancedRewards");
      EXPECT_EQ(sent[0].input, Engine::Json::Value(std::move(payload)));
      EXPECT_EQ(after, 1);
      EXPECT_NE(hud->Sheets().Modal(), drawn) << "redrawn after the command";
    }
    End(runtime);
  }
}

// Lanes keep their numbers when one is left out: on Metal's detail the Water job is still lane 2
// and its card is still ResearchQueue1, although it is the only card drawn.
TEST_F(ResearchScreensTest, TwoLanesGiveTwoCardsAndTheDetailLeavesOutItsOwn) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // Without this a second start is refused, because the colony has one lane and the first job
  // fills it.
  Manager().SetSecondLaneAvailable([] { return true; });
  ASSERT_TRUE(Manager().TryStartResearch(Research("R2_MetalProduction")));
  ASSERT_TRUE(Manager().TryStartResearch(Research("R2_WaterProduction")));
  Testing::UiDriver ui{runtime};
  Screens().OpenResearch();
  runtime.Step(0.3);
  std::vector<std::string> texts = Texts(ui);
  EXPECT_TRUE(Has(texts, "4 bağlı Sinyal · İki araştırma hattı açık"));
  EXPECT_TRUE(Has(texts, "ARAŞTIRMA HATTI 1"));
  EXPECT_TRUE(Has(texts, "ARAŞTIRMA HATTI 2"));
  EXPECT_NE(Find(Rows("ResearchQueue")), nullptr);
  EXPECT_NE(Find(Rows("ResearchQueue1")), nullptr);

  Screens().OpenResearchDetail(Research("R2_MetalProduction"));
  runtime.Step(0.3);
  texts = Texts(ui);
  EXPECT_FALSE(Has(texts, "ARAŞTIRMA HATTI 1"));
  EXPECT_TRUE(Has(texts, "ARAŞTIRMA HATTI 2"));
  EXPECT_EQ(Find(Rows("ResearchQueue")), nullptr);
  EXPECT_NE(Find(Rows("ResearchQueue1")), nullptr);
  End(runtime);
}

// Walks a card through three moments: its job is running, its job has ended but the sheet is not
// yet refreshed, and a live refresh notices the end by itself.
TEST_F(ResearchScreensTest, ALaneCardOpensItsJobsSpeedupsOrRedrawsOnceTheJobChanged) {
  Testing::FrameDriver runtime;
  Start(runtime);
  std::vector<std::string> opened;
  // Records the job's id and title in place of opening a drawer, so the count tells whether a tap
  // led to the speed-ups.
  hud->Context().HooksOf<DrawerHooks>().OpenJobSpeedups = [&](const std::string& job, const std::string& title,
                                                              std::function<void()>,
                                                              bool) { opened.push_back(job + " " + title); };
  ASSERT_TRUE(Manager().TryStartResearch(Research("R2_MetalProduction")));
  const std::string job = Manager().Jobs()[0].Id();
  Screens().OpenResearch();
  runtime.Step(0.3);
  Testing::UiDriver ui{runtime};
  ButtonAt(Rows("ResearchSpeedups"))->OnClick().Raise();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], job + " Metal Üretimi");

  // The job finishes before the next refresh: a tap on its card redraws instead of opening.
  GameObject* drawn = hud->Sheets().Modal();
  Engine::UI::Button* stale = ButtonAt(Rows("ResearchSpeedups"));
  // One second past the full duration puts the job beyond its end, and the tick then completes it.
  // No frame step comes between, so the card on screen is still the old one when it is tapped.
  Advance(Manager().Jobs()[0].Countdown.DurationSeconds() + 1);
  session->SimulationTick();
  ASSERT_EQ(Manager().GetLevel(Research("R2_MetalProduction")), 1);
  stale->OnClick().Raise();
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_NE(hud->Sheets().Modal(), drawn);
  EXPECT_EQ(Find(Rows("ResearchQueue")), nullptr);

  // A lane that ends while its sheet shows redraws it on the next refresh.
  ASSERT_TRUE(Manager().TryStartResearch(Research("R2_WaterProduction")));
  Screens().OpenResearch();
  runtime.Step(0.3);
  drawn = hud->Sheets().Modal();
  ASSERT_NE(Find(Rows("ResearchQueue")), nullptr);
  Advance(Manager().Jobs()[0].Countdown.DurationSeconds() + 1);
  session->SimulationTick();
  // This time nothing is tapped: the frame step alone runs the live step, which finds the job gone
  // and redraws.
  runtime.Step(0.3);
  EXPECT_NE(hud->Sheets().Modal(), drawn);
  EXPECT_EQ(Find(Rows("ResearchQueue")), nullptr);
  End(runtime);
}

// Opens the centre's page from the hub, then loads a snapshot without the building, as a server or
// a reload could.
TEST_F(ResearchScreensTest, TheCentrePageFollowsItsBuildingAndClosesWhenASnapshotTakesItAway) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  std::vector<std::string> summaries;
  // Takes the place of the shared building summary and notes which building it was given. The page
  // must also hand over a usable reopen callback.
  hud->Context().HooksOf<BuildingHooks>().BuildingSummary = [&](const Economy::BuildingInstance* building,
                                                                std::function<void()> reopen) {
    summaries.push_back(building->UniqueId());
    EXPECT_TRUE(static_cast<bool>(reopen));
  };
  Screens().OpenResearch();
  runtime.Step(0.3);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(*Find(Rows("ResearchBuildingUpgrade"))));
  EXPECT_EQ(Title(), "Research Center · 6");
  // Comparing the whole list also proves that one opening asks for the summary once.
  EXPECT_EQ(summaries, std::vector<std::string>{centreId});
  ASSERT_NE(Find(Rows("ResearchTree")), nullptr);

  std::vector<Core::BuildingSaveData> rows = session->Buildings()->ToSnapshot();
  std::erase_if(rows, [this](const Core::BuildingSaveData& row) { return row.UniqueId == centreId; });
  session->Buildings()->LoadFromSnapshot(rows);
  runtime.Step(0.3);
  // With its building gone the page has nothing to redraw, so it must close and leave no sheet
  // open.
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  End(runtime);
}

// Follows one level from the press to its completion over two sheets, which both read the same
// job.
TEST_F(ResearchScreensTest, ALevelStartedFromItsDockCountsDownOnTheHubAndRedrawsTheDetailWhenDone) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  const ResearchDefinition* metal = Research("R2_MetalProduction");
  Screens().OpenResearchDetail(metal);
  runtime.Step(0.3);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(Page().DockButton()->GetGameObject()));
  const Economy::ResearchJob& job = *Manager().FindJob(metal);
  // Copied now because the job is removed when it completes, while the duration is still needed
  // after that.
  const int64_t duration = job.Countdown.DurationSeconds();

  Screens().OpenResearch();
  runtime.Step(0.3);
  EXPECT_TRUE(Has(Texts(ui), UiFormat::Duration(duration)));
  Advance(30);
  runtime.Step(0.3);
  EXPECT_TRUE(Has(Texts(ui), UiFormat::Duration(duration - 30)));
  auto* fill = Find(Rows("ResearchQueue/Fill"))->GetComponent<Engine::UI::RectTransform>();
  // The bar's right anchor is the elapsed share: after 30 seconds of a job of 600 it would stand
  // at 0.05.
  EXPECT_NEAR(fill->AnchorMax().x, 30.0f / static_cast<float>(duration), 1e-4);

  Screens().OpenResearchDetail(metal);
  runtime.Step(0.3);
  EXPECT_EQ(Page().Caption(), "SPEED UP");
  // Comes on top of the 30 seconds already passed, so the clock stands 30 seconds beyond the job's
  // end when the tick runs.
  Advance(duration);
  session->SimulationTick();
  runtime.Step(0.3);
  EXPECT_EQ(Manager().GetLevel(metal), 1);
  // The detail was not opened again, so the new heading and caption come from the live step
  // finding the level changed.
  EXPECT_EQ(Page().Heading(), "RESEARCH  1 → 2");
  EXPECT_EQ(Page().Caption(), "RESEARCH  →  2");
  End(runtime);
}

// Renders five sheets in both languages, ten pictures named like research_hub_tr.png. The checks
// cover that rendering succeeds and the size is right; how well the texts read is to be judged
// from the pictures.
TEST_F(ResearchScreensTest, TheSheetsDrawLegiblyInBothLanguages) {
  struct Picture {
    const char* name;
    std::function<void(ResearchScreensTest&)> open;
  };
  const std::vector<Picture> pictures = {
      {"research_hub", [](ResearchScreensTest& t) { t.Screens().OpenResearch(); }},
      {"research_branch", [](ResearchScreensTest& t) { t.Screens().OpenResearchBranch(ResearchBranch::Military); }},
      {"research_detail",
       [](ResearchScreensTest& t) { t.Screens().OpenResearchDetail(t.Research("R2_MetalProduction")); }},
      {"research_detail_running",
       [](ResearchScreensTest& t) { t.Screens().OpenResearchDetail(t.Research("R2_WaterProduction")); }},
      {"research_levels",
       [](ResearchScreensTest& t) { t.Screens().OpenResearchLevels(t.Research("R2_MetalProduction")); }},
  };
  for (bool english : {false, true}) {
    for (const Picture& picture : pictures) {
      const std::string name = std::string(picture.name) + (english ? "_en" : "_tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english, 6);
      // The Water job fills one lane, so the second is opened to let Metal's detail show a level
      // that can start rather than a full lane.
      Manager().SetSecondLaneAvailable([] { return true; });
      SetLevels({{"R2_MetalProduction", 2}, {"R2_Readiness", 3}, {"R2_Recovery", 1}});
      ASSERT_TRUE(Manager().TryStartResearch(Research("R2_WaterProduction")));
      picture.open(*this);
      // Gives the newly opened sheet two frames before it is drawn to an image.
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      const Engine::Image pixels = ui.RenderPixels();
      // The expected size is that of a portrait phone screen, 390 by 844; a different test screen
      // would need both numbers changed.
      EXPECT_EQ(pixels.width, 390);
      EXPECT_EQ(pixels.height, 844);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
