#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/save/game_save_data.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

class ISaveStorage;

// A save refused before anything was written (saving is blocked, or the record cannot be
// written by this build). The message is the player-facing reason.
class SaveRefusedException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns GameSaveData into the JSON text of one save key and back. Loading migrates older
// schemas, fills in missing sections and repairs the fleet, and falls back to the backup when
// the current text is unusable; after a fallback, a repair or a migration the backup is kept
// at every save until a text loads clean. Whenever a profile exists but cannot be loaded, or a write
// conflicts with the files on the device, a reason is kept that refuses every later save, so
// the files on disk stay exactly as they are.
class SaveService {
 public:
  static constexpr const char* DefaultSaveKey = "profile";
  static constexpr const char* VersionBlockedReason =
      "Kayıt sürümü yüklenemedi; mevcut dosyaları korumak için kaydetme durduruldu.";
  static constexpr const char* BackupVersionBlockedReason =
      "Yedek kayıt sürümü yüklenemedi; mevcut dosyaları korumak için kaydetme durduruldu.";
  static constexpr const char* UnusableBlockedReason =
      "Ana kayıt ve yedek yüklenemedi; mevcut dosyaları korumak için kaydetme durduruldu.";
  static constexpr const char* TooLargeReason =
      "Kayıt, quarn.files.maxMegabytes ayarının boyut sınırını aşıyor; mevcut dosyaları korumak için "
      "kaydedilmedi.";
  static constexpr const char* DeleteNotVerifiedMessage =
      "Profil silme doğrulanamadı; kalan kayıt dosyaları korunuyor.";
  static constexpr const char* DeleteFailedReason =
      "Profil silme tamamlanamadı. Kalan dosyaları korumak için bu oturumun kaydetmesi durduruldu.";

  // The three collaborators are borrowed and must outlive the service; a null one throws
  // Engine::ArgumentNullError naming it ("storage", "database", "clock", checked in that order).
  // An empty key means DefaultSaveKey.
  SaveService(ISaveStorage* storage, const GameDatabase* database, const GameClock* clock,
              std::string_view saveKey = {});

  const std::string& SaveKey() const { return saveKey; }
  // The current file of the key exists.
  bool HasSave() const;
  // While set and not empty, Save refuses.
  const std::optional<std::string>& LoadBlockedReason() const { return loadBlockedReason; }
  void SetLoadBlockedReason(std::optional<std::string> reason) { loadBlockedReason = std::move(reason); }
  // The text of the file the last successful TryLoad used (current or backup), read again: the
  // load lets its text go once parsed, as a save may be tens of megabytes.
  std::optional<std::string> LoadedJson() const;
  // The last successful TryLoad used the backup, the current text being unusable.
  bool LoadedFromBackup() const { return loadedFromBackup; }
  // The backup stays as it is at every save: the last load fell back to it, or repaired or
  // migrated the current text. Only a text that loaded clean may replace the last good copy.
  bool KeepsBackup() const { return keepBackup; }
  // Keeps the backup as another service's load found it must be (the session's probe, or a
  // repair made as the records were restored), and a copy of it for good (KeepGoodCopy).
  void KeepBackup();
  // The repairs the services reported as they restored the record of this service's key
  // (Engine::RepairTally): like the load's own, any keeps the backup as it is, and says so.
  void CountRestoreRepairs(int count);

  // A member at the top of every save this game writes, with the JSON kind it is written as.
  struct SaveMember {
    const char* Name;
    Engine::Json::ValueKind Kind;
  };
  // What a new colony's first save holds at its top level: every save holds at least these. A
  // current save that lacks one is repaired (the member starts new), and one null is damaged.
  static std::span<const SaveMember> MembersEverySaveHolds();

  // True with `data` set to the prepared record; false with `data` empty when there is no save,
  // or when loading is blocked (LoadBlockedReason says why). Conflicts of the storage
  // (SaveConflictException) are not caught.
  bool TryLoad(std::optional<GameSaveData>& data);
  // Stamps SchemaVersion and LastSaveTimestamp on `data` and writes it. Throws
  // SaveRefusedException while blocked, for a shipment section this build cannot carry, or for
  // a text above the read limit that no load could take back (TooLargeReason; nothing
  // written); a SaveConflictException from the storage blocks every later save and is
  // rethrown; other storage errors are rethrown and block nothing.
  void Save(GameSaveData& data);
  // Removes the key's files and checks that none is left. On any failure saving stays blocked
  // for the rest of the session and the error is rethrown.
  void DeleteSave();

 private:
  enum class Outcome { Loaded, Unreadable, ShipmentRefused, VersionRefused };

  // Parses, checks, migrates and prepares one text, which it lets go once parsed; a shipment
  // refusal sets loadBlockedReason.
  Outcome Attempt(std::optional<std::string>& text, GameSaveData& data);
  void FillMissingSections(GameSaveData& data) const;
  void SanitiseFleet(FleetSaveData& fleet) const;
  bool IsUnknownUnit(const std::optional<std::string>& unitId) const;
  bool HasRecoveryFiles() const;
  // The backup, the last good copy, kept for good beside the save: a repaired save that loads
  // clean at the next start would replace it. How a log line names the copy; none when there
  // is none (no backup, or the storage keeps no copies), with an error logged when it failed.
  std::optional<std::string> KeepGoodCopy();

  ISaveStorage* storage;
  const GameDatabase* database;
  const GameClock* clock;
  std::string saveKey;
  std::optional<std::string> deleteFailureReason;
  std::optional<std::string> loadBlockedReason;
  // The last TryLoad succeeded.
  bool loaded = false;
  bool loadedFromBackup = false;
  bool keepBackup = false;
  // Of the last Attempt: a migration, and each warning its repairs logged.
  int repairs = 0;
  // The buffer every save's text is written into: a late-game save is over a megabyte, and a
  // fresh one each time is paged in and given back to the system again on every save.
  std::string saveText;
};

}  // namespace QuarnHalvane::Session
