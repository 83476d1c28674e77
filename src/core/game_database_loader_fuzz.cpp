// Any bytes in place of one file of the shipped game data: the loader never crashes or throws.
// A damaged root, building or unit file fails the load, naming the file and why; a damaged
// captain, catalogue, theme, decoration set or world map definition never fails it. Whatever
// loads builds its lookups.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;
using QuarnHalvane::Core::GameDatabaseLoader;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

struct DataFile {
  std::string relative;  // "buildings/MetalMine.json", as the loader names it
  std::string bytes;
  bool failsTheLoad;  // a file of the root, the buildings or the units
};

// A folder of this process, removed at its exit with what the runs left in it.
struct OwnFolder {
  fs::path path;
  explicit OwnFolder(std::string_view name) {
    const fs::path shm = "/dev/shm";
    path = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
           (std::string(name) + "-" + std::to_string(::getpid()));
  }
  ~OwnFolder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

// A copy of the game data's files in a folder of this process, and their shipped bytes.
struct Fixture {
  fs::path folder;
  std::vector<DataFile> files;

  static const Fixture& Get() {
    static const OwnFolder own("quarn-fuzz-data");
    static const Fixture fixture = [] {
      Engine::Log::SetEchoToStderr(false);
      Fixture made;
      made.folder = own.path;
      std::error_code error;
      fs::remove_all(made.folder, error);
      const fs::path shipped = Engine::Assets::BuildRoot();
      const std::vector<std::string_view> required = {GameDatabaseLoader::BuildingsFolder,
                                                      GameDatabaseLoader::UnitsFolder};
      const std::vector<std::string_view> optional = {
          GameDatabaseLoader::CaptainsFolder, GameDatabaseLoader::CataloguesFolder, GameDatabaseLoader::ThemesFolder,
          GameDatabaseLoader::DecorationsFolder, GameDatabaseLoader::WorldFolder};
      auto add = [&](const fs::path& path, bool fails) {
        const std::string relative = fs::relative(path, shipped).generic_string();
        Engine::FileReadResult read = Engine::FileSystem::ReadFile(path, {Engine::LinkPolicy::Refuse, UINT64_MAX});
        Require(read.ok, "a shipped data file could not be read");
        fs::create_directories((made.folder / relative).parent_path());
        Require(Engine::FileSystem::WriteFile(made.folder / relative, read.bytes).ok, "the data could not be copied");
        made.files.push_back({relative, std::move(read.bytes), fails});
      };
      add(shipped / GameDatabaseLoader::DatabaseFile, true);
      for (const auto* group : {&required, &optional}) {
        for (std::string_view name : *group) {
          std::vector<fs::path> paths;
          for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped / name))
            if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
          std::sort(paths.begin(), paths.end());
          for (const fs::path& path : paths) add(path, group == &required);
        }
      }
      return made;
    }();
    return fixture;
  }
};

// Writes `bytes` as the seed `name` into the folder QUARN_FUZZ_SEED_DIR names, if it names one.
void WriteSeed(const std::string& name, std::string_view bytes) {
  const char* folder = std::getenv("QUARN_FUZZ_SEED_DIR");
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream out(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Each shipped file as it is, under its number.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const Fixture& fixture = Fixture::Get();
  for (std::size_t i = 0; i < fixture.files.size(); ++i) {
    std::string seed = {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
    seed += fixture.files[i].bytes;
    WriteSeed("data-file-" + std::to_string(i), seed);
  }
  return 0;
}

// Input: two bytes choosing the file (little-endian, modulo their number), then its new bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Fixture& fixture = Fixture::Get();
  if (size < 2) return 0;
  const DataFile& file = fixture.files[(data[0] | (data[1] << 8)) % fixture.files.size()];
  const fs::path path = fixture.folder / file.relative;
  Engine::FileSystem::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

  QuarnHalvane::Core::GameDatabaseLoadResult result = GameDatabaseLoader::Load(fixture.folder);
  if (result.ok) {
    Require(result.Database != nullptr, "a load that succeeded gave no database");
    result.Database->EnsureBuilt();
  } else {
    Require(file.failsTheLoad, "a damaged optional file failed the load");
    Require(!result.error.empty(), "a failed load gave no reason");
    // The root names the other files, so a damaged root may fail on one of them.
    Require(result.File == file.relative || file.relative == GameDatabaseLoader::DatabaseFile,
            "a failed load named another file than the damaged one");
    Require(result.Database == nullptr, "a failed load gave a database");
  }
  Engine::FileSystem::WriteFile(path, file.bytes);
  return 0;
}
