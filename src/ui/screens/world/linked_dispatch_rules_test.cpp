/*
 * Checks the dispatch rules with small hand-built games, slots, spawns and replies, with no server
 * or screen involved. Small builders give valid defaults, and tables of named cases then change
 * what matters and compare the exact text, so a reworded refusal fails here. The tests share the
 * fixed clock Now, which the spawn builder uses to set expiry times. RallyWorld bundles a reply, a
 * home document and a colony in which the basic sends pass; the last test builds a new one for
 * each case so that changes cannot leak into the next.
 */
#include "ui/screens/world/linked_dispatch_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/save/colony_link_reply.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "core/unit_definition.h"
#include "engine/text/culture.h"
#include "frontier/frontier_site.h"

namespace QuarnHalvane::UI {
namespace {

using Rules = LinkedDispatchRules;
// Spawns from the builder are born at 4000 and expire at Now + 600, so 5600 is the first moment at
// which they are gone.
constexpr int64_t Now = 5000;

// A small game: three warship classes (a raider listed first), a hauler, a spy drone and a
// robot, as the shipped data has them.
std::unique_ptr<Core::GameDatabase> Game(bool guardianFirst = false) {
  auto database = std::make_unique<Core::GameDatabase>();
  // Uses the id as display name as well. The database takes ownership of the unit, so nothing may
  // touch it after the move.
  const auto add = [&database](const char* id, Core::ShipClass shipClass, Core::UnitFamily family, double speed) {
    auto unit = std::make_unique<Core::UnitDefinition>();
    unit->id = id;
    unit->displayName = id;
    unit->shipClass = shipClass;
    unit->unitFamily = family;
    unit->travelSpeed = speed;
    database->AddUnit(std::move(unit));
  };
  // Listed first and given the raider class on purpose: a counter search that did not skip robots
  // would return this unit instead of Unit_Raider.
  add("Unit_Robot", Core::ShipClass::Raider, Core::UnitFamily::Robot, 0);
  // The flag swaps the listing order of guardian and raider, to show that the counter follows from
  // the class and not from which ship comes first.
  if (guardianFirst) add("Unit_Guardian", Core::ShipClass::Guardian, Core::UnitFamily::Ship, 4);
  add("Unit_Raider", Core::ShipClass::Raider, Core::UnitFamily::Ship, 6);
  if (!guardianFirst) add("Unit_Guardian", Core::ShipClass::Guardian, Core::UnitFamily::Ship, 4);
  add("Unit_Warship", Core::ShipClass::Warship, Core::UnitFamily::Ship, 3);
  add("Unit_Hauler", Core::ShipClass::Civilian, Core::UnitFamily::Ship, 5);
  // Can travel at speed 8 but may not hunt, which separates the strategic rule from the hunting
  // rule.
  add("Unit_SpyDrone", Core::ShipClass::Civilian, Core::UnitFamily::Ship, 8);
  // With speed 0 and not being a hauler, this unit shows that a strategic slot needs a hull that
  // moves.
  add("Unit_Anchor", Core::ShipClass::Structure, Core::UnitFamily::Ship, 0);
  return database;
}

Core::FleetUnitEntry Line(const char* unit, int32_t healthy, int32_t damaged = 0) {
  Core::FleetUnitEntry entry;
  entry.UnitId = unit;
  entry.HealthyCount = healthy;
  entry.DamagedCount = damaged;
  return entry;
}

// Allocated and without cargo, so a refusal in a test comes from the entries or from what the test
// changes afterwards.
Core::FleetSlotSaveData Slot(std::vector<Core::FleetUnitEntry> entries) {
  Core::FleetSlotSaveData slot;
  slot.State = Core::FleetSlotState::Allocated;
  slot.Entries = std::move(entries);
  return slot;
}

TEST(LinkedDispatchRulesTest, CompatibleSlotsByFamily) {
  const std::unique_ptr<Core::GameDatabase> game = Game();
  Core::FleetSlotSaveData loaded = Slot({Line("Unit_Hauler", 3)});
  // Three healthy haulers alone would pass for gathering, so the cargo is the only reason this
  // slot is refused.
  loaded.Cargo = Core::FleetCargo{5, 0, 0, 0};
  Core::FleetSlotSaveData legacy = Slot({Line("Unit_Raider", 3)});
  // Only the last amount is set, so the refusal shows that it counts towards the total as well.
  legacy.LegacyCargo = Core::FleetCargo{0, 0, 0, 2};
  Core::FleetSlotSaveData home = Slot({Line("Unit_Raider", 3)});
  // The entries stay filled; only the state differs from a slot that would pass.
  home.State = Core::FleetSlotState::Empty;
  // Each flag stands for a family: gather covers two operations, strategic five and hunt three.
  struct Case {
    const char* name;
    Core::FleetSlotSaveData slot;
    bool gather;
    bool strategic;
    bool hunt;
  };
  // The mixed slot fails everywhere: its raider spoils gathering, which wants haulers only, and
  // its haulers bar strategic use. The spy drone row passes only the strategic operations, since
  // the drone moves but may not hunt.
  const std::vector<Case> cases = {
      {"haulers", Slot({Line("Unit_Hauler", 3)}), true, false, false},
      {"warships", Slot({Line("Unit_Raider", 3), Line("Unit_Warship", 1)}), false, true, true},
      {"a warship among haulers", Slot({Line("Unit_Hauler", 3), Line("Unit_Raider", 1)}), false, false, false},
      {"a spy drone is barred from hunts", Slot({Line("Unit_Raider", 3), Line("Unit_SpyDrone", 1)}), false, true,
       false},
      {"a structure alone cannot move", Slot({Line("Unit_Anchor", 2)}), false, false, false},
      {"damaged units go nowhere", Slot({Line("Unit_Raider", 3, 1)}), false, false, false},
      {"cargo aboard", loaded, false, false, false},
      {"legacy cargo aboard", legacy, false, false, false},
      {"not allocated", home, false, false, false},
      {"nobody aboard", Slot({}), false, false, false},
  };
  // Ten slots against ten operations make 100 checks. The trace names the slot, and the streamed
  // operation in the inner loops names the call that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rules::Compatible(c.slot, "gather", game.get()), c.gather);
    EXPECT_EQ(Rules::Compatible(c.slot, "harvest", game.get()), c.gather);
    for (const char* operation : {"hq-support", "hq-demolish", "sector-garrison", "sector-attack", "fort-garrison"})
      EXPECT_EQ(Rules::Compatible(c.slot, operation, game.get()), c.strategic) << operation;
    for (const char* operation : {"hunt", "rally-open", "rally-join"})
      EXPECT_EQ(Rules::Compatible(c.slot, operation, game.get()), c.hunt) << operation;
  }
}

TEST(LinkedDispatchRulesTest, TheJourneyUsesTheServersFormulaOnlyForThisAccount) {
  using Journey = Rules::Journey;
  // The base reply announces both formulas for account p-1. The replies below are copies of it
  // with only the protocols or the account changed, so a different journey can be traced to that
  // change.
  Core::ColonyLinkReply both;
  both.Account = "p-1";
  both.GatherTravelProtocol208 = 1;
  both.CreatureHuntTravelProtocol208 = 1;
  // The right account, but with both protocols at 0, so the general formula must be used.
  Core::ColonyLinkReply old = both;
  old.GatherTravelProtocol208 = 0;
  old.CreatureHuntTravelProtocol208 = 0;
  // Announces both formulas, but for p-2. The announcement must not carry over to p-1.
  Core::ColonyLinkReply other = both;
  other.Account = "p-2";
  Core::ColonyLinkReply anonymous = both;
  anonymous.Account.clear();
  struct Case {
    const char* name;
    const char* operation;
    const char* kind;
    const Core::ColonyLinkReply* reply;
    const char* colony;
    Journey journey;
  };
  // The row with colony c-9 has an account that matches the player and still gets the general
  // formula, because the colony id must match too. The colossal hunt shows that the target kind
  // matters even with both protocols announced.
  const Case cases[] = {
      {"gather, announced", "gather", "resource", &both, "p-1", Journey::GatherOutbound},
      {"harvest, announced", "harvest", "resource", &both, "p-1", Journey::GatherOutbound},
      {"gather, not announced", "gather", "resource", &old, "p-1", Journey::General},
      {"gather, another account's reply", "gather", "resource", &other, "p-1", Journey::General},
      {"gather, colony id differs", "gather", "resource", &both, "c-9", Journey::General},
      {"gather, an empty account", "gather", "resource", &anonymous, "", Journey::General},
      {"gather, no reply", "gather", "resource", nullptr, "p-1", Journey::General},
      {"hunt a creature, announced", "hunt", "creature", &both, "p-1", Journey::CreatureHunt},
      {"hunt a colossal", "hunt", "colossal", &both, "p-1", Journey::General},
      {"hunt, another account's reply", "hunt", "creature", &other, "p-1", Journey::General},
      {"a rally", "rally-open", "colossal", &both, "p-1", Journey::General},
      {"strategic", "sector-attack", "", &both, "p-1", Journey::General},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player stays p-1 throughout; only the reply and the colony id vary between rows.
    EXPECT_EQ(Rules::JourneyFormula(c.operation, c.kind, c.reply, c.colony, "p-1"), c.journey);
  }
  // The digit grouping in 12,000 depends on the current culture, so it is pinned before numbers
  // are compared as text.
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  // 125 seconds are 2 minutes and 5 seconds, with the seconds padded to two digits.
  EXPECT_EQ(Rules::JourneyText("gather", 125, 12000, true), "Outbound ~2m 05s · Cargo limit 12,000");
  EXPECT_EQ(Rules::JourneyText("harvest", 125, 800, true), "Travel · 2m 05s · Capacity 800");
  // A capacity of 800 is passed in but must not appear, because a hunt carries no cargo line.
  // Under a minute, only the seconds are shown.
  EXPECT_EQ(Rules::JourneyText("hunt", 59, 800, true), "Travel · 59s");
  // The language flag picks the words on its own: they turn Turkish while the culture stays EnUS.
  EXPECT_EQ(Rules::JourneyText("gather", 125, 800, false), "Gidiş ~2m 05s · Yük sınırı 800");
}

// Builds a live spawn in sector 0, idle and not empty, so that a test has to change just the field
// it is about.
Core::FrontierSpawn Spawn(const char* id, const char* kind, int32_t level = 3) {
  Core::FrontierSpawn spawn;
  spawn.Id = id;
  spawn.Kind = kind;
  spawn.Level = level;
  spawn.Sector = 0;
  spawn.X = 130;
  spawn.Y = 350;
  spawn.BornAt = 4000;
  spawn.ExpiresAt = Now + 600;
  spawn.Remaining = 500;
  spawn.Capacity = 1000;
  // The resource name is part of the target's identity, so only resource spawns get one.
  if (std::string_view(kind) == "resource") spawn.Resource = "Metal";
  return spawn;
}

TEST(LinkedDispatchRulesTest, AttackBlocksInOrder) {
  Core::TestWorldState world;
  Core::TestColony own;
  own.Id = "p-1";
  // Command Centre 4 puts the level 4 and level 5 creatures on either side of the limit.
  own.Buildings.insert_or_assign("CommandCenter", 4);
  Core::TestColony away = own;
  // An engaged march is enough to count as away; its contents are left at their defaults.
  away.March.emplace();
  Core::FrontierSpawn creature = Spawn("c", "creature", 4);
  Core::FrontierSpawn strong = Spawn("c", "creature", 5);
  // Level 1 keeps the Command Centre rule out of the way, so only the ring can refuse this target.
  Core::FrontierSpawn centre = Spawn("c", "creature", 1);
  // Sector 27 is refused with three open rings and allowed with four, so it lies in the fourth
  // ring.
  centre.Sector = 27;
  Core::FrontierSpawn offMap = Spawn("c", "creature", 1);
  // One past the last sector, 63. It must stay closed however many rings are open.
  offMap.Sector = 64;
  Core::FrontierSpawn fighting = Spawn("c", "creature", 1);
  fighting.InCombat = true;
  Core::FrontierSpawn lapsed = Spawn("c", "creature", 1);
  // Expiring exactly at Now tests the boundary, where the target must already be refused.
  lapsed.ExpiresAt = Now;
  // Level 9 is far above Command Centre 4, so a pass shows that the level is not applied to a
  // colossal.
  Core::FrontierSpawn colossal = Spawn("g", "colossal", 9);
  struct Case {
    const char* name;
    const Core::FrontierSpawn* target;
    int32_t rings;
    const Core::TestColony* own;
    bool linked;
    std::optional<std::string> block;
  };
  // The rows follow the order of the checks. The last one passes with linked set to false, since
  // only a colossal needs the home colony link.
  const Case cases[] = {
      {"no target", nullptr, 4, &own, true, "Target expired."},
      {"at its expiry", &lapsed, 4, &own, true, "Target expired."},
      {"the centre with three rings open", &centre, 3, &own, true, "Ring is closed."},
      {"the centre with four", &centre, 4, &own, true, std::nullopt},
      {"a sector off the map", &offMap, 4, &own, true, "Ring is closed."},
      {"no colony", &creature, 4, nullptr, true, "Waiting for colony data."},
      {"away", &creature, 4, &away, true, "Your fleet is on a mission."},
      {"fighting", &fighting, 4, &own, true, "Target is in combat."},
      {"a colossal unlinked", &colossal, 4, &own, false, "Waiting for the home colony connection."},
      {"a colossal linked ignores the level", &colossal, 4, &own, true, std::nullopt},
      {"level 5 over Command Centre 4", &strong, 4, &own, true, "Command Centre level is too low."},
      {"level 4 at Command Centre 4", &creature, 4, &own, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world is shared by all rows and the facts only point to it, so the ring count must be
    // set anew before each call.
    world.TestOpenRings = c.rings;
    const Rules::AttackFacts facts{&world, c.own, c.linked, Now};
    EXPECT_EQ(Rules::AttackSpawnBlock184(c.target, facts, true), c.block);
  }
  // Default facts hold null pointers. The call is still valid because a missing target is answered
  // before they are read.
  EXPECT_EQ(Rules::AttackSpawnBlock184(nullptr, {}, false), "Hedef sona erdi.");
}

TEST(LinkedDispatchRulesTest, CreatureHintsNameTheCounterClass) {
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  // The prefix shows that names went through the title function and were not printed as raw ids.
  const auto title = [](std::string_view id) { return "T:" + std::string(id); };
  Core::TestWorldState world;
  world.Frontier.emplace();
  // Three situations: c-1 gets a variant, c-2 gets none, and g-1 is a colossal.
  world.Frontier->Spawns = {Spawn("c-1", "creature"), Spawn("c-2", "creature"), Spawn("g-1", "colossal")};
  world.CreatureVariants208.insert_or_assign("c-1", 2);
  // The colossal gets the same variant as c-1, so its lack of a counter can come only from its
  // kind.
  world.CreatureVariants208.insert_or_assign("g-1", 2);
  const std::unique_ptr<Core::GameDatabase> raiderFirst = Game();
  const std::unique_ptr<Core::GameDatabase> guardianFirst = Game(true);
  // Reused by several calls on purpose, to show that a failed lookup clears the name left by an
  // earlier one.
  std::optional<std::string> enemy;
  EXPECT_EQ(Rules::CreatureCounterUnit208(&world.Frontier->Spawns[0], &world, Now, raiderFirst.get(), &enemy),
            "Unit_Raider")
      << "a raider beats a guardian, and a robot is never the counter";
  EXPECT_EQ(enemy, "Unit_Guardian");
  // Passing null for the enemy is allowed when only the counter is wanted.
  EXPECT_EQ(Rules::CreatureCounterUnit208(&world.Frontier->Spawns[0], &world, Now, guardianFirst.get(), nullptr),
            "Unit_Raider");
  EXPECT_EQ(Rules::CreatureCounterUnit208(&world.Frontier->Spawns[1], &world, Now, raiderFirst.get(), &enemy),
            std::nullopt)
      << "no variant";
  // It held Unit_Guardian after the first call, so an empty value here proves the reset.
  EXPECT_EQ(enemy, std::nullopt);
  EXPECT_EQ(Rules::CreatureCounterUnit208(&world.Frontier->Spawns[2], &world, Now, raiderFirst.get(), nullptr),
            std::nullopt)
      << "colossals have no counter";
  // Now + 600 is exactly the expiry time of the spawn.
  EXPECT_EQ(Rules::CreatureCounterUnit208(&world.Frontier->Spawns[0], &world, Now + 600, raiderFirst.get(), nullptr),
            std::nullopt)
      << "expired";

  const std::string hint =
      "Enemy: T:Unit_Guardian\nAdvantaged counter-class: T:Unit_Raider\n"
      "Class advantage does not guarantee victory.";
  EXPECT_EQ(Rules::CreatureClassHint208(&world.Frontier->Spawns[0], &world, Now, raiderFirst.get(), title, true), hint);
  EXPECT_EQ(Rules::CreatureClassHint208(&world.Frontier->Spawns[1], &world, Now, raiderFirst.get(), title, true),
            "Enemy class information is unavailable.");
  // Only raiders count: 1200 is added, -3 is taken as 0 and the nine warships are ignored, which
  // gives 1,200.
  const Core::FleetSlotSaveData draft =
      Slot({Line("Unit_Raider", 1200), Line("Unit_Raider", -3), Line("Unit_Warship", 9)});
  EXPECT_EQ(
      Rules::CreatureDraftHint208(&world.Frontier->Spawns[0], &world, Now, raiderFirst.get(), title, &draft, true),
      hint + "\nCounter-class in draft: 1,200 · Review quantities.");
  // A null draft asks for a reload. That differs from a draft without raiders, which would show a
  // count of zero.
  EXPECT_EQ(
      Rules::CreatureDraftHint208(&world.Frontier->Spawns[0], &world, Now, raiderFirst.get(), title, nullptr, true),
      hint + "\nReload your fleet selection.");
  EXPECT_EQ(
      Rules::CreatureDraftHint208(&world.Frontier->Spawns[1], &world, Now, raiderFirst.get(), title, &draft, true),
      "Enemy class information is unavailable.")
      << "no draft line without a counter";
}

// A reply of account "p-1" in alliance "a-1" at rank 3, where opening a rally needs rank 3,
// with a colossal "g-1" in an open ring.
struct RallyWorld {
  // Sets up a state in which opening a rally on g-1, gathering r-1 and hunting c-1 all pass.
  // TestOpenRings keeps its default, which has to leave the ring of sector 0 open for that.
  RallyWorld() {
    reply.Account = "p-1";
    reply.Membership.emplace();
    reply.Membership->PlayerId = "p-1";
    reply.Membership->AllianceId = "a-1";
    reply.Membership->Rank = 3;
    // Equal to the member's rank of 3, so lowering the rank by one is enough to lose the
    // permission.
    reply.Membership->Permissions.insert_or_assign("rally-open", 3);
    reply.World.Frontier.emplace();
    // The colossal lives only in the reply, and the resource and creature only in the home
    // document, so a rule that read the wrong one would not find its target.
    reply.World.Frontier->Spawns = {Spawn("g-1", "colossal", 9)};
    home.Frontier.emplace();
    home.Frontier->Spawns = {Spawn("r-1", "resource"), Spawn("c-1", "creature", 2)};
    own.Buildings.insert_or_assign("CommandCenter", 5);
  }
  // The facts hold pointers into this object, so it must outlive them. Later edits to the world
  // are therefore seen by the rules.
  Rules::BlockFacts Facts(const char* operation, const char* id) const {
    Rules::BlockFacts facts;
    facts.operation = operation;
    facts.id = id;
    facts.state = &home;
    facts.reply = &reply;
    facts.playerId = "p-1";
    facts.homeColonyId = "p-1";
    facts.colonyKnown = true;
    facts.openingAlliance = "a-1";
    // Looks in both documents for the id. Ids found in neither, such as castle-1 or field-1, keep
    // a default identity.
    const Core::FrontierSpawn* drawn = nullptr;
    for (const Core::FrontierSpawn& spawn : reply.World.Frontier->Spawns)
      if (spawn.Id == id) drawn = &spawn;
    for (const Core::FrontierSpawn& spawn : home.Frontier->Spawns)
      if (spawn.Id == id) drawn = &spawn;
    // This is a copy, unlike the pointers above. When a case changes BornAt afterwards, the copy
    // keeps the old value and the spawn looks like a respawn.
    if (drawn) facts.drawn = Rules::IdentityOf(*drawn);
    // The attack facts carry their own clock, so a case that moves facts.now does not move this
    // one.
    facts.attack = {&home, &own, true, Now};
    facts.now = Now;
    // Enough for both prices, so the Flux check stays silent unless a case lowers it.
    facts.flux = 100;
    return facts;
  }
  Core::ColonyLinkReply reply;
  Core::TestWorldState home;
  Core::TestColony own;
};

TEST(LinkedDispatchRulesTest, SendBlocksPerOperation) {
  const RallyWorld base;
  Frontier::FrontierSite castle;
  castle.Id = "castle-1";
  // The castle rows rely on this kind being counted as a stronghold.
  castle.Kind = "castle";
  Frontier::FrontierSite colossalSite;
  Core::FrontierRally otherAlliance;
  otherAlliance.Id = "r-9";
  otherAlliance.Target = "castle-1";
  // Not the player's alliance, a-1. This rally must be ignored on a stronghold but must block on a
  // colossal.
  otherAlliance.Alliance = "a-2";
  // The same foreign rally, moved to the colossal, where the alliance no longer matters.
  Core::FrontierRally anyRally = otherAlliance;
  anyRally.Target = "g-1";
  Core::FrontierRally resolved = anyRally;
  resolved.Resolved = true;
  struct Case {
    const char* name;
    const char* operation;
    const char* id;
    // Edits the world or the facts before the call. A null function leaves the passing setup as it
    // is.
    std::function<void(RallyWorld&, Rules::BlockFacts&)> change;
    std::optional<std::string> block;
  };
  // Flux values sit on both sides of each price: 24 and 25 for opening a rally, 9 and 10 for a
  // hunt. The harvest and sector-attack rows name targets found in no document and still pass,
  // because those operations have no target check here.
  const std::vector<Case> cases = {
      {"rally-open sends", "rally-open", "g-1", nullptr, std::nullopt},
      {"rally-open without membership", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.Membership.reset(); },
       "Waiting for rally details; refresh the list."},
      {"rally-open, another account's reply", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.Account = "p-2"; },
       "Waiting for rally details; refresh the list."},
      {"rally-open, the membership of another player", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.Membership->PlayerId = "p-2"; },
       "Waiting for rally details; refresh the list."},
      {"rally-open, colony unknown", "rally-open", "g-1",
       [](RallyWorld&, Rules::BlockFacts& f) { f.colonyKnown = false; },
       "Waiting for rally details; refresh the list."},
      {"rally-open, alliance changed", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.Membership->AllianceId = "a-2"; },
       "Alliance membership changed. Select the target again."},
      {"rally-open, no opening alliance", "rally-open", "g-1",
       [](RallyWorld&, Rules::BlockFacts& f) { f.openingAlliance.reset(); },
       "Alliance membership changed. Select the target again."},
      {"rally-open, no permission table", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.Membership->Permissions.clear(); },
       "Waiting for rally permission details."},
      {"rally-open below the rank", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.Membership->Rank = 2; },
       "You do not have permission to open a rally."},
      {"rally-open on a colossal with any rally", "rally-open", "g-1",
       [anyRally](RallyWorld& w, Rules::BlockFacts&) { w.reply.Rallies = {anyRally}; },
       "A rally already exists at this target. Open the alliance list."},
      {"rally-open beside a resolved rally", "rally-open", "g-1",
       [resolved](RallyWorld& w, Rules::BlockFacts&) { w.reply.Rallies = {resolved}; }, std::nullopt},
      {"rally-open on a stronghold beside another alliance's rally", "rally-open", "castle-1",
       [otherAlliance, castle](RallyWorld& w, Rules::BlockFacts& f) {
         w.reply.Rallies = {otherAlliance};
         // Points to the copy of castle captured by the lambda. That copy lives in the case table,
         // so it outlasts the call that reads it.
         f.strategic = &castle;
       },
       std::nullopt},
      {"rally-open on a stronghold beside its own alliance's", "rally-open", "castle-1",
       [otherAlliance, castle](RallyWorld& w, Rules::BlockFacts& f) {
         w.reply.Rallies = {otherAlliance};
         // Moving the rally to the player's own alliance is all that differs from the row above,
         // and it turns a pass into a refusal.
         w.reply.Rallies[0].Alliance = "a-1";
         f.strategic = &castle;
       },
       "A rally already exists at this target. Open the alliance list."},
      {"rally-open, no spawns in the reply", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.World.Frontier.reset(); }, "Waiting for target details."},
      {"rally-open, expired", "rally-open", "g-1", [](RallyWorld&, Rules::BlockFacts& f) { f.now = Now + 600; },
       "Target expired. Search for a new target."},
      {"rally-open, respawned", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.World.Frontier->Spawns[0].BornAt += 1; },
       "Target changed. Select it again on the map."},
      {"rally-open, in combat", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.World.Frontier->Spawns[0].InCombat = true; },
       "Combat is in progress at this Colossal."},
      {"rally-open, ring closed", "rally-open", "g-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.reply.World.TestOpenRings = 0; }, "The ring is closed."},
      {"rally-open at 24 Flux", "rally-open", "g-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 24; },
       "25 Flux required."},
      {"rally-open at 25 Flux", "rally-open", "g-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 25; },
       std::nullopt},
      {"rally-join of another target", "rally-join", "g-1",
       [anyRally](RallyWorld& w, Rules::BlockFacts& f) {
         w.reply.Rallies = {anyRally};
         // The rally is found by its id, but its target g-2 no longer agrees with the g-1 the
         // player selected.
         w.reply.Rallies[0].Target = "g-2";
         f.rallyId = "r-9";
       },
       "Target changed. Select it again on the map."},
      {"rally-join, respawned is not compared", "rally-join", "g-1",
       [anyRally](RallyWorld& w, Rules::BlockFacts& f) {
         // The rally is given the player's alliance, another owner and one participant, so it can
         // be joined. Only then does the check reach the target.
         Core::FrontierRally rally = anyRally;
         rally.Alliance = "a-1";
         rally.Owner = "p-3";
         rally.Orders = {"o-1"};
         rally.Participants.insert_or_assign("p-3", "o-1");
         w.reply.Rallies = {rally};
         // The same shift of BornAt refuses an opening in an earlier row, but here the join must
         // go through.
         w.reply.World.Frontier->Spawns[0].BornAt += 1;
         f.rallyId = "r-9";
       },
       std::nullopt},
      {"rally-join, no spawns in the reply", "rally-join", "g-1",
       [anyRally](RallyWorld& w, Rules::BlockFacts& f) {
         Core::FrontierRally rally = anyRally;
         rally.Alliance = "a-1";
         rally.Owner = "p-3";
         rally.Orders = {"o-1"};
         rally.Participants.insert_or_assign("p-3", "o-1");
         w.reply.Rallies = {rally};
         // The rally can still be joined but the reply has no spawns, so the answer is the join
         // wording, which asks for a refresh, and not the shorter one used for opening.
         w.reply.World.Frontier.reset();
         f.rallyId = "r-9";
       },
       "Waiting for target details; refresh the list."},
      {"gather sends", "gather", "r-1", nullptr, std::nullopt},
      {"gather, gone", "gather", "r-1", [](RallyWorld& w, Rules::BlockFacts&) { w.home.Frontier->Spawns.clear(); },
       "Resource expired. Select a target on the map."},
      {"gather, respawned at the same place", "gather", "r-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.home.Frontier->Spawns[0].BornAt += 60; },
       "Target changed. Select it again on the map."},
      {"gather, occupied", "gather", "r-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.home.Frontier->Spawns[0].Occupant = "f-2"; },
       "Another fleet is gathering this resource."},
      {"gather, depleted", "gather", "r-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.home.Frontier->Spawns[0].Remaining = 0; }, "Resource depleted."},
      {"gather never needs Flux", "gather", "r-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 0; }, std::nullopt},
      {"harvest never needs Flux", "harvest", "field-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 0; },
       std::nullopt},
      {"strategic never needs Flux", "sector-attack", "node-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 0; },
       std::nullopt},
      {"hunt at 10 Flux", "hunt", "c-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 10; }, std::nullopt},
      {"hunt at 9 Flux", "hunt", "c-1", [](RallyWorld&, Rules::BlockFacts& f) { f.flux = 9; }, "10 Flux required."},
      {"hunt, spent", "hunt", "c-1", [](RallyWorld& w, Rules::BlockFacts&) { w.home.Frontier->Spawns[1].Spent = true; },
       "Target expired."},
      {"hunt above the Command Centre", "hunt", "c-1",
       [](RallyWorld& w, Rules::BlockFacts&) { w.home.Frontier->Spawns[1].Level = 7; },
       "Command Centre level is too low."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Facts are taken before the change runs, so the drawn identity records the spawn as it was.
    // The change then plays the part of newer data.
    RallyWorld world;
    Rules::BlockFacts facts = world.Facts(c.operation, c.id);
    // Calling an empty std::function would throw, so rows without a change skip this step.
    if (c.change) c.change(world, facts);
    EXPECT_EQ(Rules::DispatchBlock184(facts, true), c.block);
  }
  RallyWorld turkish;
  Rules::BlockFacts facts = turkish.Facts("hunt", "c-1");
  // The hunt passes its other checks, so zero Flux brings out the price message, here in Turkish
  // with the number placed first.
  facts.flux = 0;
  EXPECT_EQ(Rules::DispatchBlock184(facts, false), "10 Flux gerekiyor.");
}

}  // namespace
}  // namespace QuarnHalvane::UI
