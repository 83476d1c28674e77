/*
 * Maps the server's Flux debit receipt to JSON through one shared table; Before and After have the
 * same type, so swapping their member pointers would still compile and silently exchange the two
 * balances.
 */
#include "core/save/colony_flux_debit_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<ColonyFluxDebit207>& JsonFields(Engine::Json::Tag<ColonyFluxDebit207>) {
  using D = ColonyFluxDebit207;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("AcceptedAt", &D::AcceptedAt)
                                 .Field("Amount", &D::Amount)
                                 .Field("Before", &D::Before)
                                 .Field("After", &D::After)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
