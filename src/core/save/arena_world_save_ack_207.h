#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The server's proof that it accepted a world upload.
struct ArenaWorldSaveAck207 {
  std::string PlayerId;
  std::string RequestId;
  // Digest version 0 of the accepted body; must be non-empty for every version.
  std::string PayloadHash;
  std::int32_t CanonicalVersion = 0;  // which digest names the body: 0 or 1
  std::string CanonicalPayloadHash;   // digest version 1; empty for version 0
  std::int64_t SourceRevision = 0;    // the "revision" of the accepted body
  std::int64_t AcceptedRevision = 0;  // the server world revision holding the upload
};

const Engine::Json::RecordFields<ArenaWorldSaveAck207>& JsonFields(Engine::Json::Tag<ArenaWorldSaveAck207>);

}  // namespace QuarnHalvane::Core
