#include "engine/io/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {

std::string OsText(int osError) { return std::generic_category().message(osError); }

template <typename Result = IoResult>
Result Failure(int osError, std::string_view step, const std::filesystem::path& path) {
  Result result;
  result.ok = false;
  result.osError = osError;
  result.error = fmt::format("cannot {} '{}': {}", step, path.native(), OsText(osError));
  return result;
}

template <typename Result = IoResult>
Result Success() {
  Result result;
  result.ok = true;
  return result;
}

// Closes on every path out; a failing close after a write is reported by the caller.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd; }
  bool Valid() const { return fd >= 0; }
  // Returns errno of a failed close, 0 when it closed cleanly.
  int Close() {
    int result = ::close(fd);
    fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd;
};

int OpenRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  for (;;) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int SyncDescriptor(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

IoResult SyncPath(const std::filesystem::path& path, int extraFlags, std::string_view what) {
  Descriptor fd(OpenRetrying(path, O_RDONLY | extraFlags));
  if (!fd.Valid()) return Failure(errno, fmt::format("open {} for flushing", what), path);
  if (int error = SyncDescriptor(fd.Get())) return Failure(error, fmt::format("flush {}", what), path);
  return Success();
}

std::filesystem::path TempSibling(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  return temp;
}

}  // namespace

bool IoResult::NotFound() const { return osError == ENOENT || osError == ENOTDIR; }

bool FileSystem::Exists(const std::filesystem::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

StatusResult FileSystem::Status(const std::filesystem::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Success<StatusResult>();
    return Failure<StatusResult>(errno, "inspect", path);
  }
  auto result = Success<StatusResult>();
  if (S_ISREG(info.st_mode)) {
    result.kind = FileKind::File;
  } else if (S_ISDIR(info.st_mode)) {
    result.kind = FileKind::Folder;
  } else if (S_ISLNK(info.st_mode)) {
    result.kind = FileKind::Symlink;
  } else {
    result.kind = FileKind::Other;
  }
  return result;
}

LengthResult FileSystem::FileLength(const std::filesystem::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Failure<LengthResult>(errno, "measure", path);
  if (S_ISDIR(info.st_mode)) return Failure<LengthResult>(EISDIR, "measure", path);
  auto result = Success<LengthResult>();
  result.length = static_cast<uint64_t>(info.st_size);
  return result;
}

ReadResult FileSystem::ReadFile(const std::filesystem::path& path) {
  Descriptor fd(OpenRetrying(path, O_RDONLY));
  if (!fd.Valid()) return Failure<ReadResult>(errno, "open for reading", path);
  auto result = Success<ReadResult>();
  struct stat info;
  if (::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    result.bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failure<ReadResult>(errno, "read", path);
    }
    result.bytes.append(buffer, static_cast<size_t>(count));
  }
  return result;
}

IoResult FileSystem::WriteFile(const std::filesystem::path& path, std::string_view bytes, CreateMode mode) {
  int flags = O_WRONLY | O_CREAT | (mode == CreateMode::CreateNew ? O_EXCL : O_TRUNC);
  Descriptor fd(OpenRetrying(path, flags, 0644));
  if (!fd.Valid()) return Failure(errno, "open for writing", path);
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t count = ::write(fd.Get(), data, left);
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, "write", path);
    }
    data += count;
    left -= static_cast<size_t>(count);
  }
  if (int error = SyncDescriptor(fd.Get())) return Failure(error, "flush", path);
  // Some file systems report a deferred write error only at close.
  if (int error = fd.Close()) return Failure(error, "close", path);
  return Success();
}

IoResult FileSystem::WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp = TempSibling(path);
  // A temporary left by an interrupted write may be read-only or a symlink: remove it rather
  // than write through it.
  if (IoResult removed = DeleteFile(temp); !removed.ok) return removed;
  if (IoResult written = WriteFile(temp, bytes, CreateMode::CreateNew); !written.ok) {
    if (written.osError != EEXIST) ::unlink(temp.c_str());
    return written;
  }
  if (IoResult renamed = RenameFile(temp, path); !renamed.ok) {
    ::unlink(temp.c_str());
    return renamed;
  }
  std::filesystem::path folder = path.parent_path();
  return SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

IoResult FileSystem::SyncFile(const std::filesystem::path& path) { return SyncPath(path, 0, "file"); }

IoResult FileSystem::SyncFolder(const std::filesystem::path& folder) {
  return SyncPath(folder, O_DIRECTORY, "folder");
}

IoResult FileSystem::CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    IoResult result;
    result.osError = error.value();
    result.error = fmt::format("cannot copy '{}' to '{}': {}", from.native(), to.native(), error.message());
    return result;
  }
  return Success();
}

IoResult FileSystem::DeleteFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Success();
  return Failure(errno, "delete", path);
}

IoResult FileSystem::RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return Success();
  IoResult result;
  result.osError = errno;
  result.error = fmt::format("cannot rename '{}' to '{}': {}", from.native(), to.native(), OsText(errno));
  return result;
}

IoResult FileSystem::CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    IoResult result;
    result.osError = error.value();
    result.error = fmt::format("cannot create the folder '{}': {}", folder.native(), error.message());
    return result;
  }
  return Success();
}

}  // namespace Engine
