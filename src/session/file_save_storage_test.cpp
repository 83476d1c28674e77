#include "session/file_save_storage.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "engine/crypto/guid.h"
#include "engine/crypto/sha256.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_lock.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "session/session_vocabulary.h"
#include "testing/scoped_data_folder.h"
#include "testing/scoped_env.h"

namespace QuarnHalvane::Session {
namespace {

namespace fs = std::filesystem;
using Engine::FileSystem;

constexpr const char* Key = "profile";
const std::string LockName = std::string(Key) + ".json.writer-lock";

class FileSaveStorageTest : public ::testing::Test {
 public:
  FileSaveStorageTest() { Engine::Log::SetEchoToStderr(false); }
  ~FileSaveStorageTest() override { Engine::Log::SetEchoToStderr(true); }

  fs::path Folder() const { return data.Path() / "saves"; }
  fs::path File(std::string_view extension) const { return Folder() / (std::string(Key) + std::string(extension)); }
  void Put(std::string_view extension, std::string_view bytes) {
    fs::create_directories(Folder());
    ASSERT_TRUE(FileSystem::WriteFile(File(extension), bytes).ok);
  }
  // Every file in the save folder by name, with its bytes ("<folder>" for a folder).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    if (!fs::exists(Folder())) return files;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      files[name] = entry.is_directory() ? "<folder>" : FileSystem::ReadFile(entry.path()).bytes;
    }
    return files;
  }
  static std::string Hash(std::string_view bytes) { return Engine::Sha256::Base64(bytes); }

  // A marker as an interrupted deletion of the key would have left it for the files as they
  // are now; `edit` may change fields before the digest is taken.
  std::string Marker(FileSaveStorage& storage,
                     const std::function<void(std::vector<std::string>&)>& edit = nullptr) const {
    std::vector<std::string> fields = {"1", Engine::Guid::NewGuid().ToString(),
                                       FileSaveStorage::Digest(File(".json").string())};
    std::string files = storage.Fingerprint(Key);
    for (size_t at; (at = files.find('|')) != std::string::npos; files.erase(0, at + 1))
      fields.push_back(files.substr(0, at));
    fields.push_back(files);
    if (edit) edit(fields);
    std::string signedPart = fmt::format("{}", fmt::join(fields, "|"));
    return signedPart + "|" + FileSaveStorage::Digest(signedPart);
  }

  Testing::ScopedDataFolder data;
};

TEST_F(FileSaveStorageTest, RootIsTheAbsoluteSubfolderOfTheDataFolder) {
  EXPECT_EQ(FileSaveStorage("saves").RootPath(), Folder().string());
  EXPECT_EQ(FileSaveStorage("").RootPath(), data.Path().string());
  EXPECT_FALSE(fs::exists(Folder()));  // nothing is created before the first write
}

TEST_F(FileSaveStorageTest, WithoutADataFolderNothingIsStoredInTheWorkingFolder) {
  Engine::LogCapture log;  // the data folder logs its own error
  Engine::DataFolder::Clear();
  Testing::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  Testing::ScopedEnv home("HOME", nullptr);
  EXPECT_THROW(FileSaveStorage("saves"), SaveIoException);
}

// The file set after each operation, in order, on one storage instance.
TEST_F(FileSaveStorageTest, WritesMoveThePreviousTextToTheBackupAndLeaveNoTemporaryFile) {
  struct Step {
    bool preserveFirst;
    const char* json;
    const char* current;
    const char* backup;  // nullptr: no backup file
  };
  const Step steps[] = {
      {false, "{\"n\":1}", "{\"n\":1}", nullptr},
      {false, "{\"n\":2}", "{\"n\":2}", "{\"n\":1}"},
      {false, "{\"n\":3}", "{\"n\":3}", "{\"n\":2}"},
      {true, "{\"n\":4}", "{\"n\":4}", "{\"n\":2}"},   // the good backup is kept once
      {false, "{\"n\":5}", "{\"n\":5}", "{\"n\":4}"},  // and refreshed again afterwards
  };
  FileSaveStorage storage("saves");
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    if (step.preserveFirst) storage.PreserveBackupOnNextWrite(Key);
    storage.Write(Key, step.json);
    std::map<std::string, std::string> expected = {{"profile.json", step.current}, {LockName, ""}};
    if (step.backup) expected["profile.json.bak"] = step.backup;
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(storage.Fingerprint(Key), Hash(step.current) + "|" + (step.backup ? Hash(step.backup) : "-") + "|-");
    EXPECT_EQ(storage.Read(Key), step.current);
    EXPECT_EQ(storage.ReadBackup(Key), step.backup ? std::optional<std::string>(step.backup) : std::nullopt);
  }
}

TEST_F(FileSaveStorageTest, TextsAreKeptByteForByte) {
  FileSaveStorage storage("saves");
  const std::string text = "{\"ad\":\"Koloni Şğİı\",\"x\":\"\\u0000\"}\n";
  storage.Write(Key, text);
  EXPECT_EQ(FileSystem::ReadFile(File(".json")).bytes, text);  // UTF-8, no byte-order mark
  EXPECT_EQ(storage.Read(Key), text);
}

TEST_F(FileSaveStorageTest, EmptyKeyHasNoFilesAndReadsAsNothing) {
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Fingerprint(Key), "-|-|-");
  EXPECT_FALSE(storage.Exists(Key));
  EXPECT_FALSE(storage.HasRecoveryFiles(Key));
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  EXPECT_EQ(storage.ReadBackup(Key), std::nullopt);
  EXPECT_EQ(storage.DeletionBlockReason(Key), std::nullopt);
}

TEST_F(FileSaveStorageTest, HasRecoveryFilesSeesEveryFileOfTheKey) {
  for (const char* extension : {".json", ".json.bak", ".json.tmp", ".json.delete-pending"}) {
    SCOPED_TRACE(extension);
    Put(extension, "x");
    EXPECT_TRUE(FileSaveStorage("saves").HasRecoveryFiles(Key));
    EXPECT_EQ(FileSaveStorage("saves").Exists(Key), std::string_view(extension) == ".json");
    fs::remove(File(extension));
  }
}

TEST_F(FileSaveStorageTest, ATemporaryFileBesideTheCurrentOneIsObservedAndReplacedByTheNextWrite) {
  Put(".json", "{\"n\":1}");
  Put(".json.tmp", "{\"n\":2, half");
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), "{\"n\":1}");
  storage.Write(Key, "{\"n\":3}");
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{
                         {"profile.json", "{\"n\":3}"}, {"profile.json.bak", "{\"n\":1}"}, {LockName, ""}}));
}

// Each case leaves the files as they were and fails with the conflict.
TEST_F(FileSaveStorageTest, WritersThatHaveNotSeenTheFilesConflict) {
  struct Case {
    const char* name;
    std::function<void(FileSaveStorageTest&, FileSaveStorage& writer)> before;
  };
  const Case cases[] = {
      {"only a backup exists, never read",
       [](FileSaveStorageTest& t, FileSaveStorage&) { t.Put(".json.bak", "{\"old\":1}"); }},
      {"only a current file exists, never read",
       [](FileSaveStorageTest& t, FileSaveStorage&) { t.Put(".json", "{\"old\":1}"); }},
      {"current changed from outside after the read",
       [](FileSaveStorageTest& t, FileSaveStorage& writer) {
         writer.Write(Key, "{\"n\":1}");
         t.Put(".json", "{\"outside\":1}");
       }},
      {"backup appeared from outside after the read",
       [](FileSaveStorageTest& t, FileSaveStorage& writer) {
         writer.Write(Key, "{\"n\":1}");
         t.Put(".json.bak", "{\"outside\":1}");
       }},
      {"another instance wrote after both read",
       [](FileSaveStorageTest&, FileSaveStorage& writer) {
         FileSaveStorage other("saves");
         writer.Write(Key, "{\"n\":1}");
         EXPECT_EQ(other.Read(Key), "{\"n\":1}");
         other.Write(Key, "{\"n\":2}");
       }},
      {"another instance deleted after the read",
       [](FileSaveStorageTest&, FileSaveStorage& writer) {
         writer.Write(Key, "{\"n\":1}");
         FileSaveStorage other("saves");
         other.Delete(Key);
         other.Write(Key, "{\"n\":2}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    FileSaveStorage writer("saves");
    c.before(*this, writer);
    auto before = Files();
    before[LockName] = "";  // the writer lock is taken (and kept) before the files are looked at
    try {
      writer.Write(Key, "{\"mine\":1}");
      ADD_FAILURE() << "no conflict";
    } catch (const SaveDeletionPendingException&) {
      ADD_FAILURE() << "a conflict, not a pending deletion, was expected";
    } catch (const SaveConflictException& error) {
      EXPECT_STREQ(error.what(), SaveConflictException::DefaultMessage);
    }
    EXPECT_EQ(Files(), before);
  }
}

// Files are hashed again only when their stamp changed, so every outside change that keeps the
// size must still change the stamp as seen here: one made at once after the write (within one
// tick of the file system's clock), one that puts the old modification time back, and a file
// renamed into place with the old time. The same bytes written again are no conflict.
TEST_F(FileSaveStorageTest, OutsideRewritesThatKeepTheSizeAreSeen) {
  using Rewrite = std::function<void(const fs::path& path, const std::string& bytes)>;
  const Rewrite inPlace = [](const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
  };
  const Rewrite inPlaceKeepingTime = [&](const fs::path& path, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    inPlace(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const Rewrite renamedOverKeepingTime = [](const fs::path& path, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const fs::path outside = path.string() + ".outside";
    ASSERT_TRUE(FileSystem::WriteFile(outside, bytes).ok);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, outside.c_str(), times, 0), 0);
    fs::rename(outside, path);
  };
  struct Case {
    const char* name;
    const char* extension;
    const Rewrite& rewrite;
    bool sameBytes;
  };
  const Case cases[] = {
      {"current in place", ".json", inPlace, false},
      {"current in place, old time put back", ".json", inPlaceKeepingTime, false},
      {"current renamed over with the old time", ".json", renamedOverKeepingTime, false},
      {"backup in place", ".json.bak", inPlace, false},
      {"backup in place, old time put back", ".json.bak", inPlaceKeepingTime, false},
      {"backup renamed over with the old time", ".json.bak", renamedOverKeepingTime, false},
      {"current rewritten with its own bytes", ".json", inPlace, true},
      {"backup renamed over with its own bytes", ".json.bak", renamedOverKeepingTime, true},
  };
  for (const Case& c : cases) {
    // At once after the write, and after this instance has looked at files that have settled.
    for (const bool settled : {false, true}) {
      SCOPED_TRACE(fmt::format("{}, {}", c.name, settled ? "settled" : "at once"));
      fs::remove_all(Folder());
      FileSaveStorage storage("saves");
      storage.Write(Key, "{\"n\":0}");
      storage.Write(Key, "{\"n\":1}");
      if (settled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(storage.Read(Key), "{\"n\":1}");
      }
      const std::string old = FileSystem::ReadFile(File(c.extension)).bytes;
      c.rewrite(File(c.extension), c.sameBytes ? old : "{\"n\":9}");
      const auto before = Files();
      if (c.sameBytes) {
        EXPECT_EQ(storage.Read(Key), "{\"n\":1}");
        EXPECT_NO_THROW(storage.Write(Key, "{\"n\":2}"));
        continue;
      }
      EXPECT_THROW(storage.Read(Key), SaveConflictException);
      EXPECT_THROW(storage.Write(Key, "{\"n\":2}"), SaveConflictException);
      EXPECT_EQ(Files(), before);
    }
  }
}

TEST_F(FileSaveStorageTest, AStaleInstanceAlsoConflictsOnReadingWhileAFreshOneAdoptsTheFiles) {
  FileSaveStorage first("saves");
  FileSaveStorage second("saves");
  first.Write(Key, "{\"n\":1}");
  EXPECT_EQ(second.Read(Key), "{\"n\":1}");  // unobserved: adopts what it reads
  first.Write(Key, "{\"n\":2}");
  EXPECT_THROW(second.Read(Key), SaveConflictException);
  EXPECT_THROW(second.ReadBackup(Key), SaveConflictException);
  EXPECT_THROW(second.PreserveBackupOnNextWrite(Key), SaveConflictException);
  FileSaveStorage fresh("saves");
  EXPECT_EQ(fresh.Read(Key), "{\"n\":2}");
  fresh.Write(Key, "{\"n\":3}");
  EXPECT_THROW(first.Write(Key, "{\"n\":4}"), SaveConflictException);
  EXPECT_EQ(FileSystem::ReadFile(File(".json")).bytes, "{\"n\":3}");
}

TEST_F(FileSaveStorageTest, KeysThatCouldLeaveTheFolderAreRefusedByEveryOperation) {
  const std::string keys[] = {"", "a/b", "/etc/passwd", "a\\b", "..", "a..b", std::string("a\0b", 3), ".hidden"};
  const std::function<void(FileSaveStorage&, const std::string&)> operations[] = {
      [](FileSaveStorage& s, const std::string& k) { s.Exists(k); },
      [](FileSaveStorage& s, const std::string& k) { s.Read(k); },
      [](FileSaveStorage& s, const std::string& k) { s.ReadBackup(k); },
      [](FileSaveStorage& s, const std::string& k) { s.Write(k, "{}"); },
      [](FileSaveStorage& s, const std::string& k) { s.Delete(k); },
      [](FileSaveStorage& s, const std::string& k) { s.DeletionBlockReason(k); },
      [](FileSaveStorage& s, const std::string& k) { s.HasRecoveryFiles(k); },
      [](FileSaveStorage& s, const std::string& k) { s.PreserveBackupOnNextWrite(k); },
  };
  FileSaveStorage storage("saves");
  for (const std::string& key : keys) {
    for (size_t op = 0; op < std::size(operations); ++op) {
      SCOPED_TRACE(fmt::format("key '{}' operation {}", key, op));
      try {
        operations[op](storage, key);
        ADD_FAILURE() << "accepted";
      } catch (const SaveKeyArgumentError& error) {
        EXPECT_EQ(error.ParamName(), "key");
        if (key.empty()) {
          EXPECT_STREQ(error.what(), "A save key is required.");
        }
      }
    }
  }
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_FALSE(fs::exists(data.Path() / "b.json"));
  // The keys the game derives are fine.
  for (std::string key :
       {"profile-account-" + std::string(64, 'a'), std::string("profile-before-entry-638000000000000000")}) {
    storage.Write(key, "{}");
    EXPECT_EQ(storage.Read(key), "{}");
  }
}

TEST_F(FileSaveStorageTest, AFileThatCannotBeReadIsLoggedAndReadsAsNothing) {
  Engine::LogCapture log;
  fs::create_directories(File(".json"));
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  const std::string prefix = "[FileSaveStorage] Failed to read '" + File(".json").string() + "': ";
  ASSERT_EQ(log.Count(Engine::LogLevel::Error, prefix), 1);
  EXPECT_TRUE(log.Contains("Is a directory"));
  // A file that exists but cannot be read is not taken for a missing one.
  EXPECT_THROW(storage.Write(Key, "{}"), SaveIoException);
}

// --- Deletion ------------------------------------------------------------------------------

TEST_F(FileSaveStorageTest, DeleteRemovesEveryFileAndTheMarker) {
  FileSaveStorage storage("saves");
  storage.Delete(Key);  // nothing there: the marker is written and removed again
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{LockName, ""}}));
  storage.Write(Key, "{\"n\":1}");
  storage.Write(Key, "{\"n\":2}");
  Put(".json.tmp", "half");
  FileSaveStorage fresh("saves");
  fresh.Delete(Key);
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{LockName, ""}}));
  EXPECT_FALSE(fresh.HasRecoveryFiles(Key));
  fresh.Write(Key, "{\"n\":3}");  // its own deletion counts as seen
  EXPECT_EQ(fresh.Read(Key), "{\"n\":3}");
}

TEST_F(FileSaveStorageTest, ADeletionThatFailsHalfwayIsPassedOnBlocksTheKeyAndCanBeFinishedLater) {
  {
    FileSaveStorage writer("saves");
    writer.Write(Key, "{\"n\":1}");
    writer.Write(Key, "{\"n\":2}");
  }
  fs::create_directories(File(".json.tmp"));  // cannot be deleted as a file
  FileSaveStorage storage("saves");
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      storage.Delete(Key);
      ADD_FAILURE() << "deleted";
    } catch (const SaveConflictException&) {
      // The second attempt would conflict if the failed one had not re-recorded what it left.
      ADD_FAILURE() << "a plain I/O error was expected";
    } catch (const SaveIoException& error) {
      EXPECT_EQ(error.OsError(), EISDIR);
    }
    EXPECT_FALSE(fs::exists(File(".json")));
    EXPECT_TRUE(fs::exists(File(".json.bak")));
    EXPECT_TRUE(fs::exists(File(".json.delete-pending")));
    EXPECT_THROW(storage.Read(Key), SaveDeletionPendingException);
  }
  fs::remove(File(".json.tmp"));
  FileSaveStorage next("saves");
  EXPECT_THROW(next.Write(Key, "{}"), SaveDeletionPendingException);
  next.Delete(Key);
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{LockName, ""}}));
}

TEST_F(FileSaveStorageTest, MarkersLeftBehindAreResumedWhenValidAndBlockEverythingOtherwise) {
  struct Case {
    const char* name;
    // Writes the marker (and changes files) after "{n:1}" and "{n:2}" were saved.
    std::function<void(FileSaveStorageTest&, FileSaveStorage&)> leave;
    bool resumes;
  };
  auto editing = [](std::function<void(std::vector<std::string>&)> edit) {
    return [edit](FileSaveStorageTest& t, FileSaveStorage& s) { t.Put(".json.delete-pending", t.Marker(s, edit)); };
  };
  const Case cases[] = {
      {"valid, current already deleted",
       [](FileSaveStorageTest& t, FileSaveStorage& s) {
         t.Put(".json.delete-pending", t.Marker(s));
         fs::remove(t.File(".json"));
       },
       true},
      {"valid, nothing deleted yet", editing(nullptr), true},
      {"digest altered",
       [](FileSaveStorageTest& t, FileSaveStorage& s) {
         std::string marker = t.Marker(s);
         marker[marker.size() - 3] = marker[marker.size() - 3] == 'A' ? 'B' : 'A';
         t.Put(".json.delete-pending", marker);
       },
       false},
      {"current changed since the marker",
       [](FileSaveStorageTest& t, FileSaveStorage& s) {
         t.Put(".json.delete-pending", t.Marker(s));
         t.Put(".json", "{\"n\":99}");
       },
       false},
      {"format 2", editing([](auto& f) { f[0] = "2"; }), false},
      {"hyphenated id", editing([](auto& f) { f[1] = Engine::Guid::NewGuid().ToHyphenatedString(); }), false},
      {"id not a GUID", editing([](auto& f) { f[1] = std::string(32, 'z'); }), false},
      {"target of another key", editing([](auto& f) { f[2] = FileSaveStorage::Digest("/elsewhere/profile.json"); }),
       false},
      {"eight fields", editing([](auto& f) { f.push_back("-"); }), false},
      {"too long",
       [](FileSaveStorageTest& t, FileSaveStorage& s) {
         t.Put(".json.delete-pending", t.Marker(s) + std::string(1024, ' '));
       },
       false},
      {"a directory",
       [](FileSaveStorageTest& t, FileSaveStorage&) { fs::create_directories(t.File(".json.delete-pending")); }, false},
      {"a symlink to a valid marker",
       [](FileSaveStorageTest& t, FileSaveStorage& s) {
         ASSERT_TRUE(FileSystem::WriteFile(t.Folder() / "elsewhere", t.Marker(s)).ok);
         fs::create_symlink(t.Folder() / "elsewhere", t.File(".json.delete-pending"));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    {
      FileSaveStorage writer("saves");
      writer.Write(Key, "{\"n\":1}");
      writer.Write(Key, "{\"n\":2}");
      c.leave(*this, writer);
    }
    FileSaveStorage storage("saves");
    EXPECT_EQ(storage.DeletionBlockReason(Key), std::string(SaveDeletionPendingException::Message));
    EXPECT_TRUE(storage.HasRecoveryFiles(Key));
    EXPECT_THROW(storage.Read(Key), SaveDeletionPendingException);
    EXPECT_THROW(storage.ReadBackup(Key), SaveDeletionPendingException);
    EXPECT_THROW(storage.PreserveBackupOnNextWrite(Key), SaveDeletionPendingException);
    EXPECT_THROW(storage.Write(Key, "{}"), SaveDeletionPendingException);
    const auto before = Files();
    if (c.resumes) {
      storage.Delete(Key);
      auto remaining = Files();
      remaining.erase("elsewhere");
      EXPECT_EQ(remaining, (std::map<std::string, std::string>{{LockName, ""}}));
      EXPECT_EQ(storage.DeletionBlockReason(Key), std::nullopt);
      storage.Write(Key, "{\"new\":1}");
    } else {
      try {
        storage.Delete(Key);
        ADD_FAILURE() << "deleted";
      } catch (const SaveDeletionPendingException& error) {
        EXPECT_STREQ(error.what(), SaveDeletionPendingException::Message);
      }
      EXPECT_EQ(Files(), before);
      EXPECT_THROW(storage.Read(Key), SaveDeletionPendingException);
    }
  }
}

// --- Gates and the writer lock -------------------------------------------------------------

TEST_F(FileSaveStorageTest, TheWriterLockHeldElsewhereIsAnIoErrorAndChangesNothing) {
  FileSaveStorage storage("saves");
  storage.Write(Key, "{\"n\":1}");
  const auto before = Files();
  {
    Engine::FileLockResult held = Engine::FileLock::TryAcquire(Folder() / LockName);
    ASSERT_TRUE(held.ok) << held.error;
    for (auto operation :
         {+[](FileSaveStorage& s) { s.Write(Key, "{\"n\":2}"); }, +[](FileSaveStorage& s) { s.Delete(Key); }}) {
      try {
        operation(storage);
        ADD_FAILURE() << "the lock was taken twice";
      } catch (const SaveConflictException&) {
        ADD_FAILURE() << "a plain I/O error was expected";
      } catch (const SaveIoException& error) {
        EXPECT_EQ(error.OsError(), EWOULDBLOCK);
      }
      EXPECT_EQ(Files(), before);
    }
    EXPECT_EQ(storage.Read(Key), "{\"n\":1}");  // readers take no lock
  }
  storage.Write(Key, "{\"n\":2}");
  EXPECT_EQ(storage.Read(Key), "{\"n\":2}");
}

TEST_F(FileSaveStorageTest, AnotherProcessHoldingTheWriterLockKeepsThisOneFromWriting) {
  FileSaveStorage storage("saves");
  storage.Write(Key, "{\"n\":1}");
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Engine::FileLockResult held = Engine::FileLock::TryAcquire(Folder() / LockName);
    char byte = held.ok ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
    if (::read(release[0], &byte, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_THROW(storage.Write(Key, "{\"n\":2}"), SaveIoException);
  EXPECT_EQ(FileSystem::ReadFile(File(".json")).bytes, "{\"n\":1}");
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  storage.Write(Key, "{\"n\":2}");
  EXPECT_EQ(storage.Read(Key), "{\"n\":2}");
}

// The gate is held while a read logs its failure, so a log sink can step in mid-operation.
class GateTest : public FileSaveStorageTest {
 protected:
  GateTest() { fs::create_directories(File(".json")); }  // reading it fails and logs
  ~GateTest() override {
    if (sink >= 0) Engine::Log::RemoveSink(sink);
  }
  void OnLog(std::function<void()> action) {
    sink = Engine::Log::AddSink([action](const Engine::LogEntry& entry) {
      if (entry.message.find("Failed to read") != std::string::npos) action();
    });
  }
  int sink = -1;
};

TEST_F(GateTest, ReentryOnTheSameThreadIsRefusedAndTheGateStaysUsable) {
  FileSaveStorage storage("saves");
  FileSaveStorage other("saves");
  std::vector<std::string> outcomes;
  bool inside = false;
  OnLog([&] {
    if (inside) return;
    inside = true;
    for (FileSaveStorage* s : {&storage, &other}) {
      try {
        s->Read(Key);
        outcomes.push_back("entered");
      } catch (const SaveConflictException&) {
        outcomes.push_back("conflict");
      }
    }
    inside = false;
  });
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"conflict", "conflict"}));
  Engine::Log::RemoveSink(sink);
  sink = -1;
  EXPECT_EQ(storage.Read(Key), std::nullopt);  // the refused entry left the gate free
}

TEST_F(GateTest, AnotherThreadFindsTheGateHeld) {
  FileSaveStorage storage("saves");
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool tried = false;
  OnLog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return tried; });
  });
  std::thread holder([&] { FileSaveStorage("saves").Read(Key); });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return holding; });
  }
  EXPECT_THROW(storage.Read(Key), SaveConflictException);
  EXPECT_THROW(storage.Write(Key, "{}"), SaveConflictException);
  {
    std::lock_guard<std::mutex> lock(mutex);
    tried = true;
  }
  changed.notify_all();
  holder.join();
}

// --- A lone temporary file ---------------------------------------------------------------

TEST_F(FileSaveStorageTest, ALoneTemporaryFileIsRecoveredWhenItIsAJsonObjectAndSetAsideOtherwise) {
  struct Case {
    const char* text;
    bool recovered;
  };
  const Case cases[] = {
      {"{\"SchemaVersion\":26,\"n\":1}", true},
      {"  {}  ", true},
      {"{\"n\":1", false},  // cut short by the crash
      {"", false},
      {"[1,2]", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove_all(Folder());
    Put(".json.tmp", c.text);
    Engine::LogCapture log;
    FileSaveStorage storage("saves");
    const std::optional<std::string> read = storage.Read(Key);
    auto files = Files();
    files.erase(LockName);
    if (c.recovered) {
      EXPECT_EQ(read, c.text);
      EXPECT_EQ(files, (std::map<std::string, std::string>{{"profile.json", c.text}}));
      EXPECT_EQ(
          log.Count(Engine::LogLevel::Warning, "[FileSaveStorage] Recovered '" + File(".json").string() +
                                                   "' from the temporary file left by an interrupted first write."),
          1);
    } else {
      EXPECT_EQ(read, std::nullopt);
      ASSERT_EQ(files.size(), 1u);
      const std::string aside = files.begin()->first;
      EXPECT_EQ(aside.rfind("profile.json.tmp.unreadable-", 0), 0u) << aside;
      EXPECT_EQ(aside.find_first_not_of("0123456789", std::string("profile.json.tmp.unreadable-").size()),
                std::string::npos);
      EXPECT_EQ(files.begin()->second, c.text);  // kept, never deleted
      EXPECT_EQ(
          log.Count(Engine::LogLevel::Warning, "[FileSaveStorage] The temporary file '" + File(".json.tmp").string() +
                                                   "' left by an interrupted first write is not a save"),
          1);
      EXPECT_FALSE(storage.HasRecoveryFiles(Key));  // the profile starts fresh
    }
    storage.Write(Key, "{\"next\":1}");  // and saves normally
    EXPECT_EQ(storage.Read(Key), "{\"next\":1}");
    EXPECT_EQ(storage.ReadBackup(Key), c.recovered ? std::optional<std::string>(c.text) : std::nullopt);
  }
}

TEST_F(FileSaveStorageTest, ATemporaryFileIsLeftAloneWhileAnotherWriterHoldsTheLockOrABackupExists) {
  Put(".json.tmp", "{\"n\":1}");
  {
    Engine::FileLockResult held = Engine::FileLock::TryAcquire(Folder() / LockName);
    ASSERT_TRUE(held.ok);
    EXPECT_EQ(FileSaveStorage("saves").Read(Key), std::nullopt);
    EXPECT_EQ(FileSystem::ReadFile(File(".json.tmp")).bytes, "{\"n\":1}");
  }
  Put(".json.bak", "{\"n\":0}");
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), std::nullopt);  // the loader falls back to the backup
  EXPECT_EQ(storage.ReadBackup(Key), "{\"n\":0}");
  EXPECT_TRUE(fs::exists(File(".json.tmp")));
  EXPECT_FALSE(fs::exists(File(".json")));
}

// --- Files that are not plain save files -------------------------------------------------

// A save file that is a link, a FIFO, a device or too large is never read (nor waited on), is
// logged with what it is, and still counts as a file of the key, so that nothing starts over it.
TEST_F(FileSaveStorageTest, OnlyPlainSaveFilesWithinTheLimitAreRead) {
  const fs::path outside = data.Path() / "outside.json";
  ASSERT_TRUE(FileSystem::WriteFile(outside, "{\"outside\":1}").ok);
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* logged;
  };
  const Case cases[] = {
      {"a link to a file outside", [&](const fs::path& file) { fs::create_symlink(outside, file); },
       "it is a symbolic link, not a regular file"},
      {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       "it is a symbolic link, not a regular file"},
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
       "it is a FIFO, not a regular file"},
      {"a file of 65 MB",
       [](const fs::path& file) {
         ASSERT_TRUE(FileSystem::WriteFile(file, "{}").ok);
         fs::resize_file(file, 65u << 20);
       },
       "more than the limit of 67108864 bytes"},
  };
  // A FIFO held the open for ever: a hang ends the test binary instead of stalling the run.
  ::alarm(120);
  for (const Case& c : cases) {
    for (const char* extension : {".json", ".json.bak"}) {
      SCOPED_TRACE(std::string(c.name) + " as " + extension);
      fs::remove_all(Folder());
      fs::create_directories(Folder());
      c.make(File(extension));
      Engine::LogCapture log;
      FileSaveStorage storage("saves");
      EXPECT_EQ(extension == std::string(".json") ? storage.Read(Key) : storage.ReadBackup(Key), std::nullopt);
      EXPECT_EQ(
          log.Count(Engine::LogLevel::Error, "[FileSaveStorage] Failed to read '" + File(extension).string() + "': "),
          1);
      EXPECT_TRUE(log.Contains(c.logged));
      EXPECT_TRUE(storage.HasRecoveryFiles(Key));
      EXPECT_EQ(storage.Exists(Key), extension == std::string(".json"));
    }
  }
  ::alarm(0);
  EXPECT_EQ(FileSystem::ReadFile(outside).bytes, "{\"outside\":1}");
}

// A save folder whose paths the system refuses as too long holds no deletion marker: its files
// are said to be unreadable for that reason, and count as present, so nothing starts over them.
TEST_F(FileSaveStorageTest, APathTooLongIsSaidAsSuchNotTakenForADeletion) {
  // The save folder itself fits the system's limit of 4095; no file name in it does.
  std::string deep = data.Path().string();
  while (deep.size() < 3800) deep += "/" + std::string(200, 'd');
  deep += "/" + std::string(4084 - deep.size() - 1, 'e');
  Engine::DataFolder::Set(deep);
  Engine::LogCapture log;
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.DeletionBlockReason(Key), std::nullopt);
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  EXPECT_TRUE(log.Contains("File name too long"));
  EXPECT_TRUE(storage.HasRecoveryFiles(Key));
  try {
    storage.Write(Key, "{}");
    ADD_FAILURE() << "written";
  } catch (const SaveDeletionPendingException&) {
    ADD_FAILURE() << "not a pending deletion";
  } catch (const SaveIoException& error) {
    EXPECT_NE(std::string(error.what()).find("File name too long"), std::string::npos) << error.what();
  }
}

// The game may run as root: a link in the backup's place must never let a save overwrite the
// file it points to.
TEST_F(FileSaveStorageTest, ALinkInTheBackupsPlaceIsReplacedNeverWrittenThrough) {
  const fs::path outside = data.Path() / "passwd";
  ASSERT_TRUE(FileSystem::WriteFile(outside, "root:x:0:0").ok);
  FileSaveStorage storage("saves");
  storage.Write(Key, "{\"n\":1}");
  fs::create_symlink(outside, File(".json.bak"));
  FileSaveStorage next("saves");
  EXPECT_EQ(next.Read(Key), "{\"n\":1}");
  next.Write(Key, "{\"n\":2}");
  EXPECT_EQ(FileSystem::ReadFile(outside).bytes, "root:x:0:0");
  EXPECT_EQ(FileSystem::Status(File(".json.bak")).kind, Engine::FileKind::File);
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{
                         {"profile.json", "{\"n\":2}"}, {"profile.json.bak", "{\"n\":1}"}, {LockName, ""}}));
}

TEST_F(FileSaveStorageTest, ASaveFolderThatIsALinkIsNeitherReadNorWritten) {
  const fs::path elsewhere = data.Path() / "elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_TRUE(FileSystem::WriteFile(elsewhere / "profile.json", "{\"theirs\":1}").ok);
  ASSERT_TRUE(FileSystem::WriteFile(elsewhere / "profile.json.bak", "{\"theirs\":0}").ok);
  fs::create_directory_symlink(elsewhere, Folder());
  auto outside = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(elsewhere))
      files[entry.path().filename().string()] = FileSystem::ReadFile(entry.path()).bytes;
    return files;
  };
  const auto before = outside();
  Engine::LogCapture log;
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  EXPECT_EQ(storage.ReadBackup(Key), std::nullopt);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is a symbolic link; saves are never read or written through one"), 2);
  EXPECT_EQ(storage.DeletionBlockReason(Key), std::nullopt);
  EXPECT_TRUE(storage.Exists(Key));
  EXPECT_TRUE(storage.HasRecoveryFiles(Key));
  EXPECT_THROW(storage.Write(Key, "{\"mine\":1}"), SaveIoException);
  EXPECT_THROW(storage.Delete(Key), SaveIoException);
  EXPECT_EQ(outside(), before);  // not even a lock file appeared there
}

// A write that fails at any step (a full disk, a flush or a rename refused) leaves the current
// file and the backup whole and no temporary file, and says what the system said. Every step
// that needs room comes before the first rename, so a full disk changes nothing at all; only a
// rename of the new text refused after the backup was replaced leaves the current text in both.
TEST_F(FileSaveStorageTest, AFailedWriteLeavesBothFilesAsTheyWereAndNoTemporaryFile) {
  struct Case {
    const char* name;
    Engine::FaultPoint point;
    const char* file;  // the file name the step concerns
    int osError;
    const char* text;
    const char* backupAfter;
    bool withoutHardLinks = false;  // the backup is then a flushed copy
  };
  const Case cases[] = {
      {"disk full writing the new text", Engine::FaultPoint::Write, "profile.json.tmp", ENOSPC,
       "No space left on device", "{\"n\":1}"},
      {"disk full writing the backup's copy", Engine::FaultPoint::Write, "profile.json.bak.tmp", ENOSPC,
       "No space left on device", "{\"n\":1}", true},
      {"flush of the backup's copy fails", Engine::FaultPoint::Sync, "profile.json.bak.tmp", EIO, "Input/output error",
       "{\"n\":1}", true},
      {"rename of the backup refused", Engine::FaultPoint::Rename, "profile.json.bak", EROFS, "Read-only file system",
       "{\"n\":1}"},
      {"rename of the new text refused", Engine::FaultPoint::Rename, "profile.json", EROFS, "Read-only file system",
       "{\"n\":2}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    FileSaveStorage storage("saves");
    storage.Write(Key, "{\"n\":1}");
    storage.Write(Key, "{\"n\":2}");
    const auto before = Files();
    Engine::FileSystem::SetFaultInjector([&](Engine::FaultPoint point, const fs::path& path) {
      if (c.withoutHardLinks && point == Engine::FaultPoint::Link) return EPERM;
      return point == c.point && path.filename() == c.file ? c.osError : 0;
    });
    try {
      storage.Write(Key, "{\"n\":3}");
      ADD_FAILURE() << "written";
    } catch (const SaveConflictException&) {
      ADD_FAILURE() << "a plain I/O error was expected";
    } catch (const SaveIoException& error) {
      EXPECT_EQ(error.OsError(), c.osError);
      EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << error.what();
    }
    Engine::FileSystem::SetFaultInjector(nullptr);
    auto expected = before;
    expected["profile.json.bak"] = c.backupAfter;
    EXPECT_EQ(Files(), expected);
    storage.Write(Key, "{\"n\":3}");  // the failure was recorded as seen
    EXPECT_EQ(storage.ReadBackup(Key), "{\"n\":2}");
  }
}

// The backup is the previous current file under a second name: a write flushes only the new
// text and the folder. Where the file system refuses hard links, the backup is a flushed copy
// of the same bytes.
TEST_F(FileSaveStorageTest, TheBackupIsThePreviousFileItselfAndOnlyTheNewTextIsFlushed) {
  for (const bool hardLinks : {true, false}) {
    SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
    fs::remove_all(Folder());
    FileSaveStorage storage("saves");
    storage.Write(Key, "{\"n\":1}");
    storage.Write(Key, "{\"n\":2}");
    struct stat previous {};
    ASSERT_EQ(::stat(File(".json").c_str(), &previous), 0);
    std::vector<std::string> flushed;
    Engine::FileSystem::SetFaultInjector([&](Engine::FaultPoint point, const fs::path& path) {
      if (point == Engine::FaultPoint::Sync) flushed.push_back(path.filename().string());
      return !hardLinks && point == Engine::FaultPoint::Link ? EPERM : 0;
    });
    storage.Write(Key, "{\"n\":3}");
    Engine::FileSystem::SetFaultInjector(nullptr);
    struct stat backup {};
    ASSERT_EQ(::stat(File(".json.bak").c_str(), &backup), 0);
    EXPECT_EQ(backup.st_ino == previous.st_ino, hardLinks);
    EXPECT_EQ(backup.st_nlink, 1u);
    const std::vector<std::string> expected =
        hardLinks ? std::vector<std::string>{"profile.json.tmp", "saves"}
                  : std::vector<std::string>{"profile.json.tmp", "profile.json.bak.tmp", "saves"};
    EXPECT_EQ(flushed, expected);
    auto files = Files();
    files.erase(LockName);
    EXPECT_EQ(files,
              (std::map<std::string, std::string>{{"profile.json", "{\"n\":3}"}, {"profile.json.bak", "{\"n\":2}"}}));
    EXPECT_EQ(storage.ReadBackup(Key), "{\"n\":2}");
  }
}

// The same on a real, small file system that runs full. Needs the right to mount.
TEST_F(FileSaveStorageTest, AFullDiskLeavesBothFilesAsTheyWere) {
  const fs::path mountPoint = data.Path() / "small";
  fs::create_directories(mountPoint);
  if (::geteuid() != 0 || ::mount("quarn-test", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "mounting a small tmpfs needs root";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint};
  Engine::DataFolder::Set(mountPoint);
  const fs::path folder = mountPoint / "saves";
  // A small backup beside a large current file: a copy over the backup in place would free
  // little and then run out of room half way.
  const std::string first(4'000, '1'), second(40'000, '2'), third(40'000, '3');
  FileSaveStorage storage("saves");
  storage.Write(Key, first);
  storage.Write(Key, second);
  // Fill the disk, then free room for less than the new text (ten pages): the backup, a second
  // name for the current file, needs no room, so only the new text can run out of it.
  {
    const int fd = ::open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    off_t size = 0;
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
    ASSERT_GE(size, 6 * 4096);
    ASSERT_EQ(::ftruncate(fd, size - 6 * 4096), 0);
    ::close(fd);
  }
  try {
    storage.Write(Key, third);
    ADD_FAILURE() << "written on a full disk";
  } catch (const SaveIoException& error) {
    EXPECT_EQ(error.OsError(), ENOSPC);
    EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
  }
  EXPECT_EQ(FileSystem::ReadFile(folder / "profile.json").bytes, second);
  EXPECT_EQ(FileSystem::ReadFile(folder / "profile.json.bak").bytes, first);
  for (const char* temporary : {"profile.json.tmp", "profile.json.bak.tmp"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / temporary))) << temporary;
  // Room again: the save goes through.
  fs::remove(mountPoint / "filler");
  storage.Write(Key, third);
  EXPECT_EQ(storage.ReadBackup(Key), second);
}

// A folder where the backup goes: the current text is still written, the backup step is
// skipped with one warning naming the folder, and the folder is left alone.
TEST_F(FileSaveStorageTest, AFolderInTheBackupsPlaceSkipsTheBackupWithOneWarning) {
  Engine::LogCapture log;
  fs::create_directories(File(".json.bak") / "inside");
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), std::nullopt);
  storage.Write(Key, "{\"n\":1}");
  storage.Write(Key, "{\"n\":2}");
  storage.Write(Key, "{\"n\":3}");
  EXPECT_EQ(storage.Read(Key), "{\"n\":3}");
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{
                         {"profile.json", "{\"n\":3}"}, {"profile.json.bak", "<folder>"}, {LockName, ""}}));
  EXPECT_TRUE(fs::exists(File(".json.bak") / "inside"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[FileSaveStorage] '" + File(".json.bak").string() +
                                                     "' is a folder, not a save file; saves are written without a "
                                                     "backup until it is moved away."),
            1);
  // Moved away, the backup comes back with the next write.
  fs::remove_all(File(".json.bak"));
  FileSaveStorage fresh("saves");
  EXPECT_EQ(fresh.Read(Key), "{\"n\":3}");
  fresh.Write(Key, "{\"n\":4}");
  EXPECT_EQ(fresh.ReadBackup(Key), "{\"n\":3}");
}

// --- Setting a save aside ------------------------------------------------------------------

TEST_F(FileSaveStorageTest, ASaveSetAsideIsMovedVerbatimAndItsBackupStaysThroughTheNextWrite) {
  const std::string aside = "profile-before-resource079-1";
  {
    FileSaveStorage writer("saves");
    writer.Write(Key, "{\"old\":0}");
    writer.Write(Key, "{\"old\":1}");
  }
  FileSaveStorage storage("saves");
  EXPECT_EQ(storage.Read(Key), "{\"old\":1}");
  storage.MoveCurrentAside(Key, aside);
  EXPECT_EQ(storage.Read(aside), "{\"old\":1}");
  EXPECT_FALSE(storage.Exists(Key));
  storage.Write(Key, "{\"new\":1}");
  EXPECT_EQ(storage.ReadBackup(Key), "{\"old\":0}");  // nothing was copied over it
  storage.Write(Key, "{\"new\":2}");
  EXPECT_EQ(storage.ReadBackup(Key), "{\"new\":1}");

  // Only what was read moves, and never onto a key with files.
  FileSaveStorage other("saves");
  EXPECT_EQ(other.Read(Key), "{\"new\":2}");
  Put(".json", "{\"outside\":1}");
  EXPECT_THROW(other.MoveCurrentAside(Key, "profile-before-resource079-2"), SaveConflictException);
  FileSaveStorage fresh("saves");
  EXPECT_EQ(fresh.Read(Key), "{\"outside\":1}");
  EXPECT_THROW(fresh.MoveCurrentAside(Key, aside), SaveConflictException);
  EXPECT_EQ(FileSystem::ReadFile(File(".json")).bytes, "{\"outside\":1}");
  EXPECT_EQ(FileSystem::ReadFile(Folder() / (aside + ".json")).bytes, "{\"old\":1}");
}

// --- Crashes -------------------------------------------------------------------------------

std::string StateText(int64_t n) {
  // Grows with n, so that later writes take longer and the kills land in every step.
  std::string text = fmt::format("{{\"n\":{},\"items\":[", n);
  for (int64_t i = 0; i < n; ++i) text += fmt::format("{}\"item-{:06}-{}\"", i ? "," : "", i, std::string(40, 'x'));
  return text + "]}";
}

// The state a text holds, or -1 for a torn or empty one.
int64_t StateOf(const std::string& text) {
  const size_t colon = text.find(':');
  const size_t comma = text.find(',');
  if (colon == std::string::npos || comma == std::string::npos || comma <= colon) return -1;
  const std::string digits = text.substr(colon + 1, comma - colon - 1);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int64_t n = std::stoll(digits);
  return text == StateText(n) ? n : -1;
}

TEST_F(FileSaveStorageTest, AWriterKilledAtAnyMomentLeavesTheLastOrThePreviousState) {
  // The child announces each state before writing it.
  auto* attempted = static_cast<std::atomic<int64_t>*>(
      ::mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(attempted, MAP_FAILED);
  new (attempted) std::atomic<int64_t>(0);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pauseMicros(0, 3000);
  int recovered = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        FileSaveStorage storage("saves");
        const std::optional<std::string> text = storage.Read(Key);
        int64_t n = text ? StateOf(*text) : 0;
        for (;;) {
          attempted->store(++n);
          storage.Write(Key, StateText(n));
        }
      } catch (...) {
        ::_exit(9);
      }
    }
    // Let the child get as far as writing, then kill it at a random moment.
    const int64_t before = attempted->load();
    auto running = [child] {
      siginfo_t info{};
      return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    while (attempted->load() == before && running()) ::usleep(50);
    ::usleep(static_cast<useconds_t>(pauseMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;

    Engine::LogCapture log;
    const int64_t last = attempted->load();
    FileSaveStorage reader("saves");
    const std::optional<std::string> text = reader.Read(Key);
    recovered += log.Count(Engine::LogLevel::Warning, "Recovered");
    if (!text) {
      // Only a first write cut short leaves nothing to read.
      ASSERT_LE(last, 1);
      continue;
    }
    const int64_t state = StateOf(*text);
    ASSERT_GE(state, 1) << "corrupt save of " << text->size() << " bytes";
    ASSERT_TRUE(state == last || state == last - 1) << "read " << state << " after announcing " << last;
    // The backup is replaced whole before the current file, so it is the state before, or the
    // one before that while the current file is not yet replaced; never a torn copy.
    if (const std::optional<std::string> backup = reader.ReadBackup(Key)) {
      const int64_t backupState = StateOf(*backup);
      ASSERT_GE(backupState, 1) << "torn backup of " << backup->size() << " bytes";
      ASSERT_TRUE(backupState == state - 1 || (backupState == state && state == last - 1))
          << "backup " << backupState << " beside " << state << " after announcing " << last;
    } else {
      ASSERT_LE(state, 1);
    }
  }
  RecordProperty("states", std::to_string(attempted->load()));
  RecordProperty("recoveredTemporaryFiles", recovered);
  ::munmap(attempted, sizeof(std::atomic<int64_t>));
}

// A writer killed at every step of the save path in turn (before each write, flush and rename
// of the primitives): the current file is the last or the previous state, the backup the one
// before it (or, when the backup is to be kept, the one it was), and neither is ever torn.
TEST_F(FileSaveStorageTest, AWriterKilledAtEachStepLeavesWholeFiles) {
  for (const bool keepBackup : {false, true}) {
    SCOPED_TRACE(keepBackup ? "backup kept" : "backup rotated");
    int completed = 0;
    for (int killAt = 1; completed == 0; ++killAt) {
      SCOPED_TRACE(killAt);
      ASSERT_LT(killAt, 100) << "the write never finished";
      fs::remove_all(Folder());
      {
        FileSaveStorage writer("saves");
        writer.Write(Key, StateText(1));
        writer.Write(Key, StateText(2));
      }
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int steps = 0;
        Engine::FileSystem::SetFaultInjector([&](Engine::FaultPoint, const fs::path&) {
          if (++steps == killAt) ::raise(SIGKILL);
          return 0;
        });
        try {
          FileSaveStorage storage("saves");
          storage.Read(Key);
          if (keepBackup) storage.PreserveBackupOnNextWrite(Key);
          storage.Write(Key, StateText(3));
        } catch (...) {
          ::_exit(9);
        }
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (WIFEXITED(status)) {
        ASSERT_EQ(WEXITSTATUS(status), 0);
        ++completed;
      } else {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      }
      FileSaveStorage reader("saves");
      const std::optional<std::string> current = reader.Read(Key);
      const std::optional<std::string> backup = reader.ReadBackup(Key);
      ASSERT_TRUE(current && backup);
      const int64_t state = StateOf(*current);
      const int64_t backupState = StateOf(*backup);
      EXPECT_TRUE(state == 2 || state == 3) << state;
      if (keepBackup)
        EXPECT_EQ(backupState, 1) << "beside " << state;
      else
        EXPECT_TRUE(backupState == state - 1 || (state == 2 && backupState == 2)) << backupState << " beside " << state;
      // And the next write cleans up whatever the kill left.
      reader.Write(Key, StateText(4));
      auto files = Files();
      files.erase(LockName);
      EXPECT_EQ(files.size(), 2u);
      RecordProperty(keepBackup ? "stepsKeepingTheBackup" : "steps", killAt);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
