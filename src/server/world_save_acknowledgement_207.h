#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct ArenaWorldSaveAck207;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// A body the payload digests cannot encode; TryMerge turns it into its unreadable-proof text.
class WorldSaveDigestError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The server's proof that it stored one world upload, and the merge it allows: when the
// ordinary colony merge refuses a "world-save" reply, a proof naming this device's stored body
// by request id and payload digest lets the server's world stand as the result of that upload.
//
// Digest version 0 is SHA-256 over the body's compact text, so a stored body must write back
// byte for byte (member order, number text). Version 1 hashes a typed binary encoding of the
// body read back from that text, in which 1 and 1.0 differ and member order counts.
class WorldSaveAcknowledgement207 {
 public:
  static constexpr std::string_view Tag = "QuarnWorldSaveAck/1";
  static constexpr std::string_view MissingRequestText = "Missing request.";
  static constexpr std::string_view NonFiniteText = "Non-finite request number.";
  static constexpr std::string_view UnsupportedText = "Unsupported request token.";
  static constexpr std::string_view NotVerifiedText =
      "Kabul edilmiş kayıt makbuzu doğrulanamadı. Bekleyen işlem ve yerel kayıt korundu; uyumlu sunucu gerekli.";
  static constexpr std::string_view UnreadableText = "Kayıt makbuzunun içeriği okunamadı. Bekleyen işlem korundu.";

  // 64 upper-case hexadecimal digits. Both throw WorldSaveDigestError for a missing body; the
  // canonical one also for a number that is not finite.
  static std::string Digest(const Engine::Json::Value* request);
  static std::string CanonicalDigestV1(const Engine::Json::Value* request);
  // Appends the canonical encoding of one value.
  static void WriteCanonicalV1(std::string& out, const Engine::Json::Value& token);

  static bool MatchesPayload(const Engine::Json::Value* pending, const Core::ArenaWorldSaveAck207* proof);

  // The proof-checked merge into `merged` (true), or `error` set and `merged` none (false). A
  // body the digests cannot read gives UnreadableText instead of throwing.
  static bool TryMerge(const Engine::Json::Value* baseline, const Engine::Json::Value* local,
                       const Engine::Json::Value* server, const Engine::Json::Value* pending,
                       const Core::ArenaWorldSaveAck207* proof, std::string_view owner, int64_t checkpointRevision,
                       int64_t worldRevision, std::optional<Engine::Json::Value>& merged, std::string& error);
  // TryMerge's body; digest errors pass on.
  static bool MergeCore(const Engine::Json::Value* baseline, const Engine::Json::Value* local,
                        const Engine::Json::Value* server, const Engine::Json::Value* pending,
                        const Core::ArenaWorldSaveAck207* proof, std::string_view owner, int64_t checkpointRevision,
                        int64_t worldRevision, std::optional<Engine::Json::Value>& merged, std::string& error);
};

}  // namespace QuarnHalvane::Server
