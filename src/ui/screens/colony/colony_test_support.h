#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "core/ship_class.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/building_test_data.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_clock.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/colony/colony_screens.h"

namespace QuarnHalvane::UI {

// Game data built in code for what the shipped data never holds: Metal and Water alone, a
// Command Centre whose every level houses `capacity` people, the tower and the barrier, and a
// reference warship whose first tier has no health, so that a structure of level 1 to 4 has
// none and one of level 5 or more has some.
inline std::shared_ptr<const Core::GameDatabase> SmallColonyData(int32_t capacity) {
  auto data = std::make_shared<Testing::BuildingTestData>();
  Core::BuildingDefinition& centre = data->AddCommandCenter(10, {0, 0});
  for (Core::BuildingLevelData& level : centre.levels) level.populationCapacity = capacity;
  data->AddKind("SentinelTower", 5, 10, {{4, 0}, {8, 0}, {12, 0}, {16, 0}});
  data->AddKind("VoidBarrier", 5, 10, {{0, 4}});
  auto warship = std::make_unique<Core::UnitDefinition>();
  warship->id = "Warship";
  warship->shipClass = Core::ShipClass::Warship;
  warship->tiers.resize(2);
  warship->tiers[0].requiredCommandCenterLevel = 1;
  warship->tiers[1].requiredCommandCenterLevel = 5;
  warship->tiers[1].health = 400;
  data->Database().AddUnit(std::move(warship));
  data->Database().EnsureBuilt();
  return {data, &data->Database()};
}

// The HUD with the colony sheets over a new colony of the shipped data: its Command Centre at
// the level a test asks for (10 by default, where the population's shares unlock), every stock
// at 50,000 and the crates a test hands it.
class ColonyScreensTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ColonyScreensTest() : OfflineHud(ColonyScreens::Rows()) {}

  void Start(Testing::FrameDriver& runtime, bool english = true, bool configured = false, int32_t centre = 10) {
    StartOn(runtime, nullptr, english, configured, centre);
    if (HasFatalFailure()) return;
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) SetStock(id, 50'000);
  }
  // The same over other game data (the shipped data when null), its stocks as the data grants.
  void StartOn(Testing::FrameDriver& runtime, std::shared_ptr<const Core::GameDatabase> database, bool english = true,
               bool configured = false, int32_t centre = 10) {
    ASSERT_TRUE(StartHud(runtime, english, configured, std::move(database)));
    runtime.Step(0.02);
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    ASSERT_FALSE(rows.empty());
    rows[0].Level = centre;
    Manager().LoadFromSnapshot(rows);
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
  }
  void SetStock(const char* id, double amount) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
    const std::vector<Core::ResourceAmount> all{{resource, inventory.Get(resource)}};
    ASSERT_TRUE(inventory.TrySpend(all));
    inventory.Add(resource, amount);
  }
  double Stock(const char* id) { return session->Inventory()->Get(session->Database()->GetResource(id)); }
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }

  Economy::BuildingManager& Manager() { return *session->Buildings(); }
  const Core::BuildingDefinition* Kind(const char* id) { return session->Database()->GetBuilding(id); }
  Economy::BuildingInstance& Place(const char* id, int32_t level) {
    return Manager().Create(Kind(id), *Manager().NextFixedSlot(Kind(id)), level, Core::ConstructionState::Idle);
  }

  // The open sheet's object at the path below it, or anywhere under it by name.
  Engine::GameObject* Find(const std::string& path) {
    Engine::GameObject* sheet = hud->Sheets().Modal();
    return sheet ? sheet->Find(path) : nullptr;
  }
  Engine::GameObject* Named(const std::string& name) { return Page().Find(name); }
  static std::string Rows(const std::string& path) { return "Viewport/Content/" + path; }
  std::string Read(const std::string& path) {
    Engine::GameObject* found = Find(path);
    Engine::UI::Text* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<missing " + path + ">";
  }
  Engine::UI::Button* ButtonAt(const std::string& path) {
    Engine::GameObject* found = Find(path);
    return found ? found->GetComponent<Engine::UI::Button>() : nullptr;
  }
  // Runs the open sheet's live refresh as the HUD's frame does.
  void Refresh() {
    // A copy: a refresh that redraws the sheet replaces the one it runs in.
    const std::function<void()> refresh = hud->Sheets().RefreshDetails();
    if (refresh) refresh();
  }

  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner event;
  Testing::FakeCrateOwner choice;
};

}  // namespace QuarnHalvane::UI
