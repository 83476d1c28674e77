/*
 * Checks that a lock shuts out a second holder in this process and in another one, that it follows
 * a move, and that it ends with Release or the destructor. Further tests put something unsuitable
 * at the path and check that it is refused with nothing created elsewhere. They rely on flock
 * belonging to the open file rather than to the process, so a second open in the same process
 * competes like a stranger.
 */
#include "engine/io/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include "testing/temp_dir.h"

namespace Engine {
namespace {

class FileLockTest : public ::testing::Test {
 protected:
  std::filesystem::path LockFile() const { return temp.Path() / "profile.json.writer-lock"; }

  QuarnHalvane::Testing::TempDir temp;
};

TEST_F(FileLockTest, SecondHolderFailsUntilTheFirstLetsGo) {
  FileLockResult first = FileLock::TryAcquire(LockFile());
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(first.lock.Held());
  EXPECT_EQ(first.lock.Path(), LockFile());

  // This opens the same path a second time, so it gets its own open file and conflicts with the
  // first although the process is the same.
  FileLockResult second = FileLock::TryAcquire(LockFile());
  EXPECT_FALSE(second.ok);
  EXPECT_FALSE(second.lock.Held());
  EXPECT_EQ(second.osError, EWOULDBLOCK);
  EXPECT_NE(second.error.find(LockFile().native()), std::string::npos) << second.error;

  first.lock.Release();
  EXPECT_FALSE(first.lock.Held());
  EXPECT_TRUE(std::filesystem::exists(LockFile())) << "the lock file is never deleted";

  FileLockResult third = FileLock::TryAcquire(LockFile());
  EXPECT_TRUE(third.ok) << third.error;
}

TEST_F(FileLockTest, MovedHolderKeepsTheLockAndTheDestructorReleasesIt) {
  {
    FileLock outer;
    {
      FileLockResult acquired = FileLock::TryAcquire(LockFile());
      ASSERT_TRUE(acquired.ok) << acquired.error;
      // The moved-from result is destroyed at the end of this block, and that must not release the
      // lock outer now holds.
      outer = std::move(acquired.lock);
    }
    EXPECT_TRUE(outer.Held());
    EXPECT_FALSE(FileLock::TryAcquire(LockFile()).ok);
  }
  // Leaving the block above destroyed outer, which is the only thing that released the lock.
  EXPECT_TRUE(FileLock::TryAcquire(LockFile()).ok);
}

TEST_F(FileLockTest, ExcludesAnotherProcess) {
  FileLockResult held = FileLock::TryAcquire(LockFile());
  ASSERT_TRUE(held.ok) << held.error;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The inherited descriptor is closed on exec only, so open the file afresh like another program would.
    FileLockResult attempt = FileLock::TryAcquire(LockFile());
    ::_exit(attempt.ok ? 0 : (attempt.osError == EWOULDBLOCK ? 3 : 4));
  }
  // The child reports through its exit code: 0 when it got the lock, 3 when it was refused as
  // already held, 4 for another error. It leaves through _exit so that it does not run the
  // parent's test clean-up.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(FileLockTest, MissingFolderIsAnError) {
  // O_CREAT creates the file but no parent folder, so the open fails with ENOENT.
  FileLockResult result = FileLock::TryAcquire(temp.Path() / "absent" / "x.writer-lock");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.NotFound());
}

TEST_F(FileLockTest, ALinkOrAFifoInThePlaceOfTheLockFileIsRefusedAndNothingIsCreatedElsewhere) {
  const std::filesystem::path target = temp.Path() / "elsewhere";
  // The link dangles on purpose: following it with O_CREAT would create the target, which the
  // check below would notice.
  std::filesystem::create_symlink(target, LockFile());
  FileLockResult linked = FileLock::TryAcquire(LockFile());
  EXPECT_FALSE(linked.ok);
  EXPECT_EQ(linked.osError, ELOOP);
  EXPECT_FALSE(std::filesystem::exists(target)) << "the open would have created the link's target";

  std::filesystem::remove(LockFile());
  // The link had to go first, as mkfifo fails on a name that is taken.
  ASSERT_EQ(::mkfifo(LockFile().c_str(), 0644), 0);
  FileLockResult fifo = FileLock::TryAcquire(LockFile());
  EXPECT_FALSE(fifo.ok);
  EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos) << fifo.error;
}

// A folder's lock excludes a second holder as a file's does; a link to a folder or a plain file
// is no folder to lock.
TEST_F(FileLockTest, AFolderIsLockedItselfAndNeverThroughALink) {
  const std::filesystem::path folder = temp.Path() / "saves";
  std::filesystem::create_directory(folder);
  FileLockResult first = FileLock::TryAcquireFolder(folder);
  ASSERT_TRUE(first.ok) << first.error;
  FileLockResult second = FileLock::TryAcquireFolder(folder);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.osError, EWOULDBLOCK);
  first.lock.Release();
  // The temporary result is destroyed at the end of this statement, so the lock is free again.
  EXPECT_TRUE(FileLock::TryAcquireFolder(folder).ok);

  std::filesystem::create_directory_symlink(folder, temp.Path() / "link");
  EXPECT_FALSE(FileLock::TryAcquireFolder(temp.Path() / "link").ok);
  // This puts a plain file at the path, to be tried as a folder next.
  FileLockResult file = FileLock::TryAcquire(LockFile());
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(FileLock::TryAcquireFolder(LockFile()).osError, ENOTDIR);
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing is created";
}

}  // namespace
}  // namespace Engine
