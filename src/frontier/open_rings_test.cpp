/*
 * Reads small JSON documents into a TestWorldState and asks IsSectorOpen about one sector from
 * each of the four rings.
 */
#include "frontier/open_rings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Frontier {
namespace {

TEST(OpenRingsTest, TheDocumentOpensTheRingsBelowItsCount) {
  struct Case {
    const char* Document;
    // Sectors 0 (outer ring), 9 (ring 1), 18 (ring 2) and 27 (ring 3, the core).
    bool Open[4];
  };
  // A missing count, or one given as text, leaves the member's default, which opens all four
  // rings, and the read still reports ok. Counts of 0 or below open nothing, and 9 opens no more
  // than 4 would.
  const Case cases[] = {
      {"{}", {true, true, true, true}},
      {R"({"TestOpenRings":1})", {true, false, false, false}},
      {R"({"TestOpenRings":3})", {true, true, true, false}},
      {R"({"TestOpenRings":0})", {false, false, false, false}},
      {R"({"TestOpenRings":-2})", {false, false, false, false}},
      {R"({"TestOpenRings":9})", {true, true, true, true}},
      {R"({"TestOpenRings":"2"})", {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Document);
    Core::TestWorldState world;
    ASSERT_TRUE(Engine::Json::FromJsonText(c.Document, world).ok);
    const int32_t sectors[] = {0, 9, 18, 27};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IsSectorOpen(world, sectors[i]), c.Open[i]) << sectors[i];
    EXPECT_FALSE(IsSectorOpen(world, -1));
    EXPECT_FALSE(IsSectorOpen(world, 64));
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
