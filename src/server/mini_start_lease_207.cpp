#include "server/mini_start_lease_207.h"

#include <algorithm>

#include "server/shared_world_session_207.h"

namespace QuarnHalvane::Server {
namespace {

const Core::MiniRun* RunOf(const Core::MiniStartIntent207& intent, const Core::ArenaRemoteView* view) {
  if (!view || !view->MiniGames) return nullptr;
  const auto found = view->MiniGames->Runs.find(intent.RunId);
  return found == view->MiniGames->Runs.end() ? nullptr : &found->second;
}

}  // namespace

bool MiniStartIntent207Rules::Matches(const Core::MiniStartIntent207& intent, std::string_view endpoint,
                                      std::string_view account, std::optional<std::string_view> profile) {
  return SharedWorldSession207::SameEndpoint(intent.Endpoint, endpoint) && !intent.Account.empty() &&
         intent.Account == account && !intent.Profile.empty() && profile && intent.Profile == *profile;
}

const Core::MiniRun* MiniStartIntent207Rules::Active(const Core::MiniStartIntent207& intent,
                                                     const Core::ArenaRemoteView* view) {
  const Core::MiniRun* run = RunOf(intent, view);
  if (!run || run->Id != intent.RunId || run->Kind != intent.Kind || run->State.Kind != intent.Kind ||
      run->State.Config != intent.Config || !run->State.Active())
    return nullptr;
  const std::optional<std::string>& active = view->MiniGames->ActiveId;
  return active && *active == intent.RunId ? run : nullptr;
}

bool MiniStartIntent207Rules::Closed(const Core::MiniStartIntent207& intent, const Core::ArenaRemoteView* view) {
  if (!view) return false;
  const Core::MiniRun* run = RunOf(intent, view);
  if (!run) {
    if (!view->MiniGames) return false;
    const std::vector<std::string>& started = view->MiniGames->StartedIds;
    return std::find(started.begin(), started.end(), intent.RunId) != started.end();
  }
  if (run->Id != intent.RunId || run->Kind != intent.Kind) return false;
  return !run->State.Active();
}

}  // namespace QuarnHalvane::Server
