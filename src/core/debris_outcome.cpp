/*
 * Formats a battle's debris as text and maps its fields to JSON.
 */
#include "core/debris_outcome.h"

#include <fmt/format.h>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::string DebrisOutcome::ToString() const {
  return fmt::format("Debris {0}M/{1}I/{2}C = {3}", Metal, Ionex, Crystal, RecoverableTotal()) +
         (MeetsSpawnThreshold ? " (spawns)" : " (discarded)");
}

const Engine::Json::RecordFields<DebrisOutcome>& JsonFields(Engine::Json::Tag<DebrisOutcome>) {
  using D = DebrisOutcome;
  // These keys are the stored format, so renaming one cuts off data already written. The total has
  // no key, since it is derived from the three amounts.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Metal", &D::Metal)
                                 .Field("Ionex", &D::Ionex)
                                 .Field("Crystal", &D::Crystal)
                                 .Field("MeetsSpawnThreshold", &D::MeetsSpawnThreshold)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
