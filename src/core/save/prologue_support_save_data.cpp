/*
 * Lists the members of the prologue support record and of its use entries for the JSON layer,
 * where the Used member leads from the first list to the second.
 */
#include "core/save/prologue_support_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<PrologueSupportUse>& JsonFields(Engine::Json::Tag<PrologueSupportUse>) {
  static const auto fields = Engine::Json::RecordFields<PrologueSupportUse>()
                                 .Field("Key", &PrologueSupportUse::Key)
                                 .Field("Count", &PrologueSupportUse::Count, SaveBounds::Count);
  return fields;
}

const Engine::Json::RecordFields<PrologueSupportSaveData>& JsonFields(Engine::Json::Tag<PrologueSupportSaveData>) {
  using D = PrologueSupportSaveData;
  // Used is optional, so a record without a list stays distinct from one whose list is empty.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Active", &D::Active)
                                 .Field("CompletedAt", &D::CompletedAt, SaveBounds::Time)
                                 .Field("CompletionAcknowledged", &D::CompletionAcknowledged)
                                 .Field("Used", &D::Used);
  return fields;
}

}  // namespace QuarnHalvane::Core
