/*
 * Drives the construction sheet, the placed building's sheet and their shared action dock through
 * a running HUD, checking texts, costs, buttons and the state left in the building manager. Each
 * test starts the HUD through the fixture, shapes the colony by placing buildings, setting stock
 * or loading a snapshot, opens a sheet, and steps frames before reading a dock that depends on
 * refresh. The session, manager and HUD are reached through pointers of the running HUD, so the
 * helpers work only between Start and End. Presses go either through the UI driver, as a player's
 * click, or straight to the button's event when the test must get past a disabled button or the
 * driver.
 */
#include "ui/screens/building/construction_screen.h"
#include "ui/hud/hooks/hud_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "session/save_service.h"
#include "testing/artifacts.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/fake_construction_prologue.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/sheet_page.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/asset_pictures.h"
#include "ui/screens/building/building_routing.h"
#include "ui/screens/building/building_screens.h"

namespace QuarnHalvane::UI {
namespace {

using Economy::BuildingActionResult;
using Economy::BuildingInstance;
using Engine::GameObject;
using Pack = Testing::FakeCrateOwner::Pack;

// The HUD over the shipped colony (its Command Centre only), with an opening route that pays
// for nothing unless a test says so, and the crates a test hands it. Placed buildings are
// opened the way the player reaches them, through the building routing.
class ConstructionScreenTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ConstructionScreenTest() : OfflineHud(BuildingScreens::Rows()) {}

  // Call this before any helper that reaches the session. The ASSERT lines here leave only this
  // function when they fail, not the calling test. `commandCentre` sets the level of the one
  // building the new colony has, which decides what the rules allow; the default of 5 meets the
  // needs of the kinds most cases open.
  void Start(Testing::FrameDriver& runtime, bool english = false, int32_t commandCentre = 5) {
    ASSERT_TRUE(StartHud(runtime, english));
    runtime.Step(0.02);
    // The level is changed by a round trip through the save rows, because loading them replaces
    // the building objects. Anything that keeps a building reference must therefore take it after
    // Start. Row 0 is the Command Centre, since the colony holds nothing else at this point.
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    rows[0].Level = commandCentre;
    Manager().LoadFromSnapshot(rows);
    // The manager gets the address of the fixture's own object, so a test may fill `route` before
    // or after Start and the rules see the change.
    Manager().SetPrologue(&route);
    // The owners are bound to this session, so a test that starts the HUD several times needs them
    // handed over again on each start.
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) SetStock(id, 2'000);
  }

  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  ConstructionScreen& Screen() { return hud->Feature<ConstructionScreen>(); }
  BuildingRouting& Routing() { return hud->Feature<BuildingRouting>(); }
  const Core::BuildingDefinition* Kind(const char* id) { return session->Database()->GetBuilding(id); }
  const Core::ResourceDefinition* Resource(const char* id) { return session->Database()->GetResource(id); }
  // Sets an absolute amount, not a change: it spends whatever is held and then adds the new
  // amount. After Start, SetStock("Metal", 10) spends 2,000 and adds 10, leaving 10. The resource
  // must exist in the shipped data.
  void SetStock(const char* id, double amount) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    const std::vector<Core::ResourceAmount> all{{Resource(id), inventory.Get(Resource(id))}};
    ASSERT_TRUE(inventory.TrySpend(all));
    inventory.Add(Resource(id), amount);
  }
  // Creates a finished, idle building directly, without going through TryStartConstruction, so a
  // test can have any level without first raising the colony to it. The kind must still have a
  // free fixed slot, because the optional slot is dereferenced unchecked. The returned reference
  // lasts until the next LoadFromSnapshot; tests that load one keep the unique id instead.
  BuildingInstance& Place(const char* id, int32_t level) {
    return Manager().Create(Kind(id), *Manager().NextFixedSlot(Kind(id)), level, Core::ConstructionState::Idle);
  }
  // A job running for another hour.
  void Busy(BuildingInstance& building) {
    // The job began 60 seconds ago and ends 3,600 seconds from now, a span of 3,660 seconds. The
    // end lies far beyond the fractions of a second the tests step, so the job cannot complete in
    // the middle of a check. Restoring the state starts no upgrade through the manager, yet the
    // building counts as a builder in use.
    const int64_t now = session->Clock()->Now();
    building.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + 3'600));
  }

  // The open sheet's action dock, read through the sheet's page object.
  Testing::SheetPage Page() const { return Testing::SheetPage(hud->Sheets()); }
  // Null when the open sheet pins no dock, as for a kind without levels; tests that go on to use
  // the button rely on a sheet that has one.
  GameObject* Dock() const { return Page().Dock(); }
  std::string DockText(const char* name) const { return Page().DockText(name); }
  Engine::UI::Button* DockButton() const { return Page().DockButton(); }
  std::string Caption() const { return Page().Caption(); }
  // The amount and the owned line of every cost cell, in order.
  std::vector<std::string> Costs() const { return Page().Costs(); }

  // Start hands out the addresses of these four, so tests change them in place or assign to them.
  // Assignment keeps the address and clears what an earlier case put in.
  Testing::FakeConstructionPrologue route;
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner event;
  Testing::FakeCrateOwner choice;
};

// Walks the whole table in one running HUD. The last four rows share one fallback text, and the
// final one passes its result as a bare number, so the fallback must also serve a value that is
// not spelled by name.
TEST_F(ConstructionScreenTest, BuildReasonNamesEveryResultInBothLanguages) {
  const struct {
    BuildingActionResult result;
    const char* turkish;
    const char* english;
  } cases[] = {
      {BuildingActionResult::Success, "", ""},
      {BuildingActionResult::DisabledInCurrentPhase, "Henüz kullanıma açık değil", "Not available yet"},
      {BuildingActionResult::CommandCenterLevelTooLow, "Komuta Merkezi seviyesi yetersiz",
       "Command Centre level too low"},
      {BuildingActionResult::PrerequisiteNotMet, "Önce gerekli binaları yükselt",
       "Upgrade prerequisite buildings first"},
      {BuildingActionResult::InstanceLimitReached, "Bina sınırına ulaşıldı", "Building limit reached"},
      {BuildingActionResult::AlreadyBusy, "Çalışma sürüyor", "Work in progress"},
      {BuildingActionResult::MaxLevelReached, "Azami seviye", "Maximum level"},
      {BuildingActionResult::CannotAfford,
       "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et.",
       "Insufficient resources. Compare cost and Owned. Check mission rewards and resource packs in Items."},
      {BuildingActionResult::BuildingLevelTooLow, "Önce ana binayı yükselt", "Upgrade the parent building first"},
      {BuildingActionResult::NoFreeBuilder, "İnşaatçılar meşgul", "Builders are busy"},
      {BuildingActionResult::UnknownDefinition, "Bu alanda inşa edilemiyor", "Cannot build here"},
      {BuildingActionResult::SlotOccupied, "Bu alanda inşa edilemiyor", "Cannot build here"},
      {BuildingActionResult::InvalidSlot, "Bu alanda inşa edilemiyor", "Cannot build here"},
      {static_cast<BuildingActionResult>(12), "Bu alanda inşa edilemiyor", "Cannot build here"},
  };
  Testing::FrameDriver runtime;
  Start(runtime);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // The language is switched on the live context between two calls with the same result, which
    // requires BuildReason to read the language at each call instead of keeping the one the HUD
    // started with.
    hud->Context().SetEnglishFlag(false);
    EXPECT_EQ(Screen().BuildReason(c.result), c.turkish);
    hud->Context().SetEnglishFlag(true);
    EXPECT_EQ(Screen().BuildReason(c.result), c.english);
  }
  End(runtime);
}

TEST_F(ConstructionScreenTest, ConstructionReasonListsEverySpecificLineAndAtMostOneClosingLine) {
  // Kinds of the test's own, which the rules never see: only the reason reads them.
  Core::BuildingDefinition retired;
  // This id has a retirement text of its own, while "Observatory" below has none and must fall
  // back to the general beta line. Both get the same result, so the id alone makes the difference.
  retired.id = "IonexRefinery";
  // Done before the copies below, so the other two kinds also have three levels and their target
  // of 1 is a level that exists.
  retired.levels.resize(3);
  Core::BuildingDefinition unreleased = retired;
  unreleased.id = "Observatory";
  Core::BuildingDefinition orphan = retired;
  orphan.id = "Orphan";
  // A prerequisite whose kind is null has no name to print and no building to count. The reason
  // must step over it without reading the kind; with the result Success there is no closing line
  // either, so the whole text is empty.
  orphan.prerequisites = {{nullptr, 3}};

  // `result` is handed in by the row and not asked of the manager. The method takes its specific
  // lines from the colony and the definition, and its closing line from the result, so a row can
  // pair the two freely and check that the closing line appears only when no specific line
  // explains the refusal.
  struct Case {
    const char* what;
    int32_t commandCentre;
    std::function<void(ConstructionScreenTest&)> setup;
    std::function<const Core::BuildingDefinition*(ConstructionScreenTest&)> kind;
    int32_t target;
    BuildingActionResult result;
    std::string expected;
  };
  // Looks the kind up when the case runs, not when the table is built: no session exists yet at
  // this point, and every case starts its own. The captured pointer is to a string literal, so it
  // stays valid.
  const auto shipped = [](const char* id) { return [id](ConstructionScreenTest& t) { return t.Kind(id); }; };
  const auto none = [](ConstructionScreenTest&) {};
  // A level exactly met gives no line, so the lack of resources is what shows.
  const std::string cannotAfford =
      "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et.";
  // The first row traces as follows: level 3 of the reactor needs a Command Centre of 3, the
  // colony has 2, so the line reads 3 against 2. The sixth row asks for the same level with a
  // Command Centre of 3; 3 is not below 3, so only the lack of resources shows. In the last row
  // the target is 31, one above the reactor's highest level of 30, and the low Command Centre must
  // not add a line of its own.
  const std::vector<Case> cases = {
      {"the target level raises the Command Centre line above the level's own need", 2, none, shipped("VoidReactor"), 3,
       BuildingActionResult::CommandCenterLevelTooLow, "Gerekli Komuta Merkezi: 3 · Mevcut: 2"},
      {"a prerequisite and a low Command Centre: both lines and no closing line", 2, none, shipped("RobotFoundry"), 1,
       BuildingActionResult::CommandCenterLevelTooLow, "Gerekli Komuta Merkezi: 4 · Mevcut: 2\nUzay Tersanesi · Lv2"},
      {"prerequisites count for level 1 only", 5, none, shipped("RobotFoundry"), 2,
       BuildingActionResult::PrerequisiteNotMet, "Önce gerekli binaları yükselt"},
      {"a prerequisite met at a higher level gives no line", 5,
       [](ConstructionScreenTest& t) { t.Place("SpaceShipyard", 4); }, shipped("RobotFoundry"), 1,
       BuildingActionResult::CannotAfford,
       "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et."},
      {"the Command Centre's unmet requirements, one line each", 4, none, shipped("CommandCenter"), 5,
       BuildingActionResult::PrerequisiteNotMet, "Void Barikatı · 0 / 4\nMetal Madeni · 0 / 4"},
      {"the Command Centre exactly at the level needed", 3, none, shipped("VoidReactor"), 3,
       BuildingActionResult::CannotAfford, cannotAfford},
      {"the Command Centre's requirements exactly met", 4,
       [](ConstructionScreenTest& t) {
         // Both requirements stand at 4 of 4, the boundary that must give no line. With neither
         // building placed, as in an earlier row, the same target of 5 lists both as 0 / 4.
         t.Place("VoidBarrier", 4);
         t.Place("MetalMine", 4);
       },
       shipped("CommandCenter"), 5, BuildingActionResult::CannotAfford, cannotAfford},
      {"both builders busy: the builders line in place of the generic one", 5,
       [](ConstructionScreenTest& t) {
         // Owning the second builder makes the total 2, and the two running jobs below make the
         // used count 2, which gives "2 / 2". Both numbers come from the manager, not from the
         // result.
         t.Manager().SetSecondBuilderOwned(true);
         t.Busy(t.Place("VoidReactor", 2));
         t.Busy(t.Place("MetalMine", 2));
       },
       shipped("WaterFacility"), 1, BuildingActionResult::NoFreeBuilder,
       "İnşaatçılar: 2 / 2 meşgul. Devam eden inşaat veya yükseltmenin bitmesini bekle."},
      {"disabled with a retirement reason", 5, none, [&](ConstructionScreenTest&) { return &retired; }, 1,
       BuildingActionResult::DisabledInCurrentPhase,
       "Ionex Rafinerisi tasarımdan kaldırıldı; ayrı Rafine Ionex kaynağı yok."},
      {"disabled without one", 5, none, [&](ConstructionScreenTest&) { return &unreleased; }, 1,
       BuildingActionResult::DisabledInCurrentPhase,
       "Bu binanın inşa ve işletim bağlantısı bu beta sürümünde henüz açılmadı. Kaynak veya inşaatçı satın almak bu "
       "kilidi kaldırmaz."},
      {"a prerequisite without a kind is skipped", 5, none, [&](ConstructionScreenTest&) { return &orphan; }, 1,
       BuildingActionResult::Success, ""},
      {"the highest level stands alone", 2, none, shipped("VoidReactor"), 31, BuildingActionResult::MaxLevelReached,
       "Azami seviye"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a data folder of its own, so nothing saved in one is loaded by the next. It is
    // declared before the runtime and so is destroyed after it.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime, false, c.commandCentre);
    c.setup(*this);
    EXPECT_EQ(Screen().ConstructionReason(*c.kind(*this), c.target, c.result), c.expected);
    End(runtime);
  }
}

// Here the language is chosen at the start, not switched on a running HUD. The first expectation
// needs the colony without any placed building; the second adds two jobs afterwards in the same
// session.
TEST_F(ConstructionScreenTest, ConstructionReasonSpeaksEnglishToo) {
  Testing::FrameDriver runtime;
  Start(runtime, true, 2);
  EXPECT_EQ(Screen().ConstructionReason(*Kind("RobotFoundry"), 1, BuildingActionResult::CommandCenterLevelTooLow),
            "Required Command Centre: 4 · Current: 2\nSpace Shipyard · Lv2");
  Manager().SetSecondBuilderOwned(true);
  Busy(Place("VoidReactor", 2));
  Busy(Place("MetalMine", 1));
  EXPECT_EQ(Screen().ConstructionReason(*Kind("WaterFacility"), 1, BuildingActionResult::NoFreeBuilder),
            "Builders: 2 / 2 busy. Wait for an active construction or upgrade to finish.");
  End(runtime);
}

TEST_F(ConstructionScreenTest, BuildingWorkIdNamesTheRunningJobOnly) {
  Testing::FrameDriver runtime;
  Start(runtime);
  BuildingInstance& reactor = Place("VoidReactor", 4);
  EXPECT_EQ(ConstructionScreen::BuildingWorkId(&reactor), std::nullopt);
  EXPECT_EQ(ConstructionScreen::BuildingWorkId(nullptr), std::nullopt);
  // Fixed timestamps make the id predictable. It carries the level being worked towards, so level
  // 4 gives 5, then the countdown's start, 1700000000; the end is no part of it. Two jobs of one
  // building thus differ by level or by start.
  reactor.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(1'700'000'000, 1'700'000'600));
  EXPECT_EQ(ConstructionScreen::BuildingWorkId(&reactor), "building:" + reactor.UniqueId() + ":5:1700000000");
  End(runtime);
}

// Several states can hold at once, and the dock must settle on one. A level paid for by the
// opening route with no stock left, for example, reads as supported and not as short of resources,
// and a busy building offers the speed-up without any cost cells. Level 0 counts as a construction
// of level 1, so it shows that heading and cost even though the building is already placed.
TEST_F(ConstructionScreenTest, TheDockShowsTheFirstStateThatHolds) {
  struct Case {
    const char* what;
    bool english;
    // Opens the sheet under test.
    std::function<void(ConstructionScreenTest&)> open;
    std::string heading;
    std::string caption;
    std::string reason;
    std::vector<std::string> costs;
    // Tells whether the dock shows a duration at all; the text itself is not compared, only
    // printed on a mismatch.
    bool duration;
    bool available;
  };
  // The inner lambda copies its values, because `id`, `level` and `busy` belong to a call that has
  // ended by the time the case runs.
  const auto show = [](const char* id, int32_t level, bool busy = false) {
    return [=](ConstructionScreenTest& t) {
      BuildingInstance& building = t.Place(id, level);
      if (busy) t.Busy(building);
      t.Routing().ShowBuilding(&building);
    };
  };
  const std::vector<Case> cases = {
      {"highest level",
       false,
       show("VoidReactor", 30),
       "GELİŞİM TAMAMLANDI",
       "AZAMİ SEVİYE",
       "Bu tesis en yüksek seviyede.",
       {},
       false,
       false},
      {"highest level, English",
       true,
       show("VoidReactor", 30),
       "DEVELOPMENT COMPLETE",
       "MAXIMUM LEVEL",
       "This facility is at its highest level.",
       {},
       false,
       false},
      {"a level the opening route pays for",
       false,
       [](ConstructionScreenTest& t) {
         // The key names the level being built, 3, while the building placed below is at 2. An
         // allowance keyed by the current level would not match this upgrade.
         t.route.allowances[{"VoidReactor", Economy::PrologueWork::Building, 3}] = {1, 20};
         // With no stock at all, the button can be enabled only through the allowance. The English
         // row leaves the stock at 2,000 and still expects a cost of 0, so the support applies
         // even when the colony could pay.
         for (const char* id : {"Metal", "Ionex"}) t.SetStock(id, 0);
         t.Routing().ShowBuilding(&t.Place("VoidReactor", 2));
       },
       "YÜKSELTME  2 → 3",
       "YÜKSELT  2 → 3",
       "Başlangıç desteği · Kaynak harcanmaz",
       {"Cost:Metal 0 Destekli", "Cost:Ionex 0 Destekli"},
       true,
       true},
      {"a level the opening route pays for, English",
       true,
       [](ConstructionScreenTest& t) {
         t.route.allowances[{"VoidReactor", Economy::PrologueWork::Building, 3}] = {1, 20};
         t.Routing().ShowBuilding(&t.Place("VoidReactor", 2));
       },
       "UPGRADE  2 → 3",
       "UPGRADE  2 → 3",
       "Startup support · No resources spent",
       {"Cost:Metal 0 Funded", "Cost:Ionex 0 Funded"},
       true,
       true},
      {"crates cover what the colony lacks",
       false,
       [](ConstructionScreenTest& t) {
         // Level 1 costs 40 Metal and the colony holds 10, so 30 are missing and the crate's 1,000
         // cover them. The cost cell still says 10 owned: crates change the reason and the button,
         // not the owned amount.
         t.quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
         t.SetStock("Metal", 10);
         t.Screen().OpenConstruction(t.Kind("VoidReactor"));
       },
       "İNŞA MALİYETİ",
       "İNŞA ET",
       "Eksik kaynaklar envanterdeki kasalardan tamamlanabilir.",
       {"Cost:Metal 40 Mevcut 10", "Cost:Ionex 10 Mevcut 2.000"},
       true,
       true},
      {"short without crates",
       false,
       [](ConstructionScreenTest& t) {
         // The same shortage of 30 Metal with no crate to fill it: the costs read exactly as
         // above, but the button must be disabled.
         t.SetStock("Metal", 10);
         t.Screen().OpenConstruction(t.Kind("VoidReactor"));
       },
       "İNŞA MALİYETİ",
       "İNŞA ET",
       "Kaynak yetersiz. Maliyet ve Mevcut'u karşılaştır. Görev ödüllerini ve Eşyalar'daki paketleri kontrol et.",
       {"Cost:Metal 40 Mevcut 10", "Cost:Ionex 10 Mevcut 2.000"},
       true,
       false},
      {"busy, until the speed-up sheets join",
       false,
       show("VoidReactor", 2, true),
       "YÜKSELTME  2 → 3",
       "HIZLANDIR",
       "İnşaat kuyruğunda",
       {},
       true,
       false},
      {"busy, English",
       true,
       show("VoidReactor", 2, true),
       "UPGRADE  2 → 3",
       "SPEED UP",
       "In the construction queue",
       {},
       true,
       false},
      {"requirements met",
       false,
       show("VoidReactor", 2),
       "YÜKSELTME  2 → 3",
       "YÜKSELT  2 → 3",
       "Gereksinimler karşılandı",
       {"Cost:Metal 75 Mevcut 2.000", "Cost:Ionex 20 Mevcut 2.000"},
       true,
       true},
      {"a building under its first construction reads as a construction",
       false,
       show("VoidReactor", 0),
       "İNŞA MALİYETİ",
       "İNŞA ET",
       "Gereksinimler karşılandı",
       {"Cost:Metal 40 Mevcut 2.000", "Cost:Ionex 10 Mevcut 2.000"},
       true,
       true},
      {"a building under its first construction, English",
       true,
       show("VoidReactor", 0),
       "CONSTRUCTION COST",
       "CONSTRUCT",
       "Requirements met",
       {"Cost:Metal 40 Owned 2,000", "Cost:Ionex 10 Owned 2,000"},
       true,
       true},
      {"requirements met, English construction",
       true,
       [](ConstructionScreenTest& t) { t.Screen().OpenConstruction(t.Kind("VoidReactor")); },
       "CONSTRUCTION COST",
       "CONSTRUCT",
       "Requirements met",
       {"Cost:Metal 40 Owned 2,000", "Cost:Ionex 10 Owned 2,000"},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    // The fixture lives through the whole loop, so crates and allowances from an earlier case
    // would otherwise decide a later one. The other two owners need no reset, as no case fills
    // them.
    quest = Testing::FakeCrateOwner(true);
    route = Testing::FakeConstructionPrologue();
    Start(runtime, c.english);
    c.open(*this);
    // Lets the installed refresh run, so the checks read the dock as it is kept current and not
    // merely as it was first drawn.
    runtime.Step(0.3);
    EXPECT_EQ(DockText("ActionHeading"), c.heading);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(DockText("ActionReason"), c.reason);
    EXPECT_EQ(Costs(), c.costs);
    EXPECT_EQ(!DockText("BuildingDuration").empty(), c.duration) << DockText("BuildingDuration");
    ASSERT_NE(DockButton(), nullptr);
    EXPECT_EQ(DockButton()->IsInteractable(), c.available);
    End(runtime);
  }
}

TEST_F(ConstructionScreenTest, ThePressOfACoveredCostOpensTheCrateApproval) {
  Testing::FrameDriver runtime;
  quest.Put("q1", Pack{1, {{"Metal", 1'000}}});
  Start(runtime);
  SetStock("Metal", 10);
  Screen().OpenConstruction(Kind("VoidReactor"));
  runtime.Step(0.3);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(DockButton()->GetGameObject()));
  EXPECT_EQ(Title(), "Kaynakları tamamla");
  // The price is partly in crates, so the press must stop at the approval sheet. A count of 0 also
  // rules out a building created at level 0 and waiting for its payment.
  EXPECT_EQ(Manager().CountOf(Kind("VoidReactor")), 0) << "nothing starts before the approval";
  End(runtime);
}

TEST_F(ConstructionScreenTest, AnOfflinePressStartsAndSavesWhileABlockedGateIgnoresIt) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "open");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    BuildingInstance& reactor = Place("VoidReactor", 2);
    const std::string id = reactor.UniqueId();
    Routing().ShowBuilding(&reactor);
    runtime.Step(0.3);
    Testing::UiDriver ui{runtime};
    // Kept for its address only. After a successful press the sheet is drawn anew, and the check
    // further down compares addresses without reading the old object.
    GameObject& button = DockButton()->GetGameObject();
    // Set after the last step, so the dock has had no refresh in which to disable its button.
    // Raising the event directly then reaches the press handler, which has to ask the gate itself.
    if (blocked) hud->Context().Busy().allianceEconomyBusy = true;
    // The press itself, as a button that was enabled a moment before the gate closed.
    DockButton()->OnClick().Raise();
    hud->Context().Busy().allianceEconomyBusy = false;
    std::optional<Core::GameSaveData> saved;
    // Both parts are needed: the load must succeed and must have produced data. Without a save the
    // flag below stays false, which is what the blocked pass expects.
    const bool anySave = session->Saves()->TryLoad(saved) && saved;
    bool upgradingSaved = false;
    if (anySave)
      for (const Core::BuildingSaveData& row : saved->Buildings)
        upgradingSaved = upgradingSaved || (row.UniqueId == id && row.State == Core::ConstructionState::Upgrading);
    EXPECT_EQ(Manager().Find(id)->IsBusy(), !blocked);
    EXPECT_EQ(upgradingSaved, !blocked);
    if (!blocked) {
      // The sheet was drawn again for the running job.
      EXPECT_EQ(Caption(), "HIZLANDIR");
      EXPECT_NE(&DockButton()->GetGameObject(), &button);
    }
    End(runtime);
  }
}

TEST_F(ConstructionScreenTest, AConstructionStartedFromItsSheetShowsTheNewBuilding) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenConstruction(Kind("VoidReactor"));
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "Void Reaktörü");
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(DockButton()->GetGameObject()));
  ASSERT_EQ(Manager().CountOf(Kind("VoidReactor")), 1);
  EXPECT_EQ(Title(), "Void Reaktörü");  // under its first construction: no level yet
  // The title is the same before and after the press, so the dock's name is what proves that the
  // construction sheet gave way to the sheet of the placed building.
  EXPECT_EQ(Dock()->Name(), "ActionDock:BuildingUpgrade");
  EXPECT_EQ(Caption(), "HIZLANDIR");
  End(runtime);
}

TEST_F(ConstructionScreenTest, WithAServerThePressBecomesAColonyCommandAndItsAnswerRedraws) {
  for (bool built : {true, false}) {
    SCOPED_TRACE(built ? "upgrade" : "build");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    // Switched on after Start, so the HUD comes up offline; the list is then cleared so that the
    // count of one below covers the press alone.
    client.configured = true;
    client.colonyCommands.clear();
    std::string id;
    if (built) {
      BuildingInstance& reactor = Place("VoidReactor", 2);
      id = reactor.UniqueId();
      Routing().ShowBuilding(&reactor);
    } else {
      Screen().OpenConstruction(Kind("VoidReactor"));
    }
    // The server's answer, as its snapshot brings it.
    client.onColonySuccess = [&](const Testing::FakeArenaRemoteClient::ColonyCommandCall&) {
      // Stands in for the server's effect by starting the job on the local manager. It runs when
      // the answer is delivered, after the checks that the press itself started nothing.
      if (built) {
        ASSERT_TRUE(Manager().TryStartUpgrade(Manager().Find(id)));
      } else {
        ASSERT_NE(Manager().TryStartConstruction(Kind("VoidReactor")), nullptr);
      }
    };
    runtime.Step(0.3);
    DockButton()->OnClick().Raise();
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    const Testing::FakeArenaRemoteClient::ColonyCommandCall& call = client.colonyCommands[0];
    EXPECT_EQ(call.action, built ? "upgrade" : "build");
    // An upgrade names one building by its unique id, since a kind may be placed more than once; a
    // build has no building yet and sends the kind's id.
    const Engine::Json::Value* member = call.values.Find(built ? "building" : "definition");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->AsString(), built ? id : "VoidReactor");
    EXPECT_EQ(Manager().BuildersInUse(), 0) << "nothing starts locally";
    while (client.InFlight() > 0) client.AnswerNext();
    runtime.Step(0.05);
    // The upgrade has begun but not finished, so the title still says Lv2; a building under its
    // first construction shows no level.
    EXPECT_EQ(Title(), built ? "Void Reaktörü · Lv2" : "Void Reaktörü");
    EXPECT_EQ(Caption(), "HIZLANDIR");
    client.configured = false;
    End(runtime);
  }
}

TEST_F(ConstructionScreenTest, ACompletionWhileTheSheetIsOpenRedrawsItWithinOneRefresh) {
  Testing::FrameDriver runtime;
  Start(runtime);
  BuildingInstance& reactor = Place("VoidReactor", 2);
  const std::string id = reactor.UniqueId();
  ASSERT_TRUE(Manager().TryStartUpgrade(&reactor));
  Routing().ShowBuilding(&reactor);
  runtime.Step(0.3);
  EXPECT_EQ(Caption(), "HIZLANDIR");
  // The level 3 and the start timestamp identify the running job, the same parts BuildingWorkId
  // uses. The last argument is large enough to finish it at once, as the next check confirms.
  // `reactor` is read here before the completion; afterwards the building is looked up by id.
  ASSERT_TRUE(Manager().TrySpeedUp(id, 3, reactor.ConstructionCountdown().StartTimestamp(), 100'000));
  ASSERT_EQ(Manager().Find(id)->Level(), 3);
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "Void Reaktörü · Lv3");
  EXPECT_EQ(DockText("ActionHeading"), "YÜKSELTME  3 → 4");
  EXPECT_EQ(Caption(), "YÜKSELT  3 → 4");
  End(runtime);
}

TEST_F(ConstructionScreenTest, ASnapshotThatReplacesTheBuildingsKeepsOrClosesTheSheetByUniqueId) {
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "kept at a new level");
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    Start(runtime);
    BuildingInstance& reactor = Place("VoidReactor", 2);
    const std::string id = reactor.UniqueId();
    Routing().ShowBuilding(&reactor);
    runtime.Step(0.3);
    // The rows are taken and edited while the sheet is open. From the load onwards `reactor`
    // refers to a destroyed object, which is why only `id`, copied earlier, is used to pick the
    // row. The sheet has to find its building the same way: level 6 shows up as 6 → 7, and a
    // missing id closes the sheet.
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    if (removed) {
      std::erase_if(rows, [&](const Core::BuildingSaveData& row) { return row.UniqueId == id; });
    } else {
      for (Core::BuildingSaveData& row : rows)
        if (row.UniqueId == id) row.Level = 6;
    }
    // Every building object is replaced; the sheet's old one is destroyed.
    Manager().LoadFromSnapshot(rows);
    runtime.Step(0.3);
    if (removed) {
      EXPECT_EQ(hud->Sheets().Modal(), nullptr);
    } else {
      EXPECT_EQ(Title(), "Void Reaktörü · Lv6");
      EXPECT_EQ(DockText("ActionHeading"), "YÜKSELTME  6 → 7");
    }
    End(runtime);
  }
}

TEST_F(ConstructionScreenTest, AKindWithoutALevelOneOrWithoutADefinitionStopsEarly) {
  // It has no levels, so there is no first level to price and the sheet ends after the hero and
  // the builder status, without a dock. It has no display name either, and the title shows its id.
  // Declared before the runtime, it outlives the sheet that refers to it.
  Core::BuildingDefinition empty;
  empty.id = "Hollow";
  Testing::FrameDriver runtime;
  Start(runtime);
  Screen().OpenConstruction(&empty);
  runtime.Step(0.3);
  EXPECT_EQ(Title(), "Hollow");
  ASSERT_NE(hud->Sheets().Content()->GetGameObject().FindChild("BuildingHero"), nullptr);
  EXPECT_NE(hud->Sheets().Content()->GetGameObject().FindChild("BuilderStatus"), nullptr);
  EXPECT_EQ(Dock(), nullptr);
  Testing::UiDriver ui{runtime};
  EXPECT_NE(ui.FindByText("YENİ TESİS"), nullptr);

  Screen().OpenConstruction(nullptr);
  EXPECT_EQ(Title(), "İnşa alanı");
  EXPECT_NE(ui.FindByText("Bu bina henüz tanımlanmadı."), nullptr);
  End(runtime);
}

TEST_F(ConstructionScreenTest, ButtonsWhoseScreensHaveNotJoinedAreDisabled) {
  Testing::FrameDriver runtime;
  Start(runtime);
  Routing().OpenBuildingType("VoidReactor");
  runtime.Step(0.3);
  GameObject& rows = hud->Sheets().Content()->GetGameObject();
  Testing::UiDriver ui{runtime};
  // No jobs hook is installed yet, so the row is drawn but cannot be clicked.
  EXPECT_FALSE(ui.IsInteractable(*rows.FindChild("BuilderStatus")));

  std::vector<std::string> opened;
  // The hooks are installed before the next sheet is opened, so that sheet is drawn with them
  // present and its buttons come up enabled.
  hud->Context().Hooks().OpenJobs = [&] { opened.push_back("jobs"); };
  hud->Context().Hooks().OpenBuildingSpeedups = [&](BuildingInstance*, int32_t subUnit) {
    opened.push_back("speedups " + std::to_string(subUnit));
  };
  BuildingInstance& reactor = Place("VoidReactor", 2);
  Busy(reactor);
  Routing().ShowBuilding(&reactor);
  runtime.Step(0.3);
  // Fetched again because opening another sheet replaces the content; the earlier `rows` belongs
  // to the first sheet.
  GameObject& busyRows = hud->Sheets().Content()->GetGameObject();
  ASSERT_TRUE(ui.Click(*busyRows.FindChild("BuilderStatus")));
  // A busy building's speed-up still opens while edits are held back.
  hud->Context().Busy().allianceEconomyBusy = true;
  DockButton()->OnClick().Raise();
  hud->Context().Busy().allianceEconomyBusy = false;
  // The order shows that both presses arrived, and -1 is what the dock passes as the sub-unit when
  // the job is the building's own.
  EXPECT_EQ(opened, (std::vector<std::string>{"jobs", "speedups -1"}));
  End(runtime);
}

TEST_F(ConstructionScreenTest, AKindPlacedTwiceListsEachBuilding) {
  Testing::FrameDriver runtime;
  Start(runtime);
  BuildingInstance& first = Place("VoidReactor", 2);
  BuildingInstance& second = Place("VoidReactor", 7);
  // With two buildings of one kind the routing cannot pick a sheet, so it lists them under the
  // kind's name. The buttons are named by unique id and labelled with level and slot, which tells
  // two buildings of the same kind apart.
  Routing().OpenBuildingType("VoidReactor");
  EXPECT_EQ(Title(), "Void Reaktörü");
  GameObject& rows = hud->Sheets().Content()->GetGameObject();
  Testing::UiDriver ui{runtime};
  for (const BuildingInstance* building : {&first, &second}) {
    GameObject* button = rows.FindChild(building->UniqueId());
    ASSERT_NE(button, nullptr);
    const Core::GridCell slot = building->SlotPosition();
    EXPECT_EQ(ui.TextsOf(*button).back(), "Void Reaktörü · Lv" + std::to_string(building->Level()) + " · (" +
                                              std::to_string(slot.x) + ", " + std::to_string(slot.y) + ")");
  }
  ASSERT_TRUE(ui.Click(*rows.FindChild(second.UniqueId())));
  EXPECT_EQ(Title(), "Void Reaktörü · Lv7");
  End(runtime);
}

TEST_F(ConstructionScreenTest, TheCommandCentreShowsItsRequirementsOnce) {
  Testing::FrameDriver runtime;
  Start(runtime, false, 4);
  // With the Command Centre at 4, the sheet lists what level 5 needs. The barrier at 4 of 4 is
  // just enough, so its row gets the tick and the cyan colour, and a click on it leads to the
  // barrier's own sheet.
  Place("VoidBarrier", 4);
  Routing().ShowBuilding(Manager().CommandCenterInstance());
  runtime.Step(0.3);
  GameObject* button = hud->Sheets().Content()->GetGameObject().FindChild("CCRequirement:VoidBarrier");
  ASSERT_NE(button, nullptr);
  Engine::UI::Text* caption = button->FindChild("Caption")->GetComponent<Engine::UI::Text>();
  EXPECT_EQ(caption->GetText(), "Void Barikatı · 4 / 4 ✓");
  EXPECT_EQ(caption->GetColor(), ColonyHudTables::Cyan);
  Testing::UiDriver ui{runtime};
  ASSERT_TRUE(ui.Click(*button));
  EXPECT_EQ(Title(), "Void Barikatı · Lv4");
  End(runtime);
}

// The pictures: every row inside the screen and above the pinned dock, each below the one before.
void CheckLayout(ColonyHud& hud, Testing::UiDriver& ui) {
  // The content holds the rows as direct children in drawing order, and the order of the children
  // is what the overlap check relies on. All rows must fit in the viewport without scrolling, so
  // the sheets passed in have to be short enough.
  Engine::UI::RectTransform& rows = *hud.Sheets().Content();
  const Engine::Rect viewport = ui.ScreenRect(*hud.Sheets().Modal()->FindChild("Viewport"));
  std::optional<Engine::Rect> previous;
  for (size_t i = 0; i < rows.GetGameObject().ChildCount(); ++i) {
    GameObject& row = *rows.GetGameObject().Child(i);
    SCOPED_TRACE(row.Name());
    const Engine::Rect rect = ui.ScreenRect(row);
    EXPECT_GT(rect.height, 0);
    EXPECT_GE(rect.y, viewport.y - 0.5f);
    EXPECT_LE(rect.y + rect.height, viewport.y + viewport.height + 0.5f);
    // Screen rectangles count up from the bottom.
    if (previous) {
      // The row's upper edge may not rise above the lower edge of the one before. If the previous
      // row ends at 300, this one may reach up to 300.5; the half pixel absorbs rounding.
      EXPECT_LE(rect.y + rect.height, previous->y + 0.5f);
    }
    previous = rect;
  }
}

TEST_F(ConstructionScreenTest, TheSheetsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (bool built : {false, true}) {
      const std::string name = std::string(built ? "building_" : "construction_") + (english ? "en" : "tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      // The levels are chosen to fill the sheets. At 4 the Command Centre lists its requirements
      // for level 5; at 3 the foundry, which needs 4 and a shipyard at level 2, has both reason
      // lines in its dock.
      Start(runtime, english, built ? 4 : 3);
      if (built) {
        Place("VoidBarrier", 4);
        Routing().ShowBuilding(Manager().CommandCenterInstance());
      } else {
        Screen().OpenConstruction(Kind("RobotFoundry"));
      }
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      // The picture is written for a person to look at and is not compared with a stored one. The
      // test itself checks the size and the layout that follow.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      const Engine::Image picture = ui.RenderPixels();
      EXPECT_EQ(picture.width, 390);
      EXPECT_EQ(picture.height, 844);
      CheckLayout(*hud, ui);
      const Engine::Rect dock = ui.ScreenRect(*Dock());
      // The y axis points up, so this sum is the dock's upper edge; it must lie within the 844
      // pixel height, give or take half a pixel.
      EXPECT_LE(dock.y + dock.height, 844.5f);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
