/*
 * Derives each war round from the clock: Start picks the weekly slot, NewRound fills in a round
 * from it, and Key names that round in the state by site and start. Round, Register and Entry
 * share this path, so they agree on which round a moment belongs to. Round stores a missing round
 * at once, Register stores one only after its checks have passed, and Entry just reads. Register
 * and Entry return a refusal text, or nullopt on success.
 */
#include "frontier/frontier_war_schedule.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Frontier {

namespace {

using Core::FrontierStrategicState;
using Core::FrontierWarRound;

constexpr int64_t SlotStartOfDay = 64'800;  // 18:00
constexpr int64_t LongSlot = 14'400;
constexpr int64_t CentreSlot = 7'200;

// Empty text counts as blank too, since all_of is true for an empty range. Besides the space, the
// range covers the ASCII controls from tab to carriage return.
bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Days after the week's Monday: signals Wednesday, castles Friday, the centre Saturday.
int32_t SlotWeekday(std::string_view kind) {
  if (kind == "signal") return 2;
  if (kind == "castle") return 4;
  if (kind == "centre") return 5;
  // Register and Entry filter sites through Stronghold first, so they answer with a refusal text
  // before this could throw.
  throw Engine::ArgumentError("kind", FrontierWarSchedule::NoTargetText, Engine::ParamNameNote::None);
}

// Near the ends of the 64-bit range a slot's start can fall outside it, so Start computes in 128
// bits and narrows here.
int64_t Clamped(__int128 value) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  return value > max ? max : value < min ? min : static_cast<int64_t>(value);
}

// The stronghold site, or nullptr for a site the layout lacks or that is fought over no war.
const FrontierSite* Stronghold(const FrontierLayout& layout, std::string_view siteId) {
  const FrontierSite* site = layout.Find(siteId);
  return site != nullptr && FrontierWarSchedule::IsStronghold(site->Kind) ? site : nullptr;
}

FrontierWarRound NewRound(const FrontierSite& site, int64_t now) {
  FrontierWarRound round;
  round.Site = site.Id;
  round.StartsAt = FrontierWarSchedule::Start(site.Kind, now);
  round.EndsAt = FrontierWarSchedule::End(site.Kind, round.StartsAt);
  return round;
}

// When the site's ring opened, 0 while it is closed.
int64_t RingOpenedAt(const FrontierStrategicState& state, const FrontierSite& site) {
  // A ring beyond the end of the list counts as closed, the same as a stored 0.
  const auto ring = static_cast<std::size_t>(site.Ring);
  return site.Ring >= 0 && ring < state.RingOpenedAt.size() ? state.RingOpenedAt[ring] : 0;
}

}  // namespace

bool FrontierWarSchedule::IsStronghold(std::string_view kind) {
  return kind == "castle" || kind == "signal" || kind == "centre";
}

int64_t FrontierWarSchedule::Start(std::string_view kind, int64_t now) {
  const int32_t slotWeekday = SlotWeekday(kind);
  // Floored, not truncated: a time before 1970 still falls on its own day and weekday.
  const int64_t day = now / Day - (now % Day < 0 ? 1 : 0);
  // Monday is 0. The second modulo keeps days before 1970 in range: day 0 gives 3, Thursday, and
  // day -4 gives -1, then 6, Sunday.
  const int64_t weekday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  // Steps back to the week's Monday, then forward to the slot's day. For a castle at now = 0 this
  // is day 0 - 3 + 4 = 1, so the start is 86400 + 64800 = 151200.
  const int64_t start = Clamped((static_cast<__int128>(day) - weekday + slotWeekday) * Day + SlotStartOfDay);
  // The end is exclusive: at that very second the next week's slot is returned. For a signal at
  // now = 0 this week's slot ran from -21600 to -7200, so the answer is -21600 + 604800 = 583200.
  return now < End(kind, start) ? start : Engine::SaturatingAdd(start, Week);
}

int64_t FrontierWarSchedule::End(std::string_view kind, int64_t start) {
  return Engine::SaturatingAdd(start, kind == "centre" ? CentreSlot : LongSlot);
}

std::string FrontierWarSchedule::Key(std::string_view siteId, int64_t start) {
  std::string key(siteId);
  key += ':';
  key += std::to_string(start);
  return key;
}

int64_t FrontierWarSchedule::RegistrationOpens(int64_t start) {
  return Engine::SaturatingSub(start, RegistrationOpensBefore);
}

int64_t FrontierWarSchedule::RegistrationCloses(int64_t start) {
  return Engine::SaturatingSub(start, RegistrationClosesBefore);
}

int64_t FrontierWarSchedule::CaptureProtection(std::string_view kind, int64_t captured, int64_t end) {
  if (kind == "centre") return 0;
  // The shield never reaches into the last 1800 seconds. With the end at 14400, latest is 12600: a
  // capture at 12000 is shielded until 12600 instead of 13800, and one at 12600 gets none.
  const int64_t latest = Engine::SaturatingSub(end, CaptureShield);
  return captured < latest ? std::min(Engine::SaturatingAdd(captured, CaptureShield), latest) : 0;
}

FrontierWarRound& FrontierWarSchedule::Round(const FrontierLayout& layout, FrontierStrategicState& state,
                                             std::string_view siteId, int64_t now) {
  const FrontierSite* site = Stronghold(layout, siteId);
  if (site == nullptr) throw Engine::ArgumentError("site", NoTargetText, Engine::ParamNameNote::None);
  FrontierWarRound round = NewRound(*site, now);
  const std::string key = Key(site->Id, round.StartsAt);
  // The returned reference points into the state, so what the caller writes through it changes the
  // stored round.
  if (state.Rounds.contains(key)) return state.Rounds.at(key);
  FrontierWarRound& stored = state.Rounds[key];
  stored = std::move(round);
  return stored;
}

std::optional<std::string> FrontierWarSchedule::Register(const FrontierLayout& layout, FrontierStrategicState& state,
                                                         std::string_view siteId, std::string_view alliance,
                                                         int32_t rank, std::span<const std::string> members,
                                                         int64_t now) {
  if (rank != 5) return "Savaş kaydını yalnız R5 yapabilir.";
  if (Blank(alliance)) return "Birlik üyeliği gerekiyor.";
  // The command names its target; one that is no stronghold is refused, not thrown.
  const FrontierSite* site = Stronghold(layout, siteId);
  if (site == nullptr) return NoTargetText;
  // The round is stored only when a roster joins it, so that a refusal leaves the state as it was.
  FrontierWarRound fresh = NewRound(*site, now);
  const std::string key = Key(site->Id, fresh.StartsAt);
  const auto stored = state.Rounds.find(key);
  // This may refer to `fresh`, which is moved from further down, so `round` must not be read after
  // that move.
  const FrontierWarRound& round = stored == state.Rounds.end() ? fresh : stored->second;
  // The opening second is included and the closing one is not. While a slot is running, Start
  // still names that slot, so registration is refused until it has ended.
  if (now < RegistrationOpens(round.StartsAt) || now >= RegistrationCloses(round.StartsAt)) {
    return "Kayıt savaştan 72 saat önce açılır, 24 saat önce kapanır.";
  }
  if (site->Kind == "signal") {
    const int64_t opened = RingOpenedAt(state, *site);
    // The wait is measured to the war's start, not to now, so a roster can be registered before
    // the wait is over. The test for 0 must stay, or a closed ring would look like one opened in
    // 1970.
    if (opened == 0 || round.StartsAt < Engine::SaturatingAdd(opened, SignalRingWait)) {
      return "Sinyal için halka açılışından sonra en az 72 saat gerekir.";
    }
  }
  const std::string allianceId(alliance);
  // Registering again succeeds without changing the roster, even with other members. This must
  // come before the centre check, where the alliance would otherwise clash with its own roster.
  if (round.Rosters.Find(allianceId) != nullptr) return std::nullopt;
  // Only the centre compares rosters across alliances; for castles and signals the same commander
  // may stand on several.
  if (site->Kind == "centre") {
    for (const auto& [other, roster] : round.Rosters) {
      for (const std::string& member : members) {
        if (!member.empty() && std::find(roster.begin(), roster.end(), member) != roster.end()) {
          return "Komutan aynı Merkez savaşında iki Birlik adına kaydolamaz.";
        }
      }
    }
  }
  // Keeps the first occurrence of each name and drops empty ones: "a", "", "b", "a" becomes "a",
  // "b". A roster that ends up empty is still stored and counts as the alliance's registration.
  std::vector<std::string> roster;
  for (const std::string& member : members) {
    if (!member.empty() && std::find(roster.begin(), roster.end(), member) == roster.end()) roster.push_back(member);
  }
  // The round has to be in the map before at() looks it up on the next line.
  if (stored == state.Rounds.end()) state.Rounds.insert_or_assign(key, std::move(fresh));
  state.Rounds.at(key).Rosters.insert_or_assign(allianceId, std::move(roster));
  return std::nullopt;
}

std::optional<std::string> FrontierWarSchedule::Entry(const FrontierLayout& layout, const FrontierStrategicState& state,
                                                      std::string_view siteId, std::string_view alliance,
                                                      std::string_view player, int64_t at) {
  if (Blank(alliance)) return "Birlik üyeliği gerekiyor.";
  const FrontierSite* site = Stronghold(layout, siteId);
  if (site == nullptr) return NoTargetText;
  // A round not stored yet is the empty one Round would make: nobody is on its rosters.
  const FrontierWarRound fresh = NewRound(*site, at);
  const auto stored = state.Rounds.find(Key(site->Id, fresh.StartsAt));
  const FrontierWarRound& round = stored == state.Rounds.end() ? fresh : stored->second;
  // Outside a slot, Start already names the next one, so `at` falls before StartsAt and is
  // refused. Closed ends a stored round's entry ahead of its time.
  if (at < round.StartsAt || at >= round.EndsAt || round.Closed) return "Savaş penceresi açık değil.";
  if (site->Kind == "signal") {
    const int64_t opened = RingOpenedAt(state, *site);
    // Unlike Register, this measures the wait against the moment of entry.
    if (opened == 0 || at < Engine::SaturatingAdd(opened, SignalRingWait)) {
      return "Bu Sinyal'in ilk savaşı henüz açılmadı.";
    }
  }
  // Only the roster of the given alliance counts, so a commander listed under another one is
  // refused. An alliance that never registered gets the same text.
  const std::vector<std::string>* roster = round.Rosters.Find(alliance);
  if (roster != nullptr && std::find(roster->begin(), roster->end(), player) != roster->end()) return std::nullopt;
  return "Komutan bu savaşın kayıtlı kadrosunda değil.";
}

}  // namespace QuarnHalvane::Frontier
