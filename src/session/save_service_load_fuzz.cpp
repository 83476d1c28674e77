// Mutated save texts never crash the save service: a load either succeeds (and the record
// saves and loads again), recovers from the backup, or blocks with one of its reasons, after
// which nothing is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/time_provider.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/settlement_client_207.h"
#include "session/save_service.h"
#include "session/save_storage.h"

namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Session;

// Texts held in memory; the fuzzer decides what is current and what is the backup.
class MemoryStorage final : public ISaveStorage, public ISaveRecoveryStorage {
 public:
  std::optional<std::string> current;
  std::optional<std::string> backup;
  int writes = 0;

  bool Exists(std::string_view) const override { return current.has_value(); }
  std::optional<std::string> Read(std::string_view) override { return current; }
  std::optional<std::string> ReadBackup(std::string_view) override { return backup; }
  void Write(std::string_view, std::string_view json) override {
    ++writes;
    backup = current;
    current = std::string(json);
  }
  void Delete(std::string_view) override {
    current.reset();
    backup.reset();
  }
  bool HasRecoveryFiles(std::string_view) const override { return current || backup; }
  void PreserveBackupOnNextWrite(std::string_view) override {}
};

constexpr const char* GoodSave = R"({"SchemaVersion": 26, "ResourceModelVersion": 79,
  "Resources": {"Amounts": {"Metal": 10.5}},
  "Buildings": [{"UniqueId": "b", "DefinitionId": "MetalMine", "Level": 2, "SlotPosition": {"x": 1, "y": 2}}],
  "Fleet": {"Slots": [{"SlotIndex": 1, "State": "Outbound", "Entries": [{"UnitId": "Scout", "HealthyCount": 2}]}]},
  "Captains": {"GrowthVersion": 1, "Hall": {"Keys": 2, "DiamondPity": 12}, "Owned": [{"CaptainId": "CAP_B01",
    "Level": 3, "Rank": 2, "ActiveAbilityLevels": [1, 0, 0]}], "ActiveRoster": ["CAP_B01"],
    "Shards": [{"CaptainId": "CAP_B01", "Count": 4}], "Weapons": {"Owned": {"w": {"CaptainId": "CAP_B01"}}}},
  "Exploration": {"Network": {"Seed": 7, "Missions": [{"Id": "s-1"}], "Archive": [1]}, "Active": {"Stage": 2,
    "Efficiency": 1.5}},
  "Mail": {"Messages": [{"Id": 2, "Kind": "BattleReport", "Timestamp": 5, "Battle": {"Outcome": "Draw",
    "PlayerGroups": [{"UnitId": "Scout", "StartCount": 2}], "Reasons": [{"Type": "Tempo", "Ratio": 0.5}]},
    "StrategicSource207": {"Account": "a"}}, {"Id": 3, "Kind": "System", "Missing": {"Kind": "Creature"}},
    {"Id": 4, "Kind": "Reward", "Convoy": {"Id": "c", "ClosedAt": 9}}], "NextId": 5},
  "Arsenal": {"Items": [{"Id": "eq-1", "Set": "LastBastion", "Level": 2, "EquippedBy": "CAP_B01"}],
    "Blueprints": {"LastBastion:Blue": 1}, "Craft": {"IsActive": true, "CompletesAt": 99}},
  "Settlements": [{"SettlementId": "col_1", "State": 1, "Levels": [{"Kind": 0, "Level": 2}], "QueuedKind": 5,
                   "PausedQueueSeconds": 30, "Stored": [{"ResourceId": "Metal", "Amount": 4.5}]}],
  "Alliance": {"AllianceId": "a", "Rank": 4, "Territories": [{"AllianceId": "a", "Structures": [
    {"IsHeadquarters": true, "State": 1, "SupportUnits": [{"UnitId": "Scout", "HealthyCount": 3}]}]}],
    "Research": {"Level": 1, "ActiveLevel": 2}},
  "Colonisation": {"Pending": [{"SlotIndex": 2, "TargetCoordinate": 1005}],
                   "Reports": [{"Outcome": "Founded", "TargetCoordinate": 1005, "SettlementId": "col_1"}]},
  "Logistics": {"Shipments": [{"Id": "s", "SourceCoordinate": 7, "HaulersByTier": [1,0,0,0,0,0,0,0,0,0], "Leg": 1,
                               "Cargo": [{"ResourceId": "Water", "Amount": 2}]}], "OverCapacity": ["Metal"]},
  "Assaults": {"Pending": [{"SlotIndex": 3, "TargetAllianceId": "b"}]},
  "Debris": {"Fields": [{"Id": 2, "Packed": 1005, "ExpiresAt": 1767009000, "RemainingMetal": 5}], "NextId": 3},
  "Garrison": {"Entries": [{"UnitId": "Scout", "Count": 2}], "AssignedCaptainIds": ["c"]},
  "Defense": {"BarrierCurrentHealth": 10.5, "TowerCurrentHealth": [-1, 2]},
  "DefenseRepair": {"Target": "Tower", "TowerIndex": 1, "CompletesAt": 1767003600, "Cost": [{"ResourceId": "Metal"}]},
  "Shield": {"ExpiresAt": 1767003600}, "Recovery": {"ProtectedUntil": 1767000100},
  "PlunderLedger": {"Entries": [{"AttackerOwnerId": "a", "DefenderOwnerId": "d", "DayKey": 20451,
                                 "SuccessfulPlunders": 1}]}})";

void Require(bool condition) {
  if (!condition) std::abort();
}

// The rules the typed sections hold after a load, and the mailbox after its restore.
void RequireSectionRules(const GameSaveData& data) {
  const CaptainRosterSaveData& roster = data.Captains;
  Require(roster.GrowthVersion >= 1 && roster.ActiveRoster.size() <= CaptainRosterSaveData::ActiveRosterSize);
  Require(roster.Hall.Keys >= 0 && roster.Hall.DiamondPity >= 0 &&
          roster.Hall.DiamondPity <= CaptainHallSaveData::MaxDiamondPity);
  for (const CaptainSaveData& captain : roster.Owned) {
    Require(captain.Rank >= CaptainSaveData::FirstRank && captain.Rank <= CaptainSaveData::MaxRank);
    Require(captain.ActiveAbilityLevels.size() == 3 && captain.PassiveAbilityLevels.size() == 3);
  }
  if (data.Arsenal) {
    std::set<std::string> ids;
    for (const EquipmentItem& item : data.Arsenal->Items)
      Require(item.Id && !item.Id->empty() && ids.insert(*item.Id).second && item.Level >= 1);
    Require(!data.Arsenal->Craft || data.Arsenal->Craft->IsActive);
  }
  MailboxSaveData mail = data.Mail;
  mail.Restore();
  Require(mail.Messages.size() <= MailboxSaveData::MaxMessages);
  std::set<int32_t> ids;
  for (const MailMessageSaveData& message : mail.Messages)
    Require(message.Id >= 1 && message.Id < mail.NextId && ids.insert(message.Id).second);
}

// The typed sections read back as they were written.
bool SameSections(const GameSaveData& a, const GameSaveData& b) {
  const auto text = [](const auto& section) {
    return Engine::Json::WriteCompact(Engine::Json::ToJson(section, Engine::Json::Profile::Server));
  };
  return a.Shield == b.Shield && a.Recovery == b.Recovery && a.PlunderLedger == b.PlunderLedger &&
         a.Defense == b.Defense && a.DefenseRepair == b.DefenseRepair && a.Garrison == b.Garrison &&
         a.Debris == b.Debris && a.Settlements == b.Settlements && a.Logistics == b.Logistics &&
         a.Colonisation == b.Colonisation && a.Assaults == b.Assaults && text(a.Alliance) == text(b.Alliance);
}

bool IsKnownReason(const std::string& reason) {
  return reason == SaveService::VersionBlockedReason || reason == SaveService::BackupVersionBlockedReason ||
         reason == SaveService::UnusableBlockedReason ||
         reason == QuarnHalvane::Server::SettlementClient207::CapacityErrorText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool quiet = (Engine::Log::SetEchoToStderr(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  MemoryStorage storage;
  switch (bytes[0] % 3) {
    case 0:  // a damaged current file over a good backup
      storage.current = text;
      storage.backup = GoodSave;
      break;
    case 1:  // a damaged current file alone
      storage.current = text;
      break;
    default:  // a torn current file over a damaged backup
      storage.current = std::string(GoodSave).substr(0, 30);
      storage.backup = text;
      break;
  }
  GameDatabase database;
  GameClock clock(std::make_shared<FakeTimeProvider>(1'767'000'000), 0);
  SaveService service(&storage, &database, &clock);

  std::optional<GameSaveData> data;
  if (service.TryLoad(data)) {
    Require(data.has_value() && data->Fleet.Slots.size() == FleetSaveData::SlotCount);
    Require(service.LoadedJson() == storage.current || service.LoadedJson() == storage.backup);
    // A text without a whole-number schema is damage, never a save of schema 0.
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(*service.LoadedJson());
    const Engine::Json::Value* schema =
        parsed.Value.IsObject() ? parsed.Value.AsObject().FindIgnoreCase("SchemaVersion") : nullptr;
    Require(schema != nullptr && schema->IsNumber() && schema->TryGetInt64().value_or(-1) >= 0);
    Require(service.LoadedJson() == (service.LoadedFromBackup() ? storage.backup : storage.current));
    RequireSectionRules(*data);
    try {
      service.Save(*data);
    } catch (const SaveRefusedException&) {
      return 0;  // a shipment section this build cannot carry is refused, never written
    }
    SaveService reader(&storage, &database, &clock);
    std::optional<GameSaveData> again;
    Require(reader.TryLoad(again));
    Require(SameSections(*data, *again));
    return 0;
  }
  Require(!data.has_value());
  const std::optional<std::string> reason = service.LoadBlockedReason();
  Require(reason.has_value() && IsKnownReason(*reason));
  GameSaveData fresh;
  try {
    service.Save(fresh);
    std::abort();
  } catch (const SaveRefusedException&) {
  }
  Require(storage.writes == 0);
  return 0;
}
