/*
 * Talks to the shared-world server for the HUD: it picks the credentials, sends the request and
 * applies or rejects the answer. HomeRequest updates the home state itself, while WorldAuxCore
 * hands the reply text to a caller's `finish`. Both take an Identity before sending and test it
 * with StillCurrent after the wait, so an answer for an account that changed meanwhile is dropped.
 * HomePlayerReady decides whether a player is signed in and has side effects, since it may load
 * the player file and adopt its credentials. The constructor also installs the colony-link hooks,
 * which point into this object.
 */
#include "ui/hud/shared_world/shared_world_client.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/game_clock.h"
#include "core/home_test_endpoint.h"
#include "core/save/shared_world_reply.h"
#include "core/world_server_names.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/log/log.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "server/client_build_transport_207.h"
#include "server/curl_web_transport.h"
#include "server/integration_request_208.h"
#include "server/web_request.h"
#include "session/game_session.h"
#include "session/save_storage.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/refresh_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/colony_link_port.h"
#include "ui/hud/shared_world/home_pin.h"

namespace QuarnHalvane::UI {

namespace {

// A connection file is a few hundred bytes; anything far larger is not one.
constexpr std::uint64_t MaxConnectionFileBytes = 64 * 1024;

// Lets callers append a path that starts with a slash without doubling it. Several trailing
// slashes are all removed.
std::string WithoutTrailingSlash(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return std::string(url);
}

// Folds ASCII letters only. The sizes must be compared first because std::equal reads as many
// characters of `b` as `a` has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
           return lower(x) == lower(y);
         });
}

// The built-in shared-world address: the secure scheme on the public host, no path.
std::string BuiltInSharedWorldUrl() { return "https://" + std::string(Core::HomeTestEndpoint::PublicHost); }

// Status 0 means that no HTTP status arrived at all.
bool ConnectionFailure(const Server::WebResponse& response) { return response.Status == 0; }

// The order of the tests matters, since 0 and 400 are also below 500. Status 0 gives Connection,
// 400 Rejected, 401 Notice, and 503 Unconfirmed because the server may already have acted.
FrontierFailure208 KindOf(const Server::WebResponse& response) {
  if (ConnectionFailure(response)) return FrontierFailure208::Connection;
  if (response.Status == 400) return FrontierFailure208::Rejected;
  if (response.Status < 500) return FrontierFailure208::Notice;
  return FrontierFailure208::Unconfirmed;
}

// An operation that never left: it reads as a connection failure with the refusal's text.
class RefusedOperation final : public Server::WebOperation {
 public:
  // Done from the start, so a routine waiting on it goes straight on to read the refusal. The
  // request is kept because Request returns a reference to it.
  RefusedOperation(Server::WebRequest request, std::string refusal) : request(std::move(request)) {
    response.Outcome = Server::WebOutcome::ConnectionFailed;
    response.TransportError = std::move(refusal);
  }
  const Server::WebRequest& Request() const override { return request; }
  bool IsDone() const override { return true; }
  const Server::WebResponse& Response() const override { return response; }

 private:
  Server::WebRequest request;
  Server::WebResponse response;
};

// The HUD's own transport, made by its first request.
class LazyTransport final : public Server::IWebTransport {
 public:
  std::unique_ptr<Server::WebOperation> Send(Server::WebRequest request) override {
    // A HUD that never sends a request never sets up curl.
    if (!transport) transport = std::make_unique<Server::CurlWebTransport>();
    return transport->Send(std::move(request));
  }

 private:
  std::unique_ptr<Server::CurlWebTransport> transport;
};

#ifndef NDEBUG
// The operator file's connection when it parses and is valid; its token is never logged.
std::optional<HomeConnection> ReadOperatorFile(const std::filesystem::path& path) {
  // Each failure below gives the same null as a missing file, so the caller cannot tell them
  // apart.
  if (path.empty() || !Engine::FileSystem::Exists(path)) return std::nullopt;
  Engine::ReadOptions read;
  read.maxBytes = MaxConnectionFileBytes;
  const Engine::FileReadResult bytes = Engine::FileSystem::ReadFile(path, read);
  if (!bytes.ok) return std::nullopt;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(bytes.bytes);
  if (!parsed.ok || !parsed.Value.IsObject()) return std::nullopt;
  HomeConnection connection;
  // Parsing alone is not enough: the address, token and fingerprint must also pass validation
  // before the connection is used.
  if (!Engine::Json::FromJson(parsed.Value, connection) || !connection.IsValid()) return std::nullopt;
  return connection;
}
#endif

}  // namespace

// The game's server client behind the accounts port; a client of another kind (none in the
// desktop game) refuses every adoption.
class SharedWorldClient::ServerClientAccounts final : public IAccounts {
 public:
  explicit ServerClientAccounts(HudContext& context) : context(context) {}
  bool AdoptAuthenticatedSession(std::string_view url, std::string_view playerId, std::string_view bearer) override {
    Server::ArenaServerClient* client = Client();
    return client && client->AdoptAuthenticatedSession(url, playerId, bearer);
  }
  void ClearAuthenticatedSession() override {
    if (Server::ArenaServerClient* client = Client()) client->ClearAuthenticatedSession();
  }
  // The desktop game's client verifies no shared-world address of its own.
  std::optional<std::string> VerifiedSharedWorldUrl() const override { return std::nullopt; }
  bool CanUploadWorld() const override {
    const Server::ArenaServerClient* client = Client();
    return client && client->CanUploadWorld();
  }
  Engine::Routine UploadWorld() override {
    // Without a fitting client the caller gets an empty routine instead of a null dereference.
    Server::ArenaServerClient* client = Client();
    return client ? client->UploadWorld({}) : Engine::Routine();
  }
  Engine::Routine CompleteCommittee() override {
    Server::ArenaServerClient* client = Client();
    // Passes an empty action and a default value, since a completion names no command of its own.
    return client ? client->CommitteeCommand(std::string(), Engine::Json::Value(), {}) : Engine::Routine();
  }
  Engine::Routine CompleteAlliance() override {
    Server::ArenaServerClient* client = Client();
    return client ? client->AllianceCommand(std::string(), Engine::Json::Value(), {}) : Engine::Routine();
  }

 private:
  // Looked up on each call, so a replaced server client is followed. A cast from null gives null,
  // so a missing client and one of another kind are handled alike.
  Server::ArenaServerClient* Client() const { return dynamic_cast<Server::ArenaServerClient*>(context.Remote()); }
  HudContext& context;
};

// Remembers which sheet was open when a request left. The handle is null both when no sheet was
// open and when the sheet has since been destroyed; `had` tells the two apart.
struct SharedWorldClient::SheetMark {
  Engine::Handle<Engine::GameObject> sheet;
  bool had = false;
};

// `linkSync` is built from `*linkPort`, and members are initialised in the order of their
// declaration, so `linkPort` must stay declared before `linkSync`. The hooks come last because
// they need the finished sync.
SharedWorldClient::SharedWorldClient(HudContext& context)
    : context(context),
      ownAccounts(std::make_unique<ServerClientAccounts>(context)),
      linkPort(std::make_unique<ColonyLinkPort>(*this, context)),
      linkSync(std::make_unique<ColonyLink::ColonyLinkSync>(*linkPort)) {
  FillColonyLinkHooks();
}

// The hooks capture the context and the sync by reference, so they must not be called once this
// client is destroyed.
void SharedWorldClient::FillColonyLinkHooks() {
  HudContext& hud = context;
  ColonyLink::ColonyLinkSync& sync = *linkSync;
  // The pass calls `done` itself; a throwing one is logged rather than ending the routine.
  const auto guarded = [&hud](std::function<void()> done) -> std::function<void()> {
    // An empty callback stays empty, so the pass can still test whether there is one to call.
    if (!done) return {};
    return [&hud, done = std::move(done)] { hud.Call("SyncColonyLink done", done); };
  };
  hud.HooksOf<SharedWorldHooks>().SyncColonyLink = [&sync, guarded](std::function<void()> done) {
    return sync.SyncColonyLink(guarded(std::move(done)));
  };
  hud.HooksOf<RefreshHooks>().TickColonyLink = [&hud, &sync] {
    Engine::Routine pass = sync.TickColonyLink(
        [&hud] { hud.Call("RefreshFrontierLiveMarkers", hud.HooksOf<SharedWorldHooks>().RefreshFrontierLiveMarkers); });
    // An invalid routine means this tick has no pass to run.
    if (pass.IsValid()) hud.StartRoutine(std::move(pass));
  };
  PollHooks& poll = hud.HooksOf<PollHooks>();
  // The session and its link are looked up on each call because the session can change after the
  // hook is installed.
  poll.ColonyLinkNetworkBusy = [&hud] {
    const Session::GameSession* session = hud.Session();
    const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
    return link && link->NetworkBusy();
  };
  poll.PrepareSharedAccount = [&sync] { return sync.PrepareSharedAccount(); };
}

SharedWorldClient::~SharedWorldClient() = default;

// The pointer is not owned, and null goes back to the built-in accounts. The cached readiness came
// from the previous accounts, so it is dropped.
void SharedWorldClient::SetAccounts(IAccounts* value) {
  accounts = value;
  readyKey.reset();
}

// Not owned; null goes back to the client's own transport. Readiness does not depend on the
// transport, so its cache stays.
void SharedWorldClient::SetTransport(Server::IWebTransport* value) { transport = value; }

// The build decides which endpoint and readiness rule apply, so an answer cached under the old
// build must not be reused.
void SharedWorldClient::SetBuild(Core::BuildIdentity value) {
  build = std::move(value);
  readyKey.reset();
}

// Never null, because `ownAccounts` is made in the constructor; callers dereference it without a
// check.
SharedWorldClient::IAccounts* SharedWorldClient::Accounts() const { return accounts ? accounts : ownAccounts.get(); }

Server::IWebTransport& SharedWorldClient::Transport() {
  if (transport) return *transport;
  if (!ownTransport) ownTransport = std::make_unique<LazyTransport>();
  return *ownTransport;
}

bool SharedWorldClient::IntegrationEndpoint207() const {
  return Server::SharedWorldSession207::Integration(build.packageId, build.development);
}

// An integration build takes its address from the accounts port alone. The built-in accounts
// verify none, so such a build is not ready until other accounts supply one.
std::optional<std::string> SharedWorldClient::HomePlayerUrl() const {
  if (!IntegrationEndpoint207()) return BuiltInUrl();
  return Accounts()->VerifiedSharedWorldUrl();
}

// Empty when there is no data folder; callers test for that before they touch the disk.
std::filesystem::path SharedWorldClient::HomePlayerPath() const {
  const std::filesystem::path folder = Engine::DataFolder::Path();
  return folder.empty() ? std::filesystem::path() : folder / PlayerFileName;
}

// Returns a reference to whichever record is current. Copy what must survive a wait, as
// CurrentIdentity does, since the record can change under it.
const Core::ArenaConnection& SharedWorldClient::HomePlayer() const {
  if (usesServerPlayer)
    if (const Server::ArenaRemoteClient* remote = context.Remote()) return remote->Connection();
  return filePlayer;
}

std::string SharedWorldClient::LinkProfile() const {
  const Session::GameSession* session = context.Session();
  const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  return link ? link->State().Profile : std::string();
}

// Not a plain getter: it sets `usesServerPlayer`, and with it which record HomePlayer returns, and
// it may sign the file's player in.
bool SharedWorldClient::HomePlayerReady() {
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) {
    usesServerPlayer = false;
    return false;
  }
  if (IntegrationEndpoint207()) return IntegrationPlayerReady(*remote);
  // Read many times a frame: recomputed (and a refused adoption retried) only when the server
  // client's credentials or configuration, or the loaded record, changed.
  const ReadyKey key{remote, remote->CredentialGeneration(), remote->Configured(), filePlayerRevision};
  if (readyKey && *readyKey == key) return readyCached;
  readyCached = ComputePlayerReady(*remote);
  // An adoption changes the server client's credentials: key the outcome to what it left.
  readyKey = ReadyKey{remote, remote->CredentialGeneration(), remote->Configured(), filePlayerRevision};
  return readyCached;
}

std::string SharedWorldClient::BuiltInUrl() const { return builtInUrlForTests.value_or(BuiltInSharedWorldUrl()); }

// A player already in the server client wins over the file, which is then not read. Only the
// client's address is trimmed before the comparison, so the built-in address must not end in a
// slash.
bool SharedWorldClient::ComputePlayerReady(Server::ArenaRemoteClient& remote) {
  const std::string url = BuiltInUrl();
  if (!remote.Connection().PlayerId.empty()) {
    usesServerPlayer = true;
    return remote.Configured() && EqualsIgnoringCase(WithoutTrailingSlash(remote.Connection().Url), url);
  }
  usesServerPlayer = false;
  if (!filePlayerLoaded) LoadHomePlayer();
  const std::optional<std::string> bearer = filePlayer.Bearer();
  // A record without a bearer is simply not signed in, so no error is set.
  if (!bearer || bearer->empty()) return false;
  // A refusal is shown through `homeError`, and HomePlayer goes on returning the file's record.
  if (!Accounts()->AdoptAuthenticatedSession(url, filePlayer.PlayerId, *bearer)) {
    homeError = remote.Error();
    return false;
  }
  usesServerPlayer = true;
  return true;
}

bool SharedWorldClient::IntegrationPlayerReady(Server::ArenaRemoteClient& remote) {
  usesServerPlayer = true;
  const Core::ArenaConnection& live = remote.Connection();
  const std::string bearer = live.Bearer().value_or(std::string());
  const std::string profile = LinkProfile();
  const std::optional<std::string> url = HomePlayerUrl();
  // Runs before the readiness tests below, so state of another account, server or profile is
  // dropped even when this call ends in false.
  if (homeSession207 && !homeSession207->Matches(url.value_or(std::string()), live.PlayerId, bearer, profile))
    DropSharedWorldState();
  const Session::GameSession* session = context.Session();
  const bool savingBlocked = session && session->IsSaveBlocked();
  if (savingBlocked || !remote.Configured() || !url) return false;
  // Pins the identity that later calls are compared with. After a drop above, the new identity is
  // pinned in the same call.
  if (!homeSession207) homeSession207.emplace(*url, live.PlayerId, bearer, profile);
  return true;
}

// The client's own state is cleared before the event is raised, so listeners that read it back
// find it already gone.
void SharedWorldClient::DropSharedWorldState() {
  homeSession207.reset();
  ClearHomeState();
  chatState.reset();
  linkSync->DropView();
  // The link's reply and checks, the chat, the alliance directory and the map's shared-world
  // markers belong to their features, which drop them here.
  SharedWorldIdentityChanged.Raise();
}

void SharedWorldClient::LoadHomePlayer() {
  // Set before any test, so a missing or broken file is tried once and not on each readiness
  // check.
  filePlayerLoaded = true;
  filePlayer = Core::ArenaConnection();
  const std::filesystem::path path = HomePlayerPath();
  if (path.empty() || !Engine::FileSystem::Exists(path)) return;
  Engine::ReadOptions read;
  read.maxBytes = MaxConnectionFileBytes;
  const Engine::FileReadResult bytes = Engine::FileSystem::ReadFile(path, read);
  if (!bytes.ok) return;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(bytes.bytes);
  // Decoded into a local first, so a record that fails halfway leaves `filePlayer` empty and not
  // half filled.
  Core::ArenaConnection loaded;
  if (!parsed.ok || !parsed.Value.IsObject() || !Engine::Json::FromJson(parsed.Value, loaded)) return;
  filePlayer = std::move(loaded);
}

bool SharedWorldClient::HomeOperatorEnabled() {
  if (!OperatorFileBuilt || IntegrationEndpoint207()) return false;
  // A valid connection is kept from then on, while a missing or invalid file is looked for again
  // on each call.
  if (homeConnection) return true;
#ifndef NDEBUG
  const std::filesystem::path folder = Engine::DataFolder::Path();
  if (folder.empty()) return false;
  homeConnection = ReadOperatorFile(folder / OperatorFileName);
#endif
  return homeConnection.has_value();
}

// A signed-in player takes precedence over the operator. The readiness check, with its side
// effects, runs only when an operator connection exists.
bool SharedWorldClient::HomeAdminEnabled() { return HomeOperatorEnabled() && !HomePlayerReady(); }

double SharedWorldClient::UnscaledNow() const { return Engine::Runtime::Current().Time().UnscaledTime(); }

// Without a state this is the session clock in whole seconds, or 0 without a clock. With
// `SettledAt` 1000 observed at 50.0, a call at 53.5 gives 1003.5; the max keeps the result from
// falling below `SettledAt`.
double SharedWorldClient::HomePreciseNow() const {
  if (!homeState) {
    const Session::GameSession* session = context.Session();
    const Core::GameClock* clock = session ? session->Clock() : nullptr;
    return clock ? static_cast<double>(clock->Now()) : 0.0;
  }
  return static_cast<double>(homeState->SettledAt) + std::max(0.0, UnscaledNow() - homeStateObservedAt);
}

int64_t SharedWorldClient::HomeNow() const { return static_cast<int64_t>(HomePreciseNow()); }

// Tries the name of the server the player's profile is on, then the operator's current server,
// then a general name.
std::string SharedWorldClient::HomeWorldName() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  if (view && view->Profile && view->Profile->ServerId)
    if (std::optional<std::string> name = Core::WorldServerNames::DisplayName(*view->Profile->ServerId)) return *name;
  if (HomeAdminEnabled()) return Core::WorldServerNames::Current();
  return context.L("Ortak dünya", "Shared world");
}

void SharedWorldClient::SetHomeState(std::optional<Core::TestWorldState> state, std::string colonyId) {
  homeState = std::move(state);
  homeColonyId = std::move(colonyId);
  // Must be stamped together with the state, because HomePreciseNow adds the time since this
  // moment to `SettledAt`.
  homeStateObservedAt = UnscaledNow();
}

void SharedWorldClient::ForgetHomeRecovery() {
  // Reset alone would not overwrite the characters, so they are zeroed first.
  if (homeRecovery) std::fill(homeRecovery->begin(), homeRecovery->end(), '\0');
  homeRecovery.reset();
}

// The observation time is left as it is, since HomePreciseNow reads it only while a state is held.
void SharedWorldClient::ClearHomeState() {
  homeState.reset();
  homeColonyId = std::string(DefaultColonyId);
}

// For outcomes where the server may or may not have acted; the text must not claim that the action
// failed or that nothing was charged.
std::string SharedWorldClient::UnconfirmedNotice(bool connection) const {
  const std::string first =
      connection ? context.L("Sunucuya ulaşılamadı. ", "Could not reach the server. ")
                 : context.L("Sunucu yanıtı doğrulanamadı. ", "The server response could not be confirmed. ");
  return first + context.L("İşlem ve ücret durumu belirsiz; yenileyerek kontrol et.",
                           "Action and fee status are unconfirmed; refresh to check.");
}

void SharedWorldClient::Record(const std::string& message, FrontierFailure208 kind) const {
  SharedWorldHooks& hooks = context.HooksOf<SharedWorldHooks>();
  context.Call("RecordFrontierFailure208", hooks.RecordFrontierFailure208, message, kind);
}

// Copies everything a request depends on, so it can be compared after the wait. Null means there
// is nothing to send with.
std::optional<SharedWorldClient::Identity> SharedWorldClient::CurrentIdentity(bool operatorMode) {
  Identity identity;
  identity.operatorMode = operatorMode;
  if (operatorMode) {
    if (!homeConnection) return std::nullopt;
    identity.url = homeConnection->Url;
    identity.token = homeConnection->Token;
    return identity;
  }
  // Must come before HomePlayer is read, since it may adopt the file's player and so change which
  // record that returns.
  if (!HomePlayerReady()) return std::nullopt;
  const std::optional<std::string> url = HomePlayerUrl();
  if (!url) return std::nullopt;
  const Core::ArenaConnection& player = HomePlayer();
  identity.url = *url;
  identity.player = player.PlayerId;
  identity.token = player.Bearer().value_or(std::string());
  if (IntegrationEndpoint207()) identity.profile = LinkProfile();
  return identity;
}

// A request sent as "p1" is stale once "p2" is signed in, and also once nobody is, because no
// current identity can then be built.
bool SharedWorldClient::StillCurrent(const Identity& sent) {
  // The operator mode is read again now, so an operator answer after a player signed in is
  // still the operator's; its token alone names it.
  const std::optional<Identity> now = CurrentIdentity(sent.operatorMode);
  if (!now) return false;
  if (sent.operatorMode) return now->token == sent.token;
  // An integration build also compares the link profile, so another colony profile under the same
  // account makes the answer stale.
  if (IntegrationEndpoint207()) {
    const Server::SharedWorldSession207 session(sent.url, sent.player, sent.token, sent.profile);
    if (!session.Matches(now->url, now->player, now->token, now->profile)) return false;
  }
  return now->url == sent.url && now->player == sent.player && now->token == sent.token;
}

// The operation "join" goes to /shared-world/join for a player and to /home-test/join for the
// operator.
std::unique_ptr<Server::WebOperation> SharedWorldClient::Send(const std::string& operation, const Identity& identity,
                                                              std::string body) {
  Server::WebRequest request;
  request.Operation = operation;
  request.Method = "POST";
  request.Url =
      WithoutTrailingSlash(identity.url) + (identity.operatorMode ? "/home-test/" : "/shared-world/") + operation;
  // Attached before the body and the bearer are set, so a refused request never carries either.
  if (std::optional<std::string> refusal = Server::ClientBuildTransport207::Attach(request))
    return std::make_unique<RefusedOperation>(std::move(request), std::move(*refusal));
  // Only operator requests with a fingerprint get the pin; the others keep the platform's own
  // certificate validation.
  if (identity.operatorMode && homeConnection && !homeConnection->CertificateSha256.empty())
    request.Certificate = std::make_shared<HomePin>(homeConnection->CertificateSha256);
  request.TimeoutSeconds = requestTimeoutSeconds;
  request.Body = std::move(body);
  request.SetRequestHeader("Content-Type", "application/json");
  request.SetRequestHeader("Authorization", "Bearer " + identity.token);
  return Server::IntegrationRequest208::Send(std::move(request), Transport());
}

std::unique_ptr<Server::WebOperation> SharedWorldClient::SendAccountRequest(std::string_view path, std::string body,
                                                                            const std::optional<std::string>& bearer,
                                                                            double timeoutSeconds) {
  Server::WebRequest request;
  request.Operation = std::string(path);
  request.Method = "POST";
  // The path is appended as it stands, so it must begin with a slash, unlike the operation names
  // that Send takes.
  request.Url = WithoutTrailingSlash(HomePlayerUrl().value_or(std::string())) + std::string(path);
  if (std::optional<std::string> refusal = Server::ClientBuildTransport207::Attach(request))
    return std::make_unique<RefusedOperation>(std::move(request), std::move(*refusal));
  request.TimeoutSeconds = timeoutSeconds;
  request.Body = std::move(body);
  request.SetRequestHeader("Content-Type", "application/json");
  // Optional, because a request that signs a player in has no bearer yet.
  if (bearer) request.SetRequestHeader("Authorization", "Bearer " + *bearer);
  return Server::IntegrationRequest208::Send(std::move(request), Transport());
}

bool SharedWorldClient::AdoptAuthenticatedSession(std::string_view url, std::string_view playerId,
                                                  std::string_view bearer) {
  // Dropped before the attempt, so readiness is worked out afresh after a refusal too.
  readyKey.reset();
  if (!Accounts()->AdoptAuthenticatedSession(url, playerId, bearer)) return false;
  usesServerPlayer = true;
  return true;
}

void SharedWorldClient::ClearAuthenticatedSession() {
  Accounts()->ClearAuthenticatedSession();
  // The file's record must not sign the player in again on the next read.
  filePlayer.SetBearer("");
  // Changes memory only; the file on disk is not written here.
  filePlayer.PlayerId.clear();
  filePlayerLoaded = true;
  // The revision is part of the readiness key, so it must change with each change to this record.
  ++filePlayerRevision;
  usesServerPlayer = context.Remote() != nullptr;
  readyKey.reset();
}

// Signs the player out and, outside integration builds, saves that at once. Returns the text of a
// failed save, or null.
std::optional<std::string> SharedWorldClient::ForgetSignIn(bool typed) {
  Accounts()->ClearAuthenticatedSession();
  if (IntegrationEndpoint207()) return std::nullopt;
  // `typed` clears the file's record in any case; otherwise it is touched only when it holds a
  // bearer, which spares a needless revision.
  if (typed || !filePlayer.ProtectedBearer.empty()) {
    filePlayer.SetBearer("");
    ++filePlayerRevision;
  }
  return SaveHomePlayer();
}

// Saves the game and then the connection file. The two are independent: a failed game save does
// not keep the file from being written.
std::optional<std::string> SharedWorldClient::SaveHomePlayer() {
  std::optional<std::string> failure;
  if (Session::GameSession* session = context.Session()) {
    try {
      session->SaveNow();
    } catch (const Session::SaveIoException& error) {
      // Only a storage failure becomes text for the player; other exceptions are logged, and the
      // method goes on.
      failure = error.what();
    } catch (const std::exception& error) {
      Engine::Log::Warning(std::string("[SharedWorldClient] The game save failed: ") + error.what());
    }
  }
  const std::filesystem::path path = HomePlayerPath();
  if (path.empty()) return failure;
  // The record's own mapping writes the bearer only in its protected form.
  const std::string text = Engine::Json::ToJsonText(HomePlayer(), Engine::Json::Profile::Save);
  // An atomic write leaves either the old file or the whole new one, never a half-written record.
  const Engine::IoResult written = Engine::FileSystem::WriteFileAtomic(path, text);
  if (!written.ok) {
    Engine::Log::Warning("[SharedWorldClient] The player connection file was not written: " + written.error);
    // The first failure wins, so a storage error from the game save is not replaced by this one.
    if (!failure) failure = context.L("Bağlantı dosyası kaydedilemedi.", "Could not save the connection file.");
    return failure;
  }
  ::chmod(path.c_str(), 0600);
  return failure;
}

Engine::Routine SharedWorldClient::WorldAuxCore(std::string operation, std::string body, AuxFinish finish) {
  const auto deliver = [&finish](const std::string* reply, std::optional<std::string> error) {
    bool delivered = true;
    // If `finish` throws, `delivered` stays true, so it is not called a second time with an
    // unconfirmed error.
    Engine::GuardedCall("SharedWorldClient", "WorldAuxRequest done", {},
                        [&] { delivered = finish(reply, std::move(error)); });
    return delivered;
  };
  const bool operatorMode = HomeAdminEnabled();
  const std::optional<Identity> identity = HomeEnabled() ? CurrentIdentity(operatorMode) : std::nullopt;
  if (!identity) {
    deliver(nullptr, context.L("Ortak dünya hesabına bağlan.", "Connect your shared-world account."));
    co_return;
  }
  std::unique_ptr<Server::WebOperation> sent = Send(operation, *identity, std::move(body));
  // The plain pointer stays valid during the wait because `sent` lives in the coroutine frame and
  // is released only afterwards.
  Server::WebOperation* waiting = sent.get();
  co_await Engine::WaitUntil([waiting] { return waiting->IsDone(); });

  // Tested before the status is looked at. Otherwise a 401 meant for the previous account would
  // sign out the current one.
  if (!StillCurrent(*identity)) {
    deliver(nullptr, context.L("Dünya hesabı veya sunucusu değişti; eski yanıt uygulanmadı.",
                               "World account or server changed; the previous response was not applied."));
    co_return;
  }
  const Server::WebResponse& response = sent->Response();
  if (response.Outcome == Server::WebOutcome::Success) {
    // False means the caller could not decode the body, so it is called once more, this time with
    // an error and no reply.
    if (!deliver(&response.Body, std::nullopt)) {
      const std::string notice = UnconfirmedNotice(false);
      Record(notice, FrontierFailure208::Unconfirmed);
      deliver(nullptr, notice);
    }
    co_return;
  }
  std::optional<std::string> saveFailure;
  // Only a player's 401 ends the sign-in; the operator's token has nothing to do with the player's
  // account.
  if (response.Status == 401 && !identity->operatorMode) saveFailure = ForgetSignIn(true);
  std::string message = UnconfirmedNotice(ConnectionFailure(response));
  if (response.Status == 401)
    message = context.L("Oturum sona erdi. Hesaptan yeniden bağlan.", "Session expired. Sign in again.");
  if (Server::ClientBuildTransport207::RequiresUpdate(sent.get())) {
    message = std::string(Server::ClientBuildTransport207::UpdateMessage());
  } else if (response.Status == 400) {
    // A 400 carries its reason as a JSON string, so a body of "Too far" in quotes is shown without
    // them. Other bodies give the general text.
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(response.Body);
    const std::string* text = parsed.ok ? parsed.Value.TryGetString() : nullptr;
    message = text ? *text : context.L("İstek tamamlanamadı.", "Could not complete the request.");
  }
  // A sign-in the game could not save is what the player must act on first.
  if (saveFailure) message = *saveFailure;
  // `response` refers into `sent`, so its kind must be read before the release on the next line.
  Record(message, KindOf(response));
  sent.reset();
  deliver(nullptr, std::move(message));
}

// Sends one world operation, with at most one such request out at a time; a call while busy ends
// silently. `done` runs only if the sheet that was open at the start is still the open one, or the
// account changed.
Engine::Routine SharedWorldClient::HomeRequest(std::string operation, std::optional<Engine::Json::Value> payload,
                                               std::function<void()> done) {
  HudBusyFlags& busy = context.Busy();
  if (busy.homeBusy || !HomeEnabled()) co_return;
  const auto finish = [this, &done] {
    if (done) context.Call("HomeRequest done", done);
  };
  // "war" is open to the operator even while a player is signed in; for other operations the
  // player takes precedence.
  const bool operatorMode = operation == "war" ? HomeOperatorEnabled() : HomeAdminEnabled();
  if (!operatorMode && !HomePlayerReady()) {
    context.Call("ShowHomeLogin", context.HooksOf<SharedWorldHooks>().ShowHomeLogin);
    co_return;
  }
  // Under link protocol 1 the sync pass reads the world in their place; a HUD without the sync
  // feature still reads it plainly rather than never.
  SharedWorldHooks& hooks = context.HooksOf<SharedWorldHooks>();
  if ((operation == "state" || operation == "join") && homeState && homeState->ColonyLinkProtocol == 1 &&
      hooks.SyncColonyLink) {
    std::optional<Engine::Routine> sync;
    // The pass gets `done` and calls it itself. If the hook throws, `sync` stays empty and the
    // routine just ends.
    Engine::GuardedCall("SharedWorldClient", "SyncColonyLink", {}, [&] { sync = hooks.SyncColonyLink(done); });
    if (sync) co_await std::move(*sync);
    co_return;
  }
  const std::optional<Identity> identity = CurrentIdentity(operatorMode);
  if (!identity) co_return;

  bool callDone = false;
  {
    homeError.reset();
    // Covers the inner block only, so the flag is released before `finish` runs and `done` can
    // start another request at once.
    HudBusyScope scope(busy.homeBusy);
    Engine::GameObject* open = context.Sheets().Modal();
    const SheetMark mark{Engine::Handle<Engine::GameObject>(open), open != nullptr};
    std::string body = payload ? Engine::Json::ToJsonText(*payload, Engine::Json::Profile::Server) : "{}";
    std::unique_ptr<Server::WebOperation> sent = Send(operation, *identity, std::move(body));
    Server::WebOperation* waiting = sent.get();
    co_await Engine::WaitUntil([waiting] { return waiting->IsDone(); });

    if (!StillCurrent(*identity)) {
      homeError = context.L("Hesap veya sunucu değişti; önceki yanıt uygulanmadı.",
                            "Account or server changed; the previous response was not applied.");
      // The caller is told even though nothing was applied, so it can redraw with the error.
      callDone = true;
    } else {
      const Server::WebResponse& response = sent->Response();
      if (response.Outcome == Server::WebOutcome::Success) {
        const Engine::Json::ParseResult parsed = Engine::Json::Parse(response.Body);
        bool decoded = false;
        if (identity->operatorMode) {
          // The JSON null is the operator server's "no document": the home state is cleared.
          std::optional<Core::TestWorldState> state;
          // The state must exist before the decode below dereferences it; for a JSON null the test
          // there stops short of that.
          if (parsed.ok && !parsed.Value.IsNull()) state.emplace();
          if (parsed.ok && (parsed.Value.IsNull() || Engine::Json::FromJson(parsed.Value, *state))) {
            decoded = true;
            SetHomeState(std::move(state), HomePlayerReady() ? HomePlayer().PlayerId : std::string(DefaultColonyId));
          }
        } else if (parsed.ok && parsed.Value.IsObject()) {
          Core::SharedWorldReply reply;
          decoded = Engine::Json::FromJson(parsed.Value, reply);
          // An integration build also demands a "State" object and the sender's own colony: a
          // reply for "p2" to a request from "p1" counts as undecoded.
          if (decoded && IntegrationEndpoint207())
            decoded = parsed.Value.TryGetObject()->FindIgnoreCase("State") &&
                      parsed.Value.TryGetObject()->FindIgnoreCase("State")->IsObject() && reply.ColonyId &&
                      *reply.ColonyId == identity->player;
          if (decoded) SetHomeState(std::move(reply.State), reply.ColonyId.value_or(std::string(DefaultColonyId)));
        }
        // The HTTP exchange succeeded, so the server may have acted; the previous state stays and
        // the outcome is reported as unconfirmed.
        if (!decoded) {
          homeError = UnconfirmedNotice(false);
          Record(*homeError, FrontierFailure208::Unconfirmed);
        }
      } else {
        Engine::Log::Warning(fmt::format("[SharedWorldClient] World request {0}: HTTP {1}, {2}, {3}", operation,
                                         response.Status, Server::WebOutcomeName(response.Outcome),
                                         response.TransportError));
        std::string message;
        if (Server::ClientBuildTransport207::RequiresUpdate(sent.get()))
          message = std::string(Server::ClientBuildTransport207::UpdateMessage());
        else if (response.Status == 400)
          message = response.Body;
        else if (response.Status == 401)
          message = "Oturum sona erdi. Yeniden giriş yap.";
        else
          message = "Ev sunucusuna ulaşılamadı. İnternet bağlantını kontrol et; ev bilgisayarı ve sunucu açık olmalı.";
        if (ConnectionFailure(response) || response.Status >= 500)
          message = UnconfirmedNotice(ConnectionFailure(response));
        // A sign-out that could not be saved replaces the message, since the player has to deal
        // with that first.
        if (response.Status == 401 && !identity->operatorMode)
          if (std::optional<std::string> saveFailure = ForgetSignIn(false)) message = *saveFailure;
        homeError = message;
        Record(message, KindOf(response));
      }
      sent.reset();
      // The next poll is counted from the end of this request, whether it succeeded or failed.
      homePollAt = UnscaledNow() + PollDelaySeconds;
      Engine::GameObject* now = context.Sheets().Modal();
      // With no sheet open at the start, `done` runs only if none is open now. Otherwise the same
      // sheet must still be open, active and not about to be destroyed, so a late answer does not
      // disturb a screen the player has moved on to.
      if (!mark.had) {
        callDone = now == nullptr;
      } else {
        Engine::GameObject* remembered = mark.sheet.Get();
        callDone =
            remembered && !remembered->IsDestroyPending() && remembered == now && remembered->ActiveInHierarchy();
      }
    }
  }
  if (callDone) finish();
}

}  // namespace QuarnHalvane::UI
