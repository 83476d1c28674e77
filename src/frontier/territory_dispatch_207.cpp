/*
 * Reserves territory orders and checks their returns, adding this family's rules to the shared
 * dispatch functions. Prepare tests protocol, fit and zero cost before it reserves anything, while
 * ValidateReturn moves from cheap identity tests to the ships and changes no state.
 */
#include "frontier/territory_dispatch_207.h"

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"

namespace QuarnHalvane::Frontier {

bool TerritoryDispatch207::IsOperation(std::string_view operation) {
  return operation == "hq-support" || operation == "hq-demolish" || operation == "sector-attack" ||
         operation == "sector-garrison";
}

DispatchRefusal TerritoryDispatch207::Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                              const Core::ColonyDispatch* packet, const DispatchPersist& persist,
                                              int32_t serverProtocol, std::optional<Core::ColonyDispatch>& order) {
  // Cleared before the first refusal, so a caller's old order cannot be mistaken for a new one.
  order.reset();
  if (serverProtocol != 1) return std::string(ProtocolText);
  // OrderFits has to run first: its success proves packet and slot are non-null, which the cost
  // test and the dereferences below depend on.
  if (!SharedWorldDispatch::OrderFits(state, slot, packet, IsOperation) || packet->FluxCost != 0)
    return std::string(OrderText);
  return SharedWorldDispatch::Reserve(state, *slot, SharedWorldDispatch::DeepCopy(*packet), nullptr,
                                      SharedWorldDispatch::FluxDebit::None, persist, SaveText, order);
}

DispatchRefusal TerritoryDispatch207::ValidateReturn(std::string_view account, std::string_view profile,
                                                     const Core::ColonyDispatch* pending,
                                                     const Core::ColonyExpedition* result) {
  const std::string refused(ReturnText);
  if (pending == nullptr || !IsOperation(pending->Operation)) return refused;
  if (result == nullptr || !result->NormalAuthority) return refused;
  if (result->Order.Operation != pending->Operation) return refused;
  if (!SharedWorldDispatch::AnswersOrder(account, profile, *pending, *result)) return refused;
  // An expedition that reports an error is accepted once its identity matches, without looking at
  // its ships.
  if (result->Error) return std::nullopt;
  if (!SharedWorldDispatch::ShipsFit(account, *pending, *result)) return refused;
  return std::nullopt;
}

}  // namespace QuarnHalvane::Frontier
