/*
 * Checks a reply's world against the server's hash and turns a delta reply into a whole one, using
 * the view the client already holds. Expand reads texts through Parse and compares through HashOf,
 * and no state is kept between calls. The reply is written to only after the last check has
 * passed.
 */
#include "server/arena_world_transfer_140.h"

#include <utility>

#include "engine/crypto/sha256.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Server {

ArenaWorldTransfer140::ParseResult ArenaWorldTransfer140::Parse(std::string_view json) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(json);
  if (!parsed.ok) return {std::nullopt, "The world is no JSON: " + parsed.error.Message};
  Engine::Json::Object* object = parsed.Value.TryGetObject();
  if (!object) return {std::nullopt, "The world is not a JSON object."};
  return {std::move(*object), {}};
}

std::string ArenaWorldTransfer140::HashOf(Engine::Json::Object world) {
  // The parameter is this function's own object, so sorting it does not reorder a world the caller
  // has copied in.
  world.SortByName();
  return Engine::Sha256::HexUpper(Engine::Json::WriteCompact(Engine::Json::Value(std::move(world))));
}

std::optional<std::string> ArenaWorldTransfer140::Hash(std::string_view json) {
  ParseResult parsed = Parse(json);
  if (!parsed.World) return std::nullopt;
  return HashOf(std::move(*parsed.World));
}

ArenaWorldTransfer140::Expansion ArenaWorldTransfer140::Expand(Core::ArenaRemoteView& next,
                                                               const Core::ArenaRemoteView* previous) {
  if (!next.WorldDeltaBase) {
    // A whole reply without a hash cannot be checked and is taken as it is.
    if (!next.WorldJson || !next.WorldHash) return {};
    ParseResult parsed = Parse(*next.WorldJson);
    if (!parsed.World) return {Outcome::Unreadable, std::move(parsed.Error)};
    if (HashOf(std::move(*parsed.World)) != *next.WorldHash) return {Outcome::MissingBase, {}};
    return {};
  }
  if (next.WorldJson || !next.WorldDelta || !next.WorldHash) return {Outcome::MissingBase, {}};
  const Engine::Json::Object* delta = next.WorldDelta->TryGetObject();
  if (!delta) return {Outcome::MissingBase, {}};
  // The base is matched by the hash recorded in the previous view, which is not computed again
  // here. A previous view without a hash fails too, as WorldDeltaBase is set at this point.
  if (!previous || previous->PlayerId != next.PlayerId || !previous->WorldJson ||
      previous->WorldHash != next.WorldDeltaBase)
    return {Outcome::MissingBase, {}};

  ParseResult parsed = Parse(*previous->WorldJson);
  if (!parsed.World) return {Outcome::Unreadable, std::move(parsed.Error)};
  Engine::Json::Object& world = *parsed.World;
  // Removals come first, so a name that is both removed and sent loses its old place and is added
  // at the end.
  if (next.WorldRemoved)
    for (const std::string& name : *next.WorldRemoved) world.Remove(name);
  for (const Engine::Json::Member& member : *delta) world.Set(member.Name, member.Value);

  Engine::Json::Value rebuilt(std::move(world));
  // The text has to be written before the hash is taken, because HashOf consumes the world and
  // sorts it, and the stored text must keep the unsorted order.
  std::string text = Engine::Json::WriteCompact(rebuilt);
  if (HashOf(std::move(*rebuilt.TryGetObject())) != *next.WorldHash) return {Outcome::MissingBase, {}};
  next.WorldJson = std::move(text);
  next.WorldDelta.reset();
  next.WorldRemoved.reset();
  next.WorldDeltaBase.reset();
  return {};
}

}  // namespace QuarnHalvane::Server
