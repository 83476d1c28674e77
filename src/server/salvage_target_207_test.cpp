/*
 * Pins the key text, the coordinate, the dispatch JSON and the equality of a salvage target, and
 * what a negative packed cell does to the first two.
 */
#include "server/salvage_target_207.h"

#include <gtest/gtest.h>

#include "core/save/debris_save_data.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Server {
namespace {

TEST(SalvageTarget207Test, CarriesTheFieldAsChosenIntoItsKeyCellAndDispatchValues) {
  Core::DebrisFieldSaveData field;
  field.Id = 7;
  // The low three digits are the first coordinate and the thousands the second, so 654321 reads
  // back as At(321, 654).
  field.Packed = 321 + 654 * 1000;
  field.SpawnedAt = 1'700'000'000;
  field.ExpiresAt = 5'000'000'000;  // past 32 bits: the times are 64-bit everywhere
  field.RemainingCrystal = 1;
  const SalvageTarget207 target(4, field);

  EXPECT_EQ(target.Key(), "salvage:4:7:654321:1700000000:5000000000");
  EXPECT_EQ(target.Coordinate(), Core::WorldCoordinate::At(321, 654));
  EXPECT_EQ(Engine::Json::WriteCompact(target.Values(2)),
            R"({"slot":2,"mapVersion":4,"field":7,"packed":654321,"spawnedAt":1700000000,"expiresAt":5000000000})");
  // What is left on the field is no part of its identity.
  field.RemainingCrystal = 0;
  EXPECT_EQ(SalvageTarget207(4, field), target);
}

TEST(SalvageTarget207Test, AnUnpackableCellIsNoCoordinate) {
  Core::DebrisFieldSaveData field;
  field.Id = 1;
  // Just the coordinate turns invalid: the key still prints -1 as it stands, and 0 for the two
  // times left unset.
  field.Packed = -1;
  EXPECT_FALSE(SalvageTarget207(1, field).Coordinate().IsValid());
  EXPECT_EQ(SalvageTarget207(1, field).Key(), "salvage:1:1:-1:0:0");
}

}  // namespace
}  // namespace QuarnHalvane::Server
