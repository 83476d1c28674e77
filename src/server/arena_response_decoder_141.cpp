/*
 * Parses a reply, binds it to a view, validates the crate catalogue if there is one, then lets the
 * world transfer complete the view's world from the previous one. The steps run in that order, and
 * the first that fails ends the call, so a view comes out just when the world was accepted. Calls
 * share no state, which lets DecodeOn run the same Decode in a pool job.
 */
#include "server/arena_response_decoder_141.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "economy/items/crate_catalog_179.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "server/arena_world_transfer_140.h"

namespace QuarnHalvane::Server {
namespace {

// Issues of one reply named in the log; the rest are counted.
constexpr std::size_t LoggedIssues = 8;

}  // namespace

ArenaResponseDecoder141::Decoded ArenaResponseDecoder141::Decode(std::string_view reply,
                                                                 const std::optional<std::string>& previousPlayerId,
                                                                 const std::optional<std::string>& previousWorld,
                                                                 const std::optional<std::string>& previousHash) {
  const Engine::Json::ParseOptions options;
  Engine::Json::ParseResult parsed = Engine::Json::Parse(reply, options);
  if (!parsed.ok) return {"The reply is no JSON: " + parsed.error.Message, {}};
  // Stands before the object test, which would turn the literal null into an error.
  if (parsed.Value.IsNull()) return {};
  if (!parsed.Value.IsObject()) return {"The reply is not a JSON object.", {}};

  Core::ArenaRemoteView view;
  Engine::Json::ReadContext context;
  context.LimitBuiltBytes(options.MaxBuiltBytes);
  context.TakeVerbatimMembers();
  if (!Engine::Json::FromJson(parsed.Value, view, context) || context.TooLarge())
    return {"The reply is too large to read.", {}};
  // A member that does not fit (3000000000 for a 32-bit count) keeps its default; the reply
  // is still read, as its other members are sound.
  const auto& issues = context.Issues();
  // With 11 issues, 8 are named here and the line after the loop reports 3 more.
  for (std::size_t i = 0; i < issues.size() && i < LoggedIssues; ++i)
    Engine::Log::Warning(fmt::format("[ArenaResponseDecoder141] {}: {}.", issues[i].Path, issues[i].Message));
  if (issues.size() > LoggedIssues)
    Engine::Log::Warning(
        fmt::format("[ArenaResponseDecoder141] {} more members did not fit.", issues.size() - LoggedIssues));

  if (view.CrateCatalog) {
    // Validate refuses by throwing; caught here, the refusal becomes an ordinary error result.
    try {
      Economy::CrateCatalog179::Validate(&*view.CrateCatalog);
    } catch (const std::exception& refusal) {
      return {fmt::format("{} ({})", InvalidCatalogueText, refusal.what()), {}};
    }
  }

  Core::ArenaRemoteView previous;
  previous.PlayerId = previousPlayerId;
  previous.WorldJson = previousWorld;
  previous.WorldHash = previousHash;
  // Expand works on view in place, so the view moved out below already holds the rebuilt world.
  const ArenaWorldTransfer140::Expansion expansion = ArenaWorldTransfer140::Expand(view, &previous);
  switch (expansion.outcome) {
    case ArenaWorldTransfer140::Outcome::Accepted:
      return {std::nullopt, Result{std::move(view), false}};
    case ArenaWorldTransfer140::Outcome::MissingBase:
      // A base that does not match drops the whole view, its sound members included; the flag
      // alone reaches the caller.
      return {std::nullopt, Result{std::nullopt, true}};
    case ArenaWorldTransfer140::Outcome::Unreadable:
      break;
  }
  return {expansion.Error, {}};
}

Engine::Task<ArenaResponseDecoder141::Decoded> ArenaResponseDecoder141::DecodeOn(
    Engine::TaskPool& pool, std::string reply, std::optional<std::string> previousPlayerId,
    std::optional<std::string> previousWorld, std::optional<std::string> previousHash) {
  // The job owns its strings, so the view Decode takes of reply stays valid while the worker runs.
  return pool.Run([reply = std::move(reply), previousPlayerId = std::move(previousPlayerId),
                   previousWorld = std::move(previousWorld), previousHash = std::move(previousHash)] {
    return Decode(reply, previousPlayerId, previousWorld, previousHash);
  });
}

}  // namespace QuarnHalvane::Server
