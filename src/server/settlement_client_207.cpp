/*
 * Prepares ark and shipment commands against the colony world and checks the settlement records
 * that come back. Prepare runs from the general to the particular: protocol, account, action,
 * allowed member names, then the rules of the one operation; only after that does it add the
 * identity members and hand out the command. ValidateProjection works in the other direction,
 * comparing a server world with the checkpoint and with the signed-in owner. No state is held
 * between calls: a refusal is returned as text, and none means that the check passed.
 */
#include "server/settlement_client_207.h"

#include <cmath>
#include <utility>

#include "core/blank_text.h"
#include "engine/json/json_value.h"
#include "server/salvage_client_207.h"
#include "server/world_section_reads_207.h"

namespace QuarnHalvane::Server {
namespace {

using Reads = WorldSectionReads207;
using Engine::Json::Value;

// Null in, null out, so a lookup that found nothing can be passed straight on.
const std::string* TextOf(const Value* value) { return value ? value->TryGetString() : nullptr; }

// The member an identifying lookup compares; a missing or null one identifies nothing.
const Value* Identifying(const Value& input, std::string_view name) {
  const Value* value = input.Find(name);
  return value == nullptr || value->IsNull() ? nullptr : value;
}

// The mission must match both the id and this colony's profile, and still be "outbound". Not
// found, another profile's and another phase all give the same refusal.
std::optional<std::string> ArkRecallError(const Value& input, const Value* world, const Value& profile) {
  const Value* mission = Identifying(input, "mission");
  const Value* found = mission ? Reads::OnlyMatch(Reads::At(world, {"Ark207", "Missions"}),
                                                  [&](const Value& candidate) {
                                                    return Reads::SameMember(candidate.Find("Id"), mission) &&
                                                           Reads::SameMember(candidate.Find("Profile"), &profile);
                                                  })
                               : nullptr;
  const std::string* phase = found ? TextOf(found->Find("Phase")) : nullptr;
  if (phase == nullptr || *phase != "outbound") return SettlementClient207::NoRecallableMission;
  return std::nullopt;
}

// The named settlement must still be this profile's, in state 0 and on the same site and map
// version as the player saw; a difference means that the view was out of date. The amounts are
// looked at last.
std::optional<std::string> ShipmentError(const Value& input, const Value* world, const Value& profile) {
  const Value* settlementId = Identifying(input, "settlement");
  const Value* site = Identifying(input, "site");
  const Value* settlement =
      settlementId ? Reads::OnlyMatch(
                         Reads::At(world, {"Ark207", "Settlements"}),
                         [&](const Value& candidate) { return Reads::SameMember(candidate.Find("Id"), settlementId); })
                   : nullptr;
  if (settlement == nullptr || site == nullptr || !Reads::SameMember(settlement->Find("Profile"), &profile) ||
      Reads::Integer(settlement->Find("State")) != 0 || !Reads::SameMember(settlement->Find("Site"), site)) {
    return SettlementClient207::SettlementChanged;
  }
  const std::optional<int64_t> mapVersion = Reads::Integer(input.Find("mapVersion"));
  // The command's version is tested for presence first, as two missing versions would otherwise
  // compare equal.
  if (!mapVersion || Reads::Integer(settlement->Find("MapVersion")) != mapVersion) {
    return SettlementClient207::SettlementChanged;
  }
  const std::optional<int64_t> haulers = Reads::Integer(input.Find("haulers"));
  const std::optional<int64_t> tier = Reads::Integer(input.Find("tier"));
  // Tier runs from 1 to 10. Haulers have a lower bound here and no upper one.
  if (!haulers || *haulers < 1 || !tier || *tier < 1 || *tier > 10) return SettlementClient207::HaulersAndTier;
  return std::nullopt;
}

std::optional<std::string> ArkDispatchError(const Value& input, const Value* world) {
  // A missing slot becomes -1 and fails the range check below; one that is not an integer gives
  // none and fails there too. Slots 0 to 4 pass.
  const std::optional<int64_t> slot =
      input.Find("slot") ? Reads::Integer(input.Find("slot")) : std::optional<int64_t>(-1);
  const std::string* target = TextOf(input.Find("target"));
  if (!slot || *slot < 0 || *slot > 4 || Reads::Integer(input.Find("mapVersion")) != 4 || target == nullptr ||
      Core::IsBlank(*target)) {
    return SettlementClient207::SlotAndTarget;
  }
  // The slot is known to hold a number by now, so a candidate without a SlotIndex cannot match it.
  const Value* slotObject = Reads::OnlyMatch(Reads::At(world, {"Fleet", "Slots"}), [&](const Value& candidate) {
    return Reads::Integer(candidate.Find("SlotIndex")) == slot;
  });
  // A slot that was not found and one in a state other than 1 get the same answer.
  if (slotObject == nullptr || Reads::Integer(slotObject->Find("State")) != 1) {
    return SettlementClient207::ArkFleetNotReady;
  }
  return std::nullopt;
}

}  // namespace

bool SettlementClient207::IsOperation(std::string_view operation) {
  return operation == "ark" || operation == "shipment" || operation == "salvage";
}

// Returns views of literals and not of the argument, so the result stays valid after the saved
// text is gone.
std::optional<std::string_view> SettlementClient207::Route(std::string_view savedOperation) {
  if (savedOperation.empty() || savedOperation == "colony") return std::string_view("colony");
  if (savedOperation == "ark") return std::string_view("ark");
  if (savedOperation == "shipment") return std::string_view("shipment");
  if (savedOperation == "salvage") return std::string_view("salvage");
  return std::nullopt;
}

std::optional<std::string> SettlementClient207::CapacityError(const Value* section) {
  if (section == nullptr || section->IsNull()) return std::nullopt;
  const Engine::Json::Object* object = section->TryGetObject();
  if (object == nullptr) return CapacityCompatibility;
  if (Reads::Integer(object->Find("Protocol")) != ShipmentProtocol) return CapacityCompatibility;
  const Value* floor = object->Find("OverflowFloor");
  if (floor == nullptr || !floor->IsObject()) return CapacityCompatibility;
  // An empty floor passes. A single bad entry refuses the whole section: 0 is accepted, while -1,
  // a text or a number too large for a double is not.
  for (const Engine::Json::Member& member : floor->AsObject()) {
    if (!member.Value.IsNumber()) return CapacityCompatibility;
    // A number beyond a double does not convert and fails like an infinite one.
    const std::optional<double> amount = member.Value.TryGetDouble();
    if (!amount || !std::isfinite(*amount) || *amount < 0) return CapacityCompatibility;
  }
  return std::nullopt;
}

// The capacity section is checked for every operation, so a malformed one blocks ark and salvage
// commands too. An absent one passes that step, which is enough for "ark", but "shipment" then
// fails for want of its protocol.
std::optional<std::string> SettlementClient207::CompatibilityError(const Value* world, std::string_view operation) {
  if (std::optional<std::string> capacity = CapacityError(Reads::At(world, {"Shipment207"}))) return capacity;
  if (operation == "salvage") return SalvageClient207::CompatibilityError(world);
  if (Reads::Integer(Reads::At(world, {"Ark207", "Protocol"})) == 1) {
    if (operation != "shipment") return std::nullopt;
    if (Reads::Integer(Reads::At(world, {"Shipment207", "Protocol"})) == ShipmentProtocol) return std::nullopt;
  }
  return Compatibility;
}

std::optional<std::string> SettlementClient207::Prepare(std::string_view operation, std::string_view action,
                                                        const Value* values, const Value* world, int64_t revision,
                                                        std::string_view requestId, std::optional<Value>& intent) {
  // Handed on before anything else, so for salvage the other client also decides what becomes of
  // the intent.
  if (operation == "salvage") return SalvageClient207::Prepare(action, values, world, revision, requestId, intent);
  // Cleared before the first check, so that a refusal cannot leave an earlier command behind.
  intent.reset();
  if (!IsOperation(operation)) return Unsupported;
  if (std::optional<std::string> refused = CompatibilityError(world, operation)) return refused;
  const Value* profile = Reads::At(world, {"ColonyLink", "Profile"});
  // Revisions start at 1. The request id has to be a GUID, like the colony's profile.
  if (!Reads::IsGuid(profile) || !Reads::IsGuid(requestId) || revision < 1) return AccountRequired;

  const bool shipment = operation == "shipment";
  // Recall exists for ark alone; a shipment asking for it falls through to the refusal below.
  const bool recall = !shipment && action == "recall";
  if (action != "dispatch" && !recall) return DispatchOnly;
  // Works on a copy, so the caller's values stay as they were. No values count as an empty object,
  // which then fails on the members its operation needs.
  Value input = values == nullptr || values->IsNull() ? Value(Engine::Json::Object()) : *values;
  if (!input.IsObject()) return DispatchOnly;
  // An unknown name refuses the command instead of being dropped. This also keeps the caller from
  // supplying "profile", "requestId" or "revision", which are set further down.
  for (const Engine::Json::Member& member : input.AsObject()) {
    const std::string& name = member.Name;
    const bool allowed =
        shipment ? name == "settlement" || name == "site" || name == "mapVersion" || name == "haulers" || name == "tier"
        : recall ? name == "mission"
                 : name == "target" || name == "slot" || name == "mapVersion" || name == "packedSettlement";
    if (!allowed) return DispatchOnly;
  }

  std::optional<std::string> refused = recall     ? ArkRecallError(input, world, *profile)
                                       : shipment ? ShipmentError(input, world, *profile)
                                                  : ArkDispatchError(input, world);
  if (refused) return refused;

  // A reference into the input, so the members added here go along when it is moved into the
  // intent. The profile is taken from the world and not from the caller.
  Engine::Json::Object& command = input.AsObject();
  command.Set("action", std::string(action));
  command.Set("profile", *profile);
  command.Set("requestId", std::string(requestId));
  command.Set("revision", revision);
  intent = std::move(input);
  return std::nullopt;
}

// Checks run from the section's shape through its protocol to the ownership of each record, and
// the first failure is returned.
std::optional<std::string> SettlementClient207::ValidateProjection(const Value* before, const Value* after,
                                                                   std::optional<std::string_view> authenticatedOwner) {
  if (std::optional<std::string> capacity = CapacityError(Reads::At(after, {"Shipment207"}))) return capacity;
  for (std::string_view section : {"Ark207", "Shipment207"}) {
    if (!Reads::ProtocolKept(Reads::At(before, {section}), Reads::At(after, {section}))) return Compatibility;
  }
  const Value* profile = Reads::At(after, {"ColonyLink", "Profile"});
  // Kept in a local because the owner pointer below may point into it for the rest of the
  // function.
  const std::optional<Value> given =
      authenticatedOwner ? std::optional<Value>(std::string(*authenticatedOwner)) : std::nullopt;
  const Value* owner = given ? &*given : Reads::At(after, {"ColonyLink", "Account"});

  // Missions and receipts must carry both the profile and the owner; an entry that is not an
  // object belongs to nobody.
  const auto belongs = [&](const Value& record) {
    return record.IsObject() && Reads::SameMember(record.Find("Profile"), profile) &&
           Reads::SameMember(record.Find("Owner"), owner);
  };
  for (const Value* list : {Reads::At(after, {"Ark207", "Missions"}), Reads::At(after, {"Shipment207", "Receipts"})}) {
    const Engine::Json::Array* records = list ? list->TryGetArray() : nullptr;
    // A list that is absent or not an array has no records to compare and is passed over.
    if (records == nullptr) continue;
    for (const Value& record : *records) {
      if (!belongs(record)) return ForeignResult;
    }
  }
  const Value* settlements = Reads::At(after, {"Ark207", "Settlements"});
  if (const Engine::Json::Array* records = settlements ? settlements->TryGetArray() : nullptr) {
    for (const Value& record : *records) {
      // Settlements are matched by profile alone, with no look at an owner, and have a refusal
      // text of their own.
      if (!record.IsObject() || !Reads::SameMember(record.Find("Profile"), profile)) return ForeignSettlement;
    }
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
