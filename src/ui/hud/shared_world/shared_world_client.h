#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/build_info.h"
#include "core/save/arena_connection.h"
#include "core/save/test_world_state.h"
#include "core/save/world_chat_reply.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "server/shared_world_session_207.h"
#include "ui/hud/hooks/frontier_failure_208.h"
#include "ui/hud/shared_world/home_connection.h"

namespace QuarnHalvane::Server {
class ArenaRemoteClient;
class IWebTransport;
class WebOperation;
}  // namespace QuarnHalvane::Server
namespace QuarnHalvane::Testing {
struct SharedWorldClientSeam;
}
namespace QuarnHalvane::ColonyLink {
class ColonyLinkSync;
}

namespace QuarnHalvane::UI {

class HudContext;
class ColonyLinkPort;

// The HUD's own small client of the shared world. It shares the server client's connection
// record and bearer but not its command pipeline: which connection may be used (the player's,
// the operator's of debug builds, the integration build's binding), the typed request
// (WorldAuxRequest) and the home request (HomeRequest) every world screen uses, the home state
// with the shared-world clock, and the two connection files.
//
// Every answer is applied only while the identity that sent it (address, player, token) is
// still current; otherwise it is dropped with a text saying so. Requests run as routines on the
// main thread; nothing here throws into a frame.
class SharedWorldClient {
 public:
  static constexpr std::string_view PlayerFileName = "home-player-connection.json";
  static constexpr std::string_view OperatorFileName = "home-test-connection.json";
  static constexpr std::string_view DefaultColonyId = "commander";
  static constexpr double RequestTimeoutSeconds = 12;
  static constexpr double PollDelaySeconds = 60;
  // The operator file exists only in debug builds: release builds have no code that reads it.
#ifdef NDEBUG
  static constexpr bool OperatorFileBuilt = false;
#else
  static constexpr bool OperatorFileBuilt = true;
#endif

  // What the client needs of the game's server client beyond its interface: taking a stored
  // sign-in, dropping one, and the shared-world address the integration build verified.
  class IAccounts {
   public:
    virtual ~IAccounts() = default;
    virtual bool AdoptAuthenticatedSession(std::string_view url, std::string_view playerId,
                                           std::string_view bearer) = 0;
    virtual void ClearAuthenticatedSession() = 0;
    virtual std::optional<std::string> VerifiedSharedWorldUrl() const = 0;
    // The server client's own steps the colony-link sync readies the account with; each leaves
    // its failure in the server client's Error. Completing re-sends the stored command.
    virtual bool CanUploadWorld() const = 0;
    virtual Engine::Routine UploadWorld() = 0;
    virtual Engine::Routine CompleteCommittee() = 0;
    virtual Engine::Routine CompleteAlliance() = 0;
  };

  // The typed request's callback: (reply, none) on success, (none, message) on failure, and
  // (none, none) for a success whose body is the JSON null.
  template <class T>
  using AuxDone = std::function<void(std::optional<T> reply, std::optional<std::string> error)>;

  explicit SharedWorldClient(HudContext& context);
  ~SharedWorldClient();
  SharedWorldClient(const SharedWorldClient&) = delete;
  SharedWorldClient& operator=(const SharedWorldClient&) = delete;

  // The game's server client serves the accounts and a transport of the client's own carries
  // the requests, unless these are given (neither is owned; both outlive the client).
  void SetAccounts(IAccounts* value);
  void SetTransport(Server::IWebTransport* value);
  // This build's identity (the desktop package by default).
  void SetBuild(Core::BuildIdentity value);

  // Raised when the integration build's binding no longer matches the connection and every
  // cached shared-world state was dropped; features holding such state drop theirs.
  Engine::Event<> SharedWorldIdentityChanged;

  // Readers of the connection, cheap enough for every redraw.
  bool HomeEnabled() const { return true; }
  bool IntegrationEndpoint207() const;
  // The shared-world base address; none in the integration build before one was verified.
  std::optional<std::string> HomePlayerUrl() const;
  // The player connection is usable; may adopt the stored sign-in (which saves) or write
  // homeError. Its outcome is kept until the server client's credentials or configuration, or
  // the loaded record, change; the integration build checks its binding on every read.
  bool HomePlayerReady();
  // A valid operator connection is held (debug builds only, never the integration build).
  bool HomeOperatorEnabled();
  // Operator mode: an operator connection and no usable player connection.
  bool HomeAdminEnabled();
  double HomePreciseNow() const;
  int64_t HomeNow() const;
  std::string HomeWorldName();
  std::filesystem::path HomePlayerPath() const;

  // The player connection record in use: the server client's once it has a player, else the
  // one loaded from the player connection file.
  const Core::ArenaConnection& HomePlayer() const;
  const std::optional<HomeConnection>& HeldHomeConnection() const { return homeConnection; }
  const std::optional<Server::SharedWorldSession207>& HomeSession207() const { return homeSession207; }

  // The home state: the latest shared-world document, the player's colony in it and when it came.
  const std::optional<Core::TestWorldState>& HomeState() const { return homeState; }
  const std::string& HomeColonyId() const { return homeColonyId; }
  double HomeStateObservedAt() const { return homeStateObservedAt; }
  // Stores a document another request brought (the colony-link sync, a search), stamped now.
  void SetHomeState(std::optional<Core::TestWorldState> state, std::string colonyId);
  // A sign-in or sign-out starts over.
  void ClearHomeState();
  const std::optional<std::string>& HomeError() const { return homeError; }
  void SetHomeError(std::optional<std::string> value) { homeError = std::move(value); }
  double HomePollAt() const { return homePollAt; }
  void SetHomePollAt(double value) { homePollAt = value; }
  const std::optional<std::string>& HomeRecovery() const { return homeRecovery; }
  void SetHomeRecovery(std::optional<std::string> value) { homeRecovery = std::move(value); }
  // Overwrites the held recovery code before dropping it.
  void ForgetHomeRecovery();

  // One typed shared-world request; `done` is called exactly once unless the routine is stopped.
  template <class T, class Input>
  Engine::Routine WorldAuxRequest(std::string operation, const Input& input, AuxDone<T> done) {
    return WorldAuxCore(std::move(operation), Engine::Json::ToJsonText(input, Engine::Json::Profile::Server),
                        [done = std::move(done)](const std::string* body, std::optional<std::string> error) {
                          if (!body) {
                            if (done) done(std::nullopt, std::move(error));
                            return true;
                          }
                          const Engine::Json::ParseResult parsed = Engine::Json::Parse(*body);
                          if (!parsed.ok) return false;
                          if (parsed.Value.IsNull()) {
                            if (done) done(std::nullopt, std::nullopt);
                            return true;
                          }
                          T reply{};
                          if (!Engine::Json::FromJson(parsed.Value, reply)) return false;
                          if (done) done(std::move(reply), std::nullopt);
                          return true;
                        });
  }
  // One home request: fetches or changes the shared world and stores the answer as the home
  // state. Does nothing while another runs. `done` runs once the answer was handled while the
  // sheet open at sending is still open, and always after a stale answer was dropped.
  Engine::Routine HomeRequest(std::string operation, std::optional<Engine::Json::Value> payload,
                              std::function<void()> done);
  // A request of the shared-world account (sign-in, sign-up, recovery, sign-out): a POST of
  // `path` under the player's address through the same preparation as every request, with the
  // bearer only when one is given. Nothing of it is logged.
  std::unique_ptr<Server::WebOperation> SendAccountRequest(std::string_view path, std::string body,
                                                           const std::optional<std::string>& bearer,
                                                           double timeoutSeconds);
  // Hands a granted sign-in to the server client, whose connection then is the player's; false
  // when it refused (its error says why).
  bool AdoptAuthenticatedSession(std::string_view url, std::string_view playerId, std::string_view bearer);
  // Drops the sign-in from the server client and the loaded connection record.
  void ClearAuthenticatedSession();
  // Saves the game and rewrites the player connection file whole (owner-only). The failure's
  // text when either did not go; the file is written even when the game save was refused.
  std::optional<std::string> SaveHomePlayer();

  // The unconfirmed notice: the connection variant when no answer came, else the confirmation one.
  std::string UnconfirmedNotice(bool connection) const;

  // The colony-link sync the client owns; it fills the HUD's link hooks with it.
  ColonyLink::ColonyLinkSync& LinkSync() { return *linkSync; }
  // The alliance membership of the last colony-link reply.
  const std::optional<Core::WorldChatReply>& ChatState() const { return chatState; }

 private:
  friend struct Testing::SharedWorldClientSeam;
  friend class ColonyLinkPort;

  // Who a request was sent for; an answer is applied only while it is still current.
  struct Identity {
    bool operatorMode = false;
    std::string url;
    std::string player;
    std::string token;
    std::string profile;
  };
  struct SheetMark;
  struct ReadyKey {
    const Server::ArenaRemoteClient* remote = nullptr;
    int64_t credentials = 0;
    bool configured = false;
    uint64_t record = 0;
    bool operator==(const ReadyKey&) const = default;
  };
  class ServerClientAccounts;

  using AuxFinish = std::function<bool(const std::string* body, std::optional<std::string> error)>;
  Engine::Routine WorldAuxCore(std::string operation, std::string body, AuxFinish finish);

  bool ComputePlayerReady(Server::ArenaRemoteClient& remote);
  std::string BuiltInUrl() const;
  bool IntegrationPlayerReady(Server::ArenaRemoteClient& remote);
  void DropSharedWorldState();
  void FillColonyLinkHooks();
  void LoadHomePlayer();
  std::string LinkProfile() const;
  std::optional<Identity> CurrentIdentity(bool operatorMode);
  bool StillCurrent(const Identity& sent);
  std::unique_ptr<Server::WebOperation> Send(const std::string& operation, const Identity& identity, std::string body);
  Server::IWebTransport& Transport();
  IAccounts* Accounts() const;
  void Record(const std::string& message, FrontierFailure208 kind) const;
  // The 401 outside operator mode: the sign-in dropped from the server client and the file.
  std::optional<std::string> ForgetSignIn(bool typed);
  double UnscaledNow() const;

  HudContext& context;
  Core::BuildIdentity build = Core::BuildInfo::Identity();
  IAccounts* accounts = nullptr;
  std::unique_ptr<ServerClientAccounts> ownAccounts;
  Server::IWebTransport* transport = nullptr;
  std::unique_ptr<Server::IWebTransport> ownTransport;
  double requestTimeoutSeconds = RequestTimeoutSeconds;

  // The player connection file's record, read at most once; `usesServerPlayer` when homePlayer
  // is the server client's own record instead.
  Core::ArenaConnection filePlayer;
  bool filePlayerLoaded = false;
  bool usesServerPlayer = false;
  uint64_t filePlayerRevision = 0;
  std::optional<ReadyKey> readyKey;
  bool readyCached = false;

  std::optional<Server::SharedWorldSession207> homeSession207;
  std::optional<HomeConnection> homeConnection;
  std::optional<Core::TestWorldState> homeState;
  std::string homeColonyId = std::string(DefaultColonyId);
  double homeStateObservedAt = 0;
  std::optional<std::string> homeError;
  double homePollAt = 0;
  std::optional<std::string> homeRecovery;
  std::optional<Core::WorldChatReply> chatState;

  std::unique_ptr<ColonyLinkPort> linkPort;
  std::unique_ptr<ColonyLink::ColonyLinkSync> linkSync;
  // Tests only: the periodic pass runs on the session's debug clock too.
  bool passesOnDebugClock = false;
  // Tests only: a loopback server stands at the built-in address.
  std::optional<std::string> builtInUrlForTests;
};

}  // namespace QuarnHalvane::UI
