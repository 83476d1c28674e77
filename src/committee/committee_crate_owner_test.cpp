/*
 * Tests the crate owner together with the crate opening built on it, using one inventory and one
 * saved pack. The first test quotes a cost, lets the spending action fail and then throw, and
 * expects the save to match its earlier copy both times before a real spend empties the pack. The
 * second checks the order and contents of the listing. The owner refers to the fixture's own save,
 * so a change on either side is seen by the other.
 */
#include "committee/committee_crate_owner.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/items/resource_crates.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Committee {
namespace {

using Core::ResourceAmount;

class CommitteeCrateOwnerTest : public ::testing::Test {
 protected:
  CommitteeCrateOwnerTest() {
    Engine::Log::SetEchoToStderr(false);
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = "Metal";
    resource->baseCapacity = 10'000.0;
    resource->isStorable = true;
    metal = database.AddResource(std::move(resource));
    inventory = std::make_unique<Economy::ResourceInventory>(&database, &clock.Clock());
    save.Packs["day:1:0"].Count = 3;
    save.Packs["day:1:0"].Resources = {{"Metal", 400}};
  }

  Core::GameDatabase database;
  Testing::FakeClock clock{1'700'000'000};
  const Core::ResourceDefinition* metal = nullptr;
  std::unique_ptr<Economy::ResourceInventory> inventory;
  Core::CommitteeSave save;
  // Has to be declared after save, because members are built in declaration order and this one
  // binds to save.
  CommitteeCrateOwner owner{save};
};

TEST_F(CommitteeCrateOwnerTest, OpenedPacksStayAtZeroAndARollbackRestoresThem) {
  // The pack holds 3 x 400 = 1,200 Metal, exactly the cost, so a successful spend must bring its
  // count to 0.
  const std::vector<ResourceAmount> cost = {{metal, 1'200}};
  const Core::CommitteeSave before = save;
  // Both passes share one save, so the throwing pass also starts from what the first rollback left
  // behind.
  for (const bool throws : {false, true}) {
    Economy::ResourceCrates crates(inventory.get(), nullptr, &owner, nullptr);
    const auto plan = crates.Quote(cost);
    ASSERT_TRUE(plan.Ready());
    const auto action = [&] {
      if (throws) throw std::runtime_error("lane broke");
      return false;
    };
    if (throws) {
      EXPECT_THROW(crates.Execute(plan, cost, action), std::runtime_error);
    } else {
      EXPECT_FALSE(crates.Execute(plan, cost, action));
    }
    EXPECT_EQ(save, before);
  }
  Economy::ResourceCrates crates(inventory.get(), nullptr, &owner, nullptr);
  const auto plan = crates.Quote(cost);
  ASSERT_TRUE(plan.Ready());
  EXPECT_TRUE(crates.Execute(plan, cost, [&] { return inventory->TrySpend(cost); }));
  ASSERT_TRUE(save.Packs.contains("day:1:0"));  // an emptied pack is kept
  EXPECT_EQ(save.Packs.at("day:1:0").Count, 0);
  EXPECT_EQ(save.Packs.at("day:1:0").Resources, before.Packs.at("day:1:0").Resources);
  owner.SetCrateCount("shop:1:x:0", 5);
  EXPECT_FALSE(save.Packs.contains("shop:1:x:0"));
}

TEST_F(CommitteeCrateOwnerTest, PacksAreShownInKeyOrderWithTheirContents) {
  save.Packs["Shop:1:0"].Count = 1;
  save.Packs["Shop:1:0"].Resources = {{"Metal", 2'000}};
  const auto packs = owner.CratePacks();
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].Id, "Shop:1:0");  // ordinal: capitals first
  EXPECT_EQ(packs[0].Contents.at("Metal"), 2'000);
  EXPECT_EQ(packs[1].Count, 3);
}

}  // namespace
}  // namespace QuarnHalvane::Committee
