#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/colony_expedition.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_request.h"
#include "core/save/frontier_ecology_state.h"
#include "core/save/shared_world_reply.h"
#include "core/save/test_world_state.h"
#include "core/save/wallet_save_data.h"

namespace QuarnHalvane::Frontier {
class FrontierEcology;
}

namespace QuarnHalvane::Testing {

// An in-process world server for the colony's link: it answers "state", "join" and
// "colony-link" for the accounts a test gives it, binds each account to the link profile that
// speaks for it, takes every order up once as an expedition carrying its digest, marches the
// fleets on its own settable clock, fights hunts and gathers fields through the frontier
// ecology, and refuses orders with the texts a real world server sends. Nothing runs by
// itself: the clock moves only when the test moves it.
class FakeWorldServer {
 public:
  static constexpr int64_t Start = 1'800'000'000;
  static constexpr int32_t StartingFlux = 500;
  // A colony's fleet travels this many cells a second at march speed 1.
  static constexpr double CellsPerSecond = 1.0;

  // The refusals of orders, as the world server words them.
  static constexpr const char* SlotBusyText = "Filo yuvası zaten görevde.";
  static constexpr const char* HuntGoneText = "Av hedefi artık burada değil.";
  static constexpr const char* NoFluxText = "Yeterli Flux yok.";
  static constexpr const char* ResourceGoneText = "Kaynak artık burada değil veya bu kaynağa erişimin yok.";
  static constexpr const char* UnsupportedText = "Bu görev türü bu dünyada desteklenmiyor.";
  // The refusals of recalls.
  static constexpr const char* RecallLateText = "Filo zaten dönüyor veya döndü.";
  static constexpr const char* RecallUnknownText = "Görev bulunamadı.";
  // Requests the server cannot read.
  static constexpr const char* BadRequestText = "Geçersiz istek.";

  struct Response {
    int Status = 200;
    std::string Body;
  };

  explicit FakeWorldServer(int64_t now = Start);
  ~FakeWorldServer();
  FakeWorldServer(const FakeWorldServer&) = delete;
  FakeWorldServer& operator=(const FakeWorldServer&) = delete;

  // An account the server knows by its bearer token, with its Flux as the server holds it.
  void AddAccount(std::string bearer, std::string player, int32_t flux = StartingFlux);
  // A spawn of the ecology (creatures are hunted, resource fields gathered); variant as in
  // the document's CreatureVariants208.
  void AddSpawn(Core::FrontierSpawn spawn, int32_t variant = 1);
  // A Metal field of `units` 40 cells south of the first colony the server places, lasting
  // twelve hours from the start.
  static Core::FrontierSpawn MetalField(std::string id, int64_t units);

  int64_t Now() const { return now; }
  // Moves the clock forward and settles every march up to it; an earlier time changes nothing.
  void SetNow(int64_t value);
  void Advance(int64_t seconds) { SetNow(now + seconds); }

  // One request, as the HTTPS endpoint "/shared-world/<operation>" answers it: 200 with the
  // reply, 401 for an unknown bearer, 400 with a JSON text for a body it cannot read, 404 for
  // another operation.
  Response Handle(std::string_view operation, std::string_view bearer, std::string_view body);
  // The typed forms of the same requests; none for an unknown bearer.
  std::optional<Core::ColonyLinkReply> ColonyLink(std::string_view bearer, const Core::ColonyLinkRequest& request);
  std::optional<Core::SharedWorldReply> State(std::string_view bearer, bool join);

  // What the server holds, for the test's checks.
  const Core::TestWorldState& World() const { return world; }
  const std::vector<Core::ColonyExpedition>& Expeditions() const { return world.Expeditions; }
  const Core::ColonyExpedition* ExpeditionOf(std::string_view orderId) const;
  const Core::FrontierEcologyState& Ecology() const;
  const Core::FluxSaveData* FluxOf(std::string_view player) const;
  // Every "colony-link" request that reached the server, in order.
  const std::vector<Core::ColonyLinkRequest>& LinkRequests() const { return linkRequests; }

  // The home requests of an unlinked colony: "hunt" sends every ready warship, "gather" the
  // given number of haulers, and "gather-preview" tells what a gathering would take. They act on
  // the ships the test gives the player's colony (Colony(player).Ready) and refuse with 400 and
  // a plain text, as the HUD shows it.
  static constexpr const char* HaulerUnit = "Unit_Hauler";
  static constexpr double HaulerCapacity = 100;
  static constexpr double GatherPerHour = 600;
  struct HomeCall {
    std::string operation;
    std::string body;
  };
  // The player's colony, placed as "join" places it.
  Core::TestColony& Colony(const std::string& player) { return ColonyOf(player); }
  // Every home request that reached the server, in order.
  const std::vector<HomeCall>& HomeCalls() const { return homeCalls; }

 private:
  struct Account {
    std::string player;
    Core::FluxSaveData flux;
  };

  const Account* AccountOf(std::string_view bearer) const;
  Core::TestColony& ColonyOf(const std::string& player);
  void TakeUp(Account& account, const std::string& profile, const Core::ColonyDispatch& order);
  std::optional<std::string> Refusal(const Account& account, const Core::ColonyDispatch& order) const;
  void AnswerRecall(const std::string& player, const std::string& profile, const Core::ColonyRecall& recall);
  Core::ColonyLinkReply ReplyFor(const std::string& player);
  void SettleTo(int64_t to);
  void Arrive(Core::ColonyExpedition& expedition, int64_t at);
  void Fight(Core::ColonyExpedition& expedition, int64_t at);
  void Return(Core::ColonyExpedition& expedition, int64_t from, std::string reason);
  void PickUpGatherers();
  int64_t TravelSeconds(const Core::ColonyExpedition& expedition) const;

  int64_t now;
  Core::TestWorldState world;
  std::unique_ptr<Frontier::FrontierEcology> ecology;
  std::map<std::string, Account, std::less<>> accounts;
  std::vector<Core::ColonyLinkRequest> linkRequests;

  Response Home(std::string_view bearer, std::string_view operation, std::string_view body);
  std::vector<HomeCall> homeCalls;
};

}  // namespace QuarnHalvane::Testing
