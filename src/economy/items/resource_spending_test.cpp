/*
 * Checks how ResourceSpending turns a command name and its JSON payload into a cost, and how it
 * starts a command locally. The fixture extends LaneColony with buildings and one research, then
 * hands ResourceSpending the colony's services plus fakes for the arsenal and defence repair. A
 * table feeds one command at a time to Cost and compares resource ids and amounts. Separate tests
 * cover the prologue, absent services, the production price hook and ExecuteLocal. An absent cost
 * and an empty cost are different results, and the tests keep them apart.
 */
#include "economy/items/resource_spending.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/research_definition.h"
#include "economy/items/arsenal_spending.h"
#include "economy/items/defense_repair_spending.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_test_support.h"
#include "engine/json/json_parse.h"
#include "testing/fake_construction_prologue.h"

namespace QuarnHalvane::Economy {
namespace {

using Amounts = std::vector<std::pair<std::string, double>>;

// The craft price grows with rarity, so rarity 3 gives 300 Metal. Only "sword" can be priced or
// upgraded; another id gets no price, which is not the same as a price of 0. The metal pointer
// must be set before CraftCost is called, and the fixture's constructor does that.
class FakeArsenal final : public IArsenalSpending {
 public:
  std::vector<Core::ResourceAmount> CraftCost(int32_t rarity) const override { return {{metal, 100.0 * rarity}}; }
  std::optional<int64_t> UpgradeCredits(std::string_view itemId) const override {
    if (itemId == "sword") return 250;
    return std::nullopt;
  }
  bool TryStartCraft(int32_t set, int32_t slot, int32_t rarity) override {
    // Recorded before the answer is worked out, so a refused craft is kept too. A set of 0 or
    // below is refused.
    crafts.push_back({set, slot, rarity});
    return set > 0;
  }
  bool TryUpgrade(std::string_view itemId) override { return itemId == "sword"; }

  const Core::ResourceDefinition* metal = nullptr;
  std::vector<std::array<int32_t, 3>> crafts;
};

class FakeDefenseRepair final : public IDefenseRepairSpending {
 public:
  // The return type has no absent value, so a refused target gives an empty list. Target 1 with
  // tower 4 costs 40 Water; target 2 gives no entries.
  std::vector<Core::ResourceAmount> Quote(int32_t target, int32_t tower) const override {
    if (target != 1) return {};
    return {{water, 10.0 * tower}};
  }
  bool TryStart(int32_t target, int32_t) override { return target == 1; }

  const Core::ResourceDefinition* water = nullptr;
};

// The unit lanes' small colony with a mine, a depot, a Research Centre and one research; Ionex,
// EnergyCrystal and Credits exist for the commands that name them.
class ResourceSpendingTest : public ::testing::Test, protected LaneColony {
 protected:
  // The body runs after the LaneColony base and the fixture's own members are built, so it can
  // give the manager a pointer to prologue and the fakes their resources.
  ResourceSpendingTest() {
    for (const char* id : {"Ionex", "EnergyCrystal", "Credits"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      data.Database().AddResource(std::move(resource));
    }
    mineKind = &data.AddKind("Mine", 5, 100.0);
    // levels is indexed from 0, so levels[1] is level 2, the level mine is created at. founding
    // stands at level 0 and has no level to take a price from, which the OverdriveWithoutLevel row
    // relies on.
    mineKind->levels[1].overdriveActivationCost = {{data.Water(), 50}};
    depotKind = &data.AddKind("Depot", 3, 100.0);
    hallKind = &data.AddKind("Hall", 3, 100.0);
    // Lab gets no prologue allowance below, so the ExecuteLocal tests can use it as a building
    // that has to be paid for.
    data.AddKind("Lab", 3, 100.0);
    auto& centreKind = data.AddKind("ResearchCenter", 30, 1.0);
    data.Database().SetResearchCenter(&centreKind);
    manager.Create(&centreKind, {0, 0}, 10, Core::ConstructionState::Idle);
    auto research = std::make_unique<Core::ResearchDefinition>();
    research->id = "r1";
    research->catalogueVersion = 2;
    // Level n costs 1,000 times n Metal. Nothing has been researched yet, so the first quote is
    // 1,000 and not 2,000.
    for (int32_t n = 1; n <= 2; ++n) {
      Core::ResearchLevelData level;
      level.cost = {{data.Metal(), 1'000.0 * n}};
      level.durationSeconds = 60;
      research->levels.push_back(level);
    }
    data.Database().AddResearch(std::move(research));
    data.Database().Invalidate();
    // These five cover the upgrade cases: mine can go from level 2 to 3, top is at the last of its
    // kind's five levels, busy and founding have work under way, and depot's next level is covered
    // by the prologue.
    mine = &manager.Create(mineKind, {0, 0}, 2, Core::ConstructionState::Idle);
    top = &manager.Create(mineKind, {0, 0}, 5, Core::ConstructionState::Idle);
    busy = &manager.Create(mineKind, {0, 0}, 1, Core::ConstructionState::Upgrading);
    founding = &manager.Create(mineKind, {0, 0}, 0, Core::ConstructionState::UnderConstruction);
    depot = &manager.Create(depotKind, {0, 0}, 1, Core::ConstructionState::Idle);
    // The key is the kind, the sort of work and the level reached: Hall at 1 is a new build, Depot
    // at 2 an upgrade of depot. While the prologue is active, neither command gets a quote.
    prologue.allowances[{"Hall", PrologueWork::Building, 1}] = {};
    prologue.allowances[{"Depot", PrologueWork::Building, 2}] = {};
    manager.SetPrologue(&prologue);
    arsenal.metal = data.Metal();
    repair.water = data.Water();
  }

  // Each call gives a new object over the same fixture services, so a job or a payment carries
  // over to the next object, while a production hook set on one does not. With withPorts false the
  // arsenal and repair pointers are null.
  ResourceSpending Spending(bool withPorts = true) {
    return ResourceSpending(&data.Database(), &manager, &research, service.get(), withPorts ? &arsenal : nullptr,
                            withPorts ? &repair : nullptr);
  }

  // EXPECT does not end the test, so after malformed text it goes on with whatever value the
  // parser left. The message shows the text at fault.
  static Engine::Json::Value Payload(std::string text) {
    Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
    EXPECT_TRUE(parsed.ok) << text;
    return std::move(parsed.Value);
  }

  // Swaps resource pointers for ids, so rows can be written without a database and failures are
  // readable. Absent stays absent and an empty list stays empty. The order of the entries is kept
  // and counts in the comparison. A null resource shows as "?".
  static std::optional<Amounts> Named(const std::optional<ResourceSpending::CostList>& cost) {
    if (!cost) return std::nullopt;
    Amounts named;
    for (const Core::ResourceAmount& entry : *cost)
      named.emplace_back(entry.resource ? entry.resource->id : "?", entry.amount);
    return named;
  }

  std::string Text(const std::string& pattern) const {
    std::string text = pattern;
    // Only the first pair spells out its type; the other braces are converted to it.
    for (const auto& [token, id] :
         {std::pair{"$mine", mine}, {"$top", top}, {"$busy", busy}, {"$founding", founding}, {"$depot", depot}}) {
      // UniqueId is read only when its token occurs, so a payload with $mine alone does not touch
      // busy or founding, which one test removes. The search starts again from the front after a
      // replacement, so it ends only if the id does not contain the token itself.
      for (auto at = text.find(token); at != std::string::npos; at = text.find(token)) {
        text.replace(at, std::string(token).size(), id->UniqueId());
      }
    }
    return text;
  }

  Core::BuildingDefinition* mineKind = nullptr;
  Core::BuildingDefinition* depotKind = nullptr;
  Core::BuildingDefinition* hallKind = nullptr;
  BuildingInstance* mine = nullptr;
  BuildingInstance* top = nullptr;
  BuildingInstance* busy = nullptr;
  BuildingInstance* founding = nullptr;
  BuildingInstance* depot = nullptr;
  Testing::FakeConstructionPrologue prologue;
  // Declared before research because members are built in declaration order and research is given
  // its address. The inventory, clock, data and manager come from the base and exist by then.
  ProductionSystem researchProduction{&inventory, nullptr, &clock.Clock(), LaneStart};
  ResearchManager research{&data.Database(), &clock.Clock(), &inventory, &researchProduction, &manager};
  FakeArsenal arsenal;
  FakeDefenseRepair repair;
};

// One command and the quote it must get. cost is absent when Cost must give no quote, and present
// but empty when the quote has no entries. The payload may hold the tokens that Text replaces.
struct CostCase {
  const char* name;
  const char* action;
  const char* payload;
  std::optional<Amounts> cost;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in CostCase's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const CostCase& row, std::ostream* out) { *out << row.name; }

class ResourceSpendingCostTest : public ResourceSpendingTest, public ::testing::WithParamInterface<CostCase> {};

// Tokens are resolved here and not in the table, because the rows are made before the fixture and
// its buildings exist.
TEST_P(ResourceSpendingCostTest, QuotesTheCommand) {
  const CostCase& row = GetParam();
  EXPECT_EQ(Named(Spending().Cost(row.action, Payload(Text(row.payload)))), row.cost);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores. Three tier 2 raiders cost 60 Metal to produce and 42 to repair. FoundHeadquarters
// has a fixed price and ignores the resources in its payload. FundDonationFiltered keeps only
// Water: the zero, the fraction 2.5, the text "3" and Credits are dropped. An empty resources
// object gives an empty quote, while a missing, null or array value gives none.
INSTANTIATE_TEST_SUITE_P(
    Actions, ResourceSpendingCostTest,
    ::testing::Values(
        CostCase{"BuildAtAuthoredCost", "build", R"({"definition":"Mine"})", Amounts{{"Metal", 100}}},
        CostCase{"BuildPaidByTheRoute", "build", R"({"definition":"Hall"})", std::nullopt},
        CostCase{"BuildUnknown", "build", R"({"definition":"Nowhere"})", std::nullopt},
        CostCase{"BuildNameOfWrongType", "build", R"({"definition":5})", std::nullopt},
        CostCase{"BuildWithoutObject", "build", R"(["Mine"])", std::nullopt},
        CostCase{"UpgradeNextLevel", "upgrade", R"({"building":"$mine"})", Amounts{{"Metal", 300}}},
        CostCase{"UpgradeBusy", "upgrade", R"({"building":"$busy"})", std::nullopt},
        CostCase{"UpgradeUnderConstruction", "upgrade", R"({"building":"$founding"})", std::nullopt},
        CostCase{"UpgradePaidByTheRoute", "upgrade", R"({"building":"$depot"})", std::nullopt},
        CostCase{"UpgradeAtTopLevel", "upgrade", R"({"building":"$top"})", std::nullopt},
        CostCase{"UpgradeUnknown", "upgrade", R"({"building":"nobody"})", std::nullopt},
        CostCase{"UpgradeEmptyId", "upgrade", R"({"building":""})", std::nullopt},
        CostCase{"OverdriveOfCurrentLevel", "overdrive", R"({"building":"$mine"})", Amounts{{"Water", 50}}},
        CostCase{"OverdriveWithoutLevel", "overdrive", R"({"building":"$founding"})", std::nullopt},
        CostCase{"ResearchNextLevel", "research", R"({"research":"r1"})", Amounts{{"Metal", 1'000}}},
        CostCase{"ResearchUnknown", "research", R"({"research":"r9"})", std::nullopt},
        CostCase{"Produce", "produce", R"({"unit":"Unit_Raider","tier":2,"count":3})", Amounts{{"Metal", 60}}},
        CostCase{"Repair", "repair", R"({"unit":"Unit_Raider","tier":2,"count":3})", Amounts{{"Metal", 42}}},
        CostCase{"CraftFromRarityAlone", "craft", R"({"rarity":3})", Amounts{{"Metal", 300}}},
        CostCase{"EquipmentUpgradeInCredits", "equipment-upgrade", R"({"item":"sword"})", Amounts{{"Credits", 250}}},
        CostCase{"EquipmentUpgradeUnknownItem", "equipment-upgrade", R"({"item":"axe"})", std::nullopt},
        CostCase{"DefenseRepair", "defense-repair", R"({"target":1,"tower":4})", Amounts{{"Water", 40}}},
        CostCase{"DefenseRepairRefused", "defense-repair", R"({"target":2,"tower":4})", Amounts{}},
        CostCase{"DonateWater", "alliance:donate", R"({"resource":"Water"})", Amounts{{"Water", 1'000}}},
        CostCase{"DonateDiamond", "alliance:donate", R"({"resource":"diamond"})", std::nullopt},
        CostCase{"DonateOutsideTheTable", "alliance:donate", R"({"resource":"Credits"})", std::nullopt},
        CostCase{"FoundHeadquarters", "alliance:found-hq", R"({"resource":"Water","resources":{"Metal":1}})",
                 Amounts{{"Metal", 600'000}, {"Ionex", 240'000}, {"EnergyCrystal", 60'000}}},
        CostCase{"FundDonationFiltered", "alliance:fund-donate",
                 R"({"resources":{"Metal":0,"Water":500,"Credits":10,"Ionex":2.5,"EnergyCrystal":"3"}})",
                 Amounts{{"Water", 500}}},
        CostCase{"FundDonationInObjectOrder", "alliance:fund-donate", R"({"resources":{"Water":2,"Metal":1}})",
                 Amounts{{"Water", 2}, {"Metal", 1}}},
        CostCase{"FundDonationEmpty", "alliance:fund-donate", R"({"resources":{}})", Amounts{}},
        CostCase{"FundDonationMissing", "alliance:fund-donate", R"({})", std::nullopt},
        CostCase{"FundDonationNull", "alliance:fund-donate", R"({"resources":null})", std::nullopt},
        CostCase{"FundDonationNotAnObject", "alliance:fund-donate", R"({"resources":[1]})", std::nullopt},
        CostCase{"LetterCaseMatters", "Build", R"({"definition":"Mine"})", std::nullopt},
        CostCase{"AllianceWithoutPrefix", "donate", R"({"resource":"Water"})", std::nullopt},
        CostCase{"UnknownAction", "launch", R"({})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager holds a pointer to prologue, so clearing its flag is enough: the same payload that
// had no quote then costs the 100 Metal of Hall's first level.
TEST_F(ResourceSpendingTest, BuildPaidByTheRouteIsQuotedOnceTheRouteHasPassed) {
  const Engine::Json::Value payload = Payload(R"({"definition":"Hall"})");
  EXPECT_FALSE(Spending().Cost("build", payload).has_value());
  prologue.active = false;
  EXPECT_EQ(Named(Spending().Cost("build", payload)), (Amounts{{"Metal", 100}}));
}

// These payloads do get quotes in the table above, so the null services are the one difference.
// Neither call may dereference them.
TEST_F(ResourceSpendingTest, ArsenalAndRepairCommandsGiveNoQuoteWithoutTheirServices) {
  ResourceSpending spending = Spending(false);
  for (const auto& [action, payload] : {std::pair{"craft", R"({"rarity":3})"},
                                        {"equipment-upgrade", R"({"item":"sword"})"},
                                        {"defense-repair", R"({"target":1,"tower":4})"}}) {
    SCOPED_TRACE(action);
    EXPECT_FALSE(spending.Cost(action, Payload(payload)).has_value());
    EXPECT_FALSE(spending.ExecuteLocal(action, Payload(payload)));
  }
}

TEST_F(ResourceSpendingTest, EquipmentUpgradeNeedsCreditsInTheGameData) {
  // This database lacks the Credits resource that the fixture adds to its own. The fake arsenal
  // still answers 250 for the sword, so the quote must be withheld because there is no resource to
  // express it in.
  Testing::BuildingTestData other;
  ResourceSpending spending(&other.Database(), &manager, &research, service.get(), &arsenal, &repair);
  EXPECT_FALSE(spending.Cost("equipment-upgrade", Payload(R"({"item":"sword"})")).has_value());
}

TEST_F(ResourceSpendingTest, ProductionCostHookOverridesOrFallsBack) {
  ResourceSpending spending = Spending();
  std::vector<std::tuple<std::string, int32_t, int32_t>> asked;
  std::optional<ResourceSpending::CostList> answer;
  // The hook captures answer by reference, so assigning answer later changes its reply without
  // setting it again. While answer is empty the ordinary price of 60 Metal applies.
  spending.SetProductionCost([&](const std::string& unit, int32_t tier, int32_t count) {
    asked.emplace_back(unit, tier, count);
    return answer;
  });
  const Engine::Json::Value payload = Payload(R"({"unit":"Unit_Raider","tier":2,"count":3})");
  EXPECT_EQ(Named(spending.Cost("produce", payload)), (Amounts{{"Metal", 60}}));
  answer = ResourceSpending::CostList{{data.Water(), 7}};
  EXPECT_EQ(Named(spending.Cost("produce", payload)), (Amounts{{"Water", 7}}));
  // Repairs never ask the screens' price.
  spending.Cost("repair", payload);
  // Numbers past 32 bits and of other types read as 0.
  spending.Cost("produce", Payload(R"({"unit":7,"tier":4294967298,"count":"3"})"));
  // 2.0 is a whole number and reads as 2, while -2147483649 is one below the 32-bit minimum and
  // reads as 0.
  spending.Cost("produce", Payload(R"({"unit":"Unit_Raider","tier":2.0,"count":-2147483649})"));
  // A fraction is not rounded: 2.5 reads as 0, and so does null.
  spending.Cost("produce", Payload(R"({"unit":"Unit_Raider","tier":2.5,"count":null})"));
  // Five calls for six quotes: a repair that asked the hook would add a third {"Unit_Raider", 2,
  // 3}. The tier 4294967298 is 2^32 + 2, so a read that merely cut it to 32 bits would show up
  // here as 2.
  const std::vector<std::tuple<std::string, int32_t, int32_t>> expected = {
      {"Unit_Raider", 2, 3}, {"Unit_Raider", 2, 3}, {"", 0, 0}, {"Unit_Raider", 2, 0}, {"Unit_Raider", 0, 0}};
  EXPECT_EQ(asked, expected);
}

TEST_F(ResourceSpendingTest, ExecuteLocalStartsEachServicesJob) {
  ResourceSpending spending = Spending();
  // Their jobs hold both builders.
  manager.Remove(busy);
  manager.Remove(founding);
  // The Lab build and the mine upgrade below run at the same time, since the clock is not moved,
  // and so they need two builders.
  manager.SetSecondBuilderOwned(true);
  const std::size_t before = manager.GetAll().size();
  EXPECT_TRUE(spending.ExecuteLocal("build", Payload(R"({"definition":"Lab"})")));
  EXPECT_EQ(manager.GetAll().size(), before + 1);

  EXPECT_TRUE(spending.ExecuteLocal("upgrade", Payload(Text(R"({"building":"$mine"})"))));
  EXPECT_TRUE(mine->IsBusy());

  // An upgrade does not hold the overdrive back; it costs its level's activation price.
  mineKind->levels[1].overdriveMultiplier = 2.0f;
  // The constructor gave this level only an activation cost, so its multiplier and duration are
  // filled in before the overdrive starts.
  mineKind->levels[1].overdriveDurationSeconds = 600;
  inventory.Add(data.Water(), 80);
  // Read after the top-up, so the check below sees only the 50 Water the overdrive takes, whatever
  // the colony started with.
  const double water = inventory.Get(data.Water());
  EXPECT_TRUE(spending.ExecuteLocal("overdrive", Payload(Text(R"({"building":"$mine"})"))));
  EXPECT_EQ(manager.OverdriveRemainingSeconds(mine), 600);
  EXPECT_EQ(inventory.Get(data.Water()), water - 50);

  EXPECT_TRUE(spending.ExecuteLocal("research", Payload(R"({"research":"r1"})")));
  EXPECT_TRUE(research.IsResearching());

  // The producer building has to stand before the produce command is given.
  Producer("SpaceShipyard", 1);
  EXPECT_TRUE(spending.ExecuteLocal("produce", Payload(R"({"unit":"Unit_Raider","tier":1,"count":2})")));
  EXPECT_TRUE(service->LaneFor("Unit_Raider", Core::ProductionLaneKind::Production)->IsActive());

  // Set, slot and rarity have three different values, so arguments passed in the wrong order would
  // show in the recorded craft.
  EXPECT_TRUE(spending.ExecuteLocal("craft", Payload(R"({"set":2,"slot":5,"rarity":3})")));
  EXPECT_EQ(arsenal.crafts, (std::vector<std::array<int32_t, 3>>{{2, 5, 3}}));
  EXPECT_TRUE(spending.ExecuteLocal("equipment-upgrade", Payload(R"({"item":"sword"})")));
  EXPECT_TRUE(spending.ExecuteLocal("defense-repair", Payload(R"({"target":1,"tower":0})")));
}

TEST_F(ResourceSpendingTest, ExecuteLocalReportsRefusalsAsFalse) {
  ResourceSpending spending = Spending();
  // Spends the whole Metal stock, so valid commands such as building the Lab are refused for want
  // of payment, alongside those with unknown names or busy buildings. The alliance rows show that
  // a command Cost can quote need not be one ExecuteLocal can run.
  inventory.TrySpend(std::vector<Core::ResourceAmount>{{data.Metal(), inventory.Get(data.Metal())}});
  // Taken after the Metal is drained, so the comparison at the end covers only the refused
  // commands.
  const auto before = inventory.ToSnapshot().Amounts;
  for (const auto& [action, payload] :
       std::vector<std::pair<std::string, std::string>>{{"build", R"({"definition":"Lab"})"},
                                                        {"upgrade", Text(R"({"building":"$busy"})")},
                                                        {"upgrade", R"({"building":"nobody"})"},
                                                        {"research", R"({"research":"r9"})"},
                                                        {"produce", R"({"unit":"Unit_Raider","tier":1,"count":2})"},
                                                        {"repair", R"({"unit":"Unit_Raider","tier":1,"count":2})"},
                                                        {"overdrive", Text(R"({"building":"$mine"})")},
                                                        {"craft", R"({"set":0,"slot":1,"rarity":1})"},
                                                        {"equipment-upgrade", R"({"item":"axe"})"},
                                                        {"defense-repair", R"({"target":2})"},
                                                        {"alliance:donate", R"({"resource":"Water"})"},
                                                        {"alliance:found-hq", "{}"},
                                                        {"alliance:fund-donate", R"({"resources":{"Water":1}})"},
                                                        {"Upgrade", Text(R"({"building":"$mine"})")}}) {
    SCOPED_TRACE(action);
    EXPECT_FALSE(spending.ExecuteLocal(action, Payload(payload)));
  }
  // Compared once after the loop: a refused command must not leave a partial payment, and mine,
  // named by two of the rows, must still be idle.
  EXPECT_EQ(inventory.ToSnapshot().Amounts, before);
  EXPECT_FALSE(mine->IsBusy());
}

}  // namespace
}  // namespace QuarnHalvane::Economy
