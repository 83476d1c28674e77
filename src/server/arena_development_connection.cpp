/*
 * In a debug build, takes a server address, token and player id from a file in the data folder
 * into the live connection. Load checks in turn that the file exists, reads as a record, names an
 * allowed address and fits the live player; a failed check sets its text and returns before the
 * live record is touched.
 */
#include "server/arena_development_connection.h"

#include <filesystem>

#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "server/account_endpoint_policy.h"

namespace QuarnHalvane::Server {
namespace {

// A connection file is a few hundred bytes; anything far larger is not one.
constexpr std::uint64_t MaxFileBytes = 64 * 1024;

#ifndef NDEBUG
// The file's record, or none when it is not one of the record's shape: an object whose members
// have the record's types, with an address and a token.
std::optional<Core::ArenaConnection> ReadFile(const std::string& text) {
  Engine::Json::ParseOptions options;
  options.MaxDepth = 64;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(text, options);
  if (!parsed.ok || !parsed.Value.IsObject()) return std::nullopt;
  Core::ArenaConnection file;
  Engine::Json::ReadContext context;
  // FromJson can succeed and still leave issues, for instance when the token could not be
  // protected, so both are checked.
  if (!Engine::Json::FromJson(parsed.Value, file, context) || context.HasIssues()) return std::nullopt;
  if (file.Url.empty() || !file.Bearer()) return std::nullopt;
  return file;
}
#endif

}  // namespace

bool ArenaDevelopmentConnection::Load(Core::ArenaConnection& live, std::optional<std::string>& error,
                                      const std::function<void()>& saveNow) {
#ifdef NDEBUG
  (void)live;
  (void)error;
  (void)saveNow;
  return false;
#else
  const std::filesystem::path folder = Engine::DataFolder::Path();
  const std::filesystem::path path = folder / FileName;
  // With an empty folder the path would be relative and be looked up in the working directory.
  if (folder.empty() || !Engine::FileSystem::Exists(path)) {
    error = MissingText;
    return false;
  }
  Engine::ReadOptions read;
  read.maxBytes = MaxFileBytes;
  const Engine::FileReadResult bytes = Engine::FileSystem::ReadFile(path, read);
  const std::optional<Core::ArenaConnection> file = bytes.ok ? ReadFile(bytes.bytes) : std::nullopt;
  if (!file) {
    error = UnreadableText;
    return false;
  }
  std::string url = file->Url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (!AccountEndpointPolicy::Allows(url)) {
    error = AccountEndpointPolicy::Error();
    return false;
  }
  // A live record without a player takes any player; one with "p1" refuses "p2" and also a file
  // that names none.
  if (!live.PlayerId.empty() && live.PlayerId != file->PlayerId) {
    error = OtherAccountText;
    return false;
  }
  // Working on a copy keeps the other members, such as a pending colony command, and leaves the
  // live record whole if SetBearer fails.
  Core::ArenaConnection adopted = live;
  if (!adopted.SetBearer(*file->Bearer())) {
    error = UnreadableText;
    return false;
  }
  adopted.Url = std::move(url);
  adopted.PlayerId = file->PlayerId;
  live = std::move(adopted);
  if (saveNow) saveNow();
  return true;
#endif
}

}  // namespace QuarnHalvane::Server
