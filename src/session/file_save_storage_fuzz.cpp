// Any files left under a key (current, backup, temporary, deletion marker, in any state, each
// a plain file, a link out of the folder, a FIFO or a file above the size limit, in a save folder
// that may itself be a link): the storage never crashes or hangs, never changes a file outside
// the save folder, a marker always blocks reading, a deletion either removes every file of the
// key or refuses and leaves them exactly as they were, and a write either puts the text in place
// or leaves the files as they were.
#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"

namespace {

namespace fs = std::filesystem;
using QuarnHalvane::Session::FileSaveStorage;

constexpr std::string_view Extensions[] = {".json", ".json.bak", ".json.tmp", ".json.delete-pending"};
// Small, so that inputs can reach it.
constexpr uint64_t Limit = 4096;
constexpr std::string_view OutsideText = "{\"outside\": true}";

enum class Kind { Plain, LinkOut, Fifo, Oversize };

// What stands at each file's place: its kind and, for a plain file, its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (std::string_view extension : Extensions) {
    const fs::path path = folder / ("profile" + std::string(extension));
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::exists(status)) continue;
    if (fs::is_symlink(status)) {
      files[path.filename().string()] = "<link>";
    } else if (fs::is_fifo(status)) {
      files[path.filename().string()] = "<fifo>";
    } else {
      files[path.filename().string()] =
          Engine::FileSystem::ReadFile(path, {Engine::LinkPolicy::Refuse, UINT64_MAX}).bytes;
    }
  }
  return files;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

// Removes the folder of the runs at the process's exit.
struct RemovedAtExit {
  fs::path path;
  ~RemovedAtExit() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

}  // namespace

// Input: a byte telling which of the four files exist (bits 0-3) and whether the save folder is
// a link (bit 4), a byte with each file's kind (two bits each), then the files' bytes separated
// by 0xFF, then the text to write.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path base = fs::temp_directory_path() / ("quarn-fuzz-save-" + std::to_string(::getpid()));
  static const RemovedAtExit removed{base};
  static const bool prepared = [] {
    Engine::Log::SetEchoToStderr(false);
    Engine::DataFolder::Set(base);
    Engine::FileSystem::SetMaxReadBytes(Limit);
    return true;
  }();
  (void)prepared;
  if (size < 2) return 0;
  const fs::path folder = base / "saves";
  const fs::path elsewhere = base / "elsewhere";
  const fs::path outside = base / "outside.json";
  fs::remove_all(base);
  fs::create_directories(elsewhere);
  Engine::FileSystem::WriteFile(outside, OutsideText);
  const bool linkedFolder = (data[0] & 16u) != 0;
  if (linkedFolder) {
    fs::create_directory_symlink(elsewhere, folder);
  } else {
    fs::create_directories(folder);
  }
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (size_t i = 0; i < std::size(Extensions); ++i) {
    const size_t end = rest.find('\xff');
    const std::string_view bytes = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!(data[0] & (1u << i))) continue;
    const fs::path path = folder / ("profile" + std::string(Extensions[i]));
    switch (static_cast<Kind>((data[1] >> (2 * i)) & 3u)) {
      case Kind::Plain:
        Engine::FileSystem::WriteFile(path, bytes);
        break;
      case Kind::LinkOut:
        fs::create_symlink(outside, path);
        break;
      case Kind::Fifo:
        ::mkfifo(path.c_str(), 0644);
        break;
      case Kind::Oversize:
        Engine::FileSystem::WriteFile(path, std::string(bytes) + std::string(Limit + 1, ' '));
        break;
    }
  }
  const std::string_view text = rest;
  const bool marker = (data[0] & 8u) != 0;
  auto outsideUnchanged = [&] {
    Require(Engine::FileSystem::ReadFile(outside).bytes == OutsideText);
    if (!linkedFolder) {
      for (const auto& entry : fs::directory_iterator(elsewhere)) (void)entry, std::abort();
    }
  };

  FileSaveStorage storage("saves");
  // Nothing is looked at through a linked folder, so no marker is seen there.
  Require(storage.DeletionBlockReason("profile").has_value() == (marker && !linkedFolder));
  if (linkedFolder || (data[0] & 15u) != 0) Require(storage.HasRecoveryFiles("profile"));
  try {
    const std::optional<std::string> read = storage.Read("profile");
    Require(!marker || linkedFolder);
    if (read) Require(read->size() <= Limit);
    const std::optional<std::string> backup = storage.ReadBackup("profile");
    if (backup) Require(backup->size() <= Limit);
  } catch (const QuarnHalvane::Session::SaveDeletionPendingException&) {
    Require(marker && !linkedFolder);
  }
  outsideUnchanged();

  // A temporary file left behind is replaced by any write that gets past its checks.
  auto withoutTemporary = [&] {
    auto files = Snapshot(folder);
    files.erase("profile.json.tmp");
    return files;
  };
  const auto before = withoutTemporary();
  try {
    storage.Write("profile", text);
    Require(!linkedFolder && !marker);
    const std::optional<std::string> again = storage.Read("profile");
    Require(text.size() > Limit ? !again : again == std::string(text));
  } catch (const QuarnHalvane::Session::SaveIoException&) {
    // Refused or failed: the files stay as they were (a conflict, a marker, a folder that is a
    // link, a current file that is no plain file to keep as the backup).
    Require(withoutTemporary() == before);
  }
  outsideUnchanged();

  const auto beforeDelete = Snapshot(folder);
  try {
    storage.Delete("profile");
    Require(!linkedFolder);
    Require(Snapshot(folder).empty());
  } catch (const QuarnHalvane::Session::SaveDeletionPendingException&) {
    Require(Snapshot(folder) == beforeDelete);
  } catch (const QuarnHalvane::Session::SaveIoException&) {
    // A conflict or a linked folder: nothing was removed, apart from what a refused deletion
    // never touches.
    if (linkedFolder) Require(Snapshot(folder) == beforeDelete);
  }
  outsideUnchanged();
  return 0;
}
