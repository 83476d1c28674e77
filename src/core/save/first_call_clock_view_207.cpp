/*
 * Ties the members of the clock view to their JSON names in one table, which serves both reading
 * and writing; the entries of Tasks and Rewards are records with tables of their own.
 */
#include "core/save/first_call_clock_view_207.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The unnamed tag carries no data; its type alone selects this overload.
const Engine::Json::RecordFields<FirstCallClockView207>& JsonFields(Engine::Json::Tag<FirstCallClockView207>) {
  using D = FirstCallClockView207;
  // Built on the first call and shared by later ones, so the returned reference stays valid after
  // the function ends.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Protocol", &D::Protocol)
                                 .Field("DetailsProtocol", &D::DetailsProtocol)
                                 .Field("CallPoints", &D::CallPoints)
                                 .Field("Tasks", &D::Tasks)
                                 .Field("Rewards", &D::Rewards)
                                 .Field("RuntimeReady", &D::RuntimeReady)
                                 .Field("Status", &D::Status)
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("EndsAt", &D::EndsAt)
                                 .Field("RemainingSeconds", &D::RemainingSeconds)
                                 .Field("UnlockedGroups", &D::UnlockedGroups)
                                 .Field("InitialPoints", &D::InitialPoints)
                                 .Field("LoginDays", &D::LoginDays)
                                 .Field("HighestCommandCentre", &D::HighestCommandCentre);
  return fields;
}

}  // namespace QuarnHalvane::Core
