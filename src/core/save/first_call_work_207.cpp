/*
 * Maps the three counters of a work span to their JSON keys, in a list built on the first call and
 * shared by reference with each later one.
 */
#include "core/save/first_call_work_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<FirstCallWork207>& JsonFields(Engine::Json::Tag<FirstCallWork207>) {
  using D = FirstCallWork207;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Through", &D::Through)
                                 .Field("NaturalSeconds", &D::NaturalSeconds)
                                 .Field("SkippedSeconds", &D::SkippedSeconds);
  return fields;
}

}  // namespace QuarnHalvane::Core
