#pragma once

#include <filesystem>
#include <optional>

#include "testing/temp_dir.h"

namespace QuarnHalvane::Testing {

// Points the engine's data folder, and with it the shared settings, at a fresh temporary
// folder for the object's life, then puts back the previous folder. Settings held in memory
// are forgotten on the way in and out, so no test sees another test's values.
class ScopedDataFolder {
 public:
  ScopedDataFolder();
  ~ScopedDataFolder();
  ScopedDataFolder(const ScopedDataFolder&) = delete;
  ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

  const std::filesystem::path& Path() const { return temp.Path(); }

 private:
  TempDir temp;
  std::optional<std::filesystem::path> previous;
};

}  // namespace QuarnHalvane::Testing
