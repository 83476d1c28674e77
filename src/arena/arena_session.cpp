/*
 * Runs the local player's arena over one save section: formations are built into teams and
 * published to the engine, matches are played there, and what they earn flows back through the
 * reward receiver to the mailbox and the quests. Synchronize is the step that brings the engine's
 * profile in line with the colony, so saving a formation, training and capturing all go through
 * it. The engine holds its own state between captures, and Capture writes it back into the
 * section.
 */
#include "arena/arena_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "arena/arena_profile_adapter.h"
#include "arena/arena_rules.h"
#include "arena/i_arena_session_services.h"
#include "captains/captain_acquisition.h"
#include "core/save/arena_profile.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"
#include "server/arena_remote_client.h"

namespace QuarnHalvane::Arena {

namespace {

// The text the player reads of a squad build's refusal.
std::string RefusalText(const std::exception& error) {
  // Both callers in this file catch an ArgumentError, so they get its Message; what() serves any
  // other exception type.
  if (const auto* argument = dynamic_cast<const Engine::ArgumentError*>(&error)) return argument->Message();
  return error.what();
}

// The clock keeps a reference to the services, so they must outlive the engine. A saved state that
// makes the constructor throw is reported and replaced by an empty engine instead of stopping the
// load.
std::unique_ptr<ArenaAuthority> MakeAuthority(IArenaSessionServices& services, const Core::ArenaState& saved) {
  ArenaAuthority::Clock clock = [&services] { return services.Now(); };
  try {
    return std::make_unique<ArenaAuthority>(clock, &saved);
  } catch (const std::exception& error) {
    Engine::ReportRepair(
        fmt::format("[GameSession] Arena.Authority: the arena engine refused the saved state ({}); it starts empty.",
                    error.what()));
    return std::make_unique<ArenaAuthority>(clock);
  }
}

}  // namespace

// The section is filled first because everything after it reads or points into it: the receiver
// keeps working on local.Rewards, and the client is made over local.Connection. An empty factory
// leaves the session without a client.
ArenaSession::ArenaSession(IArenaSessionServices& services, std::optional<Core::ArenaLocalSave> saved,
                           const RemoteFactory& makeRemote)
    : services(services), local(saved ? std::move(*saved) : Core::ArenaLocalSave()) {
  authority = MakeAuthority(services, local.Authority);
  rewards = std::make_unique<ArenaRewardReceiver>(LocalId, &local.Rewards);
  if (makeRemote) remote = makeRemote(local.Connection);
}

// Defined here because destroying the client needs its full type, which the header only
// forward-declares.
ArenaSession::~ArenaSession() = default;

bool ArenaSession::HasRankedServer() const { return remote != nullptr && remote->View() != nullptr; }

int32_t ArenaSession::OwnedCaptains() const {
  const auto owned = services.OwnedCaptains();
  return static_cast<int32_t>(std::count_if(owned.begin(), owned.end(), [&](const Core::CaptainSaveData& captain) {
    return captain.CaptainId && services.Captain(*captain.CaptainId) != nullptr;
  }));
}

ArenaSession::Slots ArenaSession::Formation(bool defense) const { return defense ? local.Defense : local.Attack; }

// The team is built from the new slots before anything is stored, so a refused lineup leaves both
// saved formations as they were.
std::optional<std::string> ArenaSession::SaveFormation(const Slots& slots, bool defense) {
  if (slots.size() != Core::ArenaLocalSave::FormationSlots) return std::string(FiveSlotsRequired);
  RaiseRobotTier();
  Core::ArenaTeam team;
  try {
    team = ArenaProfileAdapter::Build(services, slots, local.HighestRobotTier);
  } catch (const Engine::ArgumentError& error) {
    return RefusalText(error);
  }
  (defense ? local.Defense : local.Attack) = slots;
  // The first lineup that fills all five slots is copied to both sides, whichever side it was
  // saved for. The flag makes this happen once; later saves change one side only.
  if (team.Groups.size() == Core::ArenaLocalSave::FormationSlots && !local.HasRegisteredTeam) {
    local.Attack = slots;
    local.Defense = slots;
    local.HasRegisteredTeam = true;
  }
  Synchronize();
  return std::nullopt;
}

void ArenaSession::Synchronize() {
  const int32_t commandCentre = services.CommandCenterLevel();
  if (Core::CaptainRosterSaveData* roster = services.Roster()) {
    const std::optional<Core::ArenaAccount> account = authority->Account(LocalId);
    Captains::CaptainAcquisition::ApplyArenaPreparation(roster, commandCentre, account && account->TutorialRewarded);
    // Preparation counts as done only when every captain of the pool has its receipt in the
    // roster. This must follow the grant above, which may have just completed the set.
    const bool prepared =
        std::all_of(Captains::CaptainAcquisition::ArenaPreparationPool.begin(),
                    Captains::CaptainAcquisition::ArenaPreparationPool.end(), [&](std::string_view id) {
                      return roster->AcquisitionReceipts.contains("arena-preparation:" + std::string(id));
                    });
    if (prepared && services.HasQuests()) services.RecordArenaPreparation(ArenaRules::Day(services.Now()));
  }
  RaiseRobotTier();
  try {
    // Both teams and the power are ready before anything is published. If the attack builds but
    // the defense is refused, neither team goes out: the catch publishes a profile without teams
    // and keeps the reason.
    Core::ArenaTeam attack = ArenaProfileAdapter::Build(services, local.Attack, local.HighestRobotTier);
    // The same lineup makes the same team: the first full one stands on both sides.
    Core::ArenaTeam defense = local.Defense == local.Attack
                                  ? attack
                                  : ArenaProfileAdapter::Build(services, local.Defense, local.HighestRobotTier);
    const double power = ArenaProfileAdapter::StrongestLegalPower(services, local.HighestRobotTier);
    Publish(std::move(attack), std::move(defense), power);
    profileProblem.reset();
  } catch (const Engine::ArgumentError& error) {
    profileProblem = RefusalText(error);
    Publish(std::nullopt, std::nullopt, 0);
  }
}

void ArenaSession::Publish(std::optional<Core::ArenaTeam> attack, std::optional<Core::ArenaTeam> defense,
                           double power) {
  Core::ArenaProfile profile;
  profile.PlayerId = LocalId;
  profile.ServerId = OfflineServer;
  profile.DisplayName = LocalName;
  profile.CommandCentre = services.CommandCenterLevel();
  profile.Attack = std::move(attack);
  profile.Defense = std::move(defense);
  profile.StrongestPower = power;
  authority->Publish(&profile);
}

void ArenaSession::RaiseRobotTier() {
  // The tier only rises. If the services now allow 3 but 5 was reached before, it stays 5.
  local.HighestRobotTier = std::max(local.HighestRobotTier, ArenaProfileAdapter::UnlockedRobotTier(services));
}

// The first Synchronize gives the engine the current teams before the match. The second one runs
// after the rewards because a rewarded tutorial can make the preparation captains due. The save
// comes last so that it follows all of these changes, and it runs for a refused match too.
Core::ArenaReply ArenaSession::Train(std::string_view requestId, bool tutorial) {
  Synchronize();
  Core::ArenaReply reply = authority->Practice(LocalId, requestId, tutorial);
  ReceiveRewards();
  Synchronize();
  services.SaveNow();
  return reply;
}

void ArenaSession::ReceiveRewards() {
  authority->FlushDeliveries(rewards.get());
  const ArenaActivity activity = authority->Activity(LocalId, receivedThrough);
  rewards->ReceiveActivity(activity, services.Mailbox());
  if (services.HasQuests()) {
    for (const Core::ArenaMatch& match : activity.Receipts) services.RecordArena(match, LocalId);
  }
  // The mark moves on even when there are no quests, so receipts passed over now are not asked for
  // again in this session. It is not part of the section: a new session starts again from 0.
  receivedThrough = std::max(receivedThrough, activity.LastSequence);
}

// Order matters: rewards are received and old match details pruned before the engine's state is
// copied, so the copy holds the result of both. The reward lists are then trimmed against the
// deliveries just captured.
const Core::ArenaLocalSave& ArenaSession::Capture() {
  Synchronize();
  ReceiveRewards();
  authority->PruneMatchDetails();
  authority->CaptureInto(local.Authority, captured);
  captured = true;
  rewards->RetainDeliveries(local.Authority.Deliveries);
  // A client working on the section's record in place returns that same object, and the addresses
  // match, so only a separate record is copied.
  if (remote && &remote->Connection() != &local.Connection) local.Connection = remote->Connection();
  return local;
}

}  // namespace QuarnHalvane::Arena
