/*
 * Maps the request's three members to their JSON keys through a table built once, on first use.
 */
#include "live/minigames/mini_input_request.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Live {

// The quoted keys are separate from the member names, so renaming a member leaves the JSON
// unchanged.
const Engine::Json::RecordFields<MiniInputRequest>& JsonFields(Engine::Json::Tag<MiniInputRequest>) {
  static const auto fields = Engine::Json::RecordFields<MiniInputRequest>()
                                 .Field("runId", &MiniInputRequest::runId)
                                 .Field("from", &MiniInputRequest::from)
                                 .Field("inputs", &MiniInputRequest::inputs);
  return fields;
}

}  // namespace QuarnHalvane::Live
