/*
 * Checks which source ids count as the frontier's own.
 */
#include "core/frontier_effects.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Core {
namespace {

TEST(FrontierEffectsTest, OwnsTheFrontierSourceAndWhatLiesUnderIt) {
  struct Case {
    const char* source;
    bool owned;
  };
  // A bare trailing colon is accepted, while a longer word, a shortened prefix, different case, an
  // empty id and the prefix in mid-string are refused.
  for (const Case& c :
       {Case{"alliance:frontier", true}, Case{"alliance:frontier:sector:12", true}, Case{"alliance:frontier:", true},
        Case{"alliance:frontiers", false}, Case{"alliance:front", false}, Case{"Alliance:Frontier", false},
        Case{"", false}, Case{"research:alliance:frontier", false}}) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(FrontierEffects::Owns(c.source), c.owned);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
