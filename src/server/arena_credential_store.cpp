/*
 * Seals the sign-in secret with AES-256-GCM under a random key kept in a file in the data folder,
 * and opens it again. Protect and Unprotect both get the key from KeyFor, which caches it, or the
 * reason for not having it, in one state guarded by a mutex. Only Protect may create the key file.
 * A failure is remembered, so later calls return nothing until Forget is called or the data folder
 * changes. Install offers the same two operations to Core through a port object.
 */
#include "server/arena_credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "core/save/arena_secrets_port.h"
#include "engine/crypto/aes_256_gcm.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/secure_random.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Server {
namespace {

// What is known of this installation's key. Kept per data folder, so that the key file is read
// once, and a bad one is not read again every time the client asks whether it is configured.
struct KeyState {
  std::filesystem::path folder;
  // Missing: looked for and not there; opening needs no look again, protecting makes one.
  enum class Kind { Unknown, Missing, Loaded, Failed } kind = Kind::Unknown;
  // Meaningful only while kind is Loaded.
  Engine::Aes256Gcm::Key key{};
};

// Guards `state`. Fail, ReadKey and CreateKey change the state without locking, so their caller
// must hold this mutex; locking again inside them would deadlock.
std::mutex keyMutex;
KeyState state;

// Owns one descriptor and closes it on every return path. Copying is disabled because two owners
// would close it twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd; }

 private:
  int fd;
};

// Also wipes whatever part of the key had already been read.
void Fail(const std::string& reason) {
  state.kind = KeyState::Kind::Failed;
  state.key.fill(0);
  Engine::Log::Error("[ArenaCredentialStore] " + reason + " The server sign-in is kept off for this run.");
}

// Failed has already been logged and recorded through Fail; Missing leaves the state for the
// caller to set.
enum class ReadOutcome { Loaded, Missing, Failed };

ReadOutcome ReadKey(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a symbolic link in place of the file, and O_NONBLOCK keeps the open from
  // hanging on a named pipe.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    // Any other error counts as a failure, so an existing but unreadable key is not treated as
    // absent.
    if (errno == ENOENT) return ReadOutcome::Missing;
    Fail(fmt::format("The key file '{}' cannot be opened: {}.", path.string(), std::strerror(errno)));
    return ReadOutcome::Failed;
  }
  struct stat status {};
  // Examines the open descriptor and not the path, so the checks apply to the very file that is
  // read below.
  if (::fstat(file.Get(), &status) != 0) {
    Fail(fmt::format("The key file '{}' cannot be examined: {}.", path.string(), std::strerror(errno)));
    return ReadOutcome::Failed;
  }
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    Fail(fmt::format("The key file '{}' is not a plain file of this user.", path.string()));
    return ReadOutcome::Failed;
  }
  // Any group or other bit refuses the file: 0640 & 0077 leaves 0040, while 0600 leaves 0.
  if ((status.st_mode & 0077) != 0) {
    Fail(fmt::format("The key file '{}' has mode {:04o}; only its owner may read it (0600).", path.string(),
                     status.st_mode & 07777));
    return ReadOutcome::Failed;
  }
  if (status.st_size != static_cast<off_t>(Engine::Aes256Gcm::KeyBytes)) {
    Fail(fmt::format("The key file '{}' holds {} bytes instead of {}.", path.string(),
                     static_cast<long long>(status.st_size), Engine::Aes256Gcm::KeyBytes));
    return ReadOutcome::Failed;
  }
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, hence the loop; 0 means that the file ended
  // early.
  while (got < state.key.size()) {
    const ssize_t n = ::read(file.Get(), state.key.data() + got, state.key.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(fmt::format("The key file '{}' cannot be read whole.", path.string()));
      return ReadOutcome::Failed;
    }
    got += static_cast<std::size_t>(n);
  }
  state.kind = KeyState::Kind::Loaded;
  return ReadOutcome::Loaded;
}

// Made with O_EXCL: when another game made it first, its key is the one read.
bool CreateKey(const std::filesystem::path& path) {
  Engine::Aes256Gcm::Key fresh{};
  if (!Engine::SecureRandomBytes(fresh)) {
    Fail("No random bytes for a new key.");
    return false;
  }
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.Get() < 0) {
    // If the file has vanished again by now, the state stays Missing and the next Protect tries
    // anew.
    if (errno == EEXIST) return ReadKey(path) == ReadOutcome::Loaded;
    Fail(fmt::format("The key file '{}' cannot be made: {}.", path.string(), std::strerror(errno)));
    return false;
  }
  std::size_t put = 0;
  while (put < fresh.size()) {
    const ssize_t n = ::write(file.Get(), fresh.data() + put, fresh.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  if (put != fresh.size() || ::fsync(file.Get()) != 0) {
    // A short key must not be found next time: it would refuse every later run.
    ::unlink(path.c_str());
    Fail(fmt::format("The key file '{}' cannot be written: {}.", path.string(), std::strerror(errno)));
    return false;
  }
  // Syncing the file does not cover its folder entry. Losing the key would make everything sealed
  // with it unreadable.
  Engine::FileSystem::SyncFolder(path.parent_path());
  state.key = fresh;
  fresh.fill(0);
  state.kind = KeyState::Kind::Loaded;
  return true;
}

// The key, read or (when `create`) made on first use; none when there is no usable one.
std::optional<Engine::Aes256Gcm::Key> KeyFor(bool create) {
  const std::filesystem::path folder = Engine::DataFolder::Path();
  std::lock_guard lock(keyMutex);
  // Another folder means another key, so the cached key or failure is dropped.
  if (state.folder != folder) {
    state = KeyState{};
    state.folder = folder;
  }
  if (state.kind == KeyState::Kind::Failed) return std::nullopt;
  if (state.kind == KeyState::Kind::Unknown) {
    if (folder.empty()) {
      Fail("There is no data folder to keep the key in.");
      return std::nullopt;
    }
    // ReadKey records Loaded and Failed itself, so only Missing is left to set here.
    if (ReadKey(folder / ArenaCredentialStore::KeyFileName) == ReadOutcome::Missing)
      state.kind = KeyState::Kind::Missing;
  }
  if (state.kind == KeyState::Kind::Missing && (!create || !CreateKey(folder / ArenaCredentialStore::KeyFileName)))
    return std::nullopt;
  if (state.kind != KeyState::Kind::Loaded) return std::nullopt;
  // Hands out a copy; both callers wipe theirs after use.
  return state.key;
}

class StorePort final : public Core::ArenaSecretsPort {
 public:
  std::optional<std::string> Protect(std::string_view secret) const override {
    return ArenaCredentialStore::Protect(secret);
  }
  std::optional<std::string> Unprotect(std::string_view protectedText) const override {
    return ArenaCredentialStore::Unprotect(protectedText);
  }
};

const StorePort port;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<std::string> ArenaCredentialStore::Protect(std::string_view secret) {
  // An empty secret gives empty text, not a failure, and touches no key.
  if (secret.empty()) return std::string();
  std::optional<Engine::Aes256Gcm::Key> key = KeyFor(true);
  if (!key) return std::nullopt;
  // Each call needs a new nonce, because repeating one under the same key breaks GCM.
  Engine::Aes256Gcm::Nonce nonce{};
  if (!Engine::SecureRandomBytes(nonce)) return std::nullopt;
  // The prefix is authenticated along with the secret, so Unprotect must pass the same one.
  const std::optional<std::vector<uint8_t>> sealed = Engine::Aes256Gcm::Seal(*key, nonce, Bytes(secret), Bytes(Prefix));
  key->fill(0);
  if (!sealed) return std::nullopt;
  std::vector<uint8_t> message(nonce.begin(), nonce.end());
  message.insert(message.end(), sealed->begin(), sealed->end());
  return std::string(Prefix) + Engine::Base64Encode(message);
}

std::optional<std::string> ArenaCredentialStore::Unprotect(std::string_view protectedText) {
  if (!protectedText.starts_with(Prefix)) return std::nullopt;
  const std::optional<std::vector<uint8_t>> message = Engine::Base64Decode(protectedText.substr(Prefix.size()));
  // Keeps the nonce copy and the size subtraction below within the message.
  if (!message || message->size() < Engine::Aes256Gcm::NonceBytes + Engine::Aes256Gcm::TagBytes) return std::nullopt;
  // Opening never makes a key, since a new one could not open old text.
  std::optional<Engine::Aes256Gcm::Key> key = KeyFor(false);
  if (!key) return std::nullopt;
  Engine::Aes256Gcm::Nonce nonce{};
  std::copy_n(message->begin(), nonce.size(), nonce.begin());
  const std::span<const uint8_t> sealed(message->data() + nonce.size(), message->size() - nonce.size());
  const std::optional<std::vector<uint8_t>> plain = Engine::Aes256Gcm::Open(*key, nonce, sealed, Bytes(Prefix));
  key->fill(0);
  // Protect never seals an empty secret, so an empty result counts as a failure too.
  if (!plain || plain->empty()) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

void ArenaCredentialStore::Install() { Core::ArenaSecretsPort::Install(&port); }

// The next use looks at the key file again, even after a failure; the file itself is left alone.
void ArenaCredentialStore::Forget() {
  std::lock_guard lock(keyMutex);
  state = KeyState{};
}

}  // namespace QuarnHalvane::Server
