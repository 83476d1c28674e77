/*
 * Sends the client's account and colony operations to the server one at a time and applies the
 * replies to the connection record. A send passes its gates, may upload the local world first,
 * takes the transport, waits, decodes on a worker and applies the view on the main thread. Colony
 * commands sit on top: they are stored on disk before they leave and dropped once their own reply
 * has been merged. Routines span frames, so account, session and busy state are tested again after
 * waits; failures are left in the shared error text.
 */
#include "server/arena_server_client.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/build_info.h"
#include "engine/core/runtime.h"
#include "engine/core/task_pool.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_response_decoder_141.h"
#include "server/client_build_protocol_207.h"
#include "server/client_build_transport_207.h"
#include "server/i_remote_client_session.h"
#include "server/integration_request_208.h"
#include "server/internal_test_tls.h"
#include "server/request_identity_207.h"
#include "server/request_lease_207.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Texts for the player, stored in error. For a colony command the promise that the record is kept
// holds because an unreadable or incomplete reply leaves PendingColony in place; a merged reply or
// a validation rejection removes it.
constexpr std::string_view WaitTooLongText = "Bağlantı beklemesi uzadı. İşlem gönderilmedi; tekrar deneyin.";
constexpr std::string_view PendingColonyText = "Önce bekleyen koloni işlemini tamamla.";
constexpr std::string_view PendingCommitteeText = "Önce bekleyen etkinlik işlemini tamamla.";
constexpr std::string_view PendingAllianceText = "Önce bekleyen Birlik işlemini tamamla.";
constexpr std::string_view PendingPvpText = "Önce bekleyen saldırı işlemini tamamla.";
constexpr std::string_view CheckConnectionText = "Hesap bağlantısını kontrol edin.";
constexpr std::string_view NewerWorldText = "Sunucudaki yeni dünya kaydıyla devam edin.";
constexpr std::string_view UnreadableText = "Sunucu yanıtı okunamadı. İşlem kaydı korunuyor; yeniden deneyin.";
constexpr std::string_view MissingBaseText = "Eksik eşitleme tabanı. Tam kayıt yeniden alınacak.";
constexpr std::string_view IncompleteText = "Sunucu yanıtı eksik. İşlem kaydı korunuyor; yeniden deneyin.";
constexpr std::string_view PlayerMismatchText = "Sunucu hesap kimliği eşleşmedi.";
constexpr std::string_view ConfirmMismatchText = "Teslim onayı hesapla eşleşmedi; uygulama makbuzu korundu.";
constexpr std::string_view IntentText = "Hazırlık kapandı veya hedef değişti. İşlem gönderilmedi.";
constexpr std::string_view UnsupportedText = "Koloni işlemi desteklenmiyor.";
constexpr std::string_view NewColonyText = "Hesap ekranından yeni kolonini başlat.";
constexpr std::string_view BuildingChangedText = "Bina durumu değişti. Güncel seviyeyi kontrol edip tekrar deneyin.";
constexpr std::string_view FleetChangedText =
    "Filo veya kaptan kadrosu değişti. Güncel düzeni kontrol edip tekrar deneyin.";

// Counted in code points, not bytes, so accented letters do not shorten what the server may say.
constexpr std::size_t MaxServerErrorCharacters = 512;
// SendCore uploads the local world before these, provided an upload is possible or a saved
// progress is still waiting.
constexpr std::array<std::string_view, 5> WorldFirstOperations = {"refresh", "formation", "accept", "signal-state",
                                                                  "mini-start"};
constexpr std::array<std::string_view, 3> QuestRewardActions = {"quest-growth", "quest-daily", "quest-all"};

// A save that found the save files changed under the game: the routine that asked ends here,
// its requests and busy flags released on the way out.
class SaveConflictError final : public std::runtime_error {
 public:
  SaveConflictError() : std::runtime_error("[ArenaServerClient] The save conflicted; the request ended.") {}
};

bool OneOf(std::string_view value, std::span<const std::string_view> set) {
  for (std::string_view entry : set)
    if (value == entry) return true;
  return false;
}

// The callers append a path that begins with a slash, so one left here would double it.
std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "Ayşe" has 5 bytes and gives
// 4.
std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// A reply header read as a number in invariant form; 0 when absent or unreadable.
double HeaderNumber(const WebResponse& response, std::string_view name) {
  const std::string* text = response.Header(name);
  if (!text) return 0;
  double value = 0;
  const char* end = text->data() + text->size();
  const auto [last, problem] = std::from_chars(text->data(), end, value);
  // The whole text must be a number: "12.5ms" stops at the m and gives 0. from_chars also reads
  // inf and nan, which have no form in JSON and would end up in the client sample.
  if (problem != std::errc() || last != end || !std::isfinite(value)) return 0;
  return value;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The result points into value, so value must outlive it; a temporary passed here would leave it
// dangling.
std::optional<std::string_view> ViewOf(const std::optional<std::string>& value) {
  return value ? std::optional<std::string_view>(*value) : std::nullopt;
}

// Null when the id is missing or is not a string. The pointer leads into body and ends with it.
const std::string* RequestIdOf(const Json::Value& body) {
  const Json::Value* id = body.Find("requestId");
  return id ? id->TryGetString() : nullptr;
}

}  // namespace

// Sets a busy flag for the life of the guard: the flag clears on every way out of a routine,
// an early destruction included.
struct ArenaServerClient::Flag {
  // Null until Set, so a routine refused before it took the flag does not clear the one another
  // command holds.
  bool* flag = nullptr;
  void Set(bool& target) {
    flag = &target;
    target = true;
  }
  void Clear() {
    // The exchange makes a second Clear do nothing. A routine clears before its callback and the
    // destructor clears again; without this, the destructor would wipe a flag the callback had
    // just set for a new command.
    if (flag) *std::exchange(flag, nullptr) = false;
  }
  ~Flag() { Clear(); }
};

// The transport held by one request, with the web requests it opened: released on every way
// out, so that an abandoned routine disposes its requests and frees the transport.
struct ArenaServerClient::TransportHold {
  explicit TransportHold(ArenaServerClient& client) : client(client) {}
  // A copy would release the same transport twice, the second time perhaps under another request.
  TransportHold(const TransportHold&) = delete;
  TransportHold& operator=(const TransportHold&) = delete;

  ArenaServerClient& client;
  // Tells whether transportBusy is this hold's to clear; after Release it may already belong to
  // another send.
  bool held = false;
  std::unique_ptr<WebOperation> request;
  std::unique_ptr<WebOperation> confirmation;

  // Does not test whether the transport is free; the caller must have done so with no suspension
  // in between.
  void Acquire() {
    client.transportBusy = true;
    held = true;
  }
  void Release() {
    // The web requests go before the flag, so the transport is not reported free while one of them
    // is still open.
    confirmation.reset();
    request.reset();
    if (held) client.transportBusy = false;
    held = false;
  }
  ~TransportHold() { Release(); }
};

ArenaServerClient::ArenaServerClient(IRemoteClientSession& session, std::optional<ArenaConnection> saved,
                                     IWebTransport& transport)
    : session(session), transport(transport), connection(saved ? std::move(*saved) : ArenaConnection()) {
  viewReceivedAt = Now();
  // The default hooks capture this, so they must not be called once the client is gone.
  hooks.RejectCommittee207 = [this](const Json::Value& payload) { RejectCommittee207(payload); };
  hooks.ApplyItem = [this](const Core::ArenaItemUse& use) { return ApplyItem(use); };
  // The cast keeps 32 bits of the clock's tick count, which is enough to vary the seed between
  // starts.
  pollRandom140 =
      Engine::DeterministicRandom(static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Publishes the committee of the saved view, so readers have it before the first reply arrives.
  if (connection.CachedView && connection.CachedView->Committee)
    viewCommittee = std::make_shared<const Core::CommitteeRemoteView>(*connection.CachedView->Committee);
}

ArenaServerClient::~ArenaServerClient() = default;

// Needs both an address and a bearer; an empty bearer counts as none.
bool ArenaServerClient::Configured() const {
  if (connection.Url.empty()) return false;
  const std::optional<std::string> bearer = connection.Bearer();
  return bearer && !bearer->empty();
}

// A background refresh is not part of this, which is why CanStartBackground tests it separately.
bool ArenaServerClient::Busy() const {
  return transportBusy || colonyCommandBusy || captainCommandBusy || allianceCommandBusy || worldUploadBusy;
}

bool ArenaServerClient::CanStartBackground() const { return !Busy() && !backgroundRefresh && !miniStartBusy207; }

// An upload needs no pending command and a local world in step with the server's: with revision 11
// applied and 12 in the view it is held back, as the local world lacks what 12 brought.
bool ArenaServerClient::CanUploadWorld() const {
  const ArenaRemoteView* view = View();
  return !connection.PendingColony && !connection.PendingPvp && !connection.PendingAlliance &&
         !connection.PendingCommittee && Configured() && view && view->Progress &&
         connection.AppliedWorldRevision > 0 && connection.AppliedWorldRevision == view->WorldRevision;
}

// The view lives in the connection record alone, so that accepting one copies no world.
const ArenaRemoteView* ArenaServerClient::View() const {
  // The pointer leads into the connection record and goes stale when CachedView is replaced, so it
  // must be fetched again after a wait.
  return connection.CachedView ? &*connection.CachedView : nullptr;
}

RequestSituation207 ArenaServerClient::Situation() const {
  // The returned situation holds string views, so the strings behind them are kept in members. The
  // next call overwrites them; an earlier situation must not be read after it.
  situationBearer = connection.Bearer();
  situationProfile = session.LinkedProfile();
  situationAccount = session.LinkedAccount();
  std::optional<std::string_view> player;
  if (!connection.PlayerId.empty()) player = connection.PlayerId;
  return {
      requestEpoch207,         &connection, connection.Url, player, ViewOf(situationBearer), ViewOf(situationProfile),
      ViewOf(situationAccount)};
}

double ArenaServerClient::Now() const {
  return Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().Time().RealtimeSinceStartup() : 0;
}

SharedWorldSession207 ArenaServerClient::CaptureSession() const {
  return SharedWorldSession207(connection.Url, connection.PlayerId, connection.Bearer().value_or(std::string()),
                               session.LinkedProfile().value_or(std::string()));
}

// An unlinked profile is captured as an empty string, and two such captures would compare equal.
// The test for an empty profile makes the scope fail instead.
bool ArenaServerClient::ScopeHolds(const SharedWorldSession207& captured) const {
  const std::optional<std::string> profile = session.LinkedProfile();
  if (!profile || profile->empty()) return false;
  return captured.Matches(connection.Url, connection.PlayerId, connection.Bearer().value_or(std::string()), *profile);
}

void ArenaServerClient::Save() {
  // Only a conflict throws. A blocked save returns quietly, so callers that depend on the disk
  // test IsSaveBlocked afterwards.
  if (session.SaveNow() == IRemoteClientSession::SaveResult::Conflict) throw SaveConflictError();
}

// An empty stored operation counts as "colony". No value means the stored command has no route
// here, and PendingGate then lets nothing but reads through.
std::optional<std::string> ArenaServerClient::StoredRoute() const {
  if (hooks.Settlement) return hooks.Settlement->Route(connection.PendingColonyOperation);
  if (connection.PendingColonyOperation.empty() || connection.PendingColonyOperation == "colony")
    return std::string("colony");
  return std::nullopt;
}

bool ArenaServerClient::IsSettlementOperation(std::string_view operation) const {
  return hooks.Settlement && hooks.Settlement->IsOperation(operation);
}

// While a command is pending, reads pass and so does the command's own kind, which is how it can
// be sent again. With just an alliance command pending, "alliance" passes and "committee" is
// refused.
std::optional<std::string_view> ArenaServerClient::PendingGate(std::string_view operation) const {
  const bool read = operation == "state" || operation == "world";
  if (connection.PendingColony && !read) {
    const std::optional<std::string> route = StoredRoute();
    if (!route || operation != *route) return PendingColonyText;
  }
  if (connection.PendingCommittee && !read && operation != "committee") return PendingCommitteeText;
  if (connection.PendingAlliance && !read && operation != "alliance") return PendingAllianceText;
  if (connection.PendingPvp && !read && !operation.starts_with("pvp-")) return PendingPvpText;
  return std::nullopt;
}

// Runs for replies recognised as a validation rejection. A command left pending after one would go
// on blocking other operations in PendingGate.
void ArenaServerClient::ClearRejected(std::string_view operation, const Json::Value& payload) {
  if (operation == "captain-develop") {
    connection.PendingCaptain.reset();
  } else if (operation == "colony" || operation == "ark" || operation == "shipment" || operation == "salvage") {
    // Only the stored command itself: another command sent on the same route (an operator's)
    // being refused must not drop the colony's.
    const std::string* rejected = RequestIdOf(payload);
    const std::string* stored = connection.PendingColony ? RequestIdOf(*connection.PendingColony) : nullptr;
    // A match is an equal body or the same request id. Anything else returns without touching or
    // saving the stored command.
    if (!connection.PendingColony ||
        !(payload == *connection.PendingColony || (rejected && stored && *rejected == *stored)))
      return;
    connection.PendingColony.reset();
    connection.PendingColonyOperation.clear();
  } else if (operation == "alliance") {
    connection.PendingAlliance.reset();
  } else if (operation == "committee") {
    if (hooks.RejectCommittee207) hooks.RejectCommittee207(payload);
  } else if (operation == "pvp-dispatch" || operation == "pvp-recall") {
    connection.PendingPvp.reset();
  } else if (operation == "world-save") {
    connection.PendingProgress.reset();
  } else {
    // Operations that keep no pending record change nothing, so the save below is skipped.
    return;
  }
  Save();
}

std::string ArenaServerClient::FailureMessage(const WebOperation& finished) {
  // Comes first because an update demand can arrive with any status, 200 included.
  if (ClientBuildTransport207::RequiresUpdate(&finished)) return std::string(ClientBuildTransport207::UpdateMessage());
  const WebResponse& response = finished.Response();
  if (response.Status == 401) return "Oturum veya parola geçersiz. Yeniden giriş yapın.";
  if (response.Status == 429) return "Çok sık istek gönderildi. Kısa bir süre sonra yeniden deneyin.";
  if (response.Status == 400) {
    Json::ParseResult parsed = Json::Parse(response.Body);
    if (parsed.ok) {
      if (const Json::Object* object = parsed.Value.TryGetObject()) {
        const Json::Value* text = object->Find("error");
        const std::string* message = text ? text->TryGetString() : nullptr;
        // A server text over the limit is not cut but replaced by the general message below.
        if (message && !message->empty() && CodePoints(*message) <= MaxServerErrorCharacters) return *message;
      }
    }
  }
  return fmt::format("Bağlantı tamamlanmadı ({}). Bekleyen işlem aynı kimlikle yeniden denenebilir.", response.Status);
}

Engine::Routine ArenaServerClient::Send(std::string operation, Json::Value payload, std::function<void()> finished,
                                        std::shared_ptr<const ClientRequestCancellation207> owner) {
  return SendCore(std::move(operation), std::move(payload), std::move(finished), false, std::move(owner));
}

Engine::Routine ArenaServerClient::Post(std::string operation, Json::Value payload) {
  return SendCore(std::move(operation), std::move(payload), {}, false, nullptr);
}

// Without the hook the error is set, which callers read as a failed upload. Colony commands ask
// for the core variant, ordinary sends for the other.
Engine::Routine ArenaServerClient::UploadFirst(bool core) {
  const std::function<Engine::Routine()>& upload = core ? hooks.UploadWorldCore : hooks.UploadWorld;
  if (!upload) {
    error = std::string(ArenaRemoteHooks::UploadUnavailable);
    co_return;
  }
  Engine::Routine running = upload();
  co_await running;
}

// Merges a view at most once by remembering the outcome under its serial. If ApplyView merged view
// 5, a colony command asking about view 5 gets that outcome and the hook is not called again. A
// new view raises the serial and makes the record outdated.
bool ArenaServerClient::MergeCurrentView() {
  const ArenaRemoteView* view = View();
  if (!view) return false;
  if (!lastMerge || lastMerge->ViewSerial != viewSerial) {
    ColonyMergeOutcome outcome;
    if (hooks.TryApplyColonyEconomy)
      outcome = hooks.TryApplyColonyEconomy(*view, false);
    else
      outcome.Error = std::string(ArenaRemoteHooks::MergeUnavailable);
    lastMerge = MergeRecord{viewSerial, outcome};
    if (outcome.Result == ColonyMergeOutcome::Kind::Refused) error = outcome.Error;
  }
  return lastMerge->Outcome.Result == ColonyMergeOutcome::Kind::Applied;
}

// Runs one operation from gates to applied view. It can also end without a view and without
// touching error, when the transport is busy or nothing is configured, so a caller that needs a
// reply compares viewSerial before and after. With colonyOwner the caller is a colony command that
// already holds its own busy flag.
Engine::Routine ArenaServerClient::SendCore(std::string operation, Json::Value payload, std::function<void()> finished,
                                            bool colonyOwner,
                                            std::shared_ptr<const ClientRequestCancellation207> owner) {
  // A colony command has set colonyCommandBusy itself, so Busy() would refuse its own sends; for
  // it the transport alone counts.
  const auto busyForCaller = [this, colonyOwner] { return colonyOwner ? transportBusy : Busy(); };
  const auto call = [&finished] {
    if (finished) finished();
  };
  const auto refuse = [&](std::string_view text) {
    error = std::string(text);
    call();
  };

  // Start.
  if (owner && owner->IsCancelled()) {
    error = std::string(RequestScopeError207);
    co_return;
  }
  // These operations must leave and be answered under one and the same shared session.
  const bool scoped = operation.starts_with("mini-") || operation == "committee";
  std::optional<SharedWorldSession207> scope;
  if (scoped) scope = CaptureSession();
  // The finished callback does not run on this way out.
  if (busyForCaller() || !Configured()) co_return;
  // Taken before the first suspension, so that a change of account during any later wait shows as
  // stale.
  const auto identity = std::make_shared<const RequestIdentity207>(*this, owner);
  const auto stale = [&] {
    error = std::string(RequestScopeError207);
    // A cancelled owner gets no callback; for any other staleness the caller is still told that
    // the request ended.
    if (!identity->Cancelled()) call();
  };

  // Gates. The colony link's requests end within the shared-world client's own time-out, so
  // this wait ends with them, or stale on an identity change.
  while (session.ColonyLinkNetworkBusy()) {
    if (!identity->IsCurrent()) co_return stale();
    co_await Engine::NextFrame();
  }
  if (!identity->IsCurrent()) co_return stale();
  if (scope && !ScopeHolds(*scope)) co_return refuse(RequestIdentity207::SharedSendError);
  // The wait above gave up frames in which another request may have taken the transport or the
  // account may have been unlinked.
  if (busyForCaller() || !Configured()) co_return;
  if (const std::optional<std::string_view> refusal = PendingGate(operation)) co_return refuse(*refusal);
  // Tested before the request is built, so the bearer does not go to an address the policy
  // refuses.
  if (!AccountEndpointPolicy::Allows(connection.Url)) co_return refuse(AccountEndpointPolicy::Error());
  if (OneOf(operation, WorldFirstOperations) && (CanUploadWorld() || connection.PendingProgress)) {
    Engine::Routine upload = UploadFirst(false);
    co_await upload;
    // The time limit starts after the upload and covers just the wait for the transport.
    const double deadline = Now() + TransportWaitSeconds;
    while (busyForCaller() || session.ColonyLinkNetworkBusy()) {
      if (Now() >= deadline) co_return refuse(WaitTooLongText);
      co_await Engine::NextFrame();
    }
    if (error) co_return call();
    if (!Configured()) co_return refuse(CheckConnectionText);
    // After the upload both worlds should be at one revision. If they are not, the operation would
    // act on a server world the client has not taken in.
    if (!CanUploadWorld()) co_return refuse(NewerWorldText);
  }

  // Send.
  if (scope && !ScopeHolds(*scope)) co_return refuse(RequestIdentity207::SharedSendError);
  // The upload can take many frames, so identity and scope are asked once more right before
  // sending.
  if (!identity->IsCurrent()) co_return stale();
  error.reset();
  TransportHold hold(*this);
  // No suspension lies between the last busy test and this line, so two sends cannot both take the
  // transport. From here on, hold frees it on each way out, exceptions included.
  hold.Acquire();

  WebRequest request;
  request.Operation = operation;
  request.Method = "POST";
  request.Url = WithoutTrailingSlash(connection.Url) + "/arena/" + operation;
  // The session as it is at sending; the reply is judged against this one.
  const SharedWorldSession207 requestSession = CaptureSession();
  const Core::BuildIdentity build = Core::BuildInfo::Identity();
  const bool integration = SharedWorldSession207::Integration(build.packageId, build.development);
  if (const std::optional<std::string> invalid = ClientBuildTransport207::Attach(request)) co_return refuse(*invalid);
  InternalTestTls::Configure(request);
  request.Body = payload.IsNull() ? std::string("{}") : Json::WriteCompact(payload);
  request.TimeoutSeconds = operation.starts_with("mini-") ? 2 : 20;
  request.Headers.push_back({"Content-Type", "application/json"});
  request.Headers.push_back({"Authorization", "Bearer " + connection.Bearer().value_or(std::string())});
  request.Headers.push_back({"X-Quarn-Sync", std::string(SyncProtocol)});
  // The hash names the world a delta may build on, so it is sent only while that world's text is
  // held. After a missing base the hash is gone, the header stays away and the server sends the
  // world whole.
  if (const ArenaRemoteView* view = View(); view && view->WorldJson && view->WorldHash && !view->WorldHash->empty())
    request.Headers.push_back({"X-Quarn-World-Hash", *view->WorldHash});
  // The timing sample of the previous request rides along once; the exchange empties it, so a
  // failed request does not repeat it.
  if (clientSample140) request.Headers.push_back({"X-Quarn-Client-Sample", *std::exchange(clientSample140, {})});
  // Made from the finished request, which must happen before Send moves it away.
  const RequestLease207 lease(*this, identity, request);
  if (!lease.IsCurrent()) {
    stale();
    co_return hold.Release();
  }
  std::chrono::steady_clock::time_point watch = std::chrono::steady_clock::now();
  hold.request = IntegrationRequest208::Send(std::move(request), transport);
  WebOperation* sent = hold.request.get();

  // Reply.
  co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
  if (!lease.IsCurrent()) {
    stale();
    co_return hold.Release();
  }
  const bool checkScope = integration || scoped;
  // An integration build checks the session on every reply, other builds on scoped operations. It
  // returns true when the request is already refused and released, and the caller then just
  // leaves.
  const auto replyScopeFails = [&] {
    if (!checkScope || ScopeHolds(requestSession)) return false;
    refuse(RequestIdentity207::SharedReplyError);
    hold.Release();
    return true;
  };
  if (replyScopeFails()) co_return;
  const double transferMs = MillisecondsSince(watch);
  // Restarted here so that applyMs covers decoding, applying and item confirmations, while
  // transferMs ends with the reply.
  watch = std::chrono::steady_clock::now();
  const WebResponse& response = sent->Response();

  // A 200 from a server that does not speak this protocol is an update demand, not a view.
  if (response.Outcome != WebOutcome::Success || ClientBuildTransport207::RequiresUpdate(sent)) {
    error = FailureMessage(*sent);
    // Names what failed and how, never a body, a header or the address.
    Engine::Log::Warning(fmt::format("[ArenaServerClient] \"{}\" failed: status {}, outcome {}, {}", operation,
                                     response.Status, WebOutcomeName(response.Outcome),
                                     response.TransportError.empty() ? "no transport error" : response.TransportError));
    // A time-out or another status says nothing certain about the command, so its pending record
    // stays and can be sent again under the same id.
    if (response.Status == 400 && !ClientBuildTransport207::RequiresUpdate(sent) &&
        ClientBuildProtocol207::IsValidationRejection(response.Status, &response.Body))
      ClearRejected(operation, payload);
  } else {
    // Named before the wait: the decode gets copies and the frame keeps no temporaries.
    const ArenaRemoteView* previous = View();
    std::optional<std::string> previousPlayer;
    std::optional<std::string> previousWorld;
    std::optional<std::string> previousHash;
    if (previous) {
      previousPlayer = previous->PlayerId;
      previousWorld = previous->WorldJson;
      previousHash = previous->WorldHash;
    }
    const Engine::Task<ArenaResponseDecoder141::Decoded> task =
        ArenaResponseDecoder141::DecodeOn(Engine::Runtime::Current().Tasks(), response.Body, std::move(previousPlayer),
                                          std::move(previousWorld), std::move(previousHash));
    co_await Engine::WaitUntil([&task] { return task.IsDone(); });
    ArenaResponseDecoder141::Decoded& decoded = task.Result();

    // Apply, on the main thread.
    std::optional<ArenaRemoteView> next;
    if (decoded.Error) {
      // The decoder's own message is replaced by a text meant for the player.
      error = std::string(UnreadableText);
    } else {
      // Decoding took frames as well, so the account may have changed since the reply came in.
      if (!lease.IsCurrent()) {
        stale();
        co_return hold.Release();
      }
      if (decoded.Result.MissingBase) {
        // Drops just the hash. The cached view remains usable, and the next request asks for a
        // whole world by sending no hash.
        if (connection.CachedView) connection.CachedView->WorldHash.reset();
        error = std::string(MissingBaseText);
      } else {
        next = std::move(decoded.Result.View);
      }
    }
    if (replyScopeFails()) co_return;
    // ApplyView reads these three members without testing them, so a view lacking one must stop
    // here. An error already set, such as the missing base, is more exact and is kept.
    if (!next || !next->Quests || !next->PendingUses || !next->History) {
      if (!error) error = std::string(IncompleteText);
    } else if (next->PlayerId.value_or(std::string()) != connection.PlayerId) {
      // A view of another player is turned away before it can replace the cached one; a missing id
      // counts as empty.
      error = std::string(PlayerMismatchText);
    } else {
      Engine::Routine apply =
          ApplyView(std::move(*next), operation, requestSession, integration, lease, identity, hold, stale);
      co_await apply;
    }
  }
  // ApplyView releases the hold itself when it ends stale and has by then dealt with the callback.
  // Without this test the callback would run twice.
  if (hold.held) {
    Json::Object sample;
    sample.Set("operation", operation);
    sample.Set("roundTripMs", transferMs);
    sample.Set("queueMs", operation == "colony" ? colonyQueue140 : 0.0);
    sample.Set("applyMs", MillisecondsSince(watch));
    sample.Set("serverMs", HeaderNumber(response, "X-Quarn-Server-Ms"));
    clientSample140 = Json::WriteCompact(Json::Value(std::move(sample)));
    // Released before the callback, so that the callback can start the next request.
    hold.Release();
    call();
  }
}

// Stores the view, spreads its parts to the session and hooks, saves, then confirms this device's
// item uses one by one. The reference parameters live in the frame of SendCore, which awaits this
// routine, so they outlast it. It relies on SendCore having checked that Quests, PendingUses and
// History are present.
Engine::Routine ArenaServerClient::ApplyView(ArenaRemoteView next, const std::string& operation,
                                             const SharedWorldSession207& requestSession, bool integration,
                                             const RequestLease207& lease,
                                             const std::shared_ptr<const RequestIdentity207>& identity,
                                             TransportHold& hold, std::function<void()> stale) {
  if (const ArenaRemoteView* previous = View()) {
    // Offers are taken from a refresh alone. Mini games and the catalogue may be left out of a
    // reply, and then the ones held stay. This must happen before CachedView is replaced, as
    // previous points into it.
    if (operation != "refresh") next.Offers = previous->Offers;
    if (!next.MiniGames) next.MiniGames = previous->MiniGames;
    if (!next.CrateCatalog) next.CrateCatalog = previous->CrateCatalog;
  }
  if (next.CrateCatalog) session.AcceptCrateCatalog(*next.CrateCatalog);
  connection.CachedView = std::move(next);
  const ArenaRemoteView& view = *connection.CachedView;
  // Marks the arrival of a new view; the merge record and the colony command compare this number.
  ++viewSerial;
  viewReceivedAt = Now();
  // A reply can carry both a view and an error; the view is stored all the same, and error takes
  // the server's text or is cleared.
  error = view.Error;
  viewCommittee = view.Committee ? std::make_shared<const Core::CommitteeRemoteView>(*view.Committee) : nullptr;

  CommitteeReply207 reply;
  reply.HasError = view.Error.has_value();
  reply.PlayerId = view.PlayerId.value_or(std::string());
  if (view.Profile) reply.ProfilePlayerId = view.Profile->PlayerId.value_or(std::string());
  reply.Committee = viewCommittee;
  committeeProof207.Accept(&requestSession, &reply);
  if (integration) {
    std::optional<std::string_view> profile;
    if (reply.ProfilePlayerId) profile = *reply.ProfilePlayerId;
    sharedSession207 = requestSession.Verify(reply.PlayerId, profile, !view.Error);
  }
  receivedAllianceRights = !view.Error && view.AllianceEconomy.has_value();
  if (view.AllianceEconomy) {
    if (hooks.PublishAllianceModifiers) hooks.PublishAllianceModifiers(*view.AllianceEconomy);
    if (hooks.PublishFrontierEffects) hooks.PublishFrontierEffects(*view.AllianceEconomy);
  }
  // The merge's outcome is kept with the view it belongs to: the colony command reads it
  // rather than merging the same view again.
  if (!view.Error && view.ColonyEconomyProtocol == 1 && view.WorldJson && operation != "colony-start") {
    ColonyMergeOutcome outcome;
    if (hooks.TryApplyColonyEconomy)
      outcome = hooks.TryApplyColonyEconomy(view, operation == "world-save");
    else
      outcome.Error = std::string(ArenaRemoteHooks::MergeUnavailable);
    lastMerge = MergeRecord{viewSerial, outcome};
    if (outcome.Result == ColonyMergeOutcome::Kind::Refused) error = outcome.Error;
  }
  if (!view.Error && !connection.ColonyEconomy && (operation == "progress-import" || operation == "world-save")) {
    // Say a world-save answers with AppliedSourceRevision 11 and WorldRevision 12. The applied
    // revision becomes 11, so the checkpoint is the uploaded save at 11 and not the server's world
    // at 12. With both at 12 the server's world is the checkpoint.
    connection.AppliedWorldRevision = operation == "world-save" ? view.AppliedSourceRevision : view.WorldRevision;
    const Json::Value* saved = nullptr;
    if (connection.PendingProgress)
      if (const Json::Object* progress = connection.PendingProgress->TryGetObject()) saved = progress->Find("save");
    if (connection.AppliedWorldRevision == view.WorldRevision && view.WorldJson) {
      Json::ParseResult world = Json::Parse(*view.WorldJson);
      if (world.ok) {
        connection.WorldCheckpoint = std::move(world.Value);
        connection.WorldCheckpointRevision = connection.AppliedWorldRevision;
      }
    } else if (saved && saved->IsObject()) {
      connection.WorldCheckpoint = *saved;
      connection.WorldCheckpointRevision = connection.AppliedWorldRevision;
    }
  }
  if (hooks.ApplyServerColonyQuests) hooks.ApplyServerColonyQuests(*view.Quests);
  const std::string player = view.PlayerId.value_or(std::string());
  // The player id in the key keeps events of two accounts on one device apart, for instance
  // "server:p1:" before the event's own key.
  for (const auto& [key, event] : view.Quests->Events) session.AddQuestEvent("server:" + player + ":" + key, event);
  session.ReceiveRemoteHistory(*view.History, player);
  if (operation == "accept" && view.Reply) {
    connection.PendingRequest.clear();
    connection.PendingOffer.clear();
  }
  const bool activeRun = view.MiniGames && view.MiniGames->ActiveId && !view.MiniGames->ActiveId->empty();
  // An input to a running mini game is not written at once; its view stays in memory until a later
  // save.
  if (!(operation == "mini-input" && activeRun)) Save();
  // Without a working save an applied use could not be recorded, so none is applied or confirmed.
  if (session.IsSaveBlocked()) co_return;

  // This device's item uses, confirmed in list order; a use applied before is confirmed again
  // with its recorded answer and never applied twice.
  const std::vector<Core::ArenaItemUse> uses = *view.PendingUses;
  for (const Core::ArenaItemUse& use : uses) {
    if (use.Device != connection.DeviceId) continue;
    // Nothing to apply and no id to confirm under: the server delivers it again or drops it.
    if (use.Id.empty() || use.Item.empty()) continue;
    // Earlier rounds waited for the network, so the account is checked again before an item is
    // applied to it.
    if (!lease.IsCurrent()) {
      stale();
      co_return hold.Release();
    }
    bool applied = false;
    if (const bool* recorded = connection.AppliedUses.Find(use.Id)) {
      applied = *recorded;
    } else {
      // Without an applier the use is left pending on the server, untouched here.
      if (!hooks.ApplyItem) continue;
      applied = hooks.ApplyItem(use);
      // The order matters: apply, record, save, then confirm. If the game ends after the save, the
      // use is delivered again and the recorded answer is sent in place of a second application.
      RecordAppliedUse(use.Id, applied);
      Save();
    }
    WebRequest confirm;
    confirm.Operation = "finish-use";
    confirm.Method = "POST";
    confirm.Url = WithoutTrailingSlash(connection.Url) + "/arena/finish-use";
    if (const std::optional<std::string> invalid = ClientBuildTransport207::Attach(confirm)) {
      error = *invalid;
      break;
    }
    InternalTestTls::Configure(confirm);
    Json::Object body;
    body.Set("requestId", use.Id);
    body.Set("device", connection.DeviceId);
    body.Set("applied", applied);
    confirm.Body = Json::WriteCompact(Json::Value(std::move(body)));
    confirm.TimeoutSeconds = 10;
    confirm.Headers.push_back({"Content-Type", "application/json"});
    confirm.Headers.push_back({"Authorization", "Bearer " + connection.Bearer().value_or(std::string())});
    const RequestLease207 confirmLease(*this, identity, confirm);
    // Both leases must hold: the outer one for the request whose view is being applied, the inner
    // one for this confirmation.
    if (!lease.IsCurrent() || !confirmLease.IsCurrent()) {
      stale();
      co_return hold.Release();
    }
    // Kept in hold, so an abandoned routine disposes the confirmation together with the main
    // request.
    hold.confirmation = IntegrationRequest208::Send(std::move(confirm), transport);
    WebOperation* sent = hold.confirmation.get();
    co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
    if (!lease.IsCurrent() || !confirmLease.IsCurrent()) {
      stale();
      co_return hold.Release();
    }
    const WebResponse& answer = sent->Response();
    if (answer.Outcome == WebOutcome::Success && !ClientBuildTransport207::RequiresUpdate(sent)) {
      ArenaRemoteView confirmed;
      const bool read = Json::FromJsonText(answer.Body, confirmed).ok;
      if (read && confirmed.PlayerId.value_or(std::string()) == connection.PlayerId && confirmed.Items &&
          confirmed.PendingUses) {
        // Just the items and the remaining uses are taken over. The rest of the view, its world
        // included, stays as applied, so the serial does not change.
        connection.CachedView->Items = std::move(confirmed.Items);
        connection.CachedView->PendingUses = std::move(confirmed.PendingUses);
        hold.confirmation.reset();
        Save();
        continue;
      }
      error = std::string(ConfirmMismatchText);
      // The remaining uses are left for a later reply. This one is recorded as applied or refused,
      // so it will be confirmed then without being applied again.
      break;
    }
    if (ClientBuildTransport207::RequiresUpdate(sent)) {
      error = FailureMessage(*sent);
      break;
    }
    // Any other failure moves on to the next use and leaves error as it is; the failed use can be
    // confirmed with a later reply.
    hold.confirmation.reset();
  }
  hold.confirmation.reset();
}

Engine::Routine ArenaServerClient::ColonyCommand(std::string action, Json::Value values, std::function<void()> finished,
                                                 std::string operation, std::function<bool()> intentStillCurrent) {
  return FinishCommand207(ColonyCommandOwned207(std::move(action), std::move(values), std::move(finished),
                                                std::move(operation), std::move(intentStillCurrent)));
}

// Without an action the route comparison is skipped, so the stored body goes out on its own route
// whatever that is.
Engine::Routine ArenaServerClient::ResendColonyCommand(std::function<void()> finished) {
  return FinishCommand207(ColonyCommandOwned207(std::nullopt, Json::Value(), std::move(finished), "colony", {}));
}

// Gives a command that ends by an exception, such as a save conflict, an error text for the player
// and passes the exception on. A more exact text set earlier is kept.
Engine::Routine ArenaServerClient::FinishCommand207(Engine::Routine root) {
  try {
    co_await root;
  } catch (...) {
    if (!error) error = std::string(CommandFailedText);
    throw;
  }
}

// Carries a colony command through to an acknowledged reply. It notes what the player saw, waits
// for the transport, brings the local and server worlds in step, checks that the target has not
// changed, stores the body and sends it. A command already stored skips the preparation and is
// sent as it is. The stored copy is removed once the reply has been merged, and put back if that
// removal cannot be saved.
Engine::Routine ArenaServerClient::ColonyCommandOwned207(std::optional<std::string> action, Json::Value values,
                                                         std::function<void()> finished, std::string operation,
                                                         std::function<bool()> intentStillCurrent) {
  Flag busy;
  const auto finish = [&] {
    // Cleared before the callback, so that the callback can start another command.
    busy.Clear();
    if (finished) finished();
  };
  const auto refuse = [&](std::string_view text) {
    error = std::string(text);
    finish();
  };

  if (intentStillCurrent && !intentStillCurrent()) co_return refuse(IntentText);
  // While a command is stored, a new one on the same route does not replace it: the stored body is
  // sent and the new action and values are not.
  const bool stored = connection.PendingColony.has_value();
  if (stored) {
    // A stored route this build does not know stays as it is and is sent nowhere.
    const std::string route = StoredRoute().value_or(connection.PendingColonyOperation);
    if (action && route != operation) co_return refuse(PendingColonyText);
    operation = route;
  }
  const bool settlement = IsSettlementOperation(operation);
  if (operation != "colony" && !settlement) co_return refuse(UnsupportedText);
  if (settlement && !stored) {
    const Json::Value* checkpoint = connection.WorldCheckpoint ? &*connection.WorldCheckpoint : nullptr;
    if (std::optional<std::string> incompatible = hooks.Settlement->CompatibilityError(checkpoint, operation))
      co_return refuse(*incompatible);
  }
  // A background refresh or a world upload does not refuse the command, as the wait below sits it
  // out. Other traffic ends it here without error or callback.
  if (colonyCommandBusy || captainCommandBusy || allianceCommandBusy ||
      (transportBusy && !backgroundRefresh && !worldUploadBusy) || !Configured() || session.IsSaveBlocked())
    co_return;

  if (!values.IsNull() && !values.IsObject()) co_return refuse(UnsupportedText);
  Json::Object requested = values.IsObject() ? std::move(values.AsObject()) : Json::Object();
  std::optional<int32_t> expectedLevel;
  // Points into requested, so it must not be read after requested has been moved into the body.
  const std::string* buildingId = nullptr;
  if (action == "upgrade") {
    if (const Json::Value* building = requested.Find("building")) buildingId = building->TryGetString();
    if (buildingId)
      if (const auto found = session.FindBuilding(*buildingId)) expectedLevel = found->Level;
  }
  const std::string fleetAction = (operation == "ark" || operation == "salvage") && action == "dispatch"
                                      ? std::string("fleet-composition")
                                      : action.value_or(std::string());
  std::optional<Json::Value> expectedFleet;
  // A snapshot of the fleet, compared after the waits for the same reason as the building level. A
  // stored command has its body fixed already and needs none.
  if (!stored && hooks.FleetEditState183) expectedFleet = hooks.FleetEditState183(fleetAction, requested);

  // Set before the first suspension, so a second command started during the wait is turned away.
  busy.Set(colonyCommandBusy);
  lastInteraction140 = Now();
  const auto queueWatch = std::chrono::steady_clock::now();
  const double deadline = Now() + TransportWaitSeconds;
  while (transportBusy || backgroundRefresh || worldUploadBusy || session.ColonyLinkNetworkBusy()) {
    if (Now() >= deadline) co_return refuse(WaitTooLongText);
    co_await Engine::NextFrame();
  }
  if (!Configured() || session.IsSaveBlocked()) co_return finish();
  colonyQueue140 = MillisecondsSince(queueWatch);
  // Forgotten before sending, so a failed command does not leave the id of an earlier one looking
  // acknowledged.
  lastColonyRequestId.reset();

  if (!connection.PendingColony) {
    // Without a local colony economy the server's world is read first; no command is built until
    // that view has been merged.
    if (!connection.ColonyEconomy) {
      Engine::Routine read = SendCore("world", Json::Value(), {}, true, nullptr);
      co_await read;
      if (error) co_return finish();
      if (!View() || !View()->Progress) co_return refuse(NewColonyText);
      // A first adoption stages the server's world and sends nothing on its strength.
      if (View()->ColonyEconomyProtocol == 1 && !MergeCurrentView()) co_return finish();
    }
    const ArenaRemoteView* view = View();
    // The upload can be skipped when the server takes upgrades directly, no progress is waiting
    // and both worlds are at the same revision. Protocol 139 would still upload first; 140 goes
    // straight on.
    const bool directUpgrade = action == "upgrade" && connection.ColonyEconomy && view &&
                               view->ColonyCommandProtocol >= 140 && !connection.PendingProgress && CanUploadWorld();
    const bool directCollect =
        action == "collect" && hooks.CanCollectWithoutUpload && hooks.CanCollectWithoutUpload(requested);
    if (directUpgrade || directCollect) {
      error.reset();
    } else {
      Engine::Routine upload = UploadFirst(true);
      co_await upload;
      if (error) co_return finish();
    }
    if (!View() || View()->ColonyEconomyProtocol != 1) {
      Json::Object enable;
      enable.Set("action", "enable");
      enable.Set("requestId", Engine::Guid::NewGuid().ToString());
      enable.Set("revision", connection.AppliedWorldRevision);
      // SendCore may return without an error and without a reply; an unchanged serial reveals
      // that.
      const uint64_t before = viewSerial;
      Engine::Routine enabling = SendCore("colony", Json::Value(std::move(enable)), {}, true, nullptr);
      co_await enabling;
      if (error) co_return finish();
      if (viewSerial == before || !MergeCurrentView()) co_return finish();
    }

    if (action == "upgrade") {
      const auto now = buildingId ? session.FindBuilding(*buildingId) : std::nullopt;
      // A building that is gone, was never found, changed its level or is busy ends the command
      // here, before anything is stored.
      if (!now || !expectedLevel || now->Level != *expectedLevel || now->Busy) co_return refuse(BuildingChangedText);
    }
    if (expectedFleet && hooks.FleetEditState183 && hooks.FleetEditState183(fleetAction, requested) != expectedFleet)
      co_return refuse(FleetChangedText);
    if (intentStillCurrent && !intentStillCurrent()) co_return refuse(IntentText);

    // Made once per command and stored in its body, so a repeated send carries the same id.
    const std::string requestId = Engine::Guid::NewGuid().ToString();
    Json::Object body;
    if (settlement) {
      const Json::Value* checkpoint = connection.WorldCheckpoint ? &*connection.WorldCheckpoint : nullptr;
      ISettlementCommands207::Prepared prepared = hooks.Settlement->Prepare(operation, action, requested, checkpoint,
                                                                            connection.AppliedWorldRevision, requestId);
      if (prepared.Error) co_return refuse(*prepared.Error);
      body = std::move(prepared.Body);
    } else {
      body = std::move(requested);
      body.Set("action", action ? Json::Value(*action) : Json::Value(nullptr));
      body.Set("requestId", requestId);
      body.Set("revision", connection.AppliedWorldRevision);
      if (action == "produce" || action == "repair") {
        // The hook completes or refuses the body, so without it these actions cannot be sent. The
        // capability is 0 when no view is held.
        if (!hooks.PrepareProductionIntent208) co_return refuse(ArenaRemoteHooks::ProductionUnavailable);
        const int32_t capability = View() ? View()->ProductionCurve208 : 0;
        if (std::optional<std::string> refusal =
                hooks.PrepareProductionIntent208(body, capability, session.EnglishTexts()))
          co_return refuse(*refusal);
      }
      // The level has a value here: a direct upgrade has passed the building check above, which
      // refuses without one.
      if (directUpgrade) body.Set("expectedLevel", *expectedLevel);
      if (action && OneOf(*action, QuestRewardActions)) body.Set("questRewardProtocol", 1);
    }
    // On disk before it leaves: a crash from here on re-sends this very body.
    connection.PendingColony = Json::Value(std::move(body));
    connection.PendingColonyOperation = operation;
    Save();
  }

  // Save does not throw when saving is blocked. This test keeps a body that may not be on disk
  // from being sent.
  if (session.IsSaveBlocked()) co_return refuse(session.SaveBlockedReason());
  // A copy, because a rejection during the send clears PendingColony, and because the body may
  // have to be put back below.
  const Json::Value sentBody = *connection.PendingColony;
  const std::string sentOperation = operation;
  const uint64_t before = viewSerial;
  Engine::Routine send = SendCore(sentOperation, sentBody, {}, true, nullptr);
  co_await send;

  // Acknowledged only by this send's own reply, merged.
  if (!error && viewSerial != before && MergeCurrentView()) {
    const std::string* id = RequestIdOf(sentBody);
    lastColonyRequestId = id ? std::optional<std::string>(*id) : std::nullopt;
    connection.PendingColony.reset();
    connection.PendingColonyOperation.clear();
    const auto putBack = [&] {
      lastColonyRequestId.reset();
      // Leaves a command alone that has been stored in the meantime.
      if (connection.PendingColony || !connection.PendingColonyOperation.empty()) return;
      connection.PendingColony = sentBody;
      connection.PendingColonyOperation = sentOperation;
    };
    // Calls SaveNow directly, since Save would throw on a conflict before the command could be put
    // back. The disk may still hold the command after a failed save, so memory must hold it as
    // well.
    const IRemoteClientSession::SaveResult saved = session.SaveNow();
    if (saved == IRemoteClientSession::SaveResult::Conflict) {
      putBack();
      throw SaveConflictError();
    }
    if (saved == IRemoteClientSession::SaveResult::Blocked || session.IsSaveBlocked()) {
      putBack();
      error = session.SaveBlockedReason();
    }
  }
  // Also reached after a failed send, with error set and the command still stored unless it was
  // rejected.
  finish();
}

}  // namespace QuarnHalvane::Server
