/*
 * Applies the weekly run rules to an account held in memory. Refresh comes first, since it closes
 * a stale run, resets the weekly counters and tops up the tickets that Start relies on. Start
 * creates the run and makes it active, and Advance replays batches of inputs against the clock and
 * pays tokens. Refresh and Advance both end runs through Stop, which frees the active slot and
 * updates the weekly best.
 */
#include "live/minigames/mini_progress.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/text/utf.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_input_error.h"
#include "live/minigames/mini_rule_error.h"
#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

constexpr const char* kIdNeeded = "Koşu kimliği gerekli.";
constexpr const char* kOtherGame = "Koşu kimliği başka oyuna ait.";
constexpr const char* kArchived = "Bu koşu arşivlendi; yeniden başlatılamaz.";
constexpr const char* kNoGame = "Oyun bulunamadı.";
constexpr const char* kSunday = "Pazar sonuç günü. Oyunlar pazartesi 00:00 UTC'de açılır.";
constexpr const char* kFinishFirst = "Önce açık koşuyu bitir.";
constexpr const char* kWeekDone = "Bu oyunun haftalık 50 koşusu tamamlandı.";
constexpr const char* kTicketNeeded = "PlayTicket gerekli. Bir doğal bilet her saatte yenilenir.";
constexpr const char* kOrder = "Koşu giriş sırası eşleşmedi.";
constexpr const char* kBatchLimit = "Koşu paketi sınırı aşıldı.";
constexpr const char* kTime = "Koşu zamanı doğrulanamadı.";

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int32_t CountOf(const std::map<std::string, std::int32_t>& counts, MiniKind kind) {
  const auto found = counts.find(MiniKindName(kind));
  return found == counts.end() ? 0 : found->second;
}

bool IsBlank(const std::string& id) {
  return std::all_of(id.begin(), id.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The best-run order's metrics, the first that differs deciding.
std::vector<Engine::Decimal> Metrics(const MiniRun& run) {
  const MiniState& s = run.State;
  if (run.Kind == MiniKind::SealProtocol) {
    // Ordinal is negated because greater wins: between runs 3 and 4 with equal results, -3 beats
    // -4, so the earlier stays best.
    return {s.Tick, s.Robots, s.Hp, s.Kills, -std::int64_t{run.Ordinal}};
  }
  return {s.ScoreQuarters, s.Perfects, s.Tick, s.LongestCombo, s.Hp, -std::int64_t{run.Ordinal}};
}

}  // namespace

std::int32_t MiniProgress::LifetimeMilestone(std::int32_t runs) {
  switch (runs) {
    case 10:
      return 5;
    case 50:
      return 10;
    case 100:
      return 10;
    case 250:
      return 15;
    case 500:
      return 20;
    case 1000:
      return 30;
    case 2500:
      return 40;
    default:
      return 0;
  }
}

void MiniProgress::Refresh(MiniAccount& a, std::int64_t now, std::int32_t reserve) {
  if (MiniRun* run = a.ActiveRun()) {
    std::int64_t silent = 0;
    // A closed week takes precedence over silence. If the subtraction overflows, only its
    // direction counts: far past the last contact is silence, far before it is not.
    if (now >= MiniCalendar::Sunday(run->Week)) {
      Stop(a, *run, MiniEnd::WeekClosed);
    } else if (__builtin_sub_overflow(now, run->LastContact, &silent) ? now > run->LastContact
                                                                      : silent > ContactSeconds) {
      Stop(a, *run, MiniEnd::ConnectionLost);
    }
  }
  const std::int64_t week = MiniCalendar::Week(now);
  if (week != a.Week) {
    a.Week = week;
    a.Used.clear();
    a.Best.clear();
  }
  const std::int32_t cap = 5 + std::clamp(reserve, 0, 10);
  // Zero means the ticket clock has not started, so it starts now and credits nothing for the time
  // before.
  if (a.TicketAt == 0) a.TicketAt = now;
  std::int64_t passed = 0;
  // Beyond 64 bits the hours are past counting: as many as the cap takes.
  const std::int64_t hours = __builtin_sub_overflow(now, a.TicketAt, &passed)
                                 ? (now > a.TicketAt ? kMax : 0)
                                 : std::max<std::int64_t>(0, passed / 3600);
  // With cap 5, 2 tickets and 9000 s passed, 2 hours give 4 tickets and the clock moves on 7200 s,
  // keeping 1800 s towards the next. Hours are limited to the cap before adding, so the sum fits.
  a.NaturalTickets = static_cast<std::int32_t>(
      std::min<std::int64_t>(cap, std::int64_t{a.NaturalTickets} + std::min<std::int64_t>(hours, cap)));
  if (a.NaturalTickets < cap) {
    a.TicketAt += hours * 3600;  // below the cap fewer than 15 hours were added
  } else {
    // At the cap the clock restarts, so hours spent full are not saved up for later.
    a.TicketAt = now;
  }
}

MiniRun& MiniProgress::Start(MiniAccount& a, const std::string& id, MiniKind kind, std::int64_t now, std::uint32_t seed,
                             std::int32_t tier, std::int32_t doubleLevel, bool extraEntry,
                             std::int64_t& bankedTickets) {
  // Its length in UTF-16 units, as the server counts characters.
  if (IsBlank(id) || Engine::Utf8ToUtf16(id).size() > 64) throw MiniRuleError(kIdNeeded);
  // A repeated request gets its run back before the Sunday, limit and ticket checks, so a retry is
  // not charged again.
  if (const auto existing = a.Runs.find(id); existing != a.Runs.end()) {
    if (existing->second.Kind == kind) return existing->second;
    throw MiniRuleError(kOtherGame);
  }
  // Old runs are erased at the end of Start; the record of started ids still bars their ids from a
  // second run.
  if (a.HasStarted(id)) throw MiniRuleError(kArchived);
  if (kind != MiniKind::SealProtocol && kind != MiniKind::ShieldRicochet) throw MiniRuleError(kNoGame);
  if (!MiniCalendar::Open(now)) throw MiniRuleError(kSunday);
  if (a.ActiveRun()) throw MiniRuleError(kFinishFirst);
  const std::int32_t used = CountOf(a.Used, kind);
  if (used >= WeeklyRuns) throw MiniRuleError(kWeekDone);
  const std::int32_t lifetime = CountOf(a.Lifetime, kind);
  // At the greatest int the + 1 would overflow, so 0 is looked up instead and the next check
  // throws.
  const std::int32_t award = LifetimeMilestone(lifetime == std::numeric_limits<std::int32_t>::max() ? 0 : lifetime + 1);
  if (lifetime == std::numeric_limits<std::int32_t>::max() || a.Tokens > kMax - award) {
    throw std::overflow_error("[MiniProgress] A lifetime count or the token balance would overflow.");
  }

  // used counts earlier runs, so the sixth of the week is the first to cost something: the extra
  // entry once a day, then a natural ticket, then a banked one. Failing all three throws with
  // nothing spent.
  if (used >= FreeRuns) {
    const std::int64_t today = now / 86400;
    if (extraEntry && a.ExtraEntryDay != today) {
      a.ExtraEntryDay = today;
    } else if (a.NaturalTickets >= 1) {
      a.NaturalTickets -= 1;
    } else if (bankedTickets >= 1) {
      bankedTickets -= 1;
    } else {
      throw MiniRuleError(kTicketNeeded);
    }
  }

  MiniRun run;
  run.Id = id;
  run.Kind = kind;
  run.State = MiniSimulation::Create(kind, seed, tier);
  run.Week = a.Week;
  run.StartedAt = now;
  run.LastContact = now;
  run.Ordinal = used + 1;
  // This draw advances the new run's generator once before any tick.
  const std::uint32_t r = MiniSimulation::Random(run.State);
  const auto d = static_cast<std::uint32_t>(std::clamp(doubleLevel, 0, 10));
  // Each level adds two of the hundred remainders: level 10 doubles when r % 100 is 0 to 19, level
  // 0 never.
  run.RewardMultiplier = r % 100u < 2u * d ? 2 : 1;

  a.Runs[id] = std::move(run);
  a.AddStarted(id);
  a.ActiveId = id;
  a.Used[MiniKindName(kind)] = used + 1;
  a.Lifetime[MiniKindName(kind)] = lifetime + 1;
  MiniRun& started = a.Runs[id];
  if (award > 0) {
    started.LifetimeAward = award;
    a.Tokens += award;
  }
  for (auto it = a.Runs.begin(); it != a.Runs.end();) {
    // Keeps this week's and last week's runs: in week 10, ended runs of week 8 and before go. The
    // new run is active, so started stays valid.
    if (it->second.Week < a.Week - 1 && !it->second.State.Active()) {
      it = a.Runs.erase(it);
    } else {
      ++it;
    }
  }
  return started;
}

void MiniProgress::Advance(MiniAccount& a, MiniRun& run, const std::optional<std::vector<MiniInput>>& inputs,
                           std::int32_t from, std::int64_t now) {
  if (!run.State.Active()) return;
  if (from != run.AcceptedInputs) throw MiniRuleError(kOrder);
  if (!inputs || inputs->size() > static_cast<std::size_t>(BatchSize)) throw MiniRuleError(kBatchLimit);
  const std::int64_t n = std::int64_t{from} + static_cast<std::int64_t>(inputs->size());
  // The count of accepted inputs stays an int.
  if (n > std::numeric_limits<std::int32_t>::max()) throw MiniRuleError(kBatchLimit);
  std::int64_t elapsed = 0;
  if (__builtin_sub_overflow(now, run.StartedAt, &elapsed)) throw MiniRuleError(kTime);
  // n × 3 > elapsed × 60 + 60: beyond 64 bits the clock is either far ahead (the check passes)
  // or far behind (it fails).
  std::int64_t allowed = 0;
  const bool aheadOverflows =
      __builtin_mul_overflow(elapsed, std::int64_t{60}, &allowed) || __builtin_add_overflow(allowed, 60, &allowed);
  // Two seconds in, allowed is 180 ticks, so 60 inputs in all pass and 61 are refused: at most one
  // second ahead.
  if (aheadOverflows ? elapsed < 0 : n * 3 > allowed) throw MiniRuleError(kTime);
  for (const MiniInput& input : *inputs) {
    if (input.X < 0 || input.X > 10000) throw MiniInputError();
  }
  // Tested before the replay, so that this error too leaves run and balance untouched.
  if (a.Tokens > kMax - 12) throw std::overflow_error("[MiniProgress] The token balance would overflow.");

  std::int64_t expected = 0;
  const bool behindOverflows = __builtin_mul_overflow(elapsed, std::int64_t{20}, &expected);
  // Ten seconds in, 200 inputs are expected: a total of 140 is still accepted, 139 closes the run
  // without replaying this batch.
  if (behindOverflows ? elapsed > 0 : expected - n > 60) {
    Stop(a, run, MiniEnd::ConnectionLost);
    return;
  }
  for (const MiniInput& input : *inputs) {
    MiniSimulation::Input(run.State, input);
    run.AcceptedInputs += 1;
  }
  run.LastContact = now;
  const std::int32_t paid = run.State.PaidTokens * run.RewardMultiplier;
  // paid is the run's total so far, so only the growth is added: with Earned 4 and 3 tokens
  // doubled to 6, the balance gains 2.
  a.Tokens += std::max(0, paid - run.Earned);
  run.Earned = paid;
  if (!run.State.Active()) Stop(a, run, run.State.End);
}

void MiniProgress::Stop(MiniAccount& a, MiniRun& run, MiniEnd reason) {
  // A run that has already ended keeps its own reason, so calling Stop after the simulation ended
  // it only does the bookkeeping.
  if (run.State.Active()) run.State.End = reason == MiniEnd::None ? MiniEnd::Exit : reason;
  if (a.ActiveId && *a.ActiveId == run.Id) a.ActiveId.reset();
  // A run from another week can be closed but must not enter this week's bests.
  if (run.Week != a.Week) return;
  const auto best = a.Best.find(MiniKindName(run.Kind));
  if (best == a.Best.end()) {
    a.Best[MiniKindName(run.Kind)] = run;
  } else if (Better(run, best->second)) {
    best->second = run;
  }
}

bool MiniProgress::Better(const MiniRun& run, const MiniRun& other) {
  const std::vector<Engine::Decimal> mine = Metrics(run);
  const std::vector<Engine::Decimal> theirs = Metrics(other);
  for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
    if (mine[i] != theirs[i]) return mine[i] > theirs[i];
  }
  return false;
}

}  // namespace QuarnHalvane::Live
