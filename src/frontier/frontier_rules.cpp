/*
 * Works out the frontier's numbers and looks up its node texts without keeping any state: a result
 * depends on the arguments and on constant tables. Counts and times are computed in 64-bit
 * integers and rounded, clamped or saturated where the formula needs it, while shares stay in
 * decimals. The helpers in the unnamed namespace carry the rounding, the overflow guards and the
 * bounds check on node classes.
 */
#include "frontier/frontier_rules.h"

#include <algorithm>
#include <limits>

#include "core/signal_workshop.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Frontier {

namespace {

constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();
constexpr int64_t Min64 = std::numeric_limits<int64_t>::min();

// Every cell of the reserve table is a whole number.
constexpr bool WholeReserves() {
  for (const int64_t base : FrontierRules::ReserveBases) {
    for (const int64_t hundredths : FrontierRules::ReserveHundredths) {
      if (base * hundredths % 100 != 0) return false;
    }
  }
  return true;
}
// Stops the build if a table edit gives a fractional cell, so the division by 100 in Reserve never
// drops a remainder.
static_assert(WholeReserves());

// Ceiling of n / d for d > 0, also for negative n.
int64_t CeilingOf(int64_t n, int64_t d) { return n / d + (n % d > 0 ? 1 : 0); }

int32_t Saturated32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The limit is checked before adding, because signed overflow is undefined. Max64 - b is formed
// only for positive b and Min64 - b only for negative b, so the checks cannot overflow either.
int64_t SaturatedAdd(int64_t a, int64_t b) {
  if (b > 0 && a > Max64 - b) return Max64;
  if (b < 0 && a < Min64 - b) return Min64;
  return a + b;
}

struct NodeTexts {
  std::string_view title;
  std::string_view englishTitle;
  std::string_view effect;
  std::string_view englishEffect;
};

// Rows are indexed by the numeric value of NodeClass, so their order must follow the enumeration.
constexpr std::array<NodeTexts, NodeClassCount> NodeTable = {{
    {"Arşiv", "Archive", "Araştırma hızı +%2", "Research speed +2%"},
    {"Sentez", "Synthesis", "Kaynak üretimi +%2", "Resource production +2%"},
    {"Ekstraksiyon", "Extraction", "Toplama hızı +%3", "Gathering speed +3%"},
    {"Vektör", "Vector", "Filo hareketi +%1", "Fleet movement +1%"},
    {"İmalat", "Fabrication", "Gemi / robot üretimi +%2", "Ship / robot production +2%"},
    {"Bastion", "Bastion", "Uygun garnizon DEF +%2", "Eligible garrison DEF +2%"},
    {"Sinyal", "Signal", "Bağlı Sinyal sayısına göre Birlik hakları",
     "Alliance benefits based on connected Signal count"},
}};

const NodeTexts& TextsOf(NodeClass nodeClass) {
  const auto index = static_cast<int32_t>(nodeClass);
  if (index < 0 || index >= NodeClassCount) {
    throw Engine::ArgumentOutOfRangeError("nodeClass", "A node class is numbered 0 to 6.");
  }
  return NodeTable[static_cast<std::size_t>(index)];
}

}  // namespace

int64_t FrontierRules::Reserve(int32_t level, std::string_view resource) {
  if (level < 1 || level > 10) throw Engine::ArgumentOutOfRangeError("level", "A field level is 1 to 10.");
  const auto found = std::find(Resources.begin(), Resources.end(), resource);
  if (found == Resources.end()) {
    throw Engine::ArgumentOutOfRangeError("resource", "Not a frontier resource: " + std::string(resource));
  }
  // In integers: 9,200 x 46.41 in doubles is a hair below 426,972 and would be cut to one less.
  const int64_t base = ReserveBases[static_cast<std::size_t>(found - Resources.begin())];
  // Multiplying first keeps the hundredths: 9,200 x 4,641 / 100 is 426,972, while 4,641 / 100
  // alone would be cut to 46.
  return base * ReserveHundredths[static_cast<std::size_t>(level - 1)] / 100;
}

int32_t FrontierRules::PersonalHarvestLevel(int32_t cc, int32_t fieldLevel) {
  // Adding 2 before dividing rounds up: 3 gives 1 and 4 gives 2. In 64 bits the largest cc cannot
  // overflow.
  const int64_t own = std::max<int64_t>(1, std::min<int64_t>(10, (int64_t{cc} + 2) / 3));
  return static_cast<int32_t>(std::min<int64_t>(own, fieldLevel));
}

int32_t FrontierRules::Insignia(int32_t colossalLevel) {
  if (colossalLevel < 1 || colossalLevel > 10) {
    throw Engine::ArgumentOutOfRangeError("level", "A colossal level is 1 to 10.");
  }
  return 2 * colossalLevel + 8;
}

int32_t FrontierRules::HarvestPrice(std::span<const int32_t> eligibleLevels) {
  int64_t sum = 0;
  // Repeated levels count each time, and a level outside 1 to 10 throws through Insignia. Levels
  // 2, 2 and 1 sum to 34, which makes a price of 9.
  for (const int32_t level : eligibleLevels) sum += Insignia(level);
  return Saturated32(CeilingOf(sum, 4));
}

int32_t FrontierRules::ResourcePool(int32_t openSectors, int32_t activePlayers) {
  // ceiling(3.75 x players) is ceiling(15 x players / 4).
  return Saturated32(std::max(8 * int64_t{openSectors}, CeilingOf(15 * int64_t{activePlayers}, 4)));
}

int32_t FrontierRules::CreaturePool(int32_t activePlayers) { return Saturated32(CeilingOf(activePlayers, 20) + 50); }

int32_t FrontierRules::ColossalPool(int32_t openRings, int32_t activeEligibleMembers) {
  return Saturated32(CeilingOf(activeEligibleMembers, 25) + 4 * int64_t{openRings});
}

int64_t FrontierRules::SpeedupConversion(int64_t nominalMinutes) {
  if (nominalMinutes < 0) throw Engine::ArgumentOutOfRangeError("nominalMinutes", "Minutes cannot be negative.");
  return Core::SignalWorkshop::ThreeQuarters(nominalMinutes);
}

Engine::Decimal FrontierRules::ConvoyFulfillment(int32_t continuousVisit) {
  // The first visit adds nothing and five steps are the limit. Visit 3 has a streak of 2, so the
  // share is 0.65 x 1.10 = 0.715.
  const int64_t streak = std::clamp<int64_t>(int64_t{continuousVisit} - 1, 0, 5);
  return Engine::Decimal::FromScaled(65, 2) * (Engine::Decimal(1) + Engine::Decimal::FromScaled(5, 2) * streak);
}

Engine::Decimal FrontierRules::Support(const Engine::Decimal& investment, const Engine::Decimal& replacement,
                                       const Engine::Decimal& maxDebris, const Engine::Decimal& otherCompensation) {
  const Engine::Decimal capped = Engine::Decimal::FromScaled(30, 2) * Engine::Decimal::Min(investment, replacement);
  // This can go negative, which the outer Max turns into 0. Investment 100, replacement 50 and
  // debris 70 give min(15, 10) = 10.
  const Engine::Decimal left = Engine::Decimal::FromScaled(80, 2) * investment - maxDebris - otherCompensation;
  return Engine::Decimal::Max(Engine::Decimal(0), Engine::Decimal::Min(capped, left));
}

int64_t FrontierRules::CaptureShieldEnd(int64_t capturedAt, int64_t windowEnd) {
  // A window closing 2,000 seconds after the capture leaves a shield of 200. One closing after
  // 1,000 puts the inner minimum before the capture, so the outer max returns the capture time.
  return std::max(capturedAt, std::min(SaturatedAdd(capturedAt, 1'800), SaturatedAdd(windowEnd, -1'800)));
}

// The unsigned distance only means something together with windowEnd >= now: a window already over
// would wrap to a huge distance and pass. Unsigned 64 bits hold even the distance from the lowest
// to the highest int64.
bool FrontierRules::CanBeginSiege(int64_t now, int64_t windowStart, int64_t windowEnd) {
  // windowEnd >= now + 2,700, asked without forming a sum that could pass the range.
  return now >= windowStart && windowEnd >= now &&
         static_cast<uint64_t>(windowEnd) - static_cast<uint64_t>(now) >= 2'700;
}

std::string_view FrontierRules::NodeTitle(NodeClass nodeClass, bool english) {
  const NodeTexts& texts = TextsOf(nodeClass);
  return english ? texts.englishTitle : texts.title;
}

std::string_view FrontierRules::NodeEffect(NodeClass nodeClass, bool english) {
  const NodeTexts& texts = TextsOf(nodeClass);
  return english ? texts.englishEffect : texts.effect;
}

}  // namespace QuarnHalvane::Frontier
