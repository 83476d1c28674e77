#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "engine/crypto/guid.h"
#include "engine/io/file_lock.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "session/save_service.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"
#include "testing/device_clock_seam.h"
#include "testing/fake_clock.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

namespace fs = std::filesystem;
using Engine::FileSystem;
using Engine::LogLevel;

constexpr const char* Key = "profile";

class SaveFilesTest : public ::testing::Test {
 public:
  SaveFilesTest() { Engine::Log::SetEchoToStderr(false); }
  ~SaveFilesTest() override { Engine::Log::SetEchoToStderr(true); }

  fs::path Folder() const { return data.Path() / "saves"; }
  fs::path File(std::string_view extension) const { return Folder() / (std::string(Key) + std::string(extension)); }
  void Put(std::string_view extension, std::string_view bytes) {
    fs::create_directories(Folder());
    ASSERT_TRUE(FileSystem::WriteFile(File(extension), bytes).ok);
  }
  static std::string Read(const fs::path& path) { return FileSystem::ReadFile(path).bytes; }
  // The names in the save folder that start with `prefix`, other than `prefix` itself.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name != prefix && name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  Testing::ScopedDataFolder data;
  Engine::LogCapture log;
};

// A marker as a deletion of `target` would write it for the key's files as they are now.
std::string MarkerFor(FileSaveStorage& storage, const fs::path& target) {
  const std::string files = storage.Fingerprint(Key);
  const std::string fields =
      fmt::format("1|{}|{}|{}", Engine::Guid::NewGuid().ToString(), FileSaveStorage::Digest(target.string()), files);
  return fields + "|" + FileSaveStorage::Digest(fields);
}

// Each stray entry is renamed aside, kept as it was, said in a warning naming both names, and
// the key then reads and saves as if it had never been there.
TEST_F(SaveFilesTest, StrayEntriesAreSetAsideAndTheKeyReadsAndSavesAgain) {
  struct Case {
    const char* name;
    const char* extension;  // where the stray stands
    std::function<void(SaveFilesTest& t, const fs::path& at)> make;
    fs::file_type kind;
    const char* warning;
  };
  const Case cases[] = {
      {"a folder as the temporary file", ".json.tmp",
       [](SaveFilesTest&, const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory,
       "is a folder in the place of the temporary file of a save"},
      {"a link as the temporary file", ".json.tmp",
       [](SaveFilesTest& t, const fs::path& at) { fs::create_symlink(t.data.Path() / "nowhere", at); },
       fs::file_type::symlink, "is a symbolic link in the place of the temporary file of a save"},
      {"a FIFO as the temporary file", ".json.tmp",
       [](SaveFilesTest&, const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, fs::file_type::fifo,
       "is not a plain file in the place of the temporary file of a save"},
      {"a folder as the backup's temporary file", ".json.bak.tmp",
       [](SaveFilesTest&, const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory,
       "is a folder in the place of the temporary file of a backup"},
      {"a folder as the writer lock", ".json.writer-lock",
       [](SaveFilesTest&, const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory,
       "is a folder, not a writer lock"},
      {"a FIFO as the writer lock", ".json.writer-lock",
       [](SaveFilesTest&, const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, fs::file_type::fifo,
       "is not a plain file, not a writer lock"},
      {"a link to a plain file as the writer lock", ".json.writer-lock",
       [](SaveFilesTest& t, const fs::path& at) {
         ASSERT_TRUE(FileSystem::WriteFile(t.data.Path() / "elsewhere", "x").ok);
         fs::create_symlink(t.data.Path() / "elsewhere", at);
       },
       fs::file_type::symlink, "is a symbolic link, not a writer lock"},
      {"a marker of no deletion", ".json.delete-pending",
       [](SaveFilesTest&, const fs::path& at) { ASSERT_TRUE(FileSystem::WriteFile(at, "pending").ok); },
       fs::file_type::regular, "is no deletion marker this game wrote for the files as they are"},
      {"a marker for another file", ".json.delete-pending",
       [](SaveFilesTest& t, const fs::path& at) {
         FileSaveStorage other("saves");
         ASSERT_TRUE(FileSystem::WriteFile(at, MarkerFor(other, t.Folder() / "other.json")).ok);
       },
       fs::file_type::regular, "is no deletion marker this game wrote for the files as they are"},
      {"a folder as the marker", ".json.delete-pending",
       [](SaveFilesTest&, const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory,
       "is no deletion marker this game wrote for the files as they are"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    Put(".json", "{\"n\":2}");
    Put(".json.bak", "{\"n\":1}");
    const fs::path stray = File(c.extension);
    c.make(*this, stray);
    log.Clear();

    FileSaveStorage storage("saves");
    storage.SetStraysAside(Key);
    const std::vector<std::string> aside = NamesStartingWith(stray.filename().string() + ".unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(Folder() / aside[0]).type(), c.kind) << "kept as it was";
    EXPECT_EQ(log.Count(LogLevel::Warning, fmt::format("[FileSaveStorage] '{}' {}; set it aside as '{}' so that "
                                                       "saving goes on.",
                                                       stray.string(), c.warning, (Folder() / aside[0]).string())),
              1)
        << ::testing::PrintToString(log.Entries(LogLevel::Warning));
    EXPECT_FALSE(storage.DeletionBlockReason(Key).has_value());
    EXPECT_EQ(storage.Read(Key), std::optional<std::string>("{\"n\":2}"));
    storage.Write(Key, "{\"n\":3}");
    EXPECT_EQ(Read(File(".json")), "{\"n\":3}");
    EXPECT_EQ(Read(File(".json.bak")), "{\"n\":2}");
    storage.SetStraysAside(Key);
    EXPECT_EQ(NamesStartingWith(stray.filename().string() + ".unreadable-").size(), 1u) << "nothing more to move";
  }
}

// What is what its name says stays: a valid marker still blocks, a plain temporary file is
// left for the recovery of an interrupted write, and nothing is moved while another holds the
// writer lock.
TEST_F(SaveFilesTest, EntriesThatAreWhatTheirNamesSayAndAHeldLockAreLeftAlone) {
  Put(".json", "{\"n\":2}");
  Put(".json.tmp", "{\"n\":3, half");
  {
    FileSaveStorage storage("saves");
    Put(".json.delete-pending", MarkerFor(storage, File(".json")));
    storage.SetStraysAside(Key);
    EXPECT_TRUE(fs::exists(File(".json.delete-pending")));
    EXPECT_TRUE(storage.DeletionBlockReason(Key).has_value());
    EXPECT_EQ(Read(File(".json.tmp")), "{\"n\":3, half");
    fs::remove(File(".json.delete-pending"));
  }
  fs::remove(File(".json.tmp"));
  fs::create_directory(File(".json.tmp"));
  Engine::FileLockResult held = Engine::FileLock::TryAcquire(File(".json.writer-lock"));
  ASSERT_TRUE(held.ok) << held.error;
  FileSaveStorage storage("saves");
  storage.SetStraysAside(Key);
  EXPECT_TRUE(fs::is_directory(File(".json.tmp")));
  EXPECT_TRUE(NamesStartingWith("profile.json.tmp.").empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  held.lock.Release();
  storage.SetStraysAside(Key);
  EXPECT_FALSE(fs::exists(File(".json.tmp")));
}

// The last good copy is a second name of the backup: a later write replacing the backup leaves
// it as it was; the same backup is kept once; the newest three copies stay, and nothing else
// in the folder is touched.
TEST_F(SaveFilesTest, TheBackupIsKeptForGoodUnderADatedNameAndTheNewestThreeStay) {
  Put(".json", "{\"n\":1}");
  Put(".good-notes.txt", "the player's");
  FileSaveStorage storage("saves");
  ASSERT_TRUE(storage.Read(Key).has_value());
  EXPECT_EQ(storage.KeepBackupCopy(Key), std::nullopt) << "no backup, no copy";
  EXPECT_TRUE(storage.KeptCopyNames(Key).empty());

  std::vector<std::string> kept;
  for (int n = 2; n <= 6; ++n) {
    storage.Write(Key, fmt::format("{{\"n\":{}}}", n));
    const std::optional<std::string> copy = storage.KeepBackupCopy(Key);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(storage.KeepBackupCopy(Key), copy) << "the same backup is kept once";
    const std::vector<std::string> names = storage.KeptCopyNames(Key);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(*copy, "'" + (Folder() / names.back()).string() + "'");
    kept.push_back(names.back());
  }
  for (const std::string& name : kept) {
    EXPECT_EQ(name.rfind("profile.good-", 0), 0u) << name;
    const std::string stamp = name.substr(13, 15);
    EXPECT_EQ(stamp.find_first_not_of("0123456789-"), std::string::npos) << name;
    EXPECT_EQ(stamp[8], '-') << name;
  }
  const std::vector<std::string> names = storage.KeptCopyNames(Key);
  ASSERT_EQ(names.size(), FileSaveStorage::KeptCopies);
  EXPECT_EQ(names, std::vector<std::string>(kept.end() - 3, kept.end()));
  // Each holds the backup it was taken from, whatever replaced the backup since.
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(Read(Folder() / names[i]), fmt::format("{{\"n\":{}}}", i + 3)) << names[i];
  EXPECT_EQ(Read(File(".good-notes.txt")), "the player's");
  // A kept copy is a key of its own, which the game can load.
  const std::string copyKey = names.back().substr(0, names.back().size() - 5);
  EXPECT_EQ(FileSaveStorage("saves").Read(copyKey), std::optional<std::string>("{\"n\":5}"));
}

// Refused by the size limit, a save says which setting sets it: on reading and on writing.
TEST_F(SaveFilesTest, ASaveRefusedForItsSizeNamesTheSetting) {
  auto database = Testing::ShippedDatabase();
  Put(".json", std::string(3000, ' ') + "{}");
  FileSystem::SetMaxReadBytes(2000);
  struct Restore {
    ~Restore() { FileSystem::SetMaxReadBytes(0); }
  } restore;
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error, "(the limit is the setting 'quarn.files.maxMegabytes' in settings.json)"), 1);

  Testing::FakeClock clock(1'767'000'000);
  SaveService service(&storage, database.get(), &clock.Clock(), Key);
  GameSaveData record;
  record.ExtraMembers.Set("Padding", Engine::Json::Value(std::string(4000, 'x')));
  try {
    service.Save(record);
    ADD_FAILURE() << "saved";
  } catch (const SaveRefusedException& refused) {
    EXPECT_NE(std::string(refused.what()).find("quarn.files.maxMegabytes"), std::string::npos) << refused.what();
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "the setting 'quarn.files.maxMegabytes' lets a save hold; nothing was written"),
            1);
}

// A device clock that a test sets by hand, and not the game's fake clock.
class SetDeviceClock final : public ITimeProvider {
 public:
  explicit SetDeviceClock(int64_t now) : now(now) {}
  int64_t NowUnixSeconds() const override { return now; }
  int64_t now;
};

// A device clock ten years ahead for two starts: each start's save moves its mark on by the
// 30-day ceiling at most, and the second keeps the backup the first made, the last save of the
// right clock. Put right, the current file is refused as too far ahead and that backup plays.
TEST_F(SaveFilesTest, TheClockTenYearsAheadForTwoStartsThenBackLetsTheBackupLoad) {
  Testing::FrameDriver frames;
  auto database = Testing::ShippedDatabase();
  auto device = std::make_shared<SetDeviceClock>(1'767'000'000);
  Testing::DeviceClockSeam::Set(device);
  const auto timesOf = [](const fs::path& file) {
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(Read(file));
    if (!parsed.ok) return std::pair<int64_t, int64_t>{-1, -1};
    const auto& root = parsed.Value.AsObject();
    return std::pair<int64_t, int64_t>{root.Find("LastSeenTimestamp")->TryGetInt64().value_or(-1),
                                       root.Find("LastProductionTimestamp")->TryGetInt64().value_or(-1)};
  };
  GameSession* colony = GameSession::Create(database, false, Key);
  ASSERT_TRUE(colony->IsReady());
  colony->SaveNow();
  const std::string rightClock = Read(File(".json"));
  const int64_t mark = device->now;
  ASSERT_EQ(timesOf(File(".json")).first, mark);

  constexpr int64_t TenYears = int64_t{3650} * 86'400;
  constexpr int64_t Ceiling = GameClock::MaxPlausibleJumpSeconds;
  device->now = mark + TenYears;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    GameSession* session = GameSession::Create(database, false, Key);
    ASSERT_TRUE(session->IsReady());
    ASSERT_FALSE(session->IsSaveBlocked());
    session->SettleAbsence();  // the start
    device->now += 600;
    session->SaveNow();  // and the quit, ten minutes on
    EXPECT_EQ(timesOf(File(".json")).first, mark + start * Ceiling);
    EXPECT_EQ(Read(File(".json.bak")), rightClock);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "was saved while the device clock ran "), 1) << "at the second start";

  device->now = mark + 3600;
  log.Clear();
  GameSession* back = GameSession::Create(database, false, Key);
  ASSERT_TRUE(back->IsReady());
  EXPECT_FALSE(back->IsSaveBlocked()) << back->SaveBlockedReason().value_or("");
  EXPECT_EQ(log.Count(LogLevel::Error, "[SaveService] Damaged save: 'LastSeenTimestamp' is "), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] Recovered from the backup."), 1);
  EXPECT_EQ(back->Clock()->LastSeenTimestamp(), mark);
}

}  // namespace
}  // namespace QuarnHalvane::Session
