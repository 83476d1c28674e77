// Any reply: decoding it never throws or crashes; a view it gives writes and reads back
// unchanged, and a world it holds is whole and matches the hash it came with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/json/json_record.h"
#include "server/arena_response_decoder_141.h"
#include "server/arena_world_transfer_140.h"

namespace {

using namespace QuarnHalvane;

// The world the client holds, so that deltas have a base to land on.
constexpr std::string_view PreviousWorld = R"({"A":1,"B":[2.50,"x"],"C":{"d":null}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  static const std::string previousHash = *Server::ArenaWorldTransfer140::Hash(PreviousWorld);
  const Server::ArenaResponseDecoder141::Decoded decoded =
      Server::ArenaResponseDecoder141::Decode(reply, std::string("p1"), std::string(PreviousWorld), previousHash);
  if (decoded.Error && (decoded.Result.View || decoded.Result.MissingBase)) std::abort();
  if (!decoded.Result.View) return 0;
  const Core::ArenaRemoteView& view = *decoded.Result.View;
  if (view.WorldDeltaBase || view.WorldDelta || view.WorldRemoved) std::abort();
  if (view.WorldJson && view.WorldHash && Server::ArenaWorldTransfer140::Hash(*view.WorldJson) != view.WorldHash)
    std::abort();
  const std::string text = Engine::Json::ToJsonText(view, Engine::Json::Profile::Server);
  Core::ArenaRemoteView again;
  if (!Engine::Json::FromJsonText(text, again).ok) std::abort();
  if (Engine::Json::ToJsonText(again, Engine::Json::Profile::Server) != text) std::abort();
  return 0;
}
