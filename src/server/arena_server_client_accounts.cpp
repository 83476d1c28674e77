// The account operations of the game's server client: sign-in, registration and recovery,
// the device sessions, sign-out, adoption of a session obtained elsewhere, the local progress
// import and the account switch. They do not go through SendCore's pipeline: each is one
// direct POST with its own reply record, on the main thread.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/hex.h"
#include "engine/crypto/secure_random.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/text/text_case.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_account_transport.h"
#include "server/client_build_transport_207.h"
#include "server/i_remote_client_session.h"
#include "server/integration_request_208.h"
#include "server/internal_test_tls.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// The limit applies to one request, not to a whole routine: SwitchAccount sends two requests in
// turn, and each carries its own 20 seconds.
constexpr double AccountTimeoutSeconds = 20;

// Strips every trailing slash, so "host/a//" becomes "host/a" and "/" becomes empty. The result is
// a view into the caller's string, which has to outlive it.
std::string_view WithoutTrailingSlash(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return url;
}

// Case is folded over the whole text, path included: "Host/A/" and "host/a" count as one server. A
// different scheme or port still makes two servers.
bool SameServer(std::string_view a, std::string_view b) {
  return Engine::ToLowerInvariant(WithoutTrailingSlash(a)) == Engine::ToLowerInvariant(WithoutTrailingSlash(b));
}

// Overwrites a secret before its memory goes back to the heap.
void Wipe(std::string& secret) {
  // Writes through a volatile pointer have to be carried out; plain stores to memory that nobody
  // reads again could be optimised away. The loop must run before clear(), which sets size() to 0.
  volatile char* bytes = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
  secret.clear();
}
// Resetting as well makes a wiped value read as absent rather than as an empty string.
void Wipe(std::optional<std::string>& secret) {
  if (secret) Wipe(*secret);
  secret.reset();
}
// The string members of a request body (a password, a receipt) overwritten once it is sent.
void WipeStrings(Json::Value& body) {
  // Reaches only strings that are direct members of the object; nested objects and arrays are not
  // walked, so a secret belongs at the top level of the body. The body ends up null, and a second
  // call on it then finds no object and does nothing.
  if (Json::Object* object = body.TryGetObject())
    for (std::size_t i = 0; i < object->Size(); ++i)
      if (object->ValueAt(i).IsString()) Wipe(const_cast<std::string&>(object->ValueAt(i).AsString()));
  body = Json::Value();
}

// Counted before encoding: 32 bytes become a receipt of 64 hex characters.
constexpr std::size_t ReceiptBytes = 32;

// Wipes the routine's secrets on every way out of it.
struct WipeOnExit {
  // Null slots are skipped. The pointers refer to coroutine parameters, which live in the frame
  // longer than its locals, so they are still valid when this destructor runs.
  std::string* first = nullptr;
  std::string* second = nullptr;
  std::optional<std::string>* third = nullptr;
  ~WipeOnExit() {
    if (first) Wipe(*first);
    if (second) Wipe(*second);
    if (third) Wipe(*third);
  }
};

// Three cases for recovery: a null pointer leaves the member out, a pointer to an empty optional
// writes an explicit null, and a pointer to a value writes the string. Login always passes a
// pointer, SwitchAccount passes none.
Json::Value CredentialsBody(const std::string& name, const std::string& password,
                            const std::optional<std::string>* recovery) {
  Json::Object body;
  body.Set("name", name);
  body.Set("password", password);
  if (recovery) body.Set("recovery", *recovery ? Json::Value(**recovery) : Json::Value(nullptr));
  return Json::Value(std::move(body));
}

// A successful outcome is not enough: a reply that demands a newer client counts as a failure too,
// so callers never parse its body as an account reply.
bool Succeeded(const WebOperation& finished) {
  return finished.Response().Outcome == WebOutcome::Success && !ClientBuildTransport207::RequiresUpdate(&finished);
}

void LogFailure(std::string_view operation, const WebResponse& response) {
  // Names what failed and how, never a body, a header or the address.
  Engine::Log::Warning(fmt::format("[ArenaServerClient] \"{}\" failed: status {}, outcome {}", operation,
                                   response.Status, WebOutcomeName(response.Outcome)));
}

}  // namespace

// Builds the POST shared by the account routines without sending it. An empty result means the
// build transport declined the request, with its reason moved into refusal when the caller gave
// one. The path must start with a slash, since those at the end of url are removed: "host/" and
// "/account/login" give "host/account/login".
std::optional<WebRequest> ArenaServerClient::SwitchRequest(std::string_view url, std::string_view path,
                                                           const Json::Value& payload,
                                                           std::optional<std::string_view> bearer,
                                                           std::string* refusal) {
  WebRequest request;
  request.Operation = std::string(path);
  request.Method = "POST";
  request.Url = std::string(WithoutTrailingSlash(url)) + std::string(path);
  if (std::optional<std::string> invalid = ClientBuildTransport207::Attach(request)) {
    if (refusal) *refusal = std::move(*invalid);
    return std::nullopt;
  }
  InternalTestTls::Configure(request);
  // A null payload still sends a valid JSON object.
  request.Body = payload.IsNull() ? std::string("{}") : Json::WriteCompact(payload);
  request.TimeoutSeconds = AccountTimeoutSeconds;
  request.Headers.push_back({"Content-Type", "application/json"});
  // Only an absent bearer leaves the header out; an empty string that is present still adds it.
  if (bearer) request.Headers.push_back({"Authorization", "Bearer " + std::string(*bearer)});
  return request;
}

// Reports through the error member and leaves it untouched on success, so callers clear it before
// the request. It has to run before the hold is released or disposed, because the hold owns the
// finished operation.
std::optional<AccountLoginReply> ArenaServerClient::ReadAccountReply(const WebOperation& finished,
                                                                     std::string_view operation) {
  if (!Succeeded(finished)) {
    error = FailureMessage(finished);
    LogFailure(operation, finished.Response());
    return std::nullopt;
  }
  std::optional<AccountLoginReply> reply = AccountLoginReply::Read(finished.Response().Body);
  if (!reply) error = std::string(UnreadableLoginText);
  return reply;
}

// Checks the target, posts the credentials, verifies who answered, stores the session, then
// fetches the state through the ordinary pipeline. The arguments are taken by value because the
// routine outlives the call that started it.
Engine::Routine ArenaServerClient::Login(std::string url, std::string name, std::string password, bool registering,
                                         std::function<void()> finished, std::optional<std::string> recovery) {
  WipeOnExit wipe{&password, nullptr, &recovery};
  const auto call = [&finished] {
    if (finished) finished();
  };
  // The one exit that does not call finished; every later exit does.
  if (Busy()) co_return;
  if (!AccountEndpointPolicy::Allows(url)) {
    error = std::string(AccountEndpointPolicy::Error());
    co_return call();
  }
  // Applies only once the connection names both a player and a server; a client without a player
  // may sign in at any allowed address.
  if (!connection.PlayerId.empty() && !connection.Url.empty() && !SameServer(connection.Url, url)) {
    error = std::string(OtherServerText);
    co_return call();
  }

  // From here on error is the verdict of the whole routine: the state is fetched only if it is
  // still empty at the end, so an old message would block that step.
  error.reset();
  AccountTransport hold(*this);
  hold.Acquire();
  // Recovery wins over registering: with both given, the path is "/account/recover".
  const std::string operation = recovery ? "recover" : registering ? "register" : "login";
  std::string refusal;
  std::optional<WebRequest> request =
      SwitchRequest(url, "/account/" + operation, CredentialsBody(name, password, &recovery), std::nullopt, &refusal);
  if (!request) {
    error = std::move(refusal);
    hold.Release();
    co_return call();
  }
  // ClearAuthenticatedSession raises the epoch. If 4 is noted here and a sign-out makes it 5
  // during the wait, the comparison below fails and the late reply cannot sign the player in
  // again.
  const int64_t epoch = requestEpoch207;
  // The hold owns the operation; this pointer is valid only until Dispose, Release or the next
  // Send.
  WebOperation* sent = hold.Send(std::move(*request));
  co_await Engine::WaitUntil([sent] { return sent->IsDone(); });

  std::optional<AccountLoginReply> reply = ReadAccountReply(*sent, operation);
  // The reply has been read into its own object, so the operation can go. Releasing before the
  // state request and the callback keeps them from finding transportBusy still set by this
  // routine.
  hold.Release();
  if (epoch != requestEpoch207) {
    error = std::string(RequestScopeError207);
  } else if (reply) {
    // The connection and the save may each name an account, and the reply must agree with
    // whichever does. A save linked to "A" refuses a reply for "B" even when the connection has no
    // player yet.
    const std::optional<std::string> linked = session.LinkedAccount();
    if (!reply->PlayerId || reply->PlayerId->empty() || !reply->Bearer || reply->Bearer->empty()) {
      // A reply naming no account or no token would bind the save to nobody or sign it out.
      error = std::string(UnverifiedText);
    } else if ((!connection.PlayerId.empty() && connection.PlayerId != *reply->PlayerId) ||
               (linked && !linked->empty() && *linked != *reply->PlayerId)) {
      error = std::string(OtherAccountText);
    } else if (!connection.SetBearer(*reply->Bearer)) {
      error = std::string(TokenNotProtectedText);
    } else {
      // Reached only after SetBearer accepted the token, so a token that cannot be kept leaves the
      // stored address and player as they were.
      connection.Url = std::string(WithoutTrailingSlash(url));
      connection.PlayerId = *reply->PlayerId;
      recoveryCode = std::move(reply->RecoveryCode);
      // A failed save leaves the new session in memory, but sets error and thereby skips the state
      // request.
      if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved) error = session.SaveBlockedReason();
    }
    Wipe(reply->Bearer);
  }
  if (error) co_return call();
  Engine::Routine state = Send("state", Json::Value(), {});
  co_await state;
  call();
}

// Runs one operation on the account already signed in, with its name appended to "/account/". When
// busy or not configured it returns without calling finished.
Engine::Routine ArenaServerClient::ManageAccount(std::string operation, Json::Value payload,
                                                 std::function<void()> finished) {
  const auto call = [&finished] {
    if (finished) finished();
  };
  if (Busy() || !Configured()) co_return;
  if (!AccountEndpointPolicy::Allows(connection.Url)) {
    error = std::string(AccountEndpointPolicy::Error());
    co_return call();
  }

  error.reset();
  AccountTransport hold(*this);
  hold.Acquire();
  std::string refusal;
  std::optional<WebRequest> request;
  {
    // The inner scope keeps this copy of the token short-lived: the request has its own in the
    // header, and this one is wiped before the wait.
    std::optional<std::string> bearer = connection.Bearer();
    request =
        SwitchRequest(connection.Url, "/account/" + operation, payload.IsNull() ? Json::Value(Json::Object()) : payload,
                      bearer.value_or(std::string()), &refusal);
    Wipe(bearer);
  }
  // Dropped before the wait, so that the suspended frame does not hold on to the payload while the
  // request runs.
  payload = Json::Value();
  if (!request) {
    error = std::move(refusal);
    hold.Release();
    co_return call();
  }
  const int64_t epoch = requestEpoch207;
  WebOperation* sent = hold.Send(std::move(*request));
  co_await Engine::WaitUntil([sent] { return sent->IsDone(); });

  std::optional<AccountLoginReply> reply = ReadAccountReply(*sent, operation);
  hold.Release();
  if (epoch != requestEpoch207) {
    // Signed out meanwhile: the reply belongs to a session that is gone.
    error = std::string(RequestScopeError207);
  } else if (reply) {
    // A reply that names no player compares unequal to any string and is refused here as well. The
    // token, unlike at login, is optional: the stored one is replaced only by a non-empty new one.
    if (reply->PlayerId != connection.PlayerId) {
      error = std::string(AccountMismatchText);
    } else if (reply->Bearer && !reply->Bearer->empty() && !connection.SetBearer(*reply->Bearer)) {
      error = std::string(TokenNotProtectedText);
    } else {
      // A reply without a code keeps the earlier one, so listing the sessions does not erase a
      // code still waiting to be shown.
      if (reply->RecoveryCode) recoveryCode = reply->RecoveryCode;
      Wipe(reply->Bearer);
      if (operation == "sessions") {
        // The code waits in RecoveryCode alone, so that hiding it leaves no copy behind.
        Wipe(reply->RecoveryCode);
        // By now both the token and the code are gone from the reply, so the record kept for
        // display holds neither.
        sessions = std::move(*reply);
      }
      if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved) error = session.SaveBlockedReason();
    }
    // Covers the refused branches; after the accepted one the token is already absent and this
    // does nothing.
    if (reply) Wipe(reply->Bearer);
  }
  call();
}

Engine::Routine ArenaServerClient::Logout(std::function<void()> finished) {
  // Decided by Error alone: a "logout" the pipeline declines without a word still signs out here.
  error.reset();
  Engine::Routine logout = Send("logout", Json::Value(), {});
  co_await logout;
  if (!error) {
    // Only without an error: a failed call leaves the player signed in, token included.
    ClearAuthenticatedSession();
    if (hooks.ClearGoogleSignIn146) hooks.ClearGoogleSignIn146();
  }
  if (finished) finished();
}

// Captures the progress through a hook and hands it to the ordinary pipeline. Whatever goes wrong
// before that, whether no hook, a throwing capture or a result that is no object, sets error and
// sends nothing.
Engine::Routine ArenaServerClient::ImportLocal(std::function<void()> finished) {
  if (!hooks.CaptureLocalProgress) {
    error = std::string(ImportUnavailableText);
    if (finished) finished();
    co_return;
  }
  Json::Value save;
  try {
    save = hooks.CaptureLocalProgress();
  } catch (const std::exception& failed) {
    // The capture saves first; a save that failed sends nothing.
    Engine::Log::Warning(
        fmt::format("[ArenaServerClient] The local progress could not be captured: {}", failed.what()));
    error = session.IsSaveBlocked() ? session.SaveBlockedReason() : std::string(ImportUnavailableText);
    if (finished) finished();
    co_return;
  }
  if (!save.IsObject()) {
    error = std::string(ImportUnavailableText);
    if (finished) finished();
    co_return;
  }
  // Both sections are taken out of the captured copy, so the upload carries neither.
  save.AsObject().Remove("Arena");
  save.AsObject().Remove("Quests");
  Json::Object payload;
  payload.Set("source", connection.DeviceId);
  payload.Set("save", std::move(save));
  // finished is moved into the pipeline call, so it must not be used after this; the early exits
  // above call it themselves.
  Engine::Routine import =
      SendCore("progress-import", Json::Value(std::move(payload)), std::move(finished), false, nullptr);
  co_await import;
}

// Takes over a session without a request of its own. All checks come before the first change, and
// the token is stored before address and player, so a refusal leaves those two untouched.
bool ArenaServerClient::AdoptAuthenticatedSession(std::string_view url, std::string_view playerId,
                                                  std::string_view bearer) {
  const auto refuse = [this](std::string_view text) {
    error = std::string(text);
    return false;
  };
  if (Busy() || playerId.empty() || bearer.empty() || !AccountEndpointPolicy::Allows(url))
    return refuse(AdoptRefusedText);
  const std::optional<std::string> linked = session.LinkedAccount();
  if ((!connection.PlayerId.empty() && connection.PlayerId != playerId) ||
      (linked && !linked->empty() && *linked != playerId))
    return refuse(AdoptOtherAccountText);
  if (!connection.Url.empty() && !SameServer(connection.Url, url)) return refuse(OtherServerText);
  if (!connection.SetBearer(bearer)) return refuse(TokenNotProtectedText);
  connection.Url = std::string(WithoutTrailingSlash(url));
  connection.PlayerId = std::string(playerId);
  error.reset();
  // False at this point does not mean that nothing changed: the connection already holds the new
  // session, only the save has not recorded it.
  if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved) {
    error = session.SaveBlockedReason();
    return false;
  }
  return true;
}

// Address and player stay in place, so the next Login is still bound to the same server and
// account; only the token and what was fetched with it go.
void ArenaServerClient::ClearAuthenticatedSession() {
  sharedSession207.reset();
  // Makes a Login or ManageAccount still waiting for its reply discard it.
  ++requestEpoch207;
  connection.SetBearer("");
  connection.CachedView.reset();
  viewCommittee.reset();
  sessions.reset();
  session.SaveNow();
}

void ArenaServerClient::HideRecoveryCode() { Wipe(recoveryCode); }

// Signs in to the other account and loads its world under one hold, then passes both to the
// staging hook. It writes nothing to the connection itself, so a failure at any step leaves the
// current session's address, player and token alone.
Engine::Routine ArenaServerClient::SwitchAccount(std::string url, std::string name, std::string password,
                                                 std::function<void()> finished, std::function<bool()> requested) {
  WipeOnExit wipe{&password, nullptr, nullptr};
  const auto call = [&finished] {
    if (finished) finished();
  };
  if (Busy()) co_return;
  // Cleared before the checks, so that a refused attempt does not show the success of an earlier
  // one.
  accountSwitchStaged = false;
  if (!AccountEndpointPolicy::Allows(url)) {
    error = std::string(AccountEndpointPolicy::Error());
    co_return call();
  }
  if (session.IsSaveBlocked() || session.ColonyLinkNetworkBusy()) {
    error = std::string(SwitchWaitText);
    co_return call();
  }

  error.reset();
  AccountTransport hold(*this);
  hold.Acquire();
  std::string refusal;
  std::optional<WebRequest> request =
      SwitchRequest(url, "/account/login", CredentialsBody(name, password, nullptr), std::nullopt, &refusal);
  std::optional<AccountLoginReply> login;
  if (!request) {
    error = std::move(refusal);
  } else {
    WebOperation* sent = hold.Send(std::move(*request));
    co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
    login = ReadAccountReply(*sent, "account/login");
    // Dispose rather than Release: the operation goes, but the transport stays held, so nothing
    // can slip in between the login and the world request.
    hold.Dispose();
  }
  // Tests error first to keep a more exact message from the failed request. Past this point, no
  // error means that login, player and token are all present, which the dereferences below rely
  // on.
  if (!error && (!login || !login->PlayerId || login->PlayerId->empty() || !login->Bearer || login->Bearer->empty()))
    error = std::string(UnverifiedText);
  // Without a callback the request counts as still wanted. It is asked twice, before the world
  // request and again before staging; a "no" ends the routine with no error and
  // accountSwitchStaged still false.
  const auto pageOpen = [&requested] { return !requested || requested(); };

  if (!error && pageOpen()) {
    std::optional<WebRequest> world =
        SwitchRequest(url, "/arena/world", Json::Value(Json::Object()), std::string_view(*login->Bearer), &refusal);
    std::optional<ArenaRemoteView> view;
    if (!world) {
      error = std::move(refusal);
    } else {
      WebOperation* sent = hold.Send(std::move(*world));
      co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
      if (!Succeeded(*sent)) {
        error = FailureMessage(*sent);
        LogFailure("arena/world", sent->Response());
      } else {
        view.emplace();
        if (!Json::FromJsonText(sent->Response().Body, *view).ok) {
          // Parsing may have filled part of the view before it failed.
          view.reset();
          error = std::string(UnreadableColonyText);
        }
      }
      hold.Dispose();
    }
    // Every path that leaves the view empty has set error, so the view can be dereferenced below.
    if (!error && pageOpen()) {
      if (!hooks.StageAccountSwitch) {
        error = std::string(SwitchNotPreparedText);
      } else {
        try {
          hooks.StageAccountSwitch(url, *login, *view);
          // Set only after the hook has returned; if it throws, the flag stays false.
          accountSwitchStaged = true;
        } catch (const Engine::InvalidOperationError& refused) {
          // The message of this error type is passed on as it is; that of other exceptions goes to
          // the log and is replaced by a general text.
          error = std::string(refused.what());
        } catch (const std::exception& failed) {
          Engine::Log::Warning(
              fmt::format("[ArenaServerClient] The account save could not be staged: {}", failed.what()));
          error = std::string(SwitchNotPreparedText);
        }
      }
    }
  }
  // Comes after the hook, which needs the token; the hook must take what it wants to keep during
  // its call.
  if (login) Wipe(login->Bearer);
  hold.Release();
  call();
}

// Makes sure that a receipt exists and is saved before a deletion is requested, since
// CheckDeletion has nothing else to ask with. An existing receipt is reused, so a repeated request
// sends the same one.
bool ArenaServerClient::EnsureDeletionReceipt146() {
  if (const std::optional<std::string> existing = DeletionReceipt(); existing && !existing->empty())
    return !session.IsSaveBlocked();
  std::array<uint8_t, ReceiptBytes> bytes{};
  std::string receipt;
  if (Engine::SecureRandomBytes(bytes)) receipt = Engine::ToHexUpper(bytes);
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  // No receipt from a failed generator, and none the key store cannot keep: nothing is sent.
  const bool kept = !receipt.empty() && connection.SetDeletionReceipt(receipt);
  Wipe(receipt);
  // Reads the receipt back instead of relying on the setter's result alone.
  const std::optional<std::string> stored = kept ? DeletionReceipt() : std::nullopt;
  if (!stored || stored->empty()) {
    error = std::string(ReceiptNotKeptText);
    return false;
  }
  if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved || session.IsSaveBlocked()) {
    error = session.SaveBlockedReason();
    return false;
  }
  return true;
}

Engine::Routine ArenaServerClient::DeleteAccount(std::string password, bool confirmed, std::function<void()> finished) {
  WipeOnExit wipe{&password, nullptr, nullptr};
  // The order matters: creating a receipt changes and saves the connection, so it comes last and
  // is not reached when the request is unconfirmed, unconfigured or busy.
  if (!confirmed || !Configured() || Busy() || !EnsureDeletionReceipt146()) {
    if (finished) finished();
    co_return;
  }
  Json::Object body;
  body.Set("password", password);
  // The body has its own copy from here, which DeletionCall overwrites; the guard above then finds
  // an empty string.
  Wipe(password);
  body.Set("receipt", DeletionReceipt().value_or(std::string()));
  body.Set("confirm", true);
  Engine::Routine call = DeletionCall("request", Json::Value(std::move(body)), std::move(finished));
  co_await call;
}

// Needs neither password nor token, so it still works after an accepted deletion has cleared the
// token.
Engine::Routine ArenaServerClient::CheckDeletion(std::function<void()> finished) {
  Json::Object body;
  body.Set("receipt", DeletionReceipt().value_or(std::string()));
  Engine::Routine call = DeletionCall("status", Json::Value(std::move(body)), std::move(finished));
  co_await call;
}

Engine::Routine ArenaServerClient::DeletionCall(std::string operation, Json::Value body,
                                                std::function<void()> finished) {
  // Covers the exits before the request is built, and an abandoned routine. It refers to the
  // parameter in the coroutine frame, which outlives it.
  struct Wiped {
    Json::Value& body;
    ~Wiped() { WipeStrings(body); }
  } wiped{body};
  const auto call = [&finished] {
    if (finished) finished();
  };
  // Asks for an address only, not for a configured session, because the status must remain
  // available once the token is gone.
  if (Busy() || connection.Url.empty() || !AccountEndpointPolicy::Allows(connection.Url)) co_return call();

  error.reset();
  AccountTransport hold(*this);
  hold.Acquire();
  std::string refusal;
  std::optional<WebRequest> request;
  {
    // Only "request" is sent in the player's name; "status" goes out without an Authorization
    // header.
    std::optional<std::string> bearer = operation == "request" ? connection.Bearer() : std::nullopt;
    request = SwitchRequest(connection.Url, "/account-deletion/" + operation, body,
                            bearer ? std::optional<std::string_view>(*bearer) : std::nullopt, &refusal);
    Wipe(bearer);
  }
  // The request holds the serialised text by now, so the password and receipt in the body are
  // overwritten before the wait.
  WipeStrings(body);
  if (!request) {
    error = std::move(refusal);
    hold.Release();
    co_return call();
  }
  WebOperation* sent = hold.Send(std::move(*request));
  co_await Engine::WaitUntil([sent] { return sent->IsDone(); });

  if (!Succeeded(*sent)) {
    error = FailureMessage(*sent);
    LogFailure("account-deletion/" + operation, sent->Response());
  } else {
    Json::ParseResult parsed = Json::Parse(sent->Response().Body);
    if (!parsed.ok || !parsed.Value.IsObject())
      error = std::string(UnreadableDeletionText);
    else
      ApplyDeletionReply146(parsed.Value);
  }
  hold.Release();
  call();
}

void ArenaServerClient::ApplyDeletionReply146(const Json::Value& response) {
  const Json::Value* member = response.IsObject() ? response.Find("status") : nullptr;
  const std::string* status = member != nullptr ? member->TryGetString() : nullptr;
  // A reply that names no status says nothing of the deletion: the state recorded stays.
  if (status == nullptr) {
    error = std::string(UnreadableDeletionText);
    return;
  }
  // Any status text is recorded, including one the code below does not know; only the two listed
  // values also clear local data.
  connection.DeletionState = *status;
  if (*status == "accepted" || *status == "active_data_deleted") {
    // Drops the token, the cached view and the queued work of the account. The address is kept,
    // and CheckDeletion needs it for later status requests.
    connection.SetBearer("");
    connection.CachedView.reset();
    connection.PendingProgress.reset();
    connection.PendingCaptain.reset();
    connection.PendingSignal.reset();
    connection.PendingRequest.clear();
    connection.PendingOffer.clear();
    connection.PendingWorldUse.reset();
    connection.PendingPvp.reset();
    connection.WorldCheckpoint.reset();
    connection.WorldCheckpointRevision = 0;
    viewCommittee.reset();
    sessions.reset();
    Wipe(recoveryCode);
  }
  // Runs for every named status, so the recorded state survives a restart even when nothing was
  // cleared.
  if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved) error = session.SaveBlockedReason();
}

}  // namespace QuarnHalvane::Server
