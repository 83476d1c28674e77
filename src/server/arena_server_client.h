#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/deterministic_random.h"
#include "server/account_login_reply.h"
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
struct WebRequest;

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
  bool AllianceCommandBusy() const { return allianceCommandBusy; }
  bool CanStartBackground() const override;
  bool HasPendingPvp() const override { return connection.PendingPvp.has_value(); }
  bool CanUploadWorld() const;
  const std::optional<std::string>& Error() const override { return error; }
  const ArenaRemoteView* View() const override;
  const ArenaConnection& Connection() const override { return connection; }
  ArenaConnection& Connection() { return connection; }
  const std::optional<std::string>& LastColonyRequestId() const override { return lastColonyRequestId; }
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

  // An alliance action to "alliance", stored before it leaves once a "view" read has been
  // applied and the world uploaded; a stored one is re-sent in its place. "view" itself is one
  // unstored read. Cleared once its reply applies.
  Engine::Routine AllianceCommand(std::string action, Engine::Json::Value values, std::function<void()> finished);
  Engine::Routine AllianceCommandOwned207(std::string action, Engine::Json::Value values,
                                          std::function<void()> finished);
  Engine::Routine AllianceCommandCore194(std::string action, Engine::Json::Value values);
  // A weekly committee action, acknowledged only by a new verified committee view of the same
  // account; "view" is an unstored read.
  Engine::Routine CommitteeCommand(std::string action, Engine::Json::Value values, std::function<void()> finished);
  // Clears the stored committee command when `payload` is that command.
  void RejectCommittee207(const Engine::Json::Value& payload);
  // The committee view on screen was confirmed by a verified reply of the current identity.
  bool HasVerifiedCommittee207() const;
  // A captain development step; none for `payload` re-sends the stored one. Cleared once its
  // reply applies.
  Engine::Routine DevelopCaptain(std::optional<Engine::Json::Value> payload, std::function<void()> finished);
  Engine::Routine DevelopCaptainOwned207(std::optional<Engine::Json::Value> payload, std::function<void()> finished);
  Engine::Routine DevelopCaptainCore182(std::optional<Engine::Json::Value> payload);
  // An operator switch, sent on "colony" without colony ownership; none for `action` re-sends the
  // stored one. Refused silently while anything is busy.
  Engine::Routine OperatorCommand(std::optional<std::string> action, bool enabled, std::function<void()> finished);

  // The appliers of those replies (AllianceWorldApply207) over this client's state.
  bool TryApplyAllianceWorld();
  bool TryApplyMilitaryProduction(const Engine::Json::Object& before, const Engine::Json::Object& after);
  bool TryApplyCaptainDevelopment();

  // The player's text for a failed exchange.
  static std::string FailureMessage(const WebOperation& finished);

  // Server-held items, offers and signal missions. Each command is stored with its request id
  // and saved before it leaves, and re-sent as stored until a reply acknowledges it.
  static constexpr std::string_view UnsupportedCommandText = "Koloni işlemi desteklenmiyor.";
  // Receipts of delivered uses kept beyond those the latest view still lists as pending.
  static constexpr std::size_t AppliedUsesKept = 1024;
  // The view's count of the item; 0 without a view or entry, and for a negative count.
  int64_t Count(std::string_view item) const;
  // `requestId` is the caller's new id; `target` a speed-up target key or "flux".
  Engine::Routine Use(std::string requestId, std::string item, std::string target,
                      std::function<void()> finished) override;
  // Applies one delivered use to the colony; whether it took effect. Never throws.
  bool ApplyItem(const Core::ArenaItemUse& use);
  // A stored acceptance is re-sent as it is, whatever offer is given now.
  Engine::Routine Accept(std::string offer, std::function<void()> finished);
  // `operation` none is "signal-dispatch"; `mission` and `rally` none go as JSON null.
  Engine::Routine DispatchSignal(std::optional<std::string> mission, int32_t slot, int32_t route,
                                 std::function<void()> finished, std::optional<std::string> operation = std::nullopt,
                                 std::optional<std::string> rally = std::nullopt);

  // Colony attacks and recalls, stored until a reply whose world has been applied, and the
  // world the server changed by PvP staged as the next session's save.
  static constexpr std::string_view PvpProtocolText = "Saldırı bağlantısı için sunucu güncellemesi gerekiyor.";
  static constexpr std::string_view PvpChangedText =
      "Koloni kaydı başka bir işlemle değişmiş. Hesap ekranında iki kaydı kontrol et.";
  static constexpr std::string_view PvpStageFailedText = "Koloni eşitlemesi tamamlanamadı. Yerel kayıt korundu.";
  Engine::Routine DispatchPvp(std::string target, int32_t slot, std::function<void()> finished);
  // A recall carries no request id: repeating it is the server's to make safe.
  Engine::Routine RecallPvp(std::string mission, std::function<void()> finished);
  // Re-sends the stored command; without one it refuses.
  Engine::Routine RetryPvp(std::function<void()> finished);
  // `intent` is the body (an object) without "revision" and "operation", null for none; a stored
  // command is sent in its place.
  Engine::Routine PvpCommand(std::optional<std::string> operation, Engine::Json::Value intent,
                             std::function<void()> finished);
  // The last error stands in front of a PvP change that staging could apply.
  bool HasPvpConflict() const;
  // True only when a reconciled world was staged: the caller reloads the scene.
  bool TryStagePvpWorld();
  // Mini-game runs: a start is stored and saved before "mini-start" leaves, and launches only
  // the very run the server shows active while the screen still wants it; otherwise it is
  // closed with "mini-stop", and a close the server did not confirm keeps the intent stored.
  static constexpr std::string_view MiniOtherScopeText =
      "Önceki başlangıç başka hesap veya sunucuya ait. Aynı bağlantıya dönün.";
  static constexpr std::string_view MiniCloseUnconfirmedText =
      "Başlangıç kapanışı doğrulanmadı. Kayıt korundu; aynı sunucuda tekrar deneyin.";
  Engine::Routine StartMiniRun207(Core::MiniKind kind, std::function<bool()> requested,
                                  std::function<void(const Core::MiniRun& run)> launch, std::function<void()> finished);
  Engine::Routine CancelMiniStart207(std::function<void()> finished);
  Engine::Routine CloseMiniStartCore207(Core::MiniStartIntent207 intent);
  // The intent belongs to this address, player and linked profile.
  bool MiniScope207(const Core::MiniStartIntent207& intent) const;
  // Clears the stored intent when it is this one and in scope, and saves; false, with the intent
  // kept, otherwise.
  bool ClearMiniStart207(const Core::MiniStartIntent207& intent);
  bool MiniStartBusy207() const { return miniStartBusy207; }

  // The view's return receipts the staging merges with: checkpointRevision < r ≤ world revision.
  static std::vector<Core::ArenaPvpReturn> StagedReturns(const ArenaRemoteView& view, int64_t checkpointRevision);

  // Accounts. Each routine clears Error when it really starts and leaves the failure's text
  // in it; `finished` runs at most once. Passwords, recovery codes and tokens are never
  // logged; the token reaches the record only through its protected setter.
  static constexpr std::string_view OtherServerText = "Bu kayıt farklı bir sunucuya bağlı.";
  static constexpr std::string_view OtherAccountText = "Bu yerel kayıt başka hesaba bağlı. Ayrı oyuncu kaydı kullanın.";
  static constexpr std::string_view UnreadableLoginText = "Giriş yanıtı okunamadı.";
  static constexpr std::string_view UnverifiedText = "Hesap doğrulanamadı.";
  static constexpr std::string_view AccountMismatchText = "Hesap kimliği eşleşmedi.";
  static constexpr std::string_view AdoptRefusedText = "Hesap bağlantısı geçersiz veya başka işlem sürüyor.";
  static constexpr std::string_view AdoptOtherAccountText = "Bu koloni başka hesaba bağlı. Mevcut hesabınla giriş yap.";
  static constexpr std::string_view TokenNotProtectedText =
      "Oturum anahtarı bu cihazda korunamadı; giriş kaydedilmedi. Yeniden deneyin.";
  static constexpr std::string_view ImportUnavailableText = "Yerel ilerleme bu sürümde gönderilemiyor.";
  static constexpr std::string_view SwitchWaitText = "Mevcut koloni işleminin tamamlanmasını bekle.";
  static constexpr std::string_view UnreadableColonyText = "Koloni yanıtı okunamadı.";
  static constexpr std::string_view SwitchNotPreparedText = "Hesap kaydı hazırlanamadı; mevcut koloni açık kaldı.";

  // Sign-in at `url`: "recover" when a recovery code is given (even an empty one), else
  // "register" or "login"; then the "state". Ends silently while the client is busy.
  Engine::Routine Login(std::string url, std::string name, std::string password, bool registering,
                        std::function<void()> finished, std::optional<std::string> recovery);
  // One of "sessions", "renew", "revoke" {sessionId}, "recovery-code" {password} on the
  // connection's server with its token. Ends silently while busy or signed out.
  Engine::Routine ManageAccount(std::string operation, Engine::Json::Value payload, std::function<void()> finished);
  // Signs out on the server, then locally when that left no error.
  Engine::Routine Logout(std::function<void()> finished);
  // Sends the local progress (without "Arena" and "Quests") to the signed-in account.
  Engine::Routine ImportLocal(std::function<void()> finished);
  // Takes a session another screen obtained; false with Error set, the record unchanged.
  bool AdoptAuthenticatedSession(std::string_view url, std::string_view playerId, std::string_view bearer);
  // Signs out locally: token, views and sessions dropped, replies in flight made stale; the
  // address and the player id stay, so the save remains bound to them.
  void ClearAuthenticatedSession();
  void HideRecoveryCode() override;
  // In memory only, never saved.
  const std::optional<std::string>& RecoveryCode() const override { return recoveryCode; }
  const std::optional<AccountLoginReply>& Sessions() const { return sessions; }

  // A stand-alone POST of the JSON payload to `url` (trailing "/" removed) + `path`, with the
  // build headers and the test transport, time-out 20 s, the token only when given. None, with
  // `refusal` set, when the address cannot carry it. Not sent.
  static std::optional<WebRequest> SwitchRequest(std::string_view url, std::string_view path,
                                                 const Engine::Json::Value& payload,
                                                 std::optional<std::string_view> bearer,
                                                 std::string* refusal = nullptr);
  // Signs in to another account at `url` and stages its save through the session; the open
  // colony and this client's connection stay as they are. `requested`, when given, stays true
  // while the switch page is open: once false the switch ends without a word.
  Engine::Routine SwitchAccount(std::string url, std::string name, std::string password, std::function<void()> finished,
                                std::function<bool()> requested);
  bool AccountSwitchStaged() const { return accountSwitchStaged; }
  void SetAccountSwitchStaged(bool value) { accountSwitchStaged = value; }

  // Server entry: the account's world ("/arena/world", then "/arena/colony-start" when the
  // server has no colony for it yet), staged through the session as the next session's save.
  // EntryStaged208 is true only after a successful stage: the caller reloads the scene.
  static constexpr std::string_view EntryNotReadyText = "Hesap bağlantısı hazır değil; tekrar deneyin.";
  static constexpr std::string_view EntryStaleText = "Hesap değişti; önceki yanıt uygulanmadı.";
  static constexpr std::string_view EntryUnreadableText = "Sunucu kaydı okunamadı; tekrar deneyin.";
  static constexpr std::string_view EntryUnverifiedText = "Hesap yanıtı doğrulanamadı.";
  static constexpr std::string_view EntryRefusedText = "Sunucu kaydı yüklenemedi; tekrar deneyin.";
  static constexpr std::string_view EntryPrepareFailedPrefix = "Sunucu kaydı hazırlanamadı: ";
  static constexpr double EntryTimeoutSeconds = 120;
  Engine::Routine LoadServerEntry208();
  bool EntryStaged208() const { return entryStaged208; }
  void SetEntryStaged208(bool value) { entryStaged208 = value; }

  // Account deletion, tracked by a receipt kept protected on the device: 32 secure random
  // bytes as 64 upper-case hexadecimal digits, made once and never replaced. A status check
  // sends the receipt alone, so it works after the deletion ended the account's sessions.
  static constexpr std::string_view ReceiptNotKeptText =
      "Bu cihazda güvenli takip kodu saklanamadı. Hesap sunucusunun web silme portalını kullanın.";
  static constexpr std::string_view UnreadableDeletionText = "Silme yanıtı okunamadı.";
  // The receipt in plain text; none when there is none or it cannot be opened.
  std::optional<std::string> DeletionReceipt() const { return connection.DeletionReceipt(); }
  // A receipt exists and is saved; false when it cannot be kept or saving is blocked.
  bool EnsureDeletionReceipt146();
  Engine::Routine DeleteAccount(std::string password, bool confirmed, std::function<void()> finished);
  Engine::Routine CheckDeletion(std::function<void()> finished);
  // "request" or "status" to "/account-deletion/"; the token goes only with "request".
  Engine::Routine DeletionCall(std::string operation, Engine::Json::Value body, std::function<void()> finished);
  // Records the reply's status; "accepted" and "active_data_deleted" sign this device out and
  // drop the commands the server will never answer. The colony stays on the device.
  void ApplyDeletionReply146(const Engine::Json::Value& response);

  // Google sign-in ("login"), linking ("link") and the ownership proof of a deletion
  // ("delete"): the server's challenge, the platform's chooser, the completion; a "login" ends
  // like an account switch. `url` serves "login" only; `requested` as for SwitchAccount.
  Engine::Routine GoogleAccount146(std::string url, std::string mode, bool confirmed, std::function<void()> finished,
                                   std::function<bool()> requested);
  // The player's text for a failed Google request; none: the generic one.
  static std::string GoogleFailure146(const WebOperation* request);
  // `en` when the stored language setting is English, else `tr`.
  static std::string GoogleWords146(std::string_view tr, std::string_view en);
  bool GoogleCancelled146() const { return googleCancelled146; }
  void SetGoogleCancelled146(bool value) { googleCancelled146 = value; }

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
  int64_t EstimatedServerNow() const override;
  uint64_t ViewSerial() const override { return viewSerial; }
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

  struct AccountTransport;
  // The reply of one direct account request: none with Error set on failure.
  std::optional<AccountLoginReply> ReadAccountReply(const WebOperation& finished, std::string_view operation);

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
  // Waits for the transport, the background read, an upload and the colony link; false when
  // the wait ran out.
  Engine::Routine WaitForTransport(bool& ranOut);
  // Takes the acknowledged body out of `slot` and saves; a blocked save puts it back with its
  // reason, a conflicting one puts it back and passes on.
  void ClearAcknowledged(std::optional<Engine::Json::Value>& slot);
  SharedWorldSession207 CaptureSession() const;
  double Now() const;
  // Records a delivered use's receipt and trims the old ones.
  void RecordAppliedUse(const std::string& id, bool applied);
  // The route of a stored signal body; none when it names an operation this client never sends.
  static std::optional<std::string> SignalRoute(const Engine::Json::Value& body);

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

  std::optional<std::string> recoveryCode;
  std::optional<AccountLoginReply> sessions;
  bool accountSwitchStaged = false;
  bool entryStaged208 = false;
  bool googleCancelled146 = false;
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
