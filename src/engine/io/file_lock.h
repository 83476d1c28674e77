#pragma once

#include <filesystem>

#include "engine/io/file_system.h"

namespace Engine {

struct FileLockResult;

// An exclusive advisory lock on a lock file, held for the object's life. Another holder — a
// second process, or a second open of the same file in this process — cannot take it at the
// same time. The lock file is created when missing and never deleted: deleting it would let a
// later writer lock a new file while an old holder still holds the unlinked one.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting. Its folder must exist. When someone else holds it the
  // result fails with osError EWOULDBLOCK and the system's text.
  static FileLockResult TryAcquire(const std::filesystem::path& lockFile);
  // The same lock on a folder itself (never through a link), for a change of the folder's
  // entries that two processes must not make at once. Nothing is created.
  static FileLockResult TryAcquireFolder(const std::filesystem::path& folder);

  bool Held() const { return fd >= 0; }
  const std::filesystem::path& Path() const { return path; }
  // Lets go early; the destructor does nothing afterwards.
  void Release();

 private:
  // Takes the lock on the open descriptor, which it owns from then on.
  static FileLockResult Lock(int fd, const std::filesystem::path& path);

  int fd = -1;
  std::filesystem::path path;
};

struct FileLockResult : IoResult {
  FileLock lock;
};

}  // namespace Engine
