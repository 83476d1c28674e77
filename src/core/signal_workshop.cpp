/*
 * Decides who may convert speed-ups and works out what a selection yields, using nothing but the
 * arguments. Quote checks the selection against the stock and puts the summed minutes through
 * ThreeQuarters; Gate and Pack are separate steps that the caller joins to it.
 */
#include "core/signal_workshop.h"

#include <limits>

namespace QuarnHalvane::Core {

namespace {
// Must stay in descending order and end in 1, so that Pack leaves no remainder.
constexpr int32_t PackMinutes[] = {60, 15, 5, 1};
}  // namespace

std::optional<std::string> SignalWorkshop::Gate(int32_t signals, int64_t joined, int64_t now) {
  if (signals < RequiredSignals) return "Birliğinize bağlı 5 Sinyal gerekir.";
  // Written as a comparison of now against the start, so that no subtraction can overflow.
  if (joined < 1 || now < joined || now - joined < MembershipSeconds)
    return "Aynı Birlikte kesintisiz 30 gün üyelik gerekir.";
  return std::nullopt;
}

std::optional<std::string_view> SignalWorkshop::Opposite(std::string_view kind) {
  if (kind == "Construction") return "Research";
  if (kind == "Research") return "Construction";
  return std::nullopt;
}

SignalWorkshop::Quoted SignalWorkshop::Quote(const Items* selected, const Items* stock) {
  if (selected == nullptr || selected->empty()) return {0, "Dönüştürülecek hızlandırmaları seç."};
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  int64_t nominal = 0;
  for (const auto& [minutes, count] : *selected) {
    const auto held = stock != nullptr ? stock->find(minutes) : Items::const_iterator();
    // The order matters: the null check comes before stock->end(), and sizes of 0 or less are gone
    // before the division below.
    if (minutes <= 0 || count <= 0 || stock == nullptr || held == stock->end() || held->second < count)
      return {0, "Hızlandırma sayısı değişti veya eşya yetersiz."};
    if (count > (Max - nominal) / minutes) return {0, "Daha az eşya seç."};
    nominal += minutes * count;
  }
  // Rounded once over the sum: two 1-minute items give 1, while each alone would give 0.
  const int64_t converted = ThreeQuarters(nominal);
  if (converted < 1) return {0, "Çıktı en az 1 dakika olmalı; eşyalar korunur."};
  return {converted, std::nullopt};
}

int64_t SignalWorkshop::ThreeQuarters(int64_t minutes) {
  // Split so that 3 x n never overflows.
  return (minutes / 4) * 3 + ((minutes % 4) * 3) / 4;
}

SignalWorkshop::Items SignalWorkshop::Pack(int64_t minutes) {
  Items packed;
  for (const int32_t size : PackMinutes) {
    // For 100 minutes: one 60, two 15s and two 5s, with no entry for 1.
    if (minutes / size > 0) packed[size] = minutes / size;
    minutes %= size;
  }
  return packed;
}

}  // namespace QuarnHalvane::Core
