/*
 * Serialises the editing state of a march slot or the garrison into one string, and turns
 * allocation results into player text. FleetEditorState183 fills one JSON object: both branches
 * set the same members, then two helpers add the reserve and the captains. Absent services become
 * null, zero, false or empty arrays, so a string comes out even without a session. The notice side
 * is a separate chain: an enum value becomes a name, and words in that name choose the notice.
 */
#include "ui/hud/rules/fleet_editor_state_183.h"

#include <algorithm>
#include <array>

#include "captains/captain_allocation_service.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/garrison_save_data.h"
#include "defence/garrison_service.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;

// Lines follow the inventory's order, so reordering it changes the text too. Damaged counts are
// not written, and a null fleet gives an empty array.
Json::Value ReadyReserve(const Core::FleetSaveData* fleet) {
  Json::Array ready;
  if (!fleet) return Json::Value(std::move(ready));
  for (const Core::UnitInventoryEntry& entry : fleet->Inventory) {
    // An entry with nothing ready reads the same as no entry. Using up the last ready unit still
    // shows, because its line disappears.
    if (entry.ReadyCount <= 0) continue;
    Json::Object line;
    line.Set("UnitId", entry.UnitId ? Json::Value(*entry.UnitId) : Json::Value());
    line.Set("Tier", entry.Tier);
    line.Set("ReadyCount", entry.ReadyCount);
    ready.emplace_back(std::move(line));
  }
  return Json::Value(std::move(ready));
}

// Follows the order of ActiveRoster and keeps the ids that are also in Owned. An owned captain off
// the active roster therefore leaves no trace in the result.
Json::Value ActiveCaptains(const Session::GameSession* session) {
  Json::Array captains;
  const Core::CaptainRosterSaveData* roster = session ? session->Captains() : nullptr;
  if (!roster) return Json::Value(std::move(captains));
  const Captains::CaptainAllocationService* allocation = session->CaptainAllocation();
  for (const std::string& id : roster->ActiveRoster) {
    const bool owned = std::any_of(roster->Owned.begin(), roster->Owned.end(),
                                   [&](const Core::CaptainSaveData& captain) { return captain.CaptainId == id; });
    if (!owned) continue;
    Json::Object line;
    line.Set("CaptainId", id);
    // Without an allocation service, captains are written as not free.
    line.Set("free", allocation ? allocation->IsFree(id) : false);
    captains.emplace_back(std::move(line));
  }
  return Json::Value(std::move(captains));
}

}  // namespace

std::string FleetEditorState183(const HudContext& context, int32_t index, bool garrison) {
  const Session::GameSession* session = context.Session();
  const Server::ArenaRemoteClient* remote = context.Remote();
  Json::Object state;
  // Two players with identical fleets still get different strings.
  state.Set("actor", remote ? Json::Value(remote->Connection().PlayerId) : Json::Value());
  state.Set("garrison", garrison);
  // Written for the garrison as well, although that branch does not use it. Strings to be compared
  // must be made with the same index.
  state.Set("index", index);
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  if (garrison) {
    const Defence::GarrisonService* guard = session ? session->Garrison() : nullptr;
    state.Set("capacity", guard ? static_cast<double>(guard->Capacity()) : 0.0);
    state.Set("used", guard ? guard->Tonnage() : 0.0);
    // The garrison has no slot state or cargo here, so these two members are constants that keep
    // the object's shape equal to a march slot's.
    state.Set("state", Json::Value());
    state.Set("loaded", false);
    state.Set("units", guard ? Json::ToJson(guard->Entries(), Json::Profile::Save) : Json::Value(Json::Array()));
    state.Set("assigned", guard ? Json::ToJson(guard->Captains(), Json::Profile::Save) : Json::Value(Json::Array()));
  } else {
    // An index without a slot gives a null state and empty units, which differs from an existing
    // empty slot.
    const Core::FleetSlotSaveData* slot = fleets ? fleets->Slot(index) : nullptr;
    state.Set("capacity", fleets ? fleets->MarchCapacity() : 0.0);
    state.Set("used", fleets ? fleets->TonnageOf(index) : 0.0);
    state.Set("state", slot ? Json::ToJson(slot->State, Json::Profile::Save) : Json::Value());
    state.Set("loaded", Fleets::FleetAllocationService::IsLoaded(slot));
    state.Set("units", slot ? Json::ToJson(slot->Entries, Json::Profile::Save) : Json::Value(Json::Array()));
    Json::Array assigned;
    // A slot without a captain writes [null], while no slot at all writes [].
    if (slot) assigned.emplace_back(slot->AssignedCaptainId ? Json::Value(*slot->AssignedCaptainId) : Json::Value());
    state.Set("assigned", Json::Value(std::move(assigned)));
  }
  state.Set("ready", ReadyReserve(session ? session->Fleet() : nullptr));
  state.Set("captains", ActiveCaptains(session));
  return Json::WriteCompact(Json::Value(std::move(state)));
}

// "Success" must match in full; the other notices are found by words, with case mattering.
// "NoCaptainSlot" gets the captain text, "ExceedsMarchCapacity" the tonnage text, and
// "InvalidTier" falls through to the generic one. Renaming a result can therefore change what the
// player reads.
std::string AllocationNotice(std::string_view resultName, bool english) {
  if (resultName == "Success") return english ? "Saved." : "Kaydedildi.";
  if (resultName.find("Captain") != std::string_view::npos)
    return english ? "Captain unavailable or captain slots full."
                   : "Kaptan başka görevde, uygun değil veya kaptan yuvaları dolu.";
  if (resultName.find("Capacity") != std::string_view::npos || resultName.find("Tonnage") != std::string_view::npos)
    return english ? "Insufficient tonnage capacity." : "Tonaj kapasitesi yetersiz.";
  return english ? "Action unavailable; check ready units and mission state. Units are preserved."
                 : "İşlem yapılamadı; hazır birimleri ve görev durumunu kontrol et. Birimler korunuyor.";
}

std::string_view AllocationResultName(Fleets::FleetAllocationResult result) {
  // Indexed by the enum's numeric value, so the order must follow the enumerators. The returned
  // views point at string literals and stay valid.
  static constexpr std::array<std::string_view, 13> names = {
      "Success",        "InvalidSlot",          "UnknownUnit",     "InvalidTier",        "InvalidQuantity",
      "NotEnoughReady", "ExceedsMarchCapacity", "UnknownCaptain",  "CaptainNotOnRoster", "CaptainAlreadyAllocated",
      "SlotEmpty",      "FleetHasDeparted",     "FleetStillLoaded"};
  // The unsigned conversion turns a negative value into a huge one, so the single upper bound
  // check covers both ends.
  const auto value = static_cast<std::size_t>(result);
  return value < names.size() ? names[value] : "Unknown";
}

std::string_view AllocationResultName(Defence::GarrisonResult result) {
  // The numbering differs from the fleet table: value 1 is "UnknownUnit" here and "InvalidSlot"
  // there, so the tables cannot be shared.
  static constexpr std::array<std::string_view, 14> names = {"Success",
                                                             "UnknownUnit",
                                                             "InvalidTier",
                                                             "InvalidQuantity",
                                                             "UnitNotEligible",
                                                             "NotEnoughReady",
                                                             "ExceedsCapacity",
                                                             "UnknownCaptain",
                                                             "CaptainNotOnRoster",
                                                             "CaptainAlreadyAllocated",
                                                             "CaptainAlreadyInGarrison",
                                                             "NoCaptainSlot",
                                                             "GarrisonEmpty",
                                                             "CaptainNotAssigned"};
  const auto value = static_cast<std::size_t>(result);
  return value < names.size() ? names[value] : "Unknown";
}

}  // namespace QuarnHalvane::UI
