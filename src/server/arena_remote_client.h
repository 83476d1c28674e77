#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "engine/core/routine.h"
#include "engine/json/json_value.h"
#include "server/client_request_cancellation_207.h"

namespace QuarnHalvane::Server {

// The view and the connection record live with the save records; the client's interface names
// them as its own.
using ArenaRemoteView = Core::ArenaRemoteView;
using ArenaConnection = Core::ArenaConnection;

// The game's one connection to the game server, as the screens see it: its state flags, its
// latest view and the request routine. The desktop game has none; screens treat a missing
// client as an unconfigured one.
class ArenaRemoteClient {
 public:
  virtual ~ArenaRemoteClient() = default;

  // A server address and a bearer token are stored.
  virtual bool Configured() const = 0;
  // A request is in flight (transport, or a colony, captain, alliance or upload command).
  virtual bool Busy() const = 0;
  // The request in flight is a background refresh.
  virtual bool BackgroundRefresh() const = 0;
  virtual bool ColonyCommandBusy() const = 0;
  virtual bool CaptainCommandBusy() const = 0;
  // No command and no background refresh in flight.
  virtual bool CanStartBackground() const = 0;
  virtual bool HasPendingPvp() const = 0;
  // The failure of the last request; none after a success.
  virtual const std::optional<std::string>& Error() const = 0;
  // The latest view; null until one was loaded.
  virtual const ArenaRemoteView* View() const = 0;
  virtual const ArenaConnection& Connection() const = 0;
  // Raised whenever the player id, the server address or the bearer token changes, so that a
  // screen can tell that its drawing belongs to other credentials without keeping the secret.
  // A client whose credentials never change keeps 0.
  virtual int64_t CredentialGeneration() const { return 0; }
  // The server's clock as the client estimates it, in UTC Unix seconds: without a better
  // estimate, the device's clock, never before the latest view's server time.
  virtual int64_t EstimatedServerNow() const;
  // Counts the views taken in: a reply brought a new view when it changed. A client that never
  // takes one in keeps 0.
  virtual uint64_t ViewSerial() const { return 0; }
  // The request id of the last colony command whose reply the client applied; none before one,
  // and none for a client that never learns it.
  virtual const std::optional<std::string>& LastColonyRequestId() const;
  // The account recovery code to show once, in memory only; none for a client that never
  // receives one.
  virtual const std::optional<std::string>& RecoveryCode() const;
  // Forgets the recovery code to show.
  virtual void HideRecoveryCode() {}

  // Posts the operation (a null payload sends none) and calls `finished` once it has ended.
  // A request whose owner is already cancelled is not sent; one whose owner is cancelled while
  // it is in flight is no longer current, so `finished` does not run.
  virtual Engine::Routine Send(std::string operation, Engine::Json::Value payload, std::function<void()> finished,
                               std::shared_ptr<const ClientRequestCancellation207> owner = nullptr);
  // One colony command to the server's `operation` route ("colony" for the colony screens): the
  // values (an object; none sends only the command's own members) with "action", a new
  // "requestId" and the applied world "revision", kept as the pending colony command until the
  // reply has been applied. A refusal or failure leaves its text in Error, a success none.
  // `finished` runs when it ends, also after a failure; `intentStillCurrent`, when given, may
  // call the command off before it is sent.
  virtual Engine::Routine ColonyCommand(std::string action, Engine::Json::Value values, std::function<void()> finished,
                                        std::string operation, std::function<bool()> intentStillCurrent) = 0;
  // Uses one server-held item on the target job ("use" with the request id, the item and the
  // target); the caller's request id lets the server refuse a repeat. A failure leaves its text
  // in Error. `finished` runs when it ends.
  virtual Engine::Routine Use(std::string requestId, std::string item, std::string target,
                              std::function<void()> finished);

 protected:
  // The transport of one request; ends when the reply has been applied (or failed).
  virtual Engine::Routine Post(std::string operation, Engine::Json::Value payload) = 0;
};

}  // namespace QuarnHalvane::Server
