#include "session/save_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/save_migration.h"
#include "core/save/velix_store_state.h"
#include "engine/core/argument_error.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "engine/text/saturating_math.h"
#include "server/settlement_client_207.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool IsEmptyId(const std::optional<std::string>& id) { return !id || id->empty(); }

int32_t ClampTier(int32_t tier) { return std::clamp(tier, 1, FleetSaveData::MaxTier); }

// The shipment check sees the raw section as the mapping would read it: names ignoring case.
std::optional<std::string> ShipmentErrorOf(const Value& document) {
  const Object* root = document.TryGetObject();
  return Server::SettlementClient207::CapacityError(root ? root->FindIgnoreCase("Shipment207") : nullptr);
}

// A member of a raw section, made an empty array when missing or null.
void EnsureArray(Value& section, std::string_view name) {
  Object& object = section.AsObject();
  Value* member = object.FindIgnoreCase(name);
  if (member == nullptr) {
    object.Set(std::string(name), Array());
  } else if (member->IsNull()) {
    *member = Array();
  }
}

// A raw section left null by the file becomes a new record: an object with the arrays the
// owners expect.
void EnsureSection(Value& section, std::initializer_list<std::string_view> arrays = {}) {
  if (section.IsNull()) section = Object();
  for (std::string_view name : arrays) EnsureArray(section, name);
}

// A null slot cannot survive the mapping to a record, so it is dropped from the tree first.
void DropNullFleetSlots(Value& document) {
  Value* fleet = document.AsObject().FindIgnoreCase("Fleet");
  Object* fleetObject = fleet ? fleet->TryGetObject() : nullptr;
  Value* slots = fleetObject ? fleetObject->FindIgnoreCase("Slots") : nullptr;
  Array* list = slots ? slots->TryGetArray() : nullptr;
  if (list == nullptr) return;
  std::erase_if(*list, [](const Value& slot) {
    if (!slot.IsNull()) return false;
    Engine::ReportRepair(fmt::format("[SaveService] Dropping fleet slot with index {0}.", ""));
    return true;
  });
}

// Raw sections are read by their owners as records; anything but an object (or null) there
// is as unreadable as a member of the wrong type.
std::optional<std::string> NonObjectSection(const GameSaveData& data) {
  const std::array<std::pair<const char*, const Value*>, 1> sections{{
      {"WorldMap", &data.WorldMap},
  }};
  for (const auto& [name, section] : sections) {
    if (!section->IsNull() && !section->IsObject()) return std::string(name);
  }
  return std::nullopt;
}

// Every save holds its schema version, and every save of the current schema its resource
// model, as whole numbers. Without them, or with a value no build writes, a text is damaged,
// not old: read as version 0 it would pass for an older resource model and be replaced by a new
// colony, or be migrated from schema 0 and lose mail, garrison and fleets. Only a save of an
// older schema may lack the resource model, which it then predates.
std::optional<std::string> RequiredMemberDamage(const Object& root) {
  std::optional<int64_t> schema;
  for (const char* name : {"SchemaVersion", "ResourceModelVersion"}) {
    const Value* member = root.FindIgnoreCase(name);
    const bool predatesModel = schema && *schema < GameSaveData::CurrentSchemaVersion;
    if (member == nullptr && predatesModel) continue;
    if (member == nullptr) return fmt::format("'{}' is missing", name);
    if (member->IsNull()) return fmt::format("'{}' is null", name);
    const std::optional<int64_t> number = member->IsNumber() ? member->TryGetInt64() : std::nullopt;
    if (!number)
      return fmt::format("'{}' holds a JSON {}, not a whole number", name, Engine::Json::ValueKindName(member->Kind()));
    if (*number < 0 || *number > std::numeric_limits<int32_t>::max())
      return fmt::format("'{}' is {}, which no save holds", name, *number);
    if (!schema) schema = number;
  }
  return std::nullopt;
}

// A time far ahead of the device's clock would hold the colony still until the device caught
// up (nothing elapses before the mark): the save or the clock is wrong, and either way the text
// is not played as it stands.
std::optional<std::string> FutureTimeDamage(const GameSaveData& data, int64_t now) {
  if (now < 1) return std::nullopt;
  const std::pair<const char*, int64_t> times[] = {{"LastSeenTimestamp", data.LastSeenTimestamp},
                                                   {"LastProductionTimestamp", data.LastProductionTimestamp}};
  for (const auto& [name, time] : times) {
    if (time > now && time - now > GameClock::MaxPlausibleJumpSeconds)
      return fmt::format("'{}' is {}, {} s after the device clock's {}; the save or the clock is wrong", name, time,
                         time - now, now);
  }
  return std::nullopt;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

using Kind = Engine::Json::ValueKind;

// What a new colony's first save writes at its top level, in its order (the save repairs test
// holds a new colony's save to it). Nothing is written as null, and a record's defaults are
// written too, so every later save holds these as well; the sections written only while they
// hold something (DefenseRepair while a repair runs) are not among them.
constexpr SaveService::SaveMember EverySaveHolds[] = {
    {"ResourceModelVersion", Kind::Integer},
    {"Arena", Kind::Object},
    {"Quests", Kind::Object},
    {"WorldGathering", Kind::Object},
    {"SchemaVersion", Kind::Integer},
    {"EnergyAllocation", Kind::Object},
    {"Settlements", Kind::Array},
    {"Alliance", Kind::Object},
    {"Colonisation", Kind::Object},
    {"Logistics", Kind::Object},
    {"Assaults", Kind::Object},
    {"PrologueSupport", Kind::Object},
    {"LastSaveTimestamp", Kind::Integer},
    {"LastProductionTimestamp", Kind::Integer},
    {"LastSeenTimestamp", Kind::Integer},
    {"Resources", Kind::Object},
    {"ProductionBuffer", Kind::Object},
    {"Buildings", Kind::Array},
    {"Progression", Kind::Object},
    {"Population", Kind::Object},
    {"Modifiers", Kind::Array},
    {"Research", Kind::Object},
    {"Captains", Kind::Object},
    {"Fleet", Kind::Object},
    {"Exploration", Kind::Object},
    {"WorldMap", Kind::Object},
    {"Dssa", Kind::Object},
    {"UnitProduction", Kind::Object},
    {"Debris", Kind::Object},
    {"Flux", Kind::Object},
    {"Mail", Kind::Object},
    {"Diamond", Kind::Object},
    {"Garrison", Kind::Object},
    {"Defense", Kind::Object},
    {"Arsenal", Kind::Object},
    {"Shield", Kind::Object},
    {"Recovery", Kind::Object},
    {"PlunderLedger", Kind::Object},
};

// EverySaveHolds by lower-cased name, as reads match names.
const std::map<std::string, const SaveService::SaveMember*, std::less<>>& MembersAlwaysWritten() {
  static const std::map<std::string, const SaveService::SaveMember*, std::less<>> members = [] {
    std::map<std::string, const SaveService::SaveMember*, std::less<>> written;
    for (const SaveService::SaveMember& member : EverySaveHolds) written.emplace(AsciiLower(member.Name), &member);
    return written;
  }();
  return members;
}

bool IsContainer(Engine::Json::ValueKind kind) {
  return kind == Engine::Json::ValueKind::Object || kind == Engine::Json::ValueKind::Array;
}

// What this game never writes: a member twice, or two members whose names differ only in case.
// Reads match names ignoring case, so either way one of them would be lost unseen, and the
// empty one may be the one that wins.
std::optional<std::string> RepeatedMemberDamage(const Object& root, const std::vector<std::string>& repeated) {
  if (!repeated.empty()) return fmt::format("the member '{}' appears more than once", repeated.front());
  std::map<std::string, std::string, std::less<>> seen;
  for (const Engine::Json::Member& member : root) {
    auto [at, added] = seen.emplace(AsciiLower(member.Name), member.Name);
    if (!added) return fmt::format("the members '{}' and '{}' differ only in case", at->second, member.Name);
  }
  return std::nullopt;
}

// The writer writes no member as null, so a null one is damage: read, it would be a new record
// (a section) or 0, and lose what it held unseen. That goes for the sections written only while
// they hold something too (a running defence repair). The server's view of PvP economy is never
// on the device and rebuilt from each world: it holds nothing to lose. Any other kind than the
// written one the reading of the records refuses already.
std::optional<std::string> NullMemberDamage(const Object& root) {
  const auto& written = MembersAlwaysWritten();
  const auto& fields = JsonFields(Engine::Json::Tag<GameSaveData>{});
  for (const Engine::Json::Member& member : root) {
    if (!member.Value.IsNull()) continue;
    const std::string lower = AsciiLower(member.Name);
    if (auto found = written.find(lower); found != written.end()) {
      return fmt::format("'{}' is null, where every save holds {}", member.Name,
                         IsContainer(found->second->Kind) ? std::string("its section") : std::string("a value"));
    }
    if (fields.Has(lower) && lower != "colonypvpeconomy")
      return fmt::format("'{}' is null, which no save this game writes holds", member.Name);
  }
  return std::nullopt;
}

// The mark moves on by at most the clock's ceiling in a run while production follows the device
// clock: production far past the mark means the save was written by a device clock that ran
// ahead of anything the mark could follow. A margin leaves a server's production time, a little
// ahead of the device's, alone.
bool WrittenAheadOfItsMark(const GameSaveData& data) {
  constexpr int64_t Margin = 3600;
  return data.LastSeenTimestamp >= 1 &&
         Engine::SaturatingSub(data.LastProductionTimestamp, data.LastSeenTimestamp) > Margin;
}

// Every colony has its Command Centre from the start, and nothing removes it: a save without
// one is not a colony this game wrote. Without game data that names it, a colony of no
// buildings is the one sign left.
std::optional<std::string> ColonyDamage(const Object& root, const GameDatabase& database) {
  const Value* buildings = root.FindIgnoreCase("Buildings");
  if (buildings == nullptr) return std::string("'Buildings' is missing, so the save holds no colony");
  const Array* list = buildings->TryGetArray();
  if (list == nullptr) return std::string("'Buildings' is not a list, so the save holds no colony");
  const BuildingDefinition* commandCentre = database.CommandCenter();
  if (commandCentre == nullptr) {
    if (list->empty()) return std::string("'Buildings' is empty, so the save holds no colony");
    return std::nullopt;
  }
  for (const Value& building : *list) {
    const Object* record = building.TryGetObject();
    const Value* id = record ? record->FindIgnoreCase("DefinitionId") : nullptr;
    const std::string* text = id ? id->TryGetString() : nullptr;
    if (text != nullptr && *text == commandCentre->id) return std::nullopt;
  }
  return fmt::format("'Buildings' holds no Command Centre ('{}'), which every colony has", commandCentre->id);
}

// The members every save holds that this text lacks start new; a reader is told which.
void WarnAboutMissingMembers(const Object& root) {
  for (const SaveService::SaveMember& member : EverySaveHolds) {
    if (root.FindIgnoreCase(member.Name) == nullptr)
      Engine::ReportRepair(std::string("[SaveService] The save has no '") + member.Name + "'; it starts new.");
  }
}

// The resource model of a text that passed RequiredMemberDamage, or none when it predates it.
std::optional<int64_t> ResourceModelOf(const Object& root) {
  const Value* member = root.FindIgnoreCase("ResourceModelVersion");
  return member ? member->TryGetInt64() : std::nullopt;
}

// The latest time a save may hold: the clock counts no more than its plausible jump past the
// later of now and the save's own last-seen mark, and no job, march or protection runs longer.
// None while the clock does not know the time.
std::optional<int64_t> TimeReach(const Object& root, int64_t now) {
  if (now < 1) return std::nullopt;
  const Value* seen = root.FindIgnoreCase("LastSeenTimestamp");
  const int64_t mark = seen != nullptr ? seen->TryGetInt64().value_or(0) : 0;
  return Engine::SaturatingAdd(std::max(now, mark), GameClock::MaxPlausibleJumpSeconds);
}

// A level below 0 is one no game writes; the colony reads it as not built, and says so. The
// server's snapshots go through the building manager alone and keep its quiet reading.
void ClampNegativeSubUnitLevels(std::vector<BuildingSaveData>& buildings) {
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    BuildingSaveData& building = buildings[i];
    if (!building.SubUnits) continue;
    for (SubUnitSaveData& subUnit : *building.SubUnits) {
      if (subUnit.Level >= 0) continue;
      Engine::ReportRepair(
          fmt::format("[SaveService] Buildings entry {} (building '{}', id '{}') has sub-unit {} at "
                      "level {}; raised to 0.",
                      i, building.DefinitionId, building.UniqueId, subUnit.Index, subUnit.Level));
      subUnit.Level = 0;
    }
  }
}

}  // namespace

SaveService::SaveService(ISaveStorage* storage, const GameDatabase* database, const GameClock* clock,
                         std::string_view saveKey)
    : storage(storage), database(database), clock(clock), saveKey(saveKey.empty() ? DefaultSaveKey : saveKey) {
  if (storage == nullptr) throw Engine::ArgumentNullError("storage", "storage", Engine::ParamNameNote::None);
  if (database == nullptr) throw Engine::ArgumentNullError("database", "database", Engine::ParamNameNote::None);
  if (clock == nullptr) throw Engine::ArgumentNullError("clock", "clock", Engine::ParamNameNote::None);
}

bool SaveService::HasSave() const { return storage->Exists(saveKey); }

std::span<const SaveService::SaveMember> SaveService::MembersEverySaveHolds() { return EverySaveHolds; }

void SaveService::CountRestoreRepairs(int count) {
  if (count <= 0) return;
  keepBackup = true;
  const std::optional<std::string> copy = KeepGoodCopy();
  Engine::Log::Warning(
      fmt::format("[SaveService] The colony of save '{}' was repaired as it was restored ({} {}, "
                  "above); the backup is kept as it is until a save loads without repair{}.",
                  saveKey, count, count == 1 ? "repair" : "repairs",
                  copy ? ", and a copy of it for good as " + *copy : std::string()));
}

bool SaveService::HasRecoveryFiles() const {
  const auto* recovery = dynamic_cast<const ISaveRecoveryStorage*>(storage);
  return recovery != nullptr && recovery->HasRecoveryFiles(saveKey);
}

std::optional<std::string> SaveService::LoadedJson() const {
  if (!loaded) return std::nullopt;
  return loadedFromBackup ? storage->ReadBackup(saveKey) : storage->Read(saveKey);
}

void SaveService::KeepBackup() {
  keepBackup = true;
  // The storage says where the copy went when it makes one.
  KeepGoodCopy();
}

std::optional<std::string> SaveService::KeepGoodCopy() {
  auto* recovery = dynamic_cast<ISaveRecoveryStorage*>(storage);
  if (recovery == nullptr) return std::nullopt;
  try {
    return recovery->KeepBackupCopy(saveKey);
  } catch (const SaveConflictException&) {
    throw;
  } catch (const std::exception& error) {
    // The backup itself stays at every save of this run all the same.
    Engine::Log::Error(fmt::format("[SaveService] No copy of the backup {} could be kept for good: {}",
                                   storage->Describe(saveKey, true), error.what()));
    return std::nullopt;
  }
}

bool SaveService::TryLoad(std::optional<GameSaveData>& data) {
  data.reset();
  if (deleteFailureReason) return false;
  // A folder or a stale marker in the place of one of the key's files would block every start.
  if (auto* recovery = dynamic_cast<ISaveRecoveryStorage*>(storage)) recovery->SetStraysAside(saveKey);
  if (const auto* deletion = dynamic_cast<const ISaveDeletionState*>(storage)) {
    if (std::optional<std::string> reason = deletion->DeletionBlockReason(saveKey)) {
      loadBlockedReason = std::move(reason);
      return false;
    }
  }
  loadBlockedReason.reset();
  loaded = false;
  loadedFromBackup = false;

  GameSaveData record;
  // Handed on, not copied: a save may be tens of megabytes.
  std::optional<std::string> current = storage->Read(saveKey);
  // Attempt lets the text go, and the current file's text with it before the backup is read:
  // both may be near the read limit.
  const bool hadCurrent = current.has_value();
  keepBackup = false;
  switch (Attempt(current, record)) {
    case Outcome::Loaded:
      loaded = true;
      data = std::move(record);
      // Only a text that loaded as it was may become the backup at the next save.
      if (repairs > 0) {
        keepBackup = true;
        // Kept as it is, the backup would last only until the repaired save loads clean.
        const std::optional<std::string> copy = KeepGoodCopy();
        Engine::Log::Warning(fmt::format(
            "[SaveService] {} was repaired as it loaded ({} {}, above); the backup is kept as it is until a save "
            "loads without repair{}.",
            storage->Describe(saveKey, false), repairs, repairs == 1 ? "repair" : "repairs",
            copy ? ", and a copy of it for good as " + *copy : std::string()));
      }
      if (WrittenAheadOfItsMark(*data)) {
        // Its times may all be a wrong clock's: the backup, written before, is the copy that
        // plays once the clock is put right, until a save's mark has caught up again.
        keepBackup = true;
        Engine::Log::Warning(fmt::format(
            "[SaveService] {} was saved while the device clock ran {} s past its time last seen; the backup is "
            "kept as it is until a save's time last seen catches up.",
            storage->Describe(saveKey, false),
            Engine::SaturatingSub(data->LastProductionTimestamp, data->LastSeenTimestamp)));
      }
      return true;
    case Outcome::ShipmentRefused:
      return false;
    case Outcome::VersionRefused:
      loadBlockedReason = VersionBlockedReason;
      return false;
    case Outcome::Unreadable:
      break;
  }

  record = GameSaveData();
  current.reset();
  std::optional<std::string> backup = storage->ReadBackup(saveKey);
  const bool hadBackup = backup.has_value();
  switch (Attempt(backup, record)) {
    case Outcome::Loaded:
      if (auto* recovery = dynamic_cast<ISaveRecoveryStorage*>(storage)) recovery->PreserveBackupOnNextWrite(saveKey);
      keepBackup = true;
      loaded = true;
      loadedFromBackup = true;
      data = std::move(record);
      Engine::Log::Warning("[SaveService] Recovered from the backup. Progress newer than that copy may be lost.");
      return true;
    case Outcome::ShipmentRefused:
      return false;
    case Outcome::VersionRefused:
      loadBlockedReason = BackupVersionBlockedReason;
      return false;
    case Outcome::Unreadable:
      break;
  }

  if (hadBackup || hadCurrent || storage->Exists(saveKey) || HasRecoveryFiles()) {
    loadBlockedReason = UnusableBlockedReason;
    Engine::Log::Error("[SaveService] Save '" + saveKey +
                       "' and its backup are unusable. Saving is blocked; existing files are preserved.");
  } else {
    Engine::Log::Info("[SaveService] No save under '" + saveKey + "'. Starting a new colony.");
  }
  return false;
}

SaveService::Outcome SaveService::Attempt(std::optional<std::string>& text, GameSaveData& data) {
  repairs = 0;
  if (!text || IsBlank(*text)) return Outcome::Unreadable;
  const Engine::Json::ParseOptions options = GameSaveData::ParseOptions();
  Engine::Json::ParseResult parsed = Engine::Json::Parse(*text, options);
  // The document holds all it needs: the text goes before the records are read beside it.
  text.reset();
  if (!parsed.ok && parsed.error.TooLarge) {
    Engine::Log::Error("[SaveService] Damaged save: " + parsed.error.Message +
                       "; no save this game writes comes near that.");
    return Outcome::Unreadable;
  }
  if (!parsed.ok) {
    Engine::Log::Error("[SaveService] Malformed save JSON: " + parsed.error.Message);
    return Outcome::Unreadable;
  }
  if (parsed.Value.IsNull()) return Outcome::Unreadable;
  if (!parsed.Value.IsObject()) {
    Engine::Log::Error(std::string("[SaveService] Malformed save JSON: the save is a JSON ") +
                       Engine::Json::ValueKindName(parsed.Value.Kind()) + ", not an object.");
    return Outcome::Unreadable;
  }
  if (const std::optional<std::string> damage = RequiredMemberDamage(parsed.Value.AsObject())) {
    Engine::Log::Error("[SaveService] Damaged save: " + *damage + ".");
    return Outcome::Unreadable;
  }
  if (const std::optional<std::string> damage = RepeatedMemberDamage(parsed.Value.AsObject(), parsed.RepeatedNames)) {
    Engine::Log::Error("[SaveService] Damaged save: " + *damage + ".");
    return Outcome::Unreadable;
  }
  // A newer resource model is refused as a newer schema is: this build cannot tell what its
  // numbers mean, and a new colony must not replace it.
  if (const std::optional<int64_t> model = ResourceModelOf(parsed.Value.AsObject());
      model && *model > GameSaveData::CurrentResourceModelVersion) {
    Engine::Log::Error(
        fmt::format("[SaveService] Save is of resource model {} but this build understands {}. "
                    "Refusing to load it.",
                    *model, GameSaveData::CurrentResourceModelVersion));
    return Outcome::VersionRefused;
  }
  loadBlockedReason = ShipmentErrorOf(parsed.Value);
  if (loadBlockedReason) return Outcome::ShipmentRefused;

  Value& document = parsed.Value;
  // A whole number here: RequiredMemberDamage saw to it.
  const int64_t schema = document.AsObject().FindIgnoreCase("SchemaVersion")->TryGetInt64().value_or(0);
  if (!SaveMigration::TryMigrate(document)) return Outcome::VersionRefused;
  if (schema < GameSaveData::CurrentSchemaVersion) ++repairs;
  std::optional<std::string> loss = NullMemberDamage(document.AsObject());
  if (!loss) loss = ColonyDamage(document.AsObject(), *database);
  if (loss) {
    Engine::Log::Error("[SaveService] Damaged save: " + *loss + ".");
    return Outcome::Unreadable;
  }
  Engine::RepairTally tally;
  // Only a save of the current schema is told about: an older one lacks what it predates.
  if (schema >= GameSaveData::CurrentSchemaVersion) WarnAboutMissingMembers(document.AsObject());
  DropNullFleetSlots(document);
  if (Value* quests = document.AsObject().FindIgnoreCase("Quests"))
    Core::QuestProgressSave::DropUnreadableKeys(*quests);
  // The records read from the document are bounded as the document is.
  Engine::Json::ReadContext context;
  context.LimitBuiltBytes(options.MaxBuiltBytes);
  context.TakeVerbatimMembers();
  context.ReportRepairsAs("SaveService");
  if (const std::optional<int64_t> reach = TimeReach(document.AsObject(), clock->Now())) context.LimitTimesTo(*reach);
  // Read one by one, so that a damaged message costs only itself.
  Value* mail = document.AsObject().FindIgnoreCase("Mail");
  std::optional<std::vector<MailMessageSaveData>> messages =
      mail ? MailboxSaveData::TakeMessages(*mail, &context) : std::nullopt;
  Value* exploration = document.AsObject().FindIgnoreCase("Exploration");
  std::optional<std::vector<SignalMission>> signals =
      exploration ? ExplorationSaveData::TakeMissions(*exploration, &context) : std::nullopt;
  Value* progression = document.AsObject().FindIgnoreCase("Progression");
  std::optional<VelixStoreState> velixStore = progression ? VelixStoreState::TakeFrom(*progression) : std::nullopt;
  // The ladder's record repairs itself member by member: a wrong one costs only its default.
  Value* dssa = document.AsObject().FindIgnoreCase("Dssa");
  std::optional<Core::DssaProgressState> dssaState;
  if (dssa != nullptr) {
    dssaState = Core::DssaProgressState::ReadSection(*dssa);
    *dssa = Object();
  }
  if (!data.ReadFrom(parsed, context) || context.HasIssues()) {
    if (context.TooLarge()) {
      Engine::Log::Error(fmt::format(
          "[SaveService] Damaged save: its records would take more than {} bytes of memory; no save this game "
          "writes comes near that.",
          options.MaxBuiltBytes));
      return Outcome::Unreadable;
    }
    // A member of the wrong type: the text is JSON but not a save, as unusable as a torn file.
    const Engine::Json::ReadIssue issue =
        context.HasIssues() ? context.Issues().front() : Engine::Json::ReadIssue{"", "not a save document"};
    Engine::Log::Error("[SaveService] Malformed save JSON: " + (issue.Path.empty() ? "" : issue.Path + ": ") +
                       issue.Message);
    return Outcome::Unreadable;
  }
  if (messages) data.Mail.Messages = std::move(*messages);
  if (signals) data.Exploration.Network.Missions = std::move(*signals);
  if (velixStore) data.Progression.VelixStore = std::move(*velixStore);
  if (dssaState) data.Dssa = *dssaState;
  if (const std::optional<std::string> section = NonObjectSection(data)) {
    Engine::Log::Error("[SaveService] Malformed save JSON: " + *section + ": expected an object");
    return Outcome::Unreadable;
  }
  if (const std::optional<std::string> damage = FutureTimeDamage(data, clock->Now())) {
    Engine::Log::Error("[SaveService] Damaged save: " + *damage + ".");
    return Outcome::Unreadable;
  }
  FillMissingSections(data);
  data.PlunderLedger.Prune(PlunderLedgerSaveData::DayKeyOf(clock->Now()));
  data.Captains.ApplyLoadRules();
  if (data.Arsenal) data.Arsenal->ApplyLoadRules();
  data.Exploration.ApplyLoadRules();
  if (data.Quests) data.Quests->Repair();
  SanitiseFleet(data.Fleet);
  ClampNegativeSubUnitLevels(data.Buildings);
  repairs += tally.Count();
  return Outcome::Loaded;
}

void SaveService::FillMissingSections(GameSaveData& data) const {
  // Typed sections always hold a record; the optional and raw ones get a new one here.
  if (!data.ProductionBuffer) data.ProductionBuffer.emplace();
  EnsureSection(data.WorldMap);
  if (!data.PrologueSupport) data.PrologueSupport.emplace();
  if (!data.Diamond) data.Diamond.emplace();
}

bool SaveService::IsUnknownUnit(const std::optional<std::string>& unitId) const {
  return !database->Units().empty() && database->GetUnit(*unitId) == nullptr;
}

void SaveService::SanitiseFleet(FleetSaveData& fleet) const {
  // Every list of units keeps, in order, the lines of known units whose counts make sense,
  // with the tier clamped; `negativeCounts` says what is wrong with a line's counts, if anything.
  auto keepKnownLines = [this](auto& lines, std::string_view what, auto negativeCounts, auto clampTier) {
    using Line = typename std::decay_t<decltype(lines)>::value_type;
    std::vector<Line> kept;
    for (Line& line : lines) {
      if (IsEmptyId(line.UnitId)) continue;
      if (IsUnknownUnit(line.UnitId)) {
        Engine::ReportRepair(fmt::format("[SaveService] Dropping {0} for unknown unit '{1}'.", what, *line.UnitId));
        continue;
      }
      if (const std::optional<std::string> counts = negativeCounts(line)) {
        Engine::ReportRepair(fmt::format("[SaveService] Dropping {0} for '{1}' with a negative count ({2}).", what,
                                         *line.UnitId, *counts));
        continue;
      }
      clampTier(line);
      kept.push_back(std::move(line));
    }
    lines = std::move(kept);
  };
  auto fleetCounts = [](const FleetInventoryEntry& line) -> std::optional<std::string> {
    if (line.Count < 0) return fmt::format("{0}", line.Count);
    return std::nullopt;
  };
  auto clampLineTier = [](auto& line) { line.Tier = ClampTier(line.Tier); };

  keepKnownLines(
      fleet.Inventory, "inventory line",
      [](const UnitInventoryEntry& line) -> std::optional<std::string> {
        if (line.ReadyCount < 0 || line.DamagedCount < 0)
          return fmt::format("{0} ready, {1} damaged", line.ReadyCount, line.DamagedCount);
        return std::nullopt;
      },
      clampLineTier);
  keepKnownLines(fleet.ActiveFleet.Entries, "active fleet line", fleetCounts, clampLineTier);
  for (FleetTemplateSaveData& fleetTemplate : fleet.Templates)
    keepKnownLines(fleetTemplate.Entries, "template line", fleetCounts, clampLineTier);
  keepKnownLines(
      fleet.UnlockedTiers, "tier unlock", [](const TierUnlockEntry&) { return std::optional<std::string>(); },
      [](TierUnlockEntry& line) { line.HighestTier = ClampTier(line.HighestTier); });

  std::array<std::optional<FleetSlotSaveData>, FleetSaveData::SlotCount> placed;
  std::set<std::string> seenCaptains;
  for (FleetSlotSaveData& slot : fleet.Slots) {
    if (slot.SlotIndex < 0 || slot.SlotIndex >= FleetSaveData::SlotCount) {
      Engine::ReportRepair(fmt::format("[SaveService] Dropping fleet slot with index {0}.", slot.SlotIndex));
      continue;
    }
    if (placed[static_cast<std::size_t>(slot.SlotIndex)]) {
      Engine::ReportRepair(fmt::format("[SaveService] Duplicate fleet slot {0}; keeping the first.", slot.SlotIndex));
      continue;
    }
    const std::string label = fmt::format("fleet slot {0}", slot.SlotIndex);
    std::vector<FleetUnitEntry> kept;
    for (FleetUnitEntry& line : slot.Entries) {
      if (IsEmptyId(line.UnitId)) continue;
      if (IsUnknownUnit(line.UnitId)) {
        Engine::ReportRepair("[SaveService] Dropping " + label + " line for unknown unit '" + *line.UnitId + "'.");
        continue;
      }
      if (line.HealthyCount < 0 || line.DamagedCount < 0) {
        Engine::ReportRepair("[SaveService] Dropping " + label + " line for '" + *line.UnitId + "' with a " +
                             fmt::format("negative count ({0} healthy, ", line.HealthyCount) +
                             fmt::format("{0} damaged).", line.DamagedCount));
        continue;
      }
      if (line.TotalCount() == 0) continue;
      line.Tier = ClampTier(line.Tier);
      kept.push_back(std::move(line));
    }
    slot.Entries = std::move(kept);
    if (!IsEmptyId(slot.AssignedCaptainId)) {
      if (!seenCaptains.insert(*slot.AssignedCaptainId).second) {
        Engine::ReportRepair("[SaveService] Captain '" + *slot.AssignedCaptainId + "' was in more than one " +
                             fmt::format("fleet; clearing the one on slot {0}.", slot.SlotIndex));
        slot.AssignedCaptainId.reset();
      }
    }
    if (slot.Entries.empty() && IsEmptyId(slot.AssignedCaptainId)) {
      slot.State = slot.Cargo && slot.Cargo->Total() >= 1 ? FleetSlotState::Unloading : FleetSlotState::Empty;
    }
    const bool away = slot.State == FleetSlotState::Outbound || slot.State == FleetSlotState::AtTarget ||
                      slot.State == FleetSlotState::Returning;
    if (away && !slot.Travel) {
      // Without a leg it would never settle: home, still composed.
      Engine::ReportRepair(
          fmt::format("[SaveService] Fleet slot {0} was away without a travel leg; bringing it home.", slot.SlotIndex));
      slot.State = FleetSlotState::Allocated;
    }
    placed[static_cast<std::size_t>(slot.SlotIndex)] = std::move(slot);
  }
  fleet.Slots.clear();
  for (int32_t index = 0; index < FleetSaveData::SlotCount; ++index) {
    std::optional<FleetSlotSaveData>& slot = placed[static_cast<std::size_t>(index)];
    if (!slot) {
      slot.emplace();
      slot->SlotIndex = index;
      slot->State = FleetSlotState::Empty;
    }
    fleet.Slots.push_back(std::move(*slot));
  }
}

void SaveService::Save(GameSaveData& data) {
  if (loadBlockedReason && !loadBlockedReason->empty()) throw SaveRefusedException(*loadBlockedReason);
  if (std::optional<std::string> shipment = Server::SettlementClient207::CapacityError(&data.Shipment207)) {
    throw SaveRefusedException(*shipment);
  }
  data.SchemaVersion = GameSaveData::CurrentSchemaVersion;
  data.LastSaveTimestamp = clock->Now();
  {
    // The text is written straight from the record, its raw sections included, without a
    // document between. The server's view of PvP economy is rebuilt from each world and never
    // belongs on the device: held aside, it is null and so not written; it goes back to the
    // record whatever happens.
    std::optional<ColonyPvpEconomy> pvpEconomy = std::move(data.ColonyPvpEconomy);
    data.ColonyPvpEconomy.reset();
    struct Return {
      GameSaveData& data;
      std::optional<ColonyPvpEconomy>& pvpEconomy;
      ~Return() { data.ColonyPvpEconomy = std::move(pvpEconomy); }
    } giveBack{data, pvpEconomy};
    saveText.clear();
    data.WriteSaveText(saveText);
  }
  const std::string& text = saveText;
  // A text that the next load would refuse as too large must never replace one it can read.
  if (text.size() > Engine::FileSystem::MaxReadBytes()) {
    Engine::Log::Error(
        fmt::format("[SaveService] The save would be {} bytes, more than the {} bytes the setting '{}' lets a "
                    "save hold; nothing was written.",
                    text.size(), Engine::FileSystem::MaxReadBytes(), MaxFileMegabytesSetting));
    std::string().swap(saveText);
    throw SaveRefusedException(TooLargeReason);
  }
  try {
    if (keepBackup) {
      if (auto* recovery = dynamic_cast<ISaveRecoveryStorage*>(storage)) recovery->PreserveBackupOnNextWrite(saveKey);
    }
    storage->Write(saveKey, text);
  } catch (const SaveConflictException& conflict) {
    loadBlockedReason = conflict.what();
    throw;
  }
}

void SaveService::DeleteSave() {
  try {
    storage->Delete(saveKey);
    if (storage->Exists(saveKey) || storage->Read(saveKey) || storage->ReadBackup(saveKey) || HasRecoveryFiles()) {
      throw SaveIoException(DeleteNotVerifiedMessage);
    }
  } catch (...) {
    deleteFailureReason = DeleteFailedReason;
    if (!loadBlockedReason || loadBlockedReason->empty()) loadBlockedReason = deleteFailureReason;
    throw;
  }
  deleteFailureReason.reset();
  loadBlockedReason.reset();
  loaded = false;
}

}  // namespace QuarnHalvane::Session
