#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/deterministic_random.h"
#include "server/arena_remote_client.h"
#include "server/arena_remote_hooks.h"
#include "server/committee_view_proof_207.h"
#include "server/i_request_scope_207.h"
#include "server/shared_world_session_207.h"

namespace QuarnHalvane::Server {

class IFleetEditFacts183;
class IRemoteClientSession;
class IWebTransport;
class RequestIdentity207;
class RequestLease207;
class WebOperation;

// The game's client of its game server. Every "/arena/" operation passes SendCore: it decides
// whether the operation may go at all (busy flags, pending commands, address policy, scope),
// sends it, decodes the reply on a worker, applies the view on the main thread in a fixed order,
// confirms this device's item uses, saves and calls back once. Colony commands are stored in
// the connection record and saved before they leave, and re-sent under their first request id
// until the reply has been merged or the server rejected them.
//
// Main thread only; routines advance one step per frame while they wait. A routine destroyed
// early (its owner gone, the engine stopped) releases its request and its busy flags.
class ArenaServerClient final : public ArenaRemoteClient, public IRequestScope207 {
 public:
  static constexpr std::string_view RequestScopeError207 =
      "Hesap, sunucu veya ekran değişti; eski yanıt uygulanmadı. Bekleyen işlem korundu.";
  static constexpr std::string_view SyncProtocol = "140";
  static constexpr double TransportWaitSeconds = 25;

  // None for `saved` starts a new connection record. Session and transport outlive the client.
  ArenaServerClient(IRemoteClientSession& session, std::optional<ArenaConnection> saved, IWebTransport& transport);
  ~ArenaServerClient() override;

  ArenaRemoteHooks& Hooks() { return hooks; }

  bool Configured() const override;
  bool Busy() const override;
  bool BackgroundRefresh() const override { return backgroundRefresh; }
  bool ColonyCommandBusy() const override { return colonyCommandBusy; }
  bool CaptainCommandBusy() const override { return captainCommandBusy; }
  bool CanStartBackground() const override;
  bool HasPendingPvp() const override { return connection.PendingPvp.has_value(); }
  bool CanUploadWorld() const;
  const std::optional<std::string>& Error() const override { return error; }
  const ArenaRemoteView* View() const override;
  const ArenaConnection& Connection() const override { return connection; }
  ArenaConnection& Connection() { return connection; }
  const std::optional<std::string>& LastColonyRequestId() const { return lastColonyRequestId; }
  double ViewReceivedAt() const { return viewReceivedAt; }
  bool ReceivedAllianceRights() const { return receivedAllianceRights; }

  // Held by the background poll and the world upload for the whole of their work.
  void SetBackgroundRefresh(bool value) { backgroundRefresh = value; }
  void SetWorldUploadBusy(bool value) { worldUploadBusy = value; }

  Engine::Routine Send(std::string operation, Engine::Json::Value payload, std::function<void()> finished,
                       std::shared_ptr<const ClientRequestCancellation207> owner = nullptr) override;
  Engine::Routine ColonyCommand(std::string action, Engine::Json::Value values, std::function<void()> finished,
                                std::string operation, std::function<bool()> intentStillCurrent) override;
  // Re-sends the stored colony command, if any, to its own route (no action of its own).
  Engine::Routine ResendColonyCommand(std::function<void()> finished);

  // The colony command itself; none for `action` re-sends what is stored.
  Engine::Routine ColonyCommandOwned207(std::optional<std::string> action, Engine::Json::Value values,
                                        std::function<void()> finished, std::string operation,
                                        std::function<bool()> intentStillCurrent);
  // Runs a command routine to its end; a throw leaves a text in Error (the one it had, else the
  // generic one) and passes on.
  Engine::Routine FinishCommand207(Engine::Routine root);
  static constexpr std::string_view CommandFailedText = "İşlem tamamlanamadı; bekleyen kayıt korundu.";

  // The player's text for a failed exchange.
  static std::string FailureMessage(const WebOperation& finished);

  RequestSituation207 Situation() const override;

  // World upload. The session's world for the server (its server document, saved first) and
  // the game clock's UTC seconds; until set the upload has no world and the clock is the
  // device's.
  void SetWorldCapture207(std::function<Engine::Json::Value()> capture) { worldCapture207 = std::move(capture); }
  void SetGameClock140(std::function<int64_t()> now) { gameClock140 = std::move(now); }
  // Fills the upload, collection and production hooks with this client's own routines, and the
  // fleet edit state when `fleet` is given (it outlives the client).
  void FillCommandHooks207(const IFleetEditFacts183* fleet);
  static constexpr std::string_view UploadFailedText = "Kayıt tamamlanamadı; bekleyen işlem korundu.";
  static constexpr std::string_view CompleteFailedText = "Kayıt tamamlanamadı; bekleyen işlem aynı kimlikle korunuyor.";
  static constexpr std::string_view OtherDeviceText = "Diğer cihazdaki kaydı açarak devam edin.";
  bool WorldUploadBusy() const { return worldUploadBusy; }
  Engine::Routine UploadWorld(std::function<void()> finished);
  Engine::Routine UploadWorldCore(std::function<void()> finished, bool colonyOwner);
  void CompletePendingWorldSave207();
  // "world" for a screen, dropped when `owner` is cancelled; a null owner is an ArgumentError.
  Engine::Routine ReadWorldForScreen207(std::shared_ptr<const ClientRequestCancellation207> owner,
                                        std::function<void()> finished);

  // Background polling on the engine's real time since start-up.
  Engine::Routine RefreshColony(std::function<void()> finished);
  bool PollDue140() const;
  double NextPoll140() const { return nextPoll140; }
  int PollFailures140() const { return pollFailures140; }
  void SeedPollRandom140(int32_t seed) { pollRandom140 = Engine::DeterministicRandom(seed); }
  int64_t EstimatedServerNow() const;
  bool HasFreshAllianceRights() const;

  // Colony command preflights.
  bool CanCollectWithoutUpload();
  const std::string& LastCollectionPreflight() const { return lastCollectionPreflight; }
  static bool PrepareProductionIntent208(Engine::Json::Object* intent, int32_t capability, bool english,
                                         std::string& error);
  std::optional<Engine::Json::Value> FleetEditState183(std::string_view action,
                                                       const Engine::Json::Object& input) const;

 protected:
  Engine::Routine Post(std::string operation, Engine::Json::Value payload) override;

 private:
  struct Flag;
  struct TransportHold;

  Engine::Routine SendCore(std::string operation, Engine::Json::Value payload, std::function<void()> finished,
                           bool colonyOwner, std::shared_ptr<const ClientRequestCancellation207> owner);
  // The reply's view accepted and applied in order, this device's item uses confirmed; a stale
  // end releases the transport, which tells the caller to end at once.
  Engine::Routine ApplyView(ArenaRemoteView next, const std::string& operation,
                            const SharedWorldSession207& requestSession, bool integration, const RequestLease207& lease,
                            const std::shared_ptr<const RequestIdentity207>& identity, TransportHold& hold,
                            std::function<void()> stale);
  Engine::Routine UploadFirst(bool core);
  // The merge of the current view for a colony command: the pipeline's own outcome for this
  // view when it merged it, so that no view is merged twice.
  bool MergeCurrentView();
  // The route a stored command goes to; none when it is unknown.
  std::optional<std::string> StoredRoute() const;
  bool IsSettlementOperation(std::string_view operation) const;
  // Whether the operation is refused by a pending command; the refusal text.
  std::optional<std::string_view> PendingGate(std::string_view operation) const;
  void ClearRejected(std::string_view operation, const Engine::Json::Value& payload);
  // Saves; a conflict ends the routine that asked (it passes as an exception).
  void Save();
  bool ScopeHolds(const SharedWorldSession207& captured) const;
  SharedWorldSession207 CaptureSession() const;
  double Now() const;

  IRemoteClientSession& session;
  IWebTransport& transport;
  ArenaRemoteHooks hooks;
  ArenaConnection connection;
  std::optional<std::string> error;

  bool transportBusy = false;
  bool colonyCommandBusy = false;
  bool captainCommandBusy = false;
  bool allianceCommandBusy = false;
  bool worldUploadBusy = false;
  bool miniStartBusy207 = false;
  bool backgroundRefresh = false;

  double viewReceivedAt = 0;
  bool receivedAllianceRights = false;
  std::optional<std::string> clientSample140;
  double colonyQueue140 = 0;
  double lastInteraction140 = 0;
  int64_t requestEpoch207 = 0;
  std::optional<SharedWorldSession207> sharedSession207;
  CommitteeViewProof207 committeeProof207;
  std::shared_ptr<const Core::CommitteeRemoteView> viewCommittee;
  std::optional<std::string> lastColonyRequestId;

  std::function<Engine::Json::Value()> worldCapture207;
  std::function<int64_t()> gameClock140;
  const IFleetEditFacts183* fleetFacts183 = nullptr;
  std::shared_ptr<const int> worldUploadOwner207;
  double nextPoll140 = 0;
  int pollFailures140 = 0;
  Engine::DeterministicRandom pollRandom140{0};  // seeded from the clock when built
  std::string lastCollectionPreflight;
  Engine::Json::Value BuildWorldSaveBody() const;
  void SchedulePoll140();

  // Counts the views accepted, so that a merge outcome names the view it belongs to.
  uint64_t viewSerial = 0;
  struct MergeRecord {
    uint64_t ViewSerial = 0;
    ColonyMergeOutcome Outcome;
  };
  std::optional<MergeRecord> lastMerge;

  // What Situation hands out views of.
  mutable std::optional<std::string> situationBearer;
  mutable std::optional<std::string> situationProfile;
  mutable std::optional<std::string> situationAccount;
};

}  // namespace QuarnHalvane::Server
