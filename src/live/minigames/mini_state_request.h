#pragma once

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Live {

// "mini-state": no fields; the reply carries the account.
struct MiniStateRequest {};

const Engine::Json::RecordFields<MiniStateRequest>& JsonFields(Engine::Json::Tag<MiniStateRequest>);

}  // namespace QuarnHalvane::Live
