/*
 * Prices a convoy exchange, decides whether an order may be placed, words its outcome, and keeps
 * the access history of alliance routes. Rate and Quote share one pair check and the level-one
 * reserves; Quote turns them into a whole-number fraction that Cost multiplies, divides and rounds
 * up. Observe appends open and closed entries to the routes it is given, and VisitStreak reads
 * that list in its stored order, so observations have to arrive in time order. Nothing is kept
 * between calls.
 */
#include "frontier/convoy_rules.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "engine/text/number_format.h"
#include "frontier/frontier_network.h"
#include "frontier/frontier_rules.h"

namespace QuarnHalvane::Frontier {

namespace {

constexpr std::string_view EnergyCrystal = "EnergyCrystal";

ConvoyRateResult RateRefused() { return {false, Engine::Decimal(), std::string(ConvoyRules::PairRefusal)}; }
ConvoyCostResult AmountRefused() { return {false, 0, std::string(ConvoyRules::AmountRefusal)}; }

// Ids match by exact spelling, so "metal" fails. Rate and Quote call this first, which keeps
// unknown ids away from the reserve lookup and its use as a divisor.
bool PairIsValid(std::string_view source, std::string_view target) {
  return source != target && ConvoyRules::IsResource(source) && ConvoyRules::IsResource(target);
}

// at - span without wrapping below the 64-bit range.
int64_t SaturatedBefore(int64_t at, int64_t span) {
  // The limit is moved by span instead of moving at, so the comparison itself cannot overflow for
  // a span of 0 or more.
  return at < std::numeric_limits<int64_t>::min() + span ? std::numeric_limits<int64_t>::min() : at - span;
}

int64_t SaturatedAfter(int64_t at, int64_t span) {
  return at > std::numeric_limits<int64_t>::max() - span ? std::numeric_limits<int64_t>::max() : at + span;
}

}  // namespace

bool ConvoyRules::IsResource(std::string_view id) {
  return std::find(Resources.begin(), Resources.end(), id) != Resources.end();
}

std::string ConvoyRules::ResourceName(std::string_view id) {
  if (id == "Water") return "Su";
  if (id == EnergyCrystal) return "Kristal";
  return std::string(id);
}

std::string_view ConvoyRules::StatusName(std::string_view status) {
  if (status == Core::ConvoyOrder::Pending) return "Ziyaret bekleniyor";
  if (status == "delivered") return "Tamamı teslim edildi";
  if (status == "partial") return "Kısmi teslimat";
  if (status == "plundered") return "Yağma rezervi bozdu";
  if (status == "cancelled") return "İptal edildi";
  return "Stok yetişmedi";
}

std::string ConvoyRules::Report(const Core::ConvoyOrder& order) {
  const std::string_view status = order.Status ? std::string_view(*order.Status) : std::string_view();
  std::string text(StatusName(status));
  text += "\nTeslim: " + Engine::FormatNumber(order.Delivered, "N0") + " / " +
          Engine::FormatNumber(order.Requested, "N0") + " " + ResourceName(order.Target.value_or(""));
  text += "\nHarcanan: " + Engine::FormatNumber(order.Paid, "N0") + " " + ResourceName(order.Source.value_or("")) +
          " + " + Engine::FormatNumber(order.FeePaid, "N0") + " Velix";
  // std::to_string leaves the sequence ungrouped whatever the culture, unlike the amounts above.
  text += "\nSipariş sırası: #" + std::to_string(order.Sequence) + "\n\n";
  text += status == "plundered"
              ? "Yağmalanan kaynak geri eklenmedi. Kalan rezerv serbest bırakıldı."
              : "Kullanılmayan rezerv serbest bırakıldı. Teslimat Ana Koloni deponda; bu posta bilgi amaçlıdır.";
  return text;
}

ConvoyRateResult ConvoyRules::Rate(std::string_view source, std::string_view target) {
  if (!PairIsValid(source, target)) return RateRefused();
  const Engine::Decimal factor =
      target == EnergyCrystal ? Engine::Decimal::FromScaled(225, 2) : Engine::Decimal::FromScaled(15, 1);
  // Reserves are below 10^5 and the factor below 3: neither step can overflow.
  return {true, factor * FrontierRules::Reserve(1, source) / FrontierRules::Reserve(1, target), {}};
}

ConvoyCostResult ConvoyRules::Quote(int64_t amount, std::string_view source, std::string_view target) {
  if (!PairIsValid(source, target)) return {false, 0, std::string(PairRefusal)};
  // The factors 2.25 and 1.5 of Rate appear here as 9/4 and 6/4, so the two must change together.
  // With reserves of 9,200 Metal and 3,000 EnergyCrystal, 1,000 crystals cost 1,000 x 82,800 /
  // 12,000 = 6,900 Metal.
  const int64_t numerator = FrontierRules::Reserve(1, source) * (target == EnergyCrystal ? 9 : 6);
  const int64_t denominator = 4 * FrontierRules::Reserve(1, target);
  return Cost(amount, numerator, denominator);
}

ConvoyCostResult ConvoyRules::Cost(int64_t amount, int64_t numerator, int64_t denominator) {
  if (amount <= 0 || numerator <= 0 || denominator <= 0) return AmountRefused();
  // Two 64-bit factors may pass the decimal's 96 bits, and a cost the 64-bit range: an amount no
  // convoy can carry, as the player sees it.
  const Engine::DecimalResult product = Engine::Decimal::Multiply(amount, numerator);
  if (!product.ok) return AmountRefused();
  // Dividing last leaves one rounding before the ceiling; a rounded ratio multiplied by the amount
  // could land just above a whole number and cost one unit more.
  const Engine::DecimalResult quotient = Engine::Decimal::Divide(product.value, denominator);
  if (!quotient.ok) return AmountRefused();
  const std::optional<int64_t> cost = quotient.value.Ceiling().ToInt64();
  if (!cost) return AmountRefused();
  return {true, *cost, {}};
}

Engine::Decimal ConvoyRules::Supply(int32_t visit) {
  // Widened before the subtraction, since the lowest 32-bit visit minus 1 would overflow. Visit 3
  // gives 2 steps: 0.65 x 1.10 = 0.715.
  const int64_t steps = std::clamp<int64_t>(int64_t{visit} - 1, 0, 5);
  return Engine::Decimal::FromScaled(65, 2) * (Engine::Decimal(1) + Engine::Decimal::FromScaled(5, 2) * steps);
}

// An empty result means the order may be placed. A join time below 1 counts as no membership, and
// exactly 30 days is enough, as the comparison is strict.
std::optional<std::string> ConvoyRules::Gate(int32_t signals, int64_t joined, int64_t now) {
  if (signals <= 2) return std::string(SignalRefusal);
  // Wide, so that a clock far from the join time cannot wrap.
  if (joined < 1 || static_cast<__int128>(now) - joined < Membership) return std::string(MembershipRefusal);
  return std::nullopt;
}

int32_t ConvoyRules::VisitStreak(const Core::ConvoyRoute& route, int64_t at) {
  const Core::ConvoyAccess* last = nullptr;
  // No early exit: the last qualifying entry in list order wins, even if an earlier one has a
  // later time.
  for (const Core::ConvoyAccess& access : route.Access)
    if (access.At <= at) last = &access;
  if (last == nullptr || !last->Open) return 0;
  const int64_t weekAgo = SaturatedBefore(at, Week);
  const bool lostThisWeek = std::any_of(route.Access.begin(), route.Access.end(), [&](const Core::ConvoyAccess& a) {
    return !a.Open && a.At >= weekAgo && a.At <= at;
  });
  if (lostThisWeek) return 1;
  return route.Streak < std::numeric_limits<int32_t>::max() ? route.Streak + 1 : route.Streak;
}

void ConvoyRules::Observe(Core::FirstOccurrenceMap<Core::ConvoyRoute>& routes, const FrontierNetwork& network,
                          int64_t at) {
  // The ids are gathered before the loop that inserts into routes, so the map is not changed while
  // it is walked. Known routes are included so that an alliance left without sectors can still be
  // recorded as closed.
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  auto collect = [&](const std::string& id) {
    if (!id.empty() && seen.insert(id).second) ids.push_back(id);
  };
  for (const auto& [alliance, route] : routes) collect(alliance);
  for (const Core::FrontierSectorState& sector : network.State().Sectors)
    if (sector.Owner) collect(*sector.Owner);
  for (const std::string& id : ids) {
    const int32_t signals = network.Signals(id);
    const bool open = signals >= 3;
    auto found = routes.find(id);
    if (found == routes.end()) {
      if (!open) continue;
      Core::ConvoyRoute route;
      route.Alliance = id;
      route.FirstAt = at;
      route.NextAt = SaturatedAfter(at, Week);
      routes.insert_or_assign(id, std::move(route));
      found = routes.find(id);
    }
    std::vector<Core::ConvoyAccess>& access = found->second.Access;
    // An empty list takes an entry whatever the state, which gives a new route its opening one.
    if (!access.empty() && access.back().Open == open) continue;
    access.push_back({at, open});
  }
}

}  // namespace QuarnHalvane::Frontier
