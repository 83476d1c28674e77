/*
 * Plays one long session through the interface: a fleet is prepared, sent against a creature and
 * followed home across a restart, then haulers go to a resource site, are recalled and are sent
 * again. Taps go in through the HUD, and the results are read back from the session's services, so
 * both sides have to agree. The steps build on each other and share fleet slot 0, which is why the
 * hunt must end with an empty slot before the haulers are prepared. Start has to run before the
 * other helpers, because they reach through hud and session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/save/fleet_save_data.h"
#include "core/save/mailbox_save_data.h"
#include "core/time_provider.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/world_gathering.h"
#include "mail/mailbox_service.h"
#include "session/game_session.h"
#include "session/wiring/world_gathering_wiring.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/mail/mail_panel.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_atlas_graphic.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// The whole HUD over a new colony of the shipped data with warships and haulers ready and Flux
// to spend, offline on the fake clock: the road from the World button to a hunt and a gathering
// trip, across a restart.
class WorldMissionsScenarioTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  WorldMissionsScenarioTest() : OfflineHud(ColonyHudComposition::Rows()) {}
  void TearDown() override {
    // Restart nulls hud between its End and the next Start, so a start that fails there is not
    // followed by a second End.
    if (hud) End(runtime);
  }

  // The ASSERT macros return without a value, so the helpers that use them have to stay void.
  void Start() {
    // The flag asks for English; the captions compared below are the English ones.
    ASSERT_TRUE(StartHud(runtime, true));
    // Pass casts the time provider to the fake one without a check, so this has to hold before any
    // time is advanced.
    ASSERT_TRUE(session->UsesFakeClock());
    ui.Frame();
  }
  // Ends the HUD, destroys the old session's object and runs a step before a new pair is started.
  // Pointers and references taken from the old session or its map end here; the test carries plain
  // numbers across, and Slot and View look their objects up anew at each call.
  void Restart() {
    End(runtime);
    Engine::Object::Destroy(&session->GetGameObject());
    runtime.Step(0.05);
    hud = nullptr;
    Start();
  }
  WorldAtlasGraphic* View() { return hud->Feature<LegacyWorldMap>().AtlasView(); }
  // Time passes: the fake clock moves on and the game runs a few frames.
  void Pass(int64_t seconds) {
    // The clock jumps the whole span at once; the frames after it then see the new time.
    static_cast<Core::FakeTimeProvider*>(session->TimeProvider())->Advance(seconds);
    for (int i = 0; i < 3; ++i) ui.Frame();
  }
  // Climbs from the object through its parents; an object counts as lying under itself.
  static bool Under(const GameObject& object, const GameObject& root) {
    for (const GameObject* at = &object; at; at = at->Parent())
      if (at == &root) return true;
    return false;
  }
  // A tap on a named control; one in the scrolling rows is scrolled into view first.
  bool Tap(const char* name) {
    GameObject* found = Page().Find(name);
    if (!found) found = ui.FindByName(name);
    if (!found) return false;
    GameObject* modal = hud->Sheets().Modal();
    GameObject* viewport = modal ? modal->FindChild("Viewport") : nullptr;
    Engine::UI::RectTransform* column = hud->Sheets().Content();
    if (viewport && column && Under(*found, column->GetGameObject())) {
      const Engine::Rect shown = ui.ScreenRect(*viewport);
      // Positive when the control lies below the middle of the viewport, so adding it raises the
      // column. With a viewport 600 high centred at 400 and a control at 50, off is 350, more than
      // 600 / 2 - 20 = 280, and the column goes up by 350. The 20 keeps a control at the very edge
      // from counting as shown.
      const float off = shown.Center().y - ui.ScreenRect(*found).Center().y;
      if (std::fabs(off) > shown.height / 2 - 20) {
        column->SetAnchoredPosition(column->AnchoredPosition() + Vector2{0, off});
        ui.Frame();
      }
    }
    if (!ui.Click(*found)) return false;
    ui.Frame();
    return true;
  }
  std::string Caption(const char* name) {
    GameObject* found = Page().Find(name);
    const std::vector<std::string> texts = found ? ui.TextsOf(*found) : std::vector<std::string>();
    return texts.empty() ? "<none>" : texts.front();
  }
  // Also false when the control is missing or has no button, so a true result proves that it is
  // there.
  bool Enabled(const char* name) {
    GameObject* found = Page().Find(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    return button && button->IsInteractable();
  }
  // A tap on the map at the marker's place.
  void TapMarker(const WorldAtlasGraphic::Marker& marker) {
    // A frame runs between the focus and the reading of the marker's place, so the finger goes
    // where the marker lies after the map has moved.
    View()->Focus(marker.Position.x, marker.Position.y, 12);
    ui.Frame();
    const Vector2 at =
        View()->GetRectTransform()->LocalToScreenPoint(View()->MapPoint(marker.Position.x, marker.Position.y));
    ui.FingerDown(0, at);
    ui.FingerUp(0, at);
    ui.Frame();
  }
  const Core::FleetSlotSaveData& Slot() { return *session->Fleets()->Slot(0); }
  double Stored(const char* resource) { return hud->Context().ResourceAmount(resource); }

  // Declared before ui, which is built from it; members are constructed in this order.
  Testing::FrameDriver runtime;
  Testing::UiDriver ui{runtime};
};

TEST_F(WorldMissionsScenarioTest, AHuntAndAGatheringTripLeaveFromTheMapAndComeHomeWithWhatTheyPromised) {
  Start();
  session->Fleet()->Inventory.push_back({std::string("Unit_Guardian"), 1, 8});
  session->Fleet()->Inventory.push_back({std::string("Unit_Hauler"), 1, 10});
  // The attack takes 10 Flux and the recall 50 diamonds, so these amounts cover both.
  session->Flux()->Refund(20);
  session->Diamond()->Grant(100);

  // World → the local map, offline.
  ASSERT_TRUE(Tap("Nav_3"));
  ASSERT_EQ(Title(), "World map");
  const World::CreatureSlot& creature = *session->Hunts()->Search(1).front();
  const int32_t prey = creature.ObjectId();
  // The kind is compared along with the id, so a marker of another kind with the same number is
  // not taken.
  const auto marker = std::find_if(View()->Markers.begin(), View()->Markers.end(),
                                   [&](const auto& m) { return m->Kind == "npc" && m->Id == prey; });
  ASSERT_NE(marker, View()->Markers.end());
  TapMarker(**marker);
  ASSERT_NE(hud->Feature<LegacyWorldMap>().MapSelection(), nullptr);
  ASSERT_EQ(hud->Feature<LegacyWorldMap>().MapSelection()->Id, prey) << "the tap opened the creature's card";
  EXPECT_EQ(Caption("WorldPrepare"), "Prepare combat fleet");
  ASSERT_TRUE(Tap("WorldPrepare"));
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Allocated);
  EXPECT_EQ(Caption("WorldDispatch"), "Attack · 10 Flux");
  ASSERT_TRUE(Enabled("WorldDispatch"));
  const int32_t flux = session->Flux()->Balance();
  ASSERT_TRUE(Tap("WorldDispatch"));
  EXPECT_EQ(hud->Feature<LegacyWorldMap>().WorldMessage(), "Fleet dispatched.");
  EXPECT_EQ(session->Flux()->Balance(), flux - 10);
  ASSERT_EQ(Slot().State, Core::FleetSlotState::Outbound);
  // Copied as a number, to be compared after the restart.
  const int64_t arrives = Slot().Travel->ArrivesAt;
  ASSERT_GT(arrives, session->Clock()->Now());

  // Halfway there the game restarts: the march is still on its way.
  Pass((arrives - session->Clock()->Now()) / 2);
  Restart();
  ASSERT_EQ(Slot().State, Core::FleetSlotState::Outbound);
  // The same arrival time shows that the march was carried over and not begun afresh.
  EXPECT_EQ(Slot().Travel->ArrivesAt, arrives);
  const int32_t mails = session->Mail()->Count();
  const double metal = Stored("Metal");

  // The battle, the way home and the unloading.
  for (int step = 0; step < 40 && Slot().State != Core::FleetSlotState::Empty; ++step) Pass(600);
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Empty) << "home and unloaded";
  ASSERT_GT(session->Mail()->Count(), mails);
  const Core::MailMessageSaveData* report = session->Mail()->Latest();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Kind, Core::MailKind::BattleReport);
  EXPECT_TRUE(report->Battle.has_value());
  hud->Chrome().GetActions().OpenMail();
  ui.Frame();
  MailPanel* panel = Engine::FindFirstObjectByType<MailPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ListVisible()) << "the report waits in the mail panel";
  EXPECT_GT(Stored("Metal") + Stored("Ionex") + Stored("EnergyCrystal"), metal) << "the loot is in storage";

  // Haulers to the nearest Metal site, recalled once, sent again.
  panel->Close();
  ui.Frame();
  ASSERT_TRUE(Tap("Nav_3"));
  ASSERT_EQ(Title(), "World map");
  ASSERT_TRUE(Tap("WorldFindMetal"));
  ASSERT_EQ(hud->Feature<LegacyWorldMap>().MapSelection()->Kind, "resource");
  const int32_t node = hud->Feature<LegacyWorldMap>().MapSelection()->Id;
  ASSERT_TRUE(Tap("WorldPrepare"));
  EXPECT_EQ(Slot().Entries.at(0).UnitId, "Unit_Hauler");
  ASSERT_TRUE(Tap("WorldDispatch"));
  ASSERT_EQ(Slot().State, Core::FleetSlotState::Outbound);
  EXPECT_TRUE(Enabled("WorldRecall"));
  const int64_t velix = session->Diamond()->Balance();
  ASSERT_TRUE(Tap("WorldRecall"));
  EXPECT_EQ(session->Diamond()->Balance(), velix - 50);
  EXPECT_EQ(Slot().State, Core::FleetSlotState::Returning);
  // A recalled fleet may come back still prepared or already dissolved; both end the wait, and the
  // fleet is prepared again below only if the slot is empty.
  for (int step = 0;
       step < 40 && Slot().State != Core::FleetSlotState::Allocated && Slot().State != Core::FleetSlotState::Empty;
       ++step)
    Pass(60);
  hud->Feature<LegacyWorldMap>().RedrawWorldTarget();
  ui.Frame();
  // Room in the store for what the haulers bring.
  const Core::ResourceAmount room[] = {{session->Database()->GetResource("Metal"), Stored("Metal")}};
  ASSERT_TRUE(session->Inventory()->TryTake(room));
  // Read after the store was emptied, so that the difference counts only what comes in later.
  const double before = Stored("Metal");
  // The site is nearly spent: a load a new colony gathers within the two hours.
  Session::WorldGatheringOf(*session)->NodeState(node)->Remaining = 250;
  if (Slot().State == Core::FleetSlotState::Empty) ASSERT_TRUE(Tap("WorldPrepare"));
  ASSERT_TRUE(Enabled("WorldDispatch")) << hud->Feature<LegacyWorldMap>().WorldMessage();
  ASSERT_TRUE(Tap("WorldDispatch"));
  ASSERT_EQ(Slot().State, Core::FleetSlotState::Outbound);
  EXPECT_FALSE(Session::WorldGatheringOf(*session)->State().Missions.empty());
  EXPECT_EQ(Session::WorldGatheringOf(*session)->State().Missions.front().Node, node);
  // Read while the mission is under way; its entry is expected to be gone at the end.
  const int32_t load = Session::WorldGatheringOf(*session)->State().Missions.front().Amount;
  ASSERT_GT(load, 0);
  // Twelve steps of 600 seconds make the 7200 of the two hours.
  for (int step = 0; step < 12; ++step) Pass(600);
  EXPECT_TRUE(Session::WorldGatheringOf(*session)->State().Missions.empty());
  EXPECT_FALSE(Slot().Cargo && Slot().Cargo->Total() > 0) << "unloaded";
  // At least the load and not exactly it, since other Metal coming in meanwhile counts too.
  EXPECT_GE(Stored("Metal") - before, load) << "the cargo is in storage two hours later";
}

}  // namespace
}  // namespace QuarnHalvane::UI
