/*
 * Exercises the settings store through its public calls against real files, then checks three
 * things: what a store returns, what lies on disk, and what was logged. The usual path is to set
 * values on one store, save, and read them through a second store on the same path, so that
 * answers come from the file and not from memory. Loading happens at first use, so tests for
 * damaged files make a call such as Has before they look at the log or the folder. The last two
 * tests use the process-wide shared store, whose state outlives a single test.
 */
#include "engine/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/io/data_folder.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "testing/scoped_data_folder.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { Log::SetEchoToStderr(false); }

  // Builds the path only; nothing is created, so a test that does not write here starts without a
  // settings file.
  fs::path File() const { return temp.Path() / "settings.json"; }
  // Must stay equal to the name the store gives a file it sets aside, which is the file name with
  // ".corrupt" appended.
  fs::path Aside() const { return temp.Path() / "settings.json.corrupt"; }
  // ASSERT needs a void function, and a failure ends only this helper: the calling test runs on,
  // though it is marked failed.
  void WriteFile(const fs::path& path, const std::string& text) const {
    ASSERT_TRUE(FileSystem::WriteFile(path, text).ok) << path;
  }
  // Returns a value, so it can only use EXPECT; after a failed read the caller compares whatever
  // bytes the result holds.
  std::string ReadFile(const fs::path& path) const {
    FileReadResult read = FileSystem::ReadFile(path);
    EXPECT_TRUE(read.ok) << read.error;
    return read.bytes;
  }

  QuarnHalvane::Testing::TempDir temp;
  LogCapture log;
};

TEST_F(SettingsTest, ValuesSurviveASaveAndAFreshLoad) {
  const std::string turkish = "Komutan şağı İı \"tırnak\"\n\\ sekme\t";
  {
    // The inner scope ends this store before the second one is built, so every value checked below
    // has gone through the file.
    Settings settings(File());
    settings.SetInt("quarn.ui.chat.alliance", -42);
    settings.SetInt("int.min", std::numeric_limits<int32_t>::min());
    settings.SetInt64("quarn.big", std::numeric_limits<int64_t>::max());
    settings.SetInt64("int64.min", std::numeric_limits<int64_t>::min());
    settings.SetFloat("volume", 0.1f);
    settings.SetString("quarn.account.selected.profile", "profile-abc");
    settings.SetString("greeting", turkish);
    settings.SetString("empty", "");
    settings.SetBool("quarn.ui.english", true);
    settings.SetBool("off", false);
    // The empty string is a key like any other and must survive the round trip.
    settings.SetInt("", 7);
    settings.SetInt("key with spaces, \"quotes\" and \xC4\xB0", 8);
    IoResult saved = settings.Save();
    ASSERT_TRUE(saved.ok) << saved.error;
  }
  // No temporary file may be left beside the settings after a successful save.
  EXPECT_FALSE(fs::exists(temp.Path() / "settings.json.tmp"));

  Settings reloaded(File());
  EXPECT_EQ(reloaded.GetInt("quarn.ui.chat.alliance"), -42);
  EXPECT_EQ(reloaded.GetInt("int.min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reloaded.GetInt64("quarn.big"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(reloaded.GetInt64("int64.min"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
  EXPECT_EQ(reloaded.GetString("quarn.account.selected.profile"), "profile-abc");
  EXPECT_EQ(reloaded.GetString("greeting"), turkish);
  EXPECT_TRUE(reloaded.Has("empty"));
  // The non-empty default separates a stored empty string from a missing key, which would give
  // "default".
  EXPECT_EQ(reloaded.GetString("empty", "default"), "");
  EXPECT_TRUE(reloaded.GetBool("quarn.ui.english"));
  EXPECT_TRUE(reloaded.Has("off"));
  // Asked with the opposite default, because a lost key would otherwise also read as false.
  EXPECT_FALSE(reloaded.GetBool("off", true));
  EXPECT_EQ(reloaded.GetInt(""), 7);
  EXPECT_EQ(reloaded.GetInt("key with spaces, \"quotes\" and \xC4\xB0"), 8);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// Pins the file format: each key maps to an object whose one member names the type, as in {"a":
// {"int": 5}}. Without that name, the 5 of "a" and the 5 of "c" could not be told apart after a
// load.
TEST_F(SettingsTest, FileNamesEachValuesType) {
  Settings settings(File());
  settings.SetInt("a", 5);
  settings.SetFloat("b", 5.0f);
  settings.SetInt64("c", 5);
  ASSERT_TRUE(settings.Save().ok);
  Json::ParseResult parsed = Json::Parse(ReadFile(File()));
  ASSERT_TRUE(parsed.ok) << parsed.error.Message;
  ASSERT_NE(parsed.Value.Find("a"), nullptr);
  EXPECT_EQ(*parsed.Value.Find("a")->Find("int"), Json::Value(5));
  // Compares the number's text, since a float that happens to be whole must still be written as
  // 5.0.
  EXPECT_EQ(parsed.Value.Find("b")->Find("float")->NumberText(), "5.0");
  EXPECT_EQ(*parsed.Value.Find("c")->Find("int64"), Json::Value(5));
}

TEST_F(SettingsTest, FloatsComeBackBitForBit) {
  // The edges of the type: both zeros, the largest and smallest normal values, and the subnormal
  // 1e-45f. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216
  // before it is stored.
  const float values[] = {0.0f,    -0.0f,    1.0f / 3.0f, -2.5e-3f, 16777217.0f,
                          FLT_MAX, -FLT_MAX, FLT_MIN,     1e-45f,   123456.789f};
  {
    Settings settings(File());
    for (size_t i = 0; i < std::size(values); ++i) ASSERT_TRUE(settings.SetFloat(std::to_string(i), values[i]));
    ASSERT_TRUE(settings.Save().ok);
  }
  Settings reloaded(File());
  for (size_t i = 0; i < std::size(values); ++i) {
    // The default 99 is none of the values, so a missing key fails the comparison.
    float back = reloaded.GetFloat(std::to_string(i), 99.0f);
    EXPECT_EQ(back, values[i]) << i;
    // 0.0f == -0.0f is true, so only the sign bit shows whether negative zero kept its sign.
    EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
  }
}

TEST_F(SettingsTest, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
  Settings settings(File());
  ASSERT_TRUE(settings.SetFloat("volume", 0.5f));
  EXPECT_FALSE(settings.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(settings.SetFloat("volume", std::numeric_limits<float>::infinity()));
  // A refused value must not create the key either, as the Has check below confirms.
  EXPECT_FALSE(settings.SetFloat("fresh", -std::numeric_limits<float>::infinity()));
  EXPECT_EQ(settings.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(settings.Has("fresh"));
  // One warning for each of the three refused calls and none for the accepted 0.5.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Settings] "), 3);
}

TEST_F(SettingsTest, AskingForAnotherTypeGivesTheDefault) {
  {
    Settings settings(File());
    settings.SetString("text", "12");
    settings.SetInt("int", 12);
    settings.SetInt64("int64", 12);
    settings.SetFloat("float", 12.0f);
    settings.SetBool("bool", true);
    ASSERT_TRUE(settings.Save().ok);
  }
  // Also after a reload, where the numbers are only text in the file.
  Settings settings(File());
  for (const char* key : {"text", "int", "int64", "float", "bool", "missing"}) {
    // A std::string is needed for the comparisons below; comparing the const char* with a literal
    // would compare addresses.
    const std::string k = key;
    // Each getter skips the key of its own type and must give its default for the other five.
    // There is no conversion, not even between int and int64 or from the text "12".
    if (k != "int") {
      EXPECT_EQ(settings.GetInt(key, -1), -1) << key;
    }
    if (k != "int64") {
      EXPECT_EQ(settings.GetInt64(key, -1), -1) << key;
    }
    if (k != "float") {
      EXPECT_EQ(settings.GetFloat(key, -1.0f), -1.0f) << key;
    }
    if (k != "text") {
      EXPECT_EQ(settings.GetString(key, "default"), "default") << key;
    }
    if (k != "bool") {
      EXPECT_TRUE(settings.GetBool(key, true)) << key;
    }
  }
  EXPECT_EQ(settings.GetInt("int", -1), 12);

  // Setting another type replaces the value and its type.
  settings.SetString("int", "now text");
  EXPECT_EQ(settings.GetInt("int", -1), -1);
  EXPECT_EQ(settings.GetString("int"), "now text");
}

TEST_F(SettingsTest, HasDeleteAndDeleteAll) {
  Settings settings(File());
  EXPECT_FALSE(settings.Has("quarn.ui.english"));
  settings.SetBool("quarn.ui.english", true);
  settings.SetInt("quarn.other", 1);
  settings.SetInt("quarn.third", 3);
  EXPECT_TRUE(settings.Has("quarn.ui.english"));
  settings.Delete("quarn.ui.english");
  // Deleting a key that was never set must do no harm.
  settings.Delete("never.there");
  EXPECT_FALSE(settings.Has("quarn.ui.english"));
  EXPECT_TRUE(settings.GetBool("quarn.ui.english", true)) << "a deleted key gives the default";
  ASSERT_TRUE(settings.Save().ok);
  {
    Settings reloaded(File());
    EXPECT_FALSE(reloaded.Has("quarn.ui.english"));
    EXPECT_EQ(reloaded.GetInt("quarn.other"), 1);
    // DeleteAll is the first call that changes this second store, and it has to be saved to reach
    // the file. The outer store keeps its own values in memory, so the result is checked through a
    // third store.
    reloaded.DeleteAll();
    EXPECT_FALSE(reloaded.Has("quarn.other"));
    ASSERT_TRUE(reloaded.Save().ok);
  }
  Settings emptied(File());
  EXPECT_FALSE(emptied.Has("quarn.other"));
  EXPECT_FALSE(emptied.Has("quarn.third"));
}

TEST_F(SettingsTest, LoadsOnFirstUseAndKeepsChangesInMemoryUntilSaved) {
  Settings settings(File());
  // Written after construction but before first use: still seen.
  WriteFile(File(), R"({"quarn.ui.english": {"bool": true}})");
  EXPECT_TRUE(settings.GetBool("quarn.ui.english"));
  EXPECT_EQ(settings.File(), File());

  settings.SetBool("quarn.ui.english", false);
  // A separate store on the same path reads the file, which still holds true while the first store
  // holds false in memory.
  EXPECT_TRUE(Settings(File()).GetBool("quarn.ui.english")) << "not on disk before Save";
  settings.Unload();
  EXPECT_TRUE(settings.GetBool("quarn.ui.english")) << "Unload drops unsaved changes and rereads the file";
}

TEST_F(SettingsTest, SaveCreatesMissingFolders) {
  Settings settings(temp.Path() / "deep" / "er" / "settings.json");
  settings.SetInt("x", 1);
  IoResult saved = settings.Save();
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(Settings(temp.Path() / "deep" / "er" / "settings.json").GetInt("x"), 1);
}

TEST_F(SettingsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  // An empty file, an unclosed object, valid JSON whose top level is an array or null, bytes that
  // are no UTF-8, and a trailing comma: each makes the whole file unusable, not just one entry.
  const std::string contents[] = {"", "{\"a\": {\"int\": 1}", "[1, 2]", "null", "\xff\xfe{}", "{\"a\": {\"int\": 1},}"};
  for (const std::string& text : contents) {
    // The aside file and the log are cleared in each round, so the checks cannot pass on what an
    // earlier round left.
    fs::remove(Aside());
    log.Clear();
    WriteFile(File(), text);
    Settings settings(File());
    // This call triggers the load, so it has to come before the checks on the log and the files.
    EXPECT_FALSE(settings.Has("a")) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Settings] "), 1) << text;
    EXPECT_TRUE(log.Contains("settings.json.corrupt")) << text;
    // The file is moved, not copied, so the next save cannot overwrite the only record of it.
    EXPECT_FALSE(fs::exists(File())) << text;
    EXPECT_EQ(ReadFile(Aside()), text);

    settings.SetInt("b", 2);
    IoResult saved = settings.Save();
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(Settings(File()).GetInt("b"), 2) << text;
  }
}

TEST_F(SettingsTest, UnreadableFileIsSetAside) {
  // A folder where the file should be cannot be read as one.
  fs::create_directory(File());
  Settings settings(File());
  EXPECT_FALSE(settings.Has("a"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Could not read the settings"), 1);
  // The folder itself was moved aside, which frees the path for the save below.
  EXPECT_TRUE(fs::is_directory(Aside()));
  settings.SetInt("a", 1);
  ASSERT_TRUE(settings.Save().ok);
  EXPECT_EQ(Settings(File()).GetInt("a"), 1);
}

// A FIFO or a link to a device where the file should be is neither waited on nor read without
// end: it is set aside like any file that cannot be read, and the store starts empty.
TEST_F(SettingsTest, AFileThatIsNoPlainFileIsSetAsideWithoutWaiting) {
  ::alarm(60);  // a FIFO held the open for ever: end the binary rather than stall the run
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reaches
  // an end. The alarm turns such a hang into the end of the process.
  for (const char* kind : {"fifo", "zero"}) {
    SCOPED_TRACE(kind);
    fs::remove(Aside());
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", File());
    }
    log.Clear();
    Settings settings(File());
    EXPECT_FALSE(settings.Has("a"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Could not read the settings"), 1);
    EXPECT_TRUE(log.Contains("not a regular file"));
    // symlink_status looks at the entry itself and does not follow it, so this checks that the
    // link was moved and not that its target exists.
    EXPECT_TRUE(fs::exists(fs::symlink_status(Aside())));
    settings.SetInt("a", 1);
    ASSERT_TRUE(settings.Save().ok);
    EXPECT_EQ(Settings(File()).GetInt("a"), 1);
    // mkfifo and create_symlink both fail on an existing path, so the saved file has to go before
    // the next round.
    fs::remove(File());
  }
  ::alarm(0);
}

TEST_F(SettingsTest, FileThatCannotBeSetAsideIsNeverOverwritten) {
  fs::create_directory(File());
  WriteFile(File() / "keep", "x");
  // A full folder in the way makes the move aside fail.
  fs::create_directory(Aside());
  // A folder cannot be renamed over one that is not empty, so this file is what makes the move
  // fail.
  WriteFile(Aside() / "older", "y");
  Settings settings(File());
  // Even a setter loads first, so the failed move is logged here, before anything is saved.
  settings.SetInt("a", 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "could not be set aside"), 1);
  IoResult saved = settings.Save();
  // Saving would destroy data that has no copy, so the store reports an error and leaves the path
  // as it was.
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.error.find("could not be set aside"), std::string::npos) << saved.error;
  EXPECT_EQ(ReadFile(File() / "keep"), "x");
}

TEST_F(SettingsTest, NonsenseEntriesAreSkippedAndTheRestKept) {
  // Eleven entries, of which three are good. 2147483648 is one more than an int32_t holds, and
  // 3.4028236e38 lies just above FLT_MAX, about 3.40282347e38.
  const std::string original = R"({
  "good": {"int": 1},
  "text": {"string": "kept"},
  "wrong type": {"int": "x"},
  "too big": {"int": 2147483648},
  "fraction": {"int": 1.5},
  "bare": 5,
  "huge float": {"float": 1e300},
  "just past float": {"float": 3.4028236e38},
  "two members": {"int": 1, "bool": true},
  "unknown": {"colour": "red"},
  "also good": {"float": 2.50}
})";
  WriteFile(File(), original);
  Settings settings(File());
  EXPECT_EQ(settings.GetInt("good"), 1);
  EXPECT_EQ(settings.GetString("text"), "kept");
  EXPECT_EQ(settings.GetFloat("also good"), 2.5f);
  for (const char* key :
       {"wrong type", "too big", "fraction", "bare", "huge float", "just past float", "two members", "unknown"}) {
    EXPECT_FALSE(settings.Has(key)) << key;
    // Every skipped key is named in the log, while the single warning checked below gives their
    // total.
    EXPECT_TRUE(log.Contains(std::string("'") + key + "'")) << key;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "Skipped 8 setting(s)"), 1);
  // The original stays in place until the next save and a copy is kept aside for good.
  EXPECT_EQ(ReadFile(File()), original);
  EXPECT_EQ(ReadFile(Aside()), original);
  ASSERT_TRUE(settings.Save().ok);
  // The save rewrote the settings file without the skipped entries, so the copy is now the only
  // place that still has them.
  EXPECT_EQ(ReadFile(Aside()), original);
  Settings reloaded(File());
  EXPECT_EQ(reloaded.GetInt("good"), 1);
  EXPECT_FALSE(reloaded.Has("bare"));
}

TEST_F(SettingsTest, SharedStoreLivesInTheDataFolder) {
  QuarnHalvane::Testing::ScopedDataFolder folder;
  Settings::Shared().SetString("quarn.account.selected.profile", "p1");
  ASSERT_TRUE(Settings::Shared().Save().ok);
  EXPECT_EQ(Settings::Shared().File(), folder.Path() / Settings::FileName);
  // Reads through a separate store, so the value must really be in the data folder's file.
  EXPECT_EQ(Settings(folder.Path() / "settings.json").GetString("quarn.account.selected.profile"), "p1");
}

TEST_F(SettingsTest, SharedStoreWithoutADataFolderRefusesToSave) {
  QuarnHalvane::Testing::ScopedDataFolder folder;
  QuarnHalvane::Testing::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  QuarnHalvane::Testing::ScopedEnv home("HOME", nullptr);
  DataFolder::Clear();
  // The shared store may still hold values from an earlier use; Unload makes the next call load
  // again under the changed environment.
  Settings::Shared().Unload();
  Settings::Shared().SetInt("a", 1);
  EXPECT_EQ(Settings::Shared().GetInt("a"), 1) << "still usable in memory";
  // Without a folder, setting and getting still work, and the failure shows only here, as a result
  // the caller can test.
  IoResult saved = Settings::Shared().Save();
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.error.find("no data folder"), std::string::npos) << saved.error;
}

}  // namespace
}  // namespace Engine
