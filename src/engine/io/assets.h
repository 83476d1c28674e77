#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/file_system.h"

namespace Engine {

struct AssetResult {
  bool ok = false;
  std::string text;
  // The file that was read.
  std::filesystem::path path;
  std::string error;
};

// Text and data assets of the authored data folder, looked up by a relative path such as
// "World/AtlasR06".
//
// Lookup rule: the path as given is tried first, then with ".json" appended, then with ".txt"
// appended; the first that is a regular file wins. So "World/AtlasR06" finds
// World/AtlasR06.json, and "ArsenalLicenses/NOTICE" finds a NOTICE file without an extension.
//
// Asset paths use "/" between names. A path is refused, and nothing is opened, when it is
// empty, starts with "/", contains a backslash, a colon (drive forms), a NUL or another control
// character, or has an empty, "." or ".." segment. A path that passes but leads out of the
// folder through a symlink is refused too.
class Assets {
 public:
  // The folder assets are read from: the build's data/ folder unless start-up (--assets-dir)
  // or a test sets another one.
  static void SetRoot(const std::filesystem::path& folder);
  static std::filesystem::path Root();
  // The build's own data/ folder (empty in a build that has none), whatever the root now is.
  static std::filesystem::path BuildRoot();

  // Empty when the path is acceptable, else why it is refused.
  static std::string CheckPath(std::string_view relativePath);
  static AssetResult LoadText(std::string_view relativePath);
  // The file at exactly `relativePath` under `folder` (a data folder that is not the current
  // root, or the root itself), with the same refusals: an unsafe path, or one that leads out of
  // the folder through a symlink, fails with EACCES before anything is opened; a missing file
  // fails as NotFound. Read as FileSystem::ReadFile reads (plain files within the size limit).
  static FileReadResult ReadInside(const std::filesystem::path& folder, std::string_view relativePath);
};

}  // namespace Engine
