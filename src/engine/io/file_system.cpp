/*
 * Implements whole-file reads, durable writes, renames, links and status queries on POSIX calls,
 * and reports failures as an errno with a text naming the step and path. Reads go through
 * ReadEach, which checks the opened descriptor rather than the name, so a swap between check and
 * read cannot matter. An atomic write runs in a fixed order: remove the old temporary, write and
 * flush a new one, rename it, flush the folder. The read limit and the fault injector are
 * process-wide state; the injector is consulted just before a write, flush, rename or link.
 */
#include "engine/io/file_system.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/fresh_pages.h"

namespace Engine {
namespace {

std::string OsText(int osError) { return std::generic_category().message(osError); }

// Relaxed access is enough for this number, since no other data is published through it.
std::atomic<uint64_t> maxReadBytes{FileSystem::DefaultMaxReadBytes};

struct Faults {
  std::mutex mutex;
  std::shared_ptr<const FileSystem::FaultInjector> injector;
  // Lets the usual case, with no injector set, skip the mutex.
  std::atomic<bool> armed{false};
};

Faults& GetFaults() {
  // Built on first use, so it is ready even for a call made while other statics are still being
  // initialised.
  static Faults faults;
  return faults;
}

// errno the test seam asks for at this step, 0 for none.
int InjectedFault(FaultPoint point, const std::filesystem::path& path) {
  Faults& faults = GetFaults();
  if (!faults.armed.load(std::memory_order_acquire)) return 0;
  // The copy keeps the injector alive while it runs outside the mutex, so another thread may
  // replace it meanwhile, and the injector may itself call SetFaultInjector.
  std::shared_ptr<const FileSystem::FaultInjector> injector;
  {
    std::lock_guard lock(faults.mutex);
    injector = faults.injector;
  }
  return injector && *injector ? (*injector)(point, path) : 0;
}

// Result may be any type derived from IoResult; its extra fields keep their defaults, so a failed
// read carries no bytes and a failed measurement a length of 0.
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
  // Hands the descriptor on, unclosed.
  void Release() { fd = -1; }
  // Returns errno of a failed close, 0 when it closed cleanly.
  int Close() {
    // The descriptor is forgotten even when close fails: Linux has already freed the number, and a
    // second close could hit a file another thread has just opened.
    int result = ::close(fd);
    fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd;
};

// Returns -1 with errno set on failure. O_CLOEXEC is added to every open so that started programs
// do not inherit the descriptor.
int OpenRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  for (;;) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Returns 0 or an errno. An injected fault replaces the fsync altogether, so the data may be
// unflushed just as after a real failure.
int SyncDescriptor(int fd, const std::filesystem::path& path) {
  if (int injected = InjectedFault(FaultPoint::Sync, path)) return injected;
  for (;;) {
    if (::fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Opening for reading is enough for fsync. O_NONBLOCK keeps a FIFO at the path from blocking the
// open, and the folder variant adds O_DIRECTORY so that a plain file is refused.
IoResult SyncPath(const std::filesystem::path& path, int extraFlags, std::string_view what) {
  Descriptor fd(OpenRetrying(path, O_RDONLY | O_NONBLOCK | extraFlags));
  if (!fd.Valid()) return Failure(errno, fmt::format("open {} for flushing", what), path);
  if (int error = SyncDescriptor(fd.Get(), path)) return Failure(error, fmt::format("flush {}", what), path);
  return Success();
}

const char* KindText(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Why the open descriptor cannot be read as a file of at most `limit` bytes; ok otherwise.
IoResult CheckReadable(int fd, const std::filesystem::path& path, uint64_t limit) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return Failure(errno, "inspect", path);
  // A folder opens for reading without complaint, so the error that read would give later is
  // raised here.
  if (S_ISDIR(info.st_mode)) return Failure(EISDIR, "read", path);
  IoResult result;
  if (!S_ISREG(info.st_mode)) {
    result.osError = EINVAL;
    result.error = fmt::format("cannot read '{}': it is {}, not a regular file", path.native(), KindText(info.st_mode));
    return result;
  }
  // A file of exactly the limit passes: with the default of 64 MiB, 67108864 bytes are accepted
  // and 67108865 refused.
  if (static_cast<uint64_t>(info.st_size) > limit) {
    result.osError = EFBIG;
    result.error = fmt::format("cannot read '{}': it holds {} bytes, more than the limit of {} bytes", path.native(),
                               info.st_size, limit);
    return result;
  }
  return Success();
}

// ELOOP can also come from a loop of links among the parent folders. lstat tells the cases apart,
// so the message about a symbolic link appears only when the last part of the path is one.
IoResult OpenFailure(int osError, const std::filesystem::path& path, LinkPolicy links) {
  if (osError == ELOOP && links == LinkPolicy::Refuse) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      IoResult result;
      result.osError = ELOOP;
      result.error = fmt::format("cannot read '{}': it is a symbolic link, not a regular file", path.native());
      return result;
    }
  }
  return Failure(osError, "open for reading", path);
}

// Appends to the whole name, so "a.json" becomes "a.json.tmp". Staying in the same folder keeps
// both names on one file system, which rename needs.
std::filesystem::path TempSibling(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  return temp;
}

}  // namespace

// ENOTDIR counts too: it means that a part of the path which should be a folder is something else,
// so nothing can exist below it.
bool IoResult::NotFound() const { return osError == ENOENT || osError == ENOTDIR; }

// Because stat follows links, a link whose target is gone counts as absent.
bool FileSystem::Exists(const std::filesystem::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

StatusResult FileSystem::Status(const std::filesystem::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    // The default StatusResult already says Missing with an all-zero stamp.
    if (errno == ENOENT || errno == ENOTDIR) return Success<StatusResult>();
    return Failure<StatusResult>(errno, "inspect", path);
  }
  auto result = Success<StatusResult>();
  constexpr int64_t NsPerSecond = 1'000'000'000;
  // Seconds and nanoseconds are joined into one number, so 2 s and 5 ns become 2000000005. The
  // seconds are widened to 64 bits before the multiplication.
  result.stamp =
      FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                static_cast<uint64_t>(info.st_size), int64_t{info.st_mtim.tv_sec} * NsPerSecond + info.st_mtim.tv_nsec,
                int64_t{info.st_ctim.tv_sec} * NsPerSecond + info.st_ctim.tv_nsec};
  if (S_ISREG(info.st_mode)) {
    result.kind = FileKind::File;
  } else if (S_ISDIR(info.st_mode)) {
    result.kind = FileKind::Folder;
  } else if (S_ISLNK(info.st_mode)) {
    // Reachable only because lstat describes the link itself; stat would report its target.
    result.kind = FileKind::Symlink;
  } else {
    result.kind = FileKind::Other;
  }
  return result;
}

LengthResult FileSystem::FileLength(const std::filesystem::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Failure<LengthResult>(errno, "measure", path);
  // A folder has a size of its own, but it is not a length of contents, so it is an error here.
  if (S_ISDIR(info.st_mode)) return Failure<LengthResult>(EISDIR, "measure", path);
  auto result = Success<LengthResult>();
  result.length = static_cast<uint64_t>(info.st_size);
  return result;
}

uint64_t FileSystem::MaxReadBytes() { return maxReadBytes.load(std::memory_order_relaxed); }

void FileSystem::SetMaxReadBytes(uint64_t bytes) {
  maxReadBytes.store(bytes == 0 ? DefaultMaxReadBytes : bytes, std::memory_order_relaxed);
}

void FileSystem::SetFaultInjector(FaultInjector injector) {
  Faults& faults = GetFaults();
  std::lock_guard lock(faults.mutex);
  const bool armed = static_cast<bool>(injector);
  // The injector is stored before the flag is raised. When it is removed, a thread that still saw
  // the flag raised finds a null pointer and injects nothing.
  faults.injector = armed ? std::make_shared<const FaultInjector>(std::move(injector)) : nullptr;
  // The release store pairs with the acquire load in InjectedFault.
  faults.armed.store(armed, std::memory_order_release);
}

IoResult FileSystem::ReadEach(const std::filesystem::path& path, const ReadOptions& options,
                              const std::function<void(std::string_view piece)>& take) {
  const uint64_t limit = options.maxBytes == 0 ? MaxReadBytes() : options.maxBytes;
  // Non-blocking, so that a FIFO put in a file's place cannot hold the open for ever; it is
  // refused right after by its kind.
  const int flags = O_RDONLY | O_NONBLOCK | (options.links == LinkPolicy::Refuse ? O_NOFOLLOW : 0);
  Descriptor fd(OpenRetrying(path, flags));
  if (!fd.Valid()) return OpenFailure(errno, path, options.links);
  if (IoResult readable = CheckReadable(fd.Get(), path, limit); !readable.ok) return readable;
  // Each piece handed to take is a view into this buffer and is overwritten by the next read, so
  // take must copy whatever it wants to keep.
  char buffer[64 * 1024];
  uint64_t total = 0;
  for (;;) {
    ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, "read", path);
    }
    total += static_cast<uint64_t>(count);
    // The file may grow while it is read.
    if (total > limit) {
      // Pieces delivered earlier stay delivered. With a limit of 100000, a first read of 65536
      // bytes is passed on; a second of 65536 brings the total to 131072 and is withheld.
      IoResult result;
      result.osError = EFBIG;
      result.error =
          fmt::format("cannot read '{}': it grew past the limit of {} bytes while it was read", path.native(), limit);
      return result;
    }
    take(std::string_view(buffer, static_cast<size_t>(count)));
  }
  return Success();
}

FileReadResult FileSystem::ReadFile(const std::filesystem::path& path, const ReadOptions& options) {
  auto result = Success<FileReadResult>();
  struct stat info;
  const uint64_t limit = options.maxBytes == 0 ? MaxReadBytes() : options.maxBytes;
  // This look at the size only serves to reserve memory. If it fails or is out of date the string
  // simply grows as needed, and ReadEach makes the binding checks on the descriptor it opens.
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<uint64_t>(info.st_size) <= limit) {
    result.bytes.reserve(static_cast<size_t>(info.st_size));
    // Comes after reserve, so that data() points at the very buffer the appends below will fill.
    PrefaultForWriting(result.bytes.data(), static_cast<size_t>(info.st_size));
  }
  IoResult read = ReadEach(path, options, [&](std::string_view piece) { result.bytes.append(piece); });
  if (!read.ok) {
    // A fresh result drops the bytes gathered before the failure, so callers never see part of a
    // file.
    FileReadResult failed;
    static_cast<IoResult&>(failed) = std::move(read);
    return failed;
  }
  return result;
}

IoResult FileSystem::WriteFile(const std::filesystem::path& path, std::string_view bytes, CreateMode mode) {
  // O_EXCL makes the open fail when the name is taken, while O_TRUNC empties an existing file at
  // once, so a later failure leaves that file incomplete. WriteFileAtomic avoids this by writing
  // to a new name.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | (mode == CreateMode::CreateNew ? O_EXCL : O_TRUNC);
  Descriptor fd(OpenRetrying(path, flags, 0644));
  if (!fd.Valid()) return Failure(errno, "open for writing", path);
  const char* data = bytes.data();
  size_t left = bytes.size();
  // write may accept fewer bytes than asked, so the loop continues from where it stopped. Empty
  // input skips the loop and still creates and flushes the file.
  while (left > 0) {
    if (int injected = InjectedFault(FaultPoint::Write, path)) return Failure(injected, "write", path);
    ssize_t count = ::write(fd.Get(), data, left);
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, "write", path);
    }
    data += count;
    left -= static_cast<size_t>(count);
  }
  if (int error = SyncDescriptor(fd.Get(), path)) return Failure(error, "flush", path);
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
    // EEXIST means someone else made the temporary after the delete above, so it is not ours to
    // remove.
    if (written.osError != EEXIST) ::unlink(temp.c_str());
    return written;
  }
  // WriteFile has already flushed the bytes, so the new name can never refer to contents that are
  // still unwritten after a power cut.
  if (IoResult renamed = RenameFile(temp, path); !renamed.ok) {
    ::unlink(temp.c_str());
    return renamed;
  }
  std::filesystem::path folder = path.parent_path();
  // A bare name such as "a.json" has an empty parent path, which stands for the current folder.
  // The flush makes the rename itself durable.
  return SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

IoResult FileSystem::SyncFile(const std::filesystem::path& path) { return SyncPath(path, 0, "file"); }

IoResult FileSystem::SyncFolder(const std::filesystem::path& folder) { return SyncPath(folder, O_DIRECTORY, "folder"); }

IoResult FileSystem::CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The whole source is held in memory and is subject to the process-wide read limit; a link at
  // the source is followed.
  FileReadResult read = ReadFile(from);
  if (!read.ok) return static_cast<const IoResult&>(read);
  return WriteFileAtomic(to, read.bytes);
}

void FileSystem::DropCachedContents(const std::filesystem::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) return;
  struct stat info;
  // An offset and length of 0 cover the whole file. The advice is ignored if it fails, and pages
  // not yet written to disk are not lost by it.
  if (::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)) ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_DONTNEED);
}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is let go first, or its descriptor would leak.
    if (fd >= 0) ::close(fd);
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

HeldFile::~HeldFile() {
  if (fd >= 0) ::close(fd);
}

void HeldFile::LetGoElsewhere() {
  if (fd < 0) return;
  // The close frees the file if its name is gone; nothing waits for it. Without a thread to
  // spare it is closed here: the save it follows has succeeded either way.
  const int held = std::exchange(fd, -1);
  try {
    // The number is captured by value, so the thread does not depend on this object, which may be
    // gone before it runs.
    std::thread([held] { ::close(held); }).detach();
  } catch (const std::system_error&) {
    ::close(held);
  }
}

HeldFile FileSystem::HoldFile(const std::filesystem::path& path) {
  Descriptor fd(OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
  struct stat info;
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return HeldFile();
  // Ownership passes in two steps: the HeldFile takes the number, then the Descriptor forgets it,
  // so that only one of them closes it.
  HeldFile held(fd.Get());
  fd.Release();
  return held;
}

IoResult FileSystem::DeleteFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Success();
  return Failure(errno, "delete", path);
}

namespace {

IoResult RenameFailure(int osError, const std::filesystem::path& from, const std::filesystem::path& to) {
  IoResult result;
  result.osError = osError;
  result.error = fmt::format("cannot rename '{}' to '{}': {}", from.native(), to.native(), OsText(osError));
  return result;
}

}  // namespace

IoResult FileSystem::RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The injector is given the target path, not the source, so a test picks the rename by the file
  // it replaces.
  if (int injected = InjectedFault(FaultPoint::Rename, to)) return RenameFailure(injected, from, to);
  if (::rename(from.c_str(), to.c_str()) == 0) return Success();
  return RenameFailure(errno, from, to);
}

IoResult FileSystem::LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto failure = [&](int osError) {
    IoResult result;
    result.osError = osError;
    result.error = fmt::format("cannot link '{}' as '{}': {}", from.native(), to.native(), OsText(osError));
    return result;
  };
  if (int injected = InjectedFault(FaultPoint::Link, to)) return failure(injected);
  // linkat without AT_SYMLINK_FOLLOW would link a symbolic link itself; only plain files are
  // meant, so anything else is refused before the link is made.
  struct stat info;
  // lstat rather than stat, so that a link is seen as a link.
  if (::lstat(from.c_str(), &info) != 0) return failure(errno);
  if (S_ISLNK(info.st_mode)) return failure(ELOOP);
  if (!S_ISREG(info.st_mode)) return failure(EINVAL);
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return Success();
  return failure(errno);
}

IoResult FileSystem::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int injected = InjectedFault(FaultPoint::Rename, to)) return RenameFailure(injected, from, to);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Success();
  // EINVAL and ENOSYS mean that the file system or the kernel lacks the flag. Other errors, EEXIST
  // among them, are final.
  if (errno != EINVAL && errno != ENOSYS) return RenameFailure(errno, from, to);
  // A file system without the flag: a hard link cannot replace anything either. A crash
  // between the two steps leaves both names on the same bytes, never neither.
  if (::link(from.c_str(), to.c_str()) != 0) return RenameFailure(errno, from, to);
  if (::unlink(from.c_str()) != 0) return RenameFailure(errno, from, to);
  return Success();
}

IoResult FileSystem::CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The error code decides, not the return value, which is also false when the folder already
  // existed.
  if (error) {
    IoResult result;
    result.osError = error.value();
    result.error = fmt::format("cannot create the folder '{}': {}", folder.native(), error.message());
    return result;
  }
  return Success();
}

}  // namespace Engine
