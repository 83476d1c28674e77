#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_system.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// Save texts as files in a folder of the data folder. A write goes to a temporary file that is
// renamed over the current one after the current one was linked as the backup (copied where
// the file system has no hard links), so a crash leaves either the old or the new text current. A profile is never
// written by a writer that has not seen its files: a gate per file in this process, an exclusive lock file between
// processes, and fingerprints of the files as this instance last saw or wrote them. An
// interrupted deletion leaves a marker that blocks loading and saving until it is finished.
class FileSaveStorage final : public ISaveStorage, public ISaveDeletionState, public ISaveRecoveryStorage {
 public:
  static constexpr std::string_view MainExtension = ".json";
  static constexpr std::string_view BackupExtension = ".json.bak";
  static constexpr std::string_view TempExtension = ".json.tmp";
  // The backup being replaced; a crash may leave it, and the next write discards it.
  static constexpr std::string_view BackupTempExtension = ".json.bak.tmp";
  static constexpr std::string_view DeleteExtension = ".json.delete-pending";
  static constexpr std::string_view LockSuffix = ".writer-lock";
  // An entry that stands in the place of a save's file but cannot be used as one (a lone
  // temporary file that is not a save, a folder in the place of a temporary file, a writer lock
  // that is not a plain file, a deletion marker that is not valid) is renamed to its own name
  // followed by this and the time in ticks, so that nothing is ever deleted unseen.
  static constexpr std::string_view SetAsideInfix = ".unreadable-";
  // The backup kept for good when a repaired save would replace it: the key followed by this,
  // the UTC time as "YYYYMMDD-HHMMSS" (and "-N" for a second copy in one second), and ".json".
  static constexpr std::string_view KeptCopyInfix = ".good-";
  static constexpr std::size_t KeptCopies = 3;
  static constexpr std::size_t MaxMarkerBytes = 1024;

  // The data folder joined with the subfolder (the data folder itself when it is empty).
  // Creates nothing on disk. Throws SaveIoException when there is no data folder.
  explicit FileSaveStorage(std::string_view subfolder);

  const std::string& RootPath() const { return root; }

  // Reading. Read also recovers from a lone temporary file left by an interrupted first write:
  // one holding a JSON object becomes the current file, any other is set aside and the key
  // starts empty. Both throw SaveConflictException (and SaveDeletionPendingException). Only
  // plain files within FileSystem::MaxReadBytes are read: a link, a FIFO, a device, a file that
  // is too large, or any file under a save folder that is itself a link, is logged and reads
  // as nothing (while Exists and HasRecoveryFiles still count it).
  bool Exists(std::string_view key) const override;
  std::optional<std::string> Read(std::string_view key) override;
  std::optional<std::string> ReadBackup(std::string_view key) override;

  // Writing. Throw SaveConflictException, SaveDeletionPendingException, or SaveIoException
  // for a failure of the files (also when another process holds the lock file, or the save
  // folder is a link). Both the backup and the current file are replaced whole (temporary
  // file, flush, a second name for the previous current file, renames, one folder flush), so
  // neither is ever torn, and a failed write leaves both as they were and no temporary file.
  void Write(std::string_view key, std::string_view json) override;
  void Delete(std::string_view key) override;
  // The path of the file, in quotes.
  std::string Describe(std::string_view key, bool backup) const override;
  // Moves the current file of `key`, exactly as this instance last read it, to the current
  // file of `asideKey`, which must have no files. The backup of `key` stays, so a later write
  // of `key` does not copy the moved text over it. Throws as Write does.
  void MoveCurrentAside(std::string_view key, std::string_view asideKey);
  // Moves the backup of `key` (a plain file) to the current file of `asideKey`, which must have
  // no files; false, with nothing moved, when the backup is no plain file. Throws as Write does.
  bool MoveBackupAside(std::string_view key, std::string_view asideKey);

  // Under the key's writer lock, so never while another process holds it: a folder, link or
  // FIFO in the place of a temporary file, a writer lock that is not a plain file, and a
  // deletion marker that MarkerIsValid refuses. A failure to move one is logged, and the entry
  // then refuses as it would have.
  void SetStraysAside(std::string_view key) override;
  // The copy is a second name of the backup file (a flushed copy where the file system has no
  // hard links); copies beyond the newest KeptCopies are removed.
  std::optional<std::string> KeepBackupCopy(std::string_view key) override;
  // The kept copies of the key, oldest first, as file names in the save folder.
  std::vector<std::string> KeptCopyNames(std::string_view key) const;

  std::optional<std::string> DeletionBlockReason(std::string_view key) const override;
  bool HasRecoveryFiles(std::string_view key) const override;
  void PreserveBackupOnNextWrite(std::string_view key) override;

  // Files of a key. Every key is checked: SaveKeyArgumentError for an empty key ("A save key
  // is required.") and for one with "/", "\", "..", a NUL or a leading ".".
  std::filesystem::path PathFor(std::string_view key, std::string_view extension) const;
  // "-|-|-" style: Base64 SHA-256 of the current, backup and temporary file, "-" for a missing
  // file and "?" for one that exists but cannot be read. A file is hashed again only when its
  // stamp differs from the one it had when this instance last hashed or wrote it.
  std::string Fingerprint(std::string_view key) const;
  // Base64 SHA-256 of the text's bytes.
  static std::string Digest(std::string_view text);
  // Now in 100-nanosecond units since 0001-01-01 UTC, as set-aside copies of saves are named.
  static int64_t UtcTicksNow();
  // Forgets the gate of every file, as a new process starts (tests, between cases); an
  // operation holding a gate keeps it to the end.
  static void ResetGates();

 private:
  struct Observation {
    std::string Files;
    int64_t Epoch = 0;
  };
  // A file's fingerprint part, and the file's stamp when the part was taken. A stamp taken
  // too soon after the file changed may not change with a later write (see Settled): such a
  // part holds the bytes it names, and counts only while the file still holds them.
  struct KnownPart {
    Engine::FileStamp stamp;
    std::string part;
    std::shared_ptr<const std::string> unsettledBytes;
    // When (steady clock) the file was last read and found to hold unsettledBytes; 0 while never.
    int64_t comparedAtNs = 0;
  };
  class Scope;

  Scope EnterGate(std::string_view key) const;
  void Observe(std::string_view key, const Scope& scope, bool writing);
  // `files` is the fingerprint the mutation left when it is known from the bytes it wrote.
  void RecordOwnMutation(std::string_view key, const Scope& scope, std::optional<std::string> files = std::nullopt);
  std::string FilePart(const std::filesystem::path& path) const;
  // The part kept for the file while it has the stamp of `status`; an unsettled one only
  // when `content`, the file's bytes as just read, are the bytes it names.
  std::optional<std::string> KnownPartOf(const std::filesystem::path& path, const Engine::StatusResult& status,
                                         const std::string* content = nullptr) const;
  // The unsettled part kept for the file at the stamp of `status`, when the file still holds
  // its bytes; read and compared instead of hashed.
  std::optional<std::string> UnsettledPartOf(const std::filesystem::path& path,
                                             const Engine::StatusResult& status) const;
  // The part of a file this instance has just written with `bytes`, without reading it back;
  // `known` is the part of those bytes when it is known already.
  std::string WrittenPart(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes,
                          std::optional<std::string> known = std::nullopt) const;
  void KeepPart(const std::filesystem::path& path, const Engine::StatusResult& status, int64_t takenAtNs,
                const std::string& part, std::shared_ptr<const std::string> bytes = nullptr,
                int64_t comparedAtNs = 0) const;
  // The unsettled bytes kept for the file, when it was read and found to hold them at or after
  // `sinceNs` and still has the stamp of `status`; nullptr otherwise.
  std::shared_ptr<const std::string> ComparedBytesOf(const std::filesystem::path& path,
                                                     const Engine::StatusResult& status, int64_t sinceNs,
                                                     std::string& part) const;
  void ThrowIfDeletionPending(std::string_view key) const;
  std::optional<std::string> ReadFileLogged(const std::filesystem::path& path) const;
  std::optional<std::string> RecoverLoneTemporary(std::string_view key, const Scope& scope);
  // Returns the fingerprint the write left.
  // `observedAtNs`: when (steady clock) the Observe before it began.
  std::string WriteFiles(std::string_view key, std::string_view json, int64_t observedAtNs);
  // Why the save folder cannot be used (a link, not a folder), or nothing; a missing one is fine.
  std::optional<std::string> FolderProblem() const;
  void ThrowIfFolderUnusable() const;
  // Creates the save folder when missing; throws when it is not a plain folder.
  void PrepareFolder() const;
  void DeleteFiles(std::string_view key);
  void PrepareDeletion(std::string_view key);
  bool MarkerIsValid(std::string_view key) const;
  // Renames the entry to a free name of its own with SetAsideInfix, saying why; false when the
  // rename failed (logged).
  bool SetEntryAside(const std::filesystem::path& path, std::string_view what);
  // A writer lock that is not a plain file, renamed aside under the save folder's own lock, so
  // that two games never both move one and each take a lock file of its own.
  bool SetStrayLockAside(const std::filesystem::path& lockFile);
  std::string DeletionTarget(std::string_view key) const;

  std::string root;
  mutable std::mutex recoveredKeysLock;
  std::set<std::string> recoveredKeys;
  // Backups found to be folders, said once each.
  std::set<std::string> backupFolderWarned;
  mutable std::mutex observationLock;
  std::map<std::string, Observation> observed;
  // By file path. An entry is used only while the file's stamp is the one it records; it is
  // never held together with the other locks.
  mutable std::mutex knownPartsLock;
  mutable std::map<std::string, KnownPart> knownParts;
};

}  // namespace QuarnHalvane::Session
