#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/argument_error.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// The stored setting (settings.json, whole megabytes) that bounds every file the game reads:
// saves, settings and game data. A save above it is neither read nor written.
inline constexpr const char* MaxFileMegabytesSetting = "quarn.files.maxMegabytes";

// An input/output failure of the save files, with the operating system's errno (0 when the
// failure is not one of the system's).
class SaveIoException : public std::runtime_error {
 public:
  explicit SaveIoException(const std::string& message, int osError = 0)
      : std::runtime_error(message), osError(osError) {}
  int OsError() const { return osError; }

 private:
  int osError;
};

// The save files are not the ones this writer last saw, or another writer holds them. The
// files are left as they are.
class SaveConflictException : public SaveIoException {
 public:
  static constexpr const char* DefaultMessage =
      "Profil başka bir yazıcı tarafından değiştirildi veya kullanılıyor. Mevcut dosyalar korunuyor; "
      "profili yeniden yükleyin.";
  SaveConflictException() : SaveIoException(DefaultMessage) {}
  explicit SaveConflictException(const std::string& message) : SaveIoException(message) {}
};

// A deletion of the key was started and not finished; loads and saves stay blocked until a
// deletion completes. A conflict, so that a handler for conflicts catches it too.
class SaveDeletionPendingException : public SaveConflictException {
 public:
  static constexpr const char* Message =
      "Profil silme tamamlanmamış olabilir. Kalan kayıtlar korunuyor; otomatik yükleme ve kaydetme "
      "durduruldu.";
  SaveDeletionPendingException() : SaveConflictException(Message) {}
};

// A save key that cannot name a save file: empty, or one that could leave the save folder.
// Its ParamName() is always "key".
class SaveKeyArgumentError : public Engine::ArgumentError {
 public:
  explicit SaveKeyArgumentError(const std::string& message)
      : Engine::ArgumentError("key", message, Engine::ParamNameNote::None) {}
};

// One JSON text per save key. Implementations move whole texts and know nothing of their
// content.
class ISaveStorage {
 public:
  virtual ~ISaveStorage() = default;
  // The current file of the key exists.
  virtual bool Exists(std::string_view key) const = 0;
  // The current text; none when there is none or it cannot be read.
  virtual std::optional<std::string> Read(std::string_view key) = 0;
  // The backup text; none when there is none or it cannot be read.
  virtual std::optional<std::string> ReadBackup(std::string_view key) = 0;
  // Replaces the current text, keeping the previous one as the backup.
  virtual void Write(std::string_view key, std::string_view json) = 0;
  // Removes every file of the key.
  virtual void Delete(std::string_view key) = 0;
  // How a log line names the current text of the key, or its backup.
  virtual std::string Describe(std::string_view key, bool backup) const {
    return "'" + std::string(key) + (backup ? "' (backup)" : "'");
  }
};

class ISaveDeletionState {
 public:
  virtual ~ISaveDeletionState() = default;
  // The player-facing reason why an unfinished deletion blocks the key, or none.
  virtual std::optional<std::string> DeletionBlockReason(std::string_view key) const = 0;
};

class ISaveRecoveryStorage {
 public:
  virtual ~ISaveRecoveryStorage() = default;
  // Any file of the key exists (current, backup, temporary) or a deletion is pending.
  virtual bool HasRecoveryFiles(std::string_view key) const = 0;
  // The next Write of the key must not overwrite the backup (the save service asks before
  // every write while the backup is to be kept).
  virtual void PreserveBackupOnNextWrite(std::string_view key) = 0;
  // Moves aside, each with a warning, whatever stands where a file of the key belongs but can
  // be none, so that it never blocks loading or saving. Never throws but for a conflict.
  virtual void SetStraysAside(std::string_view) {}
  // Keeps the backup of the key for good under a dated name of its own beside it, keeping the
  // newest few such copies. How a log line names the copy (the newest one already, when it holds
  // the same bytes); none when there is no backup. Throws SaveIoException and conflicts.
  virtual std::optional<std::string> KeepBackupCopy(std::string_view) { return std::nullopt; }
};

}  // namespace QuarnHalvane::Session
