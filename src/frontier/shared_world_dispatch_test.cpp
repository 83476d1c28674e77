/*
 * Drives the four families' Prepare calls through one table-driven check, so hunts, harvests,
 * rallies and territory orders are held to the same reservation rules. Each case builds a fresh
 * Bench whose packet already fits its slot, applies one change, runs Prepare with a save that
 * succeeds, refuses or throws, and compares text, Flux, slot and Pending with the expected result.
 * Because the starting bench is valid, a refusal can be traced to the change or protocol in that
 * case. Two further tests cover what the table cannot show: earlier orders surviving an undo, and
 * the stored order being independent of the packet.
 */
#include "frontier/shared_world_dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"
#include "core/save/fleet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "engine/crypto/guid.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"
#include "frontier/creature_hunt_dispatch.h"
#include "frontier/harvest_dispatch_207.h"
#include "frontier/rally_dispatch_207.h"
#include "frontier/territory_dispatch_207.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Frontier {
namespace {

constexpr int64_t Now = 1'700'000'000;
constexpr const char* Account = "acct-7";
constexpr const char* Profile = "0123456789abcdef0123456789abcdef";

enum class Family { Hunt, Harvest, Rally, Territory };
enum class Persist { Saves, Refuses, Throws };

// Gives the packet the price its family expects. Operations not named here are free, which also
// covers harvests, joins, garrisons and territory orders.
int32_t CostOf(std::string_view operation) {
  if (operation == "hunt") return CreatureHuntDispatch::Cost;
  if (operation == "rally-open") return RallyDispatch207::OpeningCost;
  return 0;
}

// One colony about to send the fleet of march slot 2: a fresh link, 500 Flux.
struct Bench {
  Testing::FakeClock clock{Now};
  Economy::FluxService flux{&clock.Clock()};
  // Check reads Pending without testing it, so the tests rely on New providing the list.
  Core::ColonyLinkSave state = Core::ColonyLinkSave::New();
  Core::FleetSlotSaveData slot;
  Core::ColonyDispatch packet;
  // Prepare receives these pointers rather than the addresses themselves, so a case can pass a
  // null slot or packet while the bench still owns both objects. They point into this very object,
  // so a copied Bench would still refer to the first one.
  Core::FleetSlotSaveData* slotGiven = &slot;
  const Core::ColonyDispatch* packetGiven = &packet;
  // Counts save attempts, including those that refuse or throw.
  int persisted = 0;

  // Builds a pair that passes the common check: slot 2 is Allocated and holds 5 raiders, and the
  // packet names slot 2, a fresh GUID, a target and the same 5 raiders.
  explicit Bench(std::string operation) {
    flux.StartNew(Now);
    slot.SlotIndex = 2;
    slot.State = Core::FleetSlotState::Allocated;
    slot.Entries = {{"Unit_Raider", 1, 5, 0}};
    packet.Id = Engine::Guid::NewGuid().ToString();
    packet.Slot = 2;
    packet.Target = "frontier-creature-1";
    // The cost is read before the next line moves the operation string away.
    packet.FluxCost = CostOf(operation);
    packet.Operation = std::move(operation);
    packet.Fleet.Entries = {{"Unit_Raider", 1, 5}};
  }

  // Loads a saved balance at the same Now the fake clock holds, so no time passes between saving
  // and loading and the balance stays as given.
  void SetFlux(int32_t current) {
    Core::FluxSaveData saved = Core::FluxSaveData::Fresh(Now);
    saved.Current = current;
    flux.LoadFrom(&saved, Now);
  }

  // The returned function keeps a pointer to this bench and must not outlive it. The counter rises
  // before the mode is looked at, so a throwing save is counted too.
  DispatchPersist PersistAs(Persist mode) {
    return [this, mode]() -> bool {
      ++persisted;
      if (mode == Persist::Throws) throw std::runtime_error("disk full");
      return mode == Persist::Saves;
    };
  }

  // Levels out the families' signatures. Only hunts and rallies take the wallet and fluxProtocol;
  // for the other two the argument is ignored.
  DispatchRefusal Prepare(Family family, int32_t protocol, int32_t fluxProtocol, Persist mode,
                          std::optional<Core::ColonyDispatch>& order) {
    const DispatchPersist persist = PersistAs(mode);
    switch (family) {
      case Family::Hunt:
        return CreatureHuntDispatch::Prepare(state, slotGiven, packetGiven, &flux, persist, protocol, order,
                                             fluxProtocol);
      case Family::Harvest:
        return HarvestDispatch207::Prepare(state, slotGiven, packetGiven, persist, protocol, order);
      case Family::Rally:
        return RallyDispatch207::Prepare(state, slotGiven, packetGiven, &flux, persist, protocol, order, fluxProtocol);
      case Family::Territory:
        return TerritoryDispatch207::Prepare(state, slotGiven, packetGiven, persist, protocol, order);
    }
    // Each Family value returns inside the switch, so this only gives the function an ending.
    return std::nullopt;
  }
};

// One row of the table. Text is the expected refusal, and none means success, except with
// Persist::Throws, where the exception is expected and Text is not compared. Protocol and
// FluxProtocol are passed to Prepare as the server's versions.
struct PrepareCase {
  const char* Name;
  Family Of;
  std::string Operation;
  // May be null, which leaves the valid bench as it was built.
  std::function<void(Bench&)> Change;
  int32_t Protocol;
  int32_t FluxProtocol;
  Persist Mode;
  std::optional<std::string> Text;
  int32_t FluxAfter;
};

// Every refusal leaves the slot as it was, Pending as it was and Flux as it was; a success holds
// the slot in SharedWorld with the stamped copy pending.
void Check(const PrepareCase& c) {
  SCOPED_TRACE(c.Name);
  Bench bench(c.Operation);
  if (c.Change) c.Change(bench);
  // Taken after Change, since a case may itself add a pending order or alter the slot; the
  // comparison has to start from that altered state.
  const size_t pendingBefore = bench.state.Pending->size();
  const Core::FleetSlotState slotBefore = bench.slot.State;
  // Starts filled on purpose: the later test for an empty order then proves that Prepare cleared
  // it, instead of passing because nothing was ever written.
  std::optional<Core::ColonyDispatch> order = Core::ColonyDispatch{};
  if (c.Mode == Persist::Throws) {
    EXPECT_THROW(bench.Prepare(c.Of, c.Protocol, c.FluxProtocol, c.Mode, order), std::runtime_error);
  } else {
    EXPECT_EQ(bench.Prepare(c.Of, c.Protocol, c.FluxProtocol, c.Mode, order), c.Text);
  }
  // Checked for success, refusal and exception alike. A colony-paid hunt of 10 ends at 490, and at
  // 500 again when its save fails.
  EXPECT_EQ(bench.flux.Balance(), c.FluxAfter);
  // A thrown save has no Text, so the mode has to be tested as well, or such a case would fall
  // through to the success checks.
  if (c.Text || c.Mode == Persist::Throws) {
    EXPECT_FALSE(order.has_value());
    EXPECT_EQ(bench.slot.State, slotBefore);
    EXPECT_EQ(bench.state.Pending->size(), pendingBefore);
    return;
  }
  EXPECT_EQ(bench.persisted, 1);
  EXPECT_EQ(bench.slot.State, Core::FleetSlotState::SharedWorld);
  // Asserted rather than expected, because the lines below dereference order and take the last
  // pending entry.
  ASSERT_TRUE(order.has_value());
  ASSERT_EQ(bench.state.Pending->size(), pendingBefore + 1);
  // Comparing the JSON text covers each field the Server profile writes without naming them one by
  // one.
  EXPECT_EQ(Engine::Json::ToJsonText(bench.state.Pending->back(), Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(*order, Engine::Json::Profile::Server));
  // Only the two families that can cost Flux stamp the Flux protocol; harvests and territory
  // orders must leave it at 0.
  EXPECT_EQ(order->FluxProtocol207, c.Of == Family::Hunt || c.Of == Family::Rally ? c.FluxProtocol : 0);
  EXPECT_EQ(order->HuntProtocol207, c.Of == Family::Hunt ? 1 : 0);
}

// FluxProtocol has to be a value the family accepts, or the protocol refusal would come before the
// order text that the test looks for.
struct FamilyRow {
  Family Of;
  std::string Operation;
  int32_t FluxProtocol;
  const char* OrderText;
  const char* SaveText;
};

// Rallies appear twice because an opening costs Flux and a join is free, and both must refuse with
// the same text.
const FamilyRow Families[] = {
    {Family::Hunt, "hunt", 1, CreatureHuntDispatch::OrderText, CreatureHuntDispatch::SaveText},
    {Family::Harvest, "harvest", 0, HarvestDispatch207::OrderText, HarvestDispatch207::SaveText},
    {Family::Rally, "rally-open", 0, RallyDispatch207::OrderText, RallyDispatch207::SaveText},
    {Family::Rally, "rally-join", 0, RallyDispatch207::OrderText, RallyDispatch207::SaveText},
    {Family::Territory, "sector-attack", 0, TerritoryDispatch207::OrderText, TerritoryDispatch207::SaveText},
};

// The common check, for every family: each failure is the family's order text.
TEST(SharedWorldDispatchTest, EveryFamilyRefusesAnOrderThatDoesNotFitItsSlotAndState) {
  struct Fault {
    const char* Name;
    std::function<void(Bench&)> Change;
  };
  // Nine faults against five family rows make 45 checks. Each fault breaks one condition of the
  // common check and leaves the others satisfied.
  const Fault faults[] = {
      {"no order", [](Bench& b) { b.packetGiven = nullptr; }},
      {"another family's operation", [](Bench& b) { b.packet.Operation = "gather"; }},
      {"an id that is no GUID", [](Bench& b) { b.packet.Id = "not-a-guid"; }},
      {"a blank target", [](Bench& b) { b.packet.Target = "  "; }},
      {"no slot", [](Bench& b) { b.slotGiven = nullptr; }},
      {"a slot already away", [](Bench& b) { b.slot.State = Core::FleetSlotState::Outbound; }},
      {"another slot's index", [](Bench& b) { b.packet.Slot = 3; }},
      {"the slot already has an order",
       [](Bench& b) {
         Core::ColonyDispatch other = b.packet;
         // The other order gets its own id so that the shared slot is the only clash.
         other.Id = Engine::Guid::NewGuid().ToString();
         b.state.Pending->push_back(other);
       }},
      {"the order was already applied", [](Bench& b) { b.state.Applied->Insert(b.packet.Id); }},
  };
  for (const FamilyRow& family : Families)
    for (const Fault& fault : faults) {
      // Kept in a local because the case stores only a char pointer, which must stay valid while
      // Check runs.
      const std::string name = family.Operation + ": " + fault.Name;
      // Protocols are valid and the save would succeed, so the fault alone causes the refusal, and
      // the 500 Flux stay untouched.
      Check({name.c_str(), family.Of, family.Operation, fault.Change, 1, family.FluxProtocol, Persist::Saves,
             family.OrderText, 500});
    }
}

TEST(SharedWorldDispatchTest, EachFamilyChecksItsProtocolCostAndSave) {
  // Both helpers return a function that holds the number by value, so it is still there when Check
  // calls it later.
  const auto cost = [](int32_t value) { return [value](Bench& b) { b.packet.FluxCost = value; }; };
  const auto flux = [](int32_t value) { return [value](Bench& b) { b.SetFlux(value); }; };
  // After Change each row gives protocol, Flux protocol, save mode, expected text and final Flux.
  // Flux protocol 0 makes the colony pay: 500 becomes 490 for a hunt and 475 for a rally opening.
  // The server debits at 1 for a hunt but at 2 for an opening, and then the local balance stays at
  // 500.
  const PrepareCase cases[] = {
      // Hunts.
      {"hunt: protocol 0", Family::Hunt, "hunt", nullptr, 0, 1, Persist::Saves, CreatureHuntDispatch::ProtocolText,
       500},
      {"hunt: Flux protocol 2", Family::Hunt, "hunt", nullptr, 1, 2, Persist::Saves,
       CreatureHuntDispatch::FluxProtocolText, 500},
      {"hunt: cost 12 after every other check", Family::Hunt, "hunt", cost(12), 1, 1, Persist::Saves,
       CreatureHuntDispatch::CostText, 500},
      {"hunt: cost 12 on a taken slot is the order text", Family::Hunt, "hunt",
       [](Bench& b) {
         // Two faults at once show the order of checks: the taken slot answers first, and the
         // wrong cost is not reported.
         b.packet.FluxCost = 12;
         b.slot.State = Core::FleetSlotState::SharedWorld;
       },
       1, 1, Persist::Saves, CreatureHuntDispatch::OrderText, 500},
      {"hunt: server debits, Flux left alone", Family::Hunt, "hunt", nullptr, 1, 1, Persist::Saves, std::nullopt, 500},
      {"hunt: server debits, 9 Flux is too little", Family::Hunt, "hunt", flux(9), 1, 1, Persist::Saves,
       CreatureHuntDispatch::NoFluxText, 9},
      {"hunt: colony spends 10", Family::Hunt, "hunt", nullptr, 1, 0, Persist::Saves, std::nullopt, 490},
      {"hunt: colony cannot spend 10", Family::Hunt, "hunt", flux(9), 1, 0, Persist::Saves,
       CreatureHuntDispatch::NoFluxText, 9},
      {"hunt: save refused gives the 10 back", Family::Hunt, "hunt", nullptr, 1, 0, Persist::Refuses,
       CreatureHuntDispatch::SaveText, 500},
      {"hunt: save throws gives the 10 back", Family::Hunt, "hunt", nullptr, 1, 0, Persist::Throws, std::nullopt, 500},
      {"hunt: save refused, server debits", Family::Hunt, "hunt", nullptr, 1, 1, Persist::Refuses,
       CreatureHuntDispatch::SaveText, 500},
      // Harvests.
      {"harvest: protocol 2", Family::Harvest, "harvest", nullptr, 2, 0, Persist::Saves,
       HarvestDispatch207::ProtocolText, 500},
      {"harvest: a cost", Family::Harvest, "harvest", cost(1), 1, 0, Persist::Saves, HarvestDispatch207::OrderText,
       500},
      {"harvest: sent", Family::Harvest, "harvest", nullptr, 1, 0, Persist::Saves, std::nullopt, 500},
      {"harvest: save refused", Family::Harvest, "harvest", nullptr, 1, 0, Persist::Refuses,
       HarvestDispatch207::SaveText, 500},
      {"harvest: save throws", Family::Harvest, "harvest", nullptr, 1, 0, Persist::Throws, std::nullopt, 500},
      // Rallies.
      {"rally: protocol 0", Family::Rally, "rally-join", nullptr, 0, 0, Persist::Saves, RallyDispatch207::ProtocolText,
       500},
      {"rally: Flux protocol 2 for a join", Family::Rally, "rally-join", nullptr, 1, 2, Persist::Saves,
       RallyDispatch207::FluxProtocolText, 500},
      {"rally: Flux protocol 1 for an opening", Family::Rally, "rally-open", nullptr, 1, 1, Persist::Saves,
       RallyDispatch207::FluxProtocolText, 500},
      {"rally: a join at 25", Family::Rally, "rally-join", cost(25), 1, 0, Persist::Saves, RallyDispatch207::OrderText,
       500},
      {"rally: an opening at 10", Family::Rally, "rally-open", cost(10), 1, 2, Persist::Saves,
       RallyDispatch207::OrderText, 500},
      {"rally: a join is free", Family::Rally, "rally-join", nullptr, 1, 0, Persist::Saves, std::nullopt, 500},
      {"rally: a garrison is free", Family::Rally, "fort-garrison", nullptr, 1, 0, Persist::Saves, std::nullopt, 500},
      {"rally: opening, server debits", Family::Rally, "rally-open", nullptr, 1, 2, Persist::Saves, std::nullopt, 500},
      {"rally: opening with 24 Flux", Family::Rally, "rally-open", flux(24), 1, 2, Persist::Saves,
       CreatureHuntDispatch::NoFluxText, 24},
      {"rally: opening, colony spends 25", Family::Rally, "rally-open", nullptr, 1, 0, Persist::Saves, std::nullopt,
       475},
      {"rally: save refused gives the 25 back", Family::Rally, "rally-open", nullptr, 1, 0, Persist::Refuses,
       RallyDispatch207::SaveText, 500},
      {"rally: save throws gives the 25 back", Family::Rally, "rally-open", nullptr, 1, 0, Persist::Throws,
       std::nullopt, 500},
      // Territory.
      {"territory: protocol 0", Family::Territory, "hq-support", nullptr, 0, 0, Persist::Saves,
       TerritoryDispatch207::ProtocolText, 500},
      {"territory: a cost", Family::Territory, "hq-demolish", cost(10), 1, 0, Persist::Saves,
       TerritoryDispatch207::OrderText, 500},
      {"territory: sent", Family::Territory, "sector-garrison", nullptr, 1, 0, Persist::Saves, std::nullopt, 500},
      {"territory: save refused", Family::Territory, "hq-support", nullptr, 1, 0, Persist::Refuses,
       TerritoryDispatch207::SaveText, 500},
      {"territory: save throws", Family::Territory, "hq-support", nullptr, 1, 0, Persist::Throws, std::nullopt, 500},
  };
  for (const PrepareCase& c : cases) Check(c);
}

TEST(SharedWorldDispatchTest, ARefusedSaveLeavesEarlierOrdersOfOtherSlotsInPlace) {
  Bench bench("hunt");
  Core::ColonyDispatch earlier = bench.packet;
  earlier.Id = Engine::Guid::NewGuid().ToString();
  // Slot 1 differs from the bench's slot 2, so the earlier order does not block the new one.
  earlier.Slot = 1;
  bench.state.Pending->push_back(earlier);
  std::optional<Core::ColonyDispatch> order;
  // With Flux protocol 0 the colony spends first, so this undo has to return Flux, free the slot
  // and remove one order. The single entry left must be the earlier one, which shows that only the
  // matching id is withdrawn.
  EXPECT_EQ(bench.Prepare(Family::Hunt, 1, 0, Persist::Refuses, order), CreatureHuntDispatch::SaveText);
  ASSERT_EQ(bench.state.Pending->size(), 1u);
  EXPECT_EQ(bench.state.Pending->front().Id, earlier.Id);
}

TEST(SharedWorldDispatchTest, TheStoredOrderIsACopyOfThePacket) {
  Bench bench("hunt");
  std::optional<Core::ColonyDispatch> order;
  ASSERT_EQ(bench.Prepare(Family::Hunt, 1, 1, Persist::Saves, order), std::nullopt);
  // Altering the packet after the reservation must not reach the stored order.
  bench.packet.Target = "changed after";
  EXPECT_EQ(bench.state.Pending->back().Target, "frontier-creature-1");
  // The hunt stamp belongs on the copy alone; the caller's packet keeps its 0.
  EXPECT_EQ(bench.state.Pending->back().HuntProtocol207, 1);
  EXPECT_EQ(bench.packet.HuntProtocol207, 0);
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
