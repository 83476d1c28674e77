/*
 * Handles both ends of a hunt's trip. On the way out, Prepare checks the order, stamps a copy with
 * its protocols and hands it to SharedWorldDispatch::Reserve. On the way back, ValidateReturn
 * holds the server's expedition against the pending order and, when the server took the Flux,
 * first has ValidateFluxDebit check the receipt. Digest ties the two ends together, since the
 * answer to a server-debited order must carry the hash of what is pending. The functions keep no
 * state of their own, and an empty DispatchRefusal means accepted.
 */
#include "frontier/creature_hunt_dispatch.h"

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"
#include "economy/wallet/flux_rules.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Frontier {

namespace {

bool IsHunt(std::string_view operation) { return operation == "hunt"; }

// 239 s: a receipt taken below the natural maximum lies within one regeneration step of it.
constexpr int64_t RegenerationWindow = 239;

}  // namespace

DispatchRefusal CreatureHuntDispatch::Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                              const Core::ColonyDispatch* packet, Economy::FluxService* flux,
                                              const DispatchPersist& persist, int32_t serverProtocol,
                                              std::optional<Core::ColonyDispatch>& order, int32_t fluxProtocol) {
  // Cleared before the first check, so a refusal here cannot leave an earlier order in the
  // caller's hands.
  order.reset();
  if (serverProtocol != 1) return std::string(ProtocolText);
  if (fluxProtocol != 0 && fluxProtocol != 1) return std::string(FluxProtocolText);
  if (!SharedWorldDispatch::OrderFits(state, slot, packet, IsHunt)) return std::string(OrderText);
  // The dereferences of packet and slot from here on rest on OrderFits having accepted both, so
  // that check stays ahead of them.
  if (packet->FluxCost != Cost) return std::string(CostText);
  Core::ColonyDispatch copy = SharedWorldDispatch::DeepCopy(*packet);
  // Both stamps go in before Reserve takes the copy, because the digest covers them and the answer
  // is later compared with the stamped values.
  copy.HuntProtocol207 = 1;
  copy.FluxProtocol207 = fluxProtocol;
  const auto debit =
      fluxProtocol == 1 ? SharedWorldDispatch::FluxDebit::ServerDebits : SharedWorldDispatch::FluxDebit::ColonySpends;
  return SharedWorldDispatch::Reserve(state, *slot, std::move(copy), flux, debit, persist, SaveText, order);
}

DispatchRefusal CreatureHuntDispatch::ValidateReturn(std::string_view account, std::string_view profile,
                                                     const Core::ColonyDispatch* pending,
                                                     const Core::ColonyExpedition* result) {
  const std::string refused(ReturnText);
  if (pending == nullptr || (pending->FluxProtocol207 != 0 && pending->FluxProtocol207 != 1)) return refused;
  // A refusal of the receipt is reported as ReturnText here; its own text is dropped.
  if (pending->FluxProtocol207 == 1 && ValidateFluxDebit(account, profile, pending, result)) return refused;
  if (pending->HuntProtocol207 != 1 || !IsHunt(pending->Operation)) return refused;
  if (result == nullptr || !result->NormalAuthority) return refused;
  if (!IsHunt(result->Order.Operation) || result->Order.HuntProtocol207 != 1) return refused;
  if (!SharedWorldDispatch::AnswersOrder(account, profile, *pending, *result)) return refused;
  // A refused hunt may come back without a carrier, so it is accepted before ShipsFit looks at the
  // ships.
  if (result->Error) return std::nullopt;
  if (!SharedWorldDispatch::ShipsFit(account, *pending, *result)) return refused;
  return std::nullopt;
}

DispatchRefusal CreatureHuntDispatch::ValidateFluxDebit(std::string_view account, std::string_view profile,
                                                        const Core::ColonyDispatch* pending,
                                                        const Core::ColonyExpedition* result) {
  const std::string refused(FluxReceiptText);
  if (pending == nullptr) return refused;
  const bool hunt = pending->Operation == "hunt" && pending->FluxProtocol207 == 1;
  const bool rallyOpening = pending->Operation == "rally-open" && pending->FluxProtocol207 == 2;
  if (!hunt && !rallyOpening) return refused;
  // Two pairings get this far: a hunt under protocol 1 at 10 Flux and a rally opening under
  // protocol 2 at 25.
  const int32_t cost = hunt ? Cost : 25;
  if (pending->FluxCost != cost) return refused;

  if (result == nullptr || !result->NormalAuthority || result->Owner != account || result->Profile != profile)
    return refused;
  if (result->Digest != Digest(*pending)) return refused;
  const Core::ColonyDispatch& order = result->Order;
  if (order.Id != pending->Id || order.FluxProtocol207 != pending->FluxProtocol207 ||
      order.Operation != pending->Operation || order.Slot != pending->Slot || order.Target != pending->Target ||
      order.FluxCost != cost)
    return refused;
  if (hunt && order.HuntProtocol207 != 1) return refused;

  // An error is a valid answer only when it is complete and carries no receipt: a refused order
  // must not show a debit.
  if (result->Error) {
    if (!result->FluxDebit207 && result->Complete) return std::nullopt;
    return refused;
  }
  if (!result->FluxDebit207) return refused;
  const Core::ColonyFluxDebit207& receipt = *result->FluxDebit207;
  const Core::FluxSaveData& before = receipt.Before;
  const Core::FluxSaveData& after = receipt.After;
  if (receipt.AcceptedAt <= 0 || receipt.Amount != cost) return refused;
  if (before.Current < cost || before.Current > Economy::FluxRules::HoldingMax) return refused;
  if (before.LastRegenAt <= 0 || before.LastRegenAt > receipt.AcceptedAt) return refused;
  if (before.PaidPacketsToday < 0 || before.PaidPacketsToday > 2) return refused;
  // Below the natural maximum the last regeneration may lie up to the window back; at or above it,
  // it must equal the acceptance time. The check above has ruled out a later LastRegenAt, so the
  // difference is not negative.
  if (before.Current < Economy::FluxRules::NaturalMax) {
    if (receipt.AcceptedAt - before.LastRegenAt > RegenerationWindow) return refused;
  } else if (receipt.AcceptedAt != before.LastRegenAt) {
    return refused;
  }
  // Only the balance may move, and by exactly the cost: 600 before a hunt has to read 590 after.
  if (after.Current != before.Current - cost || after.LastRegenAt != before.LastRegenAt ||
      after.PaidPacketsToday != before.PaidPacketsToday || after.PaidPacketDayKey != before.PaidPacketDayKey)
    return refused;
  return std::nullopt;
}

std::string CreatureHuntDispatch::Digest(const Core::ColonyDispatch& order) {
  return Engine::Sha256::HexUpper(Engine::Json::ToJsonText(order, Engine::Json::Profile::Server));
}

int32_t CreatureHuntDispatch::RefusalRefund(const Core::ColonyDispatch& pending) {
  return pending.FluxProtocol207 == 0 ? pending.FluxCost : 0;
}

}  // namespace QuarnHalvane::Frontier
