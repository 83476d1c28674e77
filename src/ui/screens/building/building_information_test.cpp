/*
 * Drives the building information sheet and its all-levels sheet through a whole HUD that runs
 * without a server, and reads back the paragraphs a player would see. A test makes its own frame
 * driver, calls Start, places buildings through the manager, opens a sheet, compares its text and
 * finishes with End. The text helpers all look at the one sheet that is open at the time:
 * Paragraphs walks its rows, and Has and AllText build on it. Start comes first, since it sets the
 * language and loads the buildings anew. Expected strings are Turkish unless a test starts the HUD
 * in English.
 */
#include "ui/screens/building/building_information.h"
#include "ui/hud/hooks/legacy_panel_hooks.h"
#include "ui/screens/building/building_routing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <map>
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
#include "economy/buildings/sub_unit_instance.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_source.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/rules/shown_costs.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/building/building_screens.h"
#include "ui/screens/building/construction_screen.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::BuildingInstance;
using Engine::GameObject;

// The HUD over the shipped colony (its Command Centre at level 5) without a server.
class BuildingInformationTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  BuildingInformationTest() : OfflineHud(BuildingScreens::Rows()) {}

  // Raises the first saved building to level 5 by editing a snapshot and loading it back, so
  // building pointers are fetched after Start and not before. It relies on the snapshot's first
  // row being the Command Centre. A failed assertion in here returns from Start alone; the test
  // that called it goes on.
  void Start(Testing::FrameDriver& runtime, bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    rows[0].Level = 5;
    Manager().LoadFromSnapshot(rows);
  }

  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  BuildingInformation& Info() { return hud->Feature<BuildingInformation>(); }
  const Core::BuildingDefinition* Kind(const char* id) { return session->Database()->GetBuilding(id); }
  // The kind must still have a fixed slot left, since the slot is dereferenced at once. The kind
  // must also outlive the building's use, because the instance keeps pointing at it.
  BuildingInstance& Place(const Core::BuildingDefinition* kind, int32_t level) {
    return Manager().Create(kind, *Manager().NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  // The shipped mines produce on their levels; areas are the rule of this fixture kind, the Metal
  // mine with the three areas it once had: 60 Metal × 1.26^(k−1) an hour for 12 × 1.245^(k−1) power.
  const Core::BuildingDefinition* AreaMine() {
    // An empty id means the kind is not built yet. Later calls hand out the same address, so the
    // mines of a test share one definition and its 30 area levels are appended only once.
    if (areaMine.id.empty()) {
      areaMine = *Kind("MetalMine");
      areaMine.usesSubUnits = true;
      areaMine.subUnitLabel = "Alan";
      areaMine.subUnitUnlocks = {{1, 3}};
      const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
      // Levels count from 1 while the exponent starts at 0, so level 1 has the base values. Level
      // 2 costs 40 × 1.35 = 54 Metal, takes 20 seconds, makes 60 × 1.26 = 75.6 Metal an hour and
      // draws 12 × 1.245 = 14.94 energy.
      for (int32_t level = 1; level <= 30; ++level) {
        Core::SubUnitLevelData area;
        area.upgradeCost = {{metal, 40 * std::pow(1.35, level - 1)}};
        area.constructionTimeSeconds = 10 * level;
        area.productionPerHour = {{metal, 60 * std::pow(1.26, level - 1)}};
        area.energyConsumption = static_cast<float>(12 * std::pow(1.245, level - 1));
        areaMine.subUnitLevels.push_back(area);
      }
    }
    return &areaMine;
  }
  // Held by the fixture rather than by a test's body, so it stays in place while placed mines
  // point at it.
  Core::BuildingDefinition areaMine;

  // Areas at the given levels; a negative level is a busy area at its absolute level.
  static void Areas(BuildingInstance& building, const std::vector<int32_t>& levels) {
    // The sign is a shorthand of these tests: -2 restores level 2 and then the upgrading state,
    // while 0 gives a bare, idle area. A busy area at level 0 cannot be written this way.
    for (int32_t level : levels) {
      Economy::SubUnitInstance& area = building.AddSubUnit();
      area.RestoreLevel(std::abs(level));
      if (level < 0) area.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(0, 1));
    }
  }

  // The open sheet's paragraphs, in order.
  std::vector<std::string> Paragraphs() {
    // Takes the direct children of the sheet's content that are named Paragraph, so buttons and
    // tables are left out. With no sheet open there is no content and the list is empty, so a
    // search for absent text succeeds then too.
    std::vector<std::string> texts;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    if (!rows) return texts;
    for (size_t i = 0; i < rows->GetGameObject().ChildCount(); ++i)
      if (GameObject* row = rows->GetGameObject().Child(i); row->Name() == "Paragraph")
        texts.push_back(row->GetComponent<Engine::UI::Text>()->GetText());
    return texts;
  }
  // Ends each paragraph with a newline, so a search for "Alan 1 · Lv1\n" matches only where the
  // line stops there, not where the busy note follows the level.
  std::string AllText() {
    std::string all;
    for (const std::string& text : Paragraphs()) all += text + "\n";
    return all;
  }
  // Compares whole paragraphs; a part of one is looked for through AllText.
  bool Has(const std::string& paragraph) {
    for (const std::string& text : Paragraphs())
      if (text == paragraph) return true;
    return false;
  }
  void Press(Testing::FrameDriver& runtime, const char* name) {
    // Pressed in place: a long sheet may hold the button below the fold.
    Testing::UiDriver ui{runtime};
    // The three checks tell apart an object that is missing, one that is no button and a press
    // that was refused, and each names the button in its message.
    GameObject* button = ui.FindByName(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_NE(button->GetComponent<Engine::UI::Button>(), nullptr) << name;
    ASSERT_TRUE(button->GetComponent<Engine::UI::Button>()->Press()) << name;
  }
};

TEST_F(BuildingInformationTest, TheStampWritesTheLevelAndEveryAreasLevelAndBusyFlag) {
  Testing::FrameDriver runtime;
  Start(runtime);
  struct Case {
    int32_t level;
    std::vector<int32_t> areas;
    const char* stamp;
  };
  // The cases cover an idle and a busy area, no areas at all, where the colon stays as in "1:",
  // and an area at level 0, which is written like the others although nothing is built on it.
  for (const Case& c : {Case{4, {3, -2}, "4:3/False,2/True"}, Case{1, {}, "1:"}, Case{7, {0}, "7:0/False"}}) {
    SCOPED_TRACE(c.stamp);
    BuildingInstance& mine = Place(AreaMine(), c.level);
    Areas(mine, c.areas);
    EXPECT_EQ(BuildingInformation::Stamp(mine), c.stamp);
    // Keeps just the first saved building, so this case's mine is gone before the next case places
    // its own.
    Manager().LoadFromSnapshot(std::vector<Core::BuildingSaveData>{Manager().ToSnapshot().front()});
  }
  End(runtime);
}

TEST_F(BuildingInformationTest, TotalsCountBuiltAreasOnlyAndSkipLevelsWithoutData) {
  Testing::FrameDriver runtime;
  Start(runtime);
  const Core::BuildingDefinition& kind = *AreaMine();
  BuildingInstance& mine = Place(&kind, 3);
  // A bare area, two built ones (one busy) and one at a level the data does not have.
  Areas(mine, {0, 1, -2, 99});
  const Core::SubUnitLevelData& one = *kind.GetSubUnitLevel(1);
  const Core::SubUnitLevelData& two = *kind.GetSubUnitLevel(2);
  const Core::BuildingLevelData& level = *kind.GetLevel(3);
  // Only the areas at levels 1 and 2 count: 12 + 14.94 energy, plus the level's own consumption.
  // The area at level 0 is not built and level 99 has no data, so both add 0; the busy area counts
  // at its present level. The cast makes the whole sum run in double, since adding the floats as
  // floats could round differently.
  EXPECT_DOUBLE_EQ(BuildingInformation::FullCapacityDemand(mine, &level),
                   static_cast<double>(one.energyConsumption) + two.energyConsumption + level.energyConsumption);
  EXPECT_DOUBLE_EQ(BuildingInformation::FullCapacityDemand(mine, nullptr),
                   static_cast<double>(one.energyConsumption) + two.energyConsumption);
  const std::vector<Core::ResourceAmount> totals = BuildingInformation::NominalTotals(mine);
  // Both counted areas make Metal, so they merge into a single entry of 60 + 75.6 = 135.6 an hour.
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].resource->id, "Metal");
  EXPECT_DOUBLE_EQ(totals[0].amount, one.productionPerHour[0].amount + two.productionPerHour[0].amount);
  End(runtime);
}

TEST_F(BuildingInformationTest, TheSheetExplainsTheBuildingAtEachEdge) {
  Testing::FrameDriver runtime;
  Start(runtime);
  // A generator that starts dark and lights at level 2.
  Core::BuildingDefinition dark = *Kind("VoidReactor");
  // No shown name belongs to this new id, so the title below carries the id itself.
  dark.id = "DarkReactor";
  // Index 0 is level 1 and index 1 is level 2. The generation line must therefore appear for a
  // building that supplies nothing yet, because its next level does.
  dark.levels[0].energyOutput = 0;
  const float secondOutput = dark.levels[1].energyOutput;
  ASSERT_GT(secondOutput, 0);

  BuildingInstance& reactor = Place(&dark, 1);
  Info().OpenBuildingInfo(&reactor);
  EXPECT_EQ(Title(), "DarkReactor · Bilgi");
  EXPECT_TRUE(Has("Lv1 → Lv2"));
  EXPECT_TRUE(Has("Enerji üretimi: 0 → " + Engine::FormatNumber(static_cast<double>(secondOutput), "N0")));
  EXPECT_NE(AllText().find("Yükseltme: "), std::string::npos);

  // The highest level has no next step anywhere on the sheet.
  BuildingInstance& top = Place(Kind("VoidReactor"), Kind("VoidReactor")->MaxLevel());
  Info().OpenBuildingInfo(&top);
  EXPECT_TRUE(Has("Lv30 · Azami seviye"));
  // The arrow joins a present value to its next one, so searching the whole text for it covers
  // every paragraph at once.
  EXPECT_EQ(AllText().find(" → "), std::string::npos);
  EXPECT_EQ(AllText().find("Yükseltme: "), std::string::npos);

  // A level the data does not have reads as nothing rather than failing.
  BuildingInstance& beyond = Place(Kind("VoidReactor"), 40);
  Info().OpenBuildingInfo(&beyond);
  EXPECT_TRUE(Has("Might: 0"));
  EXPECT_TRUE(Has("Tam kapasite enerji ihtiyacı: 0"));
  // The level table's button sits at the foot of the sheet; finding it shows that drawing went on
  // past the parts that had no data.
  EXPECT_NE(hud->Sheets().Content()->GetGameObject().FindChild("BuildingLevelTable"), nullptr);
  End(runtime);
}

TEST_F(BuildingInformationTest, AreasAreListedOrTheirAbsenceSaid) {
  Testing::FrameDriver runtime;
  Start(runtime);
  const Core::BuildingDefinition& kind = *AreaMine();
  BuildingInstance& bare = Place(&kind, 2);
  Info().OpenBuildingInfo(&bare);
  // Without areas there is nothing to sum, now or after an upgrade of the roof, and an empty list
  // of rates writes nothing behind its label. Hence both lines end right after the colon and
  // space.
  EXPECT_TRUE(Has("Toplam nominal üretim: \nÇatı yükseltilirse: "));
  EXPECT_TRUE(Has("Henüz üretim alanı kurulmadı."));
  EXPECT_EQ(AllText().find("Alan 1"), std::string::npos);

  Manager().LoadFromSnapshot(std::vector<Core::BuildingSaveData>{Manager().ToSnapshot().front()});
  BuildingInstance& mine = Place(&kind, 2);
  // The first area is busy at level 1; the second stands at level 99, past the 30 levels the kind
  // has.
  Areas(mine, {-1, 99});
  Info().OpenBuildingInfo(&mine);
  const std::string all = AllText();
  EXPECT_EQ(all.find("Henüz üretim alanı kurulmadı."), std::string::npos);
  // One area is one paragraph of several lines. Its heading joins number, level and, while work
  // runs, the busy note, so the search reaches across the line break to prove that the output line
  // follows directly.
  EXPECT_NE(all.find("Alan 1 · Lv1 · İşlem sürüyor\nNominal üretim: "), std::string::npos);
  EXPECT_NE(all.find("\nAlan yükseltilirse: "), std::string::npos);
  // An area at a level without data.
  EXPECT_NE(all.find("Alan 2 · Lv99\nNominal üretim: —\nEnerji: 0\n"), std::string::npos);
  End(runtime);
}

TEST_F(BuildingInformationTest, TheLiveLineSaysNothingProducedAndWritesPercentInTheHudsCulture) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    // Each language starts a HUD of its own, so each pass gets its own data folder as well.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, english);
    // The Command Centre produces nothing, which puts a dash in the first line and makes the head
    // a fixed text. Only the two energy shares behind it vary.
    const std::string line = Info().LiveLine(*Manager().CommandCenterInstance());
    const std::string head =
        english ? "Current output: —\nEnergy target / delivered: " : "Şu anki üretim: —\nEnerji hedef / fiilî: ";
    ASSERT_EQ(line.substr(0, head.size()), head);
    const std::string shares = line.substr(head.size());
    // Cuts the shares at the three characters " / " into target and delivered. English puts the
    // percent sign last, as in "40%", and Turkish first, as in "%40"; the figures themselves are
    // not compared.
    const size_t slash = shares.find(" / ");
    ASSERT_NE(slash, std::string::npos);
    for (const std::string& part : {shares.substr(0, slash), shares.substr(slash + 3)}) {
      SCOPED_TRACE(part);
      ASSERT_FALSE(part.empty());
      if (english) {
        EXPECT_EQ(part.back(), '%');
      } else {
        EXPECT_EQ(part.front(), '%');
      }
    }

    // The shipped mine produces on its level.
    BuildingInstance& mine = Place(Kind("MetalMine"), 2);
    EXPECT_NE(Info().LiveLine(mine).find(" Metal/h\n"), std::string::npos);
    End(runtime);
  }
}

TEST_F(BuildingInformationTest, AnAreaStartedElsewhereRedrawsWithinAQuarterSecondAndAGoneBuildingCloses) {
  Testing::FrameDriver runtime;
  Start(runtime);
  BuildingInstance& mine = Place(AreaMine(), 2);
  Areas(mine, {1});
  // Copied while the object still exists: the snapshot loaded further down replaces it, and the
  // reference to the mine must not be used after that.
  const std::string id = mine.UniqueId();
  Info().OpenBuildingInfo(&mine);
  runtime.Step(0.3);
  ASSERT_NE(AllText().find("Alan 1 · Lv1\n"), std::string::npos);

  const int64_t now = session->Clock()->Now();
  // Changes the area behind the sheet's back, so the redraw has to come from the sheet's own check
  // of the stamp, which goes from "2:1/False" to "2:1/True". The countdown ends well after the
  // clock's present value and does not run out during the steps.
  mine.GetSubUnit(0)->RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now, now + 600));
  // Just over a quarter of a second, the longest the sheet may lag behind.
  runtime.Step(0.26);
  EXPECT_NE(AllText().find("Alan 1 · Lv1 · İşlem sürüyor"), std::string::npos);

  // Every building object is replaced: the sheet finds its building again by id.
  std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
  Manager().LoadFromSnapshot(rows);
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "Metal Madeni · Bilgi");
  // Takes only the mine's row out. Its id then finds nothing after the load, and the sheet has to
  // close by itself within the next step.
  std::erase_if(rows, [&](const Core::BuildingSaveData& row) { return row.UniqueId == id; });
  Manager().LoadFromSnapshot(rows);
  runtime.Step(0.3);
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  End(runtime);
}

TEST_F(BuildingInformationTest, TheSheetsLeadToEachOtherAndBackToTheBuilding) {
  Testing::FrameDriver runtime;
  Start(runtime);
  const BuildingInstance* centre = Manager().CommandCenterInstance();
  int panelCloses = 0;
  // Counts how often the older panel is told to close: not for the building's own sheet, once when
  // the information sheet opens from it, and once more on the whole walk through the levels and
  // back.
  hud->Context().HooksOf<LegacyPanelHooks>().CloseBuildingPanel = [&] { ++panelCloses; };
  // The building sheet's header info button.
  hud->Feature<BuildingRouting>().ShowBuilding(centre);
  EXPECT_EQ(panelCloses, 0);
  auto* header = hud->Sheets().Modal()->GetComponent<QuarnWindowHelp>();
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(header->HasDetails());
  ASSERT_NE(header->InfoButton(), nullptr);
  ASSERT_TRUE(header->InfoButton()->Press());
  EXPECT_EQ(Title(), "Komuta Merkezi · Bilgi");
  EXPECT_EQ(panelCloses, 1) << "the older building panel closes as the sheet opens";
  Press(runtime, "BuildingLevelTable");
  EXPECT_EQ(Title(), "Komuta Merkezi · Seviyeler");
  // Asked of the modal again, because the earlier pointer came from the sheet that was shown
  // before.
  auto* help = hud->Sheets().Modal()->GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Notes(), (std::vector<std::string>{"Bina seviyelerinin temel değerleri. Araştırma bonusları ve "
                                                     "enerji verimi anlık üretime uygulanır."}));
  const Core::BuildingLevelData& first = *centre->Definition().GetLevel(1);
  ASSERT_FALSE(Paragraphs().empty());
  EXPECT_EQ(Paragraphs().front(),
            "Lv1 · ⚡ 0 / 0 · Might " + Engine::FormatNumber(static_cast<double>(first.mightValue), "N0"));
  // The table has one paragraph for each level of the kind, whatever level the centre itself has
  // reached.
  EXPECT_EQ(Paragraphs().size(), static_cast<size_t>(centre->Definition().MaxLevel()));
  // The two buttons undo the walk step by step: the first leads from the levels to the information
  // sheet, the second from there to the building's own sheet.
  Press(runtime, "BuildingInfoReturn");
  EXPECT_EQ(Title(), "Komuta Merkezi · Bilgi");
  Press(runtime, "BuildingInfoBack");
  EXPECT_EQ(Title(), "Komuta Merkezi · Lv5");
  // Without a building nothing opens.
  hud->Sheets().CloseSheet();
  Info().OpenBuildingInfo(nullptr);
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
  EXPECT_EQ(panelCloses, 2);
  End(runtime);
}

TEST_F(BuildingInformationTest, CostsAndPrerequisitesAreFilteredAndOrdered) {
  Testing::FrameDriver runtime;
  Start(runtime);
  const Core::GameDatabase& data = *session->Database();
  const Core::ResourceDefinition* metal = data.GetResource("Metal");
  const Core::ResourceDefinition* water = data.GetResource("Water");
  const Core::ResourceDefinition* ionex = data.GetResource("Ionex");
  const Core::ResourceDefinition* crystal = data.GetResource("EnergyCrystal");
  // A resource outside the known order. It is listed first, so its place at the end can only come
  // from the sorting.
  Core::ResourceDefinition odd;
  odd.id = "Odd";
  const std::vector<Core::ResourceAmount> costs{{&odd, 1},
                                                {crystal, 4},
                                                {nullptr, 9},
                                                {water, 3},
                                                {metal, 0},
                                                {ionex, -2},
                                                {metal, std::numeric_limits<double>::quiet_NaN()},
                                                {ionex, 2},
                                                {metal, 1}};
  std::vector<std::string> shown;
  // Four of the nine costs drop out: the one without a resource, the zero, the negative and the
  // NaN amount. The rest follow a fixed order of resources rather than the input's, with the
  // unknown one last. The dropped Metal entries do not keep the later valid one from being shown.
  for (const Core::ResourceAmount& cost : ShownCosts(costs))
    shown.push_back(cost.resource->id + " " + std::to_string(static_cast<int>(cost.amount)));
  EXPECT_EQ(shown, (std::vector<std::string>{"Metal 1", "Ionex 2", "Water 3", "EnergyCrystal 4", "Odd 1"}));

  Core::BuildingDefinition kind;
  // The first entry names no building, so it is dropped although it asks for a level.
  kind.prerequisites = {{nullptr, 2}, {Kind("VoidReactor"), 3}};
  const std::vector<const Core::BuildingPrerequisite*> valid = BuildingInformation::ValidPrerequisites(kind);
  ASSERT_EQ(valid.size(), 1u);
  EXPECT_EQ(valid[0]->building, Kind("VoidReactor"));
  End(runtime);
}

TEST_F(BuildingInformationTest, LevelRowsSignTheirEnergyAndNothingShowsMinusZero) {
  Testing::FrameDriver runtime;
  Start(runtime);
  std::list<Core::BuildingDefinition> kinds;  // placed buildings keep pointing at their kind
  // A kind that draws energy at its first level and one that only supplies it.
  struct Case {
    const char* id;
    float consumption;
    float output;
    const char* row;
  };
  for (const Case& c :
       {Case{"VoidReactor", 0, 600, "Lv1 · ⚡ 0 / +600"}, Case{"MetalMine", 12, 0, "Lv1 · ⚡ −12 / 0"},
        Case{"MetalMine", 0.4f, 0.3f, "Lv1 · ⚡ 0 / 0"}, Case{"MetalMine", 1200, 0, "Lv1 · ⚡ −1.200 / 0"}}) {
    SCOPED_TRACE(c.row);
    // A list leaves its elements where they are as it grows, so this reference and the kinds of
    // earlier cases stay valid; a growing vector could move them. Each kind is a copy, which
    // leaves the shipped data unchanged for the next case.
    Core::BuildingDefinition& kind = kinds.emplace_back(*Kind(c.id));
    kind.id = std::string("Test") + c.id;
    kind.levels[0].energyConsumption = c.consumption;
    kind.levels[0].energyOutput = c.output;
    Info().OpenLevels(&Place(&kind, 1));
    ASSERT_FALSE(Paragraphs().empty());
    // Compares only the start of the row, since the might value follows. An output of 600 reads
    // "+600" and a consumption of 12 reads "−12"; 0.4 and 0.3 round to 0 and lose their sign, and
    // 1200 is grouped the Turkish way as "−1.200".
    EXPECT_EQ(Paragraphs().front().substr(0, std::string(c.row).size()), c.row);
    EXPECT_EQ(AllText().find("−0"), std::string::npos);
  }
  End(runtime);
}

TEST_F(BuildingInformationTest, TheUpgradeLineNamesTheCommandCentreLevelOnlyWhenOneIsRequired) {
  Testing::FrameDriver runtime;
  Start(runtime);
  std::list<Core::BuildingDefinition> kinds;  // placed buildings keep pointing at their kind
  for (int32_t required : {0, 3}) {
    SCOPED_TRACE(required);
    Core::BuildingDefinition& kind = kinds.emplace_back(*Kind("VoidReactor"));
    kind.id = "TestReactor" + std::to_string(required);
    // Index 1 is level 2, the next step of a building at level 1. A requirement of 0 means none,
    // so the line ends with the duration; a requirement of 3 adds " · CC3" behind it.
    kind.levels[1].requiredCommandCenterLevel = required;
    Info().OpenBuildingInfo(&Place(&kind, 1));
    std::string upgrade;
    for (const std::string& text : Paragraphs())
      if (text.starts_with("Yükseltme: ")) upgrade = text;
    ASSERT_FALSE(upgrade.empty());
    const std::string duration = UiFormat::Duration(kind.levels[1].constructionTimeSeconds);
    EXPECT_TRUE(upgrade.ends_with(required > 0 ? duration + " · CC3" : duration)) << upgrade;
    EXPECT_EQ(upgrade.find("CC0"), std::string::npos);
  }
  End(runtime);
}

TEST_F(BuildingInformationTest, ResourcesAreNamedInTheHudsLanguage) {
  struct Case {
    bool english;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  // The space before " Su" and " Water" asks for the start of a word, so the same letters inside
  // another word do not count. The hidden "Water" has no space and so rules the word out anywhere
  // in the Turkish text.
  for (const Case& c : {Case{false, {"Metal", " Su", "Ionex", "Kristal"}, {"Water", "Crystal"}},
                        Case{true, {"Metal", " Water", "Ionex", "Crystal"}, {" Su", "Kristal"}}}) {
    SCOPED_TRACE(c.english ? "en" : "tr");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, c.english);
    // The Command Centre stores every resource; a water facility makes Water.
    Info().OpenBuildingInfo(Manager().CommandCenterInstance());
    // Copied before the next sheet replaces these rows; the checks below run over both sheets and
    // the live line together.
    std::string text = AllText();
    BuildingInstance& water = Place(Kind("WaterFacility"), 2);
    Info().OpenBuildingInfo(&water);
    text += AllText() + Info().LiveLine(water);
    for (const std::string& name : c.shown) EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    for (const std::string& name : c.hidden) EXPECT_EQ(text.find(name), std::string::npos) << name << "\n" << text;
    End(runtime);
  }
}

// Every row inside the screen's width and below the one before.
void CheckRows(ColonyHud& hud, Testing::UiDriver& ui) {
  // Screen y grows upwards here, so a row lies below the one before when its top, y + height, does
  // not pass that one's y. Below a row at y 500, a row 40 high may sit at 460, or 460.5 with the
  // half pixel allowed for rounding. The same half pixel widens the screen's 0 to 390.
  Engine::UI::RectTransform& rows = *hud.Sheets().Content();
  std::optional<Engine::Rect> previous;
  for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i) {
    GameObject& row = *rows.GetGameObject().Child(i);
    SCOPED_TRACE(row.Name() + " " + std::to_string(i));
    const Engine::Rect rect = ui.ScreenRect(row);
    EXPECT_GT(rect.height, 0);
    EXPECT_GE(rect.x, -0.5f);
    EXPECT_LE(rect.x + rect.width, 390.5f);
    if (previous) {
      EXPECT_LE(rect.y + rect.height, previous->y + 0.5f);
    }
    previous = rect;
  }
}

TEST_F(BuildingInformationTest, TheSheetsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (bool levels : {false, true}) {
      // Two languages times two sheets give four pictures, each drawn by a HUD started anew and
      // saved under its own name.
      const std::string name = std::string(levels ? "building_levels_" : "building_info_") + (english ? "en" : "tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      BuildingInstance& reactor = Place(Kind("VoidReactor"), 4);
      BuildingInstance& mine = Place(AreaMine(), 4);
      Areas(mine, {-3});
      // The levels sheet is drawn for a generator and the information sheet for a mine with a busy
      // area, so the second also lays out the paragraph of an area.
      if (levels) {
        Info().OpenLevels(&reactor);
      } else {
        Info().OpenBuildingInfo(&mine);
      }
      // Lets two frames of 0.3 seconds pass, longer than the sheet's refresh takes to come round,
      // so the picture shows a sheet that has been refreshed and laid out.
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      const Engine::Image picture = ui.RenderPixels();
      EXPECT_EQ(picture.width, 390);
      EXPECT_EQ(picture.height, 844);
      CheckRows(*hud, ui);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
