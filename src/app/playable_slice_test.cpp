// The offline slice over the real game, headless: launch, tap, build, wait, crates, restart.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_scenes.h"
#include "app/colony_scene_touch_test_support.h"
#include "colony_attacks/protected_reserve.h"
#include "colony_scene/colony_construction_visual_196.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "core/time_provider.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/sheet_page.h"
#include "testing/ui_driver.h"
#include "ui/hud/chrome/prologue_coach.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/tutorial_target_graphic.h"
#include "ui/screens/launch/launch_loading_screen.h"

namespace QuarnHalvane::App {
namespace {

using Engine::GameObject;

// What a restart must bring back: each building's kind, level, job and its end, and the stock.
struct ColonyRecord {
  // Rows keep the order in which the manager lists the buildings, and vector equality compares
  // order too, so the same buildings coming back in another order would count as a difference.
  std::vector<std::tuple<std::string, int32_t, int, int64_t>> buildings;
  // Amounts are compared exactly, without a tolerance, so a restart may not add or lose even a
  // fraction.
  std::map<std::string, double> stock;
  bool operator==(const ColonyRecord&) const = default;
};

// One run of the game: the launch scene first, as the desktop app starts, with the colony's
// session on the fake clock (the scene's own bootstrap would choose the device clock).
class GameRun {
 public:
  // Only sets the game going. The run is ready for use once WaitForTheColony has returned true.
  explicit GameRun(Testing::FakeCrateOwner& quest) : quest(quest) {
    RegisterScenesWithColony(frames.GetRuntime().Scenes(), [](Engine::Scene& scene) {
      QuarnHalvane::Session::GameSession::Create(QuarnHalvane::Session::GameScenes::Database(), true,
                                                 QuarnHalvane::Session::GameBootstrap::ProductionSaveKey());
      BuildColonyViews(scene);
    });
    // Asks for the launch scene. The frames that WaitForTheColony drives carry the load through.
    frames.GetRuntime().Scenes().LoadSceneAsync(0);
  }

  // Frames until the launch screen has faded out and destroyed itself.
  bool WaitForTheColony() {
    // The first two frames run whatever Current() says, because a launch screen that has not
    // appeared yet looks the same as one that is gone. After that the loop stops as soon as there
    // is no screen: if it is gone by the check at i = 30, 30 frames have run. The limit of 100
    // keeps a stuck launch from hanging the test.
    for (int i = 0; i < 100 && (i < 2 || UI::LaunchLoadingScreen::Current()); ++i) touch.Frame();
    // Looked up only after the launch, since the scene that holds these objects is built during
    // those frames.
    session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
    hud = Engine::FindFirstObjectByType<UI::ColonyHud>();
    controller = Engine::FindFirstObjectByType<ColonyScene::GroundPilotController>();
    // A launch screen still present here means the 100 frames ran out, which is reported as a
    // failure just like a missing object or a session that is not ready.
    if (UI::LaunchLoadingScreen::Current() || !session || !session->IsReady() || !hud || !controller) return false;
    // The test's own crate owner takes the first place and one shared default owner fills the
    // other two, so the crates a test puts in come from a single known source.
    Testing::CrateOwnersSeam::Set(*session, &quest, &none, &none);
    return true;
  }

  // A finger on the building's picture, or on its plot while it has none; the sheet opens a
  // frame after the tap.
  void TapBuilding(const std::string& technicalId) {
    // A failed ASSERT returns from this helper alone, and the calling test runs on. That is why
    // the tests check the sheet's title or dock button after a tap.
    ColonyScene::ColonyIllustratedBuilding187* picture = touch.Picture(technicalId);
    ASSERT_NE(picture, nullptr) << technicalId;
    touch.Tap(picture->IsIllustrationVisible()
                  ? ColonySceneTouch::OnPicture(*controller, *picture)
                  : ColonySceneTouch::OnPlot(*controller, *picture->GetComponent<ColonyScene::GroundPilotBuilding>()));
    touch.Frame();
  }

  // The open sheet's title and its action dock's button, read through the sheet's page object.
  std::string Title() const { return Testing::SheetPage(hud->Sheets()).Title(); }
  Engine::UI::Button* DockButton() const { return Testing::SheetPage(hud->Sheets()).DockButton(); }
  std::string Caption() const { return Testing::SheetPage(hud->Sheets()).Caption(); }
  // Whether the construction work stands around the scene building.
  bool ShowsWork(const std::string& technicalId) {
    // The answer is false in three cases: the building has no picture, no work object hangs under
    // it, or that object is there but not active in the hierarchy.
    ColonyScene::ColonyIllustratedBuilding187* picture = touch.Picture(technicalId);
    if (!picture) return false;
    GameObject* work = picture->GetGameObject().FindChild(ColonyScene::ColonyConstructionVisual196::RootName);
    return work && work->ActiveInHierarchy();
  }

  // Gives the first building of that kind, or null while none has been started; the tests use the
  // null to prove that nothing was built yet. The manager keeps ownership.
  Economy::BuildingInstance* Building(const char* id) {
    for (Economy::BuildingInstance* building : session->Buildings()->GetAll())
      if (building->Definition().id == id) return building;
    return nullptr;
  }
  double Stock(const char* id) const { return session->Inventory()->Get(session->Database()->GetResource(id)); }
  // Sets an exact stock using only the inventory's spend and add calls: everything held is spent,
  // then the wanted amount is added. With 5,000 held and 10 wanted, the stock goes 5,000, 0, 10,
  // so the result does not depend on what was there before.
  void SetStock(const char* id, double amount) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
    const std::vector<Core::ResourceAmount> all{{resource, inventory.Get(resource)}};
    // If the spend failed, the amount would be added on top of the old stock, so the helper stops
    // here instead.
    ASSERT_TRUE(inventory.TrySpend(all));
    inventory.Add(resource, amount);
  }
  // The cast is to a reference, so a session running on any other clock throws std::bad_cast here
  // and the test cannot go on with a clock it does not control.
  Core::FakeTimeProvider& Clock() { return dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()); }

  // Job ends are stored as points in time and not as seconds left, so records taken at different
  // moments can still be equal.
  ColonyRecord Record() const {
    ColonyRecord record;
    for (const Economy::BuildingInstance* building : session->Buildings()->GetAll())
      record.buildings.emplace_back(building->Definition().id, building->Level(), static_cast<int>(building->State()),
                                    building->ConstructionCountdown().EndTimestamp());
    // Only these four resources take part in the comparison; a change in another one would go
    // unnoticed.
    for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) record.stock[id] = Stock(id);
    return record;
  }

  // Must stay declared before touch, which is built from it: members are initialised in the order
  // of declaration.
  Testing::FrameDriver frames;
  ColonySceneTouch touch{frames};
  // These three stay null until WaitForTheColony has found them, and the other helpers use them
  // without a check.
  QuarnHalvane::Session::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
  ColonyScene::GroundPilotController* controller = nullptr;

 private:
  // Held by reference because the test owns it: the same owner, with whatever crates it still has,
  // is handed to the run after a restart.
  Testing::FakeCrateOwner& quest;
  Testing::FakeCrateOwner none;
};

class PlayableSliceTest : public ::testing::Test {
 protected:
  // GoogleTest calls this before the body of each test, so the process is prepared before the
  // first GameRun is made.
  void SetUp() override { ColonySceneTouch::PrepareProcess(); }
};

TEST_F(PlayableSliceTest, ANewColonyIsBuiltUpWithAndWithoutCratesAndComesBackAfterARestart) {
  // The whole story is played once per language, each time with a new data folder, crate owner and
  // game.
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Turkish");
    // Picks the expected text for the current pass. The Turkish text comes first, the English one
    // second.
    const auto L = [english](const std::string& tr, const std::string& en) { return english ? en : tr; };
    const auto Shot = [english](const std::string& name) {
      // The suffix keeps the two passes from writing to the same name: slice_01_colony becomes
      // slice_01_colony.png in Turkish and slice_01_colony_en.png in English.
      EXPECT_GT(ColonySceneTouch::SavePicture(name + (english ? "_en.png" : ".png")), 20) << name;
    };
    // Declared outside the inner block so that it outlives the first run: the second run finds
    // there what the first one saved.
    Testing::ScopedDataFolder data;
    // The settings object is shared by the process, so the Turkish pass writes its 0 as well
    // instead of relying on a default. It is set before the game starts.
    Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, english ? 1 : 0);
    Testing::FakeCrateOwner quest{true};
    ColonyRecord saved;
    {
      // The end of this block destroys the first run and everything in it, which plays the part of
      // closing the app. Only the data folder, the crate owner and the record pass to the second
      // run.
      GameRun game{quest};
      ASSERT_TRUE(game.WaitForTheColony());
      EXPECT_FALSE(game.hud->HasOverlay());
      ASSERT_NE(game.Building("CommandCenter"), nullptr);
      EXPECT_EQ(game.Building("CommandCenter")->Level(), 1);
      Shot("slice_01_colony");

      // The guide's card stands over the Command Centre: this player builds on their own.
      game.touch.PutGuideAway(*game.controller);
      game.TapBuilding("CommandCenter");
      const std::string commandCentre = L("Komuta Merkezi", "Command Centre");
      EXPECT_EQ(game.Title(), commandCentre + " · Lv1");
      Shot("slice_02_sheet");

      // The opening route pays for the Command Centre's second level and builds it in a minute.
      Testing::UiDriver ui{game.frames};
      ASSERT_NE(game.DockButton(), nullptr);
      ASSERT_TRUE(ui.Click(game.DockButton()->GetGameObject()));
      Economy::BuildingInstance* centre = game.Building("CommandCenter");
      ASSERT_TRUE(centre->IsBusy());
      EXPECT_EQ(game.Caption(), L("Hızlandırma", "Speedups"));
      Shot("slice_03_started");
      // The construction work is looked for on the ground, so the sheet is closed and a frame is
      // run first.
      game.hud->Sheets().CloseSheet();
      game.touch.Frame();
      EXPECT_TRUE(game.ShowsWork("CommandCenter"));
      Shot("slice_03_work");
      // Opening the sheet afresh during the job must lead to the speedups too, not only the sheet
      // that was open when the job began.
      game.TapBuilding("CommandCenter");
      EXPECT_EQ(game.Caption(), L("Hızlandırma", "Speedups"));

      // Moves the clock by exactly the time left: with an end at 1,060 and a present time of 1,000
      // it advances 60 seconds and lands on the end itself. The frames that follow let the game
      // notice and finish the job.
      game.Clock().Advance(centre->ConstructionCountdown().EndTimestamp() - game.session->Clock()->Now());
      game.touch.Frames(10);
      EXPECT_FALSE(centre->IsBusy());
      EXPECT_EQ(centre->Level(), 2);
      // The sheet has stayed open since the last tap, so this also checks that its title is
      // refreshed in place.
      EXPECT_EQ(game.Title(), commandCentre + " · Lv2");
      EXPECT_FALSE(game.ShowsWork("CommandCenter"));
      game.hud->Sheets().CloseSheet();
      game.touch.Frame();

      // A crystal mine costs Metal the colony lacks; a crate of the player's covers the gap.
      game.SetStock("Metal", 10);
      quest.Put("q1", {1, {{"Metal", 1'000}}});
      game.TapBuilding("CrystalMine");
      ASSERT_NE(game.DockButton(), nullptr) << game.Title();
      ASSERT_TRUE(ui.Click(game.DockButton()->GetGameObject()));
      EXPECT_EQ(game.Title(), L("Kaynakları tamamla", "Complete resources"));
      EXPECT_EQ(game.Building("CrystalMine"), nullptr) << "nothing starts before the approval";
      Shot("slice_04_crates");

      // This approval does two things at once: it opens the crate and starts the build that was
      // waiting for the Metal.
      ASSERT_TRUE(ui.ClickText(L("Kasaları aç ve devam et", "Open crates & continue")));
      Economy::BuildingInstance* mine = game.Building("CrystalMine");
      ASSERT_NE(mine, nullptr);
      EXPECT_TRUE(mine->IsBusy());
      EXPECT_TRUE(quest.Packs().empty()) << "the crate was opened";
      // The crate lifts the stock from 10 to 1,010 at most. Ending below that shows that the mine
      // was paid for, and ending above 10 shows that what the crate held beyond the cost stays
      // with the player. A cost of 300, for example, would leave 710.
      EXPECT_GT(game.Stock("Metal"), 10);
      EXPECT_LT(game.Stock("Metal"), 1'010);
      game.touch.Frame();
      EXPECT_TRUE(game.ShowsWork("CrystalMine"));
      Shot("slice_05_result");

      // The app going to the background saves.
      game.frames.GetRuntime().BroadcastApplicationPause(true);
      // Taken straight after the pause with no frame in between, so the record describes the same
      // moment as the save.
      saved = game.Record();
    }
    // A second game on the same data folder. The mine was still under construction at the save, so
    // its state and end time have to come back as well.
    GameRun game{quest};
    ASSERT_TRUE(game.WaitForTheColony());
    EXPECT_EQ(game.Record(), saved);
    EXPECT_TRUE(game.ShowsWork("CrystalMine"));
    Shot("slice_06_restored");
  }
}

// Selvin leads a new player to the reactor: its plot, the construct button framed in its sheet,
// the job, and on to the Metal Mine. The pictures of every card of the coach, in both languages.
TEST_F(PlayableSliceTest, TheCoachLeadsANewColonyFromTheReactorToTheMetalMine) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Turkish");
    const auto L = [english](const std::string& tr, const std::string& en) { return english ? en : tr; };
    const auto Shot = [english](const std::string& name) {
      // Here both languages get a suffix: coach becomes coach_tr.png and coach_en.png.
      EXPECT_GT(ColonySceneTouch::SavePicture(name + (english ? "_en.png" : "_tr.png")), 20) << name;
    };
    Testing::ScopedDataFolder data;
    Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, english ? 1 : 0);
    Testing::FakeCrateOwner quest{true};
    GameRun game{quest};
    ASSERT_TRUE(game.WaitForTheColony());
    Testing::UiDriver ui{game.frames};
    // The coach belongs to the HUD and is kept for the whole pass, while its cards and markers are
    // asked for again at each check, since they change from step to step.
    UI::PrologueCoach& coach = game.hud->Feature<UI::PrologueCoach>();
    // An unset handle is not followed, so a card without its text ends in a failed comparison
    // instead of a crash.
    const auto text = [](const Engine::Handle<Engine::UI::Text>& shown) { return shown ? shown->GetText() : ""; };
    EXPECT_EQ(text(coach.TutorialHome().Title), L("KOLONİ EĞİTİMİ  1/16", "COLONY TRAINING  1/16"));
    EXPECT_EQ(text(coach.TutorialHome().Status), L("Void Reaktörü · Sv. 1", "Void Reactor · Lv. 1"));
    EXPECT_FLOAT_EQ(game.controller->TargetCells(), 2.6f);
    // The guide points at one thing at a time. Here the marker on the ground is showing; once the
    // reactor's sheet is open it must be hidden and the marker on the button must have taken over.
    ASSERT_NE(coach.TutorialWorldMarker(), nullptr);
    EXPECT_TRUE(coach.TutorialWorldMarker()->GetGameObject().ActiveInHierarchy());
    Shot("coach");

    game.TapBuilding("VoidReactor");
    ASSERT_NE(coach.TutorialInline(), nullptr) << game.Title();
    EXPECT_EQ(
        text(coach.TutorialInline()->Message),
        L("Doğru yerdesin. Maliyet ve süreyi incele; alttaki ışıklı İNŞA ET düğmesine dokun.",
          "You're in the right place. Check the cost and time, then tap the highlighted CONSTRUCT button below."));
    ASSERT_NE(coach.TutorialButtonMarker(), nullptr);
    EXPECT_TRUE(coach.TutorialButtonMarker()->GetGameObject().ActiveInHierarchy());
    // Being a child of the dock button proves that the marker frames this very button and not
    // another one in the sheet.
    EXPECT_EQ(coach.TutorialButtonMarker()->GetGameObject().Parent(), &game.DockButton()->GetGameObject());
    EXPECT_FALSE(coach.TutorialWorldMarker()->GetGameObject().ActiveInHierarchy());
    game.touch.Frame();
    Shot("coach_inline");

    ASSERT_TRUE(ui.ClickText(L("i", "i")));
    EXPECT_EQ(game.Title(), L("Selvin · Koloni eğitimi", "Selvin · Colony training"));
    game.touch.Frame();
    Shot("coach_info");
    // Goes back from the guide's page to the reactor's sheet instead of closing everything,
    // because the next step needs that sheet's dock button.
    game.hud->Sheets().BackSheet();
    ASSERT_NE(game.DockButton(), nullptr) << game.Title();

    ASSERT_TRUE(ui.Click(game.DockButton()->GetGameObject()));
    // Looked up after the click, since starting the construction is what puts the reactor among
    // the colony's buildings.
    Economy::BuildingInstance* reactor = game.Building("VoidReactor");
    ASSERT_NE(reactor, nullptr);
    ASSERT_TRUE(reactor->IsBusy());
    game.hud->Sheets().CloseSheet();
    game.touch.Frame();
    EXPECT_EQ(
        text(coach.TutorialHome().Message),
        L("Ekip çalışıyor. Süre dolunca bina hazır olacak. Beklerken koloniyi inceleyebilirsin.",
          "The crew is working. The building will be ready when the timer ends. You can explore while you wait."));

    // The jump covers just the remaining time, and the finished job takes the new building to
    // level 1, which completes the first step of the route.
    game.Clock().Advance(reactor->ConstructionCountdown().EndTimestamp() - game.session->Clock()->Now());
    game.touch.Frames(4);
    EXPECT_EQ(reactor->Level(), 1);
    EXPECT_EQ(text(coach.TutorialHome().Message), L("Void Reaktörü · Sv. 1 tamamlandı. Sırada Metal Madeni · Sv. 1.",
                                                    "Void Reactor · Lv. 1 completed. Next: Metal Mine · Lv. 1."));
    EXPECT_EQ(text(coach.TutorialHome().Title), L("KOLONİ EĞİTİMİ  2/16", "COLONY TRAINING  2/16"));

    // The end of the route: the completion card.
    game.session->Prologue()->Finish(game.session->Clock()->Now());
    game.touch.Frames(2);
    EXPECT_EQ(text(coach.TutorialHome().Title), L("KOLONİN HAZIR", "COLONY READY"));
    Shot("coach_complete");
  }
}

// A built, powered Metal Mine: its sheet upgrades it, its energy subpage halves its share, and the
// next tick produces at that share.
TEST_F(PlayableSliceTest, AMineIsUpgradedAndItsEnergyShareAppliedFromItsSheet) {
  Testing::ScopedDataFolder data;
  Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, 1);
  Testing::FakeCrateOwner quest{true};
  GameRun game{quest};
  ASSERT_TRUE(game.WaitForTheColony());
  Economy::BuildingManager& manager = *game.session->Buildings();
  // The level is raised by editing the save rows and loading them back, so no cost is paid and no
  // time passes.
  std::vector<Core::BuildingSaveData> rows = manager.ToSnapshot();
  rows[0].Level = 5;
  manager.LoadFromSnapshot(rows);
  for (const char* id : {"VoidReactor", "MetalMine"}) {
    const Core::BuildingDefinition* kind = game.session->Database()->GetBuilding(id);
    // Both buildings are placed finished and idle at level 1, each in the next slot for its kind,
    // so the test can begin with the upgrade.
    manager.Create(kind, *manager.NextFixedSlot(kind), 1, Core::ConstructionState::Idle);
  }
  // Fetched after the snapshot was loaded and the mine created, so the pointer refers to the
  // building the manager now holds.
  Economy::BuildingInstance* mine = game.Building("MetalMine");
  game.touch.Frame();

  // The guide's card stands over the colony: this player goes to the mine on their own.
  game.touch.PutGuideAway(*game.controller);
  game.TapBuilding("MetalMine");
  EXPECT_EQ(game.Title(), "Metal Mine");
  EXPECT_EQ(game.Caption(), "UPGRADE   1 → 2");
  Testing::UiDriver ui{game.frames};
  ASSERT_NE(game.DockButton(), nullptr);
  ASSERT_TRUE(ui.Click(game.DockButton()->GetGameObject()));
  ASSERT_TRUE(mine->IsBusy());
  game.Clock().Advance(mine->ConstructionCountdown().EndTimestamp() - game.session->Clock()->Now());
  game.touch.Frames(10);
  ASSERT_EQ(mine->Level(), 2);
  // The sheet was not closed during the upgrade, so the caption must have moved on to the next
  // pair of levels by itself.
  EXPECT_EQ(game.Caption(), "UPGRADE   2 → 3");

  GameObject* energy = ui.FindByName("ProductionEnergy");
  ASSERT_NE(energy, nullptr);
  ASSERT_TRUE(energy->GetComponent<Engine::UI::Button>()->Press());
  EXPECT_EQ(game.Title(), "Energy Management");
  GameObject* slider = ui.FindByName("EnergySlider:MetalMine");
  ASSERT_NE(slider, nullptr);
  // The value 10 means half of the mine's share here, as the 0.5 read back below shows. That
  // reading is taken after the apply button was pressed.
  slider->GetComponent<Engine::UI::Slider>()->SetValue(10);
  GameObject* apply = ui.FindByName("EnergyApply");
  ASSERT_NE(apply, nullptr);
  ASSERT_TRUE(apply->GetComponent<Engine::UI::Button>()->Press());
  EXPECT_DOUBLE_EQ(game.session->EnergyAllocations()->Get("MetalMine")->Allocation01(), 0.5);

  // The next minute produces at half the level's rate.
  const double rate = mine->GetProductionPerHour().front().amount;
  const double before = game.Stock("Metal");
  game.Clock().Advance(60);
  // Called directly and with no frame before it, so the difference in stock comes from this one
  // tick over 60 seconds. At 120 an hour, half the share gives 120 * 0.5 / 60 = 1 Metal.
  game.session->SimulationTick();
  EXPECT_NEAR(game.Stock("Metal") - before, rate * 0.5 / 60, 1e-6);

  // Back on the mine's sheet, the output says so.
  ASSERT_TRUE(ui.Click(*game.hud->Sheets().Modal()->Find("Header/Back")));
  EXPECT_EQ(game.Title(), "Metal Mine");
  game.touch.Frames(2);
  // The expected text goes through the HUD's own number format, so the check is about the halved
  // rate and not about how it is written.
  EXPECT_EQ(game.hud->Sheets()
                .Modal()
                ->Find("Viewport/Content/ResourceProduction/Output")
                ->GetComponent<Engine::UI::Text>()
                ->GetText(),
            UI::HudContext::Compact(rate * 0.5));
}

// The shelter on the ground shows what a raid could never take; a damaged tower is repaired
// from Defense Control's sheet, and the repair runs on across a restart to its end.
TEST_F(PlayableSliceTest, TheShelterShowsTheProtectedMetalAndATowerIsRepairedAcrossARestart) {
  Testing::ScopedDataFolder data;
  Engine::Settings::Shared().SetInt(UI::ColonyHud::EnglishSetting, 1);
  Testing::FakeCrateOwner quest{true};
  // Kept outside the block because the health set before the restart is compared with the one
  // found after it.
  double damaged = 0;
  {
    GameRun game{quest};
    ASSERT_TRUE(game.WaitForTheColony());
    Economy::BuildingManager& manager = *game.session->Buildings();
    std::vector<Core::BuildingSaveData> rows = manager.ToSnapshot();
    rows[0].Level = 6;
    manager.LoadFromSnapshot(rows);
    // Spelling out std::pair in the first entry gives the list its element type, which the bare
    // braces after it rely on.
    for (const auto& [id, level] : {std::pair{"VoidReactor", 6}, {"DefenseControl", 2}, {"SentinelTower", 2}}) {
      const Core::BuildingDefinition* kind = game.session->Database()->GetBuilding(id);
      manager.Create(kind, *manager.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
    }
    // Gives the colony the means to pay for the repair, which is charged the moment it starts.
    for (const char* id : {"Metal", "Water", "Ionex"}) game.SetStock(id, 5'000);
    Defence::ColonyDefenseService& defense = *game.session->Defense();
    // Leaves the tower 40 percent of its health: 200 if the maximum is 500. The index 0 is the one
    // that also ends the name of the repair button used below.
    damaged = defense.TowerMaxHealth(0) * 0.4;
    defense.SetTowerHealth(0, damaged);
    game.touch.Frame();
    game.touch.PutGuideAway(*game.controller);
    Testing::UiDriver ui{game.frames};

    game.TapBuilding("Shelter");
    EXPECT_EQ(game.Title(), "Shelter");
    game.touch.Frames(2);
    GameObject* metal = ui.FindByName("ServiceResource:Metal");
    ASSERT_NE(metal, nullptr);
    const double kept = game.session->ProtectedReserve().ProtectedAmount("Metal");
    // Without this check a reserve of nothing would pass too, as the sheet's text is compared with
    // the same amount.
    EXPECT_GT(kept, 0);
    EXPECT_EQ(metal->FindChild("ResourceValue")->GetComponent<Engine::UI::Text>()->GetText(),
              "Metal\n" + UI::HudContext::Compact(kept) + " protected");

    // The ground takes taps again once the sheet is closed.
    game.hud->Sheets().CloseSheet();
    game.touch.Frame();
    game.TapBuilding("DefenseControl");
    ASSERT_TRUE(ui.ClickText("Defense and repair")) << game.Title();
    EXPECT_EQ(game.Title(), "Colony defense");
    GameObject* repair = ui.FindByName("RepairStructure:Tower:0");
    ASSERT_NE(repair, nullptr);
    const double before = game.Stock("Metal");
    ASSERT_TRUE(ui.Click(*repair));
    ASSERT_TRUE(game.session->DefenseRepair()->IsRepairing());
    EXPECT_LT(game.Stock("Metal"), before);
    // The save is made while the repair is still running, and the block's end then closes the game
    // in the middle of it.
    game.frames.GetRuntime().BroadcastApplicationPause(true);
  }
  GameRun game{quest};
  ASSERT_TRUE(game.WaitForTheColony());
  Defence::DefenseRepairService& repairs = *game.session->DefenseRepair();
  ASSERT_TRUE(repairs.IsRepairing()) << "the repair survives the restart";
  // The health is still the damaged value, so the load has brought the repair back as unfinished
  // work and has not applied its result early.
  EXPECT_DOUBLE_EQ(game.session->Defense()->TowerCurrentHealth(0), damaged);
  const double stock = game.Stock("Metal");
  // Goes one second past the end: with 90 seconds left the clock moves 91.
  game.Clock().Advance(repairs.RemainingSeconds(game.session->Clock()->Now()) + 1);
  game.touch.Frames(3);
  EXPECT_FALSE(repairs.IsRepairing());
  EXPECT_DOUBLE_EQ(game.session->Defense()->TowerCurrentHealth(0), game.session->Defense()->TowerMaxHealth(0));
  // Not an equality, because the time that passed may have added to the stock. A second charge
  // would show as a drop.
  EXPECT_GE(game.Stock("Metal"), stock) << "paid once, before the restart";
}

}  // namespace
}  // namespace QuarnHalvane::App
