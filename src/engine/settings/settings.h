#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/file_system.h"

namespace Engine {

// Player choices kept between runs as typed key/value pairs ("quarn.ui.english" → true).
//
// The values live in one JSON file, read on first use and written whole and atomically by
// Save; changes are only in memory until then. Each value keeps the type it was set with:
// asking for another type (GetInt of a string) gives the caller's default. A file that cannot
// be read or parsed is set aside as "<file>.corrupt" with a warning and the store starts
// empty; single entries that make no sense are skipped with a warning while the rest load
// (and the original is copied aside). Keys and strings are UTF-8: bytes that are not valid
// UTF-8 are saved as U+FFFD, as the JSON writers do.
// Safe to use from several threads.
class Settings {
 public:
  // A store on its own file (tools and tests).
  explicit Settings(std::filesystem::path file);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The process-wide store: "settings.json" in the data folder, found on first use.
  static Settings& Shared();
  static constexpr const char* FileName = "settings.json";

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  void SetInt(std::string_view key, int32_t value);
  int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
  void SetInt64(std::string_view key, int64_t value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // JSON has no NaN or infinity: such a value is refused (false, logged) and the old one kept.
  bool SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  void SetString(std::string_view key, std::string_view value);
  bool GetBool(std::string_view key, bool defaultValue = false);
  void SetBool(std::string_view key, bool value);

  bool Has(std::string_view key);
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes every value to the file atomically. Refused when the file on disk could be neither
  // read nor set aside, so that it is never overwritten unseen.
  IoResult Save();
  // Forgets the values in memory, unsaved changes included; the next call reads the file again
  // (the shared store also looks up the data folder again).
  void Unload();
  // The file in use; empty for the shared store when there is no data folder.
  std::filesystem::path File();

 private:
  struct State;
  struct SharedTag {};
  explicit Settings(SharedTag);
  std::unique_ptr<State> state;
};

}  // namespace Engine
