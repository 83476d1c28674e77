/*
 * Creates, checks and describes to JSON the saved link between a colony and the shared world.
 * New() fills in the collections that a default record leaves missing, and IsComplete() tests for
 * the same eight, so a collection added to the struct belongs in both functions and in the field
 * table. LinkedAccount() folds the two unlinked forms of the account into one answer.
 */
#include "core/save/colony_link_save.h"

#include "engine/crypto/guid.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

ColonyLinkSave ColonyLinkSave::New() {
  ColonyLinkSave link;
  link.Profile = Engine::Guid::NewGuid().ToString();
  // emplace() turns a missing collection into a present, empty one. Account, AutoRally and
  // PendingAutoRally stay none, and IsComplete() does not ask for them.
  link.Pending.emplace();
  link.Applied.emplace();
  link.AppliedBattleReports.emplace();
  link.Recalls.emplace();
  link.Unloaded.emplace();
  link.RewardClaims.emplace();
  link.AppliedRewards.emplace();
  link.StoredItems.emplace();
  return link;
}

// Tests presence, not content: an empty Pending counts as there, a none does not.
bool ColonyLinkSave::IsComplete() const {
  return Pending && Applied && AppliedBattleReports && Recalls && Unloaded && RewardClaims && AppliedRewards &&
         StoredItems;
}

std::optional<std::string_view> ColonyLinkSave::LinkedAccount() const {
  // The view returned below points into Account's own string, so it must not outlive this record
  // or a change of Account.
  if (!Account || Account->empty()) return std::nullopt;
  return *Account;
}

const Engine::Json::RecordFields<ColonyLinkSave>& JsonFields(Engine::Json::Tag<ColonyLinkSave>) {
  using D = ColonyLinkSave;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Profile", &D::Profile)
                                 .Field("Account", &D::Account)
                                 .Field("Pending", &D::Pending)
                                 .Field("Applied", &D::Applied)
                                 .Field("AppliedBattleReports", &D::AppliedBattleReports)
                                 .Field("Recalls", &D::Recalls)
                                 .Field("Unloaded", &D::Unloaded)
                                 .Field("RewardClaims", &D::RewardClaims)
                                 .Field("AppliedRewards", &D::AppliedRewards)
                                 .Field("StoredItems", &D::StoredItems)
                                 .Field("AutoRally", &D::AutoRally)
                                 .Field("PendingAutoRally", &D::PendingAutoRally)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
