#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_reward_receiver.h"
#include "core/save/arena_local_save.h"
#include "core/save/arena_match.h"

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
}  // namespace QuarnHalvane::Server

namespace QuarnHalvane::Testing {
struct ServerColonyEconomySeam;
}  // namespace QuarnHalvane::Testing

namespace QuarnHalvane::Arena {

class IArenaSessionServices;

// The arena inside the colony game: the local rules engine run for "player:local", its reward
// inventory and the server client, over the arena section of the save, which it owns. It turns
// the two saved formations into the local player's profile. Main thread only; the engine keeps
// its own lock.
//
// The engine works on its own copy of the saved state, so the section's "Authority" is stale
// until Capture; the reward inventory works on the section's "Rewards" in place. The server
// client is made over the section's connection record, which it may keep working on in place;
// a client that keeps a record of its own has it copied back at every Capture.
class ArenaSession {
 public:
  using Slots = Core::ArenaLocalSave::FormationSlotList;
  // Makes the server client over the saved connection record, which outlives the client; none
  // while the game has none.
  using RemoteFactory = std::function<std::unique_ptr<Server::ArenaRemoteClient>(Core::ArenaConnection&)>;

  static constexpr const char* LocalId = ArenaAuthority::LocalPlayer;
  static constexpr const char* OfflineServer = "offline-training";
  static constexpr const char* LocalName = "Oyuncu";
  static constexpr const char* FiveSlotsRequired = "Beş mevzi gerekir";

  // `saved` is the section to continue from, none for the defaults. A saved engine state the
  // engine refuses is set aside with a warning, and the engine starts empty.
  ArenaSession(IArenaSessionServices& services, std::optional<Core::ArenaLocalSave> saved,
               const RemoteFactory& makeRemote = {});
  ~ArenaSession();
  ArenaSession(const ArenaSession&) = delete;
  ArenaSession& operator=(const ArenaSession&) = delete;

  ArenaAuthority& Authority() { return *authority; }
  ArenaRewardReceiver& Rewards() { return *rewards; }
  const ArenaRewardReceiver& Rewards() const { return *rewards; }
  // None while the game has no server client.
  Server::ArenaRemoteClient* Remote() const { return remote.get(); }
  // The last profile build's refusal; none after a success.
  const std::optional<std::string>& ProfileProblem() const { return profileProblem; }

  bool HasRankedServer() const;
  // The roster's captains the game data knows.
  int32_t OwnedCaptains() const;
  int32_t RobotTier() const { return local.HighestRobotTier; }
  bool ReducedAnimation() const { return local.ReducedAnimation; }
  void SetReducedAnimation(bool value) { local.ReducedAnimation = value; }

  // A copy of the five slots of one side.
  Slots Formation(bool defense) const;
  // Stores a formation and publishes the profile; returns the refusal, with nothing stored:
  // FiveSlotsRequired, or the squad build's text. The robot tier is raised before the build,
  // so it stands after a refusal too.
  std::optional<std::string> SaveFormation(const Slots& slots, bool defense);
  // Grants the preparation captains when due and publishes the local profile; a squad build's
  // refusal is kept in ProfileProblem, and a profile without teams is published.
  void Synchronize();
  // One practice match, its rewards received and the game saved; the engine's reply, whose
  // refusal the caller shows.
  Core::ArenaReply Train(std::string_view requestId, bool tutorial);
  // What the engine has produced moves into the colony: deliveries, participation, weekly mails
  // and the quests' arena facts.
  void ReceiveRewards();
  // The section, brought up to date for saving: full matches past their keeping slimmed, the
  // engine's state captured, the reward lists held to their bounds. The same object each time.
  const Core::ArenaLocalSave& Capture();

 private:
  friend struct Testing::ServerColonyEconomySeam;
  void Publish(std::optional<Core::ArenaTeam> attack, std::optional<Core::ArenaTeam> defense, double power);
  void RaiseRobotTier();

  IArenaSessionServices& services;
  Core::ArenaLocalSave local;
  std::unique_ptr<ArenaAuthority> authority;
  std::unique_ptr<ArenaRewardReceiver> rewards;
  std::unique_ptr<Server::ArenaRemoteClient> remote;
  std::optional<std::string> profileProblem;
  // The section's engine state is a capture of this engine (not the state it was loaded with).
  bool captured = false;
  // The engine's match sequence up to which the receipts have been received.
  int64_t receivedThrough = 0;
};

}  // namespace QuarnHalvane::Arena
