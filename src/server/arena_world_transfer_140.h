#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save/arena_remote_view.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

// The player's world as the server sends it inside its view: whole, or as a delta against the
// world the client named by its hash, and every whole or rebuilt world checked against the
// hash the server sent. The hash is a wire format, computed here exactly as the server does:
// the SHA-256, in 64 upper-case hexadecimal digits, of the world written compact with its
// top-level members sorted by name (nested members keep their order), numbers as their literal
// digits. Works only on its arguments, so it runs on the worker that decodes a reply.
class ArenaWorldTransfer140 {
 public:
  // A world text read as one JSON object, numbers with a fraction kept as their digits.
  struct ParseResult {
    std::optional<Engine::Json::Object> World;
    std::string Error;  // why not, when there is no world
  };
  static ParseResult Parse(std::string_view json);
  // The world hash of a JSON text; none when the text is not one JSON object.
  static std::optional<std::string> Hash(std::string_view json);
  // The world hash of a world; its members are sorted on the way.
  static std::string HashOf(Engine::Json::Object world);

  enum class Outcome {
    Accepted,     // next holds a whole, verified world (or none at all)
    MissingBase,  // a delta that does not apply, or a world whose hash does not match
    Unreadable,   // a world text that is not one JSON object: the reply cannot be read
  };
  struct Expansion {
    Outcome outcome = Outcome::Accepted;
    std::string Error;  // for Unreadable
  };
  // Verifies `next` and, when it is a delta, rebuilds its world from `previous` (the player id,
  // world text and hash of the view the client holds; null without one) into a whole reply.
  // `next` is changed only when accepted.
  static Expansion Expand(Core::ArenaRemoteView& next, const Core::ArenaRemoteView* previous);
};

}  // namespace QuarnHalvane::Server
