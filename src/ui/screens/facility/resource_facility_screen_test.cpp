/*
 * Drives the resource facility sheet through an offline HUD and checks the texts, colours and
 * buttons it ends up with. Start prepares a colony with known stocks, power and Command Centre
 * level; a test then places a mine, opens its sheet through Screen() and reads the result back by
 * path from whichever sheet is open. Expected outputs and power draws are computed from the
 * colony's own level data, so they follow changes to that data. Start must come before the other
 * helpers, which use the session and HUD it sets up, and End closes the run. The status order and
 * the hero height are tested by calling their methods directly.
 */
#include "ui/screens/facility/resource_facility_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/screens/facility/facility_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::BuildingInstance;
using Engine::GameObject;

// Exact float comparison with no tolerance: it suits colours set from the very constants they are
// compared with, but would fail on a blended or faded one.
bool Same(Engine::Color a, Engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The HUD with the facility screens over a new colony of the shipped data, its Command Centre at
// level 5, a void reactor standing and every stock at 2,000.
class ResourceFacilityTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ResourceFacilityTest() : OfflineHud(FacilityScreens::Rows()) {}

  // Turkish is the default language, so a test that compares English texts has to pass true.
  void Start(Testing::FrameDriver& runtime, bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
    // The level is raised by editing a snapshot and loading it back. Loading replaces the building
    // objects, so this has to come before anything is placed: these rows hold no reactor, and a
    // reference taken earlier would be left dangling.
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    rows[0].Level = 5;
    Manager().LoadFromSnapshot(rows);
    // The opening route's funding would hide the costs.
    session->Prologue()->Finish(session->Clock()->Now());
    // Supplies the power that lets a mine placed later reach an efficiency of at least 0.999,
    // without which its status would read LOW POWER instead of PRODUCING.
    Place("VoidReactor", 5);
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) SetStock(id, 2'000);
  }
  // Brings the stock to exactly `amount` by adding or spending the difference. With 2,000 in
  // stock, a target of 0 spends 2,000; going back to 2,000 then adds 2,000. An equal amount adds
  // 0.
  void SetStock(const char* id, double amount) {
    const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
    const double now = session->Inventory()->Get(resource);
    if (amount >= now) {
      session->Inventory()->Add(resource, amount - now);
    } else {
      const Core::ResourceAmount spend{resource, now - amount};
      ASSERT_TRUE(session->Inventory()->TrySpend({&spend, 1}));
    }
  }

  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  ResourceFacilityScreen& Screen() { return hud->Feature<ResourceFacilityScreen>(); }
  const Core::BuildingDefinition* Kind(const char* id) { return session->Database()->GetBuilding(id); }
  // Puts down a finished building at the given level without going through the sheet or its costs.
  // The kind must still have a free fixed slot, because the optional slot is dereferenced
  // unchecked.
  BuildingInstance& Place(const char* id, int32_t level) {
    return Manager().Create(Kind(id), *Manager().NextFixedSlot(Kind(id)), level, Core::ConstructionState::Idle);
  }
  // Looks the path up afresh in the sheet that is open now, so it stays right after a press or
  // refresh has reopened the sheet. Don't keep the pointer across such a step. Null means no open
  // sheet or no such object.
  GameObject* Find(const std::string& path) {
    GameObject* sheet = hud->Sheets().Modal();
    return sheet ? sheet->Find(path) : nullptr;
  }
  Engine::UI::Text* TextAt(const std::string& path) {
    GameObject* found = Find(path);
    return found ? found->GetComponent<Engine::UI::Text>() : nullptr;
  }
  // A missing label gives a text that names its path, so a comparison fails with a readable
  // message instead of crashing on a null pointer.
  std::string Read(const std::string& path) {
    Engine::UI::Text* text = TextAt(path);
    return text ? text->GetText() : "<missing " + path + ">";
  }
  Engine::UI::Button* ButtonAt(const std::string& path) {
    GameObject* found = Find(path);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Paths inside the scrolling part of the sheet. The dock is pinned outside it, so its parts need
  // the other prefix.
  static std::string Rows(const std::string& name) { return "Viewport/Content/" + name; }
  static std::string Dock(const std::string& name) { return "ResourceActionDock/" + name; }
};

TEST_F(ResourceFacilityTest, TheStatusIsTheFirstThatHoldsInItsColour) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  struct Case {
    bool busy;
    int32_t level;
    bool full;
    double efficiency;
    const char* text;
    Engine::Color colour;
  };
  const Engine::Color warning = ColonyHudTables::ResourceWarning;
  const Engine::Color good = ColonyHudTables::ResourceGood;
  // Several rows meet more than one condition, to pin the order: the first is busy, full and short
  // of power, yet reads UPGRADING; the third has no power either, but level 0 wins. 0.9985 and
  // 0.999 sit on the two sides of FullPower. The last row requires NaN to count as low power: a
  // plain `efficiency < FullPower` is false for NaN and would let it read PRODUCING.
  const Case cases[] = {
      {true, 3, true, 0.2, "UPGRADING", ColonyHudTables::Gold},
      {true, 0, false, 0, "CONSTRUCTING", ColonyHudTables::Gold},
      {false, 0, false, 0, "AWAITING BUILD", warning},
      {false, 2, true, 1, "STORAGE FULL", warning},
      {false, 2, false, 0.9985, "LOW POWER", warning},
      {false, 2, false, 0.999, "PRODUCING", good},
      {false, 2, false, std::numeric_limits<double>::quiet_NaN(), "LOW POWER", warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ResourceFacilityScreen::StatusLine status = Screen().ProductionStatus(c.busy, c.level, c.full, c.efficiency);
    EXPECT_EQ(status.text, c.text);
    EXPECT_TRUE(Same(status.colour, c.colour));
  }
  End(runtime);
}

TEST(ResourceFacilityHero, IsShortBelowTheTallRatioAndTallFromItOrWithoutAWidth) {
  struct Case {
    Engine::Vector2 screen;
    float height;
  };
  // The ratios against TallRatio, 2.1: 844 / 390 is about 2.16, tall; 839 / 400 is 2.0975, short;
  // 840 / 400 is exactly 2.1, still tall; 1920 / 1080 is about 1.78, short. A width of 0 has no
  // ratio and gets the tall hero.
  for (const Case& c : {Case{{390, 844}, 170}, Case{{400, 839}, 130}, Case{{400, 840}, 170}, Case{{1080, 1920}, 130},
                        Case{{0, 844}, 170}}) {
    SCOPED_TRACE(c.screen.x);
    EXPECT_EQ(ResourceFacilityScreen::HeroHeight(c.screen), c.height);
  }
}

TEST_F(ResourceFacilityTest, APoweredMineShowsWhatItMakesDrawsAndStores) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  BuildingInstance& mine = Place("MetalMine", 3);
  Screen().OpenResourceFacility(Kind("MetalMine"), &mine);
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "Metal Mine");
  // GetLevel counts from 1, so 3 is the mine's own level and 4 the one the sheet previews.
  const Core::BuildingLevelData& level = *Kind("MetalMine")->GetLevel(3);
  const Core::BuildingLevelData& next = *Kind("MetalMine")->GetLevel(4);
  const double efficiency = session->EnergyGrid()->EfficiencyFor(mine);
  // Stops here if the grid is short, since the PRODUCING and 100% expected below hold only with
  // full power.
  ASSERT_GE(efficiency, 0.999);
  const double multiplier =
      session->ProductionSystem()->MultiplierAt(session->Clock()->Now(), session->Database()->GetResource("Metal"));
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "PRODUCING");
  EXPECT_EQ(Read(Rows("ResourceHero/FacilityLevelBadge/Level")), "LEVEL 3");
  // The current output is scaled by the mine's efficiency; the preview of the next level, checked
  // after it, leaves efficiency out and keeps only the multiplier.
  EXPECT_EQ(Read(Rows("ResourceProduction/Output")),
            HudContext::Compact(level.productionPerHour[0].amount * multiplier * efficiency));
  EXPECT_EQ(Read(Rows("ResourceProduction/NextOutput")),
            HudContext::Compact(next.productionPerHour[0].amount * multiplier));
  EXPECT_EQ(Read(Rows("ResourceProduction/NextLabel")), "LEVEL 4");
  EXPECT_EQ(Read(Rows("ResourceProduction/OutputNote")), "Current output");
  EXPECT_EQ(Read(Rows("ResourceMetrics/MetricValue0")),
            HudContext::Compact(level.energyConsumption) + " → " + HudContext::Compact(next.energyConsumption));
  EXPECT_EQ(Read(Rows("ResourceMetrics/MetricValue1")), "100%");
  EXPECT_EQ(Read(Rows("ResourceMetrics/MetricValue2")),
            HudContext::Compact(level.mightValue) + " → " + HudContext::Compact(next.mightValue));
  EXPECT_EQ(Read(Dock("BuildingUpgrade/Caption")), "UPGRADE   3 → 4");
  EXPECT_EQ(Read(Dock("ResourceReason")), "Production continues during the upgrade.");
  EXPECT_TRUE(ButtonAt(Dock("BuildingUpgrade"))->IsInteractable());
  const std::string stock = HudContext::Compact(2'000);
  // rfind with position 0 tests for a prefix: the label must start with the stock, while the
  // capacity after the slash is left open.
  EXPECT_EQ(Read(Rows("ProductionStorage/ProductionBuffer")).rfind("Main storage   " + stock + " / ", 0), 0u);
  End(runtime);
}

TEST_F(ResourceFacilityTest, AFullStorageStopsTheOutputAndWarns) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  BuildingInstance& mine = Place("MetalMine", 2);
  const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
  Economy::ProductionBuffer& buffer = session->ProductionSystem()->Buffer();
  // Both stores have to be filled: first the main storage, with a whole capacity added to what is
  // there, then the production buffer with twice what it holds. The assertion on IsFull confirms
  // the setup before the sheet is opened.
  session->Inventory()->Add(metal, session->Inventory()->GetCapacity(metal));
  buffer.StoreOverflow(metal, buffer.Capacity(metal) * 2);
  ASSERT_TRUE(buffer.IsFull(metal));
  // No frame runs between opening and reading, so the opening itself must fill in the labels.
  Screen().OpenResourceFacility(Kind("MetalMine"), &mine);
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "STORAGE FULL");
  EXPECT_EQ(Read(Rows("ResourceProduction/Output")), "0");
  EXPECT_EQ(Read(Rows("ResourceProduction/OutputNote")), "Storage space needed");
  EXPECT_NE(Read(Rows("ProductionStorage/ProductionBuffer")).find("  · Stored production "), std::string::npos);
  auto* fill = Find(Rows("ProductionStorage/StorageTrack/Fill"))->GetComponent<Engine::UI::Image>();
  EXPECT_TRUE(Same(fill->GetColor(), ColonyHudTables::ResourceWarning));
  // The fill is sized by its right anchor, as a share of the track: 1 means it reaches the far
  // end.
  EXPECT_FLOAT_EQ(fill->GetRectTransform()->AnchorMax().x, 1);
  End(runtime);
}

TEST_F(ResourceFacilityTest, AnUnplacedMineAwaitsItsConstructionAtTheAuthoredCost) {
  Testing::FrameDriver runtime;
  Start(runtime, false);
  // A null building selects the construction sheet, whose main button is named after the kind,
  // Construct:CrystalMine, rather than BuildingUpgrade.
  Screen().OpenResourceFacility(Kind("CrystalMine"), nullptr);
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "İNŞA BEKLİYOR");
  EXPECT_TRUE(Same(TextAt(Rows("ResourceHero/ProductionStatus"))->GetColor(), ColonyHudTables::ResourceWarning));
  EXPECT_EQ(Read(Rows("ResourceHero/FacilityLevelBadge/Level")), "YENİ TESİS");
  EXPECT_EQ(Read(Rows("ResourceProduction/Output")), "0");
  EXPECT_EQ(Read(Rows("ResourceProduction/OutputNote")), "İnşaat bitince başlar");
  // Without a building there is no efficiency to show, so the column holds a dash and not 0%.
  EXPECT_EQ(Read(Rows("ResourceMetrics/MetricValue1")), "—");
  EXPECT_EQ(Read(Dock("UpgradeRequirements/Heading")), "İNŞA MALİYETİ");
  EXPECT_EQ(Read(Dock("Construct:CrystalMine/Caption")), "İNŞA ET");
  EXPECT_EQ(Read(Dock("ResourceReason")), "İnşaat tamamlandığında üretim başlar.");
  // Pressing builds it, and the sheet follows the new building.
  ASSERT_TRUE(ButtonAt(Dock("Construct:CrystalMine"))->Press());
  ASSERT_EQ(Manager().FindAll(Kind("CrystalMine")).size(), 1u);
  // The new mine is busy at level 0, which reads as constructing and not upgrading. The button's
  // name has changed as well, so the sheet was rebuilt by the press, with no frame in between.
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "İNŞA EDİLİYOR");
  EXPECT_EQ(Read(Dock("BuildingUpgrade/Caption")), "HIZLANDIR");
  // No speed-up sheet has joined: the busy button has nothing to open.
  EXPECT_FALSE(ButtonAt(Dock("BuildingUpgrade"))->IsInteractable());
  EXPECT_EQ(Read(Dock("ResourceReason")), "İnşaat kuyruğunda");
  End(runtime);
}

TEST_F(ResourceFacilityTest, TheMainButtonSaysWhyItWaitsAndAtTheTopItRests) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  struct Case {
    const char* name;
    int32_t level;
    double metal;
    const char* caption;
    const char* reason;
    bool available;
  };
  // The Command Centre stands at 5, so raising a mine from 5 to 6 is refused although the metal is
  // there. At level 30 that limit would apply too, but the sheet reports the highest level
  // instead.
  const Case cases[] = {
      {"affordable", 2, 2'000, "UPGRADE   2 → 3", "Production continues during the upgrade.", true},
      {"poor", 2, 0, "UPGRADE   2 → 3",
       "Insufficient resources. Compare cost and Owned. Check mission rewards and resource packs in Items.", false},
      {"above the Command Centre", 5, 2'000, "UPGRADE   5 → 6", "Required Command Centre: 6 · Current: 5", false},
      {"at the top", 30, 2'000, "MAXIMUM LEVEL", "This facility is at its highest level.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock("Metal", c.metal);
    BuildingInstance& mine = Place("MetalMine", c.level);
    Screen().OpenResourceFacility(Kind("MetalMine"), &mine);
    EXPECT_EQ(Read(Dock("BuildingUpgrade/Caption")), c.caption);
    EXPECT_EQ(Read(Dock("ResourceReason")), c.reason);
    Engine::UI::Button* button = ButtonAt(Dock("BuildingUpgrade"));
    // The button stays in the dock when it can't be used; interactability, its colour and the
    // colour of the reason have to change together.
    EXPECT_EQ(button->IsInteractable(), c.available);
    EXPECT_TRUE(Same(button->GetComponent<Engine::UI::Image>()->GetColor(),
                     c.available ? SheetWidgets::DockAvailable : SheetWidgets::DockUnavailable));
    EXPECT_TRUE(Same(TextAt(Dock("ResourceReason"))->GetColor(),
                     c.available ? ColonyHudTables::Muted : ColonyHudTables::ResourceWarning));
    // Takes the mine away so that the next row starts without it and its fixed slot is free again
    // for Place.
    ASSERT_TRUE(Manager().Remove(&mine));
  }
  End(runtime);
}

TEST_F(ResourceFacilityTest, UpgradingKeepsTheSheetOnTheMineAndAGoneMineFallsBackToItsKind) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  BuildingInstance& mine = Place("MetalMine", 2);
  // Copied while the mine exists: loading a snapshot further down destroys the object behind
  // `mine`, and from then on only the id can identify it.
  const std::string id = mine.UniqueId();
  Screen().OpenProductionBuilding(&mine);
  ASSERT_TRUE(ButtonAt(Dock("BuildingUpgrade"))->Press());
  EXPECT_TRUE(Manager().Find(id)->IsBusy());
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "UPGRADING");
  EXPECT_EQ(Read(Dock("UpgradeRequirements/ConstructionProgress")).rfind("LEVEL 2 → 3    ", 0), 0u);
  // While the upgrade runs, the requirements show its progress in place of the costs.
  EXPECT_EQ(Find(Dock("UpgradeRequirements/CostRow")), nullptr);

  // Every building object is replaced: the sheet finds its mine again by id.
  std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
  Manager().LoadFromSnapshot(rows);
  runtime.Step(0.3);
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "UPGRADING");
  // Drops just this mine from the saved rows. No other metal mine is left, so the refresh after
  // loading reopens the sheet for the kind without a building.
  std::erase_if(rows, [&](const Core::BuildingSaveData& row) { return row.UniqueId == id; });
  Manager().LoadFromSnapshot(rows);
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "Metal Mine");
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "AWAITING BUILD");
  End(runtime);
}

TEST_F(ResourceFacilityTest, BackFromTheEnergyAndJobsSubpagesReturnsToTheMine) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  BuildingInstance& mine = Place("WaterFacility", 2);
  // Stands in for the jobs screen with a bare sheet, which is enough to test the way back. It must
  // be set before the builders button is pressed.
  hud->Context().Hooks().OpenJobs = [this] { hud->Sheets().OpenSheet("Jobs"); };
  for (const char* button : {"Viewport/Content/ResourceMetrics/ProductionEnergy",
                             "ResourceActionDock/UpgradeRequirements/ResourceBuilders"}) {
    SCOPED_TRACE(button);
    Screen().OpenResourceFacility(Kind("WaterFacility"), &mine);
    ASSERT_NE(ButtonAt(button), nullptr);
    ASSERT_TRUE(ButtonAt(button)->Press());
    // Proves that the press really left the mine's sheet; otherwise the title check after Back
    // would pass without any subpage having opened.
    EXPECT_NE(Title(), "Water Facility");
    ASSERT_TRUE(ButtonAt("Header/Back")->Press());
    EXPECT_EQ(Title(), "Water Facility");
    EXPECT_EQ(Read(Rows("ResourceHero/FacilityLevelBadge/Level")), "LEVEL 2");
  }
  End(runtime);
}

TEST_F(ResourceFacilityTest, TheInformationPageListsEveryLevelAndHighlightsTheMinesOwn) {
  Testing::FrameDriver runtime;
  Start(runtime, true);
  // A level that makes two resources shows their sum.
  Core::BuildingDefinition twin = *Kind("MetalMine");
  // `levels` counts from 0, so index 1 is level 2, the level the mine is placed at below. The
  // change is made on a copy, which leaves the shared definition as it was; the building refers to
  // that copy, not to the database's kind.
  twin.levels[1].productionPerHour.push_back({session->Database()->GetResource("Water"), 20});
  const double twinSum = twin.levels[1].productionPerHour[0].amount + 20;
  BuildingInstance& mine = Manager().Create(&twin, *Manager().NextFixedSlot(&twin), 2, Core::ConstructionState::Idle);
  Screen().OpenResourceFacilityInfo(&twin, &mine);
  EXPECT_EQ(Title(), "Metal Mine · Info");
  EXPECT_EQ(Read(Rows("LevelTableHeader/Column1")), "OUTPUT / H");
  for (int32_t level = 1; level <= twin.MaxLevel(); ++level) {
    SCOPED_TRACE(level);
    const std::string row = Rows("ResourceLevel:" + std::to_string(level));
    ASSERT_NE(Find(row), nullptr);
    EXPECT_EQ(Read(row + "/Cell0"), std::to_string(level));
    // Only the row of the mine's own level, 2, is gold; the others keep the ordinary ink.
    EXPECT_TRUE(Same(TextAt(row + "/Cell0")->GetColor(), level == 2 ? ColonyHudTables::Gold : ColonyHudTables::Ink));
  }
  EXPECT_EQ(Read(Rows("ResourceLevel:2/Cell1")), HudContext::Compact(twinSum));
  EXPECT_EQ(Read(Rows("ResourceLevel:2/Cell2")), HudContext::Compact(twin.levels[1].energyConsumption));

  // Unplaced: no row is the building's, and back opens the sheet without one.
  Screen().OpenResourceFacilityInfo(Kind("IonexExtractor"), nullptr);
  for (int32_t level = 1; level <= Kind("IonexExtractor")->MaxLevel(); ++level)
    EXPECT_TRUE(
        Same(TextAt(Rows("ResourceLevel:" + std::to_string(level) + "/Cell0"))->GetColor(), ColonyHudTables::Ink));
  ASSERT_TRUE(ButtonAt("Header/Back")->Press());
  EXPECT_EQ(Title(), "Ionex Extractor");
  EXPECT_EQ(Read(Rows("ResourceHero/ProductionStatus")), "AWAITING BUILD");
  End(runtime);
}

TEST_F(ResourceFacilityTest, TheSheetsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (bool info : {false, true}) {
      const std::string name =
          std::string(info ? "resource_facility_info_" : "resource_facility_") + (english ? "en" : "tr");
      SCOPED_TRACE(name);
      // A data folder of its own for each of the four pictures keeps one colony's data from
      // reaching the next. It is declared before the runtime, so it is destroyed after it.
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      BuildingInstance& mine = Place("MetalMine", 4);
      if (info) {
        Screen().OpenResourceFacilityInfo(Kind("MetalMine"), &mine);
      } else {
        Screen().OpenResourceFacility(Kind("MetalMine"), &mine);
      }
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      // Writes the picture to the artifacts, for example resource_facility_info_en.png, for
      // viewing; the assertions cover only that drawing succeeds and that the size is 390 by 844.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      const Engine::Image picture = ui.RenderPixels();
      EXPECT_EQ(picture.width, 390);
      EXPECT_EQ(picture.height, 844);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
