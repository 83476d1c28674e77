/*
 * Ties the members of a start request to their wire names.
 */
#include "live/minigames/mini_start_request.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Live {

const Engine::Json::RecordFields<MiniStartRequest>& JsonFields(Engine::Json::Tag<MiniStartRequest>) {
  // Built once, on the first call, and kept for the program's life, so the returned reference
  // stays valid.
  static const auto fields = Engine::Json::RecordFields<MiniStartRequest>()
                                 .Field("runId", &MiniStartRequest::runId)
                                 .Field("game", &MiniStartRequest::game)
                                 .Field("config", &MiniStartRequest::config);
  return fields;
}

}  // namespace QuarnHalvane::Live
