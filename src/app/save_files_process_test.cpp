#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/quarn_process_test_support.h"
#include "engine/io/file_lock.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::App {
namespace {

namespace fs = std::filesystem;

// The entries of the save folder whose names start with `prefix`, other than `prefix` itself,
// and end with `suffix`.
std::vector<fs::path> EntriesStartingWith(const fs::path& folder, const std::string& prefix,
                                          const std::string& suffix = "") {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != prefix && name.rfind(prefix, 0) == 0 && name.ends_with(suffix)) found.push_back(entry.path());
  }
  return found;
}

bool HoldsAColony(const std::string& text) { return text.find("\"CommandCenter\"") != std::string::npos; }

// Each case over two starts of the real game: which file plays, what the save's files hold after
// both, the warning of the first start and the exit status of each. A stray entry is set aside
// under its own name and the game saves; a writer lock held by a running game still refuses; a
// damaged save beside a backup of an older resource model is set aside before a new colony, and
// so is that backup's text; a repair keeps the last good copy for good.
TEST(SaveFilesProcessTest, StrayEntriesOlderBackupsAndRepairsNeverCostASave) {
  Testing::TempDir dir;
  const fs::path seed = dir.Path() / "seed";
  for (int run = 0; run < 2; ++run) {
    Outcome made = RunQuarn({"--headless", "--frames", "3", "--data-dir", seed.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
  }
  const std::string good = ReadFile(seed / "saves" / "profile.json");
  const std::string goodBackup = ReadFile(seed / "saves" / "profile.json.bak");
  ASSERT_TRUE(HoldsAColony(good));
  ASSERT_TRUE(HoldsAColony(goodBackup));
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(good);
  ASSERT_TRUE(parsed.ok);
  auto edited = [&](const std::function<void(Engine::Json::Object&)>& edit) {
    Engine::Json::Value document = parsed.Value;
    edit(document.AsObject());
    return Engine::Json::WriteIndented(document);
  };
  const std::string olderModel = [&] {
    std::string text = goodBackup;
    const std::string from = "\"ResourceModelVersion\": 79";
    text.replace(text.find(from), from.size(), "\"ResourceModelVersion\": 78");
    return text;
  }();
  const std::string damaged = R"({"SchemaVersion": 26, "ResourceModelVersion": 79})";
  const fs::path outside = dir.Path() / "outside.txt";
  std::ofstream(outside) << "not the game's";

  // What stands in the save folder before the first start, beside the current file.
  using Setup = std::function<void(const fs::path& saves)>;
  enum class Plays { Current, NewColony };
  struct Case {
    const char* name;
    std::string current;
    std::string backup;
    Setup setup;
    // The entry the first start sets aside, as named in the folder; empty when none is.
    std::string strayName;
    Plays plays;
    const char* warning;
  };
  const Case cases[] = {
      {"a folder named as the temporary file", good, goodBackup,
       [](const fs::path& saves) {
         fs::create_directories(saves / "profile.json.tmp");
         std::ofstream(saves / "profile.json.tmp" / "inside") << "kept";
       },
       "profile.json.tmp", Plays::Current,
       "profile.json.tmp' is a folder in the place of the temporary file of a save; set it aside as '"},
      {"a folder named as the backup's temporary file", good, goodBackup,
       [](const fs::path& saves) { fs::create_directories(saves / "profile.json.bak.tmp"); }, "profile.json.bak.tmp",
       Plays::Current, "profile.json.bak.tmp' is a folder in the place of the temporary file of a backup; set it"},
      {"a folder as the writer lock", good, goodBackup,
       [](const fs::path& saves) { fs::create_directories(saves / "profile.json.writer-lock"); },
       "profile.json.writer-lock", Plays::Current, "profile.json.writer-lock' is a folder, not a writer lock; set"},
      {"a FIFO as the writer lock", good, goodBackup,
       [](const fs::path& saves) { ASSERT_EQ(::mkfifo((saves / "profile.json.writer-lock").c_str(), 0600), 0); },
       "profile.json.writer-lock", Plays::Current, "profile.json.writer-lock' is not a plain file, not a writer lock"},
      {"a link as the writer lock", good, goodBackup,
       [&](const fs::path& saves) { fs::create_symlink(outside, saves / "profile.json.writer-lock"); },
       "profile.json.writer-lock", Plays::Current, "profile.json.writer-lock' is a symbolic link, not a writer lock"},
      {"a deletion marker of another text", good, goodBackup,
       [](const fs::path& saves) { std::ofstream(saves / "profile.json.delete-pending") << "1|not|a|marker"; },
       "profile.json.delete-pending", Plays::Current,
       "profile.json.delete-pending' is no deletion marker this game wrote for the files as they are; set it aside"},
      {"a folder as the deletion marker", good, goodBackup,
       [](const fs::path& saves) { fs::create_directories(saves / "profile.json.delete-pending"); },
       "profile.json.delete-pending", Plays::Current, "profile.json.delete-pending' is no deletion marker"},
      {"a damaged save beside a backup of an older resource model", damaged, olderModel, nullptr, "", Plays::NewColony,
       "was set aside as 'profile-damaged-"},
      {"a repair that drops the captains", edited([](Engine::Json::Object& root) { root.Remove("Captains"); }),
       goodBackup, nullptr, "", Plays::Current,
       "the backup is kept as it is until a save loads without repair, and a copy of it for good as '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir.Path() / "runs" / c.name;
    const fs::path saves = data / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "profile.json", std::ios::binary) << c.current;
    std::ofstream(saves / "profile.json.bak", std::ios::binary) << c.backup;
    if (c.setup) c.setup(saves);

    Outcome first = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_NE(first.errors.find(c.warning), std::string::npos) << first.errors;
    // Only the older backup is loaded, to be set aside.
    EXPECT_EQ(first.errors.find("Recovered from the backup") != std::string::npos, c.plays == Plays::NewColony)
        << first.errors;
    const std::string afterFirst = ReadFile(saves / "profile.json");
    EXPECT_TRUE(HoldsAColony(afterFirst)) << afterFirst.substr(0, 200);
    if (!c.strayName.empty()) {
      // A lock file is made anew where the stray one stood; nothing else is.
      const fs::file_status now = fs::symlink_status(saves / c.strayName);
      if (c.strayName == "profile.json.writer-lock") {
        EXPECT_EQ(now.type(), fs::file_type::regular);
      } else {
        EXPECT_FALSE(fs::exists(now));
      }
      const std::vector<fs::path> aside = EntriesStartingWith(saves, c.strayName + ".unreadable-");
      EXPECT_EQ(aside.size(), 1u) << "the stray entry is kept, set aside";
      if (c.strayName == "profile.json.tmp" && !aside.empty()) {
        EXPECT_EQ(ReadFile(aside[0] / "inside"), "kept");
      }
    }

    Outcome second = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.errors.find("set it aside"), std::string::npos) << second.errors;
    EXPECT_EQ(second.errors.find("was repaired as it loaded"), std::string::npos) << second.errors;
    EXPECT_EQ(second.errors.find("a new colony starts"), std::string::npos) << second.errors;
    const std::string afterSecond = ReadFile(saves / "profile.json");
    EXPECT_TRUE(HoldsAColony(afterSecond));
    // The first start's save loaded clean, so the second quit made it the backup.
    EXPECT_EQ(ReadFile(saves / "profile.json.bak"), afterFirst);
    EXPECT_EQ(ReadFile(outside), "not the game's");

    switch (c.plays) {
      case Plays::NewColony: {
        EXPECT_NE(first.errors.find("a new colony starts"), std::string::npos) << first.errors;
        const std::vector<fs::path> setAside = EntriesStartingWith(saves, "profile-damaged-", ".json");
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_EQ(ReadFile(setAside[0]), c.current) << "the damaged save, as it was";
        const std::vector<fs::path> older = EntriesStartingWith(saves, "profile-before-resource079-", ".json");
        ASSERT_EQ(older.size(), 1u);
        EXPECT_EQ(ReadFile(older[0]), c.backup) << "the older backup, as it was";
        EXPECT_EQ(afterFirst.find("\"ResourceModelVersion\": 78"), std::string::npos);
        break;
      }
      case Plays::Current: {
        const std::vector<fs::path> kept = EntriesStartingWith(saves, "profile.good-", ".json");
        if (std::string(c.name).find("repair") != std::string::npos) {
          ASSERT_EQ(kept.size(), 1u);
          EXPECT_EQ(ReadFile(kept[0]), c.backup) << "the last good copy, for good";
          EXPECT_NE(first.errors.find(kept[0].string()), std::string::npos) << "the warning names the copy";
        } else {
          EXPECT_TRUE(kept.empty());
        }
        break;
      }
    }
  }
}

// A writer lock that a running game holds is no stray: the game refuses to save and moves
// nothing of the other's, a stray folder beside it included.
TEST(SaveFilesProcessTest, ALockHeldByARunningGameStillRefuses) {
  Testing::TempDir dir;
  const fs::path data = dir.Path() / "data";
  Outcome made = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const fs::path saves = data / "saves";
  const std::string saved = ReadFile(saves / "profile.json");
  fs::create_directories(saves / "profile.json.tmp");

  Engine::FileLockResult held = Engine::FileLock::TryAcquire(saves / "profile.json.writer-lock");
  ASSERT_TRUE(held.ok) << held.error;
  for (int run = 0; run < 2; ++run) {
    Outcome locked = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(locked.exitCode, 1) << locked.errors;
    EXPECT_NE(locked.errors.find("another writer"), std::string::npos) << locked.errors;
    EXPECT_EQ(locked.errors.find("set it aside"), std::string::npos) << locked.errors;
    EXPECT_TRUE(fs::is_directory(saves / "profile.json.tmp"));
    EXPECT_EQ(ReadFile(saves / "profile.json"), saved);
  }
}

}  // namespace
}  // namespace QuarnHalvane::App
