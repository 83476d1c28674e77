/*
 * Ties the six origin strings of a report to their JSON names in one table, built on the first
 * call and shared by later ones.
 */
#include "core/save/strategic_report_source_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<StrategicReportSource207>& JsonFields(Engine::Json::Tag<StrategicReportSource207>) {
  using D = StrategicReportSource207;
  // Equality compares the struct's members, not this table, so a new member needs its own row
  // here.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Account", &D::Account)
                                 .Field("Profile", &D::Profile)
                                 .Field("Mission", &D::Mission)
                                 .Field("Target", &D::Target)
                                 .Field("Report", &D::Report)
                                 .Field("Rally", &D::Rally);
  return fields;
}

}  // namespace QuarnHalvane::Core
