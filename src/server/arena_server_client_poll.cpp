// Background polling of ArenaServerClient and the readings screens take between polls, all on
// the engine's real time since start-up.
#include "server/arena_server_client.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

constexpr double FastIntervalSeconds = 10;
constexpr double SlowIntervalSeconds = 30;
// An interaction less than this many seconds ago keeps the 10-second pace; at exactly 60 the slow
// pace applies.
constexpr double InteractionWindowSeconds = 60;
constexpr double FailureBaseSeconds = 10;
constexpr double FailureCapSeconds = 60;
constexpr int MaxCountedFailures = 4;
constexpr double AllianceRightsFreshSeconds = 60;

int64_t DeviceUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool ArenaServerClient::PollDue140() const { return Now() >= nextPoll140; }

// Sets the time PollDue140() compares against, from how the last exchange ended: a standing error
// selects the growing failure delay, anything else the pace of recent interaction.
void ArenaServerClient::SchedulePoll140() {
  double delay = 0;
  if (error) {
    // The count rises before the delay is taken, so successive failures wait 20, 40, then 60
    // seconds, as 80 is cut to the cap. Stopping the count at 4 keeps the exponent small however
    // long an outage lasts.
    pollFailures140 = std::min(MaxCountedFailures, pollFailures140 + 1);
    delay = std::min(FailureCapSeconds, FailureBaseSeconds * std::ldexp(1.0, pollFailures140));
  } else {
    pollFailures140 = 0;
    delay = Now() - lastInteraction140 < InteractionWindowSeconds ? FastIntervalSeconds : SlowIntervalSeconds;
  }
  // r in [0, 1) from the top 53 bits of one draw.
  const double r = static_cast<double>(pollRandom140.NextUInt64() >> 11) * 0x1.0p-53;
  // The draw spreads the delay over 90% to just under 110%: 10 seconds become 9 to 11, and a
  // capped 60 can reach almost 66. Clients that failed together thus do not all return together.
  nextPoll140 = Now() + delay * (0.9 + 0.2 * r);
}

Engine::Routine ArenaServerClient::RefreshColony(std::function<void()> finished) {
  // This leaves before the guard below exists, so nextPoll140 stays as it was and finished is not
  // called.
  if (!CanStartBackground() || !Configured()) co_return;
  // The next poll is scheduled on every way out, an abandoned poll's included.
  struct Schedule {
    ArenaServerClient& client;
    ~Schedule() { client.SchedulePoll140(); }
  } schedule{*this};

  // One poll does one job, and stored work goes ahead of a plain read: first the colony command,
  // then the saved progress.
  if (connection.PendingColony) {
    Engine::Routine resend = ResendColonyCommand(std::move(finished));
    co_await resend;
  } else if (connection.PendingProgress) {
    Engine::Routine upload = UploadWorld(std::move(finished));
    co_await upload;
  } else {
    struct Refreshing {
      ArenaServerClient& client;
      ~Refreshing() { client.backgroundRefresh = false; }
    } refreshing{*this};
    // The guard above is already in place, so the flag also falls when the coroutine is destroyed
    // while it waits for the reply.
    backgroundRefresh = true;
    Engine::Routine read = Send("world", Json::Value(), std::move(finished));
    co_await read;
  }
}

int64_t ArenaServerClient::EstimatedServerNow() const {
  const int64_t gameNow = gameClock140 ? gameClock140() : DeviceUnixSeconds();
  const ArenaRemoteView* view = View();
  if (!view) return gameNow;
  const double elapsed = std::max(0.0, Now() - viewReceivedAt);
  // Whole elapsed seconds are added to the view's time: 1000 received 7.9 seconds ago gives 1007.
  // A game clock already at 1010 wins, so the estimate never falls behind it.
  return std::max(gameNow, view->ServerTime + static_cast<int64_t>(std::trunc(elapsed)));
}

bool ArenaServerClient::HasFreshAllianceRights() const {
  // An error withdraws the rights at once, even when the view itself is only seconds old.
  return receivedAllianceRights && !error && Now() - viewReceivedAt < AllianceRightsFreshSeconds;
}

}  // namespace QuarnHalvane::Server
