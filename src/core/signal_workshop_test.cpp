/*
 * Checks the workshop's gate, its pairing of kinds, its quote and its packing through tables of
 * inputs and expected results. Refusals are compared by their full text, so a changed wording in
 * the workshop must be changed here too.
 */
#include "core/signal_workshop.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace QuarnHalvane::Core {
namespace {

constexpr int64_t Day = 86'400;
// A fixed moment, so that the results do not depend on the clock of the machine.
constexpr int64_t Now = 1'800'000'000;

TEST(SignalWorkshopTest, TheGateWantsFiveSignalsAndThirtyDaysInThatOrder) {
  const std::string signalsText = "Birliğinize bağlı 5 Sinyal gerekir.";
  const std::string membershipText = "Aynı Birlikte kesintisiz 30 gün üyelik gerekir.";
  struct Case {
    int32_t signals;
    int64_t joined;
    std::optional<std::string> refusal;
  };
  // The smallest int64_t has to be refused before any subtraction, as Now minus that value would
  // overflow.
  const std::vector<Case> cases = {
      {4, Now - 90 * Day, signalsText},  // whatever the membership
      {4, 0, signalsText},               // the signals are asked first
      {5, Now - 29 * Day, membershipText},
      {5, Now - 30 * Day, std::nullopt},  // exactly thirty days
      {5, 0, membershipText},             // never joined
      {5, Now + Day, membershipText},     // a start after now
      {5, std::numeric_limits<int64_t>::min(), membershipText},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignalWorkshop::Gate(c.signals, c.joined, Now), c.refusal) << c.signals << " " << c.joined;
}

TEST(SignalWorkshopTest, OnlyConstructionAndResearchTurnIntoEachOther) {
  EXPECT_EQ(SignalWorkshop::Opposite("Construction"), "Research");
  EXPECT_EQ(SignalWorkshop::Opposite("Research"), "Construction");
  EXPECT_EQ(SignalWorkshop::Opposite("General"), std::nullopt);
  EXPECT_EQ(SignalWorkshop::Opposite("research"), std::nullopt);
}

TEST(SignalWorkshopTest, TheQuoteIsThreeQuartersOfTheSelectionOrItsRefusal) {
  using Items = SignalWorkshop::Items;
  // The selections below are measured against this stock: asking for three 60-minute items uses
  // all that is held, and a fourth is refused.
  const Items stock = {{1, 2}, {60, 3}, {15, 1}};
  const std::string fewer = "Hızlandırma sayısı değişti veya eşya yetersiz.";
  struct Case {
    const char* what;
    std::optional<Items> selected;
    int64_t minutes;
    std::optional<std::string> refusal;
  };
  // Three 60-minute items are 180 minutes and give 135. One minute gives 0.75, which rounds down
  // to 0 and is refused, while two give 1.5 and pass as 1.
  const std::vector<Case> cases = {
      {"no selection", std::nullopt, 0, "Dönüştürülecek hızlandırmaları seç."},
      {"an empty one", Items{}, 0, "Dönüştürülecek hızlandırmaları seç."},
      {"one minute", Items{{1, 1}}, 0, "Çıktı en az 1 dakika olmalı; eşyalar korunur."},
      {"two minutes", Items{{1, 2}}, 1, std::nullopt},
      {"three hours", Items{{60, 3}}, 135, std::nullopt},
      {"more than held", Items{{60, 4}}, 0, fewer},
      {"a size not held", Items{{5, 1}}, 0, fewer},
      {"a count of zero", Items{{60, 0}}, 0, fewer},
      {"a negative size", Items{{-60, 1}}, 0, fewer},
  };
  for (const Case& c : cases) {
    // A case without a selection is passed as a null pointer, which Quote answers just like an
    // empty one.
    const SignalWorkshop::Quoted quoted = SignalWorkshop::Quote(c.selected ? &*c.selected : nullptr, &stock);
    EXPECT_EQ(quoted.minutes, c.minutes) << c.what;
    EXPECT_EQ(quoted.refusal, c.refusal) << c.what;
  }
  // Minutes past the 64-bit range are refused, nothing wraps.
  const Items huge = {{60, std::numeric_limits<int64_t>::max()}};
  // The same map serves as selection and stock, so the held count suffices and the overflow check
  // is what refuses.
  EXPECT_EQ(SignalWorkshop::Quote(&huge, &huge).refusal, "Daha az eşya seç.");
  EXPECT_EQ(SignalWorkshop::Quote(&stock, nullptr).refusal, fewer);
  // The largest int64_t is 4 x 2305843009213693951 + 3, so the remainder adds 9 / 4 = 2 to three
  // times that quotient.
  EXPECT_EQ(SignalWorkshop::ThreeQuarters(std::numeric_limits<int64_t>::max()), 6'917'529'027'641'081'855);
}

TEST(SignalWorkshopTest, TheResultIsPackedLargestItemFirst) {
  using Items = SignalWorkshop::Items;
  // The outer parentheses keep the commas within the braces from splitting the macro's arguments.
  EXPECT_EQ(SignalWorkshop::Pack(94), (Items{{60, 1}, {15, 2}, {1, 4}}));
  EXPECT_EQ(SignalWorkshop::Pack(135), (Items{{60, 2}, {15, 1}}));
  EXPECT_EQ(SignalWorkshop::Pack(0), Items{});
  EXPECT_EQ(SignalWorkshop::Pack(5), (Items{{5, 1}}));
}

}  // namespace
}  // namespace QuarnHalvane::Core
