/*
 * Checks the model key chosen for normal and colossal creatures, at ordinary levels and at both
 * ends of int.
 */
#include "ui/screens/world/world_creature_art.h"

#include <gtest/gtest.h>

#include <climits>

namespace QuarnHalvane::UI {
namespace {

TEST(WorldCreatureArtTest, ModelKeyByKindAndLevel) {
  struct Case {
    bool colossal;
    int level;
    const char* key;
  };
  // Level 9 gives (9 - 1) % 3 = 2, the third model. INT_MAX - 1 divides by 3, so it gives the
  // first; INT_MIN is raised to 1 before the subtraction, which therefore can't overflow.
  const Case cases[] = {
      {false, 1, "Scuttler"},
      {false, 2, "Hornback"},
      {false, 3, "Grazer"},
      {false, 4, "Scuttler"},
      {false, 5, "Hornback"},
      {false, 9, "Grazer"},
      {true, 3, "ColossalTortoise"},
      {true, 4, "Colossal"},
      {true, 1, "ColossalTortoise"},
      {false, INT_MAX, "Scuttler"},
      // Below 1 counts as level 1: the models start there.
      {false, 0, "Scuttler"},
      {false, -5, "Scuttler"},
      {false, INT_MIN, "Scuttler"},
      {true, 0, "ColossalTortoise"},
      {true, -2, "ColossalTortoise"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorldCreatureArt::ModelKey(c.colossal, c.level), c.key) << c.colossal << " level " << c.level;
}

}  // namespace
}  // namespace QuarnHalvane::UI
