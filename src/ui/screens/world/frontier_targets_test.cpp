/*
 * Checks the frontier markers and their routing on small hand-built documents, with a fixed clock
 * so that expiry, cosmetics and march positions are repeatable. The helpers make colonies,
 * marches, spawns and expeditions with workable defaults, and a test changes just the field it is
 * about. Most tests walk a table of cases and trace the case name, so a failure tells which row
 * broke. Builders are checked through the tags, order and looks of the markers they leave in the
 * list, routing through the slot and key it returns. The last part swaps the HUD hooks for
 * recorders to see what a route really calls.
 */
#include "ui/screens/world/frontier_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_rules.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/screens/world/world_atlas_scene.h"
#include "ui/screens/world/world_creature_art.h"
#include "ui/screens/world/world_march_presentation.h"

namespace QuarnHalvane::UI {
namespace {

using Core::ColonyExpedition;
using Core::FrontierSpawn;
using Core::TestColony;
using Core::TestMarch;
using Core::TestWorldState;
using Marker = FrontierTargets::Marker;
using MarkerRef = FrontierTargets::MarkerRef;
using Slot = FrontierTargetRoute::Slot;

// Every time in the tests is written relative to this value, so a row such as Now - 1 reads as one
// second past expiry.
constexpr int64_t Now = 1'000'000;

// Passing nullopt for the level leaves the building entry out altogether, which is a different
// case from a stored level. An empty alliance likewise leaves the optional unset.
TestColony Colony(std::string id, std::string name, int32_t x, int32_t y, std::optional<int32_t> cc = 5,
                  std::string alliance = "") {
  TestColony colony;
  colony.Id = std::move(id);
  colony.Name = std::move(name);
  colony.X = x;
  colony.Y = y;
  if (!alliance.empty()) colony.Alliance = std::move(alliance);
  if (cc) colony.Buildings.insert_or_assign("CommandCenter", *cc);
  return colony;
}

// The leg runs from ten seconds before Now to ten seconds after, so at Now the march is underway
// and neither end has been reached. The default place (10, 10) is on the map, so a test that
// ignores position is not caught by the map check.
TestMarch March(std::string kind, std::string target, std::string phase, int32_t x = 10, int32_t y = 10) {
  TestMarch march;
  march.Kind = std::move(kind);
  march.Target = std::move(target);
  march.Phase = std::move(phase);
  march.X = x;
  march.Y = y;
  march.StartsAt = Now - 10;
  march.NextAt = Now + 10;
  return march;
}

// Starts out visible, with 600 seconds left and neither spent nor fighting unless a test sets
// that. A resource spawn gets Metal, and tests of other resources overwrite it.
FrontierSpawn Spawn(std::string id, std::string kind, int32_t level, double x = 100, double y = 100) {
  FrontierSpawn spawn;
  spawn.Id = std::move(id);
  spawn.Kind = std::move(kind);
  spawn.Level = level;
  spawn.X = x;
  spawn.Y = y;
  spawn.ExpiresAt = Now + 600;
  if (spawn.Kind == "resource") spawn.Resource = "Metal";
  return spawn;
}

// Always sets a carrier. Whether that carrier is drawn depends on the march the caller gave it
// beforehand.
ColonyExpedition Expedition(std::string owner, std::string order, int32_t slot, TestColony carrier) {
  ColonyExpedition expedition;
  expedition.Owner = std::move(owner);
  expedition.Order.Id = std::move(order);
  expedition.Order.Slot = slot;
  expedition.Carrier = std::move(carrier);
  return expedition;
}

// Keeps a pointer to the state, so the state must be a named object that outlives the builder
// call.
FrontierMarkerSource Source(const TestWorldState& state, std::string home = "p1", bool english = true) {
  FrontierMarkerSource source;
  source.state = &state;
  source.homeColonyId = std::move(home);
  source.english = english;
  // The fraction proves the rounding: the builders must treat 1000000.75 as second 1000000, or
  // limits placed exactly on Now would be tested at the wrong moment.
  source.clock = [] { return static_cast<double>(Now) + 0.75; };
  source.resourceTitle = [english](std::string_view id) -> std::string {
    if (id == "Water") return english ? "Water" : "Su";
    if (id == "EnergyCrystal") return english ? "Crystal" : "Kristal";
    // Metal and Ionex have no title here and come back as their id.
    return std::string(id);
  };
  return source;
}

// The raw pointer is owned by the list, so it goes stale once the list is rebuilt or cleared. Null
// entries are tolerated, and the first match is returned.
const Marker* FindTag(const std::vector<MarkerRef>& markers, std::string_view tag) {
  for (const MarkerRef& marker : markers)
    if (marker && marker->Tag == tag) return marker.get();
  return nullptr;
}

// Keeps the list order, so comparing the result with an expected vector checks order, duplicates
// and surplus markers in one go.
std::vector<std::string> Tags(const std::vector<MarkerRef>& markers) {
  std::vector<std::string> tags;
  for (const MarkerRef& marker : markers) tags.push_back(marker->Tag);
  return tags;
}

// Runs the rule on one spawn with at most one march in the world, so a row's result can be traced
// to a single condition.
TEST(FrontierTargetsTest, VisibilityFollowsExpiryCombatAndTheProtectingHunt) {
  struct Case {
    const char* what;
    std::string kind;
    int64_t expiresAt;
    bool inCombat, spent;
    std::optional<std::string> searchOwner;
    std::optional<TestMarch> colonyMarch;
    std::optional<TestMarch> carrierMarch;
    bool expeditionComplete;
    bool visible;
  };
  // Spawn and marches share this id. The row about another spawn uses an id ending in 8 to break
  // the link.
  const std::string id = "frontier-creature-7";
  // The first rows fix the borders: expiry one second ahead is visible, expiry at Now is not,
  // combat outlasts expiry, and spent beats combat. The later rows stand one second past expiry,
  // where the protecting hunt alone can decide; each refusal changes one part of it, such as
  // phase, target, march kind, search owner or spawn kind.
  const Case cases[] = {
      {"before its expiry", "creature", Now + 1, false, false, {}, {}, {}, false, true},
      {"at its expiry", "creature", Now, false, false, {}, {}, {}, false, false},
      {"in combat past its expiry", "creature", Now - 500, true, false, {}, {}, {}, false, true},
      {"a spent spawn even in combat", "creature", Now + 100, true, true, {}, {}, {}, false, false},
      {"a searched creature past expiry alone", "creature", Now - 1, false, false, "p1", {}, {}, false, false},
      {"protected by an outbound hunt",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       March("frontier-hunt", id, "outbound"),
       {},
       false,
       true},
      {"protected by a hunt in combat",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       March("frontier-hunt", id, "combat"),
       {},
       false,
       true},
      {"protected by a defending hunt",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       March("frontier-hunt", id, "defending"),
       {},
       false,
       true},
      {"not by a returning hunt",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       March("frontier-hunt", id, "returning"),
       {},
       false,
       false},
      {"not by a hunt of another spawn",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       March("frontier-hunt", "frontier-creature-8", "outbound"),
       {},
       false,
       false},
      {"not by another kind of march",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       March("attack", id, "outbound"),
       {},
       false,
       false},
      {"not without a search owner",
       "creature",
       Now - 1,
       false,
       false,
       {},
       March("frontier-hunt", id, "outbound"),
       {},
       false,
       false},
      {"not with a blank search owner",
       "creature",
       Now - 1,
       false,
       false,
       "",
       March("frontier-hunt", id, "outbound"),
       {},
       false,
       false},
      {"protected by a linked carrier",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       {},
       March("frontier-hunt", id, "outbound"),
       false,
       true},
      {"not by a completed expedition",
       "creature",
       Now - 1,
       false,
       false,
       "p1",
       {},
       March("frontier-hunt", id, "outbound"),
       true,
       false},
      {"a colossal is never protected",
       "colossal",
       Now - 1,
       false,
       false,
       "p1",
       March("frontier-hunt", id, "outbound"),
       {},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorldState state;
    FrontierSpawn spawn = Spawn(id, c.kind, 3);
    spawn.ExpiresAt = c.expiresAt;
    spawn.InCombat = c.inCombat;
    spawn.Spent = c.spent;
    spawn.SearchOwner208 = c.searchOwner;
    // The hunter colony is present in every row, with or without a march, so the mere existence of
    // a colony is shown not to protect anything.
    TestColony hunter = Colony("p1", "Hunter", 5, 5);
    hunter.March = c.colonyMarch;
    state.Colonies.push_back(hunter);
    // The carrier is built just for rows that need it; in those rows the colony itself has no
    // march, so protection can come from the expedition alone.
    if (c.carrierMarch) {
      TestColony carrier = Colony("p1:order", "Hunter", 5, 5);
      carrier.March = c.carrierMarch;
      ColonyExpedition expedition = Expedition("p1", "order", 0, carrier);
      expedition.Complete = c.expeditionComplete;
      state.Expeditions.push_back(expedition);
    }
    EXPECT_EQ(FrontierTargets::FrontierTargetVisible208(state, &spawn, Now), c.visible);
  }
  // A null spawn must give false and not be dereferenced.
  EXPECT_FALSE(FrontierTargets::FrontierTargetVisible208(TestWorldState{}, nullptr, Now));
}

// The four spawns bracket the level limit: creatures of level 1, 4 and 5, plus a colossal of level
// 30 that the limit must not touch.
TEST(FrontierTargetsTest, SpawnMarkersFilterCreaturesByTheCommandCentre) {
  struct Case {
    const char* what;
    std::optional<int32_t> playerCc;
    bool playerPresent;
    std::vector<std::string> shown;
  };
  // With a centre of level 4 the level 5 creature goes missing while the level 4 one stays, which
  // shows the limit is inclusive. In the last row the level 9 is never used, because the colony
  // holding it is not added.
  const Case cases[] = {
      {"a creature above the player's centre is hidden",
       4,
       true,
       {"frontier-creature-low", "frontier-creature-at", "frontier-colossal-high"}},
      {"a higher centre shows it",
       9,
       true,
       {"frontier-creature-low", "frontier-creature-at", "frontier-creature-high", "frontier-colossal-high"}},
      {"without a CommandCenter entry the level is 1",
       std::nullopt,
       true,
       {"frontier-creature-low", "frontier-colossal-high"}},
      {"without the player's colony the level is 1", 9, false, {"frontier-creature-low", "frontier-colossal-high"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorldState state;
    // The frontier part has to exist, because the refresh returns at once without it and each row
    // would see an empty list.
    state.Frontier.emplace();
    if (c.playerPresent) state.Colonies.push_back(Colony("p1", "Me", 10, 10, c.playerCc));
    state.Frontier->Spawns = {
        Spawn("frontier-creature-low", "creature", 1), Spawn("frontier-creature-at", "creature", 4),
        Spawn("frontier-creature-high", "creature", 5), Spawn("frontier-colossal-high", "colossal", 30)};
    std::vector<MarkerRef> markers;
    FrontierTargets::RefreshFrontierSpawns(markers, Source(state));
    // Compares the whole list, so the spawns must also come out in document order.
    EXPECT_EQ(Tags(markers), c.shown);
  }
}

// Checks both languages against one table, since name is the one column that may change with the
// language.
TEST(FrontierTargetsTest, SpawnAndHarvestMarkersCarryTheirLook) {
  TestWorldState state;
  state.Frontier.emplace();
  // Level 20 lies above the level 7 creature below, so the level limit hides nothing in this test.
  state.Colonies.push_back(Colony("p1", "Me", 10, 10, 20));
  // Uneven fractions that float holds exactly, so a swap of the axes or a rounding to whole cells
  // would show in the position checks.
  FrontierSpawn water = Spawn("frontier-resource-1", "resource", 3, 12.5, 40.25);
  water.Resource = "Water";
  FrontierSpawn metal = Spawn("frontier-resource-2", "resource", 2);
  FrontierSpawn crystal = Spawn("frontier-resource-3", "resource", 2);
  crystal.Resource = "EnergyCrystal";
  FrontierSpawn ionex = Spawn("frontier-resource-4", "resource", 2);
  ionex.Resource = "Ionex";
  FrontierSpawn encounter = Spawn("frontier-resource-5", "resource", 2);
  // Differs from the other resource spawns in this flag, which alone must keep it off the map.
  encounter.ResourceEncounter208 = true;
  state.Frontier->Spawns = {water,
                            metal,
                            crystal,
                            ionex,
                            encounter,
                            Spawn("frontier-creature-9", "creature", 7),
                            Spawn("frontier-colossal-2", "colossal", 12)};
  Core::HarvestMarker active;
  active.Id = "harvest:a";
  active.Resource = "Water";
  active.Level = 4;
  active.X = 300;
  active.Y = 301;
  // Copied after the place and level are set, so the two fields differ in id, resource and the
  // paused flag.
  Core::HarvestMarker paused = active;
  paused.Id = "harvest:b";
  paused.Resource = "Metal";
  paused.Paused = true;
  state.HarvestFields = {active, paused};

  struct Case {
    const char* tag;
    const char* kind;
    const char* english;
    const char* turkish;
    const char* model;
    int32_t sprite;
    float size;
    Engine::Color colour;
  };
  // These strings must outlive the table, which stores pointers into them. Asking the art class
  // for the key keeps the test free of its model names; what is checked is that kind and level are
  // passed on correctly.
  const std::string creatureModel(WorldCreatureArt::ModelKey(false, 7));
  const std::string colossalModel(WorldCreatureArt::ModelKey(true, 12));
  // The Water rows show that a spawn and a harvest field share a model but differ in sprite: 5 for
  // the spawn, 6 for the field. Paused changes the colour alone.
  const Case cases[] = {
      {"frontier-resource-1", "resource", "Water", "Su", "WaterCamp", 5, 2.5f, {0.61f, 0.92f, 1, 1}},
      {"frontier-resource-2",
       "resource",
       "Metal Gathering Site",
       "Metal Toplama Alanı",
       "MetalCamp",
       6,
       2.5f,
       {1, 1, 1, 1}},
      {"frontier-resource-3", "resource", "Crystal", "Kristal", "CrystalCamp", 6, 2.5f, {0.86f, 0.69f, 1, 1}},
      {"frontier-resource-4", "resource", "Ionex", "Ionex", "IonexCamp", 5, 2.5f, {0.56f, 1, 0.94f, 1}},
      {"frontier-creature-9", "npc", "Creature", "Yaratık", creatureModel.c_str(), 15, 3, {1, 0.73f, 0.48f, 1}},
      {"frontier-colossal-2", "npc", "Colossal", "Colossal", colossalModel.c_str(), 15, 5, {1, 0.73f, 0.48f, 1}},
      {"harvest:a",
       "resource",
       "Alliance Harvest · Water",
       "Birlik Hasadı · Su",
       "WaterCamp",
       6,
       5,
       {0.5f, 1, 0.85f, 1}},
      {"harvest:b",
       "resource",
       "Alliance Harvest · Metal",
       "Birlik Hasadı · Metal",
       "MetalCamp",
       6,
       5,
       {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const bool english : {true, false}) {
    std::vector<MarkerRef> markers;
    FrontierTargets::RefreshFrontierSpawns(markers, Source(state, "p1", english));
    EXPECT_EQ(FindTag(markers, "frontier-resource-5"), nullptr) << "a resource encounter has no marker";
    // Seven spawns less the encounter, plus two harvest fields, make the eight rows. The count
    // catches an extra marker that the lookups by tag would miss.
    EXPECT_EQ(markers.size(), std::size(cases));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tag);
      const Marker* marker = FindTag(markers, c.tag);
      // Has to be an ASSERT, because the lines after it read through the pointer.
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->Kind, c.kind);
      EXPECT_EQ(marker->Name, english ? c.english : c.turkish);
      EXPECT_EQ(marker->ModelKey, c.model);
      EXPECT_EQ(marker->SpriteIndex, c.sprite);
      EXPECT_FLOAT_EQ(marker->WorldSize, c.size);
      EXPECT_EQ(marker->Color, c.colour);
    }
  }
  std::vector<MarkerRef> markers;
  FrontierTargets::RefreshFrontierSpawns(markers, Source(state));
  const Marker* water2 = FindTag(markers, "frontier-resource-1");
  // Level and place do not depend on the language, so one further build is enough for them.
  EXPECT_EQ(water2->Level, 3);
  EXPECT_FLOAT_EQ(water2->Position.x, 12.5f);
  EXPECT_FLOAT_EQ(water2->Position.y, 40.25f);
  EXPECT_EQ(FindTag(markers, "harvest:a")->Level, 4);
}

// Starts from a list that holds one foreign marker and two leftovers of this family, neither of
// which matches an entry in the document.
TEST(FrontierTargetsTest, SpawnRebuildReplacesItsOwnFamilyOnly) {
  TestWorldState state;
  state.Frontier.emplace();
  state.Frontier->Spawns = {Spawn("frontier-resource-1", "resource", 1)};
  std::vector<MarkerRef> markers;
  auto colony = std::make_shared<Marker>();
  colony->Kind = "test-player";
  colony->Tag = "colony:p1";
  auto stale = std::make_shared<Marker>();
  // No kind is set on the leftovers, so they can be recognised by tag prefix alone.
  stale->Tag = "frontier-creature-gone";
  auto staleField = std::make_shared<Marker>();
  staleField->Tag = "harvest:gone";
  markers = {colony, stale, staleField};
  FrontierTargets::RefreshFrontierSpawns(markers, Source(state));
  // The second call must change nothing. A builder that appended without erasing first would leave
  // "frontier-resource-1" twice.
  FrontierTargets::RefreshFrontierSpawns(markers, Source(state));
  EXPECT_EQ(Tags(markers), (std::vector<std::string>{"colony:p1", "frontier-resource-1"}));

  // Without a frontier state nothing is touched.
  TestWorldState bare;
  FrontierTargets::RefreshFrontierSpawns(markers, Source(bare));
  // The state is empty and still both markers remain: a missing frontier part means no news, not
  // an empty frontier.
  EXPECT_EQ(markers.size(), 2u);
}

// Uses entries just inside and just outside the border on both axes, in both builders that log
// skips.
TEST(FrontierTargetsTest, EntriesOffTheMapAreSkippedWithOneLogLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TestWorldState state;
  state.Frontier.emplace();
  // The first spawn sits on the inclusive corner (999, 0) and must survive. NaN, infinity, 1000
  // and -0.5 are the four that must go.
  state.Frontier->Spawns = {
      Spawn("frontier-resource-ok", "resource", 1, 999, 0), Spawn("frontier-resource-nan", "resource", 1, nan, 5),
      Spawn("frontier-resource-inf", "resource", 1, 5, inf), Spawn("frontier-resource-far", "resource", 1, 1000, 5),
      Spawn("frontier-resource-neg", "resource", 1, -0.5, 5)};
  Core::HarvestMarker field;
  // A field outside the map is counted together with the spawns, which brings the total to 5.
  field.Id = "harvest:far";
  field.X = 1200;
  state.HarvestFields = {field};
  // The first colony stands at (0, 999) and stays; -1 and 1000 are each one step too far.
  state.Colonies = {Colony("p1", "Me", 0, 999), Colony("p2", "Far", -1, 10), Colony("p3", "Far", 10, 1000)};

  // Must be alive before the first build, since it counts what is logged while it exists.
  Engine::LogCapture log;
  std::vector<MarkerRef> markers;
  FrontierTargets::RefreshFrontierSpawns(markers, Source(state));
  EXPECT_EQ(Tags(markers), (std::vector<std::string>{"frontier-resource-ok"}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "5 spawns or harvest fields"), 1);

  markers.clear();
  FrontierTargets::AddHomeMarkers(markers, Source(state));
  EXPECT_EQ(Tags(markers), (std::vector<std::string>{"colony:p1"}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "2 colonies or marches"), 1);
  // The total over both builds shows that each wrote a single line, with nothing logged per entry.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
}

// Sets four colonies against the viewer p1: itself, a fellow alliance member, a rival and a bot.
TEST(FrontierTargetsTest, ColonyMarkersByRelationWithTheirLabels) {
  TestWorldState state;
  // The friend has no CommandCenter entry and must show level 1. The alliance "a2" is set on the
  // rival but has no name in the table below.
  state.Colonies = {Colony("p1", "Me", 100, 200, 12, "a1"), Colony("p2", "Friend", 110, 210, std::nullopt, "a1"),
                    Colony("p3", "Rival", 120, 220, 3, "a2"), Colony("bot-1", "Drone", 130, 230, 2)};
  state.Colonies[3].IsBot = true;
  Core::PublicAppearance look;
  // An appearance is two maps: the slot leads to an item, and the item leads to its expiry. Both
  // are needed for the cosmetic to count as active.
  look.Equipped.insert_or_assign("Centre", "gold-hub");
  look.Expires.insert_or_assign("gold-hub", Now + 60);
  state.Appearances.insert_or_assign("p2", look);
  Core::PublicAppearance lapsed;
  lapsed.Equipped.insert_or_assign("Centre", "old-hub");
  // Expires exactly at Now and must already count as lapsed, the same border rule as for spawns.
  lapsed.Expires.insert_or_assign("old-hub", Now);
  state.Appearances.insert_or_assign("p3", lapsed);
  const WorldMarkerIdentity177::AllianceNames names = {{"a1", "Wardens"}};

  FrontierMarkerSource source = Source(state);
  // The source holds a pointer, so the name table must stay alive until the build is done.
  source.allianceNames = &names;
  std::vector<MarkerRef> markers;
  FrontierTargets::AddHomeMarkers(markers, source);

  struct Case {
    const char* tag;
    const char* kind;
    int32_t id;
    const char* name;
    const char* alliance;
    int32_t level;
    WorldMarkerRelation177 relation;
    bool centre;
  };
  // The ids follow the order of the colonies in the document. The rival's label has no brackets
  // because its alliance could not be named, and the bot differs from other colonies in kind while
  // keeping the "colony:" tag.
  const Case cases[] = {
      {"colony:p1", "test-player", 0, "Me [Wardens]", "Wardens", 12, WorldMarkerRelation177::Own, false},
      {"colony:p2", "test-player", 1, "Friend [Wardens]", "Wardens", 1, WorldMarkerRelation177::Alliance, true},
      {"colony:p3", "test-player", 2, "Rival", "", 3, WorldMarkerRelation177::Other, false},
      {"colony:bot-1", "bot", 3, "Drone", "", 2, WorldMarkerRelation177::Other, false},
  };
  ASSERT_EQ(markers.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const Marker* marker = FindTag(markers, c.tag);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Kind, c.kind);
    EXPECT_EQ(marker->Id, c.id);
    EXPECT_EQ(marker->Name, c.name);
    EXPECT_EQ(marker->AllianceName205, c.alliance);
    EXPECT_EQ(marker->Level, c.level);
    EXPECT_EQ(marker->Relation177, c.relation);
    EXPECT_EQ(marker->Color, WorldMarkerIdentity177::ColorFor(c.relation));
    EXPECT_EQ(marker->CosmeticCentre, c.centre);
    EXPECT_EQ(marker->SpriteIndex, 3);
    EXPECT_FLOAT_EQ(marker->WorldSize, 4);
  }
  EXPECT_EQ(FindTag(markers, "colony:p2")->PlayerName205, "Friend");
  EXPECT_FLOAT_EQ(FindTag(markers, "colony:p3")->Position.x, 120);
  EXPECT_FLOAT_EQ(FindTag(markers, "colony:p3")->Position.y, 220);
}

// Covers a march kept on a colony and marches kept on expeditions, since both end up as
// "test-fleet" markers but are built by separate loops.
TEST(FrontierTargetsTest, MarchAndExpeditionMarkers) {
  TestWorldState state;
  state.Colonies = {Colony("p1", "Me", 100, 100), Colony("p2", "Other", 300, 300)};
  state.Colonies[0].March = March("frontier-hunt", "frontier-creature-1", "outbound", 120, 100);
  Core::PublicAppearance trail;
  trail.Equipped.insert_or_assign("March", "comet");
  // One second beyond Now is enough for the trail to be active.
  trail.Expires.insert_or_assign("comet", Now + 1);
  state.Appearances.insert_or_assign("p1", trail);

  TestColony ownCarrier = Colony("p1:o1", "Me", 100, 100);
  ownCarrier.March = March("gather", "frontier-resource-1", "gathering", 150, 100);
  TestColony foreignCarrier = Colony("p2:o2", "Other", 300, 300);
  foreignCarrier.March = March("gather", "frontier-resource-2", "returning", 310, 300);
  // The owner "gone" has no colony in the document, so this carrier exercises the path where the
  // owner is not found.
  TestColony ghostCarrier = Colony("gone:o3", "Ghost", 400, 400);
  ghostCarrier.March = March("attack", "x", "outbound", 410, 400);
  TestColony doneCarrier = Colony("p1:o4", "Me", 100, 100);
  doneCarrier.March = March("gather", "x", "returning");
  // Has no march, so the expedition is open but there is nothing to draw.
  TestColony idleCarrier = Colony("p1:o5", "Me", 100, 100);
  // The third argument is the slot, counted from 0, and the captions below show it plus one: slots
  // 1, 0 and 4 become fleets 2, 1 and 5.
  state.Expeditions = {Expedition("p1", "o1", 1, ownCarrier), Expedition("p2", "o2", 0, foreignCarrier),
                       Expedition("gone", "o3", 4, ghostCarrier), Expedition("p1", "o4", 2, doneCarrier),
                       Expedition("p1", "o5", 3, idleCarrier)};
  // Index 3 is the expedition "o4". Its carrier does have a march, so the flag alone must hide it.
  state.Expeditions[3].Complete = true;

  std::vector<MarkerRef> markers;
  FrontierTargets::AddHomeMarkers(markers, Source(state));
  // Fixes the order of the list: a colony is followed at once by its own march, and the
  // expeditions come after the last colony. The finished "o4" and the idle "o5" are absent.
  EXPECT_EQ(Tags(markers), (std::vector<std::string>{"colony:p1", "home-fleet:p1", "colony:p2", "linked:o1",
                                                     "linked:o2", "linked:o3"}));

  const Marker* home = FindTag(markers, "home-fleet:p1");
  EXPECT_EQ(home->Kind, "test-fleet");
  EXPECT_EQ(home->Id, 0);
  EXPECT_EQ(home->Name, "Me · Travelling to attack");
  // The checks that follow read through this pointer, so the test stops here when it is null.
  ASSERT_NE(home->March, nullptr);
  EXPECT_TRUE(home->March->Own);
  EXPECT_EQ(home->March->Caption, "Travelling to attack");
  EXPECT_TRUE(home->CosmeticTrail);
  EXPECT_EQ(home->Relation177, WorldMarkerRelation177::Own);
  // Halfway along the leg on the shared-world clock.
  EXPECT_NEAR(home->Position.x, home->March->Position().x, 1e-3);
  // The bounds are the middles of the cells at 100 and 120, home and march, so the marker must lie
  // strictly between the two ends and not on either.
  EXPECT_GT(home->Position.x, 100.5f);
  EXPECT_LT(home->Position.x, 120.5f);

  struct Case {
    const char* tag;
    int32_t id;
    const char* name;
    const char* caption;
    WorldMarkerRelation177 relation;
    bool own;
  };
  // The marker's name starts with the carrier's name, while the caption leaves it out. In the last
  // row the missing owner gives id -1 and the relation Other, yet the marker is still drawn.
  const Case cases[] = {
      {"linked:o1", 0, "Me · Fleet 2 · Gathering resources", "Fleet 2 · Gathering resources",
       WorldMarkerRelation177::Own, true},
      {"linked:o2", 1, "Other · Fleet 1 · Returning", "Fleet 1 · Returning", WorldMarkerRelation177::Other, false},
      {"linked:o3", -1, "Ghost · Fleet 5 · Travelling to attack", "Fleet 5 · Travelling to attack",
       WorldMarkerRelation177::Other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const Marker* marker = FindTag(markers, c.tag);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Kind, "test-fleet");
    EXPECT_EQ(marker->Id, c.id);
    EXPECT_EQ(marker->Name, c.name);
    ASSERT_NE(marker->March, nullptr);
    EXPECT_EQ(marker->March->Caption, c.caption);
    EXPECT_EQ(marker->March->Own, c.own);
    EXPECT_EQ(marker->Relation177, c.relation);
  }

  // A second build replaces the family instead of adding to it, and keeps the other families.
  auto site = std::make_shared<Marker>();
  site->Kind = "site";
  site->Tag = "settlement-1";
  // Appended last on purpose: the checks after the rebuild depend on where it ends up.
  markers.push_back(site);
  FrontierTargets::AddHomeMarkers(markers, Source(state));
  // Six rebuilt markers plus the site. Building without erasing first would give thirteen.
  EXPECT_EQ(markers.size(), 7u);
  // The site was at the end and is now at the front, because the old fleet and colony markers
  // before it were erased and the new ones were appended after it.
  EXPECT_EQ(markers.front()->Tag, "settlement-1");
}

// The word for a fleet is chosen in two places, once for the name and once for the caption, so
// both are checked.
TEST(FrontierTargetsTest, TurkishCaptionsOfFleets) {
  TestWorldState state;
  TestColony carrier = Colony("p1:o1", "Ben", 100, 100);
  carrier.March = March("gather", "x", "gathering");
  state.Colonies = {Colony("p1", "Ben", 100, 100)};
  state.Expeditions = {Expedition("p1", "o1", 0, carrier)};
  std::vector<MarkerRef> markers;
  FrontierTargets::AddHomeMarkers(markers, Source(state, "p1", false));
  const Marker* marker = FindTag(markers, "linked:o1");
  ASSERT_NE(marker, nullptr);
  // Slot 0 reads as fleet 1 in Turkish just as in English.
  EXPECT_EQ(marker->Name, "Ben · Filo 1 · Kaynak topluyor");
  EXPECT_EQ(marker->March->Caption, "Filo 1 · Kaynak topluyor");
}

// The rows follow the order in which the rules are tried: phases first, then kinds, then the
// fallback.
TEST(FrontierTargetsTest, MissionCaptions) {
  struct Case {
    std::optional<std::string> kind, phase;
    const char* english;
    const char* turkish;
  };
  // The first three rows are all attacks, and the phase decides their text. "outbound" is not a
  // listed phase, so in those rows the kind decides; the last row has neither and must still give
  // a caption.
  const Case cases[] = {
      {"attack", "returning", "Returning", "Dönüş"},
      {"attack", "garrison", "Garrisoned", "Garnizonda"},
      {"attack", "building", "Supporting HQ construction", "HQ inşa desteği"},
      {"harvest", "harvest-wait", "Waiting to harvest", "Hasat sırası bekliyor"},
      {"frontier-rally", "rally-wait", "Rally forming", "Rally hazırlanıyor"},
      {"frontier-rally", "rally-arrived", "Waiting for rally", "Rally bekleniyor"},
      {"gather", "gathering", "Gathering resources", "Kaynak topluyor"},
      {"frontier-hunt", "combat", "In combat", "Çatışmada"},
      {"frontier-hunt", "defending", "In combat", "Çatışmada"},
      {"frontier-strategic", "outbound", "Travelling to alliance mission", "Birlik görevine gidiyor"},
      {"attack", "outbound", "Travelling to attack", "Saldırı yolunda"},
      {"frontier-hunt", "outbound", "Travelling to attack", "Saldırı yolunda"},
      {"frontier-rally", "outbound", "Travelling to attack", "Saldırı yolunda"},
      {"gather", "outbound", "Travelling to resource", "Kaynağa gidiyor"},
      {std::nullopt, std::nullopt, "Travelling to resource", "Kaynağa gidiyor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    TestMarch march;
    march.Kind = c.kind;
    march.Phase = c.phase;
    EXPECT_EQ(FrontierTargets::HomeMission(&march, true), c.english);
    EXPECT_EQ(FrontierTargets::HomeMission(&march, false), c.turkish);
  }
  // No march at all is not the same as a march without kind and phase: it reads as ready and not
  // as travelling.
  EXPECT_EQ(FrontierTargets::HomeMission(nullptr, true), "Ready");
  EXPECT_EQ(FrontierTargets::HomeMission(nullptr, false), "Hazır");
}

// Gives every site the same place and footprint, so the tests can use one set of expected numbers
// for all kinds. The place has fractions that float holds exactly.
Frontier::FrontierSite Site(std::string id, std::string kind,
                            Frontier::NodeClass nodeClass = Frontier::NodeClass::Archive) {
  Frontier::FrontierSite site;
  site.Id = std::move(id);
  site.Kind = std::move(kind);
  site.X = 250.5;
  site.Y = 750.25;
  site.Footprint = 7;
  site.Class = nodeClass;
  return site;
}

// Holds one site of every kind the marker builder names, plus a root reserve that it must leave
// out.
TEST(FrontierTargetsTest, SiteMarkersByKind) {
  const Frontier::FrontierLayout layout(
      {Site("c", "centre"), Site("k", "castle"), Site("s", "signal"), Site("h", "hq-site"), Site("t", "settlement"),
       Site("g", "gun", Frontier::NodeClass::Vector), Site("n", "node", Frontier::NodeClass::Fabrication),
       Site("r", "root-reserve")});
  struct Case {
    const char* tag;
    const char* kind;
    std::string english, turkish;
    const char* model;
    int32_t sprite;
  };
  // Class sprites are the class value plus 4: 3 for Vector gives 7, and 4 for Fabrication gives 8.
  // An empty model means the builder set none. The kind column shows the two renamed kinds,
  // "fortress" and "site".
  const Case cases[] = {
      {"c", "centre", "Centre Fortress", "Merkez Kale", "", 0},
      {"k", "fortress", "Fortress", "Kale", "", 1},
      {"s", "signal", "Signal Tower", "Sinyal Kulesi", "", 2},
      {"h", "hq-site", "HQ founding site", "HQ kuruluş alanı", "Site", 3},
      {"t", "site", "Colony site", "Sömürge yuvası", "", 11},
      {"g", "gun", "Heavy Cannon", "Ağır Top", "HeavyCannon", 7},
      {"n", "node", std::string(Frontier::FrontierRules::NodeTitle(Frontier::NodeClass::Fabrication, true)) + " Node",
       std::string(Frontier::FrontierRules::NodeTitle(Frontier::NodeClass::Fabrication, false)) + " Düğümü",
       "NodeFabrication", 8},
  };
  for (const bool english : {true, false}) {
    const std::vector<MarkerRef> markers = FrontierTargets::SiteMarkers(layout, english);
    EXPECT_EQ(FindTag(markers, "r"), nullptr) << "a root reserve has no marker";
    // Seven rows for eight sites, the reserve being the one left out.
    ASSERT_EQ(markers.size(), std::size(cases));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tag);
      const Marker* marker = FindTag(markers, c.tag);
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->Kind, c.kind);
      EXPECT_EQ(marker->Name, english ? c.english : c.turkish);
      EXPECT_EQ(marker->ModelKey, c.model);
      EXPECT_EQ(marker->SpriteIndex, c.sprite);
      // The footprint of 7 becomes the size of the marker on the map.
      EXPECT_FLOAT_EQ(marker->WorldSize, 7);
      EXPECT_FLOAT_EQ(marker->Position.x, 250.5f);
      EXPECT_FLOAT_EQ(marker->Position.y, 750.25f);
      EXPECT_EQ(marker->Color, FrontierTargets::Gold);
    }
  }
  // The built layout yields a marker for every site but the reserves.
  const Frontier::FrontierLayout& shared = Frontier::FrontierLayout::Shared();
  const auto reserves = std::count_if(shared.Sites().begin(), shared.Sites().end(),
                                      [](const Frontier::FrontierSite& site) { return site.Kind == "root-reserve"; });
  // Compares counts and names no sites, so the real layout can change without breaking this check.
  EXPECT_EQ(FrontierTargets::SiteMarkers(shared, true).size(), shared.Sites().size() - static_cast<size_t>(reserves));
}

// Each row gives a marker just its kind and tag, the two fields routing reads.
TEST(FrontierTargetsTest, RoutingATappedMarker) {
  // Has one site of every kind and a single centre, so the place a gun leads to is not in doubt.
  const Frontier::FrontierLayout layout({Site("centre-0", "centre"), Site("castle-1", "castle"),
                                         Site("signal-1", "signal"), Site("hq-1", "hq-site"), Site("node-1", "node"),
                                         Site("gun-1", "gun"), Site("colony-site-1", "settlement"),
                                         Site("reserve-1", "root-reserve")});
  TestWorldState state;
  state.Colonies = {Colony("p1", "Me", 1, 1), Colony("p2", "Other", 2, 2)};
  TestColony carrier = Colony("x", "x", 1, 1);
  carrier.March = March("gather", "x", "outbound");
  // Both expeditions use the same carrier, so their owner is what tells "mine" from "theirs".
  state.Expeditions = {Expedition("p1", "mine", 0, carrier), Expedition("p2", "theirs", 0, carrier)};
  Core::HarvestMarker field;
  field.Id = "harvest:f1";
  state.HarvestFields = {field};

  struct Case {
    const char* what;
    const char* kind;
    const char* tag;
    std::string home;
    FrontierTargetRoute route;
  };
  // Overlapping families are tried on purpose. A harvest tag that is no longer listed goes nowhere
  // although its kind is "resource", and a linked expedition that is not the viewer's falls back
  // to a plain world target. Note that the castle's marker has the kind "fortress", yet its route
  // is found through the layout by tag.
  const Case cases[] = {
      {"debris by kind, whatever its tag",
       "debris",
       "salvage:1:2:3:4:5",
       "p1",
       {Slot::SalvageDispatch, "salvage:1:2:3:4:5"}},
      {"an unknown debris key still opens the card",
       "debris",
       "salvage:gone",
       "p1",
       {Slot::SalvageDispatch, "salvage:gone"}},
      {"a harvest field of the document", "resource", "harvest:f1", "p1", {Slot::HarvestMarker, "harvest:f1"}},
      {"a harvest field no longer listed", "resource", "harvest:f2", "p1", {}},
      {"PvP", "pvp", "pvp:7", "p1", {Slot::PvpMissions, "pvp:7"}},
      {"the player's own linked expedition", "test-fleet", "linked:mine", "p1", {Slot::LinkedMissions, "linked:mine"}},
      {"another player's linked expedition", "test-fleet", "linked:theirs", "p1", {Slot::WorldTarget, "linked:theirs"}},
      {"a linked expedition while signed out", "test-fleet", "linked:mine", "", {Slot::WorldTarget, "linked:mine"}},
      {"a colony", "test-player", "colony:p2", "p1", {Slot::WorldTarget, "colony:p2"}},
      {"a bot", "bot", "colony:b1", "p1", {Slot::WorldTarget, "colony:b1"}},
      {"a colony's march", "test-fleet", "home-fleet:p2", "p1", {Slot::WorldTarget, "home-fleet:p2"}},
      {"a spawn", "npc", "frontier-creature-3", "p1", {Slot::FrontierSpawn, "frontier-creature-3"}},
      {"a resource spawn", "resource", "frontier-resource-3", "p1", {Slot::FrontierSpawn, "frontier-resource-3"}},
      {"a gun leads to the centre", "gun", "gun-1", "p1", {Slot::StrategicSite, "centre-0"}},
      {"the centre", "centre", "centre-0", "p1", {Slot::StrategicSite, "centre-0"}},
      {"a castle", "fortress", "castle-1", "p1", {Slot::StrategicSite, "castle-1"}},
      {"a signal tower", "signal", "signal-1", "p1", {Slot::StrategicSite, "signal-1"}},
      {"an HQ site", "hq-site", "hq-1", "p1", {Slot::StrategicSite, "hq-1"}},
      {"a node", "node", "node-1", "p1", {Slot::StrategicSite, "node-1"}},
      {"a colony site", "site", "colony-site-1", "p1", {Slot::SettlementSite, "colony-site-1"}},
      {"a reserve leads nowhere", "root-reserve", "reserve-1", "p1", {}},
      {"an unknown site does nothing", "site", "nowhere", "p1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Marker marker;
    marker.Kind = c.kind;
    marker.Tag = c.tag;
    // Compares slot and key together, so the right screen with the wrong key fails as well.
    EXPECT_EQ(FrontierTargets::Route(marker, &state, c.home, layout), c.route);
  }
  Marker field2;
  field2.Kind = "resource";
  field2.Tag = "harvest:f1";
  // The same tag opened the field with a document present, so the null document alone makes the
  // difference.
  EXPECT_EQ(FrontierTargets::Route(field2, nullptr, "p1", layout), FrontierTargetRoute{}) << "no document";
  const Frontier::FrontierLayout noCentre({Site("gun-1", "gun")});
  Marker gun;
  gun.Kind = "gun";
  gun.Tag = "gun-1";
  // A gun without a centre to stand for it must give an empty route and not a route to the gun
  // itself.
  EXPECT_EQ(FrontierTargets::Route(gun, &state, "p1", noCentre), FrontierTargetRoute{});
}

// Runs on a real view, because the lift is a screen distance that the stage has to convert.
TEST(FrontierTargetsTest, AimingLiftsTheTargetAboveTheCardOnTheStage) {
  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform& rect = ui.AddSized("WorldMap", {390, 844});
  auto* view = rect.GetGameObject().AddComponent<WorldAtlasGraphic>();
  driver.Frame();

  // The plain map has no stage: the target is looked at as it is, card or not.
  FrontierTargets::AimFrontierTarget(*view, 300, 400, 10, 419);
  // The card top of 419 would give a lift of 159.5 on the stage, so an unchanged centre shows that
  // it was ignored.
  EXPECT_FLOAT_EQ(view->Centre().x, 300);
  EXPECT_FLOAT_EQ(view->Centre().y, 400);
  EXPECT_FLOAT_EQ(view->Zoom(), 10);

  view->SetFrontierPresentation(true);
  // The frame must run between switching the presentation on and asking for the scene.
  driver.Frame();
  ASSERT_NE(view->Scene(), nullptr);
  struct Case {
    const char* what;
    std::optional<float> cardTop;
    float lift;
  };
  // The lift is half of what lies above 100: (419 - 100) / 2 = 159.5 and (300 - 100) / 2 = 100. At
  // exactly 100 it is zero, the same as with no card.
  const Case cases[] = {
      {"no card", std::nullopt, 0},
      {"a card no higher than 100", 100, 0},
      {"the tallest card", 419, 159.5f},
      {"a short card", 300, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the view somewhere else first, so a call that failed to move it could not pass by
    // keeping the centre of the previous row.
    view->Focus(500, 500, 22);
    // Asks the stage for the expected move before the call under test, so the test repeats the
    // halving rule but not the stage's conversion.
    const Engine::Vector2 delta = view->Scene()->PanDelta({0, -c.lift});
    FrontierTargets::AimFrontierTarget(*view, 480, 520, 22, c.cardTop);
    EXPECT_NEAR(view->Centre().x, 480 + delta.x, 1e-3);
    EXPECT_NEAR(view->Centre().y, 520 + delta.y, 1e-3);
    EXPECT_FLOAT_EQ(view->Zoom(), 22);
  }
  // The lift is a real move on the ground, not nothing.
  view->Focus(500, 500, 22);
  FrontierTargets::AimFrontierTarget(*view, 480, 520, 22, 419);
  // The rows above would also pass if the stage returned a zero move for every lift; this check
  // rules that out.
  EXPECT_GT(std::hypot(view->Centre().x - 480, view->Centre().y - 520), 0.5f);
}

}  // namespace
}  // namespace QuarnHalvane::UI

namespace QuarnHalvane::UI {
namespace {

// Every FrontierHooks slot a route may reach, recording "name key" when called.
struct RecordedSlots {
  // Must be declared before the context, which is constructed from it: members are initialised in
  // the order they are declared.
  HudProcessState state;
  HudContext context{state};
  std::vector<std::string> calls;

  // The recorders capture this object by pointer, so it must stay where it is once they are
  // installed. A test that wants empty hooks simply does not call this.
  void FillAll() {
    FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
    const auto keyed = [this](std::string name) {
      // The name is captured by value because the parameter ends with the outer call, long before
      // the recorder runs.
      return [this, name](const std::string& key) { calls.push_back(name + " " + key); };
    };
    hooks.ShowSalvageDispatch207 = keyed("ShowSalvageDispatch207");
    hooks.ShowHarvestMarker = keyed("ShowHarvestMarker");
    hooks.ShowPvpMissions = [this] { calls.push_back("ShowPvpMissions"); };
    hooks.ShowLinkedMissions = keyed("ShowLinkedMissions");
    hooks.SelectWorldTarget = keyed("SelectWorldTarget");
    hooks.ShowFrontierSpawn = [this](const std::string& id, bool focus) {
      // Writes the flag into the record, so a route that stopped asking for focus would change the
      // expected text.
      calls.push_back("ShowFrontierSpawn " + id + (focus ? " focus" : ""));
    };
    hooks.DrawStrategicSite = keyed("DrawStrategicSite");
    // No row below expects this slot, so a call that strayed here would appear in the list and
    // fail the comparison.
    hooks.ShowArkDispatch207 = keyed("ShowArkDispatch207");
  }
  std::function<void(const std::string&)> Settlement() {
    return [this](const std::string& id) { calls.push_back("settlement " + id); };
  }
};

// Checks the name and the call in one row, since the two come from separate switches that could
// drift apart.
TEST(FrontierTargetsTest, ARouteCallsTheSlotItNames) {
  struct Case {
    FrontierTargetRoute route;
    const char* slotName;
    const char* call;
  };
  // Three rows stand out: the PvP record has no key because its hook takes none, the spawn record
  // ends in "focus", and the settlement has an empty slot name yet still reaches its callback.
  const Case cases[] = {
      {{Slot::SalvageDispatch, "salvage:1"}, "ShowSalvageDispatch207", "ShowSalvageDispatch207 salvage:1"},
      {{Slot::HarvestMarker, "harvest:f1"}, "ShowHarvestMarker", "ShowHarvestMarker harvest:f1"},
      {{Slot::PvpMissions, "pvp:7"}, "ShowPvpMissions", "ShowPvpMissions"},
      {{Slot::LinkedMissions, "linked:mine"}, "ShowLinkedMissions", "ShowLinkedMissions linked:mine"},
      {{Slot::WorldTarget, "colony:p2"}, "SelectWorldTarget", "SelectWorldTarget colony:p2"},
      {{Slot::FrontierSpawn, "frontier-3"}, "ShowFrontierSpawn", "ShowFrontierSpawn frontier-3 focus"},
      {{Slot::StrategicSite, "centre-0"}, "DrawStrategicSite", "DrawStrategicSite centre-0"},
      {{Slot::SettlementSite, "colony-site-1"}, "", "settlement colony-site-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // A new recorder for each row, so calls from an earlier row cannot hide a missing one.
    RecordedSlots slots;
    slots.FillAll();
    EXPECT_EQ(FrontierTargets::SlotName(c.route.slot), c.slotName);
    FrontierTargets::Open(c.route, slots.context, slots.Settlement());
    EXPECT_EQ(slots.calls, std::vector<std::string>{c.call}) << "exactly the named slot, once";
  }

  RecordedSlots slots;
  slots.FillAll();
  // The empty braces make a default route, whose slot is None.
  FrontierTargets::Open({}, slots.context, slots.Settlement());
  EXPECT_TRUE(slots.calls.empty()) << "a route to nowhere calls nothing";
  EXPECT_EQ(FrontierTargets::SlotName(Slot::None), "");
}

// Covers the two ways a hook can let a tap down: not being set at all, and throwing.
TEST(FrontierTargetsTest, EmptyOrFailingSlotsLeaveTheTapHarmless) {
  // The hooks are left unfilled here, and the settlement callback passed in the loop is an empty
  // function too.
  RecordedSlots slots;
  for (Slot slot : {Slot::SalvageDispatch, Slot::HarvestMarker, Slot::PvpMissions, Slot::LinkedMissions,
                    Slot::WorldTarget, Slot::FrontierSpawn, Slot::StrategicSite, Slot::SettlementSite})
    EXPECT_NO_THROW(FrontierTargets::Open({slot, "k"}, slots.context, {}));
  EXPECT_TRUE(slots.calls.empty());

  // This recorder object is reused, so after the empty round just this one hook is filled.
  slots.context.HooksOf<FrontierHooks>().DrawStrategicSite = [](const std::string&) {
    throw std::runtime_error("card failed");
  };
  Engine::LogCapture log;
  EXPECT_NO_THROW(FrontierTargets::Open({Slot::StrategicSite, "centre-0"}, slots.context, {}));
  // The exception is caught inside the context's call and logged under the slot name, which is why
  // SlotName must return the hook's own name.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "DrawStrategicSite threw: card failed"), 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
