#include "session/file_save_storage.h"

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <future>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/crypto/base64.h"
#include "engine/crypto/guid.h"
#include "engine/crypto/sha256.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_lock.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

constexpr std::string_view LogContext = "FileSaveStorage";
constexpr std::string_view MissingPart = "-";
constexpr std::string_view UnreadablePart = "?";
constexpr std::string_view MarkerFormat = "1";
constexpr size_t MarkerFields = 7;

// One per current-file path in the process, kept until ResetGates. The mutex is recursive so that a
// second entry from the thread that already holds it is seen (through Busy) and refused
// instead of deadlocking.
struct ProfileGate {
  std::recursive_mutex Mutex;
  bool Busy = false;
  int64_t Epoch = 0;
};

std::mutex gatesLock;
std::map<std::string, std::shared_ptr<ProfileGate>>& Gates() {
  static std::map<std::string, std::shared_ptr<ProfileGate>> gates;
  return gates;
}

[[noreturn]] void ThrowIo(const Engine::IoResult& result) { throw SaveIoException(result.error, result.osError); }

void Check(const Engine::IoResult& result) {
  if (!result.ok) ThrowIo(result);
}

// Save files are plain files in the save folder: never a link, a FIFO or a device.
constexpr Engine::ReadOptions SaveFileRead{Engine::LinkPolicy::Refuse, 0};

// A file changed again within one tick of the file system's clock may keep its stamp, so a part is
// kept only for a stamp clearly older than the moment the stamp was taken: 10 ms is more than the
// tick of any kernel's clock, and stamps in whole seconds come from file systems that keep only
// (even) seconds.
bool Settled(const Engine::FileStamp& stamp, int64_t takenAtNs) {
  constexpr int64_t NsPerSecond = 1'000'000'000;
  const bool wholeSeconds = stamp.modifiedNs % NsPerSecond == 0 && stamp.changedNs % NsPerSecond == 0;
  const int64_t margin = wholeSeconds ? 2 * NsPerSecond + 10'000'000 : 10'000'000;
  return std::max(stamp.modifiedNs, stamp.changedNs) < takenAtNs - margin;
}

// On the clock the file system stamps files with.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// On a clock that never goes back, for telling which checks came after which.
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A failure of the system's that leaves a write's temporary file behind; EEXIST means the
// file was someone else's.
void RemoveUnlessForeign(const Engine::IoResult& result, const std::filesystem::path& path) {
  if (!result.ok && result.osError != EEXIST) Engine::FileSystem::DeleteFile(path);
}

// What is at the path; a failure to find out is an I/O error, never taken for "missing".
Engine::FileKind KindOf(const std::filesystem::path& path) {
  Engine::StatusResult status = Engine::FileSystem::Status(path);
  Check(status);
  return status.kind;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The current file linked as the backup's temporary file, when it is still the file whose
// bytes were taken as the previous text (a link changes only its entry's stamp); otherwise, or
// where the file system has no hard links, a failure that the caller answers with a copy.
Engine::IoResult LinkPrevious(const std::filesystem::path& current, const std::filesystem::path& backupTemp,
                              const Engine::FileStamp& read) {
  Engine::IoResult linked = Engine::FileSystem::LinkFile(current, backupTemp);
  if (!linked.ok) return linked;
  const Engine::StatusResult now = Engine::FileSystem::Status(backupTemp);
  const bool same = now.ok && now.kind == Engine::FileKind::File && now.stamp.device == read.device &&
                    now.stamp.inode == read.inode && now.stamp.size == read.size &&
                    now.stamp.modifiedNs == read.modifiedNs;
  if (same) return linked;
  Engine::FileSystem::DeleteFile(backupTemp);
  Engine::IoResult changed;
  changed.osError = ESTALE;
  changed.error = fmt::format("'{}' changed after it was read", current.native());
  return changed;
}

}  // namespace

void FileSaveStorage::ResetGates() {
  std::lock_guard<std::mutex> hold(gatesLock);
  Gates().clear();
}

int64_t FileSaveStorage::UtcTicksNow() {
  constexpr int64_t UnixEpochTicks = 621355968000000000;
  const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
  return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix).count() / 100;
}

// Holds one gate for an operation and lets go of it on every way out.
class FileSaveStorage::Scope {
 public:
  explicit Scope(std::shared_ptr<ProfileGate> gate) : gate(std::move(gate)) {}
  Scope(Scope&& other) noexcept : gate(std::move(other.gate)) {}
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  Scope& operator=(Scope&&) = delete;
  ~Scope() {
    if (!gate) return;
    gate->Busy = false;
    gate->Mutex.unlock();
  }
  ProfileGate& Gate() const { return *gate; }

 private:
  std::shared_ptr<ProfileGate> gate;
};

FileSaveStorage::FileSaveStorage(std::string_view subfolder) {
  const std::filesystem::path folder = Engine::DataFolder::Path();
  // Without a data folder the saves would land in whatever folder the game was started from.
  if (folder.empty()) throw SaveIoException("No data folder is available, so saves cannot be stored.");
  std::filesystem::path path = subfolder.empty() ? folder : folder / std::filesystem::path(subfolder);
  root = std::filesystem::absolute(path).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
}

std::filesystem::path FileSaveStorage::PathFor(std::string_view key, std::string_view extension) const {
  if (key.empty()) throw SaveKeyArgumentError("A save key is required.");
  // Keys become file names: nothing may lead out of the save folder or hide a file.
  if (key.find('/') != std::string_view::npos || key.find('\\') != std::string_view::npos ||
      key.find("..") != std::string_view::npos || key.find('\0') != std::string_view::npos || key.front() == '.')
    throw SaveKeyArgumentError("A save key must not contain \"/\", \"\\\", \"..\" or NUL, nor begin with \".\".");
  std::string name(key);
  name += extension;
  return std::filesystem::path(root) / name;
}

std::string FileSaveStorage::Digest(std::string_view text) { return Engine::Sha256::Base64(text); }

std::string FileSaveStorage::Fingerprint(std::string_view key) const {
  const std::filesystem::path current = PathFor(key, MainExtension);
  const std::filesystem::path backup = PathFor(key, BackupExtension);
  if (FolderProblem()) return fmt::format("{0}|{0}|{0}", UnreadablePart);
  // Saves that follow each other closely leave both files to be read back and compared: the
  // backup is read beside the current file.
  bool bothUnsettled = false;
  {
    std::lock_guard<std::mutex> hold(knownPartsLock);
    const auto unsettled = [&](const std::filesystem::path& path) {
      auto found = knownParts.find(path.string());
      return found != knownParts.end() && found->second.unsettledBytes != nullptr;
    };
    bothUnsettled = unsettled(current) && unsettled(backup);
  }
  std::future<std::string> backupPart =
      std::async(bothUnsettled ? std::launch::async : std::launch::deferred, [&] { return FilePart(backup); });
  std::string currentPart = FilePart(current);
  return fmt::format("{}|{}|{}", currentPart, backupPart.get(), FilePart(PathFor(key, TempExtension)));
}

// Hashed in pieces: a file too large to load still has a fingerprint, so a change to it is seen.
std::string FileSaveStorage::FilePart(const std::filesystem::path& path) const {
  const int64_t takenAtNs = NowNs();
  const Engine::StatusResult status = Engine::FileSystem::Status(path);
  if (std::optional<std::string> known = KnownPartOf(path, status)) return std::move(*known);
  if (std::optional<std::string> unsettled = UnsettledPartOf(path, status)) return std::move(*unsettled);
  Engine::Sha256Hasher hasher;
  const Engine::IoResult read = Engine::FileSystem::ReadEach(path, {Engine::LinkPolicy::Refuse, UINT64_MAX},
                                                             [&](std::string_view piece) { hasher.Update(piece); });
  std::string part(read.NotFound() ? MissingPart : UnreadablePart);
  if (read.ok) {
    const Engine::Sha256Digest digest = hasher.Finish();
    part = Engine::Base64Encode(std::span<const uint8_t>(digest.data(), digest.size()));
  }
  KeepPart(path, read.ok ? status : Engine::StatusResult{}, takenAtNs, part);
  return part;
}

std::optional<std::string> FileSaveStorage::KnownPartOf(const std::filesystem::path& path,
                                                        const Engine::StatusResult& status,
                                                        const std::string* content) const {
  if (!status.ok || status.kind != Engine::FileKind::File) return std::nullopt;
  std::lock_guard<std::mutex> hold(knownPartsLock);
  auto found = knownParts.find(path.string());
  if (found == knownParts.end() || found->second.stamp != status.stamp) return std::nullopt;
  const KnownPart& known = found->second;
  if (known.unsettledBytes && (content == nullptr || *content != *known.unsettledBytes)) return std::nullopt;
  return known.part;
}

// Reading the file and comparing it with the bytes written costs a fraction of hashing it, and
// tells the same: whether the file holds what the part names.
std::optional<std::string> FileSaveStorage::UnsettledPartOf(const std::filesystem::path& path,
                                                            const Engine::StatusResult& status) const {
  if (!status.ok || status.kind != Engine::FileKind::File) return std::nullopt;
  const int64_t takenAtNs = NowNs();
  KnownPart known;
  {
    std::lock_guard<std::mutex> hold(knownPartsLock);
    auto found = knownParts.find(path.string());
    if (found == knownParts.end() || found->second.stamp != status.stamp || !found->second.unsettledBytes)
      return std::nullopt;
    known = found->second;
  }
  const std::string& expected = *known.unsettledBytes;
  const int64_t comparedAtNs = SteadyNs();
  std::size_t at = 0;
  bool same = true;
  const Engine::IoResult read =
      Engine::FileSystem::ReadEach(path, {Engine::LinkPolicy::Refuse, UINT64_MAX}, [&](std::string_view piece) {
        same = same && piece.size() <= expected.size() - at && expected.compare(at, piece.size(), piece) == 0;
        at += piece.size();
      });
  if (!read.ok || !same || at != expected.size()) return std::nullopt;
  // The stamp must have held throughout, as for a hash taken in pieces.
  const Engine::StatusResult after = Engine::FileSystem::Status(path);
  if (!after.ok || after.stamp != status.stamp) return std::nullopt;
  KeepPart(path, status, takenAtNs, known.part, known.unsettledBytes, comparedAtNs);
  return known.part;
}

std::string FileSaveStorage::WrittenPart(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes,
                                         std::optional<std::string> known) const {
  const int64_t takenAtNs = NowNs();
  const Engine::StatusResult status = Engine::FileSystem::Status(path);
  // Something else in its place already: that is what counts.
  if (!status.ok || status.kind != Engine::FileKind::File || status.stamp.size != bytes->size()) return FilePart(path);
  std::string part = known ? std::move(*known) : Digest(*bytes);
  KeepPart(path, status, takenAtNs, part, std::move(bytes));
  return part;
}

std::shared_ptr<const std::string> FileSaveStorage::ComparedBytesOf(const std::filesystem::path& path,
                                                                    const Engine::StatusResult& status, int64_t sinceNs,
                                                                    std::string& part) const {
  if (!status.ok || status.kind != Engine::FileKind::File) return nullptr;
  std::lock_guard<std::mutex> hold(knownPartsLock);
  auto found = knownParts.find(path.string());
  if (found == knownParts.end() || found->second.stamp != status.stamp || !found->second.unsettledBytes ||
      found->second.comparedAtNs < sinceNs)
    return nullptr;
  part = found->second.part;
  return found->second.unsettledBytes;
}

void FileSaveStorage::KeepPart(const std::filesystem::path& path, const Engine::StatusResult& status, int64_t takenAtNs,
                               const std::string& part, std::shared_ptr<const std::string> bytes,
                               int64_t comparedAtNs) const {
  // Bytes are kept only for a file of a size that saves have; a larger one is hashed again.
  constexpr std::size_t MaxUnsettledBytes = std::size_t{8} << 20;
  std::lock_guard<std::mutex> hold(knownPartsLock);
  const bool file = status.ok && status.kind == Engine::FileKind::File;
  if (file && Settled(status.stamp, takenAtNs)) {
    knownParts[path.string()] = KnownPart{status.stamp, part, nullptr, 0};
  } else if (file && bytes && bytes->size() == status.stamp.size && bytes->size() <= MaxUnsettledBytes) {
    knownParts[path.string()] = KnownPart{status.stamp, part, std::move(bytes), comparedAtNs};
  } else {
    knownParts.erase(path.string());
  }
}

std::optional<std::string> FileSaveStorage::FolderProblem() const {
  const Engine::StatusResult status = Engine::FileSystem::Status(root);
  if (!status.ok) return status.error;
  switch (status.kind) {
    case Engine::FileKind::Missing:
    case Engine::FileKind::Folder:
      return std::nullopt;
    case Engine::FileKind::Symlink:
      return fmt::format("the save folder '{}' is a symbolic link; saves are never read or written through one", root);
    default:
      return fmt::format("the save folder '{}' is not a folder", root);
  }
}

void FileSaveStorage::ThrowIfFolderUnusable() const {
  if (std::optional<std::string> problem = FolderProblem()) throw SaveIoException(*problem, ENOTDIR);
}

std::string FileSaveStorage::DeletionTarget(std::string_view key) const {
  return Digest(PathFor(key, MainExtension).string());
}

FileSaveStorage::Scope FileSaveStorage::EnterGate(std::string_view key) const {
  const std::string path = PathFor(key, MainExtension).string();
  std::shared_ptr<ProfileGate> gate;
  {
    std::lock_guard<std::mutex> hold(gatesLock);
    auto& slot = Gates()[path];
    if (!slot) slot = std::make_shared<ProfileGate>();
    gate = slot;
  }
  if (!gate->Mutex.try_lock()) throw SaveConflictException();
  if (gate->Busy) {
    gate->Mutex.unlock();
    throw SaveConflictException();
  }
  gate->Busy = true;
  return Scope(std::move(gate));
}

void FileSaveStorage::Observe(std::string_view key, const Scope& scope, bool writing) {
  const std::string files = Fingerprint(key);
  const std::string path = PathFor(key, MainExtension).string();
  std::lock_guard<std::mutex> hold(observationLock);
  auto found = observed.find(path);
  if (found != observed.end()) {
    if (found->second.Epoch != scope.Gate().Epoch || found->second.Files != files) throw SaveConflictException();
    return;
  }
  // Never write over files this instance has not seen.
  if (writing && files != "-|-|-") throw SaveConflictException();
  observed[path] = Observation{files, scope.Gate().Epoch};
}

void FileSaveStorage::RecordOwnMutation(std::string_view key, const Scope& scope, std::optional<std::string> files) {
  scope.Gate().Epoch += 1;
  if (!files) files = Fingerprint(key);
  std::lock_guard<std::mutex> hold(observationLock);
  observed[PathFor(key, MainExtension).string()] = Observation{std::move(*files), scope.Gate().Epoch};
}

// Whatever stands at a file's place counts, a link or a FIFO too; so does a place that cannot be
// looked at, and a save folder that is not one.
bool FileSaveStorage::Exists(std::string_view key) const {
  const std::filesystem::path current = PathFor(key, MainExtension);
  if (FolderProblem()) return true;
  const Engine::StatusResult status = Engine::FileSystem::Status(current);
  return !status.ok || status.kind != Engine::FileKind::Missing;
}

bool FileSaveStorage::HasRecoveryFiles(std::string_view key) const {
  for (std::string_view extension : {MainExtension, BackupExtension, TempExtension}) {
    const std::filesystem::path path = PathFor(key, extension);
    if (FolderProblem()) return true;
    const Engine::StatusResult status = Engine::FileSystem::Status(path);
    if (!status.ok || status.kind != Engine::FileKind::Missing) return true;
  }
  return DeletionBlockReason(key).has_value();
}

std::optional<std::string> FileSaveStorage::DeletionBlockReason(std::string_view key) const {
  const std::filesystem::path marker = PathFor(key, DeleteExtension);
  // Nothing is looked at through a save folder that is a link; reading and writing refuse it.
  if (FolderProblem()) return std::nullopt;
  const Engine::StatusResult status = Engine::FileSystem::Status(marker);
  if (status.ok && status.kind == Engine::FileKind::Missing) return std::nullopt;
  // No marker can stand at a path the system refuses as too long; the reads and writes say so.
  if (!status.ok && status.osError == ENAMETOOLONG) return std::nullopt;
  // A marker whose attributes cannot be read blocks as well: it may be one.
  return std::string(SaveDeletionPendingException::Message);
}

void FileSaveStorage::ThrowIfDeletionPending(std::string_view key) const {
  if (DeletionBlockReason(key)) throw SaveDeletionPendingException();
}

std::optional<std::string> FileSaveStorage::ReadFileLogged(const std::filesystem::path& path) const {
  if (std::optional<std::string> problem = FolderProblem()) {
    Engine::Log::Error(fmt::format("[FileSaveStorage] Failed to read '{}': {}", path.native(), *problem), LogContext);
    return std::nullopt;
  }
  Engine::FileReadResult read = Engine::FileSystem::ReadFile(path, SaveFileRead);
  if (read.ok) return std::move(read.bytes);
  if (read.NotFound()) return std::nullopt;
  // Above the limit, a player with a very large colony raises it there.
  const std::string limit =
      read.osError == EFBIG ? fmt::format(" (the limit is the setting '{}' in settings.json)", MaxFileMegabytesSetting)
                            : std::string();
  Engine::Log::Error(fmt::format("[FileSaveStorage] Failed to read '{}': {}{}", path.native(), read.error, limit),
                     LogContext);
  return std::nullopt;
}

std::optional<std::string> FileSaveStorage::Read(std::string_view key) {
  Scope scope = EnterGate(key);
  ThrowIfDeletionPending(key);
  Observe(key, scope, false);
  std::optional<std::string> text = ReadFileLogged(PathFor(key, MainExtension));
  if (!text && !FolderProblem()) text = RecoverLoneTemporary(key, scope);
  ThrowIfDeletionPending(key);
  return text;
}

std::optional<std::string> FileSaveStorage::ReadBackup(std::string_view key) {
  Scope scope = EnterGate(key);
  ThrowIfDeletionPending(key);
  Observe(key, scope, false);
  std::optional<std::string> text = ReadFileLogged(PathFor(key, BackupExtension));
  ThrowIfDeletionPending(key);
  return text;
}

// A crash during the very first write of a key leaves only its temporary file. Left alone it
// would count as a save that cannot be loaded and block saving for good. The text can only be
// checked to be a JSON object here; whether it migrates is the loader's question once it is
// the current file (and a failure there still blocks saving, with the file kept).
std::optional<std::string> FileSaveStorage::RecoverLoneTemporary(std::string_view key, const Scope& scope) {
  const std::filesystem::path current = PathFor(key, MainExtension);
  const std::filesystem::path backup = PathFor(key, BackupExtension);
  const std::filesystem::path temp = PathFor(key, TempExtension);
  // A place that cannot be looked at is no lone temporary file: the key then reads as damaged.
  auto kind = [](const std::filesystem::path& path) {
    const Engine::StatusResult status = Engine::FileSystem::Status(path);
    return status.ok ? status.kind : Engine::FileKind::Other;
  };
  auto lone = [&] {
    return kind(current) == Engine::FileKind::Missing && kind(backup) == Engine::FileKind::Missing &&
           kind(temp) == Engine::FileKind::File;
  };
  if (!lone()) return std::nullopt;
  // The temporary file may be another process's first write in progress: only the holder of
  // the writer lock may touch it. Without the lock the key reads as empty and nothing moves.
  Engine::FileLockResult locked = Engine::FileLock::TryAcquire(current.string() + std::string(LockSuffix));
  if (!locked.ok || !lone()) return std::nullopt;

  // Too large or not a plain file: it stays where it is, and the key counts as damaged.
  std::optional<std::string> text = ReadFileLogged(temp);
  if (!text) return std::nullopt;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(*text);
  std::optional<std::string> result;
  try {
    if (parsed.ok && parsed.Value.IsObject()) {
      Check(Engine::FileSystem::RenameFile(temp, current));
      Check(Engine::FileSystem::SyncFolder(root));
      Engine::Log::Warning(fmt::format("[FileSaveStorage] Recovered '{}' from the temporary file left by an "
                                       "interrupted first write.",
                                       current.native()),
                           LogContext);
      result = std::move(text);
    } else {
      std::filesystem::path aside;
      for (int64_t ticks = UtcTicksNow();; ++ticks) {
        aside = temp.string() + std::string(SetAsideInfix) + std::to_string(ticks);
        if (KindOf(aside) == Engine::FileKind::Missing) break;
      }
      Check(Engine::FileSystem::RenameFile(temp, aside));
      Check(Engine::FileSystem::SyncFolder(root));
      Engine::Log::Warning(
          fmt::format("[FileSaveStorage] The temporary file '{}' left by an interrupted first "
                      "write is not a save ({}); set it aside as '{}' and starting afresh.",
                      temp.native(), parsed.ok ? "not a JSON object" : parsed.error.Message, aside.native()),
          LogContext);
    }
  } catch (...) {
    RecordOwnMutation(key, scope);
    throw;
  }
  RecordOwnMutation(key, scope);
  return result;
}

void FileSaveStorage::PreserveBackupOnNextWrite(std::string_view key) {
  Scope scope = EnterGate(key);
  ThrowIfDeletionPending(key);
  Observe(key, scope, false);
  std::lock_guard<std::mutex> hold(recoveredKeysLock);
  recoveredKeys.insert(PathFor(key, MainExtension).string());
}

namespace {

// The writer lock of a key; another holder is an I/O error.
Engine::FileLock TakeWriterLock(const std::filesystem::path& current) {
  Engine::FileLockResult locked =
      Engine::FileLock::TryAcquire(current.string() + std::string(FileSaveStorage::LockSuffix));
  if (!locked.ok) ThrowIo(locked);
  return std::move(locked.lock);
}

}  // namespace

void FileSaveStorage::PrepareFolder() const {
  // Checked before it is created and after, so that no file is ever made through a link.
  ThrowIfFolderUnusable();
  Check(Engine::FileSystem::CreateFolders(root));
  ThrowIfFolderUnusable();
}

void FileSaveStorage::Write(std::string_view key, std::string_view json) {
  Scope scope = EnterGate(key);
  PrepareFolder();
  Engine::FileLock lock = TakeWriterLock(PathFor(key, MainExtension));
  ThrowIfDeletionPending(key);
  const int64_t observedAtNs = SteadyNs();
  Observe(key, scope, true);
  std::string files;
  try {
    files = WriteFiles(key, json, observedAtNs);
  } catch (...) {
    RecordOwnMutation(key, scope);
    throw;
  }
  RecordOwnMutation(key, scope, std::move(files));
}

std::string FileSaveStorage::WriteFiles(std::string_view key, std::string_view json, int64_t observedAtNs) {
  const std::filesystem::path current = PathFor(key, MainExtension);
  const std::filesystem::path backup = PathFor(key, BackupExtension);
  const std::filesystem::path temp = PathFor(key, TempExtension);
  const std::filesystem::path backupTemp = PathFor(key, BackupTempExtension);
  // The fingerprint of the new text (its digest, and its bytes while its stamp is too fresh to
  // tell a later change apart) is taken while the device flushes the files.
  struct WrittenText {
    std::string digest;
    std::shared_ptr<const std::string> bytes;
  };
  std::future<WrittenText> written = std::async(std::launch::async | std::launch::deferred, [json] {
    return WrittenText{Digest(json), std::make_shared<const std::string>(json)};
  });
  std::shared_ptr<const std::string> previous;
  std::optional<std::string> previousPart;
  bool marked;
  {
    std::lock_guard<std::mutex> hold(recoveredKeysLock);
    marked = recoveredKeys.count(current.string()) > 0;
  }
  // A folder in the backup's place cannot be replaced by a rename: the current text is still
  // written, without the backup step, rather than no progress kept at all.
  const bool backupIsFolder = KindOf(backup) == Engine::FileKind::Folder;
  if (backupIsFolder) {
    bool first;
    {
      std::lock_guard<std::mutex> hold(recoveredKeysLock);
      first = backupFolderWarned.insert(backup.string()).second;
    }
    if (first)
      Engine::Log::Warning(fmt::format("[FileSaveStorage] '{}' is a folder, not a save file; saves are written "
                                       "without a backup until it is moved away.",
                                       backup.native()),
                           LogContext);
  }
  Engine::StatusResult before;
  if (!marked && !backupIsFolder && KindOf(current) != Engine::FileKind::Missing) {
    // The previous text is only ever taken from a plain file, and the backup is replaced whole
    // like the current file, so a link in its place is replaced, not written through.
    // The part known of the current file names the bytes read when the file kept its stamp
    // throughout the read.
    before = Engine::FileSystem::Status(current);
    // A file the Observe just read and found to hold the bytes last written need not be read
    // again: while its stamp holds, those bytes are the previous text.
    std::string comparedPart;
    previous = ComparedBytesOf(current, before, observedAtNs, comparedPart);
    if (previous) {
      previousPart = std::move(comparedPart);
    } else {
      Engine::FileReadResult read = Engine::FileSystem::ReadFile(current, SaveFileRead);
      Check(read);
      previous = std::make_shared<const std::string>(std::move(read.bytes));
      previousPart = KnownPartOf(current, before, previous.get());
      const Engine::StatusResult after = Engine::FileSystem::Status(current);
      if (!after.ok || after.stamp != before.stamp) previousPart.reset();
    }
  }
  // The new text goes to a temporary file created new (one left by a crash may be read-only or
  // a link: it is replaced, never written through) and flushed. The backup is the previous
  // text, which is the current file's own bytes, flushed when they were written: a second name
  // for that file keeps it without writing or flushing anything but the folder. Only a file
  // system without hard links gets a flushed copy instead. The renames then put both in place,
  // each in one step, so the files are never torn and there is never a moment without a
  // current file; a failure leaves both files as they were and no temporary file.
  auto writeNew = [](const std::filesystem::path& path, std::string_view bytes) {
    const Engine::IoResult removed = Engine::FileSystem::DeleteFile(path);
    return removed.ok ? Engine::FileSystem::WriteFile(path, bytes, Engine::CreateMode::CreateNew) : removed;
  };
  // The rename below frees the replaced backup; without its cached pages, dropped while the
  // device flushes the new text, that takes little time.
  std::future<void> backupDropped;
  if (previous)
    backupDropped = std::async(std::launch::async | std::launch::deferred,
                               [&backup] { Engine::FileSystem::DropCachedContents(backup); });
  const Engine::IoResult wrote = writeNew(temp, json);
  if (backupDropped.valid()) backupDropped.get();
  RemoveUnlessForeign(wrote, temp);
  Check(wrote);
  // A write stopped between its two renames leaves the backup a second name of the current
  // file: it holds the previous text already (and a rename from one name of a file to another
  // would do nothing at all, leaving the temporary name behind).
  const Engine::StatusResult backupBefore = Engine::FileSystem::Status(backup);
  const bool replaceBackup =
      previous && !(backupBefore.ok && backupBefore.kind == Engine::FileKind::File &&
                    backupBefore.stamp.device == before.stamp.device && backupBefore.stamp.inode == before.stamp.inode);
  if (replaceBackup) {
    Engine::IoResult backupMade = Engine::FileSystem::DeleteFile(backupTemp);
    if (backupMade.ok) backupMade = LinkPrevious(current, backupTemp, before.stamp);
    if (!backupMade.ok && backupMade.osError != EEXIST) backupMade = writeNew(backupTemp, *previous);
    if (!backupMade.ok) {
      RemoveUnlessForeign(backupMade, backupTemp);
      Engine::FileSystem::DeleteFile(temp);
      ThrowIo(backupMade);
    }
  }
  // Renamed over, the replaced backup loses its last name, and freeing it takes this disk a
  // while (its blocks are discarded). Held across the renames, it is freed beside the save once
  // the folder is flushed, instead of within the rename.
  Engine::HeldFile replacedBackup = replaceBackup ? Engine::FileSystem::HoldFile(backup) : Engine::HeldFile();
  try {
    if (replaceBackup) {
      const Engine::IoResult renamed = Engine::FileSystem::RenameFile(backupTemp, backup);
      RemoveUnlessForeign(renamed, backupTemp);
      Check(renamed);
    }
    // One flush of the folder below makes both renames last: whichever of them a power cut
    // loses, the files hold the last or the previous text, each whole.
    Check(Engine::FileSystem::RenameFile(temp, current));
  } catch (...) {
    Engine::FileSystem::DeleteFile(temp);
    throw;
  }
  Check(Engine::FileSystem::SyncFolder(root));
  replacedBackup.LetGoElsewhere();
  {
    std::lock_guard<std::mutex> hold(recoveredKeysLock);
    recoveredKeys.erase(current.string());
  }
  // The files just written are known from their bytes; only a backup left as it was is looked at.
  WrittenText text = written.get();
  return fmt::format("{}|{}|{}", WrittenPart(current, std::move(text.bytes), std::move(text.digest)),
                     previous ? WrittenPart(backup, std::move(previous), std::move(previousPart)) : FilePart(backup),
                     FilePart(temp));
}

std::string FileSaveStorage::Describe(std::string_view key, bool backup) const {
  return "'" + PathFor(key, backup ? BackupExtension : MainExtension).string() + "'";
}

void FileSaveStorage::MoveCurrentAside(std::string_view key, std::string_view asideKey) {
  const std::filesystem::path current = PathFor(key, MainExtension);
  const std::filesystem::path aside = PathFor(asideKey, MainExtension);
  if (current == aside) throw SaveKeyArgumentError("A save cannot be set aside under its own key.");
  Scope scope = EnterGate(key);
  Scope asideScope = EnterGate(asideKey);
  PrepareFolder();
  Engine::FileLock lock = TakeWriterLock(current);
  Engine::FileLock asideLock = TakeWriterLock(aside);
  ThrowIfDeletionPending(key);
  ThrowIfDeletionPending(asideKey);
  // Only the text this instance read moves, and only onto a key without files.
  Observe(key, scope, true);
  Observe(asideKey, asideScope, true);
  auto record = [&] {
    RecordOwnMutation(key, scope);
    RecordOwnMutation(asideKey, asideScope);
  };
  try {
    if (KindOf(current) != Engine::FileKind::File)
      throw SaveIoException(fmt::format("'{}' is not a save file that can be set aside", current.native()));
    Check(Engine::FileSystem::RenameNoReplace(current, aside));
    Check(Engine::FileSystem::SyncFolder(root));
  } catch (...) {
    record();
    throw;
  }
  record();
}

void FileSaveStorage::Delete(std::string_view key) {
  Scope scope = EnterGate(key);
  PrepareFolder();
  Engine::FileLock lock = TakeWriterLock(PathFor(key, MainExtension));
  // A pending deletion does not stop Delete, so that an interrupted one can be finished.
  Observe(key, scope, false);
  try {
    DeleteFiles(key);
  } catch (...) {
    RecordOwnMutation(key, scope);
    throw;
  }
  RecordOwnMutation(key, scope);
}

void FileSaveStorage::DeleteFiles(std::string_view key) {
  PrepareDeletion(key);
  for (std::string_view extension :
       {MainExtension, TempExtension, BackupTempExtension, BackupExtension, DeleteExtension})
    Check(Engine::FileSystem::DeleteFile(PathFor(key, extension)));
  Check(Engine::FileSystem::SyncFolder(root));
  std::lock_guard<std::mutex> hold(recoveredKeysLock);
  recoveredKeys.erase(PathFor(key, MainExtension).string());
}

void FileSaveStorage::PrepareDeletion(std::string_view key) {
  if (!DeletionBlockReason(key)) {
    const std::string fields = fmt::format("{}|{}|{}|{}", MarkerFormat, Engine::Guid::NewGuid().ToString(),
                                           DeletionTarget(key), Fingerprint(key));
    Check(Engine::FileSystem::WriteFile(PathFor(key, DeleteExtension), fields + "|" + Digest(fields),
                                        Engine::CreateMode::CreateNew));
  }
  if (!MarkerIsValid(key)) throw SaveDeletionPendingException();
}

bool FileSaveStorage::MarkerIsValid(std::string_view key) const {
  const std::filesystem::path marker = PathFor(key, DeleteExtension);
  const Engine::StatusResult status = Engine::FileSystem::Status(marker);
  if (!status.ok || status.kind != Engine::FileKind::File) return false;
  const Engine::FileReadResult read =
      Engine::FileSystem::ReadFile(marker, {Engine::LinkPolicy::Refuse, MaxMarkerBytes});
  if (!read.ok || read.bytes.size() > MaxMarkerBytes) return false;
  const std::vector<std::string_view> fields = Split(read.bytes, '|');
  if (fields.size() != MarkerFields || fields[0] != MarkerFormat) return false;
  if (fields[1].size() != 32 || !Engine::Guid::Parse(fields[1])) return false;
  if (fields[2] != DeletionTarget(key)) return false;
  const std::string_view signedPart = std::string_view(read.bytes).substr(0, read.bytes.rfind('|'));
  if (fields[6] != Digest(signedPart)) return false;
  const std::vector<std::string> now = [&] {
    const std::string files = Fingerprint(key);
    std::vector<std::string> parts;
    for (std::string_view part : Split(files, '|')) parts.emplace_back(part);
    return parts;
  }();
  for (size_t i = 0; i < 3; ++i)
    if (now[i] != MissingPart && now[i] != fields[3 + i]) return false;
  return true;
}

bool FileSaveStorage::MoveBackupAside(std::string_view key, std::string_view asideKey) {
  const std::filesystem::path backup = PathFor(key, BackupExtension);
  const std::filesystem::path aside = PathFor(asideKey, MainExtension);
  if (PathFor(key, MainExtension) == aside) throw SaveKeyArgumentError("A save cannot be set aside under its own key.");
  Scope scope = EnterGate(key);
  Scope asideScope = EnterGate(asideKey);
  PrepareFolder();
  Engine::FileLock lock = TakeWriterLock(PathFor(key, MainExtension));
  Engine::FileLock asideLock = TakeWriterLock(aside);
  ThrowIfDeletionPending(key);
  ThrowIfDeletionPending(asideKey);
  Observe(key, scope, true);
  Observe(asideKey, asideScope, true);
  bool moved = false;
  try {
    if (KindOf(backup) == Engine::FileKind::File) {
      Check(Engine::FileSystem::RenameNoReplace(backup, aside));
      Check(Engine::FileSystem::SyncFolder(root));
      moved = true;
    }
  } catch (...) {
    RecordOwnMutation(key, scope);
    RecordOwnMutation(asideKey, asideScope);
    throw;
  }
  RecordOwnMutation(key, scope);
  RecordOwnMutation(asideKey, asideScope);
  return moved;
}

bool FileSaveStorage::SetEntryAside(const std::filesystem::path& path, std::string_view what) {
  for (int64_t ticks = UtcTicksNow();; ++ticks) {
    const std::filesystem::path aside = path.string() + std::string(SetAsideInfix) + std::to_string(ticks);
    const Engine::IoResult renamed = Engine::FileSystem::RenameNoReplace(path, aside);
    if (!renamed.ok && renamed.osError == EEXIST) continue;
    if (!renamed.ok) {
      Engine::Log::Error(fmt::format("[FileSaveStorage] '{}' is {}, and it could not be set aside: {}", path.native(),
                                     what, renamed.error),
                         LogContext);
      return false;
    }
    Engine::Log::Warning(fmt::format("[FileSaveStorage] '{}' is {}; set it aside as '{}' so that saving goes on.",
                                     path.native(), what, aside.native()),
                         LogContext);
    return true;
  }
}

namespace {

// What a stray entry is, as a warning says it; none for a plain file or nothing at all.
std::optional<std::string_view> StrayKind(const Engine::StatusResult& status) {
  if (!status.ok) return std::nullopt;
  switch (status.kind) {
    case Engine::FileKind::Folder:
      return "a folder";
    case Engine::FileKind::Symlink:
      return "a symbolic link";
    case Engine::FileKind::Other:
      return "not a plain file";
    default:
      return std::nullopt;
  }
}

}  // namespace

bool FileSaveStorage::SetStrayLockAside(const std::filesystem::path& lockFile) {
  Engine::FileLockResult folder = Engine::FileLock::TryAcquireFolder(root);
  if (!folder.ok) return false;
  // Looked at again under the folder's lock: another game may have moved it and made its own.
  const std::optional<std::string_view> stray = StrayKind(Engine::FileSystem::Status(lockFile));
  if (!stray) return false;
  if (!SetEntryAside(lockFile, fmt::format("{}, not a writer lock", *stray))) return false;
  const Engine::IoResult synced = Engine::FileSystem::SyncFolder(root);
  if (!synced.ok) Engine::Log::Error("[FileSaveStorage] " + synced.error, LogContext);
  return true;
}

void FileSaveStorage::SetStraysAside(std::string_view key) {
  if (FolderProblem()) return;
  const Engine::StatusResult folder = Engine::FileSystem::Status(root);
  if (!folder.ok || folder.kind != Engine::FileKind::Folder) return;
  const std::filesystem::path current = PathFor(key, MainExtension);
  const std::filesystem::path lockFile = current.string() + std::string(LockSuffix);
  Scope scope = EnterGate(key);
  Engine::FileLockResult locked = Engine::FileLock::TryAcquire(lockFile);
  bool moved = false;
  // A lock another game holds is a plain file: that game's entries are its own business.
  if (!locked.ok && locked.osError != EWOULDBLOCK && StrayKind(Engine::FileSystem::Status(lockFile))) {
    moved = SetStrayLockAside(lockFile);
    if (moved) locked = Engine::FileLock::TryAcquire(lockFile);
  }
  if (locked.ok) {
    const std::pair<std::string_view, std::string_view> temporaries[] = {
        {TempExtension, "the temporary file of a save"},
        {BackupTempExtension, "the temporary file of a backup"},
    };
    bool movedHere = false;
    for (const auto& [extension, what] : temporaries) {
      const std::filesystem::path path = PathFor(key, extension);
      if (const std::optional<std::string_view> stray = StrayKind(Engine::FileSystem::Status(path)))
        movedHere |= SetEntryAside(path, fmt::format("{} in the place of {}", *stray, what));
    }
    const std::filesystem::path marker = PathFor(key, DeleteExtension);
    const Engine::StatusResult markerStatus = Engine::FileSystem::Status(marker);
    if (markerStatus.ok && markerStatus.kind != Engine::FileKind::Missing && !MarkerIsValid(key))
      movedHere |= SetEntryAside(marker, "no deletion marker this game wrote for the files as they are");
    if (movedHere) {
      const Engine::IoResult synced = Engine::FileSystem::SyncFolder(root);
      if (!synced.ok) Engine::Log::Error("[FileSaveStorage] " + synced.error, LogContext);
    }
    moved |= movedHere;
  }
  if (!moved) return;
  // The files this instance saw changed under it only by its own hand.
  bool seen;
  {
    std::lock_guard<std::mutex> hold(observationLock);
    seen = observed.count(current.string()) > 0;
  }
  if (seen)
    RecordOwnMutation(key, scope);
  else
    scope.Gate().Epoch += 1;
}

namespace {

// "YYYYMMDD-HHMMSS" of now, in UTC.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                     utc.tm_min, utc.tm_sec);
}

// The time and the number of a kept copy's name, when it is one of the key's.
std::optional<std::pair<std::string, int64_t>> KeptCopyOrder(std::string_view name, std::string_view prefix) {
  constexpr std::string_view Suffix = FileSaveStorage::MainExtension;
  constexpr std::size_t StampLength = 15;
  if (!name.starts_with(prefix) || !name.ends_with(Suffix)) return std::nullopt;
  std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - Suffix.size());
  if (rest.size() < StampLength) return std::nullopt;
  const std::string_view stamp = rest.substr(0, StampLength);
  for (std::size_t i = 0; i < StampLength; ++i)
    if (i == 8 ? stamp[i] != '-' : (stamp[i] < '0' || stamp[i] > '9')) return std::nullopt;
  rest.remove_prefix(StampLength);
  int64_t number = 0;
  if (!rest.empty()) {
    if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-') return std::nullopt;
    for (char c : rest.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
  }
  return std::make_pair(std::string(stamp), number);
}

// Both plain files hold the same bytes (one file under two names, or two equal files).
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  const Engine::StatusResult first = Engine::FileSystem::Status(a);
  const Engine::StatusResult second = Engine::FileSystem::Status(b);
  if (!first.ok || !second.ok || first.kind != Engine::FileKind::File || second.kind != Engine::FileKind::File)
    return false;
  if (first.stamp.device == second.stamp.device && first.stamp.inode == second.stamp.inode) return true;
  if (first.stamp.size != second.stamp.size) return false;
  const Engine::ReadOptions whole{Engine::LinkPolicy::Refuse, UINT64_MAX};
  const Engine::FileReadResult left = Engine::FileSystem::ReadFile(a, whole);
  const Engine::FileReadResult right = Engine::FileSystem::ReadFile(b, whole);
  return left.ok && right.ok && left.bytes == right.bytes;
}

}  // namespace

std::vector<std::string> FileSaveStorage::KeptCopyNames(std::string_view key) const {
  const std::string prefix = PathFor(key, KeptCopyInfix).filename().string();
  std::vector<std::pair<std::pair<std::string, int64_t>, std::string>> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (auto order = KeptCopyOrder(name, prefix)) found.emplace_back(std::move(*order), name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [order, name] : found) names.push_back(std::move(name));
  return names;
}

std::optional<std::string> FileSaveStorage::KeepBackupCopy(std::string_view key) {
  const std::filesystem::path backup = PathFor(key, BackupExtension);
  Scope scope = EnterGate(key);
  ThrowIfFolderUnusable();
  if (KindOf(root) == Engine::FileKind::Missing) return std::nullopt;
  Engine::FileLock lock = TakeWriterLock(PathFor(key, MainExtension));
  ThrowIfDeletionPending(key);
  // The backup as this instance saw it, and no other.
  Observe(key, scope, false);
  if (KindOf(backup) != Engine::FileKind::File) return std::nullopt;
  std::vector<std::string> names = KeptCopyNames(key);
  if (!names.empty() && SameBytes(std::filesystem::path(root) / names.back(), backup))
    return "'" + (std::filesystem::path(root) / names.back()).string() + "'";

  // A second copy within a second is numbered after every copy of that second, so that the
  // names keep the copies' order.
  const std::string stamp = UtcStamp();
  const std::string prefix = PathFor(key, KeptCopyInfix).filename().string();
  int64_t number = 0;
  for (const std::string& name : names)
    if (const auto order = KeptCopyOrder(name, prefix); order && order->first == stamp)
      number = std::max(number, order->second + 1);
  std::filesystem::path copy;
  for (;; ++number) {
    copy = PathFor(std::string(key) + std::string(KeptCopyInfix) + stamp +
                       (number == 0 ? std::string() : "-" + std::to_string(number)),
                   MainExtension);
    if (KindOf(copy) == Engine::FileKind::Missing) break;
  }
  // The backup is only ever replaced whole, never written in place, so a second name keeps its
  // bytes as they are now.
  Engine::IoResult made = Engine::FileSystem::LinkFile(backup, copy);
  if (!made.ok && made.osError != EEXIST) {
    Engine::FileReadResult read = Engine::FileSystem::ReadFile(backup, {Engine::LinkPolicy::Refuse, UINT64_MAX});
    Check(read);
    made = Engine::FileSystem::WriteFile(copy, read.bytes, Engine::CreateMode::CreateNew);
    RemoveUnlessForeign(made, copy);
  }
  Check(made);
  names.push_back(copy.filename().string());
  while (names.size() > KeptCopies) {
    const std::filesystem::path oldest = std::filesystem::path(root) / names.front();
    const Engine::IoResult removed = Engine::FileSystem::DeleteFile(oldest);
    if (!removed.ok) Engine::Log::Error("[FileSaveStorage] " + removed.error, LogContext);
    names.erase(names.begin());
  }
  Check(Engine::FileSystem::SyncFolder(root));
  Engine::Log::Warning(fmt::format("[FileSaveStorage] Kept the backup '{}' for good as '{}'; the newest {} such copies "
                                   "are kept.",
                                   backup.native(), copy.native(), KeptCopies),
                       LogContext);
  return "'" + copy.string() + "'";
}

}  // namespace QuarnHalvane::Session
