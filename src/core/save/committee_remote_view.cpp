/*
 * Describes the server's view of the event to the JSON layer and passes its load repair on to the
 * ledger inside it. Each table is a function-local static, built on first use and returned by
 * reference. The view's table relies on the overloads for the week, badge and standing records,
 * and on the ledger's table, which is defined with CommitteeSave. Absent optional members are left
 * out in the Save profile and written as null in the Server profile.
 */
#include "core/save/committee_remote_view.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Only the ledger has load rules. A view without one is left as it is and stays without one, so
// callers must still check Ledger afterwards. Protocol is not examined here.
void CommitteeRemoteView::Repair() {
  if (Ledger) Ledger->Repair();
}

const Engine::Json::RecordFields<CommitteeAllianceWeek>& JsonFields(Engine::Json::Tag<CommitteeAllianceWeek>) {
  using D = CommitteeAllianceWeek;
  // Members keeps the order in which it was read, while Contributions is a std::map and is written
  // sorted by member id.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Name", &D::Name)
                                 .Field("Week", &D::Week)
                                 .Field("Target", &D::Target)
                                 .Field("ReachedAt", &D::ReachedAt)
                                 .Field("Members", &D::Members)
                                 .Field("Contributions", &D::Contributions)
                                 .Field("Reached", &D::Reached)
                                 .Field("Score", &D::Score)
                                 .Field("RetiredContribution", &D::RetiredContribution);
  return fields;
}

const Engine::Json::RecordFields<CommitteeBadge>& JsonFields(Engine::Json::Tag<CommitteeBadge>) {
  using D = CommitteeBadge;
  static const auto fields = Engine::Json::RecordFields<D>().Field("Rank", &D::Rank).Field("Until", &D::Until);
  return fields;
}

const Engine::Json::RecordFields<CommitteeStanding>& JsonFields(Engine::Json::Tag<CommitteeStanding>) {
  using D = CommitteeStanding;
  // Score is a Decimal, so a value such as 45.25 is written back with the digits it was read with.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Name", &D::Name)
                                 .Field("Rank", &D::Rank)
                                 .Field("Score", &D::Score)
                                 .Field("ReachedAt", &D::ReachedAt)
                                 .Field("FullDays", &D::FullDays);
  return fields;
}

const Engine::Json::RecordFields<CommitteeRemoteView>& JsonFields(Engine::Json::Tag<CommitteeRemoteView>) {
  using D = CommitteeRemoteView;
  // Daily, Weekly and Alliances share one element type, so two swapped member pointers would still
  // compile. The view case in the record tests, with different content for each, is what would
  // reveal it.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Protocol", &D::Protocol)
                                 .Field("Now", &D::Now)
                                 .Field("Ledger", &D::Ledger)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Badge", &D::Badge)
                                 .Field("Daily", &D::Daily)
                                 .Field("Weekly", &D::Weekly)
                                 .Field("Alliances", &D::Alliances)
                                 .Field("LastChest", &D::LastChest)
                                 .Field("LastDssa", &D::LastDssa);
  return fields;
}

}  // namespace QuarnHalvane::Core
