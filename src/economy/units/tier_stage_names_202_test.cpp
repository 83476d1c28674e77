/*
 * Checks both label builders at the edges of their ranges, where a one-based number turned into an
 * index could slip by one.
 */
#include "economy/units/tier_stage_names_202.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Economy {
namespace {

TEST(TierStageNames202Test, ProtocolLabelsNameTiersOneToThree) {
  struct Case {
    int32_t tier;
    const char* expected;
  };
  // Tiers 0 and 4 sit just outside the range, and -2 shows that a negative tier also returns the
  // bare name.
  const Case cases[] = {
      {1, "Temel Ağ · I"}, {2, "Gelişmiş Ağ · II"}, {3, "Üstün Ağ · III"}, {0, "Ağ"}, {4, "Ağ"}, {-2, "Ağ"},
  };
  for (const Case& c : cases) EXPECT_EQ(TierStageNames202::ProtocolLabel("Ağ", c.tier), c.expected) << c.tier;
}

TEST(TierStageNames202Test, StoreLabelsNameStagesOneToSeven) {
  EXPECT_EQ(TierStageNames202::StoreLabel(1), "Başlangıç · I");
  EXPECT_EQ(TierStageNames202::StoreLabel(6), "Zirve · VI");
  EXPECT_EQ(TierStageNames202::StoreLabel(7), "Büyük Etkinlik · VII");
  EXPECT_EQ(TierStageNames202::StoreLabel(8), std::nullopt);
  EXPECT_EQ(TierStageNames202::StoreLabel(0), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
