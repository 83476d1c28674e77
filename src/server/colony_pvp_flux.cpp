// The flux rule: flux regenerates on both sides, so the records are compared once settled to the
// same instant; only a real change on one side is taken.
#include <algorithm>
#include <optional>

#include "core/save/wallet_save_data.h"
#include "engine/json/json_record.h"
#include "engine/text/saturating_math.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

// Limits regeneration only: a Current above it, such as 700, is kept and just stops growing.
constexpr int32_t NaturalCap = 500;
constexpr int64_t SecondsPerPoint = 240;
constexpr int64_t SecondsPerDay = 86'400;

// Nothing for an absent value, a value that is no object, or a record that reads with any issue,
// so callers never settle a half-read record.
std::optional<Core::FluxSaveData> ReadFlux(const Value* value) {
  if (value == nullptr || !value->IsObject()) return std::nullopt;
  Core::FluxSaveData flux;
  Engine::Json::ReadContext context;
  if (!Engine::Json::FromJson(*value, flux, context) || context.HasIssues()) return std::nullopt;
  return flux;
}

int64_t DayOf(int64_t now) {
  // Floor division: a time before 1970 still belongs to the day it falls in.
  const int64_t day = now / SecondsPerDay;
  // Division truncates toward zero, so -1 gives day 0 with remainder -1 and is corrected to day
  // -1, while -86400 has no remainder and is already -1.
  return (now % SecondsPerDay < 0) ? day - 1 : day;
}

Value Written(const Core::FluxSaveData& flux) { return Engine::Json::ToJson(flux, Engine::Json::Profile::Server); }

}  // namespace

void ColonyPvpReconcile::Settle(Core::FluxSaveData& flux, int64_t now, int64_t day) {
  // Stands before the clock's early return, so a new day resets the packets even when LastRegenAt
  // is ahead of now. The day key never moves back.
  if (flux.PaidPacketDayKey < day) {
    flux.PaidPacketDayKey = day;
    flux.PaidPacketsToday = 0;
  }
  if (flux.LastRegenAt >= now) return;
  if (flux.Current < NaturalCap) {
    // Saturating, because the distance from a very old clock to now may not fit 64 bits. The gain
    // is then limited to room before the cast to 32 bits.
    const int64_t ticks = Engine::SaturatingSub(now, flux.LastRegenAt) / SecondsPerPoint;
    const int64_t room = int64_t{NaturalCap} - flux.Current;
    flux.Current = static_cast<int32_t>(flux.Current + std::min(ticks, room));
    if (flux.Current < NaturalCap) {
      // ticks < room here, so the advance stays short of now: the partial tick stays pending.
      flux.LastRegenAt += ticks * SecondsPerPoint;
    } else {
      flux.LastRegenAt = now;
    }
  }
  // Covers records that were already full. Moving the clock keeps time spent at the cap from
  // turning into points after a later spend.
  if (flux.Current >= NaturalCap) flux.LastRegenAt = now;
}

bool ColonyPvpReconcile::SameFluxAfterSettlement(const Value* before, const Value* current, bool ignorePartialClock) {
  std::optional<Core::FluxSaveData> first = ReadFlux(before);
  std::optional<Core::FluxSaveData> second = ReadFlux(current);
  if (!first || !second) return Same(before, current);
  const int64_t now = std::max(first->LastRegenAt, second->LastRegenAt);
  const int64_t day = std::max({DayOf(now), first->PaidPacketDayKey, second->PaidPacketDayKey});
  Settle(*first, now, day);
  Settle(*second, now, day);
  // Done after settling, so only the pending part of a tick is ignored; the points must still
  // agree.
  if (ignorePartialClock) first->LastRegenAt = second->LastRegenAt;
  const Value a = Written(*first);
  const Value b = Written(*second);
  return Same(&a, &b);
}

ColonyPvpReconcile::Refusal ColonyPvpReconcile::MergeFlux(const Object& baseline, const Object& local,
                                                          const Object& server, Object& result) {
  std::optional<Core::FluxSaveData> b = ReadFlux(baseline.Find("Flux"));
  std::optional<Core::FluxSaveData> l = ReadFlux(local.Find("Flux"));
  std::optional<Core::FluxSaveData> s = ReadFlux(server.Find("Flux"));
  if (!b || !l || !s) return ConflictText("Flux");
  // Uses the later of the two live clocks, so the side that is behind gains its points before the
  // comparison: 60 at 10,000 becomes 62 at 10,480.
  const int64_t now = std::max(l->LastRegenAt, s->LastRegenAt);
  const int64_t day = std::max({DayOf(now), l->PaidPacketDayKey, s->PaidPacketDayKey});
  Settle(*b, now, day);
  Settle(*l, now, day);
  Settle(*s, now, day);
  const Value settledB = Written(*b);
  Value settledL = Written(*l);
  Value settledS = Written(*s);
  // The server did nothing but regenerate, so the local record wins, written in its settled form.
  if (Same(&settledB, &settledS)) {
    result.Set("Flux", std::move(settledL));
    return std::nullopt;
  }
  if (auto refused = Require(Same(&settledB, &settledL), "Flux")) return refused;
  result.Set("Flux", std::move(settledS));
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
