#include "fleets/debris_field_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::DebrisOutcome;
using Core::WorldCoordinate;

constexpr int64_t T0 = 1'800'000'000;
const WorldCoordinate Square = WorldCoordinate::At(120, 845);
const WorldCoordinate Other = WorldCoordinate::At(3, 4);
constexpr DebrisOutcome Battle{400, 200, 150, true};

struct Store {
  Testing::FakeClock clock{T0};
  DebrisFieldStore store{&clock.Clock()};
  int changes = 0;
  Store() {
    store.Changed().Subscribe([this] { ++changes; });
  }
};

std::vector<int32_t> IdsOf(const DebrisFieldStore& store) {
  std::vector<int32_t> ids;
  for (const DebrisField& field : store.Fields()) ids.push_back(field.Id());
  return ids;
}

TEST(DebrisFieldStoreTest, BattlesOnOneSquareMergeWhileTheFieldLivesAndOpenANewIdAfter) {
  Store s;
  const DebrisField* first = s.store.Contribute(Square, Battle, T0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id(), 1);
  EXPECT_EQ(first->ExpiresAt(), T0 + DebrisField::LifetimeSeconds);
  // A second battle within the lifetime adds to the field and keeps its expiry.
  const DebrisField* merged = s.store.Contribute(Square, DebrisOutcome{100, 0, 1, true}, T0 + 7199);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Id(), 1);
  EXPECT_EQ(merged->SpawnedAt(), T0);
  EXPECT_EQ(merged->ExpiresAt(), T0 + 7200);
  EXPECT_EQ(merged->RemainingTotal(), 851);
  // At the expiry the old field is no longer live, so a new one opens beside it, unsettled.
  const DebrisField* later = s.store.Contribute(Square, Battle, T0 + 7200);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Id(), 2);
  EXPECT_EQ(IdsOf(s.store), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s.changes, 3);
  // Only the flag decides: rubble below the threshold opens a field, a battle without it does not.
  EXPECT_NE(s.store.Contribute(Other, DebrisOutcome{5, 0, 0, true}, T0), nullptr);
  EXPECT_EQ(s.store.Contribute(WorldCoordinate::At(7, 7), DebrisOutcome{900, 0, 0, false}, T0), nullptr);
  EXPECT_EQ(s.store.Contribute(WorldCoordinate::Invalid(), Battle, T0), nullptr);
  EXPECT_EQ(s.changes, 4);
  EXPECT_EQ(s.store.NextId(), 4);
}

TEST(DebrisFieldStoreTest, TakingNeverGoesBelowZeroAndTheLastUnitRemovesTheField) {
  Store s;
  const DebrisField* field = s.store.Contribute(Square, Battle, T0);
  s.store.Take(field, 1000, 50, 0);
  field = s.store.Find(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->RemainingMetal(), 0);
  EXPECT_EQ(field->RemainingIonex(), 150);
  EXPECT_EQ(field->RemainingCrystal(), 150);
  s.store.Take(field, 0, 150, 150);
  EXPECT_EQ(s.store.Find(1), nullptr);
  EXPECT_TRUE(s.store.Fields().empty());
  // A field of another store, or none, changes nothing.
  s.store.Take(nullptr, 1, 1, 1);
  EXPECT_EQ(s.changes, 3);
}

TEST(DebrisFieldStoreTest, SettlingRemovesExpiredAndEmptyFieldsOnly) {
  Store s;
  s.store.Contribute(Square, Battle, T0);
  s.store.Contribute(Other, Battle, T0 + 100);
  s.store.SettleUpTo(T0 + 7199);
  EXPECT_EQ(IdsOf(s.store), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s.changes, 2);
  s.store.SettleUpTo(T0 + 7200);
  EXPECT_EQ(IdsOf(s.store), (std::vector<int32_t>{2}));
  EXPECT_EQ(s.changes, 3);
  EXPECT_EQ(s.store.Live(T0 + 7299).size(), 1u);
  EXPECT_TRUE(s.store.Live(T0 + 7300).empty());
  EXPECT_EQ(s.store.LiveAt(Other, T0 + 7300), nullptr);
}

TEST(DebrisFieldStoreTest, MergedAmountsSaturateAndNoIdIsReusedOnceTheyRunOut) {
  Store s;
  s.store.Contribute(Square, DebrisOutcome{std::numeric_limits<int32_t>::max() - 5, 0, 0, true}, T0);
  s.store.Contribute(Square, DebrisOutcome{100, 0, 0, true}, T0);
  EXPECT_EQ(s.store.Find(1)->RemainingMetal(), std::numeric_limits<int32_t>::max());

  // A save whose last field took the last id: nothing more opens, and nothing wraps.
  Core::DebrisSaveData saved;
  saved.Fields = {Core::DebrisFieldSaveData{.Id = std::numeric_limits<int32_t>::max(),
                                            .Packed = Other.PackedIndex(),
                                            .SpawnedAt = T0,
                                            .ExpiresAt = T0 + 10,
                                            .RemainingMetal = 1}};
  s.store.LoadFrom(&saved);
  Engine::LogCapture log;
  EXPECT_EQ(s.store.Contribute(Square, Battle, T0), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[DebrisFieldStore] No debris id is left"), 1);
  EXPECT_EQ(IdsOf(s.store), (std::vector<int32_t>{std::numeric_limits<int32_t>::max()}));
  // The field already standing still takes debris.
  EXPECT_NE(s.store.Contribute(Other, Battle, T0), nullptr);
}

TEST(DebrisFieldStoreTest, ASaveRoundTripsAndLoadsThroughTheRestore) {
  Store s;
  s.store.Contribute(Square, Battle, T0);
  s.store.Contribute(Other, Battle, T0 + 5);
  s.store.Take(s.store.Find(1), 10, 0, 0);
  const Core::DebrisSaveData saved = s.store.Capture();
  EXPECT_EQ(saved.NextId, 3);
  ASSERT_EQ(saved.Fields.size(), 2u);
  EXPECT_EQ(saved.Fields[0], (Core::DebrisFieldSaveData{1, Square.PackedIndex(), T0, T0 + 7200, 390, 200, 150}));

  Store reloaded;
  reloaded.store.LoadFrom(&saved);
  EXPECT_EQ(reloaded.store.Capture(), saved);
  EXPECT_EQ(reloaded.changes, 0);

  // Rows go through the section's restore: a second live field on a square is dropped with a
  // warning, and a saved next id behind the kept ids is raised past them.
  Core::DebrisSaveData damaged = saved;
  damaged.Fields.push_back(Core::DebrisFieldSaveData{9, Square.PackedIndex(), T0, T0 + 7200, 5, 0, 0});
  damaged.NextId = 2;
  Engine::LogCapture log;
  reloaded.store.LoadFrom(&damaged);
  EXPECT_EQ(IdsOf(reloaded.store), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(reloaded.store.NextId(), 3);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[DebrisFieldStore] Dropping debris 9"), 1);
  // A higher saved next id stands; none resets the store.
  damaged.NextId = 40;
  reloaded.store.LoadFrom(&damaged);
  EXPECT_EQ(reloaded.store.NextId(), 40);
  reloaded.store.LoadFrom(nullptr);
  EXPECT_TRUE(reloaded.store.Fields().empty());
  EXPECT_EQ(reloaded.store.NextId(), 1);

  EXPECT_THROW(DebrisFieldStore(nullptr), Engine::ArgumentNullError);
  EXPECT_EQ(s.store.Find(1)->ToString(), "Debris #1 (120, 845) 390M/200I/150C expires 1800007200");
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
