/*
 * Guards both ends of a harvest order: Prepare checks and reserves it before it leaves, and
 * ValidateReturn checks what comes back against the pending order. Both lean on
 * SharedWorldDispatch for the general rules and add the harvest ones, and both answer with a
 * refusal text or nothing.
 */
#include "frontier/harvest_dispatch_207.h"

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"

namespace QuarnHalvane::Frontier {

namespace {

bool IsHarvest(std::string_view operation) { return operation == "harvest"; }

}  // namespace

DispatchRefusal HarvestDispatch207::Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                            const Core::ColonyDispatch* packet, const DispatchPersist& persist,
                                            int32_t protocol, std::optional<Core::ColonyDispatch>& order) {
  // Cleared first, so a refusal here never leaves an earlier order in the caller's hands.
  order.reset();
  if (protocol != 1) return std::string(ProtocolText);
  // The cost is read only after OrderFits has accepted the packet.
  if (!SharedWorldDispatch::OrderFits(state, slot, packet, IsHarvest) || packet->FluxCost != 0)
    return std::string(OrderText);
  return SharedWorldDispatch::Reserve(state, *slot, SharedWorldDispatch::DeepCopy(*packet), nullptr,
                                      SharedWorldDispatch::FluxDebit::None, persist, SaveText, order);
}

DispatchRefusal HarvestDispatch207::ValidateReturn(std::string_view account, std::string_view profile,
                                                   const Core::ColonyDispatch* pending,
                                                   const Core::ColonyExpedition* result) {
  const std::string refused(ReturnText);
  if (pending == nullptr || !IsHarvest(pending->Operation) || pending->FluxCost != 0) return refused;
  if (result == nullptr || !result->NormalAuthority || result->AutoRegistration) return refused;
  if (!IsHarvest(result->Order.Operation) || result->Order.FluxCost != 0 || result->FluxRefund != 0) return refused;
  if (!SharedWorldDispatch::AnswersOrder(account, profile, *pending, *result)) return refused;
  // A return that reports an error is accepted once it matches the pending order; its cargo is not
  // checked.
  if (result->Error) return std::nullopt;
  if (!SharedWorldDispatch::CargoFits(account, *pending, *result)) return refused;
  return std::nullopt;
}

}  // namespace QuarnHalvane::Frontier
