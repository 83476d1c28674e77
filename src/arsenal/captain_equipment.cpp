/*
 * Puts a piece of equipment on a captain or takes it off, either here or by way of a server.
 * Assign first runs the checks that both routes share: saving, building levels, server state and
 * phase. A configured server then gets the command and nothing changes locally; otherwise the
 * piece and captain are looked up, the wearer is set and the save is written. Each refusal returns
 * before the first change.
 */
#include "arsenal/captain_equipment.h"

#include <algorithm>
#include <string>
#include <vector>

#include "arsenal/arsenal_service.h"
#include "arsenal/equipment_session.h"
#include "captains/roster_server_state.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Arsenal {
namespace {

// No client, or a client that has no view revision yet, does not block. A view at revision 8 with
// 7 applied does, until the two are equal.
bool ServerBlocks(const Captains::IRosterServerState* server) {
  if (server == nullptr) return false;
  if (server->Busy() || server->HasPendingProgress()) return true;
  const std::optional<int64_t> viewRevision = server->ViewWorldRevision();
  return viewRevision && *viewRevision != server->AppliedWorldRevision();
}

bool Owns(const Core::CaptainRosterSaveData& roster, std::string_view captainId) {
  return std::any_of(roster.Owned.begin(), roster.Owned.end(),
                     [captainId](const Core::CaptainSaveData& owned) { return owned.CaptainId == captainId; });
}

}  // namespace

bool CaptainEquipment::Assign(IEquipmentSession* session, std::string_view pieceId,
                              std::optional<std::string_view> captainId) {
  if (session == nullptr || session->IsSaveBlocked()) return false;
  ArsenalService* arsenal = session->Arsenal();
  if (arsenal == nullptr || arsenal->ArsenalLevel() < 1 ||
      arsenal->CommandCentreLevel() < ArsenalService::EquipmentUnlockCommandCentreLevel)
    return false;
  const Captains::IRosterServerState* server = session->ServerState();
  if (ServerBlocks(server)) return false;
  const Core::GameDatabase* database = session->Database();
  const Core::BuildingDefinition* building =
      database != nullptr ? database->GetBuilding(ArsenalService::ArsenalBuildingId) : nullptr;
  if (building == nullptr || !building->enabledInCurrentPhase) return false;
  // An empty captain id counts as none, so it takes the piece off and does not fail the ownership
  // check.
  if (captainId && captainId->empty()) captainId.reset();

  // Comes before the lookups, so on this route neither the piece nor the captain is checked here.
  if (server != nullptr && server->Configured()) {
    session->SendEquip(pieceId, captainId);
    return true;
  }

  const Core::EquipmentItem* piece = arsenal->Find(pieceId);
  if (piece == nullptr) return false;
  if (captainId) {
    const Core::CaptainRosterSaveData* roster = session->Captains();
    if (roster == nullptr || !Owns(*roster, *captainId)) return false;
    const Core::EquipmentSlot slot = piece->Slot;
    const std::string ownId(pieceId);
    // The ids are copied out first, so the walk over Items is finished before SetWearer changes
    // any piece.
    std::vector<std::string> worn;
    for (const Core::EquipmentItem& item : arsenal->Items())
      if (item.Slot == slot && item.EquippedBy == *captainId && item.Id != ownId) worn.push_back(*item.Id);
    for (const std::string& id : worn) arsenal->SetWearer(id, std::nullopt);
  }
  // Overwriting the wearer also moves a piece from another captain, with no separate step to take
  // it off.
  arsenal->SetWearer(pieceId, captainId ? std::optional<std::string>(*captainId) : std::nullopt);
  session->SaveNow();
  return true;
}

}  // namespace QuarnHalvane::Arsenal
