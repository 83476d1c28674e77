#include "quests/quest_speedup_stocks.h"

#include <gtest/gtest.h>

#include <limits>

#include "quests/quest_service.h"

namespace QuarnHalvane::Quests {
namespace {

using Economy::SpeedupKind;
using Economy::SpeedupStock;

constexpr int32_t Top = std::numeric_limits<int32_t>::max();

// The journal's 32-bit counts seen and spent as 64-bit stocks: the bounds of the write-back.
TEST(QuestSpeedupStocksTest, ChangesWriteBackHeldToThirtyTwoBits) {
  struct Case {
    const char* Name;
    int32_t Held;
    int64_t Change;
    int32_t Written;
  };
  const Case cases[] = {
      {"a spend", 3, -1, 2},
      {"an add at the top stays there", Top, 5, Top},
      {"a spend from the top", Top, -2, Top - 2},
      {"a spend past nothing gives 0", 1, -4, 0},
      {"a count beyond 32 bits", 0, int64_t{1} << 40, Top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QuestService quests;
    quests.Journal().Speedups[15] = c.Held;
    QuestSpeedupStocks stocks(quests);
    SpeedupStock* stock = stocks.Stock(SpeedupKind::General);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->at(15), c.Held);
    (*stock)[15] += c.Change;
    stocks.Flush();
    EXPECT_EQ(quests.Journal().Speedups.at(15), c.Written);
  }
}

TEST(QuestSpeedupStocksTest, SettingAStockCreatesTheKindAndRefusesWhatTheJournalCannotHold) {
  QuestService quests;
  QuestSpeedupStocks stocks(quests);
  EXPECT_NE(stocks.Stock(SpeedupKind::General), nullptr);
  EXPECT_EQ(stocks.Stock(SpeedupKind::Research), nullptr);
  EXPECT_EQ(stocks.Stock(static_cast<SpeedupKind>(9)), nullptr);
  stocks.Set(SpeedupKind::Research, {{0, 4}, {5, -3}, {10, int64_t{1} << 33}, {60, 2}});
  const std::map<int32_t, int32_t> expected = {{5, 0}, {10, Top}, {60, 2}};
  EXPECT_EQ(quests.Journal().TypedSpeedups.at("Research"), expected);
  const SpeedupStock* stock = stocks.Stock(SpeedupKind::Research);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(*stock, (SpeedupStock{{5, 0}, {10, Top}, {60, 2}}));
}

// A kind read as empty gets its journal entry only from a write, so a look changes no save.
TEST(QuestSpeedupStocksTest, AMissingKindReadsEmptyAndIsMadeByAWrite) {
  QuestService quests;
  QuestSpeedupStocks stocks(quests);
  EXPECT_EQ(stocks.StockOrEmpty(static_cast<SpeedupKind>(9)), nullptr);
  SpeedupStock* stock = stocks.StockOrEmpty(SpeedupKind::Repair);
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->empty());
  stocks.Flush();
  EXPECT_FALSE(quests.Journal().TypedSpeedups.contains("Repair"));
  (*stocks.StockOrEmpty(SpeedupKind::Repair))[60] = 2;
  stocks.Flush();
  EXPECT_EQ(quests.Journal().TypedSpeedups.at("Repair"), (std::map<int32_t, int32_t>{{60, 2}}));
  EXPECT_EQ(stocks.StockOrEmpty(SpeedupKind::Repair)->at(60), 2);
}

// Items a claim adds between a read and a spend are kept: the mirror writes its difference.
TEST(QuestSpeedupStocksTest, AClaimBetweenAReadAndASpendIsKept) {
  QuestService quests;
  quests.Journal().Speedups[5] = 2;
  QuestSpeedupStocks stocks(quests);
  SpeedupStock* stock = stocks.Stock(SpeedupKind::General);
  auto held = stock->find(5);
  quests.StoreReward("daily:1:20", Core::QuestReward{0, 0, 5, 0, 0, {}});
  --held->second;
  // Another read writes back first and keeps the element the caller holds.
  SpeedupStock* again = stocks.Stock(SpeedupKind::General);
  EXPECT_EQ(again, stock);
  EXPECT_EQ(held->second, 2);
  EXPECT_EQ(quests.Journal().Speedups.at(5), 2);
  // An entry the journal dropped leaves the mirror at the next read.
  quests.Journal().Speedups.erase(5);
  EXPECT_TRUE(stocks.Stock(SpeedupKind::General)->empty());
}

}  // namespace
}  // namespace QuarnHalvane::Quests
