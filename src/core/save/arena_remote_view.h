#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/alliance_economy_view.h"
#include "core/save/arena_account.h"
#include "core/save/arena_cosmetics.h"
#include "core/save/arena_item_use.h"
#include "core/save/arena_match.h"
#include "core/save/arena_offer.h"
#include "core/save/arena_player_progress.h"
#include "core/save/arena_profile.h"
#include "core/save/arena_state.h"
#include "core/save/arena_world_job.h"
#include "core/save/arena_world_save_ack_207.h"
#include "core/save/committee_remote_view.h"
#include "core/save/crate_catalog_state_179.h"
#include "core/save/exploration_save_data.h"
#include "core/save/first_call_clock_view_207.h"
#include "core/save/fleet_save_data.h"
#include "core/save/mini_account.h"
#include "core/save/mini_cosmetics.h"
#include "core/save/quest_progress_save.h"
#include "core/save/reward_inbox.h"
#include "core/save/shared_record.h"
#include "core/save/signal_rally.h"
#include "core/save/weekly_hunt_keys_view_208.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// What an operator account of a test server sees of the server.
struct OperatorView {
  std::int32_t Bots = 0;
  std::int32_t Players = 0;
  bool WorldAvailable = false;
  bool WarEnabled = false;  // wars are switched on
  std::int64_t Velix = 0;   // the operator's own premium currency
  std::vector<std::string> RecentActions;
};

// One of the player's colony attacks in progress.
struct ArenaPvpJourney {
  std::string Id;
  std::string Target;  // the attacked player
  std::string Phase;   // "outbound", "complete" or a returning phase
  std::string Reason;
  std::int32_t Slot = 0;  // march slot
  std::int32_t FluxRefunded = 0;
  std::int64_t NextAt = 0;  // the next phase change
};

// A fleet back from an attack, with what it deposited.
struct ArenaPvpReturn {
  std::string Id;
  std::int32_t Slot = 0;
  std::int64_t Revision = 0;
  FleetCargo Deposited;
};

// An attack on the player's colony.
struct ArenaPvpThreat {
  std::string Id;
  std::string Owner;  // the attacker's id
  std::string Name;   // the attacker's name
  std::int64_t StartedAt = 0;
  std::int64_t ArrivesAt = 0;
  double OriginX = 0;
  double OriginY = 0;
  double TargetX = 0;
  double TargetY = 0;
};

// The server's view of the player: the reply of every arena operation, and the copy the
// connection keeps so that a restart starts from the last one accepted.
//
// Members are read ignoring case and unknown ones ignored. Texts, lists, maps and records are
// optional because a member sent as null becomes absent, replacing its default: the pipeline
// tells a view that says "none" from one that says nothing. Numbers and flags keep their value
// on null.
struct ArenaRemoteView {
  // Identity and account.
  std::optional<std::string> PlayerId;
  std::int64_t PlayerNumber = 0;
  std::int64_t ServerTime = 0;
  std::optional<std::string> Error;  // the server's refusal of this operation
  std::optional<ArenaAccount> Account;
  std::optional<ArenaProfile> Profile;
  std::int32_t AccountProfileProtocol = 0;
  std::int32_t SocialProtocol = 0;
  std::int32_t AvatarProtocol = 0;
  std::optional<std::string> CaptainAvatar;
  std::optional<std::string> FreeAvatar;
  std::optional<std::string> UploadedAvatar;
  std::optional<std::vector<std::string>> AvatarOptions = std::vector<std::string>();
  bool GoogleLinked = false;
  std::optional<bool> HasPassword;  // absent when the server does not say
  std::optional<OperatorView> Operator;

  // Arena.
  std::optional<std::vector<ArenaOffer>> Offers = std::vector<ArenaOffer>();
  std::optional<std::vector<ArenaStanding>> Standings = std::vector<ArenaStanding>();
  std::optional<std::vector<ArenaMatch>> Records = std::vector<ArenaMatch>();
  std::optional<std::vector<ArenaDelivery>> Deliveries = std::vector<ArenaDelivery>();
  // Week number → that week's standings.
  std::optional<std::map<std::int64_t, std::vector<ArenaStanding>>> History =
      std::map<std::int64_t, std::vector<ArenaStanding>>();
  std::optional<ArenaReply> Reply;
  std::optional<ArenaCosmetics> Cosmetics = ArenaCosmetics();
  std::optional<std::vector<std::string>> OwnedCaptains = std::vector<std::string>();
  std::optional<std::vector<std::string>> CaptainExchangeTargets = std::vector<std::string>();
  std::int32_t CaptainSeasonIndex = 1;

  // Progress and items.
  std::optional<ArenaPlayerProgress> Progress;
  // Item id → count, in the server's order.
  std::optional<Engine::Json::InsertionOrderedMap<std::int64_t>> Items =
      Engine::Json::InsertionOrderedMap<std::int64_t>();
  std::optional<std::vector<ArenaItemUse>> PendingUses = std::vector<ArenaItemUse>();
  std::optional<ArenaItemUse> ItemUse;
  std::optional<WeeklyHuntKeysView208> WeeklyHuntKeys208;
  std::int32_t ProductionCurve208 = 0;
  std::int32_t CaptainXpTarget208 = 0;
  std::optional<CrateCatalogState179> CrateCatalog;

  // Live features.
  std::optional<QuestProgressSave> Quests;
  std::optional<Core::RewardInbox> RewardInbox = Core::RewardInbox();
  std::optional<MiniAccount> MiniGames;
  std::optional<Core::MiniCosmetics> MiniCosmetics = Core::MiniCosmetics();
  // Shared by the copies of this view, so that a proof of the committee can tell this very
  // view's from an equal one (Shared()).
  SharedRecord<CommitteeRemoteView> Committee;
  std::optional<FirstCallClockView207> FirstCallClock207;
  // The alliance economy, typed as it is read.
  std::optional<AllianceEconomyView> AllianceEconomy;
  std::optional<SignalNetworkSave> Signals;
  std::optional<std::vector<SignalRally>> Rallies = std::vector<SignalRally>();
  std::optional<std::vector<SignalRallyReward>> RallyRewards = std::vector<SignalRallyReward>();

  // PvP.
  std::int32_t ColonyPvpProtocol = 0;
  std::int64_t ColonyPvpBaseRevision = -1;
  std::int64_t ColonyPvpRevision = -1;
  std::optional<std::vector<ArenaPvpJourney>> ColonyBattles = std::vector<ArenaPvpJourney>();
  std::optional<std::vector<ArenaPvpReturn>> ColonyReturns = std::vector<ArenaPvpReturn>();
  std::optional<std::vector<ArenaPvpThreat>> IncomingColonyAttacks = std::vector<ArenaPvpThreat>();

  // World.
  std::int64_t WorldRevision = 0;
  // The whole world document, compact; after decoding always whole when a world was sent.
  std::optional<std::string> WorldJson;
  std::optional<std::string> WorldHash;
  std::optional<std::string> WorldDeltaBase;  // the hash of the world a delta applies to
  std::optional<Engine::Json::Value> WorldDelta;
  std::optional<std::vector<std::string>> WorldRemoved;
  std::int32_t ColonyEconomyProtocol = 0;
  std::int32_t ColonyCommandProtocol = 0;
  std::int64_t AppliedSourceRevision = 0;
  std::optional<ArenaWorldSaveAck207> WorldSaveAck207;  // not written when absent
  std::optional<std::string> MigrationSource;
  std::optional<std::vector<ArenaWorldJob>> WorldJobs = std::vector<ArenaWorldJob>();
};

const Engine::Json::RecordFields<OperatorView>& JsonFields(Engine::Json::Tag<OperatorView>);
const Engine::Json::RecordFields<ArenaPvpJourney>& JsonFields(Engine::Json::Tag<ArenaPvpJourney>);
const Engine::Json::RecordFields<ArenaPvpReturn>& JsonFields(Engine::Json::Tag<ArenaPvpReturn>);
const Engine::Json::RecordFields<ArenaPvpThreat>& JsonFields(Engine::Json::Tag<ArenaPvpThreat>);
const Engine::Json::RecordFields<ArenaRemoteView>& JsonFields(Engine::Json::Tag<ArenaRemoteView>);

}  // namespace QuarnHalvane::Core
