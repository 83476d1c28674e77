/*
 * Ties the JSON names of the harvest records to their members, one table per record. The overloads
 * share one name and are told apart by their Tag argument, so a record nested in another is
 * described by its own table. The ledger holds fields, which hold shares and visits; the view
 * holds a marker, a share and a quote instead.
 */
#include "core/save/harvest_ledger.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<HarvestShare>& JsonFields(Engine::Json::Tag<HarvestShare>) {
  using D = HarvestShare;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Each name is given as text apart from the member: renaming the member leaves the JSON
  // alone, while changing the text loses the value in data written under the old name.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("CommandCentre", &D::CommandCentre)
                                 .Field("Level", &D::Level)
                                 .Field("Quota", &D::Quota)
                                 .Field("Extracted", &D::Extracted);
  return fields;
}

// Phase is a plain string, not an enum with a name table, so this table does not limit it to the
// three phases the struct names. Reason is optional and can be null.
const Engine::Json::RecordFields<HarvestVisit>& JsonFields(Engine::Json::Tag<HarvestVisit>) {
  using D = HarvestVisit;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Fleet", &D::Fleet)
                                 .Field("Owner", &D::Owner)
                                 .Field("Phase", &D::Phase)
                                 .Field("Reason", &D::Reason)
                                 .Field("ArrivedAt", &D::ArrivedAt)
                                 .Field("Sequence", &D::Sequence)
                                 .Field("EndedAt", &D::EndedAt)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("Cargo", &D::Cargo)
                                 .Field("PerSecond", &D::PerSecond)
                                 .Field("Fraction", &D::Fraction);
  return fields;
}

const Engine::Json::RecordFields<HarvestField>& JsonFields(Engine::Json::Tag<HarvestField>) {
  using D = HarvestField;
  // Lists each member of the struct. The defaulted operator== compares them all, so a member added
  // without a row here could make a field differ from itself after a trip through JSON.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Resource", &D::Resource)
                                 .Field("CloseReason", &D::CloseReason)
                                 .Field("Sector", &D::Sector)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("Level", &D::Level)
                                 .Field("CreatedAt", &D::CreatedAt)
                                 .Field("ExpiresAt", &D::ExpiresAt)
                                 .Field("SettledAt", &D::SettledAt)
                                 .Field("Price", &D::Price)
                                 .Field("Sequence", &D::Sequence)
                                 .Field("Closed", &D::Closed)
                                 .Field("Paused", &D::Paused)
                                 .Field("Shares", &D::Shares)
                                 .Field("Visits", &D::Visits);
  return fields;
}

const Engine::Json::RecordFields<HarvestLedger>& JsonFields(Engine::Json::Tag<HarvestLedger>) {
  using D = HarvestLedger;
  // The two cooldown maps stand beside the fields, not inside them, so a cooldown does not depend
  // on its field still being in the list.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Fields", &D::Fields)
                                 .Field("AllianceNextAt", &D::AllianceNextAt)
                                 .Field("PersonalNextAt", &D::PersonalNextAt);
  return fields;
}

// Carries the counts Gathering and Waiting where the ledger's field has its list of visits, and
// has no rows for shares, price or settlement. A row added here becomes part of the public form.
const Engine::Json::RecordFields<HarvestMarker>& JsonFields(Engine::Json::Tag<HarvestMarker>) {
  using D = HarvestMarker;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Resource", &D::Resource)
                                 .Field("Sector", &D::Sector)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("Level", &D::Level)
                                 .Field("Gathering", &D::Gathering)
                                 .Field("Waiting", &D::Waiting)
                                 .Field("ExpiresAt", &D::ExpiresAt)
                                 .Field("Paused", &D::Paused);
  return fields;
}

const Engine::Json::RecordFields<HarvestQuote>& JsonFields(Engine::Json::Tag<HarvestQuote>) {
  using D = HarvestQuote;
  // Members is a count, not a list of commanders, and PersonalQuota is the asking player's alone.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Token", &D::Token)
                                 .Field("Resource", &D::Resource)
                                 .Field("Level", &D::Level)
                                 .Field("Sector", &D::Sector)
                                 .Field("X", &D::X)
                                 .Field("Y", &D::Y)
                                 .Field("Members", &D::Members)
                                 .Field("Price", &D::Price)
                                 .Field("PersonalQuota", &D::PersonalQuota);
  return fields;
}

// Field is a HarvestMarker, not a HarvestField, so the ledger's private rows are not reached
// through the view. NextAt and PersonalNextAt are single times here, where the ledger keeps maps
// by id.
const Engine::Json::RecordFields<HarvestView>& JsonFields(Engine::Json::Tag<HarvestView>) {
  using D = HarvestView;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Field", &D::Field)
                                 .Field("Share", &D::Share)
                                 .Field("Quote", &D::Quote)
                                 .Field("NextAt", &D::NextAt)
                                 .Field("PersonalNextAt", &D::PersonalNextAt)
                                 .Field("MaxVictory", &D::MaxVictory)
                                 .Field("QueuePosition", &D::QueuePosition)
                                 .Field("Reason", &D::Reason);
  return fields;
}

}  // namespace QuarnHalvane::Core
