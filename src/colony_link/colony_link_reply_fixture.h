/*
 * Builds the orders, server replies and linked colony used by the colony link tests. An order can
 * be given to LinkedColony as pending and to ReturnOf to get its completed expedition; ReplyWith
 * then wraps expeditions into a reply for Apply. Colony and expeditions use the same account and
 * profile constants, so the two sides agree unless a test changes one.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colony_link/colony_link_test_support.h"
#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_reply.h"
#include "engine/json/json_record.h"
#include "frontier/creature_hunt_dispatch.h"

namespace QuarnHalvane::ColonyLink::Testing {

inline constexpr const char* Account = "acct-1";
inline constexpr const char* Profile = "0123456789abcdef0123456789abcdef";

// Fills in what hunts and gatherings share. The callers set the rest before the order reaches
// ReturnOf, which computes a digest from it.
inline Core::ColonyDispatch OrderOf(std::string id, std::string operation, int32_t slot, const char* unit,
                                    int32_t count) {
  Core::ColonyDispatch order;
  order.Id = std::move(id);
  order.Operation = std::move(operation);
  order.Slot = slot;
  order.Target = "frontier-creature-7";
  order.Speed = 1;
  // Tier 1, which has to agree with the "@1" suffix that ReturnOf puts on its keys.
  order.Fleet.Entries.push_back({std::string(unit), 1, count});
  return order;
}

// A hunt of 10 raiders from slot 1, paid by the colony (Flux protocol 0) or by the server (1).
inline Core::ColonyDispatch HuntOrder(int32_t fluxProtocol = 0, std::string id = "hunt-1") {
  Core::ColonyDispatch order = OrderOf(std::move(id), "hunt", 1, "Unit_Raider", 10);
  order.HuntProtocol207 = 1;
  order.FluxProtocol207 = fluxProtocol;
  // Recorded under either protocol; the protocol field alone tells who pays.
  order.FluxCost = Frontier::CreatureHuntDispatch::Cost;
  return order;
}

// 10 haulers gathering from slot 2 with room for 1000.
inline Core::ColonyDispatch GatherOrder(std::string id = "gather-1") {
  Core::ColonyDispatch order = OrderOf(std::move(id), "gather", 2, "Unit_Hauler", 10);
  order.Target = "node-3";
  order.Capacity = 1000;
  return order;
}

// The server's completed answer to `order`: the carrier brings back these ships and this cargo.
inline Core::ColonyExpedition ReturnOf(const Core::ColonyDispatch& order, int32_t ready, int32_t damaged,
                                       Engine::Json::InsertionOrderedMap<double> cargo = {}) {
  Core::ColonyExpedition expedition;
  expedition.Owner = Account;
  expedition.Profile = Profile;
  expedition.NormalAuthority = true;
  expedition.Order = order;
  // Covers the order as passed in. A test that edits the expedition's order afterwards keeps the
  // old digest.
  expedition.Digest = Frontier::CreatureHuntDispatch::Digest(order);
  expedition.Complete = true;
  // Later than the battle that FoughtCreature stamps at 30 past the start.
  expedition.CompletedAt = FakeLinkSession::Start + 60;
  Core::TestColony carrier;
  // Account and order id joined by a colon, as in "acct-1:hunt-1". FoughtCreature uses it as the
  // player id of the carrier's side.
  carrier.Id = std::string(Account) + ":" + order.Id;
  // Reads the first entry only, so the order needs at least one entry with a unit id, and further
  // entries bring nothing back.
  const std::string key = *order.Fleet.Entries.front().UnitId + "@1";
  // A count of 0 leaves the key out: 10 ready and 0 damaged gives one key in Ready and an empty
  // Damaged.
  if (ready != 0) carrier.Ready.insert_or_assign(key, ready);
  if (damaged != 0) carrier.Damaged.insert_or_assign(key, damaged);
  carrier.Resources = std::move(cargo);
  expedition.Carrier = std::move(carrier);
  return expedition;
}

// A creature battle the carrier fought: level 5 raiders at (120, 340).
inline void FoughtCreature(Core::ColonyExpedition& expedition) {
  Combat::CombatReport battle;
  battle.ReportId = "battle-" + expedition.Order.Id;
  battle.Timestamp = FakeLinkSession::Start + 30;
  Combat::CombatReportSide mine;
  mine.PlayerId = *expedition.Carrier->Id;
  mine.Outcome = Combat::CombatOutcome::Victory;
  Combat::CombatReportSide creature;
  creature.PlayerId = "creature";
  battle.Sides = {mine, creature};
  expedition.Battle = std::move(battle);
  expedition.CreatureLevel = 5;
  expedition.CreatureVariant = 1;
  expedition.TargetX = 120;
  expedition.TargetY = 340;
}

// Leaves the rally instruction and receipt unset; rally tests add them.
inline Core::ColonyLinkReply ReplyWith(std::vector<Core::ColonyExpedition> expeditions) {
  Core::ColonyLinkReply reply;
  reply.Account = Account;
  reply.FluxProtocol207 = 1;
  reply.RallyFluxProtocol207 = 2;
  reply.HuntProtocol207 = 1;
  reply.RallyProtocol207 = 1;
  reply.Expeditions = std::move(expeditions);
  return reply;
}

// A linked colony whose pending orders are out in the shared world: their slots hold the sent
// ships in state SharedWorld. Signed in as the account, with a local economy.
struct LinkedColony {
  // With bound false the save has no account, although the session is still signed in as one.
  explicit LinkedColony(std::vector<Core::ColonyDispatch> pending = {}, bool bound = true) {
    Core::ColonyLinkSave saved = Core::ColonyLinkSave::New();
    saved.Profile = Profile;
    if (bound) saved.Account = Account;
    for (const Core::ColonyDispatch& order : pending) {
      std::vector<Core::FleetUnitEntry> entries;
      for (const Core::FleetInventoryEntry& entry : order.Fleet.Entries) {
        Core::FleetUnitEntry held;
        held.UnitId = entry.UnitId;
        held.Tier = entry.Tier;
        held.HealthyCount = entry.Count;
        entries.push_back(held);
      }
      session.Ready(order.Slot, std::move(entries)).State = Core::FleetSlotState::SharedWorld;
      // Derived from the order id, so hunt-1 is led by captain-hunt-1 and two pending orders have
      // different captains.
      session.slots[order.Slot].AssignedCaptainId = "captain-" + order.Id;
      saved.Pending->push_back(order);
    }
    session.identity = {Account, "bearer-1", "http://127.0.0.1:9"};
    link = std::make_unique<ColonyWorldLink>(session, std::move(saved));
  }

  // The whole state as save text, so a test can compare before and after in one check.
  std::string Saved() const { return Engine::Json::ToJsonText(link->State(), Engine::Json::Profile::Save); }

  // Declared before the link, which is built on it, so it is destroyed after the link.
  FakeLinkSession session;
  std::unique_ptr<ColonyWorldLink> link;
};

}  // namespace QuarnHalvane::ColonyLink::Testing
