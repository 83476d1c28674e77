/*
 * Turns deliveries, matches and standings into changes of one saved record, which the methods
 * share through the state pointer. What must happen once is guarded by a key kept in that record:
 * delivery ids for grants, request ids for speed-ups, match ids for participation and week keys
 * for mails. Grants and uses run their checks first and write last, so a refusal leaves the record
 * as it was.
 */
#include "arena/arena_reward_receiver.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "arena/arena_matches.h"
#include "economy/wallet/flux_service.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Arena {

namespace {

// Empty text counts as blank too, since all_of holds on an empty range. The unsigned char keeps
// isspace defined for bytes above 127.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Zero stands for an item that is no speed-up, which TryUseSpeedup refuses before it looks at
// anything else.
int64_t SpeedupSeconds(const std::string& item) {
  if (item == ArenaRewardReceiver::Speedup5) return 300;
  if (item == ArenaRewardReceiver::Speedup10) return 600;
  if (item == ArenaRewardReceiver::Speedup60) return 3'600;
  return 0;
}

// The compact JSON text of [item, job]: no two different pairs share it.
std::string IntentText(const std::string& item, const std::string& jobId) {
  Engine::Json::Array pair;
  pair.push_back(Engine::Json::Value(item));
  pair.push_back(Engine::Json::Value(jobId));
  return Engine::Json::WriteCompact(Engine::Json::Value(std::move(pair)));
}

}  // namespace

ArenaRewardReceiver::ArenaRewardReceiver(std::string player, Core::ArenaRewardSave* state, Admission canReceive)
    : player(std::move(player)), state(state != nullptr ? state : &owned), canReceive(std::move(canReceive)) {}

int64_t ArenaRewardReceiver::Count(std::string_view item) const {
  const auto found = state->Items.find(std::string(item));
  return found == state->Items.end() ? 0 : found->second;
}

int64_t ArenaRewardReceiver::ParticipationOn(int64_t day) const {
  return std::count_if(state->Participation.begin(), state->Participation.end(),
                       [day](const auto& entry) { return entry.second == day; });
}

bool ArenaRewardReceiver::TryGrantOnce(const std::string& deliveryId, const std::string& owner, const std::string& item,
                                       int32_t count, int64_t expires) {
  if (owner != player) return false;
  if (count <= 0 || deliveryId.empty()) return false;
  // Asked before the item and admission checks, so a repeat succeeds even when canReceive would
  // now refuse the item.
  if (state->Deliveries.Contains(deliveryId)) return true;
  if (item == Frame) {
    // A frame goes to Cosmetics instead of Items: canReceive is not asked, and its count matters
    // only in the check above.
    if (!state->Cosmetics.Receive(deliveryId, expires)) return false;
  } else {
    if (item != FluxTube && item != Speedup5 && item != Speedup10) return false;
    const int64_t held = Count(item);
    // Compared by subtraction because held + count could itself overflow. With held one below the
    // maximum, a count of 2 is refused and a count of 1 still fits.
    if (held > std::numeric_limits<int64_t>::max() - count) return false;
    if (canReceive && !canReceive(item, count)) return false;
    state->Items[item] = held + count;
  }
  state->Deliveries.Insert(deliveryId);
  return true;
}

bool ArenaRewardReceiver::TryUseSpeedup(const std::string& requestId, const std::string& item, const std::string& jobId,
                                        const std::function<bool(int64_t)>& apply) {
  const int64_t seconds = SpeedupSeconds(item);
  if (seconds == 0) return false;
  if (Blank(requestId) || Blank(jobId) || !apply) return false;
  const std::string intent = IntentText(item, jobId);
  // Looked up before the held count, so repeating the use that spent the last item still answers
  // true. The same request id with another item or job has a different intent text and is refused.
  if (const auto used = state->Uses.find(requestId); used != state->Uses.end()) return used->second == intent;
  if (Count(item) <= 0) return false;
  if (!apply(seconds)) return false;
  --state->Items[item];
  state->Uses[requestId] = intent;
  if (state->Uses.size() > UsesKept) {
    Core::FirstOccurrenceMap<std::string> newest;
    // Entries stand in the order they were first inserted, so the last UsesKept are the newest: at
    // 1,025 entries only the first is dropped. The values can be moved out because the old map is
    // replaced right after.
    for (auto it = state->Uses.end() - static_cast<std::ptrdiff_t>(UsesKept); it != state->Uses.end(); ++it)
      newest[it->first] = std::move(it->second);
    state->Uses = std::move(newest);
  }
  return true;
}

bool ArenaRewardReceiver::TryUseFluxTube(Economy::FluxService* flux) {
  if (flux == nullptr || Count(FluxTube) <= 0) return false;
  flux->Settle();
  // The whole tube must fit under the cap: 1,990 passes and ends at 2,000, while 1,991 is refused.
  // Settling comes first so that the check reads the settled balance.
  if (flux->Balance() > FluxCap - FluxTubeAmount) return false;
  --state->Items[FluxTube];
  flux->Refund(FluxTubeAmount);
  return true;
}

void ArenaRewardReceiver::ReceiveActivity(const ArenaActivity& activity, IArenaRewardMailbox* mailbox) {
  // Today is one of the kept days, hence the 1: day 20,000 gives 19,966 as the oldest. Days near
  // the type's minimum take the first branch, as the subtraction would overflow.
  const int64_t oldest = activity.Today < std::numeric_limits<int64_t>::min() + ParticipationDaysKept
                             ? std::numeric_limits<int64_t>::min()
                             : activity.Today - (ParticipationDaysKept - 1);
  std::erase_if(state->Participation, [oldest](const auto& entry) { return entry.second < oldest; });
  for (const Core::ArenaMatch& match : activity.Receipts) {
    if (match.AttackerId != player || match.Invalid || match.Practice || !match.Id) continue;
    if (match.EventCode != ArenaMatches::RankedEvent && match.EventCode != ArenaMatches::FallbackEvent) continue;
    if (match.AcceptedDay < oldest) continue;
    // A match already recorded keeps its first day, so the same receipts can arrive again without
    // effect.
    state->Participation.try_emplace(*match.Id, match.AcceptedDay);
  }
  for (const auto& [week, standing] : activity.Standings) {
    if (standing.PlayerId != player) continue;
    FileWeek("arena-week:" + std::to_string(week), week, standing, mailbox);
  }
}

void ArenaRewardReceiver::ReceiveRemoteHistory(
    const std::vector<std::pair<int64_t, std::vector<Core::ArenaStanding>>>& history, const std::string& remotePlayer,
    IArenaRewardMailbox* mailbox) {
  for (const auto& [week, standings] : history) {
    // If a week lists the player more than once, the first standing is the one filed.
    const auto own = std::find_if(standings.begin(), standings.end(), [&](const Core::ArenaStanding& standing) {
      return standing.PlayerId == remotePlayer;
    });
    if (own == standings.end()) continue;
    FileWeek("server-week:" + remotePlayer + ":" + std::to_string(week), week, *own, mailbox);
  }
}

void ArenaRewardReceiver::RetainDeliveries(const std::vector<Core::ArenaDelivery>& listed) {
  std::unordered_set<std::string> ids;
  ids.reserve(listed.size());
  for (const Core::ArenaDelivery& delivery : listed) {
    if (delivery.Id) ids.insert(*delivery.Id);
  }
  // An empty list forgets every delivery. A forgotten id would be granted again if it were
  // offered, so the list passed in has to be complete.
  state->Deliveries.EraseIf([&](const std::string& id) { return !ids.contains(id); });
}

void ArenaRewardReceiver::FileWeek(const std::string& key, int64_t week, const Core::ArenaStanding& standing,
                                   IArenaRewardMailbox* mailbox) {
  // Without a mailbox the key stays free, so that the mail is filed once there is one.
  if (mailbox == nullptr || state->Notices.Contains(key)) return;
  mailbox->FileArenaReward(week, standing.Rank, standing.Tokens);
  state->Notices.Insert(key);
}

}  // namespace QuarnHalvane::Arena
