/*
 * Prepares rally and fort garrison orders and checks the results that answer them. Prepare passes
 * a checked copy of the order to SharedWorldDispatch::Reserve, while PrepareOffice makes its own
 * reservation in the ColonyLinkSave and takes it back if persisting fails. ValidateReturn later
 * holds a result against the pending order. In all three std::nullopt means accepted and a text is
 * the refusal.
 */
#include "frontier/rally_dispatch_207.h"

#include "core/blank_text.h"
#include "core/save/colony_expedition.h"
#include "core/save/colony_link_save.h"
#include "core/save/fleet_save_data.h"
#include "frontier/creature_hunt_dispatch.h"

namespace QuarnHalvane::Frontier {

bool RallyDispatch207::IsOperation(std::string_view op) {
  return op == "rally-open" || op == "rally-join" || op == "fort-garrison";
}

bool RallyDispatch207::SupportsBoundLeave208(int32_t protocol, std::string_view authenticatedAccount,
                                             std::string_view responseAccount) {
  // Two blank accounts would compare equal, so blank is ruled out before the match.
  return protocol == 1 && !Core::IsBlank(authenticatedAccount) && authenticatedAccount == responseAccount;
}

DispatchRefusal RallyDispatch207::Prepare(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                          const Core::ColonyDispatch* packet, Economy::FluxService* flux,
                                          const DispatchPersist& persist, int32_t protocol,
                                          std::optional<Core::ColonyDispatch>& order, int32_t fluxProtocol) {
  // Cleared first, so a refusal cannot leave an earlier order in the caller's hands.
  order.reset();
  if (protocol != 1) return std::string(ProtocolText);
  const bool opening = packet != nullptr && packet->Operation == "rally-open";
  // Flux protocol 0 goes with every rally operation, 2 with rally-open alone; other values are
  // refused.
  if (fluxProtocol != 0 && !(fluxProtocol == 2 && opening)) return std::string(FluxProtocolText);
  // OrderFits has to come first, as packet and slot are dereferenced from here on. Opening must
  // cost exactly OpeningCost, joining and garrisoning exactly 0.
  if (!SharedWorldDispatch::OrderFits(state, slot, packet, IsOperation) ||
      packet->FluxCost != (opening ? OpeningCost : 0))
    return std::string(OrderText);
  Core::ColonyDispatch copy = SharedWorldDispatch::DeepCopy(*packet);
  // Stamped on the copy, which leaves the caller's packet as it was. ValidateReturn reads this
  // member from the pending order to decide whether a flux debit must be checked.
  copy.FluxProtocol207 = fluxProtocol;
  const auto debit =
      fluxProtocol == 2 ? SharedWorldDispatch::FluxDebit::ServerDebits : SharedWorldDispatch::FluxDebit::ColonySpends;
  return SharedWorldDispatch::Reserve(state, *slot, std::move(copy), flux, debit, persist, SaveText, order);
}

DispatchRefusal RallyDispatch207::PrepareOffice(Core::ColonyLinkSave& state, Core::FleetSlotSaveData* slot,
                                                const Core::AutoRallyInstruction* prepared,
                                                const Core::AutoRallyCommand* command, const DispatchPersist& persist,
                                                int32_t protocol) {
  if (protocol != 1) return std::string(OfficeProtocolText);
  // Only one office rally can be reserved at a time, and command, template and prepared
  // instruction must share one id.
  if (state.AutoRally || state.PendingAutoRally || slot == nullptr || slot->State != Core::FleetSlotState::Allocated ||
      command == nullptr || !command->Enable || !command->Template || command->Template->Slot != slot->SlotIndex ||
      command->Template->Id != command->Id || command->Template->FluxCost != 0 || prepared == nullptr ||
      prepared->Id != command->Id)
    return std::string(OfficeOrderText);
  Core::AutoRallyInstruction reservation = *prepared;
  reservation.HullAuthority207 = true;
  state.AutoRally = std::move(reservation);
  state.PendingAutoRally = *command;
  slot->State = Core::FleetSlotState::SharedWorld;
  // The checks above guarantee that both members were empty and the slot Allocated, so the undo
  // restores exactly the earlier state.
  return SharedWorldDispatch::PersistOrUndo(
      persist,
      [&] {
        state.AutoRally.reset();
        state.PendingAutoRally.reset();
        slot->State = Core::FleetSlotState::Allocated;
      },
      OfficeSaveText);
}

DispatchRefusal RallyDispatch207::ValidateReturn(std::string_view account, std::string_view profile,
                                                 const Core::ColonyDispatch* pending,
                                                 const Core::ColonyExpedition* result, bool office,
                                                 std::string_view registration) {
  const std::string refused(ReturnText);
  if (pending == nullptr || !IsOperation(pending->Operation)) return refused;
  // A value from ValidateFluxDebit is a refusal; its own text gives way to ReturnText.
  if (pending->FluxProtocol207 != 0 && CreatureHuntDispatch::ValidateFluxDebit(account, profile, pending, result))
    return refused;
  if (result == nullptr) return refused;
  // An office result must name this very registration, an ordinary one must carry none, so neither
  // can pass for the other.
  const bool authority =
      office ? result->AutoHullAuthority207 && result->AutoRegistration && *result->AutoRegistration == registration
             : result->NormalAuthority && !result->AutoRegistration;
  if (!authority) return refused;
  if (result->Order.Operation != pending->Operation) return refused;
  if (!SharedWorldDispatch::AnswersOrder(account, profile, *pending, *result)) return refused;
  // A reported error is still a valid answer to the order, so it is accepted without comparing
  // ships.
  if (result->Error) return std::nullopt;
  if (!SharedWorldDispatch::ShipsFit(account, *pending, *result)) return refused;
  return std::nullopt;
}

}  // namespace QuarnHalvane::Frontier
