/*
 * Ties the members of MiniStartIntent207 to their JSON names through one table, built once.
 */
#include "core/save/mini_start_intent_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<MiniStartIntent207>& JsonFields(Engine::Json::Tag<MiniStartIntent207>) {
  using R = MiniStartIntent207;
  // Configuration is a static constant and has no entry; the value that travels is Config, which
  // starts out equal to it.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("RunId", &R::RunId)
                                 .Field("Endpoint", &R::Endpoint)
                                 .Field("Account", &R::Account)
                                 .Field("Profile", &R::Profile)
                                 .Field("Config", &R::Config)
                                 .Field("Kind", &R::Kind);
  return fields;
}

}  // namespace QuarnHalvane::Core
