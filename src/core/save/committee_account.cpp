/*
 * Ties the members of the three server records to the JSON keys they are read from and written to.
 * The Tag argument picks the JsonFields overload, and nested records such as the ledger are
 * described by their own overload. The order of the Field calls is the order of keys in the
 * written text, which the record tests compare as a whole string, so moving a line changes the
 * output.
 */
#include "core/save/committee_account.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<CommitteeJob>& JsonFields(Engine::Json::Tag<CommitteeJob>) {
  using D = CommitteeJob;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The key strings are the stored format: a member can be renamed freely, but a changed
  // key no longer finds the values of documents already written.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Kind", &D::Kind)
                                 .Field("End", &D::End)
                                 .Field("Minutes", &D::Minutes)
                                 .Field("RepairKey", &D::RepairKey)
                                 .Field("Reserved", &D::Reserved)
                                 .Field("ObservedAt", &D::ObservedAt)
                                 .Field("Settled", &D::Settled);
  return fields;
}

const Engine::Json::RecordFields<CommitteeAccount>& JsonFields(Engine::Json::Tag<CommitteeAccount>) {
  using D = CommitteeAccount;
  // LastDssa is an untyped JSON value. While it is null, the Save profile leaves its key out and
  // the Server profile writes "LastDssa":null.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Ledger", &D::Ledger)
                                 .Field("Commands", &D::Commands)
                                 .Field("Jobs", &D::Jobs)
                                 .Field("LastObserved", &D::LastObserved)
                                 .Field("ProductionCredited", &D::ProductionCredited)
                                 .Field("PaidResearch", &D::PaidResearch)
                                 .Field("RepairCredits", &D::RepairCredits)
                                 .Field("DamageReceipts", &D::DamageReceipts)
                                 .Field("LastChest", &D::LastChest)
                                 .Field("LastDssa", &D::LastDssa);
  return fields;
}

const Engine::Json::RecordFields<CommitteeSharedState>& JsonFields(Engine::Json::Tag<CommitteeSharedState>) {
  using D = CommitteeSharedState;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("Alliances", &D::Alliances)
                                 .Field("ClosedRanks", &D::ClosedRanks)
                                 .Field("SharedAlliance", &D::SharedAlliance)
                                 .Field("PvpPairReady", &D::PvpPairReady)
                                 .Field("Badges", &D::Badges)
                                 .Field("ClosedAllianceWeeks", &D::ClosedAllianceWeeks);
  return fields;
}

}  // namespace QuarnHalvane::Core
