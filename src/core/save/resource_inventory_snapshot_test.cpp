#include "core/save/resource_inventory_snapshot.h"

#include <gtest/gtest.h>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

TEST(ResourceInventorySnapshotTest, JsonKeepsAmountsAndNeverReadsANullMap) {
  ResourceInventorySnapshot snapshot({{"Metal", 12.5}, {"Water", 3.0}});
  EXPECT_EQ(Engine::Json::ToJsonText(snapshot, Engine::Json::Profile::Server), R"({"Amounts":{"Metal":12.5,"Water":3.0}})");

  ResourceInventorySnapshot read;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"amounts":{"Ionex":4,"Metal":1.25}})", read).Ok);
  EXPECT_EQ(read.Amounts, (std::map<std::string, double>{{"Ionex", 4.0}, {"Metal", 1.25}}));

  ResourceInventorySnapshot fromNull;
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({"Amounts":null})", fromNull).Ok);
  EXPECT_TRUE(fromNull.Amounts.empty());
  ASSERT_TRUE(Engine::Json::FromJsonText(R"({})", fromNull).Ok);
  EXPECT_TRUE(fromNull.Amounts.empty());
}

}  // namespace
}  // namespace QuarnHalvane::Core
