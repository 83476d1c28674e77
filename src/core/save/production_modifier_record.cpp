/*
 * Copies a ProductionModifier into a plain record that owns its strings, and lists the record's
 * members for the JSON layer under lower-case names.
 */
#include "core/save/production_modifier_record.h"

#include "core/modifiers/production_modifier.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

ProductionModifierRecord ProductionModifierRecord::From(const ProductionModifier& modifier) {
  ProductionModifierRecord record;
  record.sourceId = modifier.SourceId();
  record.multiplier = modifier.RawMultiplier();
  record.startTimestamp = modifier.StartTimestamp();
  record.endTimestamp = modifier.EndTimestamp();
  record.target = modifier.Target();
  // An entry for every resource leaves the id without a value, so a reader can tell it from an
  // entry that names one.
  if (!modifier.AppliesToAllResources()) record.resourceId = std::string(modifier.ResourceId());
  record.operation = modifier.Operation();
  record.scope = modifier.Scope();
  return record;
}

const Engine::Json::RecordFields<ProductionModifierRecord>& JsonFields(Engine::Json::Tag<ProductionModifierRecord>) {
  using D = ProductionModifierRecord;
  // No member has a bound here, unlike in the save's list, where the multiplier stops at
  // MaxMultiplier. A bound would undo the use of the raw multiplier in From.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("sourceId", &D::sourceId)
                                 .Field("multiplier", &D::multiplier)
                                 .Field("startTimestamp", &D::startTimestamp)
                                 .Field("endTimestamp", &D::endTimestamp)
                                 .Field("target", &D::target)
                                 .Field("resourceId", &D::resourceId)
                                 .Field("operation", &D::operation)
                                 .Field("scope", &D::scope)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
