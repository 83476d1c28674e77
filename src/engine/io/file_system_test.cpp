/*
 * Runs FileSystem against real files, links, folders and FIFOs in a temporary folder, and pins
 * down what callers may rely on: exact bytes, the errno and text of failures, and what stays on
 * disk after one. A test typically prepares a path, makes the call, then reads the result back
 * through Contents or Status. The read limit and the fault injector are static settings shared by
 * the whole process, so a test that changes one has to put it back before it ends. Reads that
 * could block run in a forked child, whose exit code carries the verdict.
 */
#include "engine/io/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>

#include "testing/temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each starts with its own TempDir and
// names such as "x" or "a" can be reused between tests.
class FileSystemTest : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return temp.Path() / name; }

  // Returns a value, so it can't use ASSERT, which needs a void function. A failed read is
  // recorded and the test goes on with whatever bytes came back.
  std::string Contents(const fs::path& path) const {
    FileReadResult read = FileSystem::ReadFile(path);
    EXPECT_TRUE(read.ok) << read.error;
    return read.bytes;
  }

  QuarnHalvane::Testing::TempDir temp;
};

TEST_F(FileSystemTest, ReadsAndWritesBytesExactly) {
  // The explicit length of 8 keeps the bytes after the embedded NUL; without it the string would
  // end as just "a". The "\r\n" and 0xff would show up a text-mode or character-set conversion.
  const std::string bytes("a\0b\xff\r\n\x01z", 8);
  ASSERT_TRUE(FileSystem::WriteFile(File("blob"), bytes).ok);
  EXPECT_EQ(Contents(File("blob")), bytes);

  // Larger than one read buffer, so the read loop has to stitch chunks.
  std::string large(200 * 1024 + 7, '\0');
  // 31 is odd, so the pattern runs through all 256 byte values before it repeats, and a dropped or
  // doubled byte shifts everything after it. The size, 204807, is 7 bytes past a whole number of
  // KiB, so the last chunk is a partial one.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31);
  ASSERT_TRUE(FileSystem::WriteFile(File("large"), large).ok);
  EXPECT_EQ(Contents(File("large")), large);
  LengthResult length = FileSystem::FileLength(File("large"));
  ASSERT_TRUE(length.ok) << length.error;
  EXPECT_EQ(length.length, large.size());

  // Going from 204807 bytes to 5 shows that the old tail is cut off, not left behind the new text.
  ASSERT_TRUE(FileSystem::WriteFile(File("large"), "short").ok);
  EXPECT_EQ(Contents(File("large")), "short");
}

TEST_F(FileSystemTest, ReportsMissingFilesWithPathAndSystemText) {
  FileReadResult read = FileSystem::ReadFile(File("missing.json"));
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.NotFound());
  // The message has to carry both the path and the system's own text, so that a log line is enough
  // to tell which file failed and why.
  EXPECT_NE(read.error.find(File("missing.json").native()), std::string::npos) << read.error;
  EXPECT_NE(read.error.find("No such file or directory"), std::string::npos) << read.error;

  EXPECT_FALSE(FileSystem::FileLength(File("missing.json")).ok);
  EXPECT_FALSE(FileSystem::SyncFile(File("missing.json")).ok);
  // "other" is free here, so the check below shows that a failed rename or copy doesn't leave an
  // empty target behind.
  EXPECT_FALSE(FileSystem::RenameFile(File("missing.json"), File("other")).ok);
  EXPECT_FALSE(FileSystem::CopyFile(File("missing.json"), File("other")).ok);
  EXPECT_FALSE(FileSystem::Exists(File("other")));

  // A folder is not a file to read.
  FileReadResult folder = FileSystem::ReadFile(temp.Path());
  EXPECT_FALSE(folder.ok);
  // Callers can take NotFound to mean that nothing is there, so a folder at the path must fail in
  // a different way.
  EXPECT_FALSE(folder.NotFound());
  EXPECT_FALSE(FileSystem::FileLength(temp.Path()).ok);
}

TEST_F(FileSystemTest, CreateNewRefusesAnExistingFile) {
  ASSERT_TRUE(FileSystem::WriteFile(File("marker"), "first", CreateMode::CreateNew).ok);
  IoResult again = FileSystem::WriteFile(File("marker"), "second", CreateMode::CreateNew);
  EXPECT_FALSE(again.ok);
  // The errno lets a caller tell "somebody was first" from other failures. The contents are then
  // checked because a refusal that had already truncated the file would still lose "first".
  EXPECT_EQ(again.osError, EEXIST);
  EXPECT_EQ(Contents(File("marker")), "first");
}

TEST_F(FileSystemTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  // The first text is much longer than the second, so remains of the old file would show in the
  // comparison.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(File("x"), std::string(5000, 'L')).ok);
  IoResult second = FileSystem::WriteFileAtomic(File("x"), "new");
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(Contents(File("x")), "new");
  EXPECT_FALSE(FileSystem::Exists(File("x.tmp")));
}

TEST_F(FileSystemTest, AtomicWriteDiscardsATemporaryLeftByACrash) {
  ASSERT_TRUE(FileSystem::WriteFileAtomic(File("x"), "old").ok);
  // A crash between writing the temporary and renaming it leaves junk behind, here read-only.
  ASSERT_TRUE(FileSystem::WriteFile(File("x.tmp"), "half a wri").ok);
  // Replaces the mode with read-only, so an unprivileged process can't reopen the leftover for
  // writing. Removing it needs write permission only on the folder, so the next write can still
  // clear it away.
  fs::permissions(File("x.tmp"), fs::perms::owner_read);

  IoResult written = FileSystem::WriteFileAtomic(File("x"), "whole");
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(Contents(File("x")), "whole");
  EXPECT_FALSE(FileSystem::Exists(File("x.tmp")));
}

TEST_F(FileSystemTest, AtomicWriteNeverWritesThroughASymlinkedTemporary) {
  ASSERT_TRUE(FileSystem::WriteFile(File("victim"), "keep me").ok);
  // The temporary's name is the target's plus ".tmp". Opening it through this link would put
  // "data" into "victim", so the link itself has to go first.
  fs::create_symlink(File("victim"), File("x.tmp"));

  ASSERT_TRUE(FileSystem::WriteFileAtomic(File("x"), "data").ok);
  EXPECT_EQ(Contents(File("victim")), "keep me");
  EXPECT_EQ(Contents(File("x")), "data");
}

TEST_F(FileSystemTest, FailedAtomicWriteLeavesTheTargetAsItWas) {
  // The target is a folder, so the final rename fails after the temporary was written.
  fs::create_directory(File("taken"));
  IoResult written = FileSystem::WriteFileAtomic(File("taken"), "data");
  EXPECT_FALSE(written.ok);
  // The word "rename" in the message shows that the failure came at the last step, after the
  // temporary had been made, which gives the check for "taken.tmp" its meaning.
  EXPECT_NE(written.error.find("rename"), std::string::npos) << written.error;
  EXPECT_TRUE(fs::is_directory(File("taken")));
  EXPECT_FALSE(FileSystem::Exists(File("taken.tmp")));

  // The parent folder is not created on demand: a missing one is reported as not found.
  IoResult noFolder = FileSystem::WriteFileAtomic(File("absent/x"), "data");
  EXPECT_FALSE(noFolder.ok);
  EXPECT_TRUE(noFolder.NotFound());
}

TEST_F(FileSystemTest, CopyDeleteAndRenameReplaceTheirTargets) {
  ASSERT_TRUE(FileSystem::WriteFile(File("a"), "alpha").ok);
  ASSERT_TRUE(FileSystem::WriteFile(File("b"), "a much longer beta").ok);

  // "b" starts out longer than "a", so a copy that overwrote without truncating would leave
  // "alpha" followed by the end of the old text.
  ASSERT_TRUE(FileSystem::CopyFile(File("a"), File("b")).ok);
  EXPECT_EQ(Contents(File("b")), "alpha");
  EXPECT_TRUE(FileSystem::SyncFile(File("b")).ok);

  ASSERT_TRUE(FileSystem::WriteFile(File("c"), "gamma").ok);
  // RenameFile replaces an existing target without complaint; RenameNoReplace is the call that
  // refuses one.
  ASSERT_TRUE(FileSystem::RenameFile(File("c"), File("a")).ok);
  EXPECT_EQ(Contents(File("a")), "gamma");
  EXPECT_FALSE(FileSystem::Exists(File("c")));

  ASSERT_TRUE(FileSystem::DeleteFile(File("a")).ok);
  EXPECT_FALSE(FileSystem::Exists(File("a")));
  EXPECT_TRUE(FileSystem::DeleteFile(File("a")).ok) << "deleting a missing file does nothing";

  fs::create_directory(File("folder"));
  // The folder is empty, so a plain std::filesystem::remove would have deleted it. DeleteFile must
  // refuse it all the same.
  EXPECT_FALSE(FileSystem::DeleteFile(File("folder")).ok);
  EXPECT_TRUE(fs::is_directory(File("folder")));
}

TEST_F(FileSystemTest, CreatesNestedFoldersAndReportsWhatIsThere) {
  ASSERT_TRUE(FileSystem::CreateFolders(File("one/two/three")).ok);
  EXPECT_TRUE(FileSystem::CreateFolders(File("one/two/three")).ok) << "an existing folder is fine";
  EXPECT_TRUE(FileSystem::SyncFolder(File("one/two")).ok);

  ASSERT_TRUE(FileSystem::WriteFile(File("plain"), "x").ok);
  // "plain" is a file and can't hold a folder. The error names the full path asked for, not just
  // the part that stood in the way.
  IoResult blocked = FileSystem::CreateFolders(File("plain/sub"));
  EXPECT_FALSE(blocked.ok);
  EXPECT_NE(blocked.error.find("plain/sub"), std::string::npos) << blocked.error;

  fs::create_symlink(File("plain"), File("link"));
  struct Case {
    std::string name;
    FileKind kind;
  };
  // Status describes the link itself, not its target. Absence is an answer and not an error, so ok
  // stays true for "nothing" and also for "plain/below", where the parent is a file and the system
  // reports ENOTDIR instead of ENOENT.
  const Case cases[] = {{"plain", FileKind::File},
                        {"one", FileKind::Folder},
                        {"link", FileKind::Symlink},
                        {"nothing", FileKind::Missing},
                        {"plain/below", FileKind::Missing}};
  for (const auto& c : cases) {
    StatusResult status = FileSystem::Status(File(c.name));
    EXPECT_TRUE(status.ok) << c.name << ": " << status.error;
    EXPECT_EQ(status.kind, c.kind) << c.name;
  }
  EXPECT_TRUE(FileSystem::Exists(File("link")));
}

// Runs `read` in a child that an alarm ends after `seconds`, so that a read which never
// returns fails the test instead of hanging it. The child exits with `read`'s result.
int ExitOfGuardedChild(const std::function<int()>& read, unsigned seconds = 20) {
  // The child works on a copy of the parent's memory, so nothing it records reaches the parent
  // except its exit code. It leaves through _exit, which skips exit handlers and doesn't flush
  // stdio buffers inherited from the parent a second time.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(read());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives 128 plus the signal's number, as shells do: SIGALRM is 14, so
  // a read that hung gives 142.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A FIFO, a device behind a link, a folder and a file above the limit are refused at once, and
// without reading a byte of them.
TEST_F(FileSystemTest, ReadsTakeOnlyRegularFilesWithinTheLimitAndNeverWait) {
  // No process opens this FIFO for writing, so an ordinary blocking open for reading would wait
  // forever.
  ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0644), 0);
  // Reading this device never reaches an end, so a reader that looked only for end of file would
  // not stop.
  fs::create_symlink("/dev/zero", File("zero"));
  fs::create_directory(File("folder"));
  { std::ofstream(File("huge")) << "x"; }
  fs::resize_file(File("huge"), FileSystem::DefaultMaxReadBytes + 1);  // sparse: nothing is written
  ASSERT_TRUE(FileSystem::WriteFile(File("plain"), "plain").ok);
  fs::create_symlink(File("plain"), File("link"));
  struct Case {
    const char* name;
    LinkPolicy links;
    int osError;  // 0: read
    const char* text;
  };
  // The same name under both policies shows the difference: with Follow, "zero" is judged by the
  // device it leads to (EINVAL), with Refuse by being a link at all (ELOOP). Refuse has no effect
  // on "plain", which is no link.
  const Case cases[] = {
      {"fifo", LinkPolicy::Follow, EINVAL, "it is a FIFO, not a regular file"},
      {"zero", LinkPolicy::Follow, EINVAL, "it is a character device, not a regular file"},
      {"zero", LinkPolicy::Refuse, ELOOP, "it is a symbolic link, not a regular file"},
      {"folder", LinkPolicy::Follow, EISDIR, "Is a directory"},
      {"huge", LinkPolicy::Follow, EFBIG, "more than the limit of 67108864 bytes"},
      {"link", LinkPolicy::Follow, 0, ""},
      {"link", LinkPolicy::Refuse, ELOOP, "symbolic link"},
      {"plain", LinkPolicy::Refuse, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.links == LinkPolicy::Refuse ? ", links refused" : ""));
    const int exit = ExitOfGuardedChild([&] {
      // A limit of 0 stands for the current default, which is why "huge" is measured against
      // 67108864 bytes.
      const FileReadResult read = FileSystem::ReadFile(File(c.name), {c.links, 0});
      if (c.osError == 0) return read.ok && read.bytes == "plain" ? 0 : 1;
      // Expectations failing in the child would be lost to the parent, so each mismatch gets its
      // own exit code and the first one found wins.
      if (read.ok || read.osError != c.osError || !read.bytes.empty()) return 2;
      if (read.error.find(File(c.name).native()) == std::string::npos) return 3;
      return read.error.find(c.text) == std::string::npos ? 4 : 0;
    });
    EXPECT_EQ(exit, 0) << "1: not read, 2: wrong errno or bytes, 3: no path, 4: wrong text, 142: it hung";
  }
}

// How many of the process's open files are `path` with its name gone.
int OpenWithoutName(const fs::path& path) {
  // Relies on Linux, where the /proc/self/fd link of an open file whose name was removed or
  // replaced reads as its old path followed by " (deleted)".
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // A descriptor may be closed between being listed and being read here, for instance by a hold
    // let go in the background. The error is dropped, and the empty path that results matches
    // nothing.
    std::error_code ignored;
    if (fs::read_symlink(entry.path(), ignored).native() == path.native() + " (deleted)") ++count;
  }
  return count;
}

TEST_F(FileSystemTest, AHeldFileOutlivesItsNameUntilItIsLetGo) {
  ASSERT_TRUE(FileSystem::WriteFile(File("old"), "old").ok);
  ASSERT_TRUE(FileSystem::WriteFile(File("new"), "new").ok);
  fs::create_symlink(File("new"), File("link"));
  // What can't be held, be it missing, a link or a folder, gives a handle that holds nothing.
  EXPECT_FALSE(FileSystem::HoldFile(File("missing")).Held());
  EXPECT_FALSE(FileSystem::HoldFile(File("link")).Held());
  EXPECT_FALSE(FileSystem::HoldFile(temp.Path()).Held());

  HeldFile held = FileSystem::HoldFile(File("old"));
  ASSERT_TRUE(held.Held());
  // The rename takes the name "old" away from the first file. Its data lives on only through the
  // held descriptor, hence a count of exactly 1.
  ASSERT_TRUE(FileSystem::RenameFile(File("new"), File("old")).ok);
  EXPECT_EQ(Contents(File("old")), "new");
  EXPECT_EQ(OpenWithoutName(File("old")), 1);
  held.LetGoElsewhere();
  EXPECT_FALSE(held.Held());
  // The handle is empty at once, but the descriptor may be closed a little later, so this polls
  // for up to about a second (500 times 2 ms) and stops as soon as it is gone.
  for (int i = 0; i < 500 && OpenWithoutName(File("old")) > 0; ++i) ::usleep(2000);
  EXPECT_EQ(OpenWithoutName(File("old")), 0);
}

TEST_F(FileSystemTest, TheSizeLimitIsASettingAndAReadMayAskForLess) {
  ASSERT_TRUE(FileSystem::WriteFile(File("ten"), "0123456789").ok);
  // The limit is inclusive: a file of 10 bytes passes at 10 and fails at 9.
  FileSystem::SetMaxReadBytes(10);
  EXPECT_TRUE(FileSystem::ReadFile(File("ten")).ok);
  FileSystem::SetMaxReadBytes(9);
  EXPECT_EQ(FileSystem::ReadFile(File("ten")).osError, EFBIG);
  // Zero restores the default, which also keeps the small limit from reaching later tests in this
  // process.
  FileSystem::SetMaxReadBytes(0);
  EXPECT_EQ(FileSystem::MaxReadBytes(), FileSystem::DefaultMaxReadBytes);
  EXPECT_EQ(FileSystem::ReadFile(File("ten"), {LinkPolicy::Follow, 9}).osError, EFBIG);
  // Reading in pieces keeps nothing, so it may take any size it is allowed.
  std::string pieces;
  // The limit given here is far above the default and is accepted. Each piece is only a view, so
  // its bytes are copied out inside the callback.
  ASSERT_TRUE(FileSystem::ReadEach(File("ten"), {LinkPolicy::Refuse, UINT64_MAX}, [&](std::string_view piece) {
                pieces += piece;
              }).ok);
  EXPECT_EQ(pieces, "0123456789");
}

TEST_F(FileSystemTest, WritesReplaceALinkAtThePathAndNeverWriteThroughIt) {
  ASSERT_TRUE(FileSystem::WriteFile(File("victim"), "keep me").ok);
  fs::create_symlink(File("victim"), File("link"));
  IoResult through = FileSystem::WriteFile(File("link"), "overwritten");
  EXPECT_FALSE(through.ok);
  // WriteFile refuses a link outright, while CopyFile below takes the link's place with a regular
  // file. Either way the link's target keeps its bytes.
  EXPECT_EQ(through.osError, ELOOP);
  EXPECT_EQ(Contents(File("victim")), "keep me");

  ASSERT_TRUE(FileSystem::WriteFile(File("source"), "copied").ok);
  ASSERT_TRUE(FileSystem::CopyFile(File("source"), File("link")).ok);
  EXPECT_EQ(Contents(File("victim")), "keep me");
  EXPECT_EQ(FileSystem::Status(File("link")).kind, FileKind::File);
  EXPECT_EQ(Contents(File("link")), "copied");
}

// Dropping a file's cached contents changes nothing a reader or a stamp can see, and returns
// at once for whatever else stands at the path.
TEST_F(FileSystemTest, DroppingCachedContentsLeavesFilesAndStampsAsTheyWere) {
  const std::string large(300 * 1024 + 5, 'q');
  ASSERT_TRUE(FileSystem::WriteFile(File("save"), large).ok);
  const StatusResult before = FileSystem::Status(File("save"));
  FileSystem::DropCachedContents(File("save"));
  EXPECT_EQ(Contents(File("save")), large);
  // The stamp must survive both the drop and the read after it, or the file would look changed to
  // whoever compares stamps.
  EXPECT_TRUE(FileSystem::Status(File("save")).stamp == before.stamp);

  ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0644), 0);
  fs::create_symlink(File("save"), File("link"));
  // Called without the guarded child, so a call that waited on the FIFO would hang the test here.
  for (const char* name : {"fifo", "link", "missing"}) FileSystem::DropCachedContents(File(name));
  EXPECT_EQ(FileSystem::Status(File("fifo")).kind, FileKind::Other);
  EXPECT_EQ(FileSystem::Status(File("link")).kind, FileKind::Symlink);
  EXPECT_EQ(FileSystem::Status(File("missing")).kind, FileKind::Missing);
}

TEST_F(FileSystemTest, RenameNoReplaceMovesOnlyOntoAnEmptyPlace) {
  ASSERT_TRUE(FileSystem::WriteFile(File("a"), "alpha").ok);
  ASSERT_TRUE(FileSystem::WriteFile(File("b"), "beta").ok);
  IoResult refused = FileSystem::RenameNoReplace(File("a"), File("b"));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.osError, EEXIST);
  EXPECT_EQ(Contents(File("a")), "alpha");
  EXPECT_EQ(Contents(File("b")), "beta");
  ASSERT_TRUE(FileSystem::RenameNoReplace(File("a"), File("c")).ok);
  EXPECT_EQ(Contents(File("c")), "alpha");
  EXPECT_EQ(FileSystem::Status(File("a")).kind, FileKind::Missing);
}

// A second name for the same bytes: later writes that replace one name leave the other as it
// was; an occupied place, a link or a folder is refused, and a refused link can be injected.
TEST_F(FileSystemTest, LinkFileNamesOnlyAPlainFileAndOnlyOntoAnEmptyPlace) {
  ASSERT_TRUE(FileSystem::WriteFile(File("a"), "alpha").ok);
  ASSERT_TRUE(FileSystem::LinkFile(File("a"), File("b")).ok);
  EXPECT_EQ(Contents(File("b")), "alpha");
  // The atomic write puts a new file under the name "a", so "b" still names the old one. Writing
  // in place would have changed both.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(File("a"), "again").ok);
  EXPECT_EQ(Contents(File("b")), "alpha");

  fs::create_symlink(File("a"), File("link"));
  fs::create_directories(File("folder"));
  struct Case {
    const char* from;
    const char* to;
    int osError;
  };
  // No row ever creates "c", so outside the first row the target is free and the errno can only
  // come from the source.
  const Case cases[] = {{"a", "b", EEXIST}, {"link", "c", ELOOP}, {"folder", "c", EINVAL}, {"missing", "c", ENOENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const IoResult refused = FileSystem::LinkFile(File(c.from), File(c.to));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.osError, c.osError);
  }
  EXPECT_EQ(FileSystem::Status(File("c")).kind, FileKind::Missing);
  EXPECT_EQ(Contents(File("b")), "alpha");

  // The injector returns the errno a step should fail with, or 0 to let it run. This link would
  // otherwise succeed: the source is a plain file and "c" is free.
  FileSystem::SetFaultInjector([](FaultPoint point, const fs::path&) { return point == FaultPoint::Link ? EPERM : 0; });
  const IoResult injected = FileSystem::LinkFile(File("a"), File("c"));
  FileSystem::SetFaultInjector(nullptr);
  EXPECT_EQ(injected.osError, EPERM);
  EXPECT_NE(injected.error.find("Operation not permitted"), std::string::npos) << injected.error;
  EXPECT_EQ(FileSystem::Status(File("c")).kind, FileKind::Missing);
}

// The seam lets a test fail any step as the system would, at the step it names.
TEST_F(FileSystemTest, AnInjectedFailureFailsThatStepWithTheSystemsText) {
  ASSERT_TRUE(FileSystem::WriteFileAtomic(File("x"), "old").ok);
  struct Case {
    FaultPoint point;
    int osError;
    const char* text;
  };
  // All three steps have to come before the target changes. If the rename ran before the first
  // sync, for example, the EIO row would find "new" in "x".
  const Case cases[] = {{FaultPoint::Write, ENOSPC, "No space left on device"},
                        {FaultPoint::Sync, EIO, "Input/output error"},
                        {FaultPoint::Rename, EROFS, "Read-only file system"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> seen;
    FileSystem::SetFaultInjector([&](FaultPoint point, const fs::path& path) {
      seen.push_back(path.filename().string());
      return point == c.point ? c.osError : 0;
    });
    IoResult written = FileSystem::WriteFileAtomic(File("x"), "new");
    // The lambda refers to this pass's `seen` and `c`, so it must be removed before they go out of
    // scope, and before Contents uses FileSystem again.
    FileSystem::SetFaultInjector(nullptr);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.osError, c.osError);
    EXPECT_NE(written.error.find(c.text), std::string::npos) << written.error;
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(Contents(File("x")), "old");
    // symlink_status doesn't follow links, so even a dangling link left under the temporary's name
    // would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File("x.tmp"))));
  }
}

}  // namespace
}  // namespace Engine
