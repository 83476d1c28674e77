/*
 * Gives the JSON layer an empty field table for this request, built on the first call and shared
 * afterwards.
 */
#include "live/minigames/mini_state_request.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Live {

const Engine::Json::RecordFields<MiniStateRequest>& JsonFields(Engine::Json::Tag<MiniStateRequest>) {
  static const auto fields = Engine::Json::RecordFields<MiniStateRequest>();
  return fields;
}

}  // namespace QuarnHalvane::Live
