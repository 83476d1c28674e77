/*
 * Builds the salvage commands of a client and checks what they rest on, partly in the world's JSON
 * and partly in its typed save data. Targets lists the fields that can be chosen, and
 * CurrentTarget finds a chosen one again in the world as it is now. Prepare turns an action and
 * its values into an intent, and ValidateProjection checks the world that comes back. Functions
 * that return an error text return none when all is well, whereas CurrentTarget returns none when
 * the target no longer holds.
 */
#include "server/salvage_client_207.h"

#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "core/world_geometry.h"
#include "engine/json/json_value.h"
#include "server/world_section_reads_207.h"

namespace QuarnHalvane::Server {
namespace {

using Reads = WorldSectionReads207;
using Engine::Json::Value;

bool IsInt32(std::optional<int64_t> value) {
  return value && *value >= std::numeric_limits<int32_t>::min() && *value <= std::numeric_limits<int32_t>::max();
}

bool DispatchValuesHold(const Value& input, const Value* world) {
  // A missing slot stands for -1 and must then match a slot record like any other number. A slot
  // that is given but yields no integer is refused on the next line.
  const std::optional<int64_t> slot =
      input.Find("slot") ? Reads::Integer(input.Find("slot")) : std::optional<int64_t>(-1);
  if (!IsInt32(slot)) return false;
  const Value* slotObject = Reads::OnlyMatch(Reads::At(world, {"Fleet", "Slots"}), [&](const Value& candidate) {
    // The wanted slot is known to have a value here, so a record without a readable index cannot
    // equal it.
    return Reads::Integer(candidate.Find("SlotIndex")) == slot;
  });
  if (slotObject == nullptr || Reads::Integer(slotObject->Find("State")) != 1) return false;
  // The field's id, layout and cell are 32-bit in every record that holds them.
  const std::optional<int64_t> field = Reads::Integer(input.Find("field"));
  const std::optional<int64_t> mapVersion = Reads::Integer(input.Find("mapVersion"));
  const std::optional<int64_t> packed = Reads::Integer(input.Find("packed"));
  const std::optional<int64_t> spawnedAt = Reads::Integer(input.Find("spawnedAt"));
  const std::optional<int64_t> expiresAt = Reads::Integer(input.Find("expiresAt"));
  // Each value is checked for presence before it is dereferenced. Cell 0 is allowed, while ids,
  // layouts and times start at 1. The two times may exceed 32 bits and need only be in order; the
  // clock is not consulted here.
  return IsInt32(field) && *field >= 1 && IsInt32(mapVersion) && *mapVersion >= 1 && IsInt32(packed) && *packed >= 0 &&
         spawnedAt && *spawnedAt >= 1 && expiresAt && *expiresAt > *spawnedAt;
}

bool MissionHolds(std::string_view action, const Value& input, const Value* world, const Value& profile) {
  const Value* mission = input.Find("mission");
  if (mission == nullptr || mission->IsNull()) return false;
  // The profile must match as well as the id, so a mission of another profile in the same world is
  // not accepted.
  const Value* found = Reads::OnlyMatch(Reads::At(world, {"Salvage207", "Missions"}), [&](const Value& candidate) {
    return Reads::SameMember(candidate.Find("Id"), mission) && Reads::SameMember(candidate.Find("Profile"), &profile);
  });
  const std::string* phase = found && found->Find("Phase") ? found->Find("Phase")->TryGetString() : nullptr;
  if (phase == nullptr) return false;
  // Prepare has already narrowed the action to recall or discard, so the second branch means
  // discard. A recall needs a mission still outbound, a discard one that is unloading.
  return action == "recall" ? *phase == "outbound" : *phase == "unloading";
}

}  // namespace

std::optional<std::string> SalvageClient207::CompatibilityError(const Value* world) {
  if (Reads::Integer(Reads::At(world, {"Salvage207", "Protocol"})) == 1) return std::nullopt;
  return Compatibility;
}

bool SalvageClient207::Live(const Core::DebrisFieldSaveData* row, int64_t now) {
  if (row == nullptr || row->Id < 1 || !Core::WorldCoordinate::FromPacked(row->Packed).IsValid()) return false;
  // The start is included and the end is not: a field spawned at 100 that expires at 200 is live
  // from 100 to 199.
  if (row->SpawnedAt < 1 || row->SpawnedAt > now || now >= row->ExpiresAt) return false;
  // Each amount is tested by itself, since a negative one could otherwise hide in a positive sum.
  if (row->RemainingMetal < 0 || row->RemainingIonex < 0 || row->RemainingCrystal < 0) return false;
  // The first term is widened so that the sum is made in 64 bits. Two billion and one billion then
  // give three billion, which the limit below refuses, instead of overflowing a 32-bit sum.
  const int64_t left = int64_t{row->RemainingMetal} + row->RemainingIonex + row->RemainingCrystal;
  return left >= 1 && left <= std::numeric_limits<int32_t>::max();
}

std::vector<SalvageTarget207> SalvageClient207::Targets(const Core::TestWorldState* world, int64_t now) {
  std::vector<SalvageTarget207> targets;
  if (world == nullptr || world->LayoutVersion < 1) return targets;
  // These pointers lead into the world's own list, which is not changed while they are in use.
  std::vector<const Core::DebrisFieldSaveData*> live;
  std::unordered_map<int32_t, int> liveById;
  for (const std::optional<Core::DebrisFieldSaveData>& field : world->Debris.Fields) {
    if (!field || !Live(&*field, now)) continue;
    live.push_back(&*field);
    ++liveById[field->Id];
  }
  for (const Core::DebrisFieldSaveData* field : live) {
    // An id must be unique among the live fields before it is offered, which takes a second pass
    // because a duplicate may come later. Live ids 4, 7 and 7 give one target, 4. Expired fields
    // are not counted here, though CurrentTarget does count them.
    if (liveById[field->Id] == 1) targets.emplace_back(world->LayoutVersion, *field);
  }
  return targets;
}

std::optional<Core::DebrisFieldSaveData> SalvageClient207::CurrentTarget(const Core::TestWorldState* world,
                                                                         const SalvageTarget207& target, int64_t now) {
  if (world == nullptr || world->LayoutVersion != target.MapVersion()) return std::nullopt;
  const Core::DebrisFieldSaveData* found = nullptr;
  for (const std::optional<Core::DebrisFieldSaveData>& field : world->Debris.Fields) {
    if (!field || field->Id != target.Id()) continue;
    // An expired field with the same id makes the choice ambiguous as well.
    if (found != nullptr) return std::nullopt;
    found = &*field;
  }
  if (found == nullptr || !Live(found, now)) return std::nullopt;
  // The id alone does not prove that it is the same field, so cell, spawn time and expiry must
  // agree too. The remaining amounts are left out on purpose of the comparison: a field that has
  // been partly emptied still matches, and the caller gets its present amounts.
  if (found->Packed != target.Packed() || found->SpawnedAt != target.SpawnedAt() ||
      found->ExpiresAt != target.ExpiresAt()) {
    return std::nullopt;
  }
  return *found;
}

std::optional<std::string> SalvageClient207::TargetError(const Core::TestWorldState* world,
                                                         const SalvageTarget207& target, int64_t now) {
  if (CurrentTarget(world, target, now)) return std::nullopt;
  return TargetChanged;
}

std::optional<std::string> SalvageClient207::FleetError(const Core::FleetSlotSaveData* slot) {
  // The checks run from the fleet's state through its cargo to its units, and the first that fails
  // decides the text.
  if (slot == nullptr || slot->State != Core::FleetSlotState::Allocated || slot->Travel) return FleetNotReady;
  if ((slot->Cargo && slot->Cargo->Total() >= 1) || (slot->LegacyCargo && slot->LegacyCargo->Total() >= 1)) {
    return FleetLoaded;
  }
  // Unit id and tier together name a line. The same unit in tiers 1 and 2 makes two lines, but a
  // second line with the same tier fails to insert and the fleet is refused.
  std::set<std::pair<std::optional<std::string>, int32_t>> lines;
  bool salvager = false;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    if (entry.HealthyCount < 0 || entry.DamagedCount < 0 || entry.TotalCount() < 1) return FleetWithoutSalvager;
    if (!lines.emplace(entry.UnitId, entry.Tier).second) return FleetWithoutSalvager;
    // The loop goes on after a salvager is found, because a later line can still be malformed.
    if (entry.UnitId == "Unit_Salvager") salvager = true;
  }
  if (!salvager) return FleetWithoutSalvager;
  return std::nullopt;
}

// Recognises a stored salvage command by its operation, request id and action alone. Revision,
// profile and the action's own values are not looked at, so true does not mean that the command
// still fits the world.
bool SalvageClient207::Pending(const Value* intent, std::string_view operation) {
  if (operation != "salvage" || intent == nullptr || !intent->IsObject()) return false;
  if (!Reads::IsGuid(intent->Find("requestId"))) return false;
  const std::string* action = intent->Find("action") ? intent->Find("action")->TryGetString() : nullptr;
  return action != nullptr && (*action == "dispatch" || *action == "recall" || *action == "discard");
}

std::optional<std::string> SalvageClient207::Prepare(std::string_view action, const Value* values, const Value* world,
                                                     int64_t revision, std::string_view id,
                                                     std::optional<Value>& intent) {
  // Cleared before the first check, so that no refusal leaves an earlier command in the caller's
  // hands.
  intent.reset();
  if (std::optional<std::string> refused = CompatibilityError(world)) return refused;
  const Value* profile = Reads::At(world, {"ColonyLink", "Profile"});
  if (!Reads::IsGuid(profile) || !Reads::IsGuid(id) || revision < 1) return AccountRequired;

  const bool dispatch = action == "dispatch";
  if (!dispatch && action != "recall" && action != "discard") return InvalidIntent;
  // Missing or null values count as an empty object. The command is built in this local value, and
  // the caller's intent is set only at the end.
  Value input = values == nullptr || values->IsNull() ? Value(Engine::Json::Object()) : *values;
  if (!input.IsObject()) return InvalidIntent;
  // Unknown members are refused, not dropped. This also keeps a caller from passing "revision" or
  // "profile" among the values, so these come only from the arguments and the world.
  for (const Engine::Json::Member& member : input.AsObject()) {
    const std::string& name = member.Name;
    const bool allowed = dispatch ? name == "slot" || name == "mapVersion" || name == "field" || name == "packed" ||
                                        name == "spawnedAt" || name == "expiresAt"
                                  : name == "mission";
    if (!allowed) return InvalidIntent;
  }

  if (dispatch) {
    if (!DispatchValuesHold(input, world)) return DispatchIncomplete;
  } else if (!MissionHolds(action, input, world, *profile)) {
    return NoMission;
  }

  // Reached only when every check has passed. A recall ends up with its mission plus the four
  // members set here.
  Engine::Json::Object& command = input.AsObject();
  command.Set("action", std::string(action));
  command.Set("requestId", std::string(id));
  command.Set("revision", revision);
  command.Set("profile", *profile);
  intent = std::move(input);
  return std::nullopt;
}

std::optional<std::string> SalvageClient207::ValidateProjection(const Value* before, const Value* after,
                                                                std::optional<std::string_view> owner) {
  if (!Reads::ProtocolKept(Reads::At(before, {"Salvage207"}), Reads::At(after, {"Salvage207"}))) {
    return Compatibility;
  }
  const Value* profile = Reads::At(after, {"ColonyLink", "Profile"});
  // Stays empty when no owner is given and the account holds no text; the loop below then refuses
  // any mission, as there is nobody it could belong to.
  std::string_view expectedOwner;
  if (owner) {
    expectedOwner = *owner;
  } else if (const Value* account = Reads::At(after, {"ColonyLink", "Account"})) {
    if (const std::string* text = account->TryGetString()) expectedOwner = *text;
  }
  const Value* missions = Reads::At(after, {"Salvage207", "Missions"});
  const Engine::Json::Array* list = missions ? missions->TryGetArray() : nullptr;
  // Without a mission list there is nothing foreign to find, so the world is accepted. An empty
  // list passes as well, even with no owner known.
  if (list == nullptr) return std::nullopt;
  for (const Value& mission : *list) {
    const Value* missionOwner = mission.Find("Owner");
    const std::string* ownerText = missionOwner ? missionOwner->TryGetString() : nullptr;
    // One mission with another owner or another profile is enough to refuse the whole result.
    if (expectedOwner.empty() || ownerText == nullptr || *ownerText != expectedOwner ||
        !Reads::SameMember(mission.Find("Profile"), profile)) {
      return ForeignResult;
    }
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
