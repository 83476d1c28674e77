/*
 * Maps the remote view and four smaller records, for operators, journeys, returns and threats, to
 * JSON. Each table is a function-local static built on the first call and shared by later callers.
 * The smaller tables are plain lists of keys, while the remote view also sets a null rule for the
 * record and an omission flag on one field. No table checks how its fields relate, so such rules
 * belong to the code that fills or reads the records.
 */
#include "core/save/arena_remote_view.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<OperatorView>& JsonFields(Engine::Json::Tag<OperatorView>) {
  using R = OperatorView;
  // The key strings are independent of the member names. Renaming a member and its pointer here
  // leaves the text as it was, while editing a string changes the format, and a peer that still
  // uses the old key will not find it.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Bots", &R::Bots)
                                 .Field("Players", &R::Players)
                                 .Field("WorldAvailable", &R::WorldAvailable)
                                 .Field("WarEnabled", &R::WarEnabled)
                                 .Field("Velix", &R::Velix)
                                 .Field("RecentActions", &R::RecentActions);
  return fields;
}

// The Tag parameter is unnamed because only its type matters: it picks the overload.
// Argument-dependent lookup also searches the namespace of the type inside the Tag, so the
// function belongs in the same namespace as its record.
const Engine::Json::RecordFields<ArenaPvpJourney>& JsonFields(Engine::Json::Tag<ArenaPvpJourney>) {
  using R = ArenaPvpJourney;
  // Phase, Reason and FluxRefunded are mapped independently. A combination that makes no sense
  // passes through this table unchanged.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Target", &R::Target)
                                 .Field("Phase", &R::Phase)
                                 .Field("Reason", &R::Reason)
                                 .Field("Slot", &R::Slot)
                                 .Field("FluxRefunded", &R::FluxRefunded)
                                 .Field("NextAt", &R::NextAt);
  return fields;
}

const Engine::Json::RecordFields<ArenaPvpReturn>& JsonFields(Engine::Json::Tag<ArenaPvpReturn>) {
  using R = ArenaPvpReturn;
  // Id and Slot also occur in the journey table without clashing, because keys only need to be
  // unique within one JSON object. The tables share nothing, so a key added to one does not appear
  // in the other.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Slot", &R::Slot)
                                 .Field("Revision", &R::Revision)
                                 .Field("Deposited", &R::Deposited);
  return fields;
}

const Engine::Json::RecordFields<ArenaPvpThreat>& JsonFields(Engine::Json::Tag<ArenaPvpThreat>) {
  using R = ArenaPvpThreat;
  // Keys and members are paired by hand, and the compiler cannot notice a swap between members of
  // one type. If OriginX 3 and TargetX 9 were crossed, the text would say OriginX 9 and TargetX 3,
  // yet reading it through the same table would restore 3 and 9. A round trip alone therefore
  // proves nothing here; compare with literal text.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("Id", &R::Id)
                                 .Field("Owner", &R::Owner)
                                 .Field("Name", &R::Name)
                                 .Field("StartedAt", &R::StartedAt)
                                 .Field("ArrivesAt", &R::ArrivesAt)
                                 .Field("OriginX", &R::OriginX)
                                 .Field("OriginY", &R::OriginY)
                                 .Field("TargetX", &R::TargetX)
                                 .Field("TargetY", &R::TargetY);
  return fields;
}

const Engine::Json::RecordFields<ArenaRemoteView>& JsonFields(Engine::Json::Tag<ArenaRemoteView>) {
  using R = ArenaRemoteView;
  // Digits at the end of keys such as ProductionCurve208 or WorldSaveAck207 are part of the key
  // and must match exactly on both sides. WorldSaveAck207 alone carries OmitNull, so a null there
  // leaves the key out instead of writing null. The chain ends with NullRule::Clear, which the
  // four tables above do not set; dropping it would put this record back on their default null
  // handling.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("PlayerId", &R::PlayerId)
                                 .Field("PlayerNumber", &R::PlayerNumber)
                                 .Field("ServerTime", &R::ServerTime)
                                 .Field("Error", &R::Error)
                                 .Field("Account", &R::Account)
                                 .Field("Profile", &R::Profile)
                                 .Field("AccountProfileProtocol", &R::AccountProfileProtocol)
                                 .Field("SocialProtocol", &R::SocialProtocol)
                                 .Field("AvatarProtocol", &R::AvatarProtocol)
                                 .Field("CaptainAvatar", &R::CaptainAvatar)
                                 .Field("FreeAvatar", &R::FreeAvatar)
                                 .Field("UploadedAvatar", &R::UploadedAvatar)
                                 .Field("AvatarOptions", &R::AvatarOptions)
                                 .Field("GoogleLinked", &R::GoogleLinked)
                                 .Field("HasPassword", &R::HasPassword)
                                 .Field("Operator", &R::Operator)
                                 .Field("Offers", &R::Offers)
                                 .Field("Standings", &R::Standings)
                                 .Field("Records", &R::Records)
                                 .Field("Deliveries", &R::Deliveries)
                                 .Field("History", &R::History)
                                 .Field("Reply", &R::Reply)
                                 .Field("Cosmetics", &R::Cosmetics)
                                 .Field("OwnedCaptains", &R::OwnedCaptains)
                                 .Field("CaptainExchangeTargets", &R::CaptainExchangeTargets)
                                 .Field("CaptainSeasonIndex", &R::CaptainSeasonIndex)
                                 .Field("Progress", &R::Progress)
                                 .Field("Items", &R::Items)
                                 .Field("PendingUses", &R::PendingUses)
                                 .Field("ItemUse", &R::ItemUse)
                                 .Field("WeeklyHuntKeys208", &R::WeeklyHuntKeys208)
                                 .Field("ProductionCurve208", &R::ProductionCurve208)
                                 .Field("CaptainXpTarget208", &R::CaptainXpTarget208)
                                 .Field("CrateCatalog", &R::CrateCatalog)
                                 .Field("Quests", &R::Quests)
                                 .Field("RewardInbox", &R::RewardInbox)
                                 .Field("MiniGames", &R::MiniGames)
                                 .Field("MiniCosmetics", &R::MiniCosmetics)
                                 .Field("Committee", &R::Committee)
                                 .Field("FirstCallClock207", &R::FirstCallClock207)
                                 .Field("AllianceEconomy", &R::AllianceEconomy)
                                 .Field("Signals", &R::Signals)
                                 .Field("Rallies", &R::Rallies)
                                 .Field("RallyRewards", &R::RallyRewards)
                                 .Field("ColonyPvpProtocol", &R::ColonyPvpProtocol)
                                 .Field("ColonyPvpBaseRevision", &R::ColonyPvpBaseRevision)
                                 .Field("ColonyPvpRevision", &R::ColonyPvpRevision)
                                 .Field("ColonyBattles", &R::ColonyBattles)
                                 .Field("ColonyReturns", &R::ColonyReturns)
                                 .Field("IncomingColonyAttacks", &R::IncomingColonyAttacks)
                                 .Field("WorldRevision", &R::WorldRevision)
                                 .Field("WorldJson", &R::WorldJson)
                                 .Field("WorldHash", &R::WorldHash)
                                 .Field("WorldDeltaBase", &R::WorldDeltaBase)
                                 .Field("WorldDelta", &R::WorldDelta)
                                 .Field("WorldRemoved", &R::WorldRemoved)
                                 .Field("ColonyEconomyProtocol", &R::ColonyEconomyProtocol)
                                 .Field("ColonyCommandProtocol", &R::ColonyCommandProtocol)
                                 .Field("AppliedSourceRevision", &R::AppliedSourceRevision)
                                 .Field("WorldSaveAck207", &R::WorldSaveAck207, Engine::Json::FieldFlags::OmitNull)
                                 .Field("MigrationSource", &R::MigrationSource)
                                 .Field("WorldJobs", &R::WorldJobs)
                                 .OnNull(Engine::Json::NullRule::Clear);
  // Hands out a reference to the static, not a copy. It stays valid after the call, so a caller
  // may hold on to it while the program runs, and the const type keeps one caller from altering
  // the table for the others.
  return fields;
}

}  // namespace QuarnHalvane::Core
