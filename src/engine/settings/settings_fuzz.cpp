// Any bytes as the settings file: the store never crashes. A file it cannot take in whole is
// kept aside, byte for byte, before anything could overwrite it: moved when it is no settings
// file at all (the store starts empty), copied when single entries were skipped. What the store
// saves, values set since included, reads back as the same values under the same keys, and
// loads without anything set aside.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/text/utf.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

std::optional<std::string> ReadBytes(const fs::path& path) {
  Engine::FileReadResult read = Engine::FileSystem::ReadFile(path, {Engine::LinkPolicy::Refuse, UINT64_MAX});
  if (!read.ok) return std::nullopt;
  return std::move(read.bytes);
}

// A folder of this process, removed at its exit with what the runs left in it.
struct OwnFolder {
  fs::path path;
  explicit OwnFolder(std::string_view name) {
    const fs::path shm = "/dev/shm";
    path = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
           (std::string(name) + "-" + std::to_string(::getpid()));
  }
  ~OwnFolder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

// What each getter gives for a key, with defaults no file or setter holds.
struct Reading {
  bool has = false;
  int32_t asInt = 0;
  int64_t asInt64 = 0;
  uint32_t floatBits = 0;
  std::string asString;
  bool asBool = false;
  bool operator==(const Reading&) const = default;
};

constexpr int32_t NoInt = -1'234'567;
constexpr int64_t NoInt64 = -1'234'567'890'123;
constexpr std::string_view NoString = "\x01no string";

Reading Read(Engine::Settings& settings, std::string_view key) {
  Reading reading;
  reading.has = settings.Has(key);
  reading.asInt = settings.GetInt(key, NoInt);
  reading.asInt64 = settings.GetInt64(key, NoInt64);
  const float value = settings.GetFloat(key, -0.0f);
  std::memcpy(&reading.floatBits, &value, sizeof value);
  reading.asString = settings.GetString(key, NoString);
  // Both defaults: a stored bool reads the same under either.
  reading.asBool = settings.GetBool(key, false) && settings.GetBool(key, true);
  return reading;
}

// The values set after the load, each of its own type, from the input's tail.
struct Set {
  std::string key;
  int kind;
  std::string_view bytes;
};

}  // namespace

// Input: the file's bytes, then optionally 0xFF and settings to make, each a type byte, a key
// and a value separated by 0xFE.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Engine::Log::SetEchoToStderr(false), true);
  (void)quiet;
  static const OwnFolder own("quarn-fuzz-settings");
  const fs::path& folder = own.path;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\xff');
  const std::string_view fileBytes = input.substr(0, split);
  std::vector<Set> sets;
  for (std::string_view rest = split == std::string_view::npos ? "" : input.substr(split + 1); !rest.empty();) {
    const std::size_t keyEnd = rest.find('\xfe', 1);
    const std::size_t valueEnd = keyEnd == std::string_view::npos ? keyEnd : rest.find('\xfe', keyEnd + 1);
    if (keyEnd == std::string_view::npos) break;
    const std::string_view value = rest.substr(keyEnd + 1, valueEnd - keyEnd - 1);
    sets.push_back({std::string(rest.substr(1, keyEnd - 1)), static_cast<unsigned char>(rest[0]) % 5, value});
    rest = valueEnd == std::string_view::npos ? "" : rest.substr(valueEnd + 1);
  }

  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder);
  const fs::path file = folder / Engine::Settings::FileName;
  fs::path aside = file;
  aside += ".corrupt";
  Engine::FileSystem::WriteFile(file, fileBytes);

  // The keys the file names, as the JSON reader reads them.
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(fileBytes);
  const Engine::Json::Object* entries = parsed.ok ? parsed.Value.TryGetObject() : nullptr;
  std::vector<std::string> keys;
  if (entries != nullptr)
    for (const Engine::Json::Member& member : *entries) keys.push_back(member.Name);

  Engine::Settings settings(file);
  Require(settings.File() == file, "the store is not on its file");
  bool skipped = false;
  for (const std::string& key : keys) skipped = skipped || !settings.Has(key);
  if (entries == nullptr) {
    Require(ReadBytes(aside) == std::string(fileBytes), "a file that is no settings file was not moved aside whole");
    Require(!fs::exists(file), "a file that is no settings file stayed in place");
  } else if (skipped) {
    Require(ReadBytes(aside) == std::string(fileBytes), "a file with skipped entries was not copied aside whole");
  } else {
    Require(!fs::exists(aside), "a file taken in whole was set aside");
  }
  const std::optional<std::string> asideBytes = ReadBytes(aside);

  for (const Set& set : sets) {
    // Keys are the game's own names; one that is no UTF-8 is written as another.
    if (!Engine::IsValidUtf8(set.key)) continue;
    switch (set.kind) {
      case 0: {
        int32_t value = 0;
        std::memcpy(&value, set.bytes.data(), std::min(sizeof value, set.bytes.size()));
        settings.SetInt(set.key, value);
        break;
      }
      case 1: {
        int64_t value = 0;
        std::memcpy(&value, set.bytes.data(), std::min(sizeof value, set.bytes.size()));
        settings.SetInt64(set.key, value);
        break;
      }
      case 2: {
        float value = 0;
        std::memcpy(&value, set.bytes.data(), std::min(sizeof value, set.bytes.size()));
        // JSON holds no NaN or infinity, so the store refuses them and keeps what it had.
        const Reading before = Read(settings, set.key);
        const bool taken = settings.SetFloat(set.key, value);
        Require(taken == std::isfinite(value), "a float was taken or refused against its finiteness");
        if (!taken) Require(Read(settings, set.key) == before, "a refused float changed the setting");
        break;
      }
      case 3:
        settings.SetString(set.key, set.bytes);
        break;
      default:
        settings.SetBool(set.key, !set.bytes.empty() && set.bytes[0] % 2 == 1);
        break;
    }
    keys.push_back(set.key);
  }

  std::vector<Reading> before;
  for (const std::string& key : keys) before.push_back(Read(settings, key));
  Require(settings.Save().ok, "the settings did not save");
  Engine::Settings reloaded(file);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Reading after = Read(reloaded, keys[i]);
    // Text that is no UTF-8 is written with U+FFFD in its place.
    if (!Engine::IsValidUtf8(before[i].asString) && before[i].asString != NoString) {
      Require(after.has, "a setting with a string that is no UTF-8 was lost");
      continue;
    }
    Require(after == before[i], "a setting did not read back as it was saved");
  }
  Require(ReadBytes(aside) == asideBytes, "the saved settings were set aside when read again");
  return 0;
}
