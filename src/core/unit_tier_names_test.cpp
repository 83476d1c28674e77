/*
 * Checks the names, labels and base names of units in both languages against written-out texts,
 * and which ids count as having tiers. The expected texts repeat words from the tables, so a
 * changed word there has to be changed here as well.
 */
#include "core/unit_tier_names.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace QuarnHalvane::Core {
namespace {

// One lookup with both expected results; the name and the label are the same where no tier is
// shown.
struct LabelCase {
  const char* unitId;
  int32_t tier;
  bool english;
  const char* name;
  const char* label;
};

TEST(UnitTierNamesTest, NamesAndLabels) {
  // The robot, hauler, salvager and spy drone cases read different tiers of the one table they
  // share. Tiers 0 and 11 lie just outside the range.
  const LabelCase cases[] = {
      {"Unit_Guardian", 3, true, "Resilient Guardian", "Resilient Guardian · T3"},
      {"Unit_Guardian", 3, false, "Dirençli Muhafız", "Dirençli Muhafız · T3"},
      {"Unit_Raider", 1, false, "Çatışmacı Akıncı", "Çatışmacı Akıncı · T1"},
      {"Unit_Raider", 8, true, "Overwhelming Raider", "Overwhelming Raider · T8"},
      {"Unit_Warship", 9, false, "Hükümran Muharip", "Hükümran Muharip · T9"},
      {"Unit_Warship", 10, true, "Flawless Warship", "Flawless Warship · T10"},
      {"Unit_Robot", 3, false, "Güçlendirilmiş Robot", "Güçlendirilmiş Robot · T3"},
      {"Unit_Hauler", 7, true, "Superior Hauler", "Superior Hauler · T7"},
      {"Unit_Salvager", 2, false, "Takviyeli Kurtarma Gemisi", "Takviyeli Kurtarma Gemisi · T2"},
      {"Unit_SpyDrone", 8, false, "Öncü Casus Dronu", "Öncü Casus Dronu · T8"},
      {"Unit_SpyDrone", 9, true, "Pinnacle Spy Drone", "Pinnacle Spy Drone · T9"},
      // Outside tiers 1 to 10, or for a unit without tiers, only the base name.
      {"Unit_Robot", 0, false, "Robot", "Robot"},
      {"Unit_Raider", 11, true, "Raider", "Raider"},
      {"Unit_Raider", -1, false, "Akıncı", "Akıncı"},
      {"Unit_Ark", 2, true, "Ark", "Ark"},
      {"Unit_Ark", 2, false, "Ark", "Ark"},
      {"Unit_Unknown", 3, true, "Unit_Unknown", "Unit_Unknown"},
      {"", 3, false, "—", "—"},
  };
  for (const LabelCase& c : cases) {
    // Adds the unit, tier and language to a failure message, since both checks in the loop look
    // alike for every case.
    SCOPED_TRACE(std::string(c.unitId) + " T" + std::to_string(c.tier) + (c.english ? " en" : " tr"));
    // The result is a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(UnitTierNames::Name(c.unitId, c.tier, c.english), c.name);
    EXPECT_EQ(UnitTierNames::Label(c.unitId, c.tier, c.english), c.label);
  }
}

TEST(UnitTierNamesTest, BaseNames) {
  // Each row holds the id, the Turkish name and the English name. An unknown id comes back
  // unchanged in both languages, while the empty id becomes a dash.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Unit_Raider", "Akıncı", "Raider"},           {"Unit_Guardian", "Muhafız", "Guardian"},
      {"Unit_Warship", "Muharip", "Warship"},        {"Unit_Robot", "Robot", "Robot"},
      {"Unit_Hauler", "Yük Gemisi", "Hauler"},       {"Unit_Salvager", "Kurtarma Gemisi", "Salvager"},
      {"Unit_SpyDrone", "Casus Dronu", "Spy Drone"}, {"Unit_Ark", "Ark", "Ark"},
      {"Unit_Custom", "Unit_Custom", "Unit_Custom"}, {"", "—", "—"},
  };
  for (const auto& [id, turkish, english] : cases) {
    EXPECT_EQ(UnitTierNames::BaseName(id, false), turkish) << id;
    EXPECT_EQ(UnitTierNames::BaseName(id, true), english) << id;
  }
}

TEST(UnitTierNamesTest, WhichUnitsHaveTiers) {
  for (const char* id :
       {"Unit_Raider", "Unit_Guardian", "Unit_Warship", "Unit_Robot", "Unit_Hauler", "Unit_Salvager", "Unit_SpyDrone"})
    EXPECT_TRUE(UnitTierNames::HasTiers(id)) << id;
  // The ark is in the table but has no tiers, the next two ids are not in it, and the last differs
  // from a known id only in its capitals.
  for (const char* id : {"Unit_Ark", "Unit_Other", "", "unit_raider"}) EXPECT_FALSE(UnitTierNames::HasTiers(id)) << id;
}

}  // namespace
}  // namespace QuarnHalvane::Core
