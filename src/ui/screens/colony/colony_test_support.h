#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_clock.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/sheet_page.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hud_sheet_host.h"
#include "ui/screens/colony/colony_screens.h"

namespace QuarnHalvane::UI {

// The HUD with the colony sheets over a new colony of the shipped data: its Command Centre at
// the level a test asks for (10 by default, where the population's shares unlock), every stock
// at 50,000 and the crates a test hands it.
class ColonyScreensTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ColonyScreensTest() : OfflineHud(ColonyScreens::Rows()) {}

  void Start(Testing::FrameDriver& runtime, bool english = true, bool configured = false, int32_t centre = 10) {
    ASSERT_TRUE(StartHud(runtime, english, configured));
    runtime.Step(0.02);
    std::vector<Core::BuildingSaveData> rows = Manager().ToSnapshot();
    rows[0].Level = centre;
    Manager().LoadFromSnapshot(rows);
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) SetStock(id, 50'000);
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
