// Any files left under a key (current, backup, temporary, deletion marker, in any state):
// the storage never crashes, a marker always blocks reading, and a deletion either removes
// every file of the key or refuses and leaves them exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"

namespace {

namespace fs = std::filesystem;
using QuarnHalvane::Core::FileSaveStorage;

constexpr std::string_view Extensions[] = {".json", ".json.bak", ".json.tmp", ".json.delete-pending"};

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (std::string_view extension : Extensions) {
    const fs::path path = folder / ("profile" + std::string(extension));
    if (fs::exists(fs::symlink_status(path))) files[path.filename().string()] = Engine::FileSystem::ReadFile(path).bytes;
  }
  return files;
}

}  // namespace

// Input: one byte telling which of the four files exist, then their bytes separated by 0xFF.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path base = fs::temp_directory_path() / ("quarn-fuzz-save-" + std::to_string(::getpid()));
  static const bool prepared = [] {
    Engine::Log::SetEchoToStderr(false);
    Engine::DataFolder::Set(base);
    return true;
  }();
  (void)prepared;
  if (size == 0) return 0;
  const fs::path folder = base / "saves";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (size_t i = 0; i < std::size(Extensions); ++i) {
    const size_t end = rest.find('\xff');
    const std::string_view bytes = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (data[0] & (1u << i))
      Engine::FileSystem::WriteFile(folder / ("profile" + std::string(Extensions[i])), bytes);
  }
  const bool marker = (data[0] & 8u) != 0;

  FileSaveStorage storage("saves");
  if (storage.DeletionBlockReason("profile").has_value() != marker) std::abort();
  try {
    storage.Read("profile");
    if (marker) std::abort();
    storage.ReadBackup("profile");
  } catch (const QuarnHalvane::Core::SaveDeletionPendingException&) {
    if (!marker) std::abort();
  }
  const auto before = Snapshot(folder);
  try {
    storage.Delete("profile");
    if (!Snapshot(folder).empty()) std::abort();
  } catch (const QuarnHalvane::Core::SaveDeletionPendingException&) {
    if (!marker || Snapshot(folder) != before) std::abort();
  }
  return 0;
}
