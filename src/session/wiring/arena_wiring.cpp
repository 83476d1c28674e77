#include "session/wiring/arena_wiring.h"

#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arena/arena_session.h"
#include "captains/captain_allocation_service.h"
#include "core/game_clock.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/production/production_system.h"
#include "engine/json/json_record.h"
#include "fleets/fleet_allocation_service.h"
#include "frontier/alliance_modifier_publisher.h"
#include "frontier/frontier_effects.h"
#include "server/arena_server_client.h"
#include "server/curl_web_transport.h"
#include "server/google_sign_in_146.h"
#include "server/i_fleet_edit_facts_183.h"
#include "server/settlement_commands_207.h"
#include "session/game_session.h"
#include "session/session_arena_port.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/wiring/colony_economy_session_port.h"
#include "session/wiring/quests_wiring.h"
#include "session/wiring/remote_client_session_port.h"
#include "session/wiring/server_economy_wiring.h"

namespace QuarnHalvane::Session {

namespace {

// The HTTPS transport, made by the first request: a client that is never configured (the
// desktop game's) starts no transfer thread.
class LazyWebTransport final : public Server::IWebTransport {
 public:
  std::unique_ptr<Server::WebOperation> Send(Server::WebRequest request) override {
    if (!transport) transport = std::make_unique<Server::CurlWebTransport>();
    return transport->Send(std::move(request));
  }

 private:
  std::unique_ptr<Server::CurlWebTransport> transport;
};

// The live fleet and captains as a fleet-editing colony command snapshots them.
class FleetEditFacts final : public Server::IFleetEditFacts183 {
 public:
  explicit FleetEditFacts(SessionServices& s) : s(s) {}
  std::optional<Engine::Json::Value> Slot(int64_t index) const override {
    if (!s.fleetAllocation || index < 0 || index > INT32_MAX) return std::nullopt;
    const Core::FleetSlotSaveData* slot = std::as_const(*s.fleetAllocation).Slot(static_cast<int32_t>(index));
    if (!slot) return std::nullopt;
    return Engine::Json::ToJson(*slot, Engine::Json::Profile::Server);
  }
  bool OwnsCaptain(std::string_view captainId) const override {
    if (!s.captains) return false;
    for (const Core::CaptainSaveData& captain : s.captains->Owned)
      if (captain.CaptainId == captainId) return true;
    return false;
  }
  std::vector<std::string> ActiveRoster() const override {
    return s.captains ? s.captains->ActiveRoster : std::vector<std::string>();
  }
  bool CaptainFree(std::string_view captainId) const override {
    return !s.captainAllocation || s.captainAllocation->IsFree(captainId);
  }

 private:
  SessionServices& s;
};

// The arena session with the ports it reaches the session through and the server client's
// transport, all of which outlive it.
struct ArenaSeat {
  explicit ArenaSeat(SessionServices& s, std::optional<ArenaLocalSave> saved)
      : port(s), remotePort(s, port), fleetFacts(s), session(port, std::move(saved), Factory(s)) {}

  // A test's own client, else the game's over the saved connection record; without address
  // and token that client stays unconfigured and sends nothing.
  Arena::ArenaSession::RemoteFactory Factory(SessionServices& s) {
    if (s.arenaRemoteFactory) return s.arenaRemoteFactory;
    // The client keeps a copy of the record, which the arena session takes back at every capture.
    return [this, &s](Core::ArenaConnection& saved) -> std::unique_ptr<Server::ArenaRemoteClient> {
      auto client = std::make_unique<Server::ArenaServerClient>(remotePort, saved, transport);
      client->Hooks().Settlement = &Server::SettlementCommands207::Instance();
      client->Hooks().StageAccountSwitch = [&s](std::string_view url, const Server::AccountLoginReply& login,
                                                const Core::ArenaRemoteView& view) {
        if (!s.stageAccountSwitch) throw std::logic_error("This colony cannot switch account.");
        s.stageAccountSwitch(url, login, view);
      };
      client->Hooks().ClearGoogleSignIn146 = &Server::GoogleSignIn146::Clear;
      client->Hooks().StageServerEntry208 = [&s](const Core::ArenaRemoteView& view) {
        return s.stageServerEntry208 && s.stageServerEntry208(view);
      };
      client->Hooks().CaptureLocalProgress = [&s] {
        return ServerEconomyWiring::SavedServerDocument(s, ServerEconomyWiring::SaveFailure::Raise);
      };
      client->Hooks().TryApplyColonyEconomy = [&s, own = client.get()](const Core::ArenaRemoteView& view,
                                                                       bool acceptedWorldSave) {
        return MergeServerWorld(s, own->Connection(), view, acceptedWorldSave);
      };
      client->Hooks().ApplyServerColonyQuests = [&s](const Core::QuestProgressSave& quests) {
        QuestsWiring::ApplyServerColonyQuests(s, quests);
      };
      // The alliance's technologies after every reply that carries the alliance economy.
      client->Hooks().PublishAllianceModifiers = [&s](const Core::AllianceEconomyView& economy) {
        if (s.productionSystem)
          Frontier::AllianceModifierPublisher::Publish(s.productionSystem->ModifierService(), &economy.Levels);
      };
      // The frontier's rows the server grants this player, in place of every earlier one.
      client->Hooks().PublishFrontierEffects = [&s](const Core::AllianceEconomyView& economy) {
        if (s.productionSystem)
          Frontier::FrontierEffects::Publish(s.productionSystem->ModifierService(),
                                             Core::ProductionModifierSaveData::ToModifiers(economy.FrontierModifiers));
      };
      client->FillCommandHooks207(&fleetFacts);
      // The session's world as the server reads it, saved first.
      client->SetWorldCapture207(
          [&s] { return ServerEconomyWiring::SavedServerDocument(s, ServerEconomyWiring::SaveFailure::Continue); });
      client->SetGameClock140([&s] { return s.clock->Now(); });
      return client;
    };
  }

  SessionArenaPort port;
  RemoteClientSessionPort remotePort;
  LazyWebTransport transport;
  FleetEditFacts fleetFacts;
  Arena::ArenaSession session;
};

const SessionSlot<ArenaSeat> ArenaSlot;

void Seat(SessionServices& s, std::optional<ArenaLocalSave> saved) {
  ArenaSlot.Fill(s.slots, std::make_unique<ArenaSeat>(s, std::move(saved)));
}

}  // namespace

Arena::ArenaSession* ArenaOf(const SessionServices& s) {
  ArenaSeat* seat = ArenaSlot.Get(s.slots);
  return seat != nullptr ? &seat->session : nullptr;
}

Arena::ArenaSession* ArenaOf(const GameSession& session) {
  ArenaSeat* seat = ArenaSlot.Get(session.Slots());
  return seat != nullptr ? &seat->session : nullptr;
}

void ArenaWiring::Restore(SessionServices& s, const GameSaveData& data) { Seat(s, data.Arena); }

void ArenaWiring::StartNew(SessionServices& s) { Seat(s, std::nullopt); }

void ArenaWiring::CarryConnection(SessionServices& s) {
  if (!s.carriedConnection) return;
  const std::unique_ptr<ArenaConnection> old = std::move(s.carriedConnection);
  ArenaLocalSave section;
  ArenaConnection& connection = section.Connection;
  connection.Url = old->Url;
  connection.PlayerId = old->PlayerId;
  connection.ProtectedBearer = old->ProtectedBearer;
  connection.ProtectedDeletionReceipt = old->ProtectedDeletionReceipt;
  connection.DeletionState = old->DeletionState;
  connection.ColonyEconomy = old->ColonyEconomy;
  Seat(s, std::move(section));
}

void ArenaWiring::Save(SessionServices& s, GameSaveData& data) {
  Arena::ArenaSession* arena = ArenaOf(s);
  if (arena == nullptr) return;
  data.Arena = arena->Capture();
  // Capture may grant the arena's preparation captains, and the roster's row came before it.
  if (s.captains) data.Captains = *s.captains;
}

}  // namespace QuarnHalvane::Session
