/*
 * Takes exclusive flock locks on files and folders without waiting for another holder. The two
 * acquire functions differ only in how they open the path; both then pass the descriptor to Lock,
 * which stores it in the result or closes it on failure. A descriptor of -1 means nothing is held,
 * and moves hand the descriptor on so that a single object closes it.
 */
#include "engine/io/file_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <utility>

namespace Engine {

FileLock::~FileLock() { Release(); }

// The source is left with -1, so its destructor does not drop the lock that has just moved here.
FileLock::FileLock(FileLock&& other) noexcept : fd(std::exchange(other.fd, -1)), path(std::move(other.path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  // Without this check a self-move would release the very lock it is meant to keep.
  if (this != &other) {
    Release();
    fd = std::exchange(other.fd, -1);
    path = std::move(other.path);
  }
  return *this;
}

FileLockResult FileLock::TryAcquire(const std::filesystem::path& lockFile) {
  FileLockResult result;
  auto fail = [&](int osError, std::string_view step) {
    result.ok = false;
    result.osError = osError;
    result.error = fmt::format("cannot {} '{}': {}", step, lockFile.native(), std::generic_category().message(osError));
    return std::move(result);
  };
  int fd;
  // Never through a link, and never anything but a plain file: the lock file's open may
  // create it, which must not happen wherever a link points.
  do {
    fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno, "open the lock file");
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    return fail(error, "inspect the lock file");
  }
  // O_NONBLOCK let a FIFO or device open without waiting; it is turned away here by its kind.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    result.ok = false;
    result.osError = EINVAL;
    result.error = fmt::format("cannot use the lock file '{}': it is not a regular file", lockFile.native());
    return result;
  }
  return Lock(fd, lockFile);
}

FileLockResult FileLock::TryAcquireFolder(const std::filesystem::path& folder) {
  int fd;
  do {
    // There is no O_CREAT, so a missing folder is an error, and O_DIRECTORY makes a plain file
    // fail with ENOTDIR. Reading access is enough for flock.
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    FileLockResult result;
    result.osError = errno;
    result.error = fmt::format("cannot open the folder '{}': {}", folder.native(),
                               std::generic_category().message(result.osError));
    return result;
  }
  return Lock(fd, folder);
}

FileLockResult FileLock::Lock(int fd, const std::filesystem::path& path) {
  FileLockResult result;
  int locked;
  do {
    // LOCK_NB turns a lock held elsewhere into EWOULDBLOCK instead of a wait.
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    result.osError = error;
    result.error =
        fmt::format("cannot {} '{}': {}",
                    error == EWOULDBLOCK ? "lock (another writer, perhaps another copy of the game, holds it)" : "lock",
                    path.native(), std::generic_category().message(error));
    return result;
  }
  result.ok = true;
  result.lock.fd = fd;
  result.lock.path = path;
  return result;
}

void FileLock::Release() {
  if (fd < 0) return;
  // Closing the only descriptor drops the flock too; unlocking first makes the intent plain.
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

}  // namespace Engine
