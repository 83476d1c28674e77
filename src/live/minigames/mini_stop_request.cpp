/*
 * Maps the request's two members to their JSON names in a table built on the first call;
 * `cancelStart` alone carries the OmitNull flag.
 */
#include "live/minigames/mini_stop_request.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Live {

const Engine::Json::RecordFields<MiniStopRequest>& JsonFields(Engine::Json::Tag<MiniStopRequest>) {
  static const auto fields =
      Engine::Json::RecordFields<MiniStopRequest>()
          .Field("runId", &MiniStopRequest::runId)
          .Field("cancelStart", &MiniStopRequest::cancelStart, Engine::Json::FieldFlags::OmitNull);
  return fields;
}

}  // namespace QuarnHalvane::Live
