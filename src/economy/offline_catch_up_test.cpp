// A long absence cut by many timed bonuses and by completions, against the result the economy
// gave when every window walked the whole modifier list: the stock, the buffer, the report, the
// windows and the saved colony must stay the same to the last bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/offline_report.h"
#include "economy/production/production_source.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;
constexpr int64_t Day = 86'400;

// Hexadecimal floating point shows every bit of the value, where a rounded decimal text could hide
// a changed last digit. The longest finite double needs 24 characters and its terminator, so 40
// are enough.
std::string Bits(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// A small deterministic sequence, so that the bonuses fall the same way on every machine.
class Sequence {
 public:
  // The bound must not be zero. Unsigned arithmetic wraps by definition, which makes the sequence
  // the same everywhere; the shift drops the low bits, the least random ones of such a generator.
  // That leaves 24 bits, up to 16,777,215, enough for the largest bound used here, 24 days or
  // 2,073,600.
  uint32_t Next(uint32_t bound) {
    state = state * 1'664'525u + 1'013'904'223u;
    return (state >> 8) % bound;
  }

 private:
  uint32_t state = 20'240'611u;
};

// Publishes and withdraws bonuses from inside the run, as the population split or a committee
// would while it settles: entries that began before the window being produced, entries that
// begin inside it, and removals.
class PublishingParticipant final : public ISettleParticipant {
 public:
  // Both arguments are kept by reference and must outlive the participant. The id list must hold
  // at least one entry, since its size is a divisor.
  PublishingParticipant(ProductionSystem& production, const std::vector<std::string>& resourceIds)
      : production(production), resourceIds(resourceIds) {}

  // Each seventh call publishes a pair and each eleventh may withdraw an older entry. Call 7 adds
  // late:0 and inside:0, call 14 the pair 1, call 21 the pair 2; call 22 then finds three pairs
  // published and removes late:1. Call 11 removes nothing, because only one pair exists by then.
  void SettleUpTo(int64_t timestamp) override {
    ++calls;
    if (published >= 40) return;
    if (calls % 7 == 0) {
      // The pair number picks the resource in turn and also sets the factors: late runs from 1.00
      // to 1.24 in nine values, inside from 0.80 to 1.10 in seven, so both gains and cuts occur.
      const std::string& resource = resourceIds[published % resourceIds.size()];
      production.AddModifier(ProductionModifier("late:" + std::to_string(published), 1.0f + 0.03f * (published % 9),
                                                timestamp + 9 * Hour, ModifierTarget::ResourceProduction, resource,
                                                ModifierOperation::Additive, {}, timestamp - 2 * Hour));
      production.AddModifier(ProductionModifier("inside:" + std::to_string(published), 0.8f + 0.05f * (published % 7),
                                                timestamp + 3 * Hour, ModifierTarget::ResourceProduction, "",
                                                ModifierOperation::Multiplicative, {}, timestamp - 60));
      ++published;
    }
    if (calls % 11 == 0 && published > 2) production.RemoveModifiers("late:" + std::to_string(published - 2));
  }

  int32_t calls = 0;

 private:
  ProductionSystem& production;
  const std::vector<std::string>& resourceIds;
  uint32_t published = 0;
};

class OfflineCatchUpTest : public ::testing::Test {
 protected:
  // Runs after all members below are built, so the resources are already in the database, while
  // the building kinds are added to a database that the inventory and the manager already point
  // to.
  OfflineCatchUpTest() {
    Engine::Log::SetEchoToStderr(false);
    for (const auto* resource : resources) resourceIds.push_back(resource->id);
    const auto* metal = resources[0];
    const auto* water = resources[1];
    const auto* ionex = resources[2];
    const auto* crystal = resources[3];

    data.AddCommandCenter(6, {10, 10});
    struct Kind {
      const char* id;
      const Core::ResourceDefinition* output;
      double outputPerLevel;
      const Core::ResourceDefinition* input;
      double inputPerLevel;
      const Core::ResourceDefinition* stores;
    };
    // The inputs form a chain: metal needs water, crystal needs metal and ionex needs crystal, so
    // a change in one output can reach the stocks of the others. Crystal gets no storage bonus,
    // which keeps its capacity at the base 100,000.
    const Kind kinds[] = {
        {"MetalWorks", metal, 90.0, water, 30.0, metal},
        {"WaterPump", water, 35.0, nullptr, 0.0, water},
        {"IonexLab", ionex, 20.0, crystal, 6.0, ionex},
        {"CrystalVat", crystal, 4.0, metal, 8.0, nullptr},
    };
    for (const Kind& kind : kinds) {
      Core::BuildingDefinition& definition = data.AddKind(kind.id, 4, 10.0);
      definition.baseMaxInstances = 3;
      // Levels count from 1 and the list from 0. Rates and storage grow in line with the level:
      // MetalWorks at level 2 makes 180 metal an hour from 60 water and adds 15,000 to the metal
      // capacity.
      for (int32_t level = 1; level <= 4; ++level) {
        Core::BuildingLevelData& record = definition.levels[static_cast<size_t>(level - 1)];
        record.productionPerHour = {{kind.output, kind.outputPerLevel * level}};
        if (kind.input != nullptr) record.consumptionPerHour = {{kind.input, kind.inputPerLevel * level}};
        if (kind.stores != nullptr) record.storageBonus = {{kind.stores, 7'500.0 * level}};
      }
    }
    Core::BuildingDefinition& mine = data.AddKind("Mine", 4, 10.0);
    data.AddSubUnitLevels(mine, 3, water, 12.0, 4);
  }

  // Metal and Water, then two more resources the buffer holds; before the inventory, which
  // tracks the resources it finds.
  static std::vector<const Core::ResourceDefinition*> AddResources(Testing::BuildingTestData& data) {
    std::vector<const Core::ResourceDefinition*> added = {data.Metal(), data.Water()};
    for (const char* id : {"Ionex", "EnergyCrystal"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      resource->sortOrder = static_cast<int32_t>(added.size());
      resource->baseCapacity = 100'000.0;
      added.push_back(data.Database().AddResource(std::move(resource)));
    }
    return added;
  }

  static Core::BuildingSaveData Row(const char* id, const char* kind, int32_t level, ConstructionState state,
                                    int64_t end) {
    Core::BuildingSaveData row;
    row.UniqueId = id;
    row.DefinitionId = kind;
    row.Level = level;
    row.State = state;
    // An idle row keeps the default timestamps and ignores end, which is why callers pass 0 for
    // it. Other jobs began 600 seconds before the absence.
    if (state != ConstructionState::Idle) {
      row.ConstructionStartTimestamp = Start - 600;
      row.ConstructionEndTimestamp = end;
    }
    row.SetSubUnits(std::vector<Core::SubUnitSaveData>{});
    return row;
  }

  // Buildings with jobs ending inside the credited window (two of them in the same second, one a
  // sub-unit's) and after it.
  void PlaceBuildings() {
    // The cap credits 20 days of an absence of 25. lab-1 ends on day 22, between the two: its job
    // still completes and raises the ionex capacity to 100,000 + 2 × 7,500 = 115,000, but too late
    // for the credited time. works-1 shares its second with sub-unit 1 of the mine.
    std::vector<Core::BuildingSaveData> rows = {
        Row("cc", "CommandCenter", 3, ConstructionState::Idle, 0),
        Row("works-1", "MetalWorks", 1, ConstructionState::Upgrading, Start + 2 * Day + 123),
        Row("works-2", "MetalWorks", 2, ConstructionState::Idle, 0),
        Row("pump-1", "WaterPump", 2, ConstructionState::Upgrading, Start + 5 * Day + 7),
        Row("lab-1", "IonexLab", 1, ConstructionState::Upgrading, Start + 22 * Day),
        Row("vat-1", "CrystalVat", 0, ConstructionState::UnderConstruction, Start + 9 * Day + 1),
        Row("mine-1", "Mine", 1, ConstructionState::Idle, 0),
    };
    // Replaces the empty list that Row set, so mine-1 must stay the last row.
    rows.back().SetSubUnits(std::vector<Core::SubUnitSaveData>{
        {0, 1, ConstructionState::Idle, 0, 0},
        {1, 1, ConstructionState::Upgrading, Start - 300, Start + 2 * Day + 123},
        {2, 0, ConstructionState::UnderConstruction, Start - 300, Start + 14 * Day},
    });
    manager.LoadFromSnapshot(rows);
  }

  // Timed bonuses overlapping at random over three weeks, for one resource or for all, adding and
  // multiplying, so that the order of every sum and product shows; among them entries for other
  // targets, a scoped one, one that ended before the absence and one whose end precedes its start.
  void PublishBonuses() {
    Sequence random;
    const float multipliers[] = {1.05f, 1.1f, 1.17f, 0.9f, 1.3f, 1.5f, 0.75f};
    // Every pass takes exactly five numbers from the sequence, whichever branches it follows. One
    // more or one fewer draw, or another order, shifts all later bonuses and with them the
    // recorded result.
    for (int32_t i = 0; i < 150; ++i) {
      const int64_t start = Start + random.Next(24 * Day);
      const int64_t end = start + Hour + random.Next(3 * Day);
      const uint32_t pick = random.Next(5);
      const std::string resource = pick == 0 ? std::string() : resourceIds[pick - 1];
      const ModifierOperation operation =
          random.Next(3) == 0 ? ModifierOperation::Multiplicative : ModifierOperation::Additive;
      const ModifierTarget target = i % 10 == 9 ? ModifierTarget::StorageCapacity : ModifierTarget::ResourceProduction;
      production.AddModifier(ProductionModifier("bonus:" + std::to_string(i), multipliers[random.Next(7)], end, target,
                                                resource, operation, {}, start));
    }
    production.AddModifier(ProductionModifier::Permanent("vip:ladder", 1.1f, ModifierTarget::ResourceProduction, "",
                                                         ModifierOperation::Additive));
    production.AddModifier(ProductionModifier::Permanent("research:metal", 1.2f, ModifierTarget::ResourceProduction,
                                                         "Metal", ModifierOperation::Multiplicative));
    production.AddModifier(ProductionModifier("ended", 2.0f, Start - 100, ModifierTarget::ResourceProduction, "",
                                              ModifierOperation::Multiplicative, {}, Start - 5 * Day));
    production.AddModifier(ProductionModifier("backwards", 2.0f, Start + 4 * Day, ModifierTarget::ResourceProduction,
                                              "", ModifierOperation::Multiplicative, {}, Start + 5 * Day));
    production.AddModifier(ProductionModifier("speed", 1.5f, Start + 8 * Day + 17, ModifierTarget::ConstructionSpeed,
                                              "", ModifierOperation::Additive, {}, Start + 6 * Day));
    // Were the scope ignored, production would triple for a day and two seconds.
    Core::ModifierScope ships;
    ships.unitFamily = Core::UnitFamily::Ship;
    production.AddModifier(ProductionModifier("captain:ships", 3.0f, Start + 11 * Day + 5,
                                              ModifierTarget::ResourceProduction, "", ModifierOperation::Multiplicative,
                                              ships, Start + 10 * Day + 3));
  }

  // Every result of the catch-up as exact text.
  std::vector<std::string> Result(const OfflineReport& report) {
    // Readable lines come first and the long lists are reduced to hashes, so a mismatch names the
    // stock or count that moved even where a hash can only say that something did.
    std::vector<std::string> lines;
    lines.push_back("elapsed " + std::to_string(report.ElapsedSeconds()) + " credited " +
                    std::to_string(report.CreditedSeconds()));
    // The report's own order is kept, here Metal, Ionex, Water, so a changed order fails as well.
    for (const Core::ResourceAmount& amount : report.Granted())
      lines.push_back("granted " + amount.resource->id + " " + Bits(amount.amount));
    for (const Core::ResourceAmount& amount : report.Wasted())
      lines.push_back("wasted " + amount.resource->id + " " + Bits(amount.amount));
    for (const auto* resource : resources) {
      lines.push_back("stock " + resource->id + " " + Bits(inventory.Get(resource)) + " of " +
                      Bits(inventory.GetCapacity(resource)) + ", buffered " + Bits(production.Buffer().Get(resource)));
    }
    lines.push_back("produced to " + std::to_string(production.LastProductionTimestamp()));
    lines.push_back("windows " + std::to_string(windows) + ", stored " + std::to_string(stored.size()) + " times, " +
                    Engine::Sha256::HexLower(Join(stored)));
    lines.push_back("completed " + Engine::Sha256::HexLower(Join(completions)));
    std::vector<std::string> modifiers;
    // Entries are read in list order: two that swap places change the hash although their count
    // stays the same.
    for (const ProductionModifier& modifier : production.Modifiers()) {
      modifiers.push_back(modifier.SourceId() + " " + Core::ModifierTargetName(modifier.Target()) + " " +
                          std::string(modifier.ResourceId()) + " " +
                          std::to_string(static_cast<int32_t>(modifier.Operation())) + " " +
                          Bits(modifier.RawMultiplier()) + " " + std::to_string(modifier.StartTimestamp()) + " " +
                          std::to_string(modifier.EndTimestamp()));
    }
    lines.push_back("modifiers " + std::to_string(modifiers.size()) + ", " + Engine::Sha256::HexLower(Join(modifiers)));

    // Only these five fields are filled in; the rest keeps its defaults. Since the hash covers the
    // JSON text, a change to the save format also changes it.
    Core::GameSaveData save;
    save.LastProductionTimestamp = production.LastProductionTimestamp();
    save.Resources = inventory.ToSnapshot();
    save.ProductionBuffer = production.Buffer().ToSnapshot();
    save.Buildings = manager.ToSnapshot();
    save.Modifiers = Core::ProductionModifierSaveData::FromModifiers(production.Modifiers());
    lines.push_back("save " + Engine::Sha256::HexLower(Engine::Json::ToJsonText(save, Engine::Json::Profile::Save)));
    return lines;
  }

  // Ending each line keeps the borders visible to the hash: "ab", "c" and "a", "bc" would
  // otherwise give the same text.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  // Members are built in this order and each pointer goes to one built before it: resources needs
  // data, production needs the inventory, and the manager needs both.
  Testing::BuildingTestData data;
  std::vector<const Core::ResourceDefinition*> resources = AddResources(data);
  std::vector<std::string> resourceIds;
  Testing::FakeClock clock{Start};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  ProductionSystem production{&inventory, nullptr, &clock.Clock(), Start};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  int64_t windows = 0;
  std::vector<std::string> stored;
  std::vector<std::string> completions;
};

TEST_F(OfflineCatchUpTest, AnAbsenceCutByBonusesAndCompletionsKeepsItsRecordedResult) {
  PlaceBuildings();
  PublishBonuses();
  // Metal starts 1,000 below the base capacity and ends full, which is what brings wasted metal
  // into the result. Ionex starts at nothing.
  inventory.Add(resources[0], 99'000.0);
  inventory.Add(resources[1], 3'000.0);
  inventory.Add(resources[3], 200.0);
  const Core::ResourceInventorySnapshot buffered({{"Metal", 700.0}, {"Water", 5'000.0}, {"EnergyCrystal", 300.0}});
  production.Buffer().LoadFromSnapshot(&buffered);
  PublishingParticipant participant(production, resourceIds);
  manager.AddSettleParticipant(&participant);
  production.ExternalBoundaryCompleted().Subscribe([this](int64_t) { ++windows; });
  production.NominalProduction().Subscribe([this](const std::string& id, int64_t from, int64_t to, double amount) {
    stored.push_back(id + " " + std::to_string(from) + " " + std::to_string(to) + " " + Bits(amount));
  });
  manager.ConstructionCompleted().Subscribe(
      [this](const std::string& key, int64_t at) { completions.push_back(key + "@" + std::to_string(at)); });
  // 25 days pass but 20 are credited: 2,160,000 seconds elapsed, 1,728,000 credited. Production is
  // still marked as done up to the return, so the other five days are not left to be made up
  // later.
  production.SetOfflineCapSeconds(20 * Day);
  clock.Advance(25 * Day);

  const OfflineReport report = manager.ReconcileOfflineProgress();

  // More than 100 calls mean at least 14 published pairs, so the result does cover changes to the
  // list during the run.
  ASSERT_GT(participant.calls, 100);
  ASSERT_EQ(completions.size(), 6u);
  // Metal ends full at 0x1.fbdp+16 = 130,000: the base 100,000 and 7,500 for each of four
  // MetalWorks levels. The stock got there from 99,000, with 700 from the buffer and about 30,300
  // granted. A deliberate change to the economy needs these lines recorded anew; adding the same
  // numbers in another order can be enough to fail them.
  const std::vector<std::string> recorded = {
      "elapsed 2160000 credited 1728000",
      "granted Metal 0x1.d96fffffffffap+14",
      "granted Ionex 0x1.0b929aed6f3eap+14",
      "granted Water 0x1.c63a51daf8a06p+13",
      "wasted Metal 0x1.f1ee07538cd66p+9",
      "stock Metal 0x1.fbdp+16 of 0x1.fbdp+16, buffered 0x0p+0",
      "stock Water 0x1.3621daa697a84p+14 of 0x1.de84p+16, buffered 0x0p+0",
      "stock Ionex 0x1.0b929aed6f3eap+14 of 0x1.c138p+16, buffered 0x0p+0",
      "stock EnergyCrystal 0x0p+0 of 0x1.86ap+16, buffered 0x0p+0",
      "produced to 1802160000",
      "windows 341, stored 598 times, 825d23019767ff738bedb2ff096e0cdb136a5eed5582dfabe1ac4fd0dbcae4f1",
      "completed 6c0ace0fa62d62d04fca19f712f6f14b5da044b1335fc3ab70826ec05b13905a",
      "modifiers 6, af1fa781f26ee2b8dc318ff1142164e76399bcbdc96f63979f9bd005db61bb1b",
      "save d9e3366e22447f1d3b2c36190be9fcc480099279c353668ffd999dd4e61d7bde",
  };
  EXPECT_EQ(Result(report), recorded);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
