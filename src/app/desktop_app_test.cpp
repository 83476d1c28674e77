/*
 * Tests the desktop program at two levels. The process tests start the real program through
 * RunQuarn and judge it from outside, by exit code, log text and the files it leaves in a
 * temporary data folder. The in-process tests call DesktopApp::Run with small scenes of their own,
 * so they can count the updates and quit calls a behaviour receives and read back the pixels of a
 * screenshot. Several process tests start the program again on the same folder, so each start
 * depends on what the one before it wrote. The last test leaves DesktopApp out and steps a Runtime
 * with the game's own scenes.
 */
#include "app/desktop_app.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/quarn_process_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/file_lock.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/scoped_data_folder.h"
#include "testing/temp_dir.h"

namespace QuarnHalvane::App {
namespace {

// The loop compares its count with the limit after the tick and the draw, so a limit of 3 gives
// three whole frames, and the closing log line reports the loop's own count.
TEST(DesktopAppProcessTest, HeadlessRunsTheAskedNumberOfFrames) {
  Outcome run = RunQuarn({"--headless", "--frames", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("[DesktopApp] Stopped after 3 frames."), std::string::npos) << run.errors;

  // At 60 frames per second 0.05 s is about three frames, but the count depends on the machine's
  // load, so only the start of the log line is checked.
  Outcome timed = RunQuarn({"--headless", "--seconds", "0.05"});
  EXPECT_EQ(timed.exitCode, 0) << timed.errors;
  EXPECT_NE(timed.errors.find("[DesktopApp] Stopped after"), std::string::npos);
}

// Reads the size from the PNG header itself, so the check does not rest on the engine's own image
// loader.
TEST(DesktopAppProcessTest, ScreenshotIsAPngOfTheScreenSize) {
  Testing::TempDir dir;
  const auto shot = dir.Path() / "shot.png";
  Outcome run = RunQuarn({"--headless", "--frames", "2", "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string png = ReadFile(shot);
  // The header fields checked below end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of
  // chunk type, 4 of width and 4 of height. A shorter file would make the reads run past its end,
  // hence ASSERT.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // PNG stores its integers with the high byte first. The width 468 is 00 00 01 D4, which gives 1
  // * 256 + 212. Each char passes through uint8_t first, because where char is signed D4 would
  // widen to FFFFFFD4 and spoil the sum.
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(png[at + 3]));
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), static_cast<uint32_t>(DesktopApp::ScreenWidth));
  EXPECT_EQ(be32(20), static_cast<uint32_t>(DesktopApp::ScreenHeight));

  // The parent folders do not exist, so the PNG cannot be written. The frame and the quit succeed,
  // and the failed screenshot alone turns the exit code into 1.
  Outcome unwritable =
      RunQuarn({"--headless", "--frames", "1", "--screenshot", (dir.Path() / "no/such/shot.png").string()});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.errors.find("[DesktopApp] The screenshot was not written"), std::string::npos);
}

// Status 2 marks a command line that was refused, which keeps it apart from status 1 for a run
// that failed.
TEST(DesktopAppProcessTest, HelpListsTheFlagsAndBadFlagsAreRefused) {
  Outcome help = RunQuarn({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--headless", "--frames", "--seconds", "--data-dir", "--screenshot", "--help"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;

  Outcome bad = RunQuarn({"--frames", "zero"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.errors.find("--frames"), std::string::npos);
}

// The last save at quit fails: the run ends with status 1 after saying why; a clean one with 0.
TEST(DesktopAppProcessTest, AFailedLastSaveEndsTheRunWithAnError) {
  Testing::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  std::filesystem::create_directories(data / "saves");
  // This run also prepares the next step: it leaves the profile that the locked run then fails to
  // save over.
  Outcome clean = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  ASSERT_EQ(clean.exitCode, 0) << clean.errors;
  ASSERT_TRUE(std::filesystem::exists(data / "saves" / "profile.json")) << clean.errors;

  {  // another writer holds the profile
    // The lock is taken by the test's process while the game runs in a child process, so this is a
    // contest between two processes. The child must still play its frames and fail only at the
    // save on quitting.
    Engine::FileLockResult held = Engine::FileLock::TryAcquire(data / "saves" / "profile.json.writer-lock");
    ASSERT_TRUE(held.ok) << held.error;
    Outcome locked = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(locked.exitCode, 1) << locked.errors;
    EXPECT_NE(locked.errors.find("another writer"), std::string::npos) << locked.errors;
    EXPECT_NE(locked.errors.find("[DesktopApp] Quitting failed"), std::string::npos) << locked.errors;
  }

  // The data folder's path names a regular file, so no save can be created beneath it. The file's
  // text is compared afterwards to show that the run did not replace it with a folder.
  const std::filesystem::path file = dir.Path() / "a-file";
  std::ofstream(file) << "not a folder";
  Outcome onAFile = RunQuarn({"--headless", "--frames", "3", "--data-dir", file.string()});
  EXPECT_EQ(onAFile.exitCode, 1) << onAFile.errors;
  EXPECT_NE(onAFile.errors.find("Not a directory"), std::string::npos) << onAFile.errors;
  EXPECT_EQ(ReadFile(file), "not a folder");

  // A blocked save is a failed one too: an unreadable profile without a backup is kept as it is.
  std::ofstream(data / "saves" / "profile.json", std::ios::trunc) << "{\"SchemaVersion\": 26, \"Resou";
  // Without a backup there is nothing to recover from, which is what leads to the blocked save.
  // Removing a file that is not there is no error, so the line holds whether or not the earlier
  // runs left a backup.
  std::filesystem::remove(data / "saves" / "profile.json.bak");
  Outcome blocked = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  EXPECT_EQ(blocked.exitCode, 1) << blocked.errors;
  EXPECT_NE(blocked.errors.find("The colony was not saved at quit"), std::string::npos) << blocked.errors;
  EXPECT_EQ(ReadFile(data / "saves" / "profile.json"), "{\"SchemaVersion\": 26, \"Resou");

  // A single path component of 5000 characters is beyond what Linux file systems accept. The
  // folder is refused with status 2, like a bad flag, and not with the status 1 of a failed save.
  Outcome tooLong = RunQuarn({"--headless", "--frames", "1", "--data-dir", "/tmp/" + std::string(5000, 'q')});
  EXPECT_EQ(tooLong.exitCode, 2);
  EXPECT_NE(tooLong.errors.find("File name too long"), std::string::npos) << tooLong.errors;
  EXPECT_EQ(tooLong.errors.find("Profil silme"), std::string::npos) << tooLong.errors;
}

// The size limit of save files is a stored setting: a save above it is damaged and the backup
// is played, and kept.
TEST(DesktopAppProcessTest, TheFileSizeLimitIsAStoredSetting) {
  Testing::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  std::filesystem::create_directories(data / "saves");
  Outcome first = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // The backup is made by hand, since one run leaves only the current file. Without options
  // copy_file throws if the target exists, so the step also relies on that.
  std::filesystem::copy_file(data / "saves" / "profile.json", data / "saves" / "profile.json.bak");
  const std::string backup = ReadFile(data / "saves" / "profile.json.bak");
  // Trailing spaces are valid JSON, so the 2,097,152 added bytes leave the content intact and the
  // size alone can make the file count as damaged.
  std::ofstream(data / "saves" / "profile.json", std::ios::app) << std::string(2 << 20, ' ');
  // ApplyFileSizeLimit reads this setting once the data folder is set, and shifts it left by 20
  // bits: 1 MB becomes the 1048576 bytes named in the log.
  std::ofstream(data / "settings.json") << R"({"quarn.files.maxMegabytes": {"int": 1}})";
  Outcome limited = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  EXPECT_EQ(limited.exitCode, 0) << limited.errors;
  EXPECT_NE(limited.errors.find("more than the limit of 1048576 bytes"), std::string::npos) << limited.errors;
  EXPECT_NE(limited.errors.find("Recovered from the backup"), std::string::npos) << limited.errors;
  // The quit after a recovery saves again. It must not move the oversized file into the backup's
  // place, or the one good copy would be lost.
  EXPECT_EQ(ReadFile(data / "saves" / "profile.json.bak"), backup);
}

// Game data that cannot be read: the colony never starts, and the run says so in its status.
TEST(DesktopAppProcessTest, AColonyThatCannotStartEndsTheRunWithAnError) {
  Testing::TempDir dir;
  // Thirty frames, about half a second, let the load fail while the loop still runs. ColonyStarted
  // looks at the launch screen only after the last frame, so a run that ended before the failure
  // would not report it.
  Outcome missing = RunQuarn({"--headless", "--frames", "30", "--assets-dir", (dir.Path() / "nonexistent").string()});
  EXPECT_EQ(missing.exitCode, 1) << missing.errors;
  EXPECT_NE(missing.errors.find("[DesktopApp] The colony could not start"), std::string::npos) << missing.errors;

  std::filesystem::create_directories(dir.Path() / "broken");
  // The text stops after a colon, so here the file is found but does not parse, unlike the missing
  // folder above.
  std::ofstream(dir.Path() / "broken" / "game_database.json") << "{\"commandCenter\": ";
  Outcome broken = RunQuarn({"--headless", "--frames", "30", "--assets-dir", (dir.Path() / "broken").string()});
  EXPECT_EQ(broken.exitCode, 1) << broken.errors;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "saves" / "profile.json"));
}

// Damaged saves, each started twice: the backup plays and is kept, or the save plays with a
// warning naming the file and its repair (and the backup is kept), or saving is blocked with
// both files kept. Never a new colony over a good backup, never a good backup overwritten.
TEST(DesktopAppProcessTest, DamagedSavesNeverCostTheColonyNorTheLastGoodCopy) {
  Testing::TempDir dir;
  const std::filesystem::path seed = dir.Path() / "seed";
  // Two clean runs: a current file and a backup, both of a real colony.
  for (int run = 0; run < 2; ++run) {
    // The first run writes the current file; the save of the second turns that one into the
    // backup.
    Outcome made = RunQuarn({"--headless", "--frames", "3", "--data-dir", seed.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
  }
  const std::string good = ReadFile(seed / "saves" / "profile.json");
  const std::string goodBackup = ReadFile(seed / "saves" / "profile.json.bak");
  // Later checks take this name in a file as proof that a colony is there. If the seed lacked it,
  // they would fail for a reason unrelated to the damage.
  ASSERT_NE(good.find("\"CommandCenter\""), std::string::npos);
  ASSERT_NE(goodBackup.find("\"CommandCenter\""), std::string::npos);
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(good);
  ASSERT_TRUE(parsed.ok);
  // Edits a fresh copy of the parsed save on each call, so the rows of the table do not affect one
  // another.
  auto edited = [&](const std::function<void(Engine::Json::Object&)>& edit) {
    Engine::Json::Value document = parsed.Value;
    edit(document.AsObject());
    return Engine::Json::WriteIndented(document);
  };
  // Works on the text because the repeated member it has to produce is a matter of the written
  // file. It cuts at the last brace and closes again: {"a": 1} with , "b": 2 becomes {"a": 1, "b":
  // 2}.
  auto appended = [&](const std::string& members) { return good.substr(0, good.rfind('}')) + members + "}"; };
  // Replaces the first occurrence only. The text must occur in the save: if find returned npos,
  // replace would throw std::out_of_range. A change of the save's version or layout therefore
  // shows up here and not as an undamaged case.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };

  // What the first start is expected to do: play the backup, play the current file, or refuse to
  // save and leave the files alone. The checks in the loop branch on this value.
  enum class Plays { Backup, Current, Blocked };
  struct Case {
    const char* name;
    std::string current;  // the damaged text
    // This flag is looked at before noBackup, both when the files are laid out and when they are
    // checked, so a row sets at most one of the two.
    bool backupIsFolder;
    bool noBackup;
    Plays plays;
    int exitCode;
    const char* warning;  // a fragment of the log of the first start
  };
  const Case cases[] = {
      {"only the versions", R"({"SchemaVersion": 26, "ResourceModelVersion": 79})", false, false, Plays::Backup, 0,
       "'Buildings' is missing"},
      {"the first five members", edited([](Engine::Json::Object& root) {
         // Keeps the members numbered 0 to 4 in file order. The expected warning names
         // SchemaVersion, so that member has to stand later in the file than the fifth place.
         Engine::Json::Object kept;
         int n = 0;
         for (const Engine::Json::Member& member : root)
           if (n++ < 5) kept.Set(member.Name, member.Value);
         root = std::move(kept);
       }),
       false, false, Plays::Backup, 0, "'SchemaVersion' is missing"},
      {"no Buildings", edited([](Engine::Json::Object& root) { root.Remove("Buildings"); }), false, false,
       Plays::Backup, 0, "'Buildings' is missing"},
      {"null Buildings", edited([](Engine::Json::Object& root) { root.Set("Buildings", Engine::Json::Value()); }),
       false, false, Plays::Backup, 0, "'Buildings' is null"},
      {"empty Buildings", edited([](Engine::Json::Object& root) { root.Set("Buildings", Engine::Json::Array()); }),
       false, false, Plays::Backup, 0, "'Buildings' holds no Command Centre ('CommandCenter')"},
      {"empty Buildings repeated at the end", appended(",\n  \"Buildings\": []"), false, false, Plays::Backup, 0,
       "the member 'Buildings' appears more than once"},
      {"lower-case buildings beside the list", appended(",\n  \"buildings\": []"), false, false, Plays::Backup, 0,
       "the members 'Buildings' and 'buildings' differ only in case"},
      {"null Diamond", edited([](Engine::Json::Object& root) { root.Set("Diamond", Engine::Json::Value()); }), false,
       false, Plays::Backup, 0, "'Diamond' is null"},
      {"null Arsenal", edited([](Engine::Json::Object& root) { root.Set("Arsenal", Engine::Json::Value()); }), false,
       false, Plays::Backup, 0, "'Arsenal' is null"},
      {"a byte flip in a name", replaced("\"Buildings\"", "\"Buildinhs\""), false, false, Plays::Backup, 0,
       "'Buildings' is missing"},
      {"a newer resource model", replaced("\"ResourceModelVersion\": 79", "\"ResourceModelVersion\": 80"), false, false,
       Plays::Blocked, 1, "Save is of resource model 80 but this build understands 79"},
      {"an older resource model", replaced("\"ResourceModelVersion\": 79", "\"ResourceModelVersion\": 78"), false,
       false, Plays::Backup, 0, "it was set aside as 'profile-before-resource079-"},
      {"no colony and no backup", R"({"SchemaVersion": 26, "ResourceModelVersion": 79})", false, true, Plays::Blocked,
       1, "The colony was not saved at quit"},
      {"a section missing, repaired", edited([](Engine::Json::Object& root) { root.Remove("Mail"); }), false, false,
       Plays::Current, 0, "saves/profile.json' was repaired as it loaded (1 repair, above)"},
      {"a folder named as the backup", good, true, false, Plays::Current, 0,
       "saves/profile.json.bak' is a folder, not a save file; saves are written without a backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a folder of its own, named after it, so names must be unique and usable as a
    // folder name. A shared folder would let one case's saves reach the next.
    const std::filesystem::path data = dir.Path() / "runs" / c.name;
    const std::filesystem::path current = data / "saves" / "profile.json";
    const std::filesystem::path backup = data / "saves" / "profile.json.bak";
    std::filesystem::create_directories(data / "saves");
    // Written in binary so that a blocked case can later be compared with c.current byte for byte.
    std::ofstream(current, std::ios::binary) << c.current;
    if (c.backupIsFolder)
      std::filesystem::create_directories(backup);
    else if (!c.noBackup)
      std::ofstream(backup, std::ios::binary) << goodBackup;

    Outcome first = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(first.exitCode, c.exitCode) << first.errors;
    EXPECT_NE(first.errors.find(c.warning), std::string::npos) << first.errors;
    // Both wordings for a new colony are ruled out in every case, the blocked ones included.
    EXPECT_EQ(first.errors.find("Starting a new colony"), std::string::npos) << first.errors;
    EXPECT_EQ(first.errors.find("a new colony starts"), std::string::npos) << first.errors;
    // Compared as a truth value, so the check works both ways: a Backup case must report a
    // recovery, and a Current or Blocked case must not.
    const bool recovered = first.errors.find("Recovered from the backup") != std::string::npos;
    EXPECT_EQ(recovered, c.plays == Plays::Backup) << first.errors;
    const std::string afterFirst = ReadFile(current);
    // Blocked keeps the damaged text untouched. Otherwise the save at quit has replaced the file,
    // and the new text must hold a colony.
    if (c.plays == Plays::Blocked) {
      EXPECT_EQ(afterFirst, c.current);
    } else {
      EXPECT_NE(afterFirst.find("\"CommandCenter\""), std::string::npos) << "the colony plays on";
    }
    // The last good copy is kept through the first start, whatever it played.
    if (c.backupIsFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(backup));
    } else if (c.noBackup) {
      EXPECT_FALSE(std::filesystem::exists(backup));
    } else {
      EXPECT_EQ(ReadFile(backup), goodBackup);
    }

    // The second start runs on what the first one left. Where a save was written, it must now load
    // without a recovery or a repair; where saving was blocked, the same exit code is expected
    // again.
    Outcome second = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(second.exitCode, c.exitCode) << second.errors;
    EXPECT_EQ(second.errors.find("Recovered from the backup"), std::string::npos) << second.errors;
    const std::string afterSecond = ReadFile(current);
    if (c.plays == Plays::Blocked) {
      // Saving stays blocked: both files as they were.
      EXPECT_EQ(afterSecond, c.current);
      if (!c.noBackup) {
        EXPECT_EQ(ReadFile(backup), goodBackup);
      }
      // No save was written in a blocked case, so the checks below on a rewritten file and a
      // renewed backup do not apply.
      continue;
    }
    EXPECT_NE(afterSecond.find("\"CommandCenter\""), std::string::npos);
    EXPECT_EQ(second.errors.find("was repaired as it loaded"), std::string::npos) << second.errors;
    if (c.backupIsFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(backup));
    } else {
      // The first start's save loaded clean, so it became the backup at the second quit.
      EXPECT_EQ(ReadFile(backup), afterFirst);
    }
  }
}

// A read-only or full file system under the data folder. Needs the right to mount.
TEST(DesktopAppProcessTest, ALastSaveOnAReadOnlyOrFullDiskEndsTheRunWithAnError) {
  Testing::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  // The user check comes first, so mount is tried only as root. Root may still be denied the
  // mount, for instance in a container, and the test is then skipped as well. The 64k size makes
  // the disk quick to fill.
  if (::geteuid() != 0 || ::mount("quarn-test", data.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "mounting a tmpfs needs root";
  // A failed ASSERT returns from the test early, so the unmount sits in a destructor. It is
  // declared after dir and therefore runs before the temporary folder goes. MNT_DETACH takes the
  // mount out of the tree even if something still uses it.
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{data};
  // Saves while there is still room, to have a good file that the two failing runs must leave
  // unchanged.
  Outcome first = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const std::string saved = ReadFile(data / "saves" / "profile.json");
  ASSERT_FALSE(saved.empty());

  {
    // Writes blocks of 4096 bytes until the disk refuses one; 64k holds at most 16 of them. The
    // flush after each block hands it to the system at once, so the loop sees the failure. The
    // scope closes the file before the game starts.
    std::ofstream filler(data / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  Outcome full = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  EXPECT_EQ(full.exitCode, 1) << full.errors;
  EXPECT_NE(full.errors.find("No space left on device"), std::string::npos) << full.errors;
  EXPECT_EQ(ReadFile(data / "saves" / "profile.json"), saved);
  // The failed attempt must not leave its partial file behind.
  EXPECT_FALSE(std::filesystem::exists(data / "saves" / "profile.json.tmp"));
  // This has to come before the remount, after which nothing can be deleted. With the space free
  // again, the next failure can only come from the read-only state.
  std::filesystem::remove(data / "filler");

  // Remounts in place, so the saved file stays there to be compared after the run.
  ASSERT_EQ(::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  Outcome readOnly = RunQuarn({"--headless", "--frames", "3", "--data-dir", data.string()});
  EXPECT_EQ(readOnly.exitCode, 1) << readOnly.errors;
  EXPECT_NE(readOnly.errors.find("Read-only file system"), std::string::npos) << readOnly.errors;
  EXPECT_EQ(ReadFile(data / "saves" / "profile.json"), saved);
}

TEST(DesktopAppProcessTest, AWindowWithoutADisplayFailsWithAHint) {
  // With the x11 driver and no display to reach, opening the window fails before any frame runs.
  // The hint matters because the same command works once --headless is added.
  Outcome run = RunQuarn({"--frames", "1"}, {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("cannot open a window"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("--headless"), std::string::npos);
}

// SDL's dummy driver provides a window without a display, so this takes the windowed path of the
// loop, with its event polling and Present, on a machine that has no screen.
TEST(DesktopAppProcessTest, AWindowOnAnExplicitlyChosenDummyDriverRuns) {
  Outcome run = RunQuarn({"--frames", "2"}, {"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("[DesktopApp] Running in a window"), std::string::npos);
}

// In-process runs with a scene of our own, to see what the game's behaviours are told.
struct Seen {
  int updates = 0;
  int quits = 0;
  int raiseAtFrame = 0;  // raise SIGTERM in that frame's update, 0 for never
};
// Shared by the tests and the probe, because the scene creates the probe and the test holds no
// pointer to it. The counts carry over between tests in one process, so a test that reads them
// resets them before its run.
Seen seen;

class AppProbe : public Engine::Behaviour {
 protected:
  void Update() override {
    // Counts before comparing, so a raiseAtFrame of 5 fires in the fifth update and 0 matches
    // none. std::raise returns only after the handler has run; the handler merely sets a flag, so
    // the current frame is still finished.
    ++seen.updates;
    if (seen.updates == seen.raiseAtFrame) std::raise(SIGTERM);
  }
  void OnApplicationQuit() override { ++seen.quits; }
};

// In-process runs read the stored settings, so they get a data folder of their own.
class DesktopAppTest : public ::testing::Test {
 protected:
  Testing::ScopedDataFolder data;
};

// Registers a single scene, which gets index 0, the one Run loads.
void RegisterProbeScene(Engine::SceneManager& scenes) {
  scenes.RegisterScene("Probe", [](Engine::Scene& scene) { scene.CreateObject("Probe")->AddComponent<AppProbe>(); });
}

// Four updates for four frames also show that the scene is already live in the first tick,
// although it is loaded with an asynchronous call just before the loop.
TEST_F(DesktopAppTest, AFrameLimitEndsWithTheQuitCall) {
  seen = {};
  AppOptions options;
  options.headless = true;
  options.frames = 4;
  EXPECT_EQ(DesktopApp(options, RegisterProbeScene).Run(), 0);
  EXPECT_EQ(seen.updates, 4);
  EXPECT_EQ(seen.quits, 1);
}

// A canvas with a red square of 100 × 100 in the middle of the screen.
void RegisterSquareScene(Engine::SceneManager& scenes) {
  scenes.RegisterScene("Square", [](Engine::Scene& scene) {
    Engine::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::GameObject* square = Engine::GameObject::Create("Square", canvas);
    Engine::UI::RectTransform::Require(*square).SetSizeDelta({100, 100});
    square->AddComponent<Engine::UI::Image>()->SetColor(Engine::Color(1, 0, 0));
  });
}

// The PNG's pixels, read back through the software renderer.
Engine::Image ReadPng(const std::string& path) {
  // The surface has the size of the screenshot, so with the full quad and nearest filtering below
  // each pixel of the file lands on one pixel of the result, without blending.
  Engine::SurfaceCreateResult created = Engine::Surface::Create(DesktopApp::ScreenWidth, DesktopApp::ScreenHeight);
  EXPECT_TRUE(created.ok) << created.error;
  // ASSERT cannot be used in a function that returns a value, so the failure is recorded above and
  // the function leaves by hand before it uses a missing surface.
  if (!created.ok) return {};
  Engine::Renderer& renderer = created.surface->GetRenderer();
  const Engine::TextureResult texture = renderer.LoadTexture(path, Engine::TextureFilter::Nearest);
  EXPECT_TRUE(texture.ok) << texture.error;
  // Black differs from the background the app clears to, so a picture that failed to draw cannot
  // pass for the expected corner colour.
  renderer.BeginFrame({0, 0, 0, 255});
  Engine::Mesh mesh;
  mesh.texture = texture.texture;
  mesh.AddQuad(Engine::Rect(0, 0, DesktopApp::ScreenWidth, DesktopApp::ScreenHeight), Engine::Rect(0, 0, 1, 1),
               Engine::Color::White());
  renderer.DrawMesh(mesh);
  renderer.EndFrame();
  return renderer.ReadPixels();
}

TEST_F(DesktopAppTest, TheHeadlessScreenshotShowsTheCanvases) {
  Testing::TempDir dir;
  AppOptions options;
  options.headless = true;
  options.frames = 2;
  options.screenshot = (dir.Path() / "shot.png").string();
  ASSERT_EQ(DesktopApp(options, RegisterSquareScene).Run(), 0);
  EXPECT_EQ(Engine::UI::Canvas::ScreenSize(), Engine::Vector2(DesktopApp::ScreenWidth, DesktopApp::ScreenHeight));
  const Engine::Image shot = ReadPng(options.screenshot);
  ASSERT_EQ(shot.width, DesktopApp::ScreenWidth);
  // The integer centre is (234, 506). The square covers x from 184 to 284 and about y from 456 to
  // 556, so rounding cannot move the sample off it, while (5, 5) lies far outside.
  const Engine::Color32 centre = shot.At(DesktopApp::ScreenWidth / 2, DesktopApp::ScreenHeight / 2);
  EXPECT_EQ(centre, (Engine::Color32{255, 0, 0, 255}));
  const Engine::Color32 corner = shot.At(5, 5);
  EXPECT_EQ(corner, (Engine::Color32{18, 23, 33, 255}));  // the background around the UI
}

// No frame or time limit is set, so the signal alone ends the loop. It is raised during the fifth
// update, that frame is still drawn, and the check before the next tick stops the run, which keeps
// the count at exactly 5.
TEST_F(DesktopAppTest, SigtermEndsAnUnlimitedHeadlessRunCleanly) {
  Engine::LogCapture log;
  Engine::Log::SetEchoToStderr(false);
  seen = {};
  seen.raiseAtFrame = 5;
  AppOptions options;
  options.headless = true;
  EXPECT_EQ(DesktopApp(options, RegisterProbeScene).Run(), 0);
  EXPECT_EQ(seen.updates, 5);
  EXPECT_EQ(seen.quits, 1) << "the game is told to quit, so it saves";
  EXPECT_TRUE(log.Contains("[DesktopApp] SIGTERM received, quitting."));
}

// Stands in for a game whose last save fails. The runtime catches the exception, logs it with the
// object's name and reports the failure through BroadcastApplicationQuit, which Run turns into
// status 1.
class FailingQuit : public Engine::Behaviour {
 protected:
  void OnApplicationQuit() override { throw std::runtime_error("cannot write the save: No space left on device"); }
};

TEST_F(DesktopAppTest, AQuitCallThatFailsMakesTheExitCodeAnError) {
  Engine::LogCapture log;
  Engine::Log::SetEchoToStderr(false);
  AppOptions options;
  options.headless = true;
  options.frames = 2;
  EXPECT_EQ(DesktopApp(options,
                       [](Engine::SceneManager& scenes) {
                         scenes.RegisterScene("Failing", [](Engine::Scene& scene) {
                           scene.CreateObject("Saver")->AddComponent<FailingQuit>();
                         });
                       })
                .Run(),
            1);
  // Two separate errors are expected, each once: the runtime tells the cause, and the app adds
  // that the run as a whole did not quit well.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                      "[Runtime] OnApplicationQuit of 'Saver' threw: cannot write the save: No space left on device"),
            1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[DesktopApp] Quitting failed (see the error above)"), 1);
}

TEST_F(DesktopAppTest, NoRegisteredSceneIsAnError) {
  Engine::LogCapture log;
  Engine::Log::SetEchoToStderr(false);
  AppOptions options;
  options.headless = true;
  options.frames = 1;
  // The registration adds nothing, so StartScenes sees a count of 0 and Run returns before the
  // first frame.
  EXPECT_EQ(DesktopApp(options, [](Engine::SceneManager&) {}).Run(), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[DesktopApp] No scene is registered"), 1);
}

TEST(AppScenesTest, TheFirstSceneIsLaunchWithItsRootObject) {
  Engine::Runtime runtime;
  RegisterScenes(runtime.Scenes());
  // The checks below use index 0, so an empty list has to stop the test here.
  ASSERT_GE(runtime.Scenes().SceneCount(), 1);
  EXPECT_EQ(runtime.Scenes().SceneNameAt(0), "Launch");
  ASSERT_TRUE(runtime.Scenes().LoadSceneAsync(0).ok);
  // The load is asynchronous; one step is enough for the scene to come up and its root object to
  // move to the kept scene.
  runtime.Step(0.016);
  // The launch screen keeps itself across the colony's load.
  EXPECT_NE(runtime.Scenes().KeptScene().FindRoot("Launch"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::App
