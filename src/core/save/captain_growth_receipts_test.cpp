/*
 * Checks the receipt store's limit and order, both directly and through JSON. Ids that sort
 * differently from the way they were inserted show that a receipt's place comes from insertion,
 * not from its key.
 */
#include "core/save/captain_growth_receipts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {
namespace {

std::vector<std::string> Keys(const CaptainGrowthReceipts& receipts) {
  std::vector<std::string> keys;
  for (const auto& [key, text] : receipts) keys.push_back(key);
  return keys;
}

TEST(CaptainGrowthReceiptsTest, KeepsTheLatestReceiptsInTheOrderTheyCame) {
  CaptainGrowthReceipts receipts;
  // 600 inserts are 600 - 512 = 88 too many, so r0 to r87 go and r88 is the oldest kept.
  for (int i = 0; i < 600; ++i) receipts.insert_or_assign("r" + std::to_string(i), "text " + std::to_string(i));
  EXPECT_EQ(receipts.size(), CaptainGrowthReceipts::MaxEntries);
  EXPECT_EQ(receipts.begin()->first, "r88");
  EXPECT_EQ(std::prev(receipts.end())->first, "r599");
  EXPECT_EQ(receipts.Find("r87"), nullptr);
  ASSERT_NE(receipts.Find("r88"), nullptr);
  EXPECT_EQ(*receipts.Find("r88"), "text 88");

  // An id held already keeps its place; only a new id pushes the oldest out.
  receipts.insert_or_assign("r88", "again");
  EXPECT_EQ(receipts.begin()->first, "r88");
  EXPECT_EQ(*receipts.Find("r88"), "again");
  // r88 is still the oldest although its text was just replaced, so it is the one to go.
  receipts.insert_or_assign("new", "n");
  EXPECT_EQ(receipts.begin()->first, "r89");
  EXPECT_EQ(std::prev(receipts.end())->first, "new");
}

TEST(CaptainGrowthReceiptsTest, ASaveWritesThemInOrderAndReadsBackTheLatest) {
  CaptainRosterSaveData roster;
  // The ids are out of alphabetical order: a map sorted by key would write a, m, z.
  roster.GrowthReceipts = {{"z", "1"}, {"a", "2"}, {"m", "3"}};
  const std::string text =
      Engine::Json::WriteCompact(Engine::Json::ToJson(roster.GrowthReceipts, Engine::Json::Profile::Save));
  EXPECT_EQ(text, R"({"z":"1","a":"2","m":"3"})");

  std::string many = "{";
  // 520 keys are 8 over the limit, so k0 to k7 drop out on reading.
  for (int i = 0; i < 520; ++i) many += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":\"t\"";
  many += "}";
  const auto parsed = Engine::Json::Parse(many);
  ASSERT_TRUE(parsed.ok);
  CaptainGrowthReceipts read;
  ASSERT_TRUE(Engine::Json::FromJson(parsed.Value, read));
  EXPECT_EQ(read.size(), CaptainGrowthReceipts::MaxEntries);
  EXPECT_EQ(read.begin()->first, "k8");
  EXPECT_EQ(Keys(read).back(), "k519");
}

}  // namespace
}  // namespace QuarnHalvane::Core
