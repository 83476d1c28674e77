/*
 * Runs Contains and Title over tables of known and unknown ids, then pins the contents of Ids. One
 * loop serves all rows of a table, so a failed check prints the id to show which row it was.
 */
#include "core/colony_service_site.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Core {
namespace {

TEST(ColonyServiceSiteTest, ContainsExactlyTheServiceSiteIds) {
  struct Case {
    std::string_view id;
    bool site;
  };
  // Near misses stand beside the five real ids: wrong case, a trailing space, the empty string,
  // and "Captain Hall", which is a title and not an id.
  const std::vector<Case> cases{
      {"CaptainHall", true},     {"Arena", true},         {"Warehouse", true}, {"Shelter", true},
      {"LogisticsCenter", true}, {"arena", false},        {"Arena ", false},   {"", false},
      {"CommandCenter", false},  {"Captain Hall", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ColonyServiceSite::Contains(c.id), c.site) << c.id;
}

TEST(ColonyServiceSiteTest, TitlesComeInBothLanguages) {
  struct Case {
    std::string_view id;
    std::string_view english;
    std::string_view turkish;
  };
  // The last three rows are not sites, so both languages expect the id itself.
  const std::vector<Case> cases{
      {"CaptainHall", "Captain Hall", "Kaptan Salonu"},
      {"Arena", "Arena", "Arena"},
      {"Warehouse", "Warehouse", "Ambar"},
      {"Shelter", "Shelter", "Sığınak"},
      {"LogisticsCenter", "Logistics Center", "Lojistik Merkezi"},
      {"CommandCenter", "CommandCenter", "CommandCenter"},
      {"warehouse", "warehouse", "warehouse"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColonyServiceSite::Title(c.id, true), c.english) << c.id;
    EXPECT_EQ(ColonyServiceSite::Title(c.id, false), c.turkish) << c.id;
  }
  // Array equality compares position by position, so reordering Ids fails here too.
  EXPECT_EQ(ColonyServiceSite::Ids,
            (std::array<std::string_view, 5>{"CaptainHall", "Arena", "Warehouse", "Shelter", "LogisticsCenter"}));
}

}  // namespace
}  // namespace QuarnHalvane::Core
