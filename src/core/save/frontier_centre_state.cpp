/*
 * Describes the records of the frontier centre to the JSON layer, from the season state down to
 * captures, rewards, terms and officers. Each function builds its list once, on the first call,
 * and hands out a reference to it from then on. Unlike the fleet records, these all choose the
 * Clear rule for nulls, so a null in the text is not treated the same way in the two groups. The
 * keys are the member names, letter for letter, and nothing here bounds or derives a value.
 */
#include "core/save/frontier_centre_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

using Engine::Json::NullRule;
using Engine::Json::RecordFields;

const RecordFields<FrontierCentreFirstCapture>& JsonFields(Engine::Json::Tag<FrontierCentreFirstCapture>) {
  using D = FrontierCentreFirstCapture;
  // Each entry points at a struct member, so removing or renaming a member breaks the build here.
  // A member that is only added to the struct goes unnoticed and stays out of the JSON until it
  // gets an entry of its own.
  static const auto fields = RecordFields<D>()
                                 .Field("Season", &D::Season)
                                 .Field("At", &D::At)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Tag", &D::Tag)
                                 .Field("Leader", &D::Leader)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<CentreRewardEntry>& JsonFields(Engine::Json::Tag<CentreRewardEntry>) {
  using D = CentreRewardEntry;
  // Being a function-local static, the list is initialised exactly once, even if several threads
  // make the first call together.
  static const auto fields = RecordFields<D>()
                                 .Field("War", &D::War)
                                 .Field("Owner", &D::Owner)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("FrozenAt", &D::FrozenAt)
                                 .Field("DeliveredAt", &D::DeliveredAt)
                                 .Field("ReferenceHealth", &D::ReferenceHealth)
                                 .Field("Damage", &D::Damage)
                                 .Field("Points", &D::Points)
                                 .Field("ReferenceCost", &D::ReferenceCost)
                                 .Field("Battles", &D::Battles)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<CentreTerm>& JsonFields(Engine::Json::Tag<CentreTerm>) {
  using D = CentreTerm;
  // The result of the whole chain is stored by value, so the reference returned below stays valid
  // for the rest of the program.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("AllianceName", &D::AllianceName)
                                 .Field("Decision", &D::Decision)
                                 .Field("SelectedBy", &D::SelectedBy)
                                 .Field("SelectedAt", &D::SelectedAt)
                                 .Field("Automatic", &D::Automatic)
                                 .Field("StartedAt", &D::StartedAt)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<CentreOfficer>& JsonFields(Engine::Json::Tag<CentreOfficer>) {
  using D = CentreOfficer;
  // The strings are the saved format and the member pointers are the code's side of it: a member
  // can be renamed by changing its pointer alone, while a changed string loses touch with texts
  // already written.
  static const auto fields = RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Office", &D::Office)
                                 .Field("Player", &D::Player)
                                 .Field("Name", &D::Name)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("AppointedBy", &D::AppointedBy)
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("EndsAt", &D::EndsAt)
                                 .Field("RevokedAt", &D::RevokedAt)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FrontierCentreState>& JsonFields(Engine::Json::Tag<FrontierCentreState>) {
  using D = FrontierCentreState;
  // The null rule is set per record and has to be repeated in each list; setting it here says
  // nothing about the records held inside this one, which bring their own.
  static const auto fields = RecordFields<D>()
                                 .Field("SeasonStartsAt", &D::SeasonStartsAt)
                                 .Field("SeasonEndsAt", &D::SeasonEndsAt)
                                 .Field("Season", &D::Season)
                                 .Field("NpcDefeated", &D::NpcDefeated)
                                 .Field("GunHealth", &D::GunHealth)
                                 .Field("FirstCaptures", &D::FirstCaptures)
                                 .Field("Rewards", &D::Rewards)
                                 .Field("RewardsEnabledAt", &D::RewardsEnabledAt)
                                 .Field("RewardLocks", &D::RewardLocks)
                                 .Field("GoverningAlliance", &D::GoverningAlliance)
                                 .Field("Terms", &D::Terms)
                                 .Field("Officers", &D::Officers)
                                 .OnNull(NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
