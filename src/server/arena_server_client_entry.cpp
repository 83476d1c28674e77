// The server entry: a signed-in account's colony fetched whole and staged as the next
// session's save. Direct POSTs decoded on the main thread (one-off, under the entry gate).
#include <fmt/format.h>

#include <exception>
#include <memory>
#include <utility>

#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_server_client.h"
#include "server/client_build_transport_207.h"
#include "server/integration_request_208.h"
#include "server/request_identity_207.h"
#include "server/request_lease_207.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// The token's copy is overwritten before its memory goes back to the heap.
struct WipedToken {
  std::optional<std::string> text;
  ~WipedToken() {
    if (!text) return;
    volatile char* bytes = text->data();
    for (std::size_t i = 0; i < text->size(); ++i) bytes[i] = 0;
  }
};

}  // namespace

Engine::Routine ArenaServerClient::LoadServerEntry208() {
  entryStaged208 = false;
  if (Busy() || !Configured() || !AccountEndpointPolicy::Allows(connection.Url)) {
    error = std::string(EntryNotReadyText);
    co_return;
  }

  // The transport and the request in flight, released on every way out (also when the owner
  // drops the routine while it waits).
  struct Hold {
    explicit Hold(ArenaServerClient& client) : client(client) { client.transportBusy = true; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
      operation.reset();
      client.transportBusy = false;
    }
    ArenaServerClient& client;
    std::unique_ptr<WebOperation> operation;
  };

  const std::string url = connection.Url;
  const std::string owner = connection.PlayerId;
  WipedToken bearer{connection.Bearer()};
  const auto identity = std::make_shared<const RequestIdentity207>(*this, nullptr);
  error.reset();
  Hold hold(*this);

  std::optional<ArenaRemoteView> view;
  for (int step = 0; step < 2; ++step) {
    std::string refusal;
    std::optional<WebRequest> request =
        step == 0 ? SwitchRequest(url, "/arena/world", Json::Value(Json::Object()), *bearer.text, &refusal)
                  : SwitchRequest(
                        url, "/arena/colony-start",
                        [] {
                          Json::Object body;
                          body.Set("arkProtocol", Json::Value(1));
                          return Json::Value(std::move(body));
                        }(),
                        *bearer.text, &refusal);
    if (!request) {
      error = std::move(refusal);
      co_return;
    }
    request->TimeoutSeconds = EntryTimeoutSeconds;
    const RequestLease207 lease(*this, identity, *request);
    if (!lease.IsCurrent()) {
      error = std::string(RequestScopeError207);
      co_return;
    }
    hold.operation = IntegrationRequest208::Send(std::move(*request), transport);
    WebOperation* sent = hold.operation.get();
    co_await Engine::WaitUntil([sent] { return sent->IsDone(); });

    if (!lease.IsCurrent()) {
      error = std::string(EntryStaleText);
      co_return;
    }
    const WebResponse& response = sent->Response();
    if (response.Outcome != WebOutcome::Success || ClientBuildTransport207::RequiresUpdate(sent)) {
      error = FailureMessage(*sent);
      // Names what failed and how, never a body, a header or the address.
      Engine::Log::Warning(fmt::format("[ArenaServerClient] The server entry failed: status {}, outcome {}",
                                       response.Status, WebOutcomeName(response.Outcome)));
      co_return;
    }
    view.emplace();
    const bool read = Json::FromJsonText(response.Body, *view).ok;
    hold.operation.reset();
    if (!read) {
      error = std::string(EntryUnreadableText);
      co_return;
    }
    if (view->Error) {
      error = *view->Error;
      co_return;
    }
    if (view->PlayerId.value_or(std::string()) != owner) {
      error = std::string(EntryUnverifiedText);
      co_return;
    }
    if (view->Progress) break;
  }

  if (!hooks.StageServerEntry208) {
    error = std::string(EntryRefusedText);
    co_return;
  }
  try {
    if (hooks.StageServerEntry208(*view)) {
      connection.CachedView = std::move(*view);
      ++viewSerial;
      entryStaged208 = true;
    } else {
      error = std::string(EntryRefusedText);
    }
  } catch (const Engine::InvalidOperationError& refused) {
    error = std::string(EntryPrepareFailedPrefix) + refused.what();
  } catch (const std::runtime_error& failed) {
    // The save's write and read-back, and a JSON read, fail with their own texts.
    error = std::string(EntryPrepareFailedPrefix) + failed.what();
  } catch (const std::exception& failed) {
    Engine::Log::Warning(fmt::format("[ArenaServerClient] The server entry could not be staged: {}", failed.what()));
    error = std::string(EntryRefusedText);
  }
}

}  // namespace QuarnHalvane::Server
