#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/colony_dispatch.h"

namespace QuarnHalvane::Core {
struct AutoRallyCommand;
struct AutoRallyInstruction;
struct ColonyExpedition;
struct ColonyLinkSave;
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Frontier {

// Saves the game and answers whether the save went through; may throw what the save throws.
using DispatchPersist = std::function<bool()>;

// A refusal text for the player, or none for done / valid.
using DispatchRefusal = std::optional<std::string>;

// What the four dispatch families share: the reservation of a prepared order and the shape of a
// return's check. The families' own classes say which texts and rules apply.
namespace SharedWorldDispatch {

// Who pays a reserved order's Flux.
enum class FluxDebit {
  None,          // the family costs nothing
  ServerDebits,  // the colony only checks that it could pay
  ColonySpends,  // spent now, refunded on undo
};

// The common check of an order against the link state and its slot; `belongs` is the family's
// operation test.
bool OrderFits(const Core::ColonyLinkSave& state, const Core::FleetSlotSaveData* slot,
               const Core::ColonyDispatch* packet, bool (*belongs)(std::string_view));

// The order written to JSON and read back.
Core::ColonyDispatch DeepCopy(const Core::ColonyDispatch& order);

// Runs persist over a reservation already made: `undo` takes it back when persist answers false
// (`saveText`) or throws (rethrown), so nothing reserved outlives a save that did not happen.
DispatchRefusal PersistOrUndo(const DispatchPersist& persist, const std::function<void()>& undo,
                              std::string_view saveText);

// Reserves `copy`: Flux as `debit` says, the slot SharedWorld, the copy appended to Pending, then
// persist. Undoes all of it when persist answers false (`saveText`) or throws (rethrown).
DispatchRefusal Reserve(Core::ColonyLinkSave& state, Core::FleetSlotSaveData& slot, Core::ColonyDispatch copy,
                        Economy::FluxService* flux, FluxDebit debit, const DispatchPersist& persist,
                        std::string_view saveText, std::optional<Core::ColonyDispatch>& order);

// "unit id@tier".
std::string UnitKey(std::string_view unitId, int32_t tier);

// Step 2 of a return's check, less the family's authority and operation: the expedition is
// complete, names the account and profile, and answers this order by id, slot, target and digest.
bool AnswersOrder(std::string_view account, std::string_view profile, const Core::ColonyDispatch& pending,
                  const Core::ColonyExpedition& result);

// The returning ships fit what was sent, and nothing else came back.
bool ShipsFit(std::string_view account, const Core::ColonyDispatch& pending, const Core::ColonyExpedition& result);
// The returning cargo is real and within the order's capacity.
bool CargoFits(std::string_view account, const Core::ColonyDispatch& pending, const Core::ColonyExpedition& result);

}  // namespace SharedWorldDispatch

}  // namespace QuarnHalvane::Frontier
