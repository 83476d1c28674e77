/*
 * Checks the set names against a second, handwritten table, then the numbers just outside the
 * range and at both ends of int32_t.
 */
#include "arsenal/arena_equipment_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuarnHalvane::Arsenal {
namespace {

TEST(ArenaEquipmentNamesTest, EachSetInBothLanguages) {
  struct Row {
    int32_t set;
    const char* en;
    const char* tr;
  };
  const std::vector<Row> rows = {
      {0, "Storm Vanguard", "Fırtına Öncüsü"},       {1, "Iron Fortress", "Demir Hisar"},
      {2, "Hardened Chassis", "Hardened Chassis"},   {3, "Hunting Season", "Av Mevsimi"},
      {4, "Predator Protocol", "Predator Protocol"}, {5, "Last Bastion", "Last Bastion"},
  };
  // The string_view compares with the const char* by content, not by address.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    EXPECT_EQ(ArenaEquipmentNames::Set(row.set, true), row.en);
    EXPECT_EQ(ArenaEquipmentNames::Set(row.set, false), row.tr);
  }
  // Sets 2, 4 and 5 share one name; 0, 1 and 3 must differ, which catches a lookup that ignores
  // the language.
  for (const int32_t same : {2, 4, 5})
    EXPECT_EQ(ArenaEquipmentNames::Set(same, true), ArenaEquipmentNames::Set(same, false)) << same;
  for (const int32_t translated : {0, 1, 3})
    EXPECT_NE(ArenaEquipmentNames::Set(translated, true), ArenaEquipmentNames::Set(translated, false)) << translated;
}

TEST(ArenaEquipmentNamesTest, ANumberOutsideTheSetsHasNoName) {
  // The minimum is written as a subtraction because 2'147'483'648 does not fit an int, and the
  // list needs a single type.
  for (const int32_t set : {-1, 6, 2'147'483'647, -2'147'483'647 - 1}) {
    EXPECT_TRUE(ArenaEquipmentNames::Set(set, true).empty()) << set;
    EXPECT_TRUE(ArenaEquipmentNames::Set(set, false).empty()) << set;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Arsenal
