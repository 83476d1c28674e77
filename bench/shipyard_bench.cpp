// The Space Shipyard's live work, four times a second while its sheets show, over the HUD on a
// colony of the shipped game data: the shipyard sheet's refresh with a running, a ready and an
// idle class card and its upgrade dock (the goal: under 40 µs); the warship page's state update
// for ten raiders the stock pays (under 40 µs), and for ten whose metal only owned crates make up
// (within 20 µs of the crate question alone, which is measured beside it on the same cost).
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/unit_production_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "hud_over_session.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/screens/shipyard/shipyard_screens.h"

namespace {

using namespace QuarnHalvane;

// Also the id that decides which saved lane is running in BM_ShipyardRefresh, so it must stay
// equal to the first unit listed there.
constexpr const char* Raider = "Unit_Raider";

// A HUD over a session whose colony has a shipyard, with helpers to set the stock, open the sheets
// and look up their objects by name.
struct Yard : Bench::HudOverSession {
  Yard() : HudOverSession("shipyard_bench") {
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding("SpaceShipyard");
    // The colony must still have a fixed slot for this kind, because the result is dereferenced
    // directly. The building is kept by address for the Open calls.
    building = &buildings.Create(kind, *buildings.NextFixedSlot(kind), 5, Core::ConstructionState::Idle);
  }
  UI::ShipyardScreens& Screens() { return hud->Feature<UI::ShipyardScreens>(); }
  const Core::ResourceDefinition* Resource(const char* id) { return session->Database()->GetResource(id); }
  void Give(const char* id, double amount) { session->Inventory()->ForceAdd(Resource(id), amount); }
  // Spends exactly the amount held, so the stock ends at zero whatever the colony started with.
  void Drop(const char* id) {
    Economy::ResourceInventory& inventory = *session->Inventory();
    inventory.TrySpend(std::vector<Core::ResourceAmount>{{Resource(id), inventory.Get(Resource(id))}});
  }
  // Searches the sheet that is open now. The result is null both when no sheet is open and when
  // the name is not in it, so callers check one pointer for both.
  Engine::GameObject* Find(const char* name) const {
    Engine::GameObject* sheet = hud->Sheets().Modal();
    return sheet ? Under(*sheet, name) : nullptr;
  }
  // Depth first, with the root itself tested before its children. If a name occurs twice, the
  // first in child order wins.
  static Engine::GameObject* Under(Engine::GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i)
      if (Engine::GameObject* found = Under(*root.Child(i), name)) return found;
    return nullptr;
  }
  // The saved rows and the page's choices are both keyed by this id, so the unit must have a
  // production lane.
  std::string LaneId(const char* unit) const {
    return session->UnitProduction()->LaneFor(unit, Core::ProductionLaneKind::Production)->LaneId();
  }
  // Ten raiders of tier 1 chosen on the page.
  void OpenRaiders() {
    // The choice is stored before the page opens, so the page is built with it from the start.
    hud->Units().unitWorkChoices()[LaneId(Raider)] = {0, 1, 10};
    Screens().OpenWarship(building, Raider);
  }
  Economy::BuildingInstance* building = nullptr;
};

void BM_ShipyardRefresh(benchmark::State& state) {
  // Declared before the yard, so it is destroyed after it and also covers the yard's teardown.
  const Engine::LogCapture quiet;
  Yard yard;
  Core::UnitProductionSaveData saved;
  const int64_t now = yard.session->Clock()->Now();
  // Only these two classes get a saved row; a class without one supplies the idle card.
  for (const char* unit : {"Unit_Raider", "Unit_Guardian"}) {
    Core::ProductionLaneSaveData row;
    row.LaneId = yard.LaneId(unit);
    row.UnitId = unit;
    row.Tier = 2;
    row.Quantity = 12;
    row.JobId = std::string("job-") + unit;
    row.StartedAt = now - 600;
    // The raider's job began 600 seconds ago and has 3,000 left, which adds up to the 3,600
    // scheduled. The guardian's ended 5 seconds ago, so its row is saved as ready to collect.
    row.CompletesAt = std::string(unit) == Raider ? now + 3000 : now - 5;
    row.ScheduledSeconds = 3600;
    row.State = std::string(unit) == Raider ? Core::ProductionLaneState::Active : Core::ProductionLaneState::Collect;
    saved.Lanes.push_back(row);
  }
  // The lanes are loaded before the sheet opens, so its cards are created with their jobs already
  // in place.
  yard.session->UnitProduction()->LoadFrom(yard.session->Fleet(), &saved);
  yard.Screens().OpenShipyard(yard.building);
  const std::function<void()> refresh = yard.hud->Sheets().RefreshDetails();
  Engine::GameObject* card = yard.Find("ShipClass:Unit_Raider");
  Engine::GameObject* status = card ? card->FindChild("LaneStatus") : nullptr;
  auto* text = status ? status->GetComponent<Engine::UI::Text>() : nullptr;
  // A card, its status text and the upgrade dock must all be present; otherwise the loop would
  // time a smaller sheet.
  if (!refresh || !text || !yard.Find("BuildingUpgrade")) {
    state.SkipWithError("no shipyard sheet with its upgrade dock");
    return;
  }
  // The refresh must reach the cards, not stop at a sheet it no longer owns.
  text->SetText("");
  refresh();
  if (text->GetText().empty()) {
    state.SkipWithError("the refresh did not reach the cards");
    return;
  }
  // The sheet stays open and the clock is not moved by the loop, so what is measured is the
  // repeated refresh of a sheet already built.
  for (auto _ : state) refresh();
}
BENCHMARK(BM_ShipyardRefresh)->Unit(benchmark::kMicrosecond);

// Shared body of the two warship benchmarks. Without crates the stock pays for the ten raiders;
// with them the Metal is taken away and must come from the packs. The page's own reason text then
// proves which case is being timed.
void StateUpdate(benchmark::State& state, bool crates) {
  const Engine::LogCapture quiet;
  Yard yard;
  for (const char* id : {"Metal", "Ionex", "Water"}) yard.Give(id, 1'000'000);
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner supply;
  Testing::FakeCrateOwner choice;
  // The pack amounts cycle through 50, 100 and 250, forty of each, or 16,000 Metal over the 120
  // ids. Counting from 1000 gives every id the same length.
  if (crates) {
    // The few kinds of packs the quests hand out, 120 of them.
    for (int i = 0; i < 120; ++i)
      quest.Put("q" + std::to_string(1000 + i), {1, {{"Metal", std::array<int64_t, 3>{50, 100, 250}[i % 3]}}});
    // The owners are set before the Metal is dropped and before the page opens, so the page's
    // first state already sees both the shortfall and the packs.
    Testing::CrateOwnersSeam::Set(*yard.session, &quest, &supply, &choice);
    yard.Drop("Metal");
  }
  yard.OpenRaiders();
  const std::function<void()> refresh = yard.hud->Sheets().RefreshDetails();
  UI::ShipyardScreens& screens = yard.Screens();
  // Counted after the page has opened, so updates made while opening do not hide a refresh that
  // does nothing.
  const int64_t before = screens.StateUpdates();
  if (refresh) refresh();
  Engine::GameObject* reason = yard.Find("ShipReason");
  auto* text = reason ? reason->GetComponent<Engine::UI::Text>() : nullptr;
  // An empty reason means the stock pays the cost; the crates hint means that only the packs make
  // up the difference.
  const std::string expected = crates ? yard.hud->CrateApprovals().CratesHint() : std::string();
  // One refresh must cause exactly one state update. A count that stays the same would mean the
  // loop times an idle call, and a higher one that it times the work more than once.
  if (!refresh || screens.StateUpdates() != before + 1 || !text || text->GetText() != expected) {
    state.SkipWithError(crates ? "the crates do not cover the page's cost" : "the page's cost is not paid");
    return;
  }
  for (auto _ : state) refresh();
  if (crates) Testing::CrateOwnersSeam::Set(*yard.session, nullptr, nullptr, nullptr);
}

void BM_WarshipStateUpdate(benchmark::State& state) { StateUpdate(state, false); }
BENCHMARK(BM_WarshipStateUpdate)->Unit(benchmark::kMicrosecond);

void BM_WarshipStateUpdateCratesCover(benchmark::State& state) { StateUpdate(state, true); }
BENCHMARK(BM_WarshipStateUpdateCratesCover)->Unit(benchmark::kMicrosecond);

// The crate question alone, on the page's cost with the same packs.
void BM_WarshipCratesCanCover(benchmark::State& state) {
  const Engine::LogCapture quiet;
  Yard yard;
  // Metal is left out here and its starting stock is dropped below, so the whole Metal cost has to
  // come from the packs.
  for (const char* id : {"Ionex", "Water"}) yard.Give(id, 1'000'000);
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner supply;
  Testing::FakeCrateOwner choice;
  for (int i = 0; i < 120; ++i)
    quest.Put("q" + std::to_string(1000 + i), {1, {{"Metal", std::array<int64_t, 3>{50, 100, 250}[i % 3]}}});
  Testing::CrateOwnersSeam::Set(*yard.session, &quest, &supply, &choice);
  yard.Drop("Metal");
  // Tier 1 and ten units match the choice made in OpenRaiders, which makes this time comparable
  // with the page's update. The cost is worked out once, outside the loop.
  const std::vector<Core::ResourceAmount> cost = yard.hud->Units().FundProductionCost(Raider, 1, 10);
  UI::CrateApproval& approval = yard.hud->CrateApprovals();
  // Confirms that the packs cover the cost, so that the loop times a successful search and not a
  // refusal.
  if (!approval.CratesCanCover(cost)) {
    state.SkipWithError("the packs should cover the shortfall");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(approval.CratesCanCover(cost));
  Testing::CrateOwnersSeam::Set(*yard.session, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_WarshipCratesCanCover)->Unit(benchmark::kMicrosecond);

}  // namespace
