/*
 * Checks the display lookups with tables of inputs, including values outside the valid range. Only
 * the ship class test needs game data, and it builds a small database of its own.
 */
#include "ui/hud/rules/hud_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_database.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::UI {
namespace {

using Core::FleetSlotState;

TEST(HudRulesTest, RanksReadAsRomanNumerals) {
  // 0 and -1 must clamp up to "I", and 7 down to "V".
  const std::pair<int32_t, const char*> cases[] = {{1, "I"}, {2, "II"}, {3, "III"}, {4, "IV"},
                                                   {5, "V"}, {0, "I"},  {7, "V"},   {-1, "I"}};
  for (const auto& [rank, name] : cases) EXPECT_EQ(HudRules::RankName(rank), name) << rank;
}

TEST(HudRulesTest, EveryMarchSlotStateHasItsLabelAndAnUnknownOneAwaitsStorage) {
  struct Case {
    // Kept as a plain number so that 7 and -1, which have no label of their own, can be cast to
    // the enum.
    int32_t state;
    const char* tr;
    const char* en;
  };
  const Case cases[] = {{0, "Boş", "Empty"},
                        {1, "Hazır", "Ready"},
                        {2, "Yolda", "Outbound"},
                        {3, "Hedefte", "At target"},
                        {4, "Dönüyor", "Returning"},
                        {5, "Depo bekliyor", "Awaiting storage"},
                        {6, "Dünya görevinde", "World mission"},
                        {7, "Depo bekliyor", "Awaiting storage"},
                        {-1, "Depo bekliyor", "Awaiting storage"}};
  for (const Case& c : cases) {
    const auto state = static_cast<FleetSlotState>(c.state);
    EXPECT_EQ(HudRules::FleetStateLabel(state, false), c.tr) << c.state;
    EXPECT_EQ(HudRules::FleetStateLabel(state, true), c.en) << c.state;
  }
}

TEST(HudRulesTest, AShipClassComesFromTheArtThenFromARobotOfTheGameDataElseTheRaider) {
  Core::GameDatabase database;
  // Two robots and one ship. The hauler is a robot that the art also knows, which makes the order
  // of the two lookups visible.
  for (const auto& [id, family] :
       {std::pair{"Unit_Walker", Core::UnitFamily::Robot}, std::pair{"Unit_Barge", Core::UnitFamily::Ship},
        std::pair{"Unit_Hauler", Core::UnitFamily::Robot}}) {
    auto unit = std::make_unique<Core::UnitDefinition>();
    unit->id = id;
    unit->unitFamily = family;
    database.AddUnit(std::move(unit));
  }
  struct Case {
    const char* id;
    bool withDatabase;
    int classIndex;
  };
  // The hauler gives 3 from the art, where the database alone would give 4. The walker is unknown
  // to the art, so it gives 4 with game data and 0 without. The barge is in the database but is no
  // robot, and the ark is in neither source, so both end at 0.
  const Case cases[] = {
      // The art's class wins over the game data's family.
      {"Unit_Hauler", true, 3},
      {"Unit_Guardian@4", true, 1},
      {"Unit_Walker", true, 4},
      {"Unit_Walker", false, 0},
      {"Unit_Barge", true, 0},
      {"Unit_Ark@2", true, 0},
      {"", true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HudRules::ShipClassIndex(c.id, c.withDatabase ? &database : nullptr), c.classIndex)
        << c.id << (c.withDatabase ? "" : " without game data");
}

}  // namespace
}  // namespace QuarnHalvane::UI
