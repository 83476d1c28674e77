/*
 * Checks asset lookup and exact-path reads against real files and links in a temporary folder. The
 * fixture builds a data folder, points the process-wide Assets root at it and puts the earlier
 * root back afterwards. Tests add files or links, then call CheckPath, LoadText or ReadInside and
 * compare the text, the path or the reason for failing. Files placed beside the data folder act as
 * bait: a read that succeeds on them means the containment check has failed.
 */
#include "engine/io/assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cerrno>

#include "engine/io/file_system.h"
#include "testing/temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Uses no fixture, and holds in any test order because AssetsTest restores the root it found.
TEST(AssetsRootTest, DefaultsToTheBuildDataFolder) {
  EXPECT_EQ(Assets::Root(), fs::path(QUARN_DATA_DIR));
  EXPECT_TRUE(Assets::Root().is_absolute());
}

// Assets under <temp>/data, with a secret beside the folder that no asset path may reach.
class AssetsTest : public ::testing::Test {
 protected:
  // The earlier root is saved in the initializer list, before SetRoot replaces it. Inside the
  // fixture a bare Root() is the temporary data folder, not Assets::Root().
  AssetsTest() : previousRoot(Assets::Root()) {
    fs::create_directories(Root() / "World");
    fs::create_directories(Root() / "ArsenalLicenses");
    Write(temp.Path() / "secret.json", "outside");
    Assets::SetRoot(Root());
  }
  ~AssetsTest() override { Assets::SetRoot(previousRoot); }

  fs::path Root() const { return temp.Path() / "data"; }
  // ASSERT_TRUE needs a void function, and a failure returns from this helper only, not from the
  // calling test.
  static void Write(const fs::path& path, const std::string& text) {
    ASSERT_TRUE(FileSystem::WriteFile(path, text).ok) << path;
  }

  fs::path previousRoot;
  QuarnHalvane::Testing::TempDir temp;
};

TEST_F(AssetsTest, RefusesUnsafePathsWithoutOpeningThem) {
  struct Case {
    std::string path;
    std::string reason;
  };
  // Left without its extension, since LoadText would append .json and so name the real secret.json
  // if the path check let it through.
  const std::string absoluteSecret = (temp.Path() / "secret").native();
  // The reason must match the first rule that fails: the leading slash is checked first, then
  // single characters, then segments. The NUL case gives its length, 15, because a plain literal
  // would end at the NUL and pass as "World/Atlas".
  const Case cases[] = {
      {"", "empty"},
      {"../secret", "'..' segment"},
      {"World/../../secret", "'..' segment"},
      {"..", "'..' segment"},
      {"World/..", "'..' segment"},
      {"./World/AtlasR06", "'.' segment"},
      {absoluteSecret, "starts with '/'"},
      {"/World/AtlasR06", "starts with '/'"},
      {"World\\AtlasR06", "backslash"},
      {"..\\secret", "backslash"},
      {"World//AtlasR06", "empty segment"},
      {"World/", "empty segment"},
      {"C:secret", "colon"},
      {"C:/secret", "colon"},
      {"World/Atlas:R06", "colon"},
      {std::string("World/Atlas\0R06", 15), "NUL"},
      {"World/Atlas\nR06", "control character"},
      {"World/Atlas\x7fR06", "control character"},
  };
  // With this file in place, "./World/AtlasR06" and "World//AtlasR06" would load if only the file
  // system were asked, so their refusal comes from the form of the path.
  Write(Root() / "World" / "AtlasR06.json", "{}");
  for (const auto& c : cases) {
    std::string reason = Assets::CheckPath(c.path);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << "'" << c.path << "' gave: " << reason;
    EXPECT_NE(reason.find("is refused"), std::string::npos) << reason;
    AssetResult loaded = Assets::LoadText(c.path);
    EXPECT_FALSE(loaded.ok) << c.path;
    EXPECT_TRUE(loaded.text.empty()) << c.path;
    // LoadText hands on CheckPath's reason unchanged.
    EXPECT_EQ(loaded.error, reason);
  }
  // Spaces, hyphens, underscores and dots within a name are allowed; only a segment that is wholly
  // "." or ".." is refused.
  EXPECT_EQ(Assets::CheckPath("World/AtlasR06"), "");
  EXPECT_EQ(Assets::CheckPath("Lumora UI/Committee-Rules_2.v1"), "");
  // Control characters are escaped in the reason so the log stays on one line.
  EXPECT_NE(Assets::CheckPath("a\nb").find("a\\x0ab"), std::string::npos);
}

TEST_F(AssetsTest, TriesTheNameThenJsonThenTxt) {
  Write(Root() / "World" / "AtlasR06.json", R"({"rows":6})");
  Write(Root() / "ArsenalLicenses" / "NOTICE", "licence text");
  Write(Root() / "Notes.txt", "plain");
  Write(Root() / "Both.json", "json wins");
  Write(Root() / "Both.txt", "txt loses");
  Write(Root() / "Exact", "exact wins");
  Write(Root() / "Exact.json", "json loses");
  // A folder of the bare name is not a file, so the lookup moves on to the extension.
  fs::create_directory(Root() / "Rules");
  Write(Root() / "Rules.json", "rules");

  struct Case {
    std::string path;
    std::string text;
    fs::path file;
  };
  // "World/AtlasR06" misses under its bare name and hits with .json, while the same path written
  // with .json hits on the first try.
  const Case cases[] = {
      {"World/AtlasR06", R"({"rows":6})", "World/AtlasR06.json"},
      {"World/AtlasR06.json", R"({"rows":6})", "World/AtlasR06.json"},
      {"ArsenalLicenses/NOTICE", "licence text", "ArsenalLicenses/NOTICE"},
      {"Notes", "plain", "Notes.txt"},
      {"Both", "json wins", "Both.json"},
      {"Exact", "exact wins", "Exact"},
      {"Rules", "rules", "Rules.json"},
  };
  for (const auto& c : cases) {
    AssetResult loaded = Assets::LoadText(c.path);
    ASSERT_TRUE(loaded.ok) << c.path << ": " << loaded.error;
    EXPECT_EQ(loaded.text, c.text) << c.path;
    // LoadText reports the resolved path, so the expected one is resolved too in case the
    // temporary folder itself lies behind a link.
    EXPECT_EQ(loaded.path, fs::weakly_canonical(Root() / c.file)) << c.path;
  }
}

TEST_F(AssetsTest, MissingAssetNamesWhatWasLookedFor) {
  AssetResult loaded = Assets::LoadText("World/AtlasR99");
  EXPECT_FALSE(loaded.ok);
  EXPECT_NE(loaded.error.find("'World/AtlasR99' was not found"), std::string::npos) << loaded.error;
  EXPECT_NE(loaded.error.find(Root().native()), std::string::npos) << loaded.error;
  // The bare name is a folder and is passed over; World.json and World.txt do not exist, so the
  // lookup runs out.
  EXPECT_FALSE(Assets::LoadText("World").ok) << "a folder is not an asset";
}

TEST_F(AssetsTest, SymlinksMayNotLeadOutOfTheFolder) {
  fs::create_directory(temp.Path() / "outside");
  Write(temp.Path() / "outside" / "loot.json", "outside");
  fs::create_directory_symlink(temp.Path() / "outside", Root() / "escape");
  fs::create_symlink(temp.Path() / "secret.json", Root() / "leak.json");
  // A sibling folder whose name merely starts with the root's name is still outside.
  fs::create_directory(temp.Path() / "data-other");
  // Containment is compared name by name, so "data-other" differs from "data", where a plain
  // string prefix would match.
  Write(temp.Path() / "data-other" / "x.json", "outside");
  fs::create_directory_symlink(temp.Path() / "data-other", Root() / "sibling");

  // "escape/loot" is refused on the bare name, though no such file exists, because the walk meets
  // the link first. "leak" names nothing as given, so the lookup moves on and is refused at
  // leak.json.
  for (const char* path : {"escape/loot", "escape/loot.json", "leak", "sibling/x"}) {
    AssetResult loaded = Assets::LoadText(path);
    EXPECT_FALSE(loaded.ok) << path;
    EXPECT_NE(loaded.error.find("leads outside the assets folder"), std::string::npos) << path << ": " << loaded.error;
    EXPECT_TRUE(loaded.text.empty());
  }

  // Links that stay inside are fine.
  Write(Root() / "World" / "AtlasR06.json", "atlas");
  fs::create_directory_symlink(Root() / "World", Root() / "Alias");
  AssetResult aliased = Assets::LoadText("Alias/AtlasR06");
  ASSERT_TRUE(aliased.ok) << aliased.error;
  EXPECT_EQ(aliased.text, "atlas");
}

// The root is resolved before the comparison, so both sides are real paths; comparing against the
// link's own name would make every asset look outside.
TEST_F(AssetsTest, WorksThroughASymlinkedRoot) {
  Write(Root() / "World" / "AtlasR06.json", "atlas");
  fs::create_directory_symlink(Root(), temp.Path() / "data-link");
  Assets::SetRoot(temp.Path() / "data-link");
  AssetResult loaded = Assets::LoadText("World/AtlasR06");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.text, "atlas");
}

// A data folder other than the root (the game database's) gets the same refusals as assets,
// and a FIFO or a device among the files is refused without waiting on it.
TEST_F(AssetsTest, ReadInsideRefusesWhatLeadsOutOrIsNoPlainFile) {
  Write(Root() / "World" / "AtlasR06.json", "atlas");
  fs::create_symlink(temp.Path() / "secret.json", Root() / "leak.json");
  fs::create_directory_symlink(temp.Path(), Root() / "escape");
  // Reading this device would never end, so the link has to be refused before anything is opened.
  fs::create_symlink("/dev/zero", Root() / "zero.json");
  // The FIFO lies inside the folder and passes the containment check; it is the file read that
  // must refuse it, since a plain open for reading waits for a writer.
  ASSERT_EQ(::mkfifo((Root() / "fifo.json").c_str(), 0644), 0);
  fs::create_symlink(Root() / "World" / "AtlasR06.json", Root() / "alias.json");
  // A link deeper down, past names that are no links, leads out as well as one at the top.
  fs::create_directory_symlink(temp.Path(), Root() / "World" / "up");
  // For a read that succeeds, text is the whole content; otherwise it is a part of the error
  // message.
  struct Case {
    const char* path;
    int osError;  // 0: read
    const char* text;
  };
  // "World/up/missing.json" gives EACCES rather than ENOENT: the walk stops at the link "up", and
  // the resolved path is outside whether or not the file exists. "World/Missing/AtlasR06.json"
  // meets no link, counts as inside and fails only when read. No extension is tried here, so each
  // path names its file in full.
  const Case cases[] = {
      {"World/AtlasR06.json", 0, "atlas"},
      {"alias.json", 0, "atlas"},
      {"leak.json", EACCES, "leads outside the data folder"},
      {"escape/secret.json", EACCES, "leads outside the data folder"},
      {"../secret.json", EACCES, "'..' segment"},
      {"zero.json", EACCES, "leads outside the data folder"},
      {"fifo.json", EINVAL, "it is a FIFO, not a regular file"},
      {"World/up/secret.json", EACCES, "leads outside the data folder"},
      {"World/up/missing.json", EACCES, "leads outside the data folder"},
      {"World/Missing.json", ENOENT, "No such file"},
      {"World/Missing/AtlasR06.json", ENOENT, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileReadResult read = Assets::ReadInside(Root(), c.path);
    if (c.osError == 0) {
      ASSERT_TRUE(read.ok) << read.error;
      EXPECT_EQ(read.bytes, c.text);
      continue;
    }
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.osError, c.osError);
    EXPECT_NE(read.error.find(c.text), std::string::npos) << read.error;
  }
  EXPECT_TRUE(Assets::ReadInside(Root(), "World/Missing.json").NotFound());

  // Through a linked folder, the files inside it read and the links out of it are still refused.
  fs::create_directory_symlink(Root(), temp.Path() / "data-link");
  const FileReadResult linked = Assets::ReadInside(temp.Path() / "data-link", "World/AtlasR06.json");
  ASSERT_TRUE(linked.ok) << linked.error;
  EXPECT_EQ(linked.bytes, "atlas");
  // The folder resolves to the real data folder, and "up" leads to its parent, which is still
  // outside.
  EXPECT_EQ(Assets::ReadInside(temp.Path() / "data-link", "World/up/secret.json").osError, EACCES);
}

}  // namespace
}  // namespace Engine
