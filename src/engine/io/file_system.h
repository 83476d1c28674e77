#pragma once

#include <cstdint>
#include <filesystem>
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

struct ReadResult : IoResult {
  std::string bytes;
};

struct LengthResult : IoResult {
  uint64_t length = 0;
};

enum class FileKind { Missing, File, Folder, Symlink, Other };

struct StatusResult : IoResult {
  FileKind kind = FileKind::Missing;
};

enum class CreateMode {
  CreateOrTruncate,
  // Fails with EEXIST when anything is already at the path (markers that must be new).
  CreateNew,
};

// Whole-file operations on the local disk, all synchronous.
class FileSystem {
 public:
  // Whether anything is at the path (symlinks followed). An unreadable parent counts as absent;
  // use Status when that difference matters.
  static bool Exists(const std::filesystem::path& path);
  // What is at the path itself, symlinks not followed. A missing path is a success with kind
  // Missing; only other failures (no permission on the way) are errors.
  static StatusResult Status(const std::filesystem::path& path);
  static LengthResult FileLength(const std::filesystem::path& path);

  // The whole file, byte for byte.
  static ReadResult ReadFile(const std::filesystem::path& path);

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

  // Copies the bytes of `from` over `to`, creating or replacing it (not flushed: call SyncFile).
  static IoResult CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Removes a file; a path that is already gone counts as done. Folders are refused.
  static IoResult DeleteFile(const std::filesystem::path& path);
  // Moves `from` to `to`, atomically replacing a file already at `to`.
  static IoResult RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Creates the folder and any missing parents; an existing folder is fine.
  static IoResult CreateFolders(const std::filesystem::path& folder);
};

}  // namespace Engine
