/*
 * Checks gathering from dispatch to unloading against a small colony whose clock, fleets, atlas
 * and production catalogue the tests control. GatherColony owns these and builds the
 * WorldGathering on top of them; a test fills a slot with haulers, sends it, moves time on and
 * compares slot, mission and node. AdvanceTo moves the clock, the legs and the gathering together,
 * while setting the clock alone is enough to see a node refill. Expected times are taken from the
 * mission's own StartsAt and FinishesAt, so they do not depend on how long a flight takes. Calling
 * Build again swaps in a gathering with another saved record while the fleets stay as they are.
 */
#include "fleets/world_gathering.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/signal_catalog.h"
#include "engine/log/log.h"
#include "fleets/fleets_test_support.h"
#include "fleets/gathering_rules.h"
#include "world_map/world_atlas.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::FleetSlotState;
using Core::WorldGatherMission;
using Core::WorldGatherSave;
using Core::WorldNodeState;

constexpr int32_t MetalNode = 900;    // 500, no respawn of its own
constexpr int32_t IonexNode = 901;    // 500, refills after 600 s
constexpr int32_t WaterNode = 902;    // 5,000
constexpr int32_t CrystalNode = 904;  // 1
constexpr int32_t GoldNode = 903;     // of no resource the hold knows

// Leaving respawn out leaves RespawnSeconds empty, and the node then falls back on
// DefaultRespawnSeconds, 1,800 s.
World::AtlasEntry Resource(int32_t id, const char* resource, double x, double y, int32_t amount,
                           std::optional<int32_t> respawn = std::nullopt) {
  World::AtlasEntry entry;
  entry.Id = "node-" + std::to_string(id);
  // Missions, look-ups and the legs' TargetObjectId all go by this number, not by the text Id.
  entry.RuntimeId = id;
  entry.Kind = "resource";
  entry.ResourceId = resource;
  entry.X = x;
  entry.Y = y;
  entry.Amount = amount;
  entry.RespawnSeconds = respawn;
  return entry;
}

// The fleets' small colony with nodes a few cells from its square, a catalogue that rates Metal,
// Ionex, Water and EnergyCrystal at 1,000 an hour, and haulers that carry 100 each.
struct GatherColony {
  explicit GatherColony(std::optional<WorldGatherSave> saved = std::nullopt,
                        std::vector<World::AtlasEntry> extra = {}) {
    // The reference warship of tier 1 costs 30 Metal and 10 Ionex, so a hauler holds 100.
    fleet.hulls[2]->tiers[0].cost = {{fleet.data.Metal(), 30.0}, {fleet.ionex, 10.0}};
    atlas.Objects = {Resource(MetalNode, "Metal", 110.5, 100.5, 500),
                     Resource(IonexNode, "Ionex", 100.5, 120.5, 500, 600),
                     Resource(WaterNode, "Water", 90.5, 100.5, 5000), Resource(GoldNode, "Gold", 100.5, 80.5, 500),
                     Resource(CrystalNode, "EnergyCrystal", 100.5, 90.5, 1)};
    for (World::AtlasEntry& entry : extra) atlas.Objects.push_back(entry);
    // The catalogue has a row for Command Centre level 1 alone, which is the level the fixture
    // starts at. The gathering keeps a pointer to the catalogue, so a test that edits this row
    // after construction changes the rates of later orders.
    Core::SignalReference row;
    row.CommandCentre = 1;
    row.ProductionPerHour = {{"Metal", 1000}, {"Ionex", 1000}, {"Water", 1000}, {"EnergyCrystal", 1000}};
    catalog.References[1] = row;
    Build(std::move(saved));
  }

  // Can be called again in the middle of a test: emplace destroys the old gathering and its
  // missions and builds one from the given record, while fleets, legs, wallet and clock keep their
  // state. That is how the tests bring about a record and fleets that disagree.
  void Build(std::optional<WorldGatherSave> saved) {
    WorldGathering::Colony c;
    c.Clock = &fleet.clock.Clock();
    c.Database = &fleet.data.Database();
    c.Slots = fleet.fleets.get();
    c.Travel = fleet.travel.get();
    c.Modifiers = &fleet.Modifiers();
    c.Catalog = &catalog;
    // These four read the fixture's fields at each call, so a test may set vip or saveBlocked
    // after construction and see the effect. They hold this, so the GatherColony must stay where
    // it was built.
    c.VipLevel = [this] { return vip; };
    c.CommandCentreLevel = [this] { return commandCentre; };
    c.SaveBlocked = [this] { return saveBlocked; };
    c.ClientConfigured = [this] { return clientConfigured; };
    gathering.emplace(std::move(c), &atlas, fleet.world.get(), std::move(saved));
  }

  WorldGathering& G() { return *gathering; }
  const Core::FleetSlotSaveData& Slot(int32_t index) { return *fleet.fleets->Slot(index); }
  // Points into the record's own vector, so it does not outlast a change to the missions. Tests
  // that move time on and still need the planned times copy the mission first. Null once the
  // slot's mission is closed.
  const WorldGatherMission* MissionOf(int32_t slot) {
    for (const WorldGatherMission& mission : G().State().Missions)
      if (mission.Slot == slot) return &mission;
    return nullptr;
  }
  // Not a plain read: the look-up creates the node's state if there is none and refills it when
  // its time has come by the clock. The node must be in the table, as NodeState gives null for
  // other ids.
  int32_t RemainingAt(int32_t node) { return G().NodeState(node)->Remaining; }
  // Time passes as the session passes it: the legs first, then the gathering.
  void AdvanceTo(int64_t at) {
    // The clock goes first because a node look-up and a recall take no time of their own. The legs
    // must settle before the gathering so that it finds a fleet that has arrived already at its
    // target or at home.
    fleet.clock.SetNow(at);
    fleet.travel->SettleUpTo(at);
    G().SettleUpTo(at);
  }

  FleetColony fleet;
  World::WorldAtlas atlas;
  Core::SignalCatalog catalog;
  int32_t vip = 0;
  int32_t commandCentre = 1;
  bool saveBlocked = false;
  bool clientConfigured = false;
  // Declared last so that it is destroyed first, before the fleets, atlas and catalogue it points
  // to.
  std::optional<WorldGathering> gathering;
};

// A negative base or multiplier gives a rate of 0 rather than a negative one: -5 x 2 would be -10
// and 100 x -1 would be -100, and both must read 0.
TEST(GatheringRulesTest, ThePerHourRateIsTheBaseTimesTheMultiplierNeitherBelowZero) {
  struct Case {
    double base, multiplier, expected;
  };
  for (const Case& c : {Case{1000, 1.5, 1500}, Case{-5, 2, 0}, Case{100, -1, 0}, Case{0, 3, 0}, Case{250, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.base << " x " << c.multiplier);
    EXPECT_DOUBLE_EQ(GatheringRules::PerHour(c.base, c.multiplier), c.expected);
  }
}

TEST(WorldGatheringTest, TheNodeTableLeavesOutAnUnknownResourceWithOneLogLine) {
  // The capture has to exist before the colony, since the node table is built, and the warning
  // logged, in the constructor.
  Engine::LogCapture log;
  GatherColony colony;
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Unknown gathering resource"), 1);
  EXPECT_EQ(colony.G().Find(GoldNode), nullptr);
  EXPECT_EQ(colony.G().NodeState(GoldNode), nullptr);
  std::vector<int32_t> ids;
  for (const World::AtlasEntry& entry : colony.G().Nodes()) ids.push_back(entry.RuntimeId);
  // Gold stands between Water and EnergyCrystal in the atlas, so this shows that dropping an entry
  // keeps the order of the rest.
  EXPECT_EQ(ids, (std::vector<int32_t>{MetalNode, IonexNode, WaterNode, CrystalNode}));
  // Without an atlas there is nothing to gather.
  colony.gathering.reset();
  WorldGathering::Colony c;
  c.Clock = &colony.fleet.clock.Clock();
  c.Database = &colony.fleet.data.Database();
  c.Slots = colony.fleet.fleets.get();
  c.Travel = colony.fleet.travel.get();
  c.Modifiers = &colony.fleet.Modifiers();
  c.Catalog = &colony.catalog;
  c.VipLevel = [] { return 0; };
  c.CommandCentreLevel = [] { return 1; };
  c.SaveBlocked = [] { return false; };
  c.ClientConfigured = [] { return false; };
  WorldGathering none(c, nullptr, nullptr, std::nullopt);
  EXPECT_TRUE(none.Nodes().empty());
  // The slot gets haulers so that the missing node is the one thing left to refuse the order.
  colony.fleet.Compose(0, "Unit_Hauler", 3);
  EXPECT_EQ(none.CanSend(0, MetalNode), "Kaynak bulunamadı.");
}

TEST(WorldGatheringTest, CapacityCountsHealthyHaulersWithTheVipAndCargoShares) {
  GatherColony colony;
  colony.fleet.Compose(0, "Unit_Hauler", 10);
  EXPECT_EQ(colony.G().Capacity(0), 1000);
  colony.vip = 3;  // 5 %
  // The shares are added up before they are applied: 5 % for VIP, 25 % for unit cargo and 50 % for
  // gathering cargo make 1.8, and ten haulers of 100 then carry 1,800. Multiplying them one by one
  // would give about 1,968.
  colony.fleet.Modifiers().Add(Core::ProductionModifier::Permanent("test:unit", 1.25f, Core::ModifierTarget::UnitCargo,
                                                                   "", Core::ModifierOperation::Additive));
  colony.fleet.Modifiers().Add(Core::ProductionModifier::Permanent(
      "test:gather", 1.5f, Core::ModifierTarget::GatherCargo, "", Core::ModifierOperation::Additive));
  EXPECT_EQ(colony.G().Capacity(0), 1800);

  Core::FleetSlotSaveData preview;
  // Two haulers count and the five in the next field do not, nor do the 40 raiders: 2 x 100 x 1.8
  // = 360.
  preview.Entries = {{"Unit_Hauler", 1, 2, 5, std::nullopt}, {"Unit_Raider", 1, 40, 0, std::nullopt}};
  EXPECT_EQ(colony.G().Capacity(&preview), 360);
  // A missing preview and an index just outside either end of the slots read as an empty hold, so
  // a caller need not check the index first.
  EXPECT_EQ(colony.G().Capacity(nullptr), 0);
  EXPECT_EQ(colony.G().Capacity(-1), 0);
  EXPECT_EQ(colony.G().Capacity(FleetAllocationService::SlotCount), 0);
}

TEST(WorldGatheringTest, RefusalsComeInTheirOrder) {
  struct Case {
    const char* name;
    // A plain function pointer: the arrangements capture nothing and work on the colony handed to
    // them.
    void (*arrange)(GatherColony&);
    int32_t node;
    std::optional<std::string> expected;
  };
  // Where two rules are broken at once, the text shows which is asked first: with both flags set
  // the save message wins, and a configured client is reported even for 12345, which is no node.
  // The last case arranges nothing and is accepted, which shows that the shared set-up causes none
  // of the refusals above.
  const Case cases[] = {
      {"saving blocked comes first", [](GatherColony& c) { c.saveBlocked = c.clientConfigured = true; }, MetalNode,
       "Kayıt yazılamıyor."},
      {"a configured client, even for no node", [](GatherColony& c) { c.clientConfigured = true; }, 12345,
       "Paylaşılan dünya toplama servisi henüz bağlı değil; yerel test profilinde kullanılabilir."},
      {"no such node", [](GatherColony&) {}, 12345, "Kaynak bulunamadı."},
      {"a node left out of the table", [](GatherColony&) {}, GoldNode, "Kaynak bulunamadı."},
      {"an emptied node", [](GatherColony& c) { c.G().NodeState(MetalNode)->Remaining = 0; }, MetalNode,
       "Kaynak yenileniyor."},
      {"no rate at the Command Centre's level",
       [](GatherColony& c) { c.catalog.References[1].ProductionPerHour.erase("Water"); }, WaterNode,
       "Bu kaynağın üretim dönemi henüz açılmadı."},
      {"a bonus that cancels the rate",
       [](GatherColony& c) {
         // Multiplying Metal's rate by 0 leaves 1,000 x 0 = 0 an hour. A rate of 0 is refused with
         // the same text as a resource missing from the catalogue, since such a load would never
         // be finished.
         c.fleet.Modifiers().Add(Core::ProductionModifier::Permanent("test:none", 0.0f,
                                                                     Core::ModifierTarget::ResourceGathering, "Metal",
                                                                     Core::ModifierOperation::Multiplicative));
       },
       MetalNode, "Bu kaynağın üretim dönemi henüz açılmadı."},
      {"raiders carry nothing",
       [](GatherColony& c) {
         c.fleet.units->AddReady("Unit_Raider", 1, 5);
         std::vector<FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
         ASSERT_EQ(c.fleet.fleets->TrySetComposition(1, raiders), FleetAllocationResult::Success);
       },
       MetalNode, "Hazır Hauler gerekli."},
      {"cargo still aboard", [](GatherColony& c) { c.fleet.fleets->Slot(0)->Cargo = Core::FleetCargo{.Metal = 5}; },
       MetalNode, "Filo hazır değil: FleetStillLoaded"},
      {"no colony on the map", [](GatherColony& c) { c.fleet.colony = Core::WorldCoordinate(); }, MetalNode,
       "Filo hazır değil: NoPlayerColony"},
      {"ready", [](GatherColony&) {}, MetalNode, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GatherColony colony;
    colony.fleet.Compose(0, "Unit_Hauler", 3);
    c.arrange(colony);
    // The raiders stand in slot 1, because slot 0 already holds the three haulers every case
    // starts with.
    const int32_t slot = std::string(c.name) == "raiders carry nothing" ? 1 : 0;
    EXPECT_EQ(colony.G().CanSend(slot, c.node), c.expected);
    // A refused order changes nothing.
    if (c.expected) {
      // Send must give the same text as CanSend and stop before it records a mission or starts a
      // leg.
      EXPECT_EQ(colony.G().Send(slot, c.node), c.expected);
      EXPECT_TRUE(colony.G().State().Missions.empty());
      EXPECT_FALSE(colony.Slot(slot).Travel.has_value());
    }
  }
}

// A node of 500 against holds of 800 and 300, gathered at 1,000 an hour and brought home.
TEST(WorldGatheringTest, TheLoadIsTheSmallerOfNodeAndHoldAndAnEmptiedNodeRefillsOnlyThen) {
  struct Case {
    int32_t haulers;
    int32_t node;
    int32_t planned;
    int32_t left;
    std::optional<int64_t> refillAfter;  // after FinishesAt; none: it never refills
  };
  // Eight haulers hold 800, so the node's 500 is the limit and nothing is left; three hold 300 and
  // leave 200. The emptied Metal node waits the default 1,800 s and the Ionex node its own 600 s,
  // while the node with 200 left gets no refill time at all.
  for (const Case& c : {Case{8, MetalNode, 500, 0, 1800}, Case{3, MetalNode, 300, 200, std::nullopt},
                        Case{8, IonexNode, 500, 0, 600}}) {
    SCOPED_TRACE(::testing::Message() << c.haulers << " haulers at node " << c.node);
    GatherColony colony;
    colony.fleet.Compose(0, "Unit_Hauler", c.haulers);
    ASSERT_EQ(colony.G().Send(0, c.node), std::nullopt);
    // A copy, because the mission is removed once the fleet is home and its times are still needed
    // for the refill checks below.
    const WorldGatherMission mission = *colony.MissionOf(0);
    EXPECT_EQ(mission.Amount, c.planned);
    EXPECT_DOUBLE_EQ(mission.Rate, 1000);
    EXPECT_EQ(mission.StartsAt, colony.Slot(0).Travel->ArrivesAt);
    // At 1,000 an hour one unit takes 3.6 s, written as 36 / 10 to stay in whole numbers: 500
    // units take 1,800 s and 300 take 1,080 s.
    EXPECT_EQ(mission.FinishesAt, mission.StartsAt + c.planned * 36 / 10);
    // The node is not touched until the load is taken.
    EXPECT_EQ(colony.RemainingAt(c.node), 500);

    // The load is taken at FinishesAt itself: one second earlier the fleet still waits and the
    // node is full.
    colony.AdvanceTo(mission.FinishesAt - 1);
    EXPECT_EQ(colony.Slot(0).State, FleetSlotState::AtTarget);
    EXPECT_EQ(colony.RemainingAt(c.node), 500);
    colony.AdvanceTo(mission.FinishesAt);
    EXPECT_EQ(colony.Slot(0).State, FleetSlotState::Returning);
    EXPECT_EQ(colony.Slot(0).Travel->StartedAt, mission.FinishesAt);
    EXPECT_EQ(colony.RemainingAt(c.node), c.left);
    // Read before time moves on, as the slot has no leg any more once the fleet is home.
    const int64_t home = colony.Slot(0).Travel->ArrivesAt;
    colony.AdvanceTo(home);
    EXPECT_TRUE(colony.G().State().Missions.empty());
    EXPECT_EQ(colony.Slot(0).State, FleetSlotState::Unloading);
    ASSERT_TRUE(colony.Slot(0).Cargo.has_value());
    // The total and the one resource both equal the plan, so nothing else can be in the hold.
    EXPECT_EQ(colony.Slot(0).Cargo->Total(), c.planned);
    EXPECT_EQ(c.node == MetalNode ? colony.Slot(0).Cargo->Metal : colony.Slot(0).Cargo->Ionex, c.planned);

    const WorldNodeState* node = colony.G().NodeState(c.node);
    if (c.refillAfter) {
      EXPECT_EQ(node->ReadyAt, mission.FinishesAt + *c.refillAfter);
      // No settle is needed here: the refill happens in the look-up, at the very second of
      // ReadyAt, and sets ReadyAt back to 0, which stands for no refill pending.
      colony.fleet.clock.SetNow(mission.FinishesAt + *c.refillAfter - 1);
      EXPECT_EQ(colony.RemainingAt(c.node), 0);
      colony.fleet.clock.SetNow(mission.FinishesAt + *c.refillAfter);
      EXPECT_EQ(colony.RemainingAt(c.node), 500);
      EXPECT_EQ(colony.G().NodeState(c.node)->ReadyAt, 0);
    } else {
      EXPECT_EQ(node->ReadyAt, 0);
      // Thirty days later the 200 are still there, since a node that is merely part used does not
      // grow back.
      colony.fleet.clock.SetNow(mission.FinishesAt + 30 * 86'400);
      EXPECT_EQ(colony.RemainingAt(c.node), c.left);
    }
  }
}

TEST(WorldGatheringTest, GatheringLastsAtLeastOneSecondAndASlowRateSaturates) {
  struct Case {
    int32_t node;
    double rate;
    int64_t seconds;  // past StartsAt; max: the end saturates
  };
  // One unit at 1,000 an hour takes 3.6 s, rounded up to 4. At 1e9 an hour it takes a few
  // millionths of a second and still counts as 1. At 1e-300 the 300 units need about 1e306 s, far
  // more than int64_t holds, so the end stands at the maximum.
  for (const Case& c : {Case{CrystalNode, 1000, 4}, Case{CrystalNode, 1e9, 1},
                        Case{MetalNode, 1e-300, std::numeric_limits<int64_t>::max()}}) {
    SCOPED_TRACE(::testing::Message() << "node " << c.node << " at " << c.rate);
    GatherColony colony;
    for (auto& [resource, rate] : colony.catalog.References[1].ProductionPerHour) rate = c.rate;
    colony.fleet.Compose(0, "Unit_Hauler", 3);
    ASSERT_EQ(colony.G().Send(0, c.node), std::nullopt);
    const WorldGatherMission mission = *colony.MissionOf(0);
    // Here the maximum marks the saturated case, and FinishesAt itself is compared, not its
    // distance from StartsAt.
    if (c.seconds == std::numeric_limits<int64_t>::max()) {
      EXPECT_EQ(mission.FinishesAt, std::numeric_limits<int64_t>::max());
      colony.AdvanceTo(mission.StartsAt + 86'400);
      EXPECT_EQ(colony.Slot(0).State, FleetSlotState::AtTarget);
      EXPECT_FALSE(colony.MissionOf(0)->Loaded);
    } else {
      EXPECT_EQ(mission.FinishesAt - mission.StartsAt, c.seconds);
    }
  }
}

TEST(WorldGatheringTest, ARecallWhileGatheringBringsHomeThePartGatheredAndOutboundNothing) {
  struct Case {
    const char* name;
    int64_t recallAfterArrival;  // negative: while outbound
    int32_t loaded;
  };
  for (const Case& c : {Case{"90 minutes into 5,000 at 1,000 an hour", 5400, 1500}, Case{"at the arrival", 0, 0},
                        Case{"outbound", -1, 0}}) {
    SCOPED_TRACE(c.name);
    GatherColony colony;
    // Fifty haulers hold 5,000, the whole Water node, which takes 18,000 s to gather. A recall
    // after 5,400 s has 5,400 / 18,000 of it, or 1,500. Slot 1 is filled as well so that it can
    // ask for the node after the recall.
    colony.fleet.Compose(0, "Unit_Hauler", 50);
    colony.fleet.Compose(1, "Unit_Hauler", 50);
    ASSERT_EQ(colony.G().Send(0, WaterNode), std::nullopt);
    const WorldGatherMission mission = *colony.MissionOf(0);
    ASSERT_EQ(mission.Amount, 5000);
    // A negative value is a mark and not an offset: the recall then comes one second after the
    // start, while the fleet is still flying out.
    const int64_t recallAt = c.recallAfterArrival < 0 ? FleetStart + 1 : mission.StartsAt + c.recallAfterArrival;
    colony.AdvanceTo(recallAt);
    const int64_t velix = colony.fleet.wallet.Available();
    ASSERT_EQ(colony.G().Recall(0), std::nullopt);
    EXPECT_EQ(colony.fleet.wallet.Available(), velix - FleetTravelService::RecallCost);
    const int32_t expected = c.loaded;
    // A slot with no cargo counts as 0, so the check holds whether a fleet with nothing gathered
    // has an empty hold or none.
    EXPECT_EQ(colony.Slot(0).Cargo ? colony.Slot(0).Cargo->Water : 0, expected);
    EXPECT_EQ(colony.RemainingAt(WaterNode), 5000 - expected);
    EXPECT_TRUE(colony.MissionOf(0)->Recalled);
    // The mission stays in the record, marked Recalled, until the fleet is home. A second recall
    // is refused as if there were no mission, so the price is not paid twice.
    EXPECT_EQ(colony.G().Recall(0), "Toplama görevi bulunamadı.");
    // The node is free for another slot at once; this one stays busy until it is home.
    EXPECT_EQ(colony.G().CanSend(1, WaterNode), std::nullopt);
    EXPECT_EQ(colony.G().CanSend(0, MetalNode), "Filo görevde.");
    const int64_t home = colony.Slot(0).Travel->ArrivesAt;
    colony.AdvanceTo(home);
    EXPECT_EQ(colony.MissionOf(0), nullptr);
    // A recalled fleet comes home with its allocation and its hold.
    EXPECT_EQ(colony.Slot(0).State, FleetSlotState::Allocated);
    // The part load is still aboard at home, whereas a finished gathering arrives in Unloading.
    EXPECT_EQ(colony.Slot(0).Cargo ? colony.Slot(0).Cargo->Water : 0, expected);
  }
}

TEST(WorldGatheringTest, ARefusedRecallChangesNothing) {
  GatherColony colony;
  EXPECT_EQ(colony.G().Recall(0), "Toplama görevi bulunamadı.");
  colony.fleet.Compose(0, "Unit_Hauler", 5);
  ASSERT_EQ(colony.G().Send(0, WaterNode), std::nullopt);
  // With the wallet emptied, the recall fails on its price. Some 166 units would have been
  // gathered after 600 s, so an untouched node and an unset Loaded show that nothing is taken
  // before the recall has gone through.
  ASSERT_TRUE(colony.fleet.wallet.TrySpend(colony.fleet.wallet.Available()));
  colony.AdvanceTo(colony.MissionOf(0)->StartsAt + 600);
  EXPECT_EQ(colony.G().Recall(0), "InsufficientDiamond");
  EXPECT_FALSE(colony.MissionOf(0)->Recalled);
  EXPECT_FALSE(colony.MissionOf(0)->Loaded);
  EXPECT_EQ(colony.Slot(0).State, FleetSlotState::AtTarget);
  EXPECT_EQ(colony.RemainingAt(WaterNode), 5000);
}

// Time away: one settle long after the end loads at the end, starts the return leg there and,
// when that leg has also arrived, unloads and closes the mission in the same settle.
TEST(WorldGatheringTest, ASettleLongAfterTheEndIsTimedAtTheEnd) {
  GatherColony colony;
  colony.fleet.Compose(0, "Unit_Hauler", 8);
  ASSERT_EQ(colony.G().Send(0, MetalNode), std::nullopt);
  const WorldGatherMission mission = *colony.MissionOf(0);
  const int64_t outbound = mission.StartsAt - FleetStart;
  const int64_t later = mission.FinishesAt + 12 * 3600;
  // A single step over the end of gathering, the return flight and the refill, twelve hours past
  // the end.
  colony.AdvanceTo(later);
  EXPECT_TRUE(colony.G().State().Missions.empty());
  EXPECT_EQ(colony.Slot(0).State, FleetSlotState::Unloading);
  EXPECT_FALSE(colony.Slot(0).Travel.has_value());
  EXPECT_EQ(colony.Slot(0).Cargo->Metal, 500);
  // State gives the record as it stands, without refilling, so ReadyAt must be read here, before
  // the look-up below resets it. There is one entry because a node's state is created on first
  // look-up and no other node was asked for.
  ASSERT_EQ(colony.G().State().Nodes.size(), 1u);
  EXPECT_EQ(colony.G().State().Nodes[0].ReadyAt, mission.FinishesAt + 1800);
  // The node refilled meanwhile, and the next look-up shows it.
  EXPECT_EQ(colony.RemainingAt(MetalNode), 500);

  // Only just past the end: the return leg starts at the end, not at the settle.
  GatherColony soon;
  soon.fleet.Compose(0, "Unit_Hauler", 8);
  ASSERT_EQ(soon.G().Send(0, MetalNode), std::nullopt);
  // The times of the first colony's mission serve here too, because both colonies are set up alike
  // and send the same fleet at the same moment.
  soon.AdvanceTo(mission.FinishesAt + 60);
  ASSERT_EQ(soon.Slot(0).State, FleetSlotState::Returning);
  EXPECT_EQ(soon.Slot(0).Travel->StartedAt, mission.FinishesAt);
  // The flight home should last as long as the flight out; one second is allowed for rounding.
  EXPECT_NEAR(static_cast<double>(soon.Slot(0).Travel->ArrivesAt - mission.FinishesAt), static_cast<double>(outbound),
              1.0);
}

TEST(WorldGatheringTest, ASecondSlotMayGoOnlyOnceTheFirstHasLoaded) {
  struct Case {
    const char* phase;
    int32_t firstHaulers;
    int64_t (*at)(const WorldGatherMission&);
    std::optional<std::string> second;
  };
  // The times are taken one second either side of a change of phase. Three haulers take 300 and
  // leave 200 for the next fleet; eight take all 500, and one second later the refill is still far
  // off. A node is held by a mission only until its load is taken.
  const Case cases[] = {
      {"outbound", 3, [](const WorldGatherMission& m) { return m.StartsAt - 1; },
       "Bu kaynağa bir filo gidiyor veya topluyor."},
      {"gathering", 3, [](const WorldGatherMission& m) { return m.StartsAt + 1; },
       "Bu kaynağa bir filo gidiyor veya topluyor."},
      {"returning, the node keeps 200", 3, [](const WorldGatherMission& m) { return m.FinishesAt + 1; }, std::nullopt},
      {"returning, the node emptied", 8, [](const WorldGatherMission& m) { return m.FinishesAt + 1; },
       "Kaynak yenileniyor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    GatherColony colony;
    colony.fleet.Compose(0, "Unit_Hauler", c.firstHaulers);
    colony.fleet.Compose(1, "Unit_Hauler", 3);
    ASSERT_EQ(colony.G().Send(0, MetalNode), std::nullopt);
    colony.AdvanceTo(c.at(*colony.MissionOf(0)));
    EXPECT_EQ(colony.G().CanSend(1, MetalNode), c.second);
    if (!c.second) {
      ASSERT_EQ(colony.G().Send(1, MetalNode), std::nullopt);
      // The second fleet could hold 300, but its load is planned from what the first one left:
      // 200.
      EXPECT_EQ(colony.MissionOf(1)->Amount, 200);
    }
  }
}

TEST(WorldGatheringTest, MissionsThatNoLongerFitAreDroppedByTheNextSettle) {
  GatherColony colony;
  colony.fleet.Compose(0, "Unit_Hauler", 3);
  colony.fleet.Compose(1, "Unit_Hauler", 3);
  colony.fleet.Compose(2, "Unit_Hauler", 3);
  ASSERT_EQ(colony.G().Send(0, MetalNode), std::nullopt);
  ASSERT_EQ(colony.G().Send(1, IonexNode), std::nullopt);
  ASSERT_EQ(colony.G().Send(2, WaterNode), std::nullopt);
  // Copied while the three missions still match their fleets; the changes below then make the two
  // disagree.
  WorldGatherSave saved = colony.G().State();
  // Slot 0's leg now points at another node, slot 1 has no leg, a mission names a slot that does
  // not exist, and one gathers at a node the atlas no longer has.
  colony.fleet.fleets->Slot(0)->Travel->TargetObjectId = WaterNode;
  colony.fleet.fleets->Slot(1)->Travel.reset();
  colony.fleet.fleets->Slot(1)->State = FleetSlotState::Allocated;
  // Its figures are sound, 100 units at 1,000 an hour being 360 s, so slot 7 is the one thing
  // wrong with it.
  saved.Missions.push_back(WorldGatherMission{MetalNode, 7, 100, 1000, FleetStart, FleetStart + 360, false, false});
  colony.fleet.Compose(4, "Unit_Hauler", 3);
  // Sent through the travel service directly, since Send would refuse a node that is not in the
  // table. The cell (100, 80) is the one the Gold node stands in, at 100.5, 80.5.
  ASSERT_EQ(colony.fleet.travel->TryDispatch(4, Core::WorldCoordinate::At(100, 80), Core::TargetKind::WorldResource,
                                             GoldNode),
            FleetTravelResult::Success);
  saved.Missions.push_back(
      WorldGatherMission{GoldNode, 4, 100, 1000, FleetStart + 100, FleetStart + 460, false, false});
  colony.Build(saved);
  // Set up after Build, so that it holds what the settle logs and not the constructor's own
  // warning.
  Engine::LogCapture log;
  colony.G().SettleUpTo(FleetStart + 1);
  ASSERT_EQ(colony.G().State().Missions.size(), 1u);
  EXPECT_EQ(colony.G().State().Missions[0].Slot, 2);
  // The fleets at the vanished node and on the re-aimed leg come home rather than wait there.
  for (const int32_t slot : {0, 4}) {
    EXPECT_EQ(colony.Slot(slot).State, FleetSlotState::Returning);
    // The fleet keeps its units assigned to the slot on the way home, so it arrives as Allocated
    // and ready to be sent again.
    EXPECT_EQ(colony.Slot(slot).Travel->Disposition, Core::ReturnDisposition::PreserveAllocation);
  }
  EXPECT_EQ(colony.Slot(2).State, FleetSlotState::Outbound);
  // Two fleets turn home, each for a reason of its own. The mission of slot 4 names a node the
  // atlas does not have; slot 0's mission was dropped because its leg points elsewhere, which
  // leaves a leg with no mission. Slot 1 has no leg, so its mission goes without either warning.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no longer has"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "with no mission"), 1);
}

TEST(WorldGatheringTest, AGatheringLegWithoutAMissionTurnsHome) {
  GatherColony colony;
  colony.fleet.Compose(0, "Unit_Hauler", 3);
  ASSERT_EQ(colony.G().Send(0, MetalNode), std::nullopt);
  // The section was lost: the colony starts again with no missions while the fleet is out.
  colony.Build(std::nullopt);
  // The settle looks at the legs as well as at the missions, so a fleet on its way to a node is
  // found even when the record is empty.
  colony.AdvanceTo(FleetStart + 10);
  EXPECT_EQ(colony.Slot(0).State, FleetSlotState::Returning);
  colony.AdvanceTo(colony.Slot(0).Travel->ArrivesAt);
  EXPECT_EQ(colony.Slot(0).State, FleetSlotState::Allocated);
}

TEST(WorldGatheringTest, ASavedStateIsAdoptedAsItStandsAndANegativeRemainderReadsZero) {
  WorldGatherSave saved;
  // One state below zero, one part used and one whose id is in no atlas entry. None has a refill
  // time.
  saved.Nodes = {WorldNodeState{MetalNode, -40, 0}, WorldNodeState{IonexNode, 120, 0}, WorldNodeState{777, 3, 0}};
  GatherColony colony(saved);
  colony.fleet.Compose(0, "Unit_Hauler", 8);
  // With ReadyAt at 0 there is no refill pending, so the node reads as empty and stays so, however
  // late the look-up.
  EXPECT_EQ(colony.RemainingAt(MetalNode), 0);
  EXPECT_EQ(colony.G().CanSend(0, MetalNode), "Kaynak yenileniyor.");
  EXPECT_EQ(colony.RemainingAt(IonexNode), 120);
  ASSERT_EQ(colony.G().Send(0, IonexNode), std::nullopt);
  // Eight haulers could carry 800 and the atlas gives the node 500, but the saved 120 is what is
  // left and so limits the load.
  EXPECT_EQ(colony.MissionOf(0)->Amount, 120);
  // A state whose node is gone stays in the save.
  EXPECT_EQ(colony.G().State().Nodes.size(), 3u);
  // The record still holds an entry for 777, yet the look-up goes by the node table and gives
  // null.
  EXPECT_EQ(colony.G().NodeState(777), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
