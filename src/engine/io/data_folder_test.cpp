/*
 * Checks which folder is chosen from the environment, when it is created, and how an explicit
 * choice replaces it. That choice is process-wide, so the fixture saves it before a test and puts
 * it back afterwards. Tests that want the environment's folder call Clear() before Path(), because
 * an earlier choice would otherwise win. Folders that get created lie under a temporary folder.
 */
#include "engine/io/data_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using QuarnHalvane::Testing::ScopedEnv;

// Puts the process-wide choice back as the test found it.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() : saved(DataFolder::Overridden()) {}
  ~DataFolderTest() override {
    // An empty saved value means the environment's folder was in use; Set has no way to say that,
    // so Clear handles it.
    if (saved) {
      DataFolder::Set(*saved);
    } else {
      DataFolder::Clear();
    }
  }

  std::optional<fs::path> saved;
  QuarnHalvane::Testing::TempDir temp;
};

TEST_F(DataFolderTest, FollowsXdgDataHomeThenHome) {
  // The table below keeps raw pointers into these two strings, so they have to live as long as the
  // table does.
  const std::string xdg = (temp.Path() / "xdg").native();
  const std::string home = (temp.Path() / "home").native();
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // An empty XDG_DATA_HOME and an unset one (nullptr) both fall through to HOME, and an empty
  // expected path means neither variable was usable.
  const Case cases[] = {
      {xdg.c_str(), home.c_str(), temp.Path() / "xdg" / "quarn"},
      {"", home.c_str(), temp.Path() / "home" / ".local/share/quarn"},
      {nullptr, home.c_str(), temp.Path() / "home" / ".local/share/quarn"},
      // Relative values are not allowed to put the data beside wherever the game was started.
      {"relative/data", home.c_str(), temp.Path() / "home" / ".local/share/quarn"},
      {nullptr, "relative-home", fs::path()},
      {nullptr, nullptr, fs::path()},
  };
  for (const auto& c : cases) {
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
    ScopedEnv homeEnv("HOME", c.home);
    EXPECT_EQ(DataFolder::FromEnvironment(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST_F(DataFolderTest, PathIsCreatedOnFirstUseFromTheEnvironment) {
  ScopedEnv xdgEnv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str());
  DataFolder::Clear();
  const fs::path expected = temp.Path() / "xdg" / "quarn";
  // Clear alone creates nothing; the folder appears only once Path() is called.
  EXPECT_FALSE(fs::exists(expected));
  EXPECT_EQ(DataFolder::Path(), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_FALSE(DataFolder::Overridden().has_value());
}

TEST_F(DataFolderTest, SetOverridesTheEnvironmentAndClearReturnsToIt) {
  ScopedEnv xdgEnv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str());
  DataFolder::Set(temp.Path() / "given" / "deep");
  EXPECT_EQ(DataFolder::Path(), temp.Path() / "given" / "deep");
  EXPECT_TRUE(fs::is_directory(temp.Path() / "given" / "deep"));
  EXPECT_EQ(DataFolder::Overridden(), temp.Path() / "given" / "deep");

  DataFolder::Clear();
  EXPECT_EQ(DataFolder::Path(), temp.Path() / "xdg" / "quarn");
}

TEST_F(DataFolderTest, RelativeOverrideIsMadeAbsolute) {
  // Only Overridden() is asked, since Path() would create the folder below the current one.
  DataFolder::Set("some/relative");
  EXPECT_EQ(DataFolder::Overridden(), fs::current_path() / "some/relative");
}

TEST_F(DataFolderTest, NoUsableFolderIsLoggedAndEmpty) {
  ScopedEnv xdgEnv("XDG_DATA_HOME", nullptr);
  ScopedEnv homeEnv("HOME", nullptr);
  Log::SetEchoToStderr(false);
  LogCapture log;
  DataFolder::Clear();
  EXPECT_TRUE(DataFolder::Path().empty());
  EXPECT_EQ(log.Count(LogLevel::Error, "[DataFolder] "), 1);

  ASSERT_TRUE(std::filesystem::create_directory(temp.Path() / "blocker-parent"));
  // A plain file where a parent folder is needed makes the creation fail whatever the user's
  // permissions are.
  std::FILE* blocker = std::fopen((temp.Path() / "blocker-parent" / "file").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  DataFolder::Set(temp.Path() / "blocker-parent" / "file" / "data");
  // The second call must fail silently, which the count of 1 below checks.
  DataFolder::Path();
  DataFolder::Path();
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot create the folder"), 1) << "logged once, not on every call";
}

}  // namespace
}  // namespace Engine
