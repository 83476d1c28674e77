/*
 * Maps one counted fact to JSON; Amount is a Decimal, so its scale survives and 1.0 is written
 * back as 1.0.
 */
#include "core/save/first_call_fact_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallFact207>& JsonFields(Engine::Json::Tag<FirstCallFact207>) {
  using D = FirstCallFact207;
  // The order of these calls is the order of the members in the text.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("AccountId", &D::AccountId)
                                 .Field("SourceId", &D::SourceId)
                                 .Field("Kind", &D::Kind)
                                 .Field("At", &D::At)
                                 .Field("Amount", &D::Amount);
  return fields;
}

}  // namespace QuarnHalvane::Core
