/*
 * Runs RestoredColonisation over a section with four bad entries and then over a clean one,
 * checking what survives and what is logged. Each expedition in the first list has its own arrival
 * time, which serves as its label in the result.
 */
#include "core/save/colonisation_save_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

ColonyExpeditionSaveData Expedition(int32_t slot, int64_t arrives, std::optional<std::string> packed = std::nullopt) {
  ColonyExpeditionSaveData expedition;
  expedition.SlotIndex = slot;
  expedition.ArrivesAt = arrives;
  expedition.PackedSettlementId = std::move(packed);
  return expedition;
}

TEST(ColonisationLoadRulesTest, ExpeditionsNoSlotCanCarryAreDroppedWithOneWarningEach) {
  // Keeps the expected warnings off stderr; the captures below still count them.
  Engine::Log::SetEchoToStderr(false);
  ColonisationSaveData saved;
  saved.SettledTo = -5;
  saved.Reports.push_back({});
  saved.Pending = {
      Expedition(0, 10),          Expedition(-1, 11),          // no such slot
      Expedition(5, 12),                                       // no such slot
      Expedition(0, 13),                                       // a second on slot 0
      Expedition(1, 14, "col_a"), Expedition(2, 15, "col_a"),  // the same packed settlement again
      Expedition(2, 16, "col_b"),                              // slot 2 is free: the dropped one held none
      Expedition(4, 17),
  };
  Engine::LogCapture log;
  const ColonisationSaveData restored = RestoredColonisation(saved);
  std::vector<int64_t> kept;
  for (const ColonyExpeditionSaveData& expedition : restored.Pending) kept.push_back(expedition.ArrivesAt);
  // Dropped are 11 and 12 for their slots, 13 because 10 holds slot 0, and 15 because 14 carries
  // col_a. The order of the saved list is kept.
  EXPECT_EQ(kept, (std::vector<int64_t>{10, 14, 16, 17}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] "), 4);
  EXPECT_TRUE(log.Contains("fleet slot 5"));
  EXPECT_TRUE(log.Contains("col_a"));
  // The rest is the service's to judge.
  EXPECT_EQ(restored.SettledTo, -5);
  EXPECT_EQ(restored.Reports, saved.Reports);

  // The first capture already holds four warnings, so the clean run is counted in one of its own.
  Engine::LogCapture quiet;
  saved.Pending = {Expedition(0, 1), Expedition(1, 2, "col_a")};
  EXPECT_EQ(RestoredColonisation(saved).Pending, saved.Pending);
  EXPECT_EQ(quiet.Count(Engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Core
