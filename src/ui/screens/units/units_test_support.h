/*
 * Gives the unit screen tests a HUD over a fresh colony, with helpers to place buildings, fill
 * lanes and read or tap the open sheet by widget name. Start comes first, since the other helpers
 * work on the session, HUD and frames it sets up. Open, Tap and Refresh each run a frame after
 * acting, so a check that follows sees the updated sheet.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/unit_production_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/units/unit_operations.h"

namespace QuarnHalvane::Testing {

// Lane ids read building, group and kind, joined by colons. Button names end in the same id, so
// "Pause:" plus CivilLane finds that lane's button.
inline constexpr const char* CivilLane = "CivilianShipyard:Civilian:Production";
inline constexpr const char* CivilRepair = "CivilianShipyard:Civilian:Repair";
inline constexpr const char* RobotLane = "RobotFoundry:Robot:Production";

// The unit family's HUD over a new colony of the shipped game data, a fresh colony in a folder of
// its own at every start, unconfigured client unless asked.
class UnitsHud : public ::testing::Test, public OfflineHud {
 public:
  UnitsHud() : OfflineHud(UI::UnitOperations::Rows()) {}
  ~UnitsHud() override { Stop(); }

  // The order matters: the old HUD ends while its frames still exist, then frames and folder go,
  // and the new ones are in place before the HUD starts. References into the earlier session are
  // stale afterwards. The new client also forgets the commands sent before.
  void Start(bool english = false, bool configured = false) {
    Stop();
    frames.reset();
    folder.reset();
    folder = std::make_unique<ScopedDataFolder>();
    frames = std::make_unique<FrameDriver>();
    client = FakeArenaRemoteClient();
    ASSERT_TRUE(StartHud(*frames, english, configured));
    Drain();
  }
  void Stop() {
    // End needs the frame driver, so this runs before frames is reset. With hud null it does
    // nothing, which makes a second call harmless.
    if (hud) End(*frames);
    hud = nullptr;
  }
  void Step(double seconds = 0.02) { frames->Step(seconds); }
  // Answers every request in flight and runs a frame.
  void Drain() {
    while (client.InFlight() > 0) client.AnswerNext();
    Step();
  }
  int64_t Now() const { return session->Clock()->Now(); }

  // The id must name a known building that still has a fixed slot free. The building stands at
  // once, at the given level, with no construction running.
  Economy::BuildingInstance& Build(const char* id, int32_t level = 1) {
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
    return buildings.Create(kind, *buildings.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  void Give(const char* resource, double amount) {
    session->Inventory()->ForceAdd(session->Database()->GetResource(resource), amount);
  }
  // Puts one lane's job in the state asked for, leaving the other lanes empty.
  void LaneJob(const std::string& laneId, const std::string& unit, Core::ProductionLaneState state, int64_t remaining,
               bool serverOwned = false, const std::string& job = "job-7", bool paused = false, bool stalled = false) {
    Core::ProductionLaneSaveData row;
    row.LaneId = laneId;
    row.UnitId = unit;
    row.Tier = 1;
    row.Quantity = 3;
    row.JobId = job;
    // The job began 300 before now, whatever is left. With remaining at 600 it is scheduled for
    // 900 and a third done; 0 ends it now and -1 just before now.
    row.StartedAt = Now() - 300;
    row.CompletesAt = Now() + remaining;
    row.ScheduledSeconds = 300 + remaining;
    row.State = state;
    row.ServerOwned = serverOwned;
    row.PlayerPaused = paused;
    row.EnergyStalled = stalled;
    Core::UnitProductionSaveData saved;
    saved.Lanes.push_back(row);
    session->UnitProduction()->LoadFrom(session->Fleet(), &saved);
  }
  // The id must be that of an existing lane. The reference is const, so tests that change a lane
  // directly cast it.
  const Economy::ProductionLane& Lane(const std::string& id) { return *session->UnitProduction()->FindLane(id); }

  UI::UnitOperations& Operations() { return hud->Feature<UI::UnitOperations>(); }
  UI::UnitTexts& Units() { return hud->Units(); }
  void Open(Economy::BuildingInstance& building, int32_t tab = 0) {
    Operations().OpenUnitOperations(&building, tab);
    Step();
  }

  Engine::GameObject* Find(const std::string& name) const { return Page().Find(name); }
  std::string TextOf(const std::string& name) const {
    Engine::GameObject* object = Find(name);
    // The bracketed results keep a missing widget apart from one without text, and make a failed
    // comparison readable.
    if (!object) return "<none>";
    if (auto* text = object->GetComponent<Engine::UI::Text>()) return text->GetText();
    if (auto* button = object->GetComponent<Engine::UI::Button>())
      if (Engine::UI::Text* caption = UI::CaptionOf(*button)) return caption->GetText();
    return "<no text>";
  }
  bool On(const std::string& name) const {
    Engine::GameObject* object = Find(name);
    // A missing widget counts as off, just like a disabled one.
    auto* selectable = object ? object->GetComponent<Engine::UI::Selectable>() : nullptr;
    return selectable && selectable->IsInteractable();
  }
  // Taps the button of that name on the open sheet; false without one.
  bool Tap(const std::string& name) {
    Engine::GameObject* object = Find(name);
    auto* button = object ? object->GetComponent<Engine::UI::Button>() : nullptr;
    if (!button || !button->Press()) return false;
    Step();
    return true;
  }
  // The open sheet's refresh, as the HUD runs it every quarter second.
  void Refresh() {
    // Calls the refresh directly instead of waiting for its turn; with none set, only the frame
    // runs.
    if (const auto& refresh = hud->Sheets().RefreshDetails()) refresh();
    Step();
  }

  // Members are destroyed in reverse order, so the frames go before the folder, as in Start.
  std::unique_ptr<ScopedDataFolder> folder;
  std::unique_ptr<FrameDriver> frames;
};

}  // namespace QuarnHalvane::Testing
