/*
 * Gives the JSON form of a creature search receipt. Members sent as null are emptied, so a null
 * Target or Error leaves its optional without a value, while a member left out keeps what the
 * record held.
 */
#include "core/save/creature_search_receipt_208.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<CreatureSearchReceipt208>& JsonFields(Engine::Json::Tag<CreatureSearchReceipt208>) {
  using D = CreatureSearchReceipt208;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("RequestId", &D::RequestId)
                                 .Field("Revision", &D::Revision)
                                 .Field("Level", &D::Level)
                                 .Field("Target", &D::Target)
                                 .Field("Error", &D::Error)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
