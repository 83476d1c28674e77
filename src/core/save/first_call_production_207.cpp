/*
 * Maps a span of production to JSON, with integer bounds and a Decimal amount, so that 250.75
 * comes back with the same digits.
 */
#include "core/save/first_call_production_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallProduction207>& JsonFields(Engine::Json::Tag<FirstCallProduction207>) {
  using D = FirstCallProduction207;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("From", &D::From).Field("Through", &D::Through).Field("Amount", &D::Amount);
  return fields;
}

}  // namespace QuarnHalvane::Core
