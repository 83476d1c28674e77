/*
 * Picks the folder for the game's data once, creates it and remembers the choice for later calls.
 * Path prefers a folder given to Set and otherwise asks the environment. Set and Clear drop the
 * remembered choice, so the next Path decides again. One mutex guards the override and the choice
 * together.
 */
#include "engine/io/data_folder.h"

#include <fmt/format.h>
#include <cstdlib>
#include <mutex>

#include "engine/io/file_system.h"
#include "engine/log/log.h"

namespace Engine {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::filesystem::path> overridden;
  // The folder chosen on first use; reset whenever the choice changes.
  std::optional<std::filesystem::path> chosen;
};

State& GetState() {
  static State state;
  return state;
}

// Unset, empty and relative values all count as absent, so the caller moves on to its next source.
std::optional<std::filesystem::path> AbsoluteFromVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

// With XDG_DATA_HOME=/srv/d this gives /srv/d/quarn; with only HOME=/home/u,
// /home/u/.local/share/quarn.
std::filesystem::path DataFolder::FromEnvironment() {
  if (auto xdg = AbsoluteFromVariable("XDG_DATA_HOME")) return *xdg / "quarn";
  if (auto home = AbsoluteFromVariable("HOME")) return *home / ".local" / "share" / "quarn";
  return {};
}

void DataFolder::Set(const std::filesystem::path& folder) {
  std::error_code ignored;
  // A relative folder is fixed against the working directory now, so a later change of directory
  // does not move it. On an error the result is empty and the folder is kept as given.
  std::filesystem::path absolute = std::filesystem::absolute(folder, ignored);
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.overridden = absolute.empty() ? folder : absolute;
  state.chosen.reset();
}

void DataFolder::Clear() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.overridden.reset();
  state.chosen.reset();
}

std::optional<std::filesystem::path> DataFolder::Overridden() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  return state.overridden;
}

std::filesystem::path DataFolder::Path() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  if (state.chosen) return *state.chosen;
  std::filesystem::path folder = state.overridden ? *state.overridden : FromEnvironment();
  // Stored before the checks below, even when empty, so a failure is logged once per choice and
  // later calls return the same path without trying again.
  state.chosen = folder;
  if (folder.empty()) {
    Log::Error("[DataFolder] Neither XDG_DATA_HOME nor HOME names an absolute folder; start the game with --data-dir.");
    return folder;
  }
  if (IoResult created = FileSystem::CreateFolders(folder); !created.ok)
    Log::Error(fmt::format("[DataFolder] {}", created.error));
  return folder;
}

}  // namespace Engine
