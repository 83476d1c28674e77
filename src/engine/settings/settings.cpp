/*
 * Keeps typed values in a map in memory and moves them to and from one JSON file. Public calls
 * that reach the values take the state's mutex and, apart from Unload, run EnsureLoaded first, so
 * whichever call comes first reads the file. Loading turns JSON entries into Stored variants and
 * Save turns them back. Content that cannot be taken in goes through SetAside; when that fails
 * too, saveBlocked makes Save refuse until Unload clears it.
 */
#include "engine/settings/settings.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "engine/io/data_folder.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"

namespace Engine {
namespace {

// The file holds one object; each setting is an object with one member that names its type:
//   { "quarn.ui.english": { "bool": true }, "quarn.volume": { "float": 0.8 } }
// so that an int, an int64 and a float stay apart however their numbers are written.
using Stored = std::variant<int32_t, int64_t, float, std::string, bool>;
// The order must follow the alternatives of Stored, because ToJson picks the name by variant
// index; the assert below checks only the count. FromJson compares against its own literals, so a
// renamed type has to change in both places.
constexpr const char* TypeNames[] = {"int", "int64", "float", "string", "bool"};
static_assert(std::size(TypeNames) == std::variant_size_v<Stored>);

Json::Value ToJson(const Stored& stored) {
  Json::Object entry;
  std::visit([&](const auto& value) { entry.Set(TypeNames[stored.index()], Json::Value(value)); }, stored);
  return Json::Value(std::move(entry));
}

// The float a double rounds to, when that is finite. The shortest text of FLT_MAX reads back as
// a double slightly above it, which must still give FLT_MAX rather than be refused.
std::optional<float> NearestFloat(std::optional<double> number) {
  // Floats next to FLT_MAX are 2^104 apart, which makes half a step 2^103. A double holds the sum
  // exactly.
  constexpr double largest = std::numeric_limits<float>::max();
  // Half a unit in the last place above FLT_MAX is where rounding would reach infinity.
  static const double roundsToInfinity = largest + std::ldexp(1.0, 103);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  double magnitude = std::fabs(*number);
  if (magnitude <= largest) return static_cast<float>(*number);
  // The comparison is strict because a value exactly halfway would round to infinity. The limit is
  // returned by hand, as casting a double beyond the float range is undefined.
  if (magnitude < roundsToInfinity)
    return *number > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  return std::nullopt;
}

// The stored value, or why the entry makes no sense.
std::variant<Stored, std::string> FromJson(const Json::Value& json) {
  const Json::Object* entry = json.TryGetObject();
  // Exactly one member is required, so an entry such as { "int": 1, "float": 2 } is refused rather
  // than settled by guessing a type.
  if (entry == nullptr || entry->Size() != 1) return std::string("it is not an object with one typed member");
  const Json::Member& member = entry->MemberAt(0);
  const Json::Value& value = member.Value;
  if (member.Name == "int") {
    // Reading 64 bits first keeps a number like 3000000000 intact, so the range test can refuse it
    // instead of letting it wrap to a negative int.
    std::optional<int64_t> number = value.IsInteger() ? value.TryGetInt64() : std::nullopt;
    if (number && *number >= std::numeric_limits<int32_t>::min() && *number <= std::numeric_limits<int32_t>::max())
      return Stored(static_cast<int32_t>(*number));
    return std::string("its int is not a whole number in the 32-bit range");
  }
  if (member.Name == "int64") {
    std::optional<int64_t> number = value.IsInteger() ? value.TryGetInt64() : std::nullopt;
    if (number) return Stored(*number);
    return std::string("its int64 is not a whole number in the 64-bit range");
  }
  if (member.Name == "float") {
    std::optional<float> number = value.IsNumber() ? NearestFloat(value.TryGetDouble()) : std::nullopt;
    if (number) return Stored(*number);
    return std::string("its float is not a number in the float range");
  }
  if (member.Name == "string") {
    if (const std::string* text = value.TryGetString()) return Stored(*text);
    return std::string("its string is not a string");
  }
  if (member.Name == "bool") {
    if (std::optional<bool> flag = value.TryGetBool()) return Stored(*flag);
    return std::string("its bool is not true or false");
  }
  return fmt::format("its type '{}' is unknown", member.Name);
}

}  // namespace

// The data behind a store, guarded by its mutex. EnsureLoaded and SetAside do not lock: they
// expect the caller to hold the mutex, which is not recursive, so locking again inside them would
// hang or worse.
struct Settings::State {
  std::mutex mutex;
  // Empty for the shared store, whose file follows the data folder.
  std::filesystem::path ownFile;
  // True once a load has been attempted, whether or not it succeeded.
  bool loaded = false;
  // Worked out by EnsureLoaded; when it stays empty, values live in memory only and Save reports
  // an error.
  std::filesystem::path file;
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, Stored, std::less<>> values;
  // Set when the file on disk holds something this store could not take in and could not set
  // aside either; Save then refuses rather than overwrite it.
  std::string saveBlocked;

  void EnsureLoaded();
  void SetAside(bool move, std::string_view why);

  // T has to be exactly one of Stored's alternatives for get_if to compile. The value is returned
  // as a copy, so it stays valid after the lock is released.
  template <typename T>
  T Get(std::string_view key, T defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return defaultValue;
  }

  // Loading must come before the write: EnsureLoaded clears the map, so a value put in first would
  // be lost. Replacing a value may also change its type, as after SetInt and then SetString on one
  // key.
  void Put(std::string_view key, Stored value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto found = values.find(key);
    if (found == values.end()) {
      values.emplace(std::string(key), std::move(value));
    } else {
      found->second = std::move(value);
    }
  }
};

// Keeps a troublesome file's content under a second name, such as settings.json.corrupt. It is
// moved when nothing in it was usable and copied when part of it was loaded. On success Save may
// write to the original path again; on failure the reason stored in saveBlocked becomes Save's
// error.
void Settings::State::SetAside(bool move, std::string_view why) {
  std::filesystem::path aside = file;
  aside += ".corrupt";
  IoResult result = move ? FileSystem::RenameFile(file, aside) : FileSystem::CopyFile(file, aside);
  if (result.ok) {
    Log::Warning(
        fmt::format("[Settings] {}; the file was {} to '{}'.", why, move ? "moved" : "copied", aside.native()));
    return;
  }
  saveBlocked = fmt::format("'{}' could not be set aside ({}), so saving would overwrite what it holds", file.native(),
                            result.error);
  Log::Error(fmt::format("[Settings] {}; {}.", why, saveBlocked));
}

void Settings::State::EnsureLoaded() {
  if (loaded) return;
  // Set before any reading, so the early returns below count as loaded too and a bad file is not
  // read and reported again at every call.
  loaded = true;
  values.clear();
  saveBlocked.clear();
  if (ownFile.empty()) {
    std::filesystem::path folder = DataFolder::Path();
    // Without the check, an empty folder would yield the bare file name, a path relative to the
    // working directory.
    file = folder.empty() ? std::filesystem::path() : folder / FileName;
  } else {
    file = ownFile;
  }
  if (file.empty()) return;

  FileReadResult read = FileSystem::ReadFile(file);
  if (!read.ok) {
    // Nothing needs setting aside here, and saveBlocked stays empty so that Save can create the
    // file.
    if (read.NotFound()) return;  // first run
    SetAside(true, fmt::format("Could not read the settings ({}); starting with no settings", read.error));
    return;
  }
  Json::ParseResult parsed = Json::Parse(read.bytes);
  const Json::Object* entries = parsed.ok ? parsed.Value.TryGetObject() : nullptr;
  if (entries == nullptr) {
    // Valid JSON can still be the wrong kind, such as an array, and then there is no parser
    // message to quote.
    std::string reason = parsed.ok ? std::string("it is not a JSON object") : parsed.error.Message;
    SetAside(true, fmt::format("'{}' is not a settings file ({}); starting with no settings", file.native(), reason));
    return;
  }
  std::vector<std::string> skipped;
  for (const Json::Member& member : *entries) {
    auto stored = FromJson(member.Value);
    if (auto* value = std::get_if<Stored>(&stored)) {
      // Should a name occur twice among the members, the later entry wins.
      values.insert_or_assign(member.Name, std::move(*value));
    } else {
      skipped.push_back(fmt::format("'{}' ({})", member.Name, std::get<std::string>(stored)));
    }
  }
  // Keep the original beside the file, since the next save leaves the skipped entries out.
  if (!skipped.empty())
    SetAside(false, fmt::format("Skipped {} setting(s) of '{}' that make no sense: {}", skipped.size(), file.native(),
                                fmt::join(skipped, ", ")));
}

// Only records the path; the file is not touched until the first call that needs it. An empty path
// makes the store follow the data folder, as the shared one does.
Settings::Settings(std::filesystem::path file) : state(std::make_unique<State>()) { state->ownFile = std::move(file); }

Settings::Settings(SharedTag) : state(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it. Nothing is saved on
// destruction, so changes since the last Save are dropped.
Settings::~Settings() = default;

Settings& Settings::Shared() {
  // A local static is built on first use, and the language makes that safe when several threads
  // arrive at once.
  static Settings shared{SharedTag{}};
  return shared;
}

int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) { return state->Get(key, defaultValue); }
void Settings::SetInt(std::string_view key, int32_t value) { state->Put(key, value); }
int64_t Settings::GetInt64(std::string_view key, int64_t defaultValue) { return state->Get(key, defaultValue); }
void Settings::SetInt64(std::string_view key, int64_t value) { state->Put(key, value); }
float Settings::GetFloat(std::string_view key, float defaultValue) { return state->Get(key, defaultValue); }

bool Settings::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning(fmt::format("[Settings] Refused a float that is not finite for '{}'.", key));
    return false;
  }
  state->Put(key, value);
  return true;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  // The default becomes a std::string because that, not string_view, is the type Stored holds.
  return state->Get(key, std::string(defaultValue));
}
void Settings::SetString(std::string_view key, std::string_view value) { state->Put(key, std::string(value)); }
bool Settings::GetBool(std::string_view key, bool defaultValue) { return state->Get(key, defaultValue); }
void Settings::SetBool(std::string_view key, bool value) { state->Put(key, value); }

bool Settings::Has(std::string_view key) {
  std::lock_guard lock(state->mutex);
  state->EnsureLoaded();
  // True whatever the type, so a getter of another type can still return its default for this key.
  return state->values.find(key) != state->values.end();
}

void Settings::Delete(std::string_view key) {
  std::lock_guard lock(state->mutex);
  state->EnsureLoaded();
  if (auto found = state->values.find(key); found != state->values.end()) state->values.erase(found);
}

void Settings::DeleteAll() {
  std::lock_guard lock(state->mutex);
  // Needed even though the values are dropped at once: otherwise the next call would read the file
  // and bring the old ones back.
  state->EnsureLoaded();
  state->values.clear();
}

IoResult Settings::Save() {
  std::lock_guard lock(state->mutex);
  state->EnsureLoaded();
  IoResult result;
  // Both refusals come before any file access and leave the values in memory as they are.
  if (state->file.empty()) {
    result.error = "there is no data folder to save the settings in";
  } else if (!state->saveBlocked.empty()) {
    result.error = state->saveBlocked;
  } else {
    Json::Object document;
    document.Reserve(state->values.size());
    for (const auto& [key, value] : state->values) document.Set(key, ToJson(value));
    std::string text = Json::WriteIndented(Json::Value(std::move(document)));
    text += '\n';
    // A failure to create the folder skips the write, and its error is what the caller receives.
    result = FileSystem::CreateFolders(state->file.parent_path());
    if (result.ok) result = FileSystem::WriteFileAtomic(state->file, text);
  }
  if (!result.ok) Log::Error(fmt::format("[Settings] Could not save the settings: {}", result.error));
  return result;
}

// Does not read the file itself. Clearing saveBlocked lifts the refusal only until the next load,
// which judges the file afresh.
void Settings::Unload() {
  std::lock_guard lock(state->mutex);
  state->loaded = false;
  state->values.clear();
  state->saveBlocked.clear();
  state->file.clear();
}

std::filesystem::path Settings::File() {
  std::lock_guard lock(state->mutex);
  // The path is known only after loading, so asking for it can trigger the first read.
  state->EnsureLoaded();
  return state->file;
}

}  // namespace Engine
