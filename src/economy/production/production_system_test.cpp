/*
 * Runs a real ProductionSystem on a hand-set clock, a real inventory and a miniature energy grid,
 * and checks what it stores, reports and announces. The fixture puts both the clock and the last
 * production time at T0, so nothing can be produced until a test advances the clock. A test
 * registers its sources, moves the clock, calls Tick, SettleUpTo or ApplyOfflineProgress, then
 * reads the stock, the report and the recorded windows. With one Metal a second from the mine,
 * unmodified amounts read directly as seconds. The last two tests check ResourceTotals and
 * OfflineReport by themselves.
 */
#include "economy/production/production_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/resource_definition.h"
#include "economy/production/production_source.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;
using Core::ResourceAmount;
using Core::ResourceDefinition;

constexpr int64_t Never = ProductionModifier::Never;
constexpr int64_t EndOfTime = std::numeric_limits<int64_t>::max();
// 200 s before a UTC midnight.
constexpr int64_t T0 = 1'700'006'200;
// T0 + 200, so a span of more than 200 seconds from T0 crosses a UTC day change; 1,700,006,400 is
// a whole multiple of 86,400.
constexpr int64_t Midnight = 1'700'006'400;

// Takes start before end, while the ProductionModifier constructor wants the end third and the
// start last. With no resource given the entry counts for every resource. Entries are
// multiplicative, so 1.5 for everything and 2.0 for Water together give Water 3.0.
ProductionModifier Production(float multiplier, int64_t start, int64_t end, std::string resource = "",
                              ModifierTarget target = ModifierTarget::ResourceProduction, std::string source = "test") {
  return ProductionModifier(std::move(source), multiplier, end, target, std::move(resource),
                            ModifierOperation::Multiplicative, {}, start);
}

// A source made of plain public lists. The rate lists are lent by reference, as the interface
// asks, so a test can fill them before or after registering and the next window reads the new
// content. It must outlive its use by the system and the grid, which both keep only its address.
class FakeSource : public IProductionSource {
 public:
  explicit FakeSource(std::string id) : id(std::move(id)) {}

  const std::vector<ResourceAmount>& GetProductionPerHour() const override { return production; }
  const std::vector<ResourceAmount>& GetConsumptionPerHour() const override { return consumption; }
  float GetEnergyConsumption() const override { return 0.0f; }
  float GetEnergyOutput() const override { return 0.0f; }
  std::string EnergyConsumerId() const override { return id; }
  EnergyCutOrder EnergyCut() const override { return EnergyCutOrder::CriticalPassive; }
  std::vector<ResourceAmount> EnergyFuelPerHour() const override { return fuel; }
  std::string EnergyAllocationId() const override { return {}; }

  std::string id;
  std::vector<ResourceAmount> production;
  std::vector<ResourceAmount> consumption;
  // Only the grid reads this list; production does not drain it. A generator that really burns its
  // fuel has to name it under consumption too.
  std::vector<ResourceAmount> fuel;
};

// Needs both bases: BufferCapacity walks the registered IProductionSource pointers and finds the
// buffer sources among them by dynamic_cast. What it offers to the buffer is separate from its
// production list, which stays empty unless a test fills it.
class FakeBufferSource : public FakeSource, public IProductionBufferSource {
 public:
  using FakeSource::FakeSource;
  std::vector<ResourceAmount> GetBufferBaseProductionPerHour() const override { return bufferBase; }

  std::vector<ResourceAmount> bufferBase;
};

// A grid in miniature: a source whose fuel the colony no longer holds is dark, others get their
// set efficiency; fuel runs out as the real grid reckons it (balance over the net drain, rounded
// up). Records the evaluation time of every efficiency question.
class FakeEnergy : public IProductionEnergy {
 public:
  explicit FakeEnergy(ResourceInventory& inventory) : inventory(inventory) {}

  void Register(IProductionSource* source) override {
    // Counted before the duplicate check, so a test can tell that a source registered again was
    // still handed to the grid although neither list grew.
    ++registerCalls;
    if (std::find(registered.begin(), registered.end(), source) == registered.end()) registered.push_back(source);
  }
  bool Unregister(IProductionSource* source) override {
    auto found = std::find(registered.begin(), registered.end(), source);
    if (found == registered.end()) return false;
    registered.erase(found);
    return true;
  }
  void EvaluateAsOf(int64_t timestamp) override { asOf = timestamp; }
  // -1 stands for "now". Tests read it after a call to see that the grid was put back, even when a
  // handler threw.
  void EvaluateNow() override { asOf = -1; }
  float EfficiencyFor(const IProductionSource& source) override {
    // Noted before either return, so a dark source leaves its trace as well. A question asked
    // outside a span is noted under -1.
    askedAt.insert(asOf);
    for (const ResourceAmount& fuel : source.EnergyFuelPerHour()) {
      // Asks for the available stock, which leaves out reserved amounts: a source goes dark once
      // only reserved fuel is left.
      if (fuel.amount > 0.0 && inventory.Available(fuel.resource) <= 0.0) return 0.0f;
    }
    // Looked up with find, since operator[] would insert 0 for an unknown source and darken it
    // from then on. Sources are told apart by address, not by id.
    auto found = efficiency.find(&source);
    return found != efficiency.end() ? found->second : 1.0f;
  }
  // The factor belongs to the source and applies alike to each resource it consumes; the resource
  // argument is not looked at.
  double ConsumptionFor(const IProductionSource& source, const ResourceDefinition*, double amount) override {
    auto found = consumptionFactor.find(&source);
    return amount * (found != consumptionFactor.end() ? found->second : 1.0);
  }
  // Answers -1 when no fuel is draining and 0 when a draining fuel is already gone; NextBoundary
  // skips both, because a boundary has to lie strictly after the start of the search. Otherwise
  // the soonest fuel wins.
  int64_t SecondsUntilFuelRunsOut(const NetPerHour& netPerHour) override {
    int64_t best = -1;
    for (const IProductionSource* source : registered) {
      for (const ResourceAmount& fuel : source->EnergyFuelPerHour()) {
        if (fuel.resource == nullptr || !(fuel.amount > 0.0)) continue;
        // The caller's rate already carries efficiency and the production multiplier. A fuel
        // produced at least as fast as it is burnt never runs out and is passed over.
        const double net = netPerHour(fuel.resource);
        if (net >= 0.0) continue;
        const double balance = inventory.Available(fuel.resource);
        if (balance <= 0.0) return 0;
        // Both balance / net and -3600 are negative, so the result is positive: 100 units at
        // -3,600 an hour give 100 seconds. Rounding up puts the boundary where the fuel is gone;
        // rounding down could leave a remainder that still lights the source in the next window.
        const auto seconds = static_cast<int64_t>(std::ceil(balance / net * -3600.0));
        if (best < 0 || seconds < best) best = seconds;
      }
    }
    return best;
  }

  ResourceInventory& inventory;
  std::vector<IProductionSource*> registered;
  int registerCalls = 0;
  int64_t asOf = -1;
  // A set, so repeated questions at one moment count once. What remains is the list of moments at
  // which rates were read.
  std::set<int64_t> askedAt;
  std::map<const IProductionSource*, float> efficiency;
  std::map<const IProductionSource*, double> consumptionFactor;
};

struct Nominal {
  std::string resource;
  int64_t from;  // relative to T0
  int64_t to;
  double amount;
  // Compares amounts exactly. That works because the rates and spans in these tests are chosen so
  // that rate x seconds / 3,600 comes out without rounding error, such as 3,600 x 2 x 400 / 3,600
  // = 800.
  friend bool operator==(const Nominal&, const Nominal&) = default;
};

// Lets a failed comparison print its windows in readable form, for example "Metal 0..400 800".
std::ostream& operator<<(std::ostream& out, const Nominal& n) {
  return out << n.resource << " " << n.from << ".." << n.to << " " << n.amount;
}

// Metal and Ionex store 100,000, Water 100. The mine makes 3,600 Metal an hour: one a second.
class ProductionSystemTest : public ::testing::Test {
 protected:
  // Leaves the mine unregistered, so a test can choose its own sources. The handler turns absolute
  // times into offsets from T0 for the expected values to stay short.
  ProductionSystemTest() {
    Engine::Log::SetEchoToStderr(false);
    metal = AddResource("Metal", 1, 100'000.0);
    water = AddResource("Water", 2, 100.0);
    ionex = AddResource("Ionex", 3, 100'000.0);
    inventory = std::make_unique<ResourceInventory>(&database, &clock.Clock());
    energy = std::make_unique<FakeEnergy>(*inventory);
    system = std::make_unique<ProductionSystem>(inventory.get(), energy.get(), &clock.Clock(), T0);
    mine.production = {{metal, 3600.0}};
    system->NominalProduction().Subscribe([this](const std::string& id, int64_t from, int64_t to, double amount) {
      nominal.push_back({id, from - T0, to - T0, amount});
    });
  }

  // The database takes ownership and the returned pointer serves as the resource's identity:
  // inventory, rates and totals are all asked by this pointer, not by the id.
  const ResourceDefinition* AddResource(std::string id, int32_t order, double capacity) {
    auto resource = std::make_unique<ResourceDefinition>();
    resource->id = std::move(id);
    resource->sortOrder = order;
    resource->baseCapacity = capacity;
    return database.AddResource(std::move(resource));
  }

  // Loads the buffer directly, because production never fills it. The amount is kept although the
  // sources of the drain test give the buffer no capacity.
  void BufferWater(double amount) {
    const Core::ResourceInventorySnapshot snapshot({{"Water", amount}});
    system->Buffer().LoadFromSnapshot(&snapshot);
  }

  // The order of these members matters: the system holds plain pointers to the inventory, the grid
  // and the clock, and members are destroyed last to first, so it goes before the things it points
  // to.
  Core::GameDatabase database;
  Testing::FakeClock clock{T0};
  const ResourceDefinition* metal = nullptr;
  const ResourceDefinition* water = nullptr;
  const ResourceDefinition* ionex = nullptr;
  std::unique_ptr<ResourceInventory> inventory;
  std::unique_ptr<FakeEnergy> energy;
  std::unique_ptr<ProductionSystem> system;
  FakeSource mine{"mine"};
  std::vector<Nominal> nominal;
  Engine::LogCapture log;
};

// The three faults are told apart by the argument name in the message. If nothing throws,
// messageOf returns "no error", which contains none of the names, so the check fails.
TEST_F(ProductionSystemTest, MissingCollaboratorsAreWiringFaults) {
  const auto messageOf = [](auto construct) -> std::string {
    try {
      construct();
    } catch (const std::invalid_argument& error) {
      return error.what();
    }
    return "no error";
  };
  EXPECT_NE(messageOf([&] { ProductionSystem(nullptr, energy.get(), &clock.Clock(), T0); }).find("inventory"),
            std::string::npos);
  EXPECT_NE(messageOf([&] { ProductionSystem(inventory.get(), energy.get(), nullptr, T0); }).find("clock"),
            std::string::npos);
  EXPECT_NE(messageOf([&] { system->Register(nullptr); }).find("source"), std::string::npos);

  // Moved off T0 so that a system given a timestamp of 0 can be seen to start at the clock's time.
  // The same system gets no grid, which is allowed.
  clock.Advance(50);
  const ProductionSystem fresh(inventory.get(), nullptr, &clock.Clock(), 0);
  EXPECT_EQ(fresh.LastProductionTimestamp(), T0 + 50);
  EXPECT_EQ(fresh.OfflineCapSeconds(), 43'200);
}

TEST_F(ProductionSystemTest, SourcesAreKeptOnceAndAlwaysHandedToTheGrid) {
  FakeSource other("other");
  system->Register(&mine);
  system->Register(&other);
  system->Register(&mine);
  EXPECT_EQ(system->Sources(), (std::vector<IProductionSource*>{&mine, &other}));
  EXPECT_EQ(energy->registerCalls, 3);
  EXPECT_EQ(energy->registered, (std::vector<IProductionSource*>{&mine, &other}));

  EXPECT_TRUE(system->Unregister(&mine));
  EXPECT_FALSE(system->Unregister(&mine));
  EXPECT_FALSE(system->Unregister(nullptr));
  EXPECT_EQ(system->Sources(), (std::vector<IProductionSource*>{&other}));
  EXPECT_EQ(energy->registered, (std::vector<IProductionSource*>{&other}));
}

// The reactor also has an entry without a resource, which must leave no trace: exactly two totals
// come out, in the order the sources first name them. Water is both made and used by the same
// source and ends up as one net entry.
TEST_F(ProductionSystemTest, NetRatesScaleBySourceEfficiencyAndTheProductionMultiplier) {
  FakeSource reactor("reactor");
  reactor.production = {{water, 100.0}, {nullptr, 50.0}};
  reactor.consumption = {{metal, 400.0}, {water, 100.0}};
  system->Register(&mine);
  system->Register(&reactor);
  energy->efficiency[&reactor] = 0.5f;
  energy->consumptionFactor[&reactor] = 0.75;  // a fuel saving
  system->AddModifier(Production(1.5f, 0, Never));
  system->AddModifier(Production(2.0f, 0, Never, "Water"));

  // Metal 3600 - 0.5 x 0.75 x 400 = 3450; Water 0.5 x 100 - 0.5 x 0.75 x 100 = 12.5, then the
  // multipliers: x1.5 for Metal, x3 for Water.
  const ResourceTotals rates = system->GetNetPerHour();
  ASSERT_EQ(rates.Size(), 2u);
  EXPECT_EQ(rates.Entries()[0].resource, metal);
  EXPECT_DOUBLE_EQ(rates.Entries()[0].amount, 3450.0 * 1.5);
  EXPECT_EQ(rates.Entries()[1].resource, water);
  EXPECT_DOUBLE_EQ(rates.Entries()[1].amount, 12.5 * 3.0);
  EXPECT_FALSE(rates.Contains(ionex));
  EXPECT_DOUBLE_EQ(system->NetPerHourFor(water), 37.5);
  EXPECT_EQ(system->NetPerHourFor(ionex), 0.0);
  EXPECT_EQ(system->NetPerHourFor(nullptr), 0.0);

  // Asked without a resource, so the entry for Water alone does not count here; for Water the two
  // multiply to 3.
  EXPECT_FLOAT_EQ(system->CurrentMultiplier(), 1.5f);
  EXPECT_FLOAT_EQ(system->MultiplierAt(T0, water), 3.0f);
  EXPECT_FLOAT_EQ(system->MultiplierAt(T0), 1.5f);
}

// Modifiers carry absolute times, while the expected windows are offsets from T0.
struct WindowCase {
  const char* name;
  std::vector<ProductionModifier> modifiers;
  bool utcMidnight;
  int64_t seconds;
  std::vector<Nominal> windows;
};

// One broken entry must not spoil the others: the infinite Metal consumption is dropped by itself
// and the mine's 3,600 stands, giving 10 Metal in 10 seconds. Without the filter the net Metal
// rate would be minus infinity and drain the store.
TEST_F(ProductionSystemTest, NonFiniteRatesCountAsNoRate) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  FakeSource broken{"broken"};
  broken.production = {{ionex, Infinity}, {water, std::numeric_limits<double>::quiet_NaN()}};
  broken.consumption = {{metal, Infinity}};
  system->Register(&mine);
  system->Register(&broken);
  clock.Advance(10);
  system->Tick();
  EXPECT_DOUBLE_EQ(inventory->Get(metal), 10.0);
  EXPECT_EQ(inventory->Get(ionex), 0.0);
  EXPECT_EQ(inventory->Get(water), 0.0);
  EXPECT_DOUBLE_EQ(system->NetPerHourFor(metal), 3600.0);
  // At least one, not exactly one: the warning is raised whenever the rates are read, for the
  // window and again for a query.
  EXPECT_GE(log.Count(Engine::LogLevel::Warning, "[ProductionSystem] Rate "), 1);
  EXPECT_GE(log.Count(Engine::LogLevel::Warning, " per hour of 'Ionex' is not finite. Ignored."), 1);
}

// A cut depends on when a modifier changes, not on whether it touches the resource being produced:
// the Water and StorageCapacity entries split Metal's span while its rate stays the same. In the
// case of a modifier starting inside, 300 seconds at 1 give 300 and 700 seconds at 1.5 give 1,050.
TEST_F(ProductionSystemTest, SpansAreCutWhereverARateCanChange) {
  const WindowCase cases[] = {
      {"no boundary", {}, false, 1000, {{"Metal", 0, 1000, 1000.0}}},
      {"modifier ends inside",
       {Production(2.0f, 0, T0 + 400)},
       false,
       1000,
       {{"Metal", 0, 400, 800.0}, {"Metal", 400, 1000, 600.0}}},
      {"modifier starts inside",
       {Production(1.5f, T0 + 300, Never)},
       false,
       1000,
       {{"Metal", 0, 300, 300.0}, {"Metal", 300, 1000, 1050.0}}},
      {"another resource's and another target's modifiers split too",
       {Production(2.0f, 0, T0 + 100, "Water"), Production(2.0f, T0 + 700, Never, "", ModifierTarget::StorageCapacity)},
       false,
       1000,
       {{"Metal", 0, 100, 100.0}, {"Metal", 100, 700, 600.0}, {"Metal", 700, 1000, 300.0}}},
      {"an end equal to the span's end does not split",
       {Production(2.0f, 0, T0 + 1000)},
       false,
       1000,
       {{"Metal", 0, 1000, 2000.0}}},
      {"UTC midnight", {}, true, 1000, {{"Metal", 0, 200, 200.0}, {"Metal", 200, 1000, 800.0}}},
      {"midnight without the outside hook", {}, false, 500, {{"Metal", 0, 500, 500.0}}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock.SetNow(T0);
    // A new system for each case keeps modifiers and hooks from leaking into the next. The
    // inventory and the grid are shared, so Metal piles up from case to case and only the
    // difference is compared.
    ProductionSystem production(inventory.get(), energy.get(), &clock.Clock(), T0);
    production.Register(&mine);
    for (const ProductionModifier& modifier : c.modifiers) production.AddModifier(modifier);
    if (c.utcMidnight) production.SetExternalNextBoundary(Core::GameResetCalendar::NextReset);
    std::vector<Nominal> windows;
    production.NominalProduction().Subscribe([&](const std::string& id, int64_t from, int64_t to, double amount) {
      windows.push_back({id, from - T0, to - T0, amount});
    });
    const double before = inventory->Get(metal);

    clock.Advance(c.seconds);
    production.Tick();
    EXPECT_EQ(windows, c.windows);
    double total = 0.0;
    for (const Nominal& window : c.windows) total += window.amount;
    EXPECT_DOUBLE_EQ(inventory->Get(metal) - before, total);
    EXPECT_EQ(production.LastProductionTimestamp(), T0 + c.seconds);
    // Entries that ended by then are gone.
    for (const ProductionModifier& modifier : production.Modifiers())
      EXPECT_GT(modifier.EndTimestamp(), T0 + c.seconds);
  }
}

// Pins the order around a window: "reached" comes with its end before anything is stored, then the
// window is produced, then "completed" follows with the new stock. The start and the end of the
// span are only completed, never reached. The stock goes 0, 800, 1,400: 400 seconds at double
// rate, then 600 at the plain one.
TEST_F(ProductionSystemTest, BoundariesAreAnnouncedAroundEachWindowInOrder) {
  std::vector<std::string> trace;
  system->Register(&mine);
  system->AddModifier(Production(2.0f, 0, T0 + 400));
  system->EconomyBoundaryReached().Subscribe([&](int64_t at) {
    trace.push_back("reached " + std::to_string(at - T0) + " metal " + std::to_string(int(inventory->Get(metal))));
  });
  system->ExternalBoundaryCompleted().Subscribe([&](int64_t at) {
    trace.push_back("completed " + std::to_string(at - T0) + " metal " + std::to_string(int(inventory->Get(metal))));
  });
  system->NominalProduction().Subscribe([&](const std::string&, int64_t from, int64_t, double) {
    trace.push_back("window from " + std::to_string(from - T0));
  });

  clock.Advance(1000);
  system->Tick();
  EXPECT_EQ(trace,
            (std::vector<std::string>{"completed 0 metal 0", "reached 400 metal 0", "window from 0",
                                      "completed 400 metal 800", "window from 400", "completed 1000 metal 1400"}));
  // Each window's rates were read with the grid at its start, and the grid is back at now.
  EXPECT_EQ(energy->askedAt, (std::set<int64_t>{T0, T0 + 400}));
  EXPECT_EQ(energy->asOf, -1);
}

// The generator makes Metal from Water that is also its fuel. 100 Water last 100 seconds; from
// there the grid answers efficiency 0, so the window from 100 to 300 has no rates and announces
// nothing.
TEST_F(ProductionSystemTest, AFuelRunningOutSplitsTheSpanAndTheNextWindowIsDark) {
  FakeSource generator("generator");
  generator.production = {{metal, 3600.0}};
  generator.consumption = {{water, 3600.0}};
  generator.fuel = {{water, 3600.0}};
  system->Register(&generator);
  inventory->ForceAdd(water, 100.0);

  // Looking ahead neither produces nor moves the production time, so the Tick below still starts
  // from T0 with the full 100 Water.
  EXPECT_EQ(system->NextTransitionTimestamp(T0), T0 + 100);
  EXPECT_EQ(energy->asOf, -1);

  clock.Advance(300);
  system->Tick();
  EXPECT_EQ(nominal, (std::vector<Nominal>{{"Metal", 0, 100, 100.0}}));
  EXPECT_EQ(inventory->Get(metal), 100.0);
  EXPECT_EQ(inventory->Get(water), 0.0);
}

// Time is credited even though nothing fits. ApplyWindow skips a store that is already full before
// adding to it, so there is no overflow to count as waste.
TEST_F(ProductionSystemTest, AFullStoreTakesNothingAndWastesNothing) {
  system->Register(&mine);
  inventory->ForceAdd(metal, 100'000.0);
  clock.Advance(100);
  const OfflineReport report = system->SettleUpTo(T0 + 100);
  EXPECT_EQ(report.CreditedSeconds(), 100);
  EXPECT_FALSE(report.HasGains());
  EXPECT_FALSE(report.HasWaste());
  EXPECT_TRUE(nominal.empty());
  EXPECT_EQ(inventory->Get(metal), 100'000.0);
  EXPECT_EQ(system->Buffer().Get(metal), 0.0);  // production never goes into the buffer
}

// Of 100 Metal only 50 fit below 100,000. The announcement carries the 50 stored, not the 100
// made, and the rest appears in the report alone.
TEST_F(ProductionSystemTest, AWindowThatFillsTheStoreReportsTheOverflowAsWaste) {
  system->Register(&mine);
  inventory->ForceAdd(metal, 99'950.0);
  clock.Advance(100);
  const OfflineReport report = system->SettleUpTo(T0 + 100);
  EXPECT_EQ(report.Granted().Get(metal), 50.0);
  EXPECT_EQ(report.Wasted().Get(metal), 50.0);
  EXPECT_TRUE(report.HasWaste());
  EXPECT_EQ(nominal, (std::vector<Nominal>{{"Metal", 0, 100, 50.0}}));
}

// Of the stock, the reserved part may not be consumed; it limits what production can take but
// still counts in the stock afterwards.
struct DrainCase {
  const char* name;
  double stock;
  double buffered;
  double reserved;
  int64_t seconds;
  double stockAfter;
  double bufferedAfter;
};

// After the drain, what is left in the buffer moves into the freed store. In the last case 60 of
// the 100 are spendable and 20 more come from the buffer; the remaining 30 then join the reserved
// 40, which gives 70 in stock and 0 buffered. In the first, 120 of 150 are used and the last 30
// end in the store.
TEST_F(ProductionSystemTest, ConsumptionDrainsTheSpendableStockThenTheBufferNeverBelowZero) {
  FakeSource plant("plant");
  plant.consumption = {{water, 3600.0}};  // one Water a second
  system->Register(&plant);
  const DrainCase cases[] = {
      {"stock then buffer", 100.0, 50.0, 0.0, 120, 30.0, 0.0},
      {"more than both", 100.0, 50.0, 0.0, 500, 0.0, 0.0},
      {"reservation untouched", 100.0, 0.0, 40.0, 500, 40.0, 0.0},
      {"reservation, then buffer, then refill", 100.0, 50.0, 40.0, 80, 70.0, 0.0},
  };
  for (const DrainCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Core::ResourceInventorySnapshot empty;
    inventory->LoadFromSnapshot(empty);
    // The reservation of the case before is lifted before the new stock goes in.
    inventory->SetReservedAmount({});
    inventory->ForceAdd(water, c.stock);
    BufferWater(c.buffered);
    inventory->SetReservedAmount([&c](const std::string& id) { return id == "Water" ? c.reserved : 0.0; });

    clock.Advance(c.seconds);
    system->Tick();
    EXPECT_EQ(inventory->Get(water), c.stockAfter);
    EXPECT_EQ(system->Buffer().Get(water), c.bufferedAfter);
  }
}

// The cap field counts only when defaultCap is false.
struct OfflineCase {
  const char* name;
  int64_t away;
  bool defaultCap;
  int64_t cap;
  int64_t credited;
  bool capped;
};

// The production time moves over the whole absence, credited or not. Twenty hours credit 43,200
// seconds, and the other 28,800 are gone for good rather than left for the next call. A cap of 0,
// or a negative one raised to 0, produces nothing but still moves the time on.
TEST_F(ProductionSystemTest, TimeAwayIsCreditedUpToTheCapAndSkippedBeyondIt) {
  system->Register(&mine);
  const OfflineCase cases[] = {
      {"twenty hours", 72'000, true, 0, 43'200, true},
      {"short absence", 600, true, 0, 600, false},
      {"cap of 0", 5'000, false, 0, 0, true},
      {"negative cap", 5'000, false, -10, 0, true},
      {"cap above the absence", 5'000, false, 9'000, 5'000, false},
  };
  for (const OfflineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t start = system->LastProductionTimestamp();
    const double before = inventory->Get(metal);
    clock.Advance(c.away);
    const OfflineReport report = c.defaultCap ? system->ApplyOfflineProgress() : system->ApplyOfflineProgress(c.cap);
    EXPECT_EQ(report.ElapsedSeconds(), c.away);
    EXPECT_EQ(report.CreditedSeconds(), c.credited);
    EXPECT_EQ(report.UncreditedSeconds(), c.away - c.credited);
    EXPECT_EQ(report.WasCapped(), c.capped);
    EXPECT_EQ(report.HasGains(), c.credited > 0);
    EXPECT_EQ(report.Granted().Get(metal), static_cast<double>(c.credited));
    EXPECT_EQ(inventory->Get(metal) - before, static_cast<double>(c.credited));
    EXPECT_EQ(system->LastProductionTimestamp(), start + c.away);
    inventory->LoadFromSnapshot(Core::ResourceInventorySnapshot());
  }

  // The call with a stored cap of 0 credits nothing yet uses up the 100 seconds. That is why the
  // call after it finds no time elapsed and reports neither seconds nor a cap.
  system->SetOfflineCapSeconds(-5);
  EXPECT_EQ(system->OfflineCapSeconds(), 0);
  clock.Advance(100);
  EXPECT_EQ(system->ApplyOfflineProgress().CreditedSeconds(), 0);
  // Nothing elapsed: the empty report.
  const OfflineReport nothing = system->ApplyOfflineProgress();
  EXPECT_EQ(nothing.ElapsedSeconds(), 0);
  EXPECT_FALSE(nothing.WasCapped());
}

TEST_F(ProductionSystemTest, NoElapsedTimeOrAClockSetBackProducesNothing) {
  system->Register(&mine);
  system->Tick();
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(system->LastProductionTimestamp(), T0);

  // The clock is set back to a moment that is still 500 seconds after the last production, so
  // comparing timestamps alone would produce 500 Metal. The clock's elapsed time is what stops it,
  // and the production time stays put for later.
  Testing::FakeClock rewound(T0 + 1000, T0 + 1000);
  ProductionSystem production(inventory.get(), energy.get(), &rewound.Clock(), T0);
  production.Register(&mine);
  rewound.SetNow(T0 + 500);  // earlier than the last time the game saw
  production.Tick();
  EXPECT_EQ(production.SettleUpTo(T0 + 500).CreditedSeconds(), 0);
  EXPECT_EQ(production.ApplyOfflineProgress().ElapsedSeconds(), 0);
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(production.LastProductionTimestamp(), T0);
}

// The end is the smaller of the two times: 300 first, then nothing for a time already passed, then
// 1,000 instead of 5,000, which credits the missing 700. The three calls together store exactly
// the 1,000 seconds that went by.
TEST_F(ProductionSystemTest, SettleUpToProducesToTheEarlierOfTheTimeAndNow) {
  system->Register(&mine);
  clock.Advance(1000);

  OfflineReport report = system->SettleUpTo(T0 + 300);
  EXPECT_EQ(report.ElapsedSeconds(), 300);
  EXPECT_EQ(report.CreditedSeconds(), 300);
  EXPECT_EQ(report.Granted().Get(metal), 300.0);
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 300);

  EXPECT_EQ(system->SettleUpTo(T0 + 200).ElapsedSeconds(), 0);  // already past it
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 300);

  report = system->SettleUpTo(T0 + 5000);
  EXPECT_EQ(report.CreditedSeconds(), 700);
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 1000);
  EXPECT_EQ(inventory->Get(metal), 1000.0);
}

// Authority is asked on every call, so it can change hands at any moment. The server's time of T0
// + 900 remains the starting point once the economy is local again: the Tick then makes only the
// last 100 seconds.
TEST_F(ProductionSystemTest, EverythingStandsStillWhileTheServerOwnsTheEconomy) {
  bool serverOwns = true;
  system->SetRemoteAuthority([&serverOwns] { return serverOwns; });
  system->Register(&mine);
  clock.Advance(1000);

  system->Tick();
  EXPECT_EQ(system->SettleUpTo(T0 + 1000).CreditedSeconds(), 0);
  EXPECT_EQ(system->ApplyOfflineProgress().ElapsedSeconds(), 0);
  EXPECT_EQ(inventory->Get(metal), 0.0);
  EXPECT_EQ(system->LastProductionTimestamp(), T0);
  system->AcceptServerTimestamp(T0 + 900);
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 900);

  serverOwns = false;
  system->AcceptServerTimestamp(T0 + 950);
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 900);
  system->Tick();
  EXPECT_EQ(inventory->Get(metal), 100.0);
}

// Handlers may produce while a run is under way. By the boundary at 700 the run has stored 800
// Metal; the nested SettleUpTo adds 400 to 700 and the nested Tick 700 to 1,000, each 300. The
// outer run then finds its own windows already produced and adds nothing. Nested calls announce no
// boundaries, hence four completions: 0, 400, 700 and 1,000.
TEST_F(ProductionSystemTest, ProducingFromInsideARunNeverProducesTheSameSecondsTwice) {
  system->Register(&mine);
  system->AddModifier(Production(2.0f, 0, T0 + 400));
  // Serves only to create a second boundary at 700 without changing the Metal rate.
  system->AddModifier(Production(2.0f, 0, T0 + 700, "", ModifierTarget::StorageCapacity));
  std::vector<int64_t> reached;
  int completed = 0;
  double nestedCredit = -1.0;
  system->EconomyBoundaryReached().Subscribe([&](int64_t at) {
    reached.push_back(at - T0);
    // What a completion found while settling to the boundary does: produce up to it first.
    // The run has produced to 400 by then, though the timestamp still stands at its start.
    if (at != T0 + 700) return;
    nestedCredit = system->SettleUpTo(at).Granted().Get(metal);
    system->Tick();
  });
  system->ExternalBoundaryCompleted().Subscribe([&](int64_t) { ++completed; });

  clock.Advance(1000);
  system->Tick();
  EXPECT_EQ(nestedCredit, 300.0);
  EXPECT_EQ(inventory->Get(metal), 1400.0);
  EXPECT_EQ(reached, (std::vector<int64_t>{400, 700}));
  EXPECT_EQ(completed, 4);
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 1000);
}

// The handler throws after the window up to 400 is stored. The timestamp has to move to 400 with
// it, or the next Tick would make those 800 Metal again. The grid is back at now, and the run no
// longer counts as in progress.
TEST_F(ProductionSystemTest, AFailingHandlerEndsTheRunWithoutLosingOrRepeatingProduction) {
  system->Register(&mine);
  system->AddModifier(Production(2.0f, 0, T0 + 400));
  const auto token = system->ExternalBoundaryCompleted().Subscribe([](int64_t at) {
    if (at == T0 + 400) throw std::runtime_error("handler failed");
  });

  clock.Advance(1000);
  EXPECT_THROW(system->Tick(), std::runtime_error);
  EXPECT_EQ(energy->asOf, -1);
  EXPECT_EQ(inventory->Get(metal), 800.0);
  EXPECT_EQ(system->LastProductionTimestamp(), T0 + 400);

  // The run is over: the next tick splits and announces again, and produces only the rest.
  system->ExternalBoundaryCompleted().Unsubscribe(token);
  system->Tick();
  EXPECT_EQ(inventory->Get(metal), 1400.0);
  EXPECT_EQ(nominal.back(), (Nominal{"Metal", 400, 1000, 600.0}));
}

// A boundary lies strictly after the time asked for, so asking at T0 + 900 gives the modifier's
// end, not its start again. With the reset hook set, midnight at T0 + 200 comes before the start
// at T0 + 900 and wins.
TEST_F(ProductionSystemTest, NextTransitionIsTheEarliestBoundaryWithoutLimit) {
  EXPECT_EQ(system->NextTransitionTimestamp(T0), EndOfTime);
  system->AddModifier(Production(2.0f, T0 + 900, T0 + 4000));
  EXPECT_EQ(system->NextTransitionTimestamp(T0), T0 + 900);
  EXPECT_EQ(system->NextTransitionTimestamp(T0 + 900), T0 + 4000);
  EXPECT_EQ(system->NextTransitionTimestamp(T0 + 4000), EndOfTime);
  system->SetExternalNextBoundary(Core::GameResetCalendar::NextReset);
  EXPECT_EQ(system->NextTransitionTimestamp(T0), Midnight);
  EXPECT_EQ(energy->asOf, -1);
}

struct CapacityCase {
  const char* name;
  float bufferModifier;  // 0: none
  double capacity;
};

// Metal's base is 60 + 40 = 100, as negative entries are skipped; two hours make 200. The modifier
// adds its part above 1, held between 0 and 1: 1.5 gives 300, 3.0 stops at 400 and 0.5 takes
// nothing away. 1.1 as a float is slightly more than 1.1, and rounding the bonus to six decimals
// is what makes it exactly 220.
TEST_F(ProductionSystemTest, BufferCapacityIsTwoHoursOfBaseOutputRaisedUpToDouble) {
  EXPECT_EQ(system->BufferCapacity(metal), 0.0);  // no buffer sources

  FakeBufferSource first("first");
  first.bufferBase = {{metal, 60.0}, {metal, -30.0}, {water, 10.0}};
  FakeBufferSource second("second");
  second.bufferBase = {{metal, 40.0}};
  FakeSource plain("plain");
  system->Register(&first);
  system->Register(&second);
  system->Register(&plain);

  const CapacityCase cases[] = {
      {"no modifier", 0.0f, 200.0},      {"one and a half", 1.5f, 300.0},           {"a tenth more", 1.1f, 220.0},
      {"three is clamped", 3.0f, 400.0}, {"below one counts as none", 0.5f, 200.0},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the modifiers of successive cases would multiply with each other.
    system->RemoveModifiers("vip");
    if (c.bufferModifier > 0.0f) {
      system->AddModifier(Production(c.bufferModifier, 0, Never, "", ModifierTarget::ProductionBuffer, "vip"));
    }
    EXPECT_DOUBLE_EQ(system->BufferCapacity(metal), c.capacity);
    // The buffer keeps no capacity of its own but asks the system each time, so it follows a
    // modifier at once.
    EXPECT_DOUBLE_EQ(system->Buffer().Capacity(metal), c.capacity);
  }
  EXPECT_EQ(system->Buffer().Capacity(ionex), 0.0);
}

// A modifier ending exactly at the prune time is already over, which leaves two. Removal by source
// then finds only the one "event" entry that pruning spared, and "vip" alone sets the multiplier.
TEST_F(ProductionSystemTest, ModifiersArePublishedRemovedAndPruned) {
  system->AddModifier(Production(2.0f, 0, T0 + 100, "", ModifierTarget::ResourceProduction, "event"));
  system->AddModifier(Production(1.5f, 0, Never, "Water", ModifierTarget::ResourceProduction, "event"));
  system->AddModifier(Production(1.2f, 0, Never, "", ModifierTarget::ResourceProduction, "vip"));
  EXPECT_EQ(system->Modifiers().size(), 3u);
  system->PruneExpiredModifiers(T0 + 100);
  EXPECT_EQ(system->ModifierService().Count(), 2);
  EXPECT_EQ(system->RemoveModifiers("event"), 1);
  EXPECT_FLOAT_EQ(system->CurrentMultiplier(), 1.2f);
}

// Merging adds Water to its existing entry, 1 + 3 = 4, and appends Metal behind it. An amount
// without a resource is dropped on adding and reads back as 0. The definitions here have no ids,
// since entries are matched by address.
TEST(ResourceTotalsTest, MergesPerResourceInOrderOfFirstAppearance) {
  ResourceDefinition metal;
  ResourceDefinition water;
  ResourceTotals first;
  first.Add(&water, 1.0);
  first.Add(nullptr, 5.0);
  ResourceTotals second;
  second.Add(&metal, 2.0);
  second.Add(&water, 3.0);
  first.Merge(second);
  ASSERT_EQ(first.Size(), 2u);
  EXPECT_EQ(first.Entries()[0].resource, &water);
  EXPECT_EQ(first.Entries()[0].amount, 4.0);
  EXPECT_EQ(first.Entries()[1].resource, &metal);
  EXPECT_EQ(first.Get(&metal), 2.0);
  EXPECT_EQ(first.Get(nullptr), 0.0);
  EXPECT_FALSE(first.Contains(nullptr));
}

// A resource whose total is 0 vanishes from the report, so the waste list is empty and HasWaste is
// false. The report counts as capped because 72,000 - 43,200 = 28,800 seconds went uncredited.
TEST(OfflineReportTest, DropsZeroAmountsAndDerivesItsFlags) {
  ResourceDefinition metal;
  ResourceDefinition water;
  ResourceTotals granted;
  granted.Add(&metal, 5.0);
  granted.Add(&water, 0.0);
  granted.Add(&metal, 2.5);
  ResourceTotals wasted;
  wasted.Add(&water, 0.0);

  const OfflineReport report(72'000, 43'200, granted, wasted);
  EXPECT_EQ(report.Granted().Size(), 1u);
  EXPECT_EQ(report.Granted().Get(&metal), 7.5);
  EXPECT_FALSE(report.Granted().Contains(&water));
  EXPECT_TRUE(report.HasGains());
  EXPECT_FALSE(report.HasWaste());
  EXPECT_TRUE(report.WasCapped());
  EXPECT_EQ(report.UncreditedSeconds(), 28'800);

  const OfflineReport& empty = OfflineReport::Empty();
  // The empty report is one shared object, not a new one for each call.
  EXPECT_EQ(&empty, &OfflineReport::Empty());
  EXPECT_EQ(empty.ElapsedSeconds(), 0);
  EXPECT_FALSE(empty.HasGains());
  EXPECT_FALSE(empty.WasCapped());
}

}  // namespace
}  // namespace QuarnHalvane::Economy
