/*
 * Loads the shipped data set through the game's own loader and checks what other code relies on:
 * expected ids, complete level tables, energy balance, building slots and texts. The fixture loads
 * once for the whole suite and keeps the result and the logged problems in static members, which
 * the tests only read. SetUp stops a test when the load failed, so the bodies use the database
 * without asking. Besides general rules a few exact values are pinned, so a balance change can
 * need a change here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/colony_grid.h"
#include "core/game_clock.h"
#include "core/game_database_loader.h"
#include "core/unit_tier_names.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"

// The data set in data/ as the game ships it.
namespace QuarnHalvane::Core {
namespace {

using Engine::LogLevel;

class ShippedGameDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Engine::Log::SetEchoToStderr(false);
    Engine::LogCapture capture;
    result = new GameDatabaseLoadResult(GameDatabaseLoader::Load(Engine::Assets::BuildRoot()));
    // Runs while the capture is still open, so problems from building the database join those from
    // loading it in the list that LoadsWithoutAWarning reports.
    if (result->Database) result->Database->EnsureBuilt();
    problems = new std::vector<Engine::LogEntry>();
    for (const auto& entry : capture.Entries())
      if (entry.level != LogLevel::Info) problems->push_back(entry);
  }
  static void TearDownTestSuite() {
    delete result;
    delete problems;
  }

  const GameDatabase& Database() const { return *result->Database; }

  // Throws instead of asserting because gtest's ASSERT macros work only in functions returning
  // void. A missing id then fails the running test by name rather than dereferencing null.
  const BuildingDefinition& Building(const std::string& id) const {
    const BuildingDefinition* building = Database().GetBuilding(id);
    if (building == nullptr) throw std::runtime_error("no building " + id);
    return *building;
  }

  // A fatal failure in SetUp makes gtest skip the test body, which is what lets Database()
  // dereference the pointer unchecked.
  void SetUp() override { ASSERT_TRUE(result->ok) << result->File << ": " << result->error; }

  // Static because SetUpTestSuite runs without a fixture object, while gtest makes a new object
  // for each test.
  static GameDatabaseLoadResult* result;
  static std::vector<Engine::LogEntry>* problems;
};

GameDatabaseLoadResult* ShippedGameDataTest::result = nullptr;
std::vector<Engine::LogEntry>* ShippedGameDataTest::problems = nullptr;

TEST_F(ShippedGameDataTest, LoadsWithoutAWarning) {
  for (const auto& entry : *problems) ADD_FAILURE() << entry.message;
}

TEST_F(ShippedGameDataTest, HoldsTheResourcesAndReferencesOtherPartsOfTheGameUse) {
  std::vector<std::string> ids;
  for (const ResourceDefinition* resource : Database().Resources()) ids.push_back(resource->id);
  // The order is checked too. SignalReferenceBuilder finds its gathering rate under the id Metal,
  // so renaming that resource would leave each rate at 0.
  EXPECT_EQ(ids, (std::vector<std::string>{"Metal", "Water", "Ionex", "EnergyCrystal"}));
  ASSERT_NE(Database().PopulationResource(), nullptr);
  EXPECT_EQ(Database().PopulationResource()->id, "Water");
  ASSERT_NE(Database().CommandCenter(), nullptr);
  EXPECT_EQ(Database().CommandCenter()->id, "CommandCenter");
  ASSERT_NE(Database().ResearchCenter(), nullptr);
  EXPECT_EQ(Database().ResearchCenter()->id, "ResearchCenter");

  // A new colony's grant fits the base storage, so nothing spills at the start.
  ASSERT_FALSE(Database().StartingResources().empty());
  for (const ResourceAmount& grant : Database().StartingResources()) {
    ASSERT_TRUE(grant.IsValid());
    EXPECT_GT(grant.amount, 0);
    EXPECT_LE(grant.amount, grant.resource->baseCapacity) << grant.resource->id;
  }
}

TEST_F(ShippedGameDataTest, EveryNamedBuildingKindCanBeBuiltToLevelThirty) {
  // SignalReferenceBuilder looks up the four mines among these by the same ids and silently skips
  // one it cannot find; here a renamed mine fails as a missing building.
  const char* named[] = {"CommandCenter",  "ResearchCenter",          "MetalMine",
                         "WaterFacility",  "IonexExtractor",          "CrystalMine",
                         "VoidReactor",    "FusionReactor",           "VoidBarrier",
                         "SentinelTower",  "DefenseControl",          "SpaceShipyard",
                         "RobotFoundry",   "CivilianShipyard",        "OreProcessing",
                         "DeepSpaceArray", "DeepSpaceSimulationArray"};
  for (const char* id : named) {
    SCOPED_TRACE(id);
    const BuildingDefinition& building = Building(id);
    EXPECT_TRUE(building.enabledInCurrentPhase);
    EXPECT_EQ(building.MaxLevel(), 30);
    for (int32_t level = 1; level <= building.MaxLevel(); ++level) {
      const BuildingLevelData& data = *building.GetLevel(level);
      EXPECT_FALSE(data.upgradeCost.empty()) << "level " << level;
      for (const ResourceAmount& cost : data.upgradeCost) EXPECT_TRUE(cost.IsValid()) << "level " << level;
      // A job never outlasts the clock's ceiling, or its countdown would never complete.
      EXPECT_GT(data.constructionTimeSeconds, 0);
      EXPECT_LE(data.constructionTimeSeconds, GameClock::MaxPlausibleJumpSeconds);
    }
  }
  // The barrier unlocks where the colony defence expects it.
  EXPECT_EQ(Building("VoidBarrier").unlockCommandCenterLevel, 4);
  EXPECT_EQ(Building("SentinelTower").GetMaxInstances(30), 4);
}

// The opening route raises the mines by level and no screen adds an area, so each level makes its
// own output and draws its own power, more at every level.
TEST_F(ShippedGameDataTest, FlexibleMinesProduceOnTheirLevels) {
  const std::pair<const char*, const char*> mines[] = {{"MetalMine", "Metal"},
                                                       {"IonexExtractor", "Ionex"},
                                                       {"WaterFacility", "Water"},
                                                       {"CrystalMine", "EnergyCrystal"}};
  for (const auto& [id, resource] : mines) {
    SCOPED_TRACE(id);
    const BuildingDefinition& mine = Building(id);
    // Without sub-units, AddProduction in the signal catalogue reads the level's own table and
    // raises it by a third from level 21. With them it would read the sub-unit table instead,
    // which these mines do not have.
    EXPECT_FALSE(mine.usesSubUnits);
    EXPECT_EQ(mine.MaxSubUnitLevel(), 0);
    ASSERT_EQ(mine.MaxLevel(), 30);
    // Each level is compared with the one before. Starting from 0 also makes level 1 produce and
    // draw something, and an equal value on two neighbouring levels fails.
    double output = 0;
    float power = 0;
    for (int32_t level = 1; level <= mine.MaxLevel(); ++level) {
      SCOPED_TRACE(level);
      const BuildingLevelData& data = *mine.GetLevel(level);
      ASSERT_EQ(data.productionPerHour.size(), 1u);
      ASSERT_TRUE(data.productionPerHour[0].IsValid());
      EXPECT_EQ(data.productionPerHour[0].resource->id, resource);
      EXPECT_GT(data.productionPerHour[0].amount, output);
      EXPECT_GT(data.energyConsumption, power);
      output = data.productionPerHour[0].amount;
      power = data.energyConsumption;
    }
  }
  // What three areas of level 1 made before: the opening route's first minutes keep their pace.
  EXPECT_DOUBLE_EQ(Building("MetalMine").GetLevel(1)->productionPerHour[0].amount, 180);
  EXPECT_FLOAT_EQ(Building("MetalMine").GetLevel(1)->energyConsumption, 36);
}

TEST_F(ShippedGameDataTest, EnergyKeepsUpWithEveryCommandCentreLevel) {
  // The nominal energy a research job commits, by the Research Centre level it needs.
  const double researchJob[30] = {150,   190,   240,   310,   400,   510,   650,   830,    1050,   1350,
                                  1750,  2200,  2800,  3600,  4600,  5850,  7500,  9600,   12000,  15500,
                                  20000, 25500, 32500, 41500, 53000, 67500, 86500, 110000, 141000, 180000};
  // With every kind unlocked at that level built as often as allowed and at that level, the
  // reactors cover the buildings' draw and one research job of the same level.
  for (int32_t level = 1; level <= 30; ++level) {
    SCOPED_TRACE(level);
    double supply = 0;
    // The list is zero-based and levels start at 1, so level 1 takes 150 and level 30 takes
    // 180000. The research job opens the sum, and the buildings' draw comes on top.
    double draw = researchJob[level - 1];
    for (const BuildingDefinition* building : Database().Buildings()) {
      // A kind unlocked at level 4 adds neither supply nor draw at levels 1 to 3. From its unlock
      // on, its table must hold every level up to 30, because this test reads each of them.
      if (building->unlockCommandCenterLevel > level) continue;
      const BuildingLevelData& data = *building->GetLevel(level);
      const int32_t count = building->GetMaxInstances(level);
      supply += count * static_cast<double>(data.energyOutput);
      draw += count * static_cast<double>(data.energyConsumption);
      // A kind with sub-units draws for its own level and also for the sub-units allowed there,
      // all taken at the same level.
      if (building->usesSubUnits)
        draw +=
            building->GetMaxSubUnits(level) * static_cast<double>(building->GetSubUnitLevel(level)->energyConsumption);
    }
    EXPECT_GE(supply, draw);
  }
  // The opening route builds the void reactor first, before any fuel is mined.
  EXPECT_TRUE(Building("VoidReactor").GetLevel(1)->energyFuelPerHour.empty());
}

TEST_F(ShippedGameDataTest, FixedSlotsFitTheColonyGridWithoutOverlapping) {
  const ColonyGrid grid(ColonyGrid::DefaultSize, ColonyGrid::DefaultCellSize);
  // Shared by all kinds, so it catches a slot overlapping another kind's as well as two slots of
  // the same kind.
  std::set<std::pair<int32_t, int32_t>> taken;
  for (const BuildingDefinition* building : Database().Buildings()) {
    ASSERT_NE(building, nullptr);
    SCOPED_TRACE(building->id);
    ASSERT_TRUE(building->showOnMap);
    // Every instance the kind may ever have needs a slot of its own.
    EXPECT_GE(building->FixedSlotCount(), building->GetMaxInstances(30));
    for (const GridCell& slot : building->FixedSlots()) {
      // Construction is refused on a slot whose ground is not buildable (rift, port district).
      EXPECT_TRUE(grid.IsAreaBuildable(slot, building->Footprint())) << slot.x << "," << slot.y;
      std::vector<GridCell> cells;
      BuildingDefinition::CollectCells(slot, building->Footprint(), &cells);
      for (const GridCell& cell : cells) {
        // insert reports false in second when the cell is already there: the first claim of (5, 6)
        // passes and a second one fails.
        EXPECT_TRUE(taken.insert({cell.x, cell.y}).second) << "overlap at " << cell.x << "," << cell.y;
      }
    }
  }
}

TEST_F(ShippedGameDataTest, UnitsMatchTheNameTableAndCanBeProduced) {
  const char* ids[] = {"Unit_Raider", "Unit_Guardian", "Unit_Warship",  "Unit_Robot",
                       "Unit_Hauler", "Unit_Salvager", "Unit_SpyDrone", "Unit_Ark"};
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    const UnitDefinition* unit = Database().GetUnit(id);
    ASSERT_NE(unit, nullptr);
    // A unit in the tier name table must have the full MaxTier tiers and any other exactly 1, so
    // names and data cannot drift apart.
    EXPECT_EQ(unit->TierCount(), UnitTierNames::HasTiers(id) ? UnitDefinition::MaxTier : 1);
    EXPECT_EQ(unit->DisplayName(), UnitTierNames::BaseName(id, false));
    // Each unit is one or the other: propulsive and robot at once fails, and so does neither.
    EXPECT_EQ(unit->IsPropulsive(), !unit->IsRobot());
    for (int32_t tier = 1; tier <= unit->TierCount(); ++tier) {
      const UnitTierData& data = *unit->GetTier(tier);
      EXPECT_TRUE(data.HasCanonicalCost()) << "tier " << tier;
      for (const ResourceAmount& cost : data.cost) EXPECT_TRUE(cost.IsValid()) << "tier " << tier;
    }
  }
  // SignalReferenceBuilder takes its producer levels from this unit's tiers. Without one it falls
  // back to producer level 1, and all its rows would show level 1 production.
  ASSERT_NE(Database().ReferenceWarship(), nullptr);
  EXPECT_EQ(Database().ReferenceWarship()->id, "Unit_Warship");
  EXPECT_TRUE(Database().GetUnit("Unit_Robot")->IsRobot());
  EXPECT_EQ(Database().GetUnit("Unit_Hauler")->shipClass, ShipClass::Civilian);
  EXPECT_EQ(Database().GetUnit("Unit_Raider")->HighestTierAt(1), 1);
  EXPECT_EQ(Database().GetUnit("Unit_Raider")->HighestTierAt(30), 10);
}

TEST_F(ShippedGameDataTest, CaptainsHaveAuthoredAbilitiesAndTextsInBothLanguages) {
  const std::vector<const CaptainDefinition*>& captains = Database().Captains();
  ASSERT_GE(captains.size(), 4u);
  // Holds each rarity once; the check after the loop wants three different ones among all
  // captains.
  std::set<CaptainRarity> rarities;
  const CaptainPresentationCatalog* presentation = Database().CaptainPresentation();
  ASSERT_NE(presentation, nullptr);
  for (const CaptainDefinition* captain : captains) {
    ASSERT_NE(captain, nullptr);
    SCOPED_TRACE(captain->id);
    // Of two captains sharing an id, at least one would get the other's definition back.
    EXPECT_EQ(Database().GetCaptain(captain->id), captain);  // ids are unique
    EXPECT_FALSE(captain->DisplayName().empty());
    rarities.insert(captain->rarity);
    EXPECT_GE(captain->AuthoredPassiveCount(), 2);
    for (const auto* ability : {&captain->uniquePassive, &captain->enlightenment}) {
      ASSERT_TRUE(ability->has_value());
      EXPECT_TRUE((*ability)->IsAuthored());
    }
    ASSERT_FALSE(captain->actives.empty());
    for (const auto& active : captain->actives) {
      ASSERT_TRUE(active.has_value());
      EXPECT_TRUE(active->IsAuthored());
      EXPECT_TRUE(active->window.isWindow);
    }
    for (const auto& passive : captain->passives) {
      ASSERT_TRUE(passive.has_value());
      // An ability grows with its level, never shrinks.
      EXPECT_LE(passive->minValue, passive->maxValue) << passive->id;
      EXPECT_GT(passive->minValue, 0.0) << passive->id;
    }
    const CaptainPresentationCatalog::Entry* entry = presentation->Get(captain->id);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->hasRuntimeDefinition);
    for (bool english : {false, true}) {
      EXPECT_FALSE(entry->Title(english).empty());
      EXPECT_FALSE(entry->Biography(english).empty());
    }
    EXPECT_FALSE(entry->summaryTr.empty() || entry->summaryEn.empty());
  }
  EXPECT_EQ(rarities.size(), 3u);
  // The flag says whether a definition exists, both ways.
  for (const CaptainPresentationCatalog::Entry& entry : presentation->entries)
    EXPECT_EQ(entry.hasRuntimeDefinition, Database().GetCaptain(entry.id) != nullptr) << entry.id;
}

TEST_F(ShippedGameDataTest, TheColonyThemeTitlesEveryBuildingKindInBothLanguages) {
  const ColonyHudTheme* theme = Database().ColonyHudTheme();
  ASSERT_NE(theme, nullptr);
  // Given unique building ids, equal sizes together with a title found for every kind leave no
  // room for a title whose building no longer exists.
  EXPECT_EQ(theme->buildingTitles.size(), Database().Buildings().size());
  for (const BuildingDefinition* building : Database().Buildings()) {
    SCOPED_TRACE(building->id);
    const auto turkish = theme->BuildingName(building->id, false);
    const auto english = theme->BuildingName(building->id, true);
    ASSERT_TRUE(turkish.has_value());
    ASSERT_TRUE(english.has_value());
    EXPECT_EQ(*turkish, building->DisplayName());
    EXPECT_FALSE(english->empty());
  }
}

TEST_F(ShippedGameDataTest, EveryEquipmentFamilyHasASetEntry) {
  const EquipmentVisualCatalog* equipment = Database().EquipmentVisuals();
  ASSERT_NE(equipment, nullptr);
  // Walks the enum by number, so it relies on values without gaps from 0 up to LastBastion. A
  // family added after LastBastion is not covered until this bound moves.
  for (int family = 0; family <= static_cast<int>(EquipmentSetFamily::LastBastion); ++family)
    EXPECT_NE(equipment->Find(static_cast<EquipmentSetFamily>(family)), nullptr) << family;
}

TEST_F(ShippedGameDataTest, CarriesTheVersionTwoWorldMapDefinition) {
  const WorldMapDefinition* world = Database().WorldMap();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->AlgorithmVersion(), 2);
  // WorldMapSaveData reads a missing Seed as 0, so a shipped Seed of 0 could not be told from a
  // save without one.
  EXPECT_NE(world->Seed(), 0);
  EXPECT_GT(world->ObjectCount(), 0);
  EXPECT_GT(world->CreatureSlotCount(), 0);
}

}  // namespace
}  // namespace QuarnHalvane::Core
