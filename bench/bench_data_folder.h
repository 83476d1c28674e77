#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"

namespace QuarnHalvane::Bench {

// A data folder of the benchmark's own under the temp directory, made the game's data folder
// with the build's assets, the phone's screen and a quiet log, and removed again with it.
struct BenchDataFolder {
  explicit BenchDataFolder(std::string_view name)
      : path(std::filesystem::temp_directory_path() /
             ("quarn-" + std::string(name) + "-bench-" + std::to_string(::getpid()))) {
    Engine::Log::SetEchoToStderr(false);
    std::filesystem::create_directories(path);
    Engine::DataFolder::Set(path);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    Engine::UI::Canvas::SetScreenSize({390, 844});
  }
  ~BenchDataFolder() {
    Engine::DataFolder::Clear();
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  std::filesystem::path path;
};

}  // namespace QuarnHalvane::Bench
