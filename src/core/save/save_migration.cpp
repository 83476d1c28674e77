/*
 * Brings a saved game, held as a JSON document, up to the current schema by editing it in place.
 * TryMigrate reads the stored version, refuses what it cannot handle, and passes older documents
 * to Migrate, which walks a table of steps in ascending order and runs those above that version.
 * The steps share small helpers that look members up as the record mapping would, so a differently
 * cased name is still found and replaced. Several steps are not repeatable, so the version is
 * written back once they have all run.
 */
#include "core/save/save_migration.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/game_save_data.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

constexpr int32_t OldGridSize = 12;
constexpr int32_t NewGridSize = 24;
// Half of the growth from 12 to 24, so the old grid lands in the middle of the new one with 6 free
// cells on each side.
constexpr int32_t OldGridOriginX = 6;
constexpr int32_t OldGridOriginY = 6;

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The member as the record mapping would read it: exact name first, else ignoring case.
Value* Member(Object& object, std::string_view name) { return object.FindIgnoreCase(name); }

Object* ObjectMember(Object& object, std::string_view name) {
  Value* value = Member(object, name);
  return value ? value->TryGetObject() : nullptr;
}

Array* ArrayMember(Object& object, std::string_view name) {
  Value* value = Member(object, name);
  return value ? value->TryGetArray() : nullptr;
}

// Replaces the member the mapping would read, or adds it under `name`.
void SetMember(Object& object, std::string_view name, Value value) {
  // An existing member keeps its own spelling: setting "SlotPosition" where "slotPosition" is
  // present replaces that value and adds no second member.
  if (Value* existing = Member(object, name)) {
    *existing = std::move(value);
  } else {
    object.Set(std::string(name), std::move(value));
  }
}

// Removes every spelling of the member, so no other one is read in its place.
void RemoveMember(Object& object, std::string_view name) {
  // Names are copied out first, because removing members while looping over the object would
  // disturb the loop and the names it refers to.
  std::vector<std::string> spellings;
  for (const Engine::Json::Member& member : object) {
    if (EqualsIgnoreCase(member.Name, name)) spellings.push_back(member.Name);
  }
  for (const std::string& spelling : spellings) object.Remove(spelling);
}

// An int32 as the mapping reads one; nullopt for null, another kind or out of range.
std::optional<int32_t> Int32Of(const Value* value) {
  if (value == nullptr) return std::nullopt;
  const auto number = value->TryGetInt64();
  // The range is checked before narrowing, so 3000000000 gives nullopt and does not wrap to a
  // negative number.
  if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*number);
}

// A section that is missing (or null, or not an object, which the mapping would not read
// either) becomes `created`; returns the section.
Object& EnsureSection(Object& root, std::string_view name, Object created = Object()) {
  // An object already present is returned with its contents intact; `created` is used only when
  // there is none. The second lookup is needed because the first pointer may be null.
  Value* value = Member(root, name);
  if (value == nullptr || !value->IsObject()) {
    SetMember(root, name, Value(std::move(created)));
    value = Member(root, name);
  }
  return value->AsObject();
}

Object NewRecord(std::initializer_list<std::pair<const char*, int64_t>> members) {
  Object record;
  for (const auto& [name, number] : members) record.Set(name, Value(number));
  return record;
}

// Every object element of an array member of an object member of the root ("Fleet.Slots").
std::vector<Object*> ObjectsOf(Array* items) {
  // The pointers refer into the array itself, so edits through them change the document, and the
  // array must not be resized or replaced while they are in use. Elements that are not objects are
  // skipped.
  std::vector<Object*> objects;
  if (items == nullptr) return objects;
  for (Value& item : *items) {
    if (Object* object = item.TryGetObject()) objects.push_back(object);
  }
  return objects;
}

// A missing "Fleet" or a missing array gives an empty list, so the steps can loop over the result
// without checks of their own.
std::vector<Object*> FleetArray(Object& root, std::string_view name) {
  Object* fleet = ObjectMember(root, "Fleet");
  return ObjectsOf(fleet ? ArrayMember(*fleet, name) : nullptr);
}

// The slot position as the mapping reads it: (0, 0) unless a readable cell is there.
std::pair<int32_t, int32_t> SlotPositionOf(Object& building) {
  Object* cell = ObjectMember(building, "SlotPosition");
  if (cell == nullptr) return {0, 0};
  // A missing or null component counts as 0, but an unreadable one discards the whole cell: {"x":
  // 4} gives (4, 0), while {"x": 4, "y": 3000000000} gives (0, 0), not (4, 0).
  const auto component = [&](std::string_view name) -> std::optional<int32_t> {
    Value* value = Member(*cell, name);
    if (value == nullptr || value->IsNull()) return 0;
    return Int32Of(value);
  };
  const auto x = component("x");
  const auto y = component("y");
  if (!x || !y) return {0, 0};
  return {*x, *y};
}

void WidenGrid(Object& root) {
  Array* buildings = ArrayMember(root, "Buildings");
  if (buildings != nullptr) {
    int moved = 0;
    for (Object* building : ObjectsOf(buildings)) {
      const auto [x, y] = SlotPositionOf(*building);
      // Old coordinates run from 0 to 11 and become 6 to 17, so (11, 0) moves to (17, 6).
      // Positions outside that range stay as they are. A building without a readable cell counts
      // as (0, 0) and is written out at (6, 6). A second run would shift the buildings again, so
      // this relies on the version check in Migrate.
      if (x < 0 || x >= OldGridSize || y < 0 || y >= OldGridSize) continue;
      Object cell;
      cell.Set("x", Value(x + OldGridOriginX));
      cell.Set("y", Value(y + OldGridOriginY));
      SetMember(*building, "SlotPosition", Value(std::move(cell)));
      ++moved;
    }
    Engine::Log::Info("[SaveService] Grid widened to " + std::to_string(NewGridSize) + "x" +
                      std::to_string(NewGridSize) + "; moved " + std::to_string(moved) + " of " +
                      std::to_string(buildings->size()) + " buildings by (" + std::to_string(OldGridOriginX) + ", " +
                      std::to_string(OldGridOriginY) + ").");
  }
  EnsureSection(root, "Captains");
}

bool IsRetiredBuilding(const Value& building) {
  const Object* object = building.TryGetObject();
  if (object == nullptr) return false;
  const Value* id = object->FindIgnoreCase("DefinitionId");
  const std::string* text = id ? id->TryGetString() : nullptr;
  if (text == nullptr) return false;
  // The id is compared with its exact case, although the member holding it is found under any
  // casing.
  for (const char* retired : SaveMigration::RetiredBuildingIds) {
    if (*text == retired) return true;
  }
  return false;
}

void DropRetiredBuildings(Object& root) {
  Array* buildings = ArrayMember(root, "Buildings");
  if (buildings == nullptr || buildings->empty()) return;
  int retired = 0;
  for (const Value& building : *buildings) retired += IsRetiredBuilding(building) ? 1 : 0;
  // With nothing retired the array is left untouched, including any elements that are not objects;
  // those are dropped only when the array is rebuilt below.
  if (retired == 0) return;
  Array kept;
  for (Value& building : *buildings) {
    if (building.IsObject() && !IsRetiredBuilding(building)) kept.push_back(std::move(building));
  }
  *buildings = std::move(kept);
  Engine::Log::Info("[SaveService] Dropped " + std::to_string(retired) + " retired building record(s).");
}

// Moves a legacy "Count" into `countName` and clears the damaged count; true when moved.
bool CarryLegacyCount(Object& line, std::string_view countName) {
  // Read by value before the line is changed. Without a readable count the line is left alone;
  // otherwise {"Count": 5} becomes a count of 5 under `countName` with "DamagedCount" 0.
  const auto legacy = Int32Of(Member(line, "Count"));
  if (!legacy) return false;
  SetMember(line, countName, Value(*legacy));
  SetMember(line, "DamagedCount", Value(0));
  RemoveMember(line, "Count");
  return true;
}

void CarryInventoryCounts(Object& root) {
  int carried = 0;
  for (Object* line : FleetArray(root, "Inventory")) carried += CarryLegacyCount(*line, "ReadyCount") ? 1 : 0;
  if (carried > 0) {
    Engine::Log::Info("[SaveService] v8: carried " + std::to_string(carried) + " inventory line(s) into ready counts.");
  }
}

void CarryFleetCounts(Object& root) {
  for (Object* slot : FleetArray(root, "Slots")) {
    for (Object* line : ObjectsOf(ArrayMember(*slot, "Entries"))) CarryLegacyCount(*line, "HealthyCount");
  }
}

void CarrySalvageCargo(Object& root) {
  for (Object* slot : FleetArray(root, "Slots")) {
    Value* legacy = Member(*slot, "SalvageCargo");
    if (legacy == nullptr) continue;
    // The old cargo is used only when the slot has no "Cargo" object yet; otherwise the existing
    // cargo wins. The old member is removed in both cases.
    if (legacy->IsObject() && ObjectMember(*slot, "Cargo") == nullptr) {
      // Copied before the slot is modified, since `legacy` points into that same slot.
      Value cargo = *legacy;
      SetMember(*slot, "Cargo", std::move(cargo));
    }
    RemoveMember(*slot, "SalvageCargo");
  }
}

void ClearSlotWater(Object& root) {
  for (Object* slot : FleetArray(root, "Slots")) {
    // Slots without a cargo object are skipped and do not gain one.
    if (Object* cargo = ObjectMember(*slot, "Cargo")) SetMember(*cargo, "Water", Value(0));
  }
}

void DropRetiredResearch(Object& root) {
  Object* research = ObjectMember(root, "Research");
  Object* completed = research ? ObjectMember(*research, "CompletedLevels") : nullptr;
  if (completed == nullptr) return;
  for (const char* id : SaveMigration::RetiredResearchIds) {
    // Level maps are keyed exactly, as the mapping reads map keys.
    if (completed->Remove(id)) {
      Engine::Log::Info(std::string("[SaveService] Dropped progress on retired research '") + id + "'.");
    }
    // Looked up again for each id, because an earlier pass may have removed the member.
    const Value* active = Member(*research, "ActiveResearchId");
    const std::string* activeId = active ? active->TryGetString() : nullptr;
    if (activeId != nullptr && *activeId == id) {
      // The target level is reset together with the id, so no level is left over for research that
      // is no longer active.
      RemoveMember(*research, "ActiveResearchId");
      SetMember(*research, "ActiveTargetLevel", Value(0));
      Engine::Log::Info(std::string("[SaveService] Cancelled active research on retired '") + id + "'.");
    }
  }
}

// Apply is a plain function pointer, so the lambdas in the table must not capture anything. A step
// gets only the root object and must cope with absent sections.
struct Step {
  int32_t RunsBelow;  // the step runs for documents of a lower schema version
  void (*Apply)(Object& root);
};

// One step per schema boundary, in order.
constexpr std::array<Step, 24> Steps{{
    {2, WidenGrid},
    {3, DropRetiredBuildings},
    {4, [](Object& root) { EnsureSection(root, "Fleet"); }},
    {5, [](Object& root) { EnsureSection(root, "Exploration"); }},
    {6, [](Object& root) { EnsureSection(root, "WorldMap"); }},
    {7, [](Object& root) { EnsureSection(root, "Dssa"); }},
    {8,
     [](Object& root) {
       // Runs before the step for 9 empties the slots; that step leaves the inventory lines alone,
       // so the carried counts survive.
       CarryInventoryCounts(root);
       EnsureSection(root, "UnitProduction");
     }},
    // Every march slot is cleared; the fleet sanitising rebuilds five empty ones.
    {9, [](Object& root) { SetMember(EnsureSection(root, "Fleet"), "Slots", Value(Array())); }},
    {10, [](Object& root) { EnsureSection(root, "Fleet"); }},
    {11, CarryFleetCounts},
    {13, [](Object& root) { EnsureSection(root, "Debris"); }},
    {14, CarrySalvageCargo},
    {15, [](Object& root) { RemoveMember(root, "Flux"); }},
    {16, [](Object& root) { RemoveMember(root, "Mail"); }},
    {17,
     [](Object& root) {
       // Set unconditionally, so a "Diamond" member already in an older document is replaced by a
       // balance of 100.
       SetMember(root, "Diamond", Value(NewRecord({{"Balance", 100}})));
     }},
    {18, [](Object& root) { RemoveMember(root, "Garrison"); }},
    {19, [](Object& root) { RemoveMember(root, "Defense"); }},
    {20, [](Object& root) { RemoveMember(root, "DefenseRepair"); }},
    {21,
     [](Object& root) {
       SetMember(root, "Shield",
                 Value(NewRecord({{"ExpiresAt", 0}, {"CooldownUntil", 0}, {"NewPlayerProtectionUntil", 0}})));
     }},
    {22,
     [](Object& root) {
       SetMember(root, "Recovery", Value(NewRecord({{"ProtectedUntil", 0}})));
     }},
    {23,
     [](Object& root) {
       ClearSlotWater(root);
       Object ledger;
       ledger.Set("Entries", Value(Array()));
       SetMember(root, "PlunderLedger", Value(std::move(ledger)));
     }},
    {24, [](Object& root) { SetMember(root, "EnergyAllocation", Value(Object())); }},
    {25,
     [](Object& root) {
       // All three members are replaced, not merged with what an older document may hold under
       // these names.
       SetMember(root, "Settlements", Value(Array()));
       SetMember(root, "Alliance", Value(Object()));
       SetMember(root, "Colonisation", Value(Object()));
     }},
    {26, [](Object& root) { SetMember(EnsureSection(root, "Population"), "RoleAllocation", Value(Object())); }},
}};

// Raising the schema version without appending a step stops the build. Only the last entry is
// checked, so new steps belong at the end, in ascending order.
static_assert(Steps.back().RunsBelow == GameSaveData::CurrentSchemaVersion,
              "the last step must reach the current schema");

}  // namespace

// The document must already be an object, and its stored version is not updated here. From version
// 11, the first step to run is the one for 13, as the table has no entry for 12; from version 0 or
// below, every step runs.
void SaveMigration::Migrate(Value& document, int32_t fromVersion) {
  Object& root = document.AsObject();
  for (const Step& step : Steps) {
    if (fromVersion < step.RunsBelow) step.Apply(root);
  }
  // Not tied to a version, so it runs on each call, after the steps.
  DropRetiredResearch(root);
}

// Returns false with the document unchanged when it is refused, and true when it is at the current
// schema.
bool SaveMigration::TryMigrate(Value& document) {
  constexpr int32_t current = GameSaveData::CurrentSchemaVersion;
  Object* root = document.TryGetObject();
  if (root == nullptr) {
    Engine::Log::Error("[SaveService] Save is not a JSON object. Refusing to load it.");
    return false;
  }
  // A missing or null version reads as 0; one that is not an int32 is not guessed at, since
  // migrating a newer save as version 0 would wipe whole sections.
  int32_t version = 0;
  if (const Value* member = Member(*root, "SchemaVersion"); member != nullptr && !member->IsNull()) {
    const auto read = Int32Of(member);
    if (!read) {
      Engine::Log::Error("[SaveService] Save has an unreadable schema version. Refusing to load it.");
      return false;
    }
    version = *read;
  }
  // A document at the current version is accepted as it stands, without the research clean-up in
  // Migrate.
  if (version == current) return true;
  if (version > current) {
    Engine::Log::Error("[SaveService] Save is schema v" + std::to_string(version) + " but this build understands v" +
                       std::to_string(current) + ". Refusing to load it.");
    return false;
  }
  Engine::Log::Info("[SaveService] Migrating save from schema v" + std::to_string(version) + " to v" +
                    std::to_string(current) + ".");
  Migrate(document, version);
  // Written last, so a document carrying the current version has been through every step and the
  // next load will not repeat them.
  SetMember(*root, "SchemaVersion", Value(current));
  return true;
}

}  // namespace QuarnHalvane::Core
