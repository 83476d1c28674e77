#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// The app's persistent data folder: settings, saves and connection files live here.
// Chosen once per process: the folder given at start-up (--data-dir) or, without one, the
// folder the environment names.
class DataFolder {
 public:
  // $XDG_DATA_HOME/quarn when that variable holds an absolute path, else
  // $HOME/.local/share/quarn when HOME does; empty when neither is usable. Relative values are
  // ignored, as the XDG base-directory rules ask, so that the data never lands in whatever
  // folder the game happened to be started from.
  static std::filesystem::path FromEnvironment();

  // Uses this folder from now on (made absolute against the current folder).
  static void Set(const std::filesystem::path& folder);
  // Goes back to the environment's folder, read afresh on the next Path().
  static void Clear();
  // What Set gave, if anything; lets a test put the previous choice back.
  static std::optional<std::filesystem::path> Overridden();

  // The folder in use, created (with its parents) the first time it is asked for. Empty when
  // none was set and the environment names none; an error is logged then, and once when the
  // folder cannot be created.
  static std::filesystem::path Path();
};

}  // namespace Engine
