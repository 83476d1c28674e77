#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/screens/speedups/speedup_screens.h"

namespace QuarnHalvane::Testing {

// The speed-up family's HUD over the shipped colony, a fresh colony in a folder of its own at
// every start, its Command Centre upgrading; the fake client configured unless asked otherwise.
class SpeedupsHud : public ::testing::Test, public OfflineHud {
 public:
  SpeedupsHud() : OfflineHud(UI::SpeedupScreens::Rows()) {}
  ~SpeedupsHud() override { Stop(); }

  void Start(bool english = false, bool configured = true, int64_t upgradeSeconds = 3'600) {
    Stop();
    // Each goes before the next is made: the runtime and the data folder are process-wide.
    frames.reset();
    folder.reset();
    folder = std::make_unique<ScopedDataFolder>();
    frames = std::make_unique<FrameDriver>();
    client = FakeArenaRemoteClient();
    ASSERT_TRUE(StartHud(*frames, english, configured));
    Drain();
    if (upgradeSeconds >= 0) Upgrade(Centre(), upgradeSeconds);
  }
  void Stop() {
    if (hud) End(*frames);
    hud = nullptr;
  }
  // Answers every request in flight and runs a frame.
  void Drain() {
    while (client.InFlight() > 0) client.AnswerNext();
    Step();
  }
  void Step(double seconds = 0.02) { frames->Step(seconds); }

  void Upgrade(Economy::BuildingInstance& building, int64_t seconds) {
    const int64_t now = session->Clock()->Now();
    building.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + seconds));
  }
  Economy::BuildingInstance& Centre() { return *session->Buildings()->CommandCenterInstance(); }
  std::string CentreJob() { return Economy::BuildingJobKey(Centre()); }
  UI::SpeedupScreens& Screens() { return hud->Feature<UI::SpeedupScreens>(); }
  UI::ColonySpeedupRoad& Road() { return hud->Speedups(); }

  // A lane (repair when asked) running a job for ten minutes; the service keeps its lanes to
  // itself, and this is the shortest way to one in a known state.
  Economy::ProductionLane& RunLane(bool repair = false) {
    for (const Economy::ProductionLane& listed : session->UnitProduction()->Lanes()) {
      if ((listed.Kind() == Core::ProductionLaneKind::Repair) != repair) continue;
      auto& lane = const_cast<Economy::ProductionLane&>(listed);
      const int64_t now = session->Clock()->Now();
      lane.Begin("Raider", 1, 1, now, now + 600);
      return lane;
    }
    throw std::logic_error("no lane");
  }

  // The open sheet's object of that name, anywhere under it; null when none.
  Engine::GameObject* Find(const std::string& name) const { return Page().Find(name); }
  static std::string TextOf(Engine::GameObject* object) {
    if (!object) return "<none>";
    if (auto* text = object->GetComponent<Engine::UI::Text>()) return text->GetText();
    if (Engine::GameObject* caption = object->FindChild("Caption"))
      return caption->GetComponent<Engine::UI::Text>()->GetText();
    return "<no text>";
  }
  static bool On(Engine::GameObject* object) {
    auto* button = object ? object->GetComponent<Engine::UI::Button>() : nullptr;
    return button && button->Interactable();
  }
  // The names of the children of the sheet's rows, in order.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    Engine::UI::RectTransform* rows = hud->Sheets().Content();
    for (size_t i = 0; rows && i < rows->GetGameObject().ChildCount(); ++i)
      if (!rows->GetGameObject().Child(i)->IsDestroyPending()) names.push_back(rows->GetGameObject().Child(i)->Name());
    return names;
  }

  std::unique_ptr<ScopedDataFolder> folder;
  std::unique_ptr<FrameDriver> frames;
};

}  // namespace QuarnHalvane::Testing
