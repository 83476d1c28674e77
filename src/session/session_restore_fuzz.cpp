// Mutated save files never crash a session's start on the shipped game data: the session
// restores every service from what loads (the current file, else the backup) and plays, or
// starts a new colony where there is none, or keeps saving blocked with a reason, and then quits
// as the game quits. A session whose saving is blocked leaves both files exactly as they were;
// one that fell back to the backup or repaired the text keeps the backup through its save; and
// the next session restores what a session saved from the current file, without a repair.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/save_fuzz_test_support.h"
#include "session/save_service.h"

namespace {

namespace fs = std::filesystem;
using namespace QuarnHalvane;
using Session::GameSession;

constexpr const char* Key = "profile";

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// A folder of this process, removed at its exit with what the runs left in it.
struct OwnFolder {
  fs::path path;
  explicit OwnFolder(std::string_view name) {
    const fs::path shm = "/dev/shm";  // in memory where the machine has it: every save is flushed
    path = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
           (std::string(name) + "-" + std::to_string(::getpid()));
  }
  ~OwnFolder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

struct Fixture {
  std::shared_ptr<const Core::GameDatabase> database;
  std::string goodSave;
  fs::path saves;

  static const Fixture& Get() {
    static const OwnFolder base("quarn-fuzz-session");
    static const Fixture fixture = [] {
      Engine::Log::SetEchoToStderr(false);
      Core::GameDatabaseLoadResult loaded = Core::GameDatabaseLoader::Load(Engine::Assets::BuildRoot());
      if (!loaded.ok) {
        std::fprintf(stderr, "the shipped game data did not load: %s: %s\n", loaded.File.c_str(), loaded.error.c_str());
        std::abort();
      }
      loaded.Database->EnsureBuilt();
      Fixture made;
      made.database = std::move(loaded.Database);
      made.goodSave = Session::FuzzSaves::FullSaveText(*made.database);
      Engine::DataFolder::Set(base.path);
      made.saves = base.path / GameSession::SavesFolder;
      return made;
    }();
    return fixture;
  }
};

std::optional<std::string> ReadBytes(const fs::path& path) {
  Engine::FileReadResult read = Engine::FileSystem::ReadFile(path, {Engine::LinkPolicy::Refuse, UINT64_MAX});
  if (!read.ok) return std::nullopt;
  return std::move(read.bytes);
}

void WriteBytes(const fs::path& path, const std::optional<std::string>& bytes) {
  if (bytes) Engine::FileSystem::WriteFile(path, *bytes);
}

// One start of the game on the save folder, up to its quit. Returns the session's state as the
// checks need it, read before the quit.
struct Start {
  bool ready = false;
  bool blocked = false;
  bool fromBackup = false;
  bool keptBackup = false;
  bool quitSaved = false;
};

Start Play(const Fixture& fixture) {
  Start start;
  Engine::Runtime runtime(nullptr, 1);
  GameSession* session = GameSession::Create(fixture.database, true, Key);
  start.ready = session->IsReady();
  if (!start.ready) return start;
  // Its Start and a few frames, then a simulation tick of its own.
  runtime.Step(0.25);
  runtime.Step(0.25);
  session->SimulationTick();
  start.blocked = session->IsSaveBlocked();
  start.fromBackup = session->Saves()->LoadedFromBackup();
  start.keptBackup = session->Saves()->KeepsBackup();
  start.quitSaved = runtime.BroadcastApplicationQuit();
  GameSession::PendingCloudProfile().reset();
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const Fixture& fixture = Fixture::Get();
  for (const char arrangement : {'\0', '\1', '\2'})
    Session::FuzzSaves::WriteSeed("full-save-" + std::to_string(arrangement), arrangement + fixture.goodSave);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const Fixture& fixture = Fixture::Get();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  std::optional<std::string> current;
  std::optional<std::string> backup;
  switch (bytes[0] % 3) {
    case 0:  // a damaged current file over a good backup
      current = text;
      backup = fixture.goodSave;
      break;
    case 1:  // a damaged current file alone
      current = text;
      break;
    default:  // a torn current file over a damaged backup
      current = fixture.goodSave.substr(0, 30);
      backup = text;
      break;
  }
  std::error_code error;
  fs::remove_all(fixture.saves, error);
  fs::create_directories(fixture.saves);
  const fs::path currentFile = fixture.saves / (std::string(Key) + ".json");
  const fs::path backupFile = fixture.saves / (std::string(Key) + ".json.bak");
  WriteBytes(currentFile, current);
  WriteBytes(backupFile, backup);

  const Start first = Play(fixture);
  // The game data is good, so a session always starts.
  Require(first.ready, "the session did not start");
  if (first.blocked) Require(!first.quitSaved, "a blocked session said it saved at quit");
  if (!first.quitSaved) {
    // Blocked, or refused at quit with a reason (a record this build cannot write).
    Require(ReadBytes(currentFile) == current && ReadBytes(backupFile) == backup,
            "a session that did not save changed the save files");
    return 0;
  }
  const std::optional<std::string> written = ReadBytes(currentFile);
  Require(written.has_value(), "the session's save left no current file");
  if (first.fromBackup || first.keptBackup) {
    Require(ReadBytes(backupFile) == backup, "the backup was replaced after a load that needed it");
  }

  const Start second = Play(fixture);
  Require(second.ready && !second.blocked, "the session's own save did not start the next session");
  Require(!second.fromBackup, "the session's own save did not load");
  Require(!second.keptBackup, "the session's own save needed a repair");
  return 0;
}
