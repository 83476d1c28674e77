// Mutated save texts never crash the save service: a load either succeeds (and the record
// saves and loads again, clean), recovers from the backup, or blocks with one of its reasons,
// after which nothing is written. The storage keeps the backup as the save files do, so that a
// text which did not load as it was is seen never to replace the last good copy. The good copy is
// a colony on the shipped game data holding every section a save can hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/time_provider.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/settlement_client_207.h"
#include "session/save_fuzz_test_support.h"
#include "session/save_service.h"
#include "session/save_storage.h"

namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Session;

// Texts held in memory; the fuzzer decides what is current and what is the backup. As the save
// files do, a write keeps the previous text as the backup until the backup is to be kept, and
// from then on leaves it as it is.
class MemoryStorage final : public ISaveStorage, public ISaveRecoveryStorage {
 public:
  std::optional<std::string> current;
  std::optional<std::string> backup;
  bool keepBackup = false;
  int writes = 0;

  bool Exists(std::string_view) const override { return current.has_value(); }
  std::optional<std::string> Read(std::string_view) override { return current; }
  std::optional<std::string> ReadBackup(std::string_view) override { return backup; }
  void Write(std::string_view, std::string_view json) override {
    ++writes;
    if (!keepBackup && current) backup = current;
    current = std::string(json);
  }
  void Delete(std::string_view) override {
    current.reset();
    backup.reset();
  }
  bool HasRecoveryFiles(std::string_view) const override { return current || backup; }
  void PreserveBackupOnNextWrite(std::string_view) override { keepBackup = true; }
};

// The shipped game data and a save of it holding every section, made once.
struct Fixture {
  std::shared_ptr<const GameDatabase> database;
  std::string goodSave;

  static const Fixture& Get() {
    static const Fixture fixture = [] {
      Engine::Log::SetEchoToStderr(false);
      GameDatabaseLoadResult loaded = GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
      if (!loaded.ok) {
        std::fprintf(stderr, "the shipped game data did not load: %s: %s\n", loaded.File.c_str(), loaded.error.c_str());
        std::abort();
      }
      loaded.Database->EnsureBuilt();
      Fixture made;
      made.database = std::move(loaded.Database);
      made.goodSave = FuzzSaves::FullSaveText(*made.database);
      // The good copy is one: it loads without a repair.
      Engine::LogCapture log;
      MemoryStorage storage;
      storage.current = made.goodSave;
      GameClock clock(std::make_shared<FakeTimeProvider>(FuzzSaves::SavedAt + 600), 0);
      SaveService service(&storage, made.database.get(), &clock);
      std::optional<GameSaveData> read;
      if (!service.TryLoad(read) || service.KeepsBackup()) {
        for (const Engine::LogEntry& entry : log.Entries()) std::fprintf(stderr, "%s\n", entry.message.c_str());
        std::fprintf(stderr, "the full save does not load clean (%s)\n",
                     service.LoadBlockedReason().value_or("repaired").c_str());
        std::abort();
      }
      return made;
    }();
    return fixture;
  }
};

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
         reason == QuarnHalvane::Server::SettlementClient207::CapacityCompatibility;
}

}  // namespace

// The good save in each of the three arrangements below.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const Fixture& fixture = Fixture::Get();
  for (const char arrangement : {'\0', '\1', '\2'})
    FuzzSaves::WriteSeed("full-save-" + std::to_string(arrangement), arrangement + fixture.goodSave);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const Fixture& fixture = Fixture::Get();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  MemoryStorage storage;
  switch (bytes[0] % 3) {
    case 0:  // a damaged current file over a good backup
      storage.current = text;
      storage.backup = fixture.goodSave;
      break;
    case 1:  // a damaged current file alone
      storage.current = text;
      break;
    default:  // a torn current file over a damaged backup
      storage.current = fixture.goodSave.substr(0, 30);
      storage.backup = text;
      break;
  }
  const std::optional<std::string> currentBefore = storage.current;
  const std::optional<std::string> backupBefore = storage.backup;
  GameClock clock(std::make_shared<FakeTimeProvider>(FuzzSaves::SavedAt + 600), 0);
  SaveService service(&storage, fixture.database.get(), &clock);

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
    Require(!service.LoadedFromBackup() || service.KeepsBackup());
    RequireSectionRules(*data);
    try {
      service.Save(*data);
    } catch (const SaveRefusedException&) {
      return 0;  // a shipment section this build cannot carry is refused, never written
    }
    // A text that did not load as it was never replaces the last good copy; one that did
    // becomes it.
    Require(storage.backup == (service.KeepsBackup() ? backupBefore : currentBefore));
    // What the service writes loads clean, from the current file.
    SaveService reader(&storage, fixture.database.get(), &clock);
    std::optional<GameSaveData> again;
    Require(reader.TryLoad(again));
    Require(!reader.LoadedFromBackup() && !reader.KeepsBackup());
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
