/*
 * Holds a fleet slot for an order to the shared world, and later judges whether a returning
 * expedition answers that order. On the way out OrderFits has to pass first, because Reserve
 * repeats none of its checks. Reserve changes Flux, slot and Pending in memory, then leaves the
 * save to PersistOrUndo, which rolls them back on failure. On the way back the three return checks
 * only read, and they change neither the order nor the result.
 */
#include "frontier/shared_world_dispatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/blank_text.h"
#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"
#include "core/save/fleet_save_data.h"
#include "economy/wallet/flux_service.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_record.h"
#include "frontier/creature_hunt_dispatch.h"

namespace QuarnHalvane::Frontier::SharedWorldDispatch {

namespace {

bool SlotTaken(const Core::ColonyLinkSave& state, int32_t slot) {
  if (!state.Pending) return false;
  return std::any_of(state.Pending->begin(), state.Pending->end(),
                     [slot](const Core::ColonyDispatch& pending) { return pending.Slot == slot; });
}

// Searches from the back because Reserve appends, so the order being undone is normally the last
// one. At most one match is erased; an absent list or id changes nothing.
void Withdraw(Core::ColonyLinkSave& state, const std::string& id) {
  if (!state.Pending) return;
  auto& pending = *state.Pending;
  for (auto it = pending.end(); it != pending.begin();) {
    --it;
    if (it->Id == id) {
      pending.erase(it);
      return;
    }
  }
}

// Account acct-7 with order id X gives acct-7:X, which ties a carrier to both the account and the
// order.
std::string CarrierId(std::string_view account, const Core::ColonyDispatch& pending) {
  std::string id(account);
  id += ':';
  id += pending.Id;
  return id;
}

}  // namespace

bool OrderFits(const Core::ColonyLinkSave& state, const Core::FleetSlotSaveData* slot,
               const Core::ColonyDispatch* packet, bool (*belongs)(std::string_view)) {
  // The null test has to lead, since belongs and the checks below read the packet.
  if (packet == nullptr || !belongs(packet->Operation)) return false;
  if (!Engine::Guid::Parse(packet->Id)) return false;
  if (Core::IsBlank(packet->Target)) return false;
  if (slot == nullptr || slot->State != Core::FleetSlotState::Allocated) return false;
  if (packet->Slot != slot->SlotIndex) return false;
  if (SlotTaken(state, packet->Slot)) return false;
  // An id recorded in Applied cannot be sent a second time; a state without Applied passes.
  return !(state.Applied && state.Applied->Contains(packet->Id));
}

Core::ColonyDispatch DeepCopy(const Core::ColonyDispatch& order) {
  Core::ColonyDispatch copy;
  Engine::Json::FromJson(Engine::Json::ToJson(order, Engine::Json::Profile::Server), copy);
  return copy;
}

DispatchRefusal PersistOrUndo(const DispatchPersist& persist, const std::function<void()>& undo,
                              std::string_view saveText) {
  bool saved = false;
  try {
    // An empty persist function counts as a failed save, so the reservation is undone.
    saved = persist && persist();
  } catch (...) {
    undo();
    throw;
  }
  if (saved) return std::nullopt;
  undo();
  return std::string(saveText);
}

DispatchRefusal Reserve(Core::ColonyLinkSave& state, Core::FleetSlotSaveData& slot, Core::ColonyDispatch copy,
                        Economy::FluxService* flux, FluxDebit debit, const DispatchPersist& persist,
                        std::string_view saveText, std::optional<Core::ColonyDispatch>& order) {
  const int32_t cost = copy.FluxCost;
  // A cost below 1 leaves the wallet alone, so flux may be null then. With a real cost a null
  // wallet counts as unable to pay, and that refusal comes before slot or Pending change, leaving
  // nothing to undo.
  if (debit != FluxDebit::None && cost >= 1) {
    const bool paid =
        flux != nullptr && (debit == FluxDebit::ServerDebits ? flux->CanAfford(cost) : flux->TrySpend(cost));
    if (!paid) return std::string(CreatureHuntDispatch::NoFluxText);
  }
  const std::string id = copy.Id;
  if (!state.Pending) state.Pending.emplace();
  state.Pending->push_back(copy);
  slot.State = Core::FleetSlotState::SharedWorld;

  DispatchRefusal refusal = PersistOrUndo(
      persist,
      [&] {
        Withdraw(state, id);
        slot.State = Core::FleetSlotState::Allocated;
        // flux cannot be null here: a ColonySpends cost of 1 or more got past the paid test.
        // ServerDebits took nothing, so a refund there would create Flux.
        if (debit == FluxDebit::ColonySpends && cost >= 1) flux->Refund(cost);
      },
      saveText);
  if (!refusal) order = std::move(copy);
  return refusal;
}

std::string UnitKey(std::string_view unitId, int32_t tier) {
  std::string key(unitId);
  key += '@';
  key += std::to_string(tier);
  return key;
}

bool AnswersOrder(std::string_view account, std::string_view profile, const Core::ColonyDispatch& pending,
                  const Core::ColonyExpedition& result) {
  if (!result.Complete) return false;
  if (result.Owner != account || result.Profile != profile) return false;
  const Core::ColonyDispatch& order = result.Order;
  if (order.Id != pending.Id || order.Slot != pending.Slot || order.Target != pending.Target) return false;
  // The digest is worked out from the stored order, not from the copy inside the result.
  return result.Digest == CreatureHuntDispatch::Digest(pending);
}

bool ShipsFit(std::string_view account, const Core::ColonyDispatch& pending, const Core::ColonyExpedition& result) {
  if (!result.Carrier || !result.Carrier->Id || *result.Carrier->Id != CarrierId(account, pending)) return false;
  const auto& entries = pending.Fleet.Entries;
  if (entries.empty()) return false;
  const Core::TestColony& carrier = *result.Carrier;
  for (const Core::FleetInventoryEntry& entry : entries) {
    const std::string key = UnitKey(entry.UnitId.value_or(""), entry.Tier);
    const int32_t* ready = carrier.Ready.Find(key);
    const int32_t* damaged = carrier.Damaged.Find(key);
    // An absent key means none came back in that condition. The sum is 64-bit so two large int32
    // counts cannot overflow. With 5 sent, 3 ready and 1 damaged fit, while 3 and 3 make 6 and are
    // refused.
    const int64_t r = ready != nullptr ? *ready : 0;
    const int64_t d = damaged != nullptr ? *damaged : 0;
    if (r < 0 || d < 0 || r + d > static_cast<int64_t>(entry.Count)) return false;
  }
  const auto sent = [&](const std::string& key) {
    return std::any_of(entries.begin(), entries.end(), [&](const Core::FleetInventoryEntry& entry) {
      return UnitKey(entry.UnitId.value_or(""), entry.Tier) == key;
    });
  };
  // The loop above looks only at units that were sent, so this one catches keys that were not. A
  // foreign key with count 0 is tolerated.
  for (const auto* ships : {&carrier.Ready, &carrier.Damaged})
    for (const auto& [key, count] : *ships)
      if (count != 0 && !sent(key)) return false;
  return true;
}

bool CargoFits(std::string_view account, const Core::ColonyDispatch& pending, const Core::ColonyExpedition& result) {
  if (!result.Carrier || !result.Carrier->Id || *result.Carrier->Id != CarrierId(account, pending)) return false;
  double sum = 0;
  for (const auto& [resource, amount] : result.Carrier->Resources) {
    // Negative amounts must go before summing, or they would hide an excess: 150 and -50 add up to
    // 100.
    if (!std::isfinite(amount) || amount < 0) return false;
    sum += amount;
  }
  return sum <= static_cast<double>(result.Order.Capacity);
}

}  // namespace QuarnHalvane::Frontier::SharedWorldDispatch
