// The colony-link request of a late-game colony: 180 buildings of 40 kinds, the four resources,
// and a pending order carrying a full roster and the colony's 120 modifiers, with a recall.
// Goal: under 50 µs per capture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "colony_link/i_colony_link_session.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

// The class below has a method of the same name that hides this constant, which is why its members
// write ::Now.
constexpr int64_t Now = 1'700'000'000;

// What a late-game colony tells the link; only what Capture reads answers anything.
class LateColony final : public ColonyLink::IColonyLinkSession {
 public:
  LateColony() {
    // Ids repeat and levels vary: i = 75 gives Building_35 at level 16. As 180 is 4 × 40 + 20, the
    // ids 0 to 19 occur five times and 20 to 39 four times.
    for (int32_t i = 0; i < 180; ++i) buildings.emplace_back("Building_" + std::to_string(i % 40), 1 + i % 30);
  }

  bool IsReady() const override { return true; }
  bool IsSaveBlocked() const override { return false; }
  void SaveNow() override {}
  bool ServerColonyEconomy() const override { return true; }
  int64_t Now() const override { return ::Now; }
  bool ServerBusy() const override { return false; }
  bool HasPendingPvp() const override { return false; }
  ColonyLink::ServerIdentity Identity() const override { return {}; }
  Core::FleetSlotSaveData* Slot(int32_t) override { return nullptr; }
  const Core::GameDatabase* Database() const override { return nullptr; }
  const Economy::ModifierService* Modifiers() const override { return nullptr; }
  Economy::FluxService& Flux() override { return flux; }
  Economy::DiamondWallet& Wallet() override { return wallet; }
  const Core::CaptainRosterSaveData& Captains() const override { return captains; }
  double GatherRate(std::string_view) const override { return 0; }
  int64_t GatherCapacity(int32_t) const override { return 0; }
  // Visits each building separately, in the order of creation and without merging equal ids, so
  // the visitor is called 180 times and has to cope with repeats.
  void EachBuilding(const std::function<void(std::string_view id, int32_t level)>& visit) const override {
    for (const auto& [id, level] : buildings) visit(id, level);
  }
  // Three cases: a large stock of Metal, an EnergyCrystal stock of exactly zero, and 1.2 million
  // for any other id, unknown ones included.
  double ResourceAmount(std::string_view resourceId) const override {
    return resourceId == "Metal" ? 2.5e7 : resourceId == "EnergyCrystal" ? 0.0 : 1.2e6;
  }
  Mail::MailboxService* Mailbox() override { return nullptr; }
  Alliance::AllianceService* AllianceService() override { return nullptr; }
  void AddShips(std::string_view, int32_t, int32_t, int32_t) override {}
  double Store(std::string_view, double amount) override { return amount; }
  void CreditSkillBooks(std::string_view, int64_t) override {}
  void CreditTacticalReports(int64_t) override {}
  void CreditSpeedups(int32_t, int64_t) override {}
  void SharedWorldReturned(const Core::ColonyExpedition&) override {}

 private:
  // Must stay above flux, which takes this clock's address when it is constructed.
  Testing::FakeClock clock{::Now};
  Economy::FluxService flux{&clock.Clock()};
  Economy::DiamondWallet wallet{0};
  Core::CaptainRosterSaveData captains;
  std::vector<std::pair<std::string, int32_t>> buildings;
};

Core::ColonyDispatch LateOrder() {
  Core::ColonyDispatch order;
  order.Id = "0f8e3d2c1b0a49f8a7e6d5c4b3a29180";
  order.Operation = "hunt";
  order.Target = "frontier-creature-41";
  // Six entries of 400 with tiers 1 to 6, so 2,400 raiders in all, and no two entries alike.
  for (int32_t i = 0; i < 6; ++i) order.Fleet.Entries.push_back({"Unit_Raider", 1 + i, 400});
  for (int32_t i = 0; i < 40; ++i) {
    Core::CaptainSaveData captain;
    captain.CaptainId = "CAP_" + std::to_string(i);
    captain.Level = 120;
    order.Captains.Owned.push_back(std::move(captain));
  }
  for (int32_t i = 0; i < 120; ++i) {
    Core::ProductionModifierRecord modifier;
    modifier.sourceId = "research:line-" + std::to_string(i);
    modifier.multiplier = 1.05f;
    // The largest possible end time, so that none of the 120 modifiers has run out at Now.
    modifier.endTimestamp = INT64_MAX;
    order.Modifiers.push_back(std::move(modifier));
  }
  return order;
}

// The colony is declared before the link that works on it and so outlives it. The order and the
// recall are built once, outside the loop, so the time is that of Capture and of destroying the
// request it returns.
void BM_ColonyLinkCapture(benchmark::State& state) {
  LateColony colony;
  ColonyLink::ColonyWorldLink link(colony, std::nullopt);
  const Core::ColonyDispatch order = LateOrder();
  // Carries the id of the order above, so the request holds an order and a recall of that same
  // order.
  const Core::ColonyRecall recall{"5d41402abc4b2a76b9719d911017c592", order.Id, true};
  for (auto _ : state) {
    Core::ColonyLinkRequest request = link.Capture(&order, &recall);
    benchmark::DoNotOptimize(request);
  }
}
BENCHMARK(BM_ColonyLinkCapture)->Unit(benchmark::kMicrosecond);

}  // namespace
