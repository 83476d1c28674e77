#pragma once

#include <filesystem>

namespace QuarnHalvane::Testing {

// A fresh folder under the system temporary folder, removed with everything in it when
// the object goes away. Tests use it as the data folder.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

}  // namespace QuarnHalvane::Testing
