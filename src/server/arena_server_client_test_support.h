#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/save/arena_secrets_port.h"
#include "core/save/fleet_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/task_pool.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_world_transfer_140.h"
#include "server/i_remote_client_session.h"
#include "server/i_settlement_commands_207.h"
#include "server/web_request.h"
#include "testing/frame_driver.h"
#include "testing/scripted_web_transport.h"

namespace QuarnHalvane::Testing {

// Secrets "protected" by a marker, so that a test can read what the record keeps.
class MarkedSecrets final : public Core::ArenaSecretsPort {
 public:
  std::optional<std::string> Protect(std::string_view secret) const override { return "sealed:" + std::string(secret); }
  std::optional<std::string> Unprotect(std::string_view text) const override {
    if (!text.starts_with("sealed:")) return std::nullopt;
    return std::string(text.substr(7));
  }
};

// The session as the client sees it: saves counted (and what each save would have written),
// the colony link's flags and the buildings set by the test.
class FakeRemoteSession final : public Server::IRemoteClientSession {
 public:
  const Server::ArenaConnection* connection = nullptr;  // read at each save
  struct SavedState {
    std::optional<Engine::Json::Value> PendingColony;
    std::string PendingColonyOperation;
    std::size_t RequestsSent = 0;
  };
  std::vector<SavedState> saves;
  std::function<std::size_t()> requestsSent;
  // Decides each save's outcome; none saves.
  std::function<SaveResult()> onSave;
  bool saveBlocked = false;
  std::string blockedReason = "Kayıt engellendi.";
  bool linkBusy = false;
  std::optional<std::string> profile;
  std::optional<std::string> account;
  std::map<std::string, BuildingState> buildings;
  std::map<std::string, Core::QuestEvent> events;
  int histories = 0;
  int catalogues = 0;
  std::vector<Engine::Json::Value> convoyEconomies;

  SaveResult SaveNow() override {
    if (saveBlocked) return SaveResult::Blocked;
    const SaveResult result = onSave ? onSave() : SaveResult::Saved;
    if (result == SaveResult::Saved && connection)
      saves.push_back(
          {connection->PendingColony, connection->PendingColonyOperation, requestsSent ? requestsSent() : 0});
    return result;
  }
  bool IsSaveBlocked() const override { return saveBlocked; }
  std::string SaveBlockedReason() const override { return blockedReason; }
  void AcceptCrateCatalog(const Core::CrateCatalogState179&) override { ++catalogues; }
  void AddQuestEvent(const std::string& key, const Core::QuestEvent& event) override { events.try_emplace(key, event); }
  void ReceiveRemoteHistory(const std::map<int64_t, std::vector<Core::ArenaStanding>>&, const std::string&) override {
    ++histories;
  }
  void ApplyConvoyEconomy(const Engine::Json::Value& merged) override { convoyEconomies.push_back(merged); }
  bool ColonyLinkNetworkBusy() const override { return linkBusy; }
  std::optional<std::string> LinkedProfile() const override { return profile; }
  std::optional<std::string> LinkedAccount() const override { return account; }
  std::optional<BuildingState> FindBuilding(std::string_view id) const override {
    const auto found = buildings.find(std::string(id));
    return found == buildings.end() ? std::nullopt : std::optional<BuildingState>(found->second);
  }
  bool EnglishTexts() const override { return false; }

  // The colony behind the appliers: a stock by resource id, a wallet, running jobs by key with
  // their remaining seconds, and what the server's unit lanes and the convoy reload received.
  bool ready = true;
  std::map<std::string, double> stock;
  int64_t velix = 0;
  // Spending fails after the check passed (a stock changed in between).
  bool spendFails = false;
  std::map<std::string, int64_t> jobs;
  std::vector<std::pair<std::string, int64_t>> helped;
  std::vector<std::vector<Core::ProductionLaneSaveData>> militaryLanes;
  std::vector<std::vector<Core::UnitInventoryEntry>> militaryDeliveries;
  std::optional<Engine::Json::Value> local;
  int captures = 0;

  bool Ready() const override { return ready; }
  bool CanAfford(const Payment& payment) const override {
    for (const auto& [id, amount] : payment.Resources) {
      const auto held = stock.find(id);
      if (held == stock.end() || held->second < amount) return false;
    }
    return payment.Velix < 1 || velix >= payment.Velix;
  }
  bool TrySpend(const Payment& payment) override {
    if (spendFails || !CanAfford(payment)) return false;
    for (const auto& [id, amount] : payment.Resources) stock[id] -= amount;
    velix -= payment.Velix;
    return true;
  }
  std::vector<Economy::ArenaSpeedupJob> AvailableSpeedups() override {
    std::vector<Economy::ArenaSpeedupJob> list = speedupJobs;
    for (const auto& [key, remaining] : jobs) {
      if (remaining <= 0) continue;
      Economy::ArenaSpeedupJob job;
      job.Id = key;
      job.RemainingSeconds = [this, key] { return jobs[key]; };
      job.Apply = [this, key](int64_t seconds) {
        if (seconds < 1) return false;
        helped.emplace_back(key, seconds);
        jobs[key] = std::max<int64_t>(0, jobs[key] - seconds);
        return true;
      };
      list.push_back(std::move(job));
    }
    return list;
  }
  void ApplyServerMilitary(std::span<const Core::ProductionLaneSaveData> lanes,
                           std::span<const Core::UnitInventoryEntry> deliveries) override {
    militaryLanes.emplace_back(lanes.begin(), lanes.end());
    militaryDeliveries.emplace_back(deliveries.begin(), deliveries.end());
  }
  std::optional<Engine::Json::Value> CaptureForAccountMigration() override {
    ++captures;
    return local;
  }
  // The colony as the item uses and the PvP staging see it.
  std::optional<int32_t> flux;
  int fluxSettles = 0;
  std::vector<Economy::ArenaSpeedupJob> speedupJobs;
  struct Staged {
    std::string Json;
    int64_t Revision = 0;
    std::optional<Engine::Json::Value> Checkpoint;
    bool ResolvePvp = false;
    bool FreshColony = true;
  };
  std::vector<Staged> staged;
  bool stageRefuses = false;

  std::optional<int32_t> SettledFlux() override {
    ++fluxSettles;
    return flux;
  }
  void RefundFlux(int32_t amount) override {
    if (flux && amount > 0) flux = std::min(*flux + amount, 2000);
  }
  bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                       bool resolvePvp, bool freshColony) override {
    if (stageRefuses) return false;
    staged.push_back({json, revision, checkpoint ? std::optional<Engine::Json::Value>(*checkpoint) : std::nullopt,
                      resolvePvp, freshColony});
    return true;
  }
};

class RoutineOwner final : public Engine::Behaviour {};

// A client over the scripted transport and a fake session, signed in as "p1" at
// https://game.example, with the frames driven by the test.
struct ClientFixture {
  static constexpr const char* Player = "p1";
  static constexpr const char* Encounter = "X-Quarn-Resource-Encounter";

  MarkedSecrets secrets;
  FrameDriver frames;
  ScriptedWebTransport transport;
  FakeRemoteSession session;
  std::unique_ptr<Server::ArenaServerClient> client;
  Engine::GameObject* object = nullptr;
  RoutineOwner* owner = nullptr;

  explicit ClientFixture(std::function<void(Server::ArenaConnection&)> prepare = {}) {
    Core::ArenaSecretsPort::Install(&secrets);
    Server::ArenaConnection record;
    record.Url = "https://game.example/";
    record.PlayerId = Player;
    record.SetBearer("tok");
    if (prepare) prepare(record);
    client = std::make_unique<Server::ArenaServerClient>(session, std::move(record), transport);
    session.connection = &client->Connection();
    session.requestsSent = [this] { return transport.Requests().size(); };
    object = Engine::GameObject::Create("Screen");
    owner = object->AddComponent<RoutineOwner>();
  }
  ~ClientFixture() {
    // Routines still running end before the client they belong to.
    DestroyOwner();
    frames.Step(0.1);
    client.reset();
    Core::ArenaSecretsPort::Install(nullptr);
  }

  void Run(Engine::Routine routine) { owner->StartRoutine(std::move(routine)); }
  // The screen that started the routines goes away; they are destroyed at the frame's end.
  void DestroyOwner() {
    if (object) Engine::Object::Destroy(std::exchange(object, nullptr));
    owner = nullptr;
  }
  // Frames until the worker's decodes are seen: each frame first lets the workers finish.
  void Settle(int count = 6) {
    for (int i = 0; i < count; ++i) {
      frames.GetRuntime().Tasks().WaitIdle();
      frames.Step(0.1);
    }
  }

  // The members every accepted view carries, and the test's own.
  static Engine::Json::Object ViewObject(std::string player = Player) {
    Engine::Json::Object view;
    view.Set("PlayerId", std::move(player));
    view.Set("Quests", Engine::Json::Object());
    view.Set("PendingUses", Engine::Json::Array());
    view.Set("History", Engine::Json::Object());
    return view;
  }
  static Server::WebResponse Ok(const Engine::Json::Object& view, std::vector<Server::WebHeader> headers = {}) {
    headers.push_back({Encounter, "1"});
    return ScriptedWebTransport::Reply(200, Engine::Json::WriteCompact(Engine::Json::Value(view)), std::move(headers));
  }
  static Server::WebResponse Ok() { return Ok(ViewObject()); }
  static Server::WebResponse Status(int64_t status, std::string body = {}) {
    return ScriptedWebTransport::Reply(status, std::move(body), {{Encounter, "1"}});
  }
  // A view carrying a whole world with its right hash.
  static Engine::Json::Object WithWorld(Engine::Json::Object view, std::string world) {
    view.Set("WorldHash", *Server::ArenaWorldTransfer140::Hash(world));
    view.Set("WorldJson", std::move(world));
    return view;
  }

  const ScriptedWebTransport::Sent& Request(std::size_t index) const { return transport.Requests().at(index); }
  static const std::string* Header(const ScriptedWebTransport::Sent& sent, std::string_view name) {
    for (const Server::WebHeader& header : sent.Headers)
      if (header.Name == name) return &header.Value;
    return nullptr;
  }
  static std::string Operation(const ScriptedWebTransport::Sent& sent) {
    return sent.Url.substr(sent.Url.rfind('/') + 1);
  }
  static Engine::Json::Value Body(const ScriptedWebTransport::Sent& sent) {
    return Engine::Json::Parse(sent.Body).Value;
  }
  std::vector<std::string> Operations() const {
    std::vector<std::string> names;
    for (const auto& sent : transport.Requests()) names.push_back(Operation(sent));
    return names;
  }
};

// Knows the three settlement routes and checks nothing: the body is the request with the
// command's identity, so the pipeline's own steps can be seen alone.
class SettlementRoutes final : public Server::ISettlementCommands207 {
 public:
  std::optional<std::string> Route(std::string_view stored) const override {
    if (stored.empty() || stored == "colony") return std::string("colony");
    if (IsOperation(stored)) return std::string(stored);
    return std::nullopt;
  }
  bool IsOperation(std::string_view operation) const override {
    return operation == "ark" || operation == "shipment" || operation == "salvage";
  }
  std::optional<std::string> CompatibilityError(const Engine::Json::Value*, std::string_view) const override {
    return std::nullopt;
  }
  Prepared Prepare(std::string_view, const std::optional<std::string>& action, const Engine::Json::Object& requested,
                   const Engine::Json::Value*, int64_t revision, const std::string& requestId) const override {
    Prepared prepared{std::nullopt, requested};
    prepared.Body.Set("action", action.value_or(""));
    prepared.Body.Set("requestId", requestId);
    prepared.Body.Set("revision", revision);
    return prepared;
  }
};

}  // namespace QuarnHalvane::Testing
