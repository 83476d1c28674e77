#include "testing/artifacts.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Testing {
namespace {

// Pictures for review land in one folder of the build, not in whatever folder a test was
// started from.
TEST(ArtifactsTest, PathsLieInTheBuildsArtifactsFolderWhichExists) {
  const std::filesystem::path path = ArtifactPath("kit_window.png");
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ(path.filename(), "kit_window.png");
  EXPECT_EQ(path.parent_path().filename(), "artifacts");
  EXPECT_TRUE(std::filesystem::is_directory(path.parent_path())) << path;
  // The test executables sit at the top of the build folder.
  EXPECT_EQ(path.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path() / "artifacts");
}

}  // namespace
}  // namespace QuarnHalvane::Testing
