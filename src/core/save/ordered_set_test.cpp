#include "core/save/ordered_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/save/committee_save.h"
#include "core/save/save_record_test_support.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

using Set = OrderedSet<std::string>;

std::string Key(uint32_t n) { return "Production:main:Metal:" + std::to_string(n); }

std::vector<std::string> Items(const Set& set) { return {set.begin(), set.end()}; }

// The set against a plain list, over a script that takes it above and below the size from
// which it indexes: the order, and the answer for every key ever used, must match after each
// step, whatever mix of inserts, trims, erasures, copies and moves led there.
TEST(OrderedSetTest, MembershipAndOrderFollowAPlainListThroughEveryChange) {
  constexpr uint32_t Pool = 4 * Set::IndexedFrom;
  Set set;
  std::vector<std::string> model;
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t bound) {
    seed = seed * 1'103'515'245u + 12'345u;
    return (seed >> 16) % bound;
  };
  const auto modelHolds = [&model](const std::string& key) {
    return std::find(model.begin(), model.end(), key) != model.end();
  };
  int32_t indexedSteps = 0;
  for (int step = 0; step < 3'000; ++step) {
    const uint32_t op = next(100);
    if (op < 72) {
      const std::string key = Key(next(Pool));
      const bool fresh = !modelHolds(key);
      if (fresh) model.push_back(key);
      ASSERT_EQ(set.Insert(key), fresh) << "step " << step;
    } else if (op < 86) {
      const std::size_t count = next(4);
      set.DropFront(count);
      model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(std::min(count, model.size())));
    } else if (op < 91) {
      const std::string key = Key(next(Pool));
      const auto at = std::find(model.begin(), model.end(), key);
      const bool held = at != model.end();
      if (held) model.erase(at);
      ASSERT_EQ(set.Erase(key), held) << "step " << step;
    } else if (op < 93) {
      const uint32_t modulus = 2 + next(5);
      const auto divisible = [modulus](const std::string& key) { return key.back() % modulus == 0; };
      const auto removed = static_cast<std::size_t>(std::erase_if(model, divisible));
      ASSERT_EQ(set.EraseIf(divisible), removed) << "step " << step;
    } else if (op < 97) {
      Set copy = set;
      set = copy;
    } else {
      Set moved = std::move(set);
      EXPECT_TRUE(set.empty());
      set = std::move(moved);
    }
    ASSERT_EQ(Items(set), model) << "step " << step;
    if (set.size() >= Set::IndexedFrom) ++indexedSteps;
    for (uint32_t n = 0; n < Pool; ++n) ASSERT_EQ(set.Contains(Key(n)), modelHolds(Key(n))) << "step " << step;
  }
  // Most of the script runs on the indexed set.
  EXPECT_GT(indexedSteps, 1'500);
}

TEST(OrderedSetTest, TrimmingTheFrontWritesWhatASetOfTheSurvivorsWrites) {
  CommitteeSave trimmed;
  CommitteeSave survivors;
  for (uint32_t n = 0; n < 200; ++n) trimmed.Receipts.Insert(Key(n));
  for (uint32_t n = 0; n < 150; ++n) trimmed.Receipts.DropFront(1);
  for (uint32_t n = 150; n < 200; ++n) survivors.Receipts.Insert(Key(n));
  EXPECT_EQ(Testing::SaveText(trimmed), Testing::SaveText(survivors));
  EXPECT_EQ(trimmed, survivors);
  trimmed.Receipts.DropFront(1'000);
  EXPECT_TRUE(trimmed.Receipts.empty());
  EXPECT_TRUE(trimmed.Receipts.Insert(Key(199)));
}

// A large set read from a save keeps the first of each repeat and answers for what it read.
TEST(OrderedSetTest, ALargeReadSetDropsRepeatsAndKnowsItsElements) {
  std::string text = R"({"Receipts":[)";
  for (uint32_t n = 0; n < 100; ++n) text += "\"" + Key(n % 70) + "\",";
  text.back() = ']';
  text += "}";
  CommitteeSave save;
  ASSERT_TRUE(Engine::Json::FromJsonText(text, save).ok);
  ASSERT_EQ(save.Receipts.size(), 70u);
  EXPECT_EQ(*save.Receipts.begin(), Key(0));
  for (uint32_t n = 0; n < 70; ++n) EXPECT_TRUE(save.Receipts.Contains(Key(n))) << n;
  EXPECT_FALSE(save.Receipts.Contains(Key(70)));
  EXPECT_FALSE(save.Receipts.Insert(Key(69)));
  EXPECT_TRUE(save.Receipts.Insert(Key(70)));
}

}  // namespace
}  // namespace QuarnHalvane::Core
