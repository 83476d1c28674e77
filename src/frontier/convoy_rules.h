#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/convoy_order.h"
#include "core/save/convoy_route.h"
#include "core/save/convoy_save.h"
#include "core/save/first_occurrence_map.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Frontier {

class FrontierNetwork;

// An exchange rate, or why the pair has none.
struct ConvoyRateResult {
  bool ok = false;
  Engine::Decimal Rate;
  // The Turkish refusal when not ok.
  std::string Error;
};

// A cost in the source resource, or why the amount has none.
struct ConvoyCostResult {
  bool ok = false;
  int64_t Cost = 0;
  std::string Error;
};

// The weekly convoy: a member of an alliance with three connected Signals gives one frontier
// resource for another, the amount and the fee held in the colony until the visit. The server
// decides and delivers; the client quotes and gates with the same rules so that the convoy screen
// explains a refusal before anything is sent, and names statuses and closed orders. The route
// rules (Observe, VisitStreak, Supply) are the server's, carried here as well.
//
// Amounts are exact: rates and shares in Engine::Decimal as the server computes them. A pair or
// an amount the player chose badly is a refusal returned with its Turkish text, never a throw.
class ConvoyRules {
 public:
  static constexpr int64_t Week = 604'800;
  // Uninterrupted membership of the same alliance an order needs.
  static constexpr int64_t Membership = 2'592'000;
  static constexpr int64_t Fee = Core::ConvoySave::Fee;
  static constexpr std::array<std::string_view, 4> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal"};

  static constexpr std::string_view PairRefusal = "İki farklı kaynak seç.";
  static constexpr std::string_view AmountRefusal = "Geçerli bir miktar gir.";
  static constexpr std::string_view SignalRefusal = "3 bağlı Sinyal gerekiyor.";
  static constexpr std::string_view MembershipRefusal = "Aynı Birlikte kesintisiz 30 gün üyelik gerekiyor.";

  static bool IsResource(std::string_view id);
  // The Turkish name where it differs from the id ("Su", "Kristal"); any other id unchanged.
  static std::string ResourceName(std::string_view id);
  // The Turkish text of an order's status; any status the table lacks is a stock shortfall.
  static std::string_view StatusName(std::string_view status);
  // The mail text of a closed order, amounts in "N0" of the current (HUD language's) culture.
  static std::string Report(const Core::ConvoyOrder& order);

  // What one unit of the target costs in the source, for two different convoy resources.
  static ConvoyRateResult Rate(std::string_view source, std::string_view target);
  // What `amount` of the target costs in the source, rounded up.
  static ConvoyCostResult Quote(int64_t amount, std::string_view source, std::string_view target);
  // ceiling(amount x numerator / denominator), all three above 0; a product or a cost past the
  // decimal's or the 64-bit range is refused as a bad amount.
  static ConvoyCostResult Cost(int64_t amount, int64_t numerator, int64_t denominator);
  // The share of each order a route's visit can fill: 0.65, rising by 5 % of it per consecutive
  // visit up to the sixth.
  static Engine::Decimal Supply(int32_t visit);

  // Why the player may not place an order now, or none.
  static std::optional<std::string> Gate(int32_t signals, int64_t joined, int64_t now);

  // The route's consecutive visit at `at`: 0 without open access, 1 when access was lost in the
  // past week, else one past its streak.
  static int32_t VisitStreak(const Core::ConvoyRoute& route, int64_t at);
  // Starts a route for each alliance that first holds three connected Signals and records every
  // change of a route's access between open and closed.
  static void Observe(Core::FirstOccurrenceMap<Core::ConvoyRoute>& routes, const FrontierNetwork& network, int64_t at);
};

}  // namespace QuarnHalvane::Frontier
