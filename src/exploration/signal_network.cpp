/*
 * Runs the daily signals on the saved state: Generate offers missions, Accept reserves a quota
 * place and fixes the reward, and Succeed or Fail settles the attempt. A failed attempt may go
 * back on offer with its place still reserved, up to three attempts in all. Receipts in the saved
 * state keep a success, an archive page or the full archive from paying twice. Bound later trims
 * old missions together with the receipts and commands that refer to them. Missions live in a
 * vector, so pointers from Find and Visible hold only until Generate, Rescan or Bound changes it.
 */
#include "exploration/signal_network.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/game_reset_calendar.h"
#include "engine/text/subtractive_random.h"

namespace QuarnHalvane::Exploration {
namespace {

using Core::SignalKind;
using Core::SignalMission;
using Core::SignalPhase;
using Core::SignalRoute;

constexpr int32_t RecordsPerRegion = 6;
constexpr int32_t ArchivePages = 4;
constexpr int64_t PageCoupons = 25;
constexpr int64_t CompleteCoupons = 100;
constexpr int64_t SuccessCoupons = 5;

template <typename T>
bool Holds(const std::vector<T>& set, const T& member) {
  return std::find(set.begin(), set.end(), member) != set.end();
}

// Adds the member unless held; false when it was held.
template <typename T>
bool Insert(std::vector<T>& set, T member) {
  if (Holds(set, member)) return false;
  set.push_back(std::move(member));
  return true;
}

double RouteFactor(SignalRoute route) {
  switch (route) {
    case SignalRoute::Balanced:
      return 1.15;
    case SignalRoute::Dangerous:
      return 1.35;
    case SignalRoute::Safe:
      break;
  }
  return 1.0;
}

// A deep mission's minutes depend on its Seals and Route, so both must be set before this is
// called. Three seals on the dangerous route give (2 * 3 + 2) * 1.35 = 10.8 minutes.
double RewardMinutesOf(const SignalMission& mission) {
  switch (mission.Kind) {
    case SignalKind::Solar:
    case SignalKind::Creature:
      return 3;
    case SignalKind::Mine:
      return 2;
    case SignalKind::Rescue:
      return 5;
    case SignalKind::Colossal:
      return 6;
    case SignalKind::Deep:
      return (2.0 * mission.Seals + 2.0) * RouteFactor(mission.Route);
  }
  return 0;
}

int32_t DeepSeals(int32_t commandCentre) {
  if (commandCentre < 15) return 1;
  if (commandCentre < 20) return 2;
  if (commandCentre < 25) return 3;
  return 4;
}

// A damaged reference (not finite, below 0) pays nothing, and no amount leaves the 64-bit range.
int64_t PackageAmount(double perHour, double minutes) {
  if (!std::isfinite(perHour) || perHour < 0) return 0;
  // Fractions are dropped: 1,000 an hour for 5 minutes is 83.33 and pays 83.
  const double amount = std::floor(perHour * minutes / 60.0);
  // Kept below the 64-bit maximum of about 9.22e18, because converting a double beyond that range
  // to int64_t is undefined.
  constexpr double ceiling = 9.2e18;
  return amount >= ceiling ? static_cast<int64_t>(ceiling) : static_cast<int64_t>(amount);
}

}  // namespace

int64_t SignalNetwork::Day(int64_t time) { return Core::GameResetCalendar::Day(time); }

int32_t SignalNetwork::Mastery() const {
  const int32_t total = state.TotalSuccess;
  if (total < 25) return 1;
  if (total < 75) return 2;
  if (total < 150) return 3;
  if (total < 300) return 4;
  return 5;
}

SignalMission* SignalNetwork::Find(std::string_view id) const {
  for (SignalMission& mission : state.Missions)
    if (mission.Id == id) return &mission;
  return nullptr;
}

// Counts the quota places taken on a day, with deep and other signals apart. A mission waiting for
// a retry is still Reserved and so keeps its place; one that failed for good no longer counts.
int32_t SignalNetwork::Used(int64_t day, bool deep) const {
  int32_t used = 0;
  for (const SignalMission& mission : state.Missions)
    if (mission.Day == day && (mission.Kind == SignalKind::Deep) == deep && (mission.Success || mission.Reserved))
      ++used;
  return used;
}

std::vector<const SignalMission*> SignalNetwork::Visible(int64_t time) const {
  const int64_t yesterday = Day(time) - 1;
  std::vector<const SignalMission*> visible;
  for (const SignalMission& mission : state.Missions)
    if (mission.Day >= yesterday || mission.Reserved || mission.Phase == SignalPhase::Returning)
      visible.push_back(&mission);
  return visible;
}

// The sequence number only rises, so an id is not reused after Bound has dropped its mission. The
// prepare callback sees the mission with its id, day, kind and event filled in, before it joins
// the list. The push_back may move the vector and invalidate references to other missions.
SignalMission& SignalNetwork::Add(int64_t day, SignalKind kind, bool guided, const std::string& owner,
                                  const EventAt& eventAt, const Prepare& prepare) {
  ++state.Sequence;
  SignalMission mission;
  mission.Id = owner + ":signal:" + std::to_string(state.Sequence);
  mission.Owner = owner;
  mission.Day = day;
  mission.Kind = kind;
  mission.Guided = guided;
  if (eventAt) mission.EventId = eventAt(day);
  prepare(mission);
  state.Missions.push_back(std::move(mission));
  return state.Missions.back();
}

void SignalNetwork::Generate(int64_t now, int32_t commandCentre, const std::string& owner, bool rally,
                             const EventAt& eventAt, const Prepare& prepare) {
  if (commandCentre <= 3) return;
  const int64_t today = Day(now);
  for (SignalMission& mission : state.Missions)
    if (mission.Phase == SignalPhase::Offered && mission.Day < today - 1) mission.Phase = SignalPhase::Expired;

  // A negative OpenedDay means the network has not opened yet. The first day gets just three
  // guided signals, and the random ones begin the day after.
  if (state.OpenedDay < 0) {
    state.OpenedDay = today;
    state.LastGeneratedDay = today;
    for (SignalKind kind : {SignalKind::Solar, SignalKind::Mine, SignalKind::Rescue})
      Add(today, kind, true, owner, eventAt, prepare);
    return;
  }

  // Catches up on yesterday and today at most: if day 10 was generated last and today is day 15,
  // only 14 and 15 are made. A day is not generated twice, and if the clock went back the loop
  // does not run.
  const int64_t first = std::max({state.OpenedDay + 1, state.LastGeneratedDay + 1, today - 1});
  const bool colossal = rally && commandCentre > 14;
  for (int64_t day = first; day <= today; ++day) {
    // The seed wraps as the server's 32-bit arithmetic does.
    const uint32_t seed = static_cast<uint32_t>(state.Seed) + static_cast<uint32_t>(day) * 397u;
    // The same seed, day and pool repeat the same list. That holds only while the calls to random
    // keep their number and order: four draws, then one sort key per signal.
    Engine::SubtractiveRandom random(static_cast<int32_t>(seed));

    std::vector<SignalKind> kinds{SignalKind::Solar, SignalKind::Mine, SignalKind::Creature, SignalKind::Rescue};
    std::vector<SignalKind> pool{SignalKind::Solar, SignalKind::Mine, SignalKind::Creature};
    if (colossal) pool.push_back(SignalKind::Colossal);
    for (int draw = 0; draw < 4; ++draw) {
      std::vector<SignalKind> candidates;
      for (SignalKind kind : pool) {
        // Skips the four fixed kinds and counts only drawn ones. Two draws per kind leave the pool
        // room for six, so candidates cannot run empty in four draws, and no kind exceeds three a
        // day.
        const auto drawn = std::count(kinds.begin() + 4, kinds.end(), kind);
        if (drawn < (kind == SignalKind::Colossal ? 1 : 2)) candidates.push_back(kind);
      }
      kinds.push_back(candidates[static_cast<std::size_t>(random.Next(static_cast<int32_t>(candidates.size())))]);
    }
    std::vector<std::pair<int32_t, SignalKind>> keyed;
    keyed.reserve(kinds.size());
    for (SignalKind kind : kinds) keyed.emplace_back(random.Next(), kind);
    // Sorting by random keys shuffles the eight signals; equal keys keep their drawn order, so the
    // result stays repeatable.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [key, kind] : keyed) Add(day, kind, false, owner, eventAt, prepare);
    // Added after the shuffle, so it comes last and takes nothing from the random sequence.
    if (commandCentre > 5) Add(day, SignalKind::Deep, false, owner, eventAt, prepare);
    state.LastGeneratedDay = day;
  }
}

// Swaps one untouched signal of today for another kind, once a day and from mastery 3, which takes
// 75 counted successes. Guided and deep signals cannot be swapped.
bool SignalNetwork::Rescan(std::string_view id, int64_t now, const Prepare& prepare) {
  const int64_t today = Day(now);
  SignalMission* mission = Find(id);
  if (Mastery() < 3 || mission == nullptr || mission->Day != today || mission->Guided || mission->Attempts > 0 ||
      mission->Phase != SignalPhase::Offered || mission->Kind == SignalKind::Deep || Holds(state.RescannedDays, today))
    return false;

  std::vector<SignalKind> candidates;
  for (SignalKind kind : {SignalKind::Solar, SignalKind::Mine, SignalKind::Creature}) {
    if (kind == mission->Kind) continue;
    const auto held = std::count_if(state.Missions.begin(), state.Missions.end(), [&](const SignalMission& other) {
      return other.Day == today && other.Kind == kind && other.Phase != SignalPhase::Expired;
    });
    // Keeps the limit of three of a kind that Generate observes; expired signals do not count
    // towards it.
    if (held < 3) candidates.push_back(kind);
  }
  // Checked before anything is written, so a refused rescan leaves the signal on offer and the
  // day's rescan unspent.
  if (candidates.empty()) return false;

  state.RescannedDays.push_back(today);
  mission->Phase = SignalPhase::Expired;
  // Copied so that the new mission's owner and event do not depend on an element of the vector
  // that Add may reallocate.
  const std::string owner = mission->Owner;
  const std::optional<std::string> eventId = mission->EventId;
  // The remainder keeps the seed's sign, as the server's does; its size picks the kind.
  const int32_t count = static_cast<int32_t>(candidates.size());
  // Taking the remainder first keeps abs within range whatever the seed: -7 with three candidates
  // leaves -1 and picks index 1.
  const int32_t pick = std::abs(state.Seed % count);
  Add(
      today, candidates[static_cast<std::size_t>(pick)], false, owner, [&eventId](int64_t) { return eventId; },
      prepare);
  return true;
}

// Returns the reason for refusal, or nullopt when the mission can be accepted. The first failing
// check decides the reason.
std::optional<std::string> SignalNetwork::CanAccept(const SignalMission* mission, int64_t now) const {
  if (mission == nullptr || mission->Phase != SignalPhase::Offered || mission->Success) return NotAvailable;
  if (mission->Day < Day(now) - 1) return Expired;
  if (mission->Attempts > 2) return AttemptsUsed;
  const bool deep = mission->Kind == SignalKind::Deep;
  const int32_t limit = deep ? 1 : (mission->Guided ? 3 : 6);
  // A retry already holds its place, so it skips the quota; otherwise a full day would refuse a
  // mission that is itself part of the count.
  if (!mission->Reserved && Used(mission->Day, deep) >= limit) return QuotaFull;
  return std::nullopt;
}

void SignalNetwork::Accept(SignalMission& mission, int64_t now, int32_t slot, int32_t commandCentre, int32_t region,
                           const std::optional<std::string>& catalogVersion, SignalRoute route,
                           const std::map<std::string, double>& hourly) {
  // Throws before any field is written, so a refused mission stays unchanged.
  if (const std::optional<std::string> refusal = CanAccept(&mission, now)) throw std::logic_error(*refusal);
  // Set on the first attempt only. A retry keeps the enemy level, seals and hourly reference it
  // began with, even if the Command Centre has grown since.
  if (mission.Attempts == 0) {
    mission.CatalogVersion = catalogVersion;
    mission.CommandCentre = commandCentre;
    mission.Region = region;
    mission.AcceptedAt = now;
    mission.EnemyLevel = std::max(1, commandCentre - 4);
    mission.Seals = mission.Kind == SignalKind::Deep ? DeepSeals(commandCentre) : 0;
    mission.RescuePopulation = mission.Kind == SignalKind::Rescue ? (commandCentre >= 20 ? 3 : 2) : 0;
    mission.ReferenceHourly = hourly;
    mission.PackagePending = !catalogVersion || catalogVersion->empty();
  }
  mission.Route = route;
  // Worked out on every attempt because a retry may choose another route. It has to follow the
  // lines that set Seals and Route.
  mission.RewardMinutes = RewardMinutesOf(mission);
  for (const auto& [resource, perHour] : mission.ReferenceHourly)
    mission.Package[resource] = PackageAmount(perHour, mission.RewardMinutes);
  mission.Failure.reset();
  mission.Reserved = true;
  ++mission.Attempts;
  mission.Slot = slot;
  mission.Phase = SignalPhase::Outbound;
}

bool SignalNetwork::Succeed(SignalMission* mission, int64_t now) {
  if (mission == nullptr || !mission->Reserved || mission->Success) return false;
  // The receipt is written before anything is paid, so a second call for the same mission returns
  // false and pays nothing.
  if (!Insert(state.Receipts, "success:" + mission->Id)) return false;
  mission->CompletedAt = now;
  mission->Success = true;
  mission->Reserved = false;
  state.Coupons += SuccessCoupons;
  state.Seals += mission->Seals;
  // Guided successes pay coupons but do not raise the total that Mastery reads.
  if (!mission->Guided) ++state.TotalSuccess;
  if (mission->EventId) ++state.EventSuccess[*mission->EventId];

  if (mission->Kind == SignalKind::Solar) {
    const int32_t preferred = std::clamp(mission->Region, 1, ArchivePages);
    // Tries the mission's own region first, then the lower ones from 1 up; region 3 gives 3, 1, 2.
    // Higher regions are not tried, so a solar success may add no record.
    std::vector<int32_t> order{preferred};
    for (int32_t region = 1; region < preferred; ++region) order.push_back(region);
    bool earned = false;
    for (int32_t region : order) {
      for (int32_t record = (region - 1) * RecordsPerRegion; record < region * RecordsPerRegion && !earned; ++record)
        earned = Insert(state.Archive, record);
      if (earned) break;
    }
    for (int32_t page = 0; page < ArchivePages; ++page) {
      bool whole = true;
      for (int32_t record = page * RecordsPerRegion; record < (page + 1) * RecordsPerRegion; ++record)
        whole = whole && Holds(state.Archive, record);
      // Checks every page each time and relies on the receipt to pay it once. The signal that
      // brings the last record earns 5 + 25 + 100 = 130 coupons.
      if (whole && Insert(state.Receipts, "archive-page:" + std::to_string(page))) state.Coupons += PageCoupons;
    }
    if (state.Archive.size() >= static_cast<std::size_t>(Core::SignalNetworkSave::ArchiveRecords) &&
        Insert(state.Receipts, std::string("archive-complete")))
      state.Coupons += CompleteCoupons;
  }

  // Deep signals have a quota of their own, so they neither count towards the day's limit nor
  // close the other offers.
  if (mission->Kind == SignalKind::Deep) return true;
  const int64_t day = mission->Day;
  const auto successes = std::count_if(state.Missions.begin(), state.Missions.end(), [day](const SignalMission& m) {
    return m.Day == day && m.Kind != SignalKind::Deep && m.Success;
  });
  // The count includes this mission, whose Success is already set. Once the day's quota is met,
  // the remaining offers expire, except reserved ones, which still hold a retry.
  if (successes >= (mission->Guided ? 3 : 6)) {
    for (SignalMission& other : state.Missions)
      if (other.Day == day && other.Kind != SignalKind::Deep && other.Phase == SignalPhase::Offered && !other.Reserved)
        other.Phase = SignalPhase::Expired;
  }
  return true;
}

void SignalNetwork::Fail(SignalMission& mission, int64_t now, const std::string& reason, bool retry) {
  mission.Failure = reason;
  // Attempts was raised by Accept, so the third failure is final even when a retry is asked for. A
  // mission put back on offer stays Reserved and keeps its quota place.
  if (retry && mission.Attempts < 3) {
    // Only yesterday's and today's signals can still be attempted; one dated ahead of the clock cannot.
    const int64_t today = Day(now);
    if (mission.Day == today - 1 || mission.Day == today) {
      mission.Phase = SignalPhase::Offered;
    } else {
      mission.Phase = SignalPhase::Failed;
      mission.Reserved = false;
    }
    return;
  }
  mission.Reserved = false;
  mission.Phase = SignalPhase::Failed;
}

// Drops missions older than yesterday unless they are reserved, under way, owe a rescue or rank
// among the newest ListedResults results.
void SignalNetwork::Bound(int64_t now) {
  const int64_t yesterday = Day(now) - 1;
  std::erase_if(state.RescannedDays, [yesterday](int64_t day) { return day < yesterday; });

  std::vector<SignalMission>& missions = state.Missions;
  std::vector<bool> drop(missions.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const SignalMission& mission = missions[i];
    drop[i] = !(mission.Day >= yesterday || mission.Reserved || mission.UnderWay() || mission.OwesRescue());
    any = any || drop[i];
  }
  // Most settles find nothing that could go; only then are the listed results worked out.
  if (!any) return;

  std::vector<std::size_t> results;
  // Results of all ages compete for the listed places, so recent ones can push old ones out.
  for (std::size_t i = 0; i < missions.size(); ++i)
    if (missions[i].Success || missions[i].Failure) results.push_back(i);
  std::stable_sort(results.begin(), results.end(), [&missions](std::size_t a, std::size_t b) {
    return missions[a].CompletedAt > missions[b].CompletedAt;
  });
  for (std::size_t listed = 0; listed < std::min(results.size(), ListedResults); ++listed)
    drop[results[listed]] = false;
  if (std::none_of(drop.begin(), drop.end(), [](bool dropped) { return dropped; })) return;

  std::vector<std::string> dropped;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    if (drop[i]) {
      // The id is moved out before a later mission can overwrite this element; the receipts and
      // commands below are matched against it.
      dropped.push_back(std::move(missions[i].Id));
    } else {
      if (kept != i) missions[kept] = std::move(missions[i]);
      ++kept;
    }
  }
  missions.resize(kept);

  // Only success receipts go with their missions. The archive receipts must stay, or Succeed would
  // pay those coupons again.
  std::erase_if(state.Receipts, [&dropped](const std::string& receipt) {
    constexpr std::string_view success = "success:";
    return receipt.starts_with(success) && Holds(dropped, receipt.substr(success.size()));
  });
  std::erase_if(state.Commands, [&dropped](const auto& entry) {
    const std::string& command = entry.second;
    return std::any_of(dropped.begin(), dropped.end(), [&command](const std::string& id) {
      // The colon after the id keeps a dropped mission 1 from also matching the commands of
      // missions 10 or 12.
      return command.size() > id.size() && command.starts_with(id) && command[id.size()] == ':';
    });
  });
}

}  // namespace QuarnHalvane::Exploration
