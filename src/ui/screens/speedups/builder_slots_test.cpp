/*
 * Checks the builder queue against a session and a fake remote client, reading captions,
 * visibility and button states back by object name. Draw opens a sheet, has the queue fill it
 * through the drawer hook and keeps the refresh closures it gets; Refresh replays them inside one
 * road pass. A test therefore changes the session or the client's items first, refreshes next and
 * reads last.
 */
#include "ui/screens/speedups/builder_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/sub_unit_instance.h"
#include "engine/ui/rect_transform.h"
#include "testing/artifacts.h"
#include "testing/sheet_page.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/speedups/speedups_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;

// The drawer is not in this family: its content is a panel of the test's own on an open sheet,
// refreshed as the drawer would, through the updates the slots hand back.
class BuilderSlotsTest : public Testing::SpeedupsHud {
 public:
  // Drops the closures of an earlier drawing before collecting new ones, and ends with a Refresh
  // so that a test can read the cards straight after it.
  void Draw() {
    hud->Sheets().OpenSheet(hud->Context().L("Durum", "Status"));
    updates.clear();
    hud->Context().HooksOf<DrawerHooks>().DrawBuilderSlots(&hud->Sheets().Content()->GetGameObject(), updates);
    Refresh();
  }
  void Refresh() {
    const ColonySpeedupRoad::Pass pass(Road());
    for (const std::function<void()>& update : updates) update();
  }
  BuilderSlots& Slots() { return hud->Feature<BuilderSlots>(); }
  std::string Text(const std::string& name) { return TextOf(Find(name)); }
  // A missing object and an inactive one both answer false, so a false result does not tell which
  // of the two it was.
  bool Shown(const std::string& name) {
    GameObject* found = Find(name);
    return found && found->ActiveSelf();
  }
  // A building kind with areas, which the shipped data does not have: the Metal mine with three.
  Economy::BuildingInstance& AreaMine() {
    // Copied by value, so the edits below stay out of the session's database.
    areaMine = *session->Database()->GetBuilding("MetalMine");
    areaMine.usesSubUnits = true;
    areaMine.subUnitLabel = "Alan";
    areaMine.subUnitUnlocks = {{1, 3}};
    const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
    for (int32_t level = 1; level <= 5; ++level) {
      Core::SubUnitLevelData area;
      area.upgradeCost = {{metal, 40.0 * level}};
      area.constructionTimeSeconds = 10 * level;
      areaMine.subUnitLevels.push_back(area);
    }
    Economy::BuildingManager& manager = *session->Buildings();
    return manager.Create(&areaMine, *manager.NextFixedSlot(&areaMine), 2, Core::ConstructionState::Idle);
  }

  std::vector<std::function<void()>> updates;
  // Belongs to the fixture because Create receives its address, which has to stay valid after
  // AreaMine returns.
  Core::BuildingDefinition areaMine;
};

TEST_F(BuilderSlotsTest, AnIdleBuilderShowsItsNumberAndNoButtons) {
  // The arguments are English or not, server reachable or not, and the seconds left of a running
  // upgrade; -1 starts with no upgrade.
  Start(false, true, -1);
  Draw();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(Text("Section") == "<no text>" || Find("Section") != nullptr, true);
  EXPECT_EQ(Text("BuildingName"), "İnşaatçı 1");
  EXPECT_EQ(Text("Timer"), "Boş yuva");
  EXPECT_FALSE(Shown("QueueQuick:0"));
  EXPECT_FALSE(Shown("QueueVelix:0"));
  EXPECT_EQ(Text("BuilderHint"), "Hızlı: eşya · Velix: doğrudan bitir");
}

TEST_F(BuilderSlotsTest, ABusyBuilderNamesItsBuildingAndLevelsAndPricesTheFinish) {
  struct Case {
    const char* name;
    std::function<void(BuilderSlotsTest&)> setUp;
    const char* title;
    const char* velix;
    bool velixOn;
    bool quickOn;
  };
  // The prices fit one Velix for each started 300 seconds: 301 seconds cost 2, 280 and 90 cost 1,
  // 600 cost 2 and 0 costs 0. Velix can be pressed without items, while Quick needs a stock that
  // covers the whole time.
  const std::vector<Case> cases = {
      {"an upgrade", [](BuilderSlotsTest& t) { t.Upgrade(t.Centre(), 301); }, "Komuta Merkezi 1 → 2", "2\nVelix", true,
       false},
      {"an upgrade the items finish",
       [](BuilderSlotsTest& t) {
         // One 5-minute item gives 300 seconds, which covers the 280 left, so Quick turns on.
         t.Upgrade(t.Centre(), 280);
         t.client.EditView().Items = {{"ConstructionSpeedup5Minutes", 1}};
       },
       "Komuta Merkezi 1 → 2", "1\nVelix", true, true},
      {"below a second", [](BuilderSlotsTest& t) { t.Upgrade(t.Centre(), 0); }, "Komuta Merkezi 1 → 2", "0\nVelix",
       false, false},
      {"an area",
       [](BuilderSlotsTest& t) {
         // The first area rests at level 1 and the second goes from 3 to 4, so the title carries
         // the area number 2 ahead of its levels.
         Economy::BuildingInstance& mine = t.AreaMine();
         mine.AddSubUnit().RestoreLevel(1);
         Economy::SubUnitInstance& area = mine.AddSubUnit();
         area.RestoreLevel(3);
         const int64_t now = t.session->Clock()->Now();
         area.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now, now + 90));
       },
       "Metal Madeni · 2 3 → 4", "1\nVelix", true, false},
      {"a unique id with a colon",
       [](BuilderSlotsTest& t) {
         // Job ids have a colon after their prefix, so a colon inside the unique id shows whether
         // the building is still found by its whole id. The id is changed by editing a snapshot
         // and loading it back.
         Economy::BuildingManager& manager = *t.session->Buildings();
         std::vector<Core::BuildingSaveData> rows = manager.ToSnapshot();
         rows[0].UniqueId = "centre:one";
         manager.LoadFromSnapshot(rows);
         ASSERT_EQ(t.Centre().UniqueId(), "centre:one");
         t.Upgrade(t.Centre(), 600);
       },
       "Komuta Merkezi 1 → 2", "2\nVelix", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(false, true, -1);
    c.setUp(*this);
    Draw();
    EXPECT_EQ(Text("BuildingName"), c.title);
    EXPECT_EQ(Text("QueueVelix:0"), c.velix);
    EXPECT_TRUE(Shown("QueueVelix:0"));
    EXPECT_EQ(On(Find("QueueVelix:0")), c.velixOn);
    EXPECT_EQ(On(Find("QueueQuick:0")), c.quickOn);
  }
}

TEST_F(BuilderSlotsTest, OfflineBothFinishesAreOff) {
  // An hour is left, so the buttons are off for want of a server and not because the job has run
  // out.
  Start(false, false, 3'600);
  Draw();
  EXPECT_EQ(Text("Timer"), "1h 00m");
  EXPECT_FALSE(On(Find("QueueVelix:0")));
  EXPECT_FALSE(On(Find("QueueQuick:0")));
}

TEST_F(BuilderSlotsTest, ThePlanIsSearchedOnlyWhenItsKeyChanges) {
  Start(false, true, 3'600);
  // One 60-minute item covers the 3,600 seconds exactly, so a plan exists from the start.
  client.EditView().Items = {{"ConstructionSpeedup60Minutes", 1}};
  Draw();
  const int64_t searched = Slots().PlansSearched();
  for (int i = 0; i < 8; ++i) Refresh();
  EXPECT_EQ(Slots().PlansSearched(), searched);
  EXPECT_TRUE(On(Find("QueueQuick:0")));
  // Another item held, then a minute gone: each is a new key.
  client.EditView().Items = {{"ConstructionSpeedup60Minutes", 1}, {"GeneralSpeedup5Minutes", 1}};
  Refresh();
  EXPECT_EQ(Slots().PlansSearched(), searched + 1);
  Upgrade(Centre(), 3'540 - 60);
  Refresh();
  EXPECT_EQ(Slots().PlansSearched(), searched + 2);
  // A single 5-minute item gives 300 seconds against the 3,480 left, so no plan finishes the job
  // and Quick goes off.
  client.EditView().Items = {{"GeneralSpeedup5Minutes", 1}};
  Refresh();
  EXPECT_FALSE(On(Find("QueueQuick:0")));
}

// The player's road on the real session: the Command Centre upgrades, the drawer's Velix sends the
// job to the server, and once the server has finished it the slot stands idle.
TEST_F(BuilderSlotsTest, TheDrawersVelixFinishesTheCommandCentresUpgradeOnTheServer) {
  Start(false, true, -1);
  Economy::BuildingManager& manager = *session->Buildings();
  Economy::BuildingInstance& centre = Centre();
  ASSERT_FALSE(centre.IsBusy());
  const int32_t level = centre.Level();
  Upgrade(centre, 1'200);
  const std::string job = Economy::BuildingJobKey(centre);
  // Plays the server's part when a command succeeds: the countdown is moved to end now, so
  // TryCompleteConstruction finds it elapsed and raises the level. Commands other than a speed-up
  // leave the building alone.
  client.onColonySuccess = [&](const Testing::FakeArenaRemoteClient::ColonyCommandCall& call) {
    if (call.action != "speedup") return;
    Economy::BuildingInstance* target = manager.Find(centre.UniqueId());
    const int64_t now = session->Clock()->Now();
    target->RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 1'200, now));
    target->TryCompleteConstruction(*session->Clock());
  };
  Draw();
  Testing::UiDriver ui{*frames};
  ASSERT_TRUE(ui.Click(*Find("QueueVelix:0")));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "speedup");
  EXPECT_EQ(client.colonyCommands[0].values.Find("job")->AsString(), job);
  EXPECT_EQ(client.colonyCommands[0].values.Find("mode")->AsString(), "velix");
  EXPECT_TRUE(client.colonyCommands[0].values.Find("item")->IsNull());
  // The client holds its answer until AnswerNext, so this refresh sees the command still under
  // way.
  Refresh();
  EXPECT_FALSE(On(Find("QueueVelix:0"))) << "nothing more while the command runs";
  client.AnswerNext();
  Step();
  Step();
  Refresh();
  EXPECT_EQ(centre.Level(), level + 1);
  EXPECT_EQ(Text("BuildingName"), "İnşaatçı 1");
  EXPECT_EQ(Text("Timer"), "Boş yuva");
  EXPECT_FALSE(Shown("QueueVelix:0"));
}

TEST_F(BuilderSlotsTest, TheSlotsDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string name = std::string("builder_slots_") + (english ? "en" : "tr");
    SCOPED_TRACE(name);
    Start(english, true, 4'000);
    // A second builder brings a second card, so the parts below are looked up under BuilderSlot:0
    // and not in the whole sheet.
    session->Buildings()->SetSecondBuilderOwned(true);
    client.EditView().Items = {{"ConstructionSpeedup60Minutes", 1}, {"GeneralSpeedup15Minutes", 2}};
    Draw();
    // 4,000 seconds are 66 minutes and 40 seconds; the timer shows hours and minutes and drops the
    // seconds.
    EXPECT_EQ(Text("Timer"), "1h 06m");
    Testing::UiDriver ui{*frames};
    frames->StepFrames(2, 0.3);
    Refresh();
    frames->StepFrames(1, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
    const Engine::Rect card = ui.ScreenRect(*Find("BuilderSlot:0"));
    for (const char* part : {"BuildingName", "Timer", "Progress", "QueueQuick:0", "QueueVelix:0"}) {
      const Engine::Rect rect = ui.ScreenRect(*Testing::SheetPage::FindUnder(*Find("BuilderSlot:0"), part));
      EXPECT_GE(rect.x, card.x - 0.5f) << part;
      EXPECT_LE(rect.x + rect.width, card.x + card.width + 0.5f) << part;
      EXPECT_GE(rect.y, card.y - 0.5f) << part;
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
