#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QuarnHalvane::App {

// What the command line asked of the desktop executable.
struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;  // stop after this much real time
  std::string dataDir;            // empty: $XDG_DATA_HOME/quarn
  std::string assetsDir;          // empty: the authored data folder of the build
  std::string screenshot;         // PNG written from the last frame
  bool help = false;
  bool version = false;
};

struct AppOptionsResult {
  bool ok = false;
  AppOptions options;
  std::string error;  // why the command line was refused
};

class AppOptionsParser {
 public:
  static AppOptionsResult Parse(const std::vector<std::string>& arguments);
  static std::string HelpText();
};

}  // namespace QuarnHalvane::App
