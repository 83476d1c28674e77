#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Outcome of a file operation. Expected failures (missing file, no permission, full disk) come
// back here with the operating system's own text; nothing in FileSystem throws for them.
struct IoResult {
  bool ok = false;
  // errno of the failing call; 0 on success.
  int osError = 0;
  // Which step failed on which path, then the system's text:
  // "cannot open '/home/a/x.json' for reading: Permission denied".
  std::string error;

  // The failure was that the file (or a folder on its way) does not exist.
  bool NotFound() const;
};

struct FileReadResult : IoResult {
  std::string bytes;
};

// A plain file held open, so that replacing or removing its name does not free it yet: its
// blocks are freed once the holder lets go. Freeing a large file takes the file system a
// while (discarding its blocks, on some disks); LetGoElsewhere spends that on a thread of its
// own.
class HeldFile {
 public:
  HeldFile() = default;
  explicit HeldFile(int fd) : fd(fd) {}
  HeldFile(HeldFile&& other) noexcept : fd(other.fd) { other.fd = -1; }
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();

  bool Held() const { return fd >= 0; }
  void LetGoElsewhere();

 private:
  int fd = -1;
};

struct LengthResult : IoResult {
  uint64_t length = 0;
};

enum class FileKind { Missing, File, Folder, Symlink, Other };

// What changes when a file's bytes change, unless within one tick of the file system's clock:
// the same file (device, inode), its size, and when its bytes and its entry last changed.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct StatusResult : IoResult {
  FileKind kind = FileKind::Missing;
  // Of whatever is at the path; all zero when it is missing.
  FileStamp stamp;
};

enum class CreateMode {
  CreateOrTruncate,
  // Fails with EEXIST when anything is already at the path (markers that must be new).
  CreateNew,
};

enum class LinkPolicy {
  Follow,
  // A symbolic link at the path itself is refused (ELOOP): save files are never links.
  Refuse,
};

struct ReadOptions {
  LinkPolicy links = LinkPolicy::Follow;
  // Files above this many bytes are refused (EFBIG) before anything is read; 0 means
  // FileSystem::MaxReadBytes().
  uint64_t maxBytes = 0;
};

// The steps of the primitives a test may make fail.
enum class FaultPoint { Write, Sync, Rename, Link };

// Whole-file operations on the local disk, all synchronous.
//
// Reads never block and never run away: only regular files are read (a FIFO, a device or a
// socket is refused, EINVAL; a folder, EISDIR), opened without waiting for a writer, and a file
// larger than the limit is refused before it is read. Writes never follow a symbolic link at
// the path itself.
class FileSystem {
 public:
  static constexpr uint64_t DefaultMaxReadBytes = uint64_t{64} << 20;
  // The size limit of reads (saves, settings, game data); 0 puts the default back.
  static uint64_t MaxReadBytes();
  static void SetMaxReadBytes(uint64_t bytes);

  // Test seam: called before every write, flush and rename the primitives make, with the path
  // concerned; a non-zero errno makes that step fail as if the system had returned it. An
  // empty function removes it.
  using FaultInjector = std::function<int(FaultPoint point, const std::filesystem::path& path)>;
  static void SetFaultInjector(FaultInjector injector);

  // Whether anything is at the path (symlinks followed). An unreadable parent counts as absent;
  // use Status when that difference matters.
  static bool Exists(const std::filesystem::path& path);
  // What is at the path itself, symlinks not followed. A missing path is a success with kind
  // Missing; only other failures (no permission on the way) are errors.
  static StatusResult Status(const std::filesystem::path& path);
  static LengthResult FileLength(const std::filesystem::path& path);

  // The whole file, byte for byte.
  static FileReadResult ReadFile(const std::filesystem::path& path, const ReadOptions& options = {});
  // The file in pieces, in order, as ReadFile reads it; nothing is kept in memory, so the size
  // limit applies only when `options` sets one.
  static IoResult ReadEach(const std::filesystem::path& path, const ReadOptions& options,
                           const std::function<void(std::string_view piece)>& take);

  // Writes the whole buffer, then flushes the file to the storage device before closing it.
  static IoResult WriteFile(const std::filesystem::path& path, std::string_view bytes,
                            CreateMode mode = CreateMode::CreateOrTruncate);
  // Replaces the file whole or not at all: writes the sibling path + ".tmp", flushes it to the
  // device, renames it over the target and flushes the folder. A ".tmp" left by a crash is
  // discarded first. One writer per path at a time (callers hold their own lock).
  // When only the final folder flush fails the target already holds the new bytes, but the
  // result is still a failure because the rename may not survive a power cut.
  static IoResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

  // Flushes an existing file's contents, or a folder's entries, to the storage device.
  static IoResult SyncFile(const std::filesystem::path& path);
  static IoResult SyncFolder(const std::filesystem::path& folder);

  // Copies the bytes of `from` (read as ReadFile reads) over `to`, replacing it whole through
  // WriteFileAtomic, so a link at `to` is replaced rather than written through.
  static IoResult CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Asks the system to drop the cached contents of a plain file (never through a link) that
  // is about to be replaced, so that replacing it frees little; best effort, nothing changes
  // on disk.
  static void DropCachedContents(const std::filesystem::path& path);
  // The plain file at the path held (never through a link); nothing held when there is none.
  static HeldFile HoldFile(const std::filesystem::path& path);
  // Removes a file; a path that is already gone counts as done. Folders are refused.
  static IoResult DeleteFile(const std::filesystem::path& path);
  // Moves `from` to `to`, atomically replacing a file already at `to`.
  static IoResult RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Gives the plain file at `from` a second name `to`, where nothing may be (EEXIST otherwise);
  // a link at `from` is refused (ELOOP), never linked. Nothing is flushed: the bytes are the
  // file's own, so only the folder's entry needs a flush to last.
  static IoResult LinkFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Moves `from` to `to` only when nothing is at `to` (EEXIST otherwise).
  static IoResult RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
  // Creates the folder and any missing parents; an existing folder is fine.
  static IoResult CreateFolders(const std::filesystem::path& folder);
};

}  // namespace Engine
