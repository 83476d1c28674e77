#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/save/arena_connection.h"

namespace QuarnHalvane::Server {

// Adopts a connection from "arena-dev-connection.json" in the data folder, for developers who
// point a debug build at their own server. A release build has none of it.
class ArenaDevelopmentConnection {
 public:
  static constexpr const char* FileName = "arena-dev-connection.json";
#ifdef NDEBUG
  static constexpr bool Built = false;
#else
  static constexpr bool Built = true;
#endif

  static constexpr const char* MissingText = "Geliştirme bağlantı dosyası bulunamadı.";
  static constexpr const char* UnreadableText = "Geliştirme bağlantı dosyası okunamadı.";
  static constexpr const char* OtherAccountText = "Bu kayıt başka hesaba bağlı; ayrı oyuncu kaydı kullanın.";

  // Copies the file's address, token and player id into `live` and saves; true when adopted.
  // Otherwise `error` holds why and `live` is unchanged; a release build returns false and
  // leaves both as they were. The file has the connection record's shape; its token may be
  // the plain member "Bearer", protected as it is read.
  static bool Load(Core::ArenaConnection& live, std::optional<std::string>& error,
                   const std::function<void()>& saveNow);
};

}  // namespace QuarnHalvane::Server
