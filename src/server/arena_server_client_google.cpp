// Google sign-in, linking and the deletion proof: one challenge, the platform's chooser and one
// completion, each a direct POST decoded on the main thread. The ID token is wiped once the
// completion is built and never logged.
#include <fmt/format.h>

#include <exception>
#include <optional>
#include <utility>

#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_account_transport.h"
#include "server/client_build_transport_207.h"
#include "server/google_sign_in_146.h"
#include "server/i_remote_client_session.h"
#include "server/web_request.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

// Overwrites the characters before releasing the string. The volatile pointer keeps the compiler
// from dropping writes to memory that is about to be freed. An empty optional is left as it is, so
// a second Wipe of the same secret does nothing.
void Wipe(std::optional<std::string>& secret) {
  if (secret) {
    volatile char* bytes = secret->data();
    for (std::size_t i = 0; i < secret->size(); ++i) bytes[i] = 0;
  }
  secret.reset();
}

// Holds references, so it must be declared after the optionals it wipes: locals are destroyed in
// reverse order, and the secrets are then still alive when this destructor runs. It covers each
// early co_return of the routine below.
struct WipeTokens {
  std::optional<std::string>& first;
  std::optional<std::string>& second;
  ~WipeTokens() {
    Wipe(first);
    Wipe(second);
  }
};

// A reply that demands a newer client counts as a failure even when the transfer itself succeeded.
// GoogleFailure146 tests for the same condition first, so the player then sees the update message.
bool Succeeded(const WebOperation& finished) {
  return finished.Response().Outcome == WebOutcome::Success && !ClientBuildTransport207::RequiresUpdate(&finished);
}

// Gives nothing both for a missing member and for one that is not a string. An empty string is
// returned as it stands, so callers that need content test for that themselves. The object must
// already be known to be a JSON object.
std::optional<std::string> Text(const Json::Value& object, std::string_view name) {
  const Json::Value* member = object.Find(name);
  const std::string* text = member != nullptr ? member->TryGetString() : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

void LogFailure(std::string_view step, const WebResponse& response) {
  // Names what failed and how, never a body, a header or the address.
  Engine::Log::Warning(fmt::format("[ArenaServerClient] Google \"{}\" failed: status {}, outcome {}", step,
                                   response.Status, WebOutcomeName(response.Outcome)));
}

}  // namespace

// Only the stored value 1 selects English; an unset setting or any other number gives the Turkish
// text.
std::string ArenaServerClient::GoogleWords146(std::string_view tr, std::string_view en) {
  return std::string(Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1 ? en : tr);
}

// Turns a failed exchange into text for the player, from the most specific cause to the least.
// Null stands for a reply that arrived but could not be used and goes straight to the general
// text. The two 400 cases are told apart by words in the server's body: "google account already
// linked to another player" picks the first one. A change of that wording on the server would drop
// the player to the general text.
std::string ArenaServerClient::GoogleFailure146(const WebOperation* request) {
  if (request != nullptr) {
    if (ClientBuildTransport207::RequiresUpdate(request)) return std::string(ClientBuildTransport207::UpdateMessage());
    const WebResponse& response = request->Response();
    if (response.Status == 400 && response.Body.find("already linked to another") != std::string::npos)
      return GoogleWords146("Bu Google hesabı başka bir Quarn hesabına bağlı. O hesaba giriş yapabilirsin.",
                            "This Google account is already linked to another Quarn account. Sign in to that "
                            "account instead.");
    if (response.Status == 400 && response.Body.find("different Google") != std::string::npos)
      return GoogleWords146("Bu Quarn hesabına zaten farklı bir Google hesabı bağlı.",
                            "This Quarn account already has a different Google account.");
    if (response.Status == 401)
      return GoogleWords146("Google doğrulaması tamamlanamadı. Hesabını yeniden seç.",
                            "Google verification failed. Select your account again.");
  }
  return GoogleWords146("Google bağlantısı şu anda tamamlanamadı. Tekrar dene.",
                        "Google sign-in could not finish. Please retry.");
}

// Runs "login", "link" or "delete" as challenge, chooser, completion, and for a login also the
// world download. The outcome is left in error, googleCancelled146 and accountSwitchStaged, and
// each co_return first calls finished. The parameters are taken by value because the routine
// outlives the caller's statement, and the lambdas below refer to the copies in its frame.
Engine::Routine ArenaServerClient::GoogleAccount146(std::string url, std::string mode, bool confirmed,
                                                    std::function<void()> finished, std::function<bool()> requested) {
  const auto call = [&finished] {
    if (finished) finished();
  };
  // This test comes before the resets, so a call made while another action runs leaves that
  // action's error and flags alone.
  if (Busy()) co_return call();
  error.reset();
  accountSwitchStaged = false;
  googleCancelled146 = false;
  const bool login = mode == "login";
  const bool known = login || mode == "link" || mode == "delete";
  // A login may start without a configured connection, since it is the way to get one; the other
  // two modes need one. A deletion also needs the player's confirmation.
  if (!GoogleSignIn146::Supported() || !AccountEndpointPolicy::Allows(url) || !known || (!login && !Configured()) ||
      (mode == "delete" && !confirmed)) {
    error =
        GoogleWords146("Google bağlantısı bu cihazda hazır değil.", "Google sign-in is unavailable on this device.");
    co_return call();
  }
  if (session.IsSaveBlocked() || session.ColonyLinkNetworkBusy()) {
    error = GoogleWords146("Mevcut işlemin tamamlanmasını bekle.", "Wait for the current action to finish.");
    co_return call();
  }
  const std::string address = login ? url : connection.Url;
  // The receipt has to exist before anything is sent, because the completion below reads it back
  // through DeletionReceipt().
  if (mode == "delete" && !EnsureDeletionReceipt146()) co_return call();
  // Without a requested callback the page counts as open for the whole run.
  const auto pageOpen = [&requested] { return !requested || requested(); };

  // Taken before the first wait and kept to the end of the routine, so the client stays busy while
  // the chooser is open. Dispose further down ends one exchange, not the hold.
  AccountTransport hold(*this);
  hold.Acquire();
  // A login sends its challenge and completion without a bearer, even if the connection still has
  // one.
  std::optional<std::string> bearer = login ? std::nullopt : connection.Bearer();
  std::optional<std::string> token;
  WipeTokens wipe{bearer, token};
  // The view points into bearer, so it may only be used while that optional is alive and not yet
  // wiped.
  const auto bearerView = [&bearer] {
    return bearer ? std::optional<std::string_view>(*bearer) : std::optional<std::string_view>();
  };

  // Challenge.
  std::string refusal;
  Json::Object challengeBody;
  challengeBody.Set("mode", mode);
  std::optional<WebRequest> request = SwitchRequest(address, "/account/google/challenge",
                                                    Json::Value(std::move(challengeBody)), bearerView(), &refusal);
  if (!request) {
    error = std::move(refusal);
    co_return call();
  }
  WebOperation* sent = hold.Send(std::move(*request));
  co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
  std::optional<Json::Value> challenge;
  if (!Succeeded(*sent)) {
    error = GoogleFailure146(sent);
    LogFailure("challenge", sent->Response());
  } else if (Json::ParseResult parsed = Json::Parse(sent->Response().Body); parsed.ok && parsed.Value.IsObject()) {
    challenge = std::move(parsed.Value);
  } else {
    error = GoogleFailure146(nullptr);
  }
  hold.Dispose();
  // With no error set, challenge is certain to hold a value, which the lines below rely on when
  // they dereference it.
  if (error) co_return call();
  const std::optional<std::string> clientId = Text(*challenge, "clientId");
  const std::optional<std::string> id = Text(*challenge, "id");
  const std::optional<std::string> nonce = Text(*challenge, "nonce");
  // The challenge must name the same client id this build uses. The separate test for an empty id
  // of our own keeps two empty strings from passing as a match.
  if (!clientId || GoogleSignIn146::WebClientId().empty() || *clientId != GoogleSignIn146::WebClientId() || !id ||
      id->empty() || !nonce || nonce->empty()) {
    error = GoogleFailure146(nullptr);
    co_return call();
  }

  // The chooser.
  std::optional<std::string> code;
  // The callback writes into token and code by reference. Both live in this routine's frame, which
  // stays in place while the chooser is awaited.
  Engine::Routine choose = GoogleSignIn146::Choose(
      *clientId, *nonce,
      [&token, &code](std::optional<std::string> chosen, std::optional<std::string> failure) {
        token = std::move(chosen);
        code = std::move(failure);
      },
      requested);
  co_await choose;
  // A page closed meanwhile is treated like a cancelled choice: the flag is set and no error is
  // shown. Other failure codes fall through to the token test below.
  if (!pageOpen() || code == "cancelled") {
    googleCancelled146 = true;
    co_return call();
  }
  if (!token || token->empty()) {
    error =
        GoogleWords146("Google hesabı seçilemedi. Tekrar dene.", "Could not select a Google account. Please retry.");
    co_return call();
  }

  // Completion.
  {
    Json::Object body;
    body.Set("mode", mode);
    body.Set("id", *id);
    body.Set("token", *token);
    std::optional<std::string> receipt = mode == "delete" ? DeletionReceipt() : std::nullopt;
    // The member is sent in each mode, as JSON null when there is no receipt.
    body.Set("receipt", receipt ? Json::Value(*receipt) : Json::Value(nullptr));
    Wipe(receipt);
    body.Set("confirm", confirmed);
    Json::Value payload(std::move(body));
    request = SwitchRequest(address, "/account/google/complete", payload, bearerView(), &refusal);
    // The token leaves memory once the request holds it.
    Wipe(token);
    // The payload still has its own copy of the token and the receipt, so its string members are
    // overwritten in place. AsString gives only const access, hence the cast. The payload must not
    // be read after this loop.
    for (std::size_t i = 0; i < payload.AsObject().Size(); ++i)
      if (Json::Value& member = payload.AsObject().ValueAt(i); member.IsString()) {
        std::string& text = const_cast<std::string&>(member.AsString());
        volatile char* bytes = text.data();
        for (std::size_t j = 0; j < text.size(); ++j) bytes[j] = 0;
      }
  }
  if (!request) {
    error = std::move(refusal);
    co_return call();
  }
  sent = hold.Send(std::move(*request));
  co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
  std::optional<Json::Value> reply;
  if (!Succeeded(*sent)) {
    error = GoogleFailure146(sent);
    LogFailure("complete", sent->Response());
  } else if (Json::ParseResult parsed = Json::Parse(sent->Response().Body); parsed.ok && parsed.Value.IsObject()) {
    reply = std::move(parsed.Value);
  } else {
    error = GoogleFailure146(nullptr);
  }
  std::optional<AccountLoginReply> account;
  // Read before Dispose, as sent is not touched once its exchange has been disposed of. A deletion
  // has a reply of another shape and skips this.
  if (!error && mode != "delete") account = AccountLoginReply::Read(sent->Response().Body);
  hold.Dispose();
  if (error || !pageOpen()) co_return call();

  if (mode == "delete") {
    ApplyDeletionReply146(*reply);
    co_return call();
  }
  if (!account || !account->GoogleLinked || !account->PlayerId || account->PlayerId->empty()) {
    if (account) Wipe(account->Bearer);
    error = GoogleFailure146(nullptr);
    co_return call();
  }
  if (mode == "link") {
    Wipe(account->Bearer);
    // Linking must not change who is signed in: with "p1" connected, a reply for "p2" is refused.
    // The bearer in the reply is dropped and the current one stays.
    if (*account->PlayerId != connection.PlayerId) {
      error = GoogleFailure146(nullptr);
      co_return call();
    }
    if (connection.CachedView) connection.CachedView->GoogleLinked = true;
    if (session.SaveNow() != IRemoteClientSession::SaveResult::Saved) error = session.SaveBlockedReason();
    co_return call();
  }

  // "login": the account's world, then the switch.
  if (!account->Bearer || account->Bearer->empty()) {
    error = GoogleFailure146(nullptr);
    co_return call();
  }
  // The world is fetched with the new account's bearer while the stored connection stays
  // unchanged, so a failure here leaves the current account in place.
  std::optional<WebRequest> world =
      SwitchRequest(address, "/arena/world", Json::Value(Json::Object()), std::string_view(*account->Bearer), &refusal);
  std::optional<ArenaRemoteView> view;
  if (!world) {
    error = std::move(refusal);
  } else {
    sent = hold.Send(std::move(*world));
    co_await Engine::WaitUntil([sent] { return sent->IsDone(); });
    if (!Succeeded(*sent)) {
      error = GoogleFailure146(sent);
      LogFailure("world", sent->Response());
    } else {
      view.emplace();
      if (!Json::FromJsonText(sent->Response().Body, *view).ok) {
        view.reset();
        error = GoogleFailure146(nullptr);
      }
    }
    hold.Dispose();
  }
  if (!error && pageOpen()) {
    const std::string unsafe = GoogleWords146("Koloni güvenle açılamadı. Mevcut kaydın korundu; tekrar dene.",
                                              "Could not safely open the colony. Your current save is preserved; "
                                              "retry.");
    // A missing hook and a hook that throws give the same message. The staged flag is set only
    // after the hook has returned, so it is never true for a switch that failed halfway.
    if (!hooks.StageAccountSwitch) {
      error = unsafe;
    } else {
      try {
        hooks.StageAccountSwitch(address, *account, *view);
        accountSwitchStaged = true;
      } catch (const std::exception& failed) {
        Engine::Log::Warning(
            fmt::format("[ArenaServerClient] The Google account could not be staged: {}", failed.what()));
        error = unsafe;
      }
    }
  }
  // Must follow both the world request and the hook, which still use the account's bearer.
  Wipe(account->Bearer);
  call();
}

}  // namespace QuarnHalvane::Server
