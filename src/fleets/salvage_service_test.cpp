/*
 * Drives the salvage rules and the salvage service through a small in-memory colony whose clock,
 * fields, modifiers and cargo tests alter directly. The first group checks the pure arithmetic:
 * cargo per hull, whole holds, the split of a field and delivery into a store. The next checks the
 * service's constructor and reads, then its orders, and last the settling that loads, returns and
 * unloads a fleet. Time moves only when a test says so, and a mission is followed through slot
 * state, Flux balance, field remainder, mail count and the number of change events. Table tests
 * that alter a colony build a new one for each row.
 */
#include "fleets/salvage_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/resource_amount.h"
#include "core/save/debris_save_data.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "fleets/hunt_test_support.h"
#include "fleets/salvage_rules_207.h"

namespace QuarnHalvane::Fleets {
namespace {

using Core::FleetSlotState;
using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;
using Core::TargetKind;

// The reads answer 0 for a slot without a target, so id 0 must not match such idle slots and count
// as a reserved field.
constexpr int32_t NoId = 0;

// The hunt colony with salvagers (tier 1 and 3 carry 1,000, tier 2 nothing), a store of
// 100,000 Metal and 10,000 Ionex, and the salvage service over its travel, Flux, mail and debris.
// The colony stands at (100, 100).
class SalvageColony : public HuntColony {
 public:
  // The body runs after the member initialisers below, so the service already exists when its
  // event is subscribed to. The subscription captures this, so the object must stay where it was
  // built.
  SalvageColony() {
    auto unit = std::make_unique<Core::UnitDefinition>();
    unit->id = "Unit_Salvager";
    unit->unitFamily = Core::UnitFamily::Ship;
    unit->shipClass = Core::ShipClass::Civilian;
    unit->tonnage = 2;
    unit->travelSpeed = 10;
    // Tiers are numbered from 1 while the vector starts at 0: a test that rewrites tiers[0]
    // changes the tier 1 hulls that nearly all missions here fly.
    for (const double cargo : {1000.0, 0.0, 1000.0}) {
      Core::UnitTierData tier;
      tier.requiredCommandCenterLevel = 1;
      tier.cargo = cargo;
      unit->tiers.push_back(tier);
    }
    // Ownership moves to the database. The raw pointer is kept so that a test can change the
    // authored cargo after a fleet was composed, or even while it is under way.
    salvager = data.Database().AddUnit(std::move(unit));
    SetFlux(100);
    salvage.Changed().Subscribe([this] { ++changes; });
  }

  // Fields as a save would restore them, ids from 1 in order; each open for two hours.
  struct FieldSpec {
    // A field has no id of its own here; its place in the list decides it, so inserting a row in
    // the middle renumbers the ones after it.
    int32_t x, y, metal, ionex, crystal;
    int64_t expiresAt = FleetStart + DebrisField::LifetimeSeconds;
  };
  // Loading the same list order again gives the same ids. A test can therefore put a changed
  // expiry under a fleet that is already flying to field 1.
  void SetFields(const std::vector<FieldSpec>& specs) {
    Core::DebrisSaveData record;
    int32_t id = 0;
    for (const FieldSpec& spec : specs)
      record.Fields.push_back(Core::DebrisFieldSaveData{++id, Core::WorldCoordinate::At(spec.x, spec.y).PackedIndex(),
                                                        FleetStart, spec.expiresAt, spec.metal, spec.ionex,
                                                        spec.crystal});
    debris.LoadFrom(&record);
  }
  // One composition of several lines, taken from the ready pool.
  void ComposeAll(int32_t slot, const std::vector<FleetUnitRequest>& request) {
    // The composition draws on the ready pool, so each line is stocked before the request is made.
    // The assertion below ends only this helper when it fails, not the calling test.
    for (const FleetUnitRequest& line : request) units->AddReady(line.UnitId, line.Tier, line.Count);
    ASSERT_EQ(fleets->TrySetComposition(slot, request), FleetAllocationResult::Success);
  }
  void SalvageCargoBonus(float share) {
    // The value is a factor around 1 and additive bonuses sum their parts above 1: a share of 0.1
    // is stored as 1.1 and counts as 10 %.
    Modifiers().Add(ProductionModifier::Permanent("research:salvage", 1 + share, ModifierTarget::SalvageCargo, "",
                                                  ModifierOperation::Additive));
  }
  // Travel, debris and salvage settled at the time, in the session's order.
  void SettleAt(int64_t time) {
    // The order matters. Travel first turns a leg that has arrived into a slot waiting at its
    // target or standing at home, then debris drops expired fields, and only then can salvage act
    // on what both left behind.
    clock.SetNow(time);
    travel->SettleUpTo(time);
    debris.SettleUpTo(time);
    salvage.SettleUpTo(time);
  }

  // Points into the database's unit, which owns it; changing it affects the hold of slots already
  // composed.
  Core::UnitDefinition* salvager = nullptr;
  // Built after the colony's own resources, so that it tracks them all.
  Economy::ResourceInventory store{&data.Database(), &clock.Clock()};
  // The colony's cell is handed over as a callback that reads the member anew at each call.
  // Assigning an empty coordinate to it in the middle of a test is thus seen by the next check,
  // dispatch or turn for home.
  SalvageService salvage{&clock.Clock(), &data.Database(),          fleets.get(), travel.get(), &debris, &store, &flux,
                         &mail,          [this] { return colony; }, &Modifiers()};
  // Counts how often the service raised Changed, so tests can tell one event per settle from one
  // per slot or resource.
  int changes = 0;
};

// ---------------------------------------------------------------------------------------------
// Rules.

TEST(SalvageRulesTest, OnlyASalvagerOfAKnownTierCarriesAndItsClassAndTierBonusesCount) {
  // The two bonuses add rather than multiply: 1,000 x (1 + 0.10 + 0.05) = 1,150, where multiplying
  // would give 1,155. The raider bonus of 100 % would make it 2,150 if its scope were ignored.
  SalvageColony colony;
  colony.SalvageCargoBonus(0.1f);
  colony.Modifiers().Add(ProductionModifier::Permanent("research:cargo", 1.05f, ModifierTarget::UnitCargo, "",
                                                       ModifierOperation::Additive));
  // A bonus for raiders alone is not the salvager's.
  colony.Modifiers().Add(ProductionModifier::Permanent("captain:raid", 2.0f, ModifierTarget::SalvageCargo, "",
                                                       ModifierOperation::Additive,
                                                       Core::ModifierScope{.shipClass = Core::ShipClass::Raider}));
  const Economy::ModifierService* modifiers = &colony.Modifiers();
  struct Case {
    const char* name;
    const Core::UnitDefinition* unit;
    int32_t tier;
    const Economy::ModifierService* modifiers;
    double cargo;
  };
  // Input that cannot carry reads as 0 instead of failing: an unknown tier on either side of the
  // range, a hull of another kind and a null unit. Callers can therefore sum over mixed
  // compositions without checking first.
  const Case cases[] = {
      {"tier 1 with 10 % and 5 %", colony.salvager, 1, modifiers, 1150},
      {"no modifier service: no bonus", colony.salvager, 1, nullptr, 1000},
      {"a tier of no cargo", colony.salvager, 2, modifiers, 0},
      {"a tier the unit lacks", colony.salvager, 4, modifiers, 0},
      {"tier 0", colony.salvager, 0, modifiers, 0},
      {"a hauler", colony.data.Database().GetUnit("Unit_Hauler"), 1, modifiers, 0},
      {"no unit", nullptr, 1, modifiers, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SalvageRules207::CargoOf(c.unit, c.tier, c.modifiers, FleetStart), c.cargo) << c.name;
}

TEST(SalvageRulesTest, ACapacityThatIsNoWholeIntIsRefusedByTheCheckedReadAndThrownByTheStrictOne) {
  struct Case {
    double raw;
    std::optional<int32_t> whole;
  };
  // A fraction is cut off, but the range is judged on the raw value before the cut. So
  // 2,147,483,647.5 is refused although it would cut down to the largest int, and -0.5 is refused
  // although it would cut to 0.
  const Case cases[] = {
      {0, 0},
      {4'400.999, 4'400},
      {2'147'483'647.0, 2'147'483'647},
      {2'147'483'647.5, std::nullopt},
      {-0.5, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SalvageRules207::WholeCapacity(c.raw), c.whole) << c.raw;

  SalvageColony colony;
  // Only the first line adds to the hold: 4 x 1,000, then 3 raiders at 0 and 5 tier 2 salvagers at
  // 0, which makes 4,000.
  colony.ComposeAll(0, {{"Unit_Salvager", 1, 4}, {"Unit_Raider", 1, 3}, {"Unit_Salvager", 2, 5}});
  EXPECT_EQ(SalvageRules207::Capacity(colony.fleets->Slot(0), &colony.data.Database(), nullptr, FleetStart), 4'000);
  EXPECT_EQ(SalvageRules207::Capacity(nullptr, &colony.data.Database(), nullptr, FleetStart), 0);
  // Four hulls of 1e300 still sum to a finite double, so this meets the int range check and not an
  // overflow to infinity.
  colony.salvager->tiers[0].cargo = 1e300;
  try {
    SalvageRules207::Capacity(colony.fleets->Slot(0), &colony.data.Database(), nullptr, FleetStart);
    ADD_FAILURE() << "an unfit capacity was returned";
  } catch (const Engine::ArgumentError& error) {
    // The exact text is pinned, so rewording the message in the rules means changing it here too.
    EXPECT_EQ(error.Message(), "Kurtarma kapasitesi geçersiz.");
  }
}

TEST(SalvageRulesTest, ASplitTakesSharesInProportionAndHandsTheMissingUnitsToTheLargestFractions) {
  struct Case {
    const char* name;
    int32_t metal, ionex, crystal;
    int64_t total;
    int32_t takeMetal, takeIonex, takeCrystal;
  };
  // Each share is total x part / sum rounded down, and the units still missing go one by one to
  // the largest fractions, Metal before Ionex before Crystal on a tie. For 5, 3, 2 and a hold of 5
  // the shares are 2.5, 1.5 and 1.0; the floors 2, 1, 1 make 4, and the fifth unit goes to Metal.
  // For 1, 1, 100 and 50 the floors are 0, 0, 49, so Metal gets the last one and stops at its
  // single unit.
  const Case cases[] = {
      {"5, 3, 2 for 5: the tie goes to Metal", 5, 3, 2, 5, 3, 1, 1},
      {"3,000 and 2,000 for 4,400", 3'000, 2'000, 0, 4'400, 2'640, 1'760, 0},
      {"a third each for 1: Metal first", 1, 1, 1, 1, 1, 0, 0},
      {"a third each for 2", 1, 1, 1, 2, 1, 1, 0},
      {"a share never above what is left", 1, 1, 100, 50, 1, 0, 49},
      {"crystal alone", 0, 0, 10, 3, 0, 0, 3},
      {"the whole field when the hold is larger", 300, 200, 100, 10'000, 300, 200, 100},
      {"exactly the field", 300, 200, 100, 600, 300, 200, 100},
      {"no hold", 300, 200, 100, 0, 0, 0, 0},
      {"a negative hold", 300, 200, 100, -5, 0, 0, 0},
      {"an empty field", 0, 0, 0, 100, 0, 0, 0},
      // The products pass 2^63 here: shares worked out in 64 bits signed would wrap.
      {"three fields of 2e9 for 5e9", 2'000'000'000, 2'000'000'000, 2'000'000'000, 5'000'000'000, 1'666'666'667,
       1'666'666'667, 1'666'666'666},
  };
  for (const Case& c : cases) {
    const DebrisField field(1, Core::WorldCoordinate::At(5, 5), FleetStart, FleetStart + 100, c.metal, c.ionex,
                            c.crystal);
    // The outputs start at -1, a value no row expects, so a path that returns without writing
    // them, such as the one for an empty field or hold, would fail.
    int32_t metal = -1;
    int32_t ionex = -1;
    int32_t crystal = -1;
    SalvageRules207::Split(field, c.total, metal, ionex, crystal);
    EXPECT_EQ(metal, c.takeMetal) << c.name;
    EXPECT_EQ(ionex, c.takeIonex) << c.name;
    EXPECT_EQ(crystal, c.takeCrystal) << c.name;
  }
}

TEST(SalvageRulesTest, DeliveryHandsOverAtMostTheFreeRoom) {
  SalvageColony colony;
  const Core::ResourceDefinition* metal = colony.data.Metal();
  // The store holds 100,000 Metal, which leaves half a unit of room. Delivery moves whole units
  // only, so even one of the 7 offered stays behind.
  colony.store.Add(metal, 99'999.5);
  struct Case {
    const Core::ResourceDefinition* resource;
    int32_t amount, left;
  };
  // Half a unit of room takes nothing; a missing resource keeps all; nothing below 1.
  const Case cases[] = {{metal, 7, 7}, {nullptr, 7, 7}, {metal, 0, 0}, {metal, -4, 0}, {colony.ionex, 300, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SalvageRules207::Deliver(colony.store, c.resource, c.amount), c.left) << c.amount;
  // The totals prove that the refused rows added nothing and that only the 300 Ionex went in.
  EXPECT_EQ(colony.store.Get(colony.ionex), 300);
  EXPECT_EQ(colony.store.Get(metal), 99'999.5);
}

// ---------------------------------------------------------------------------------------------
// The service's reads.

TEST(SalvageServiceTest, EveryCollaboratorButTheModifiersIsRequiredAndTheFirstMissingIsNamed) {
  SalvageColony c;
  struct Case {
    const char* name;
    // The service cannot be copied or moved, so each lambda has to return a freshly constructed
    // temporary, which is built in place. Naming a local and returning it would not compile.
    std::function<SalvageService()> build;
  };
  const SalvageService::PlayerColony home = [&c] { return c.colony; };
  // Each row supplies what earlier rows were missing and leaves later arguments out as well, so
  // the name in the error shows the order of the checks and not just that a check exists.
  const Case cases[] = {
      {"flux",
       [&] {
         // The clock, the mail and the colony callback are missing too, yet flux must be named:
         // the checks do not follow the order of the parameters.
         return SalvageService(nullptr, &c.data.Database(), c.fleets.get(), c.travel.get(), &c.debris, &c.store,
                               nullptr, nullptr, {}, nullptr);
       }},
      {"mail",
       [&] {
         // Clock and database are also null, which puts the mail check ahead of both.
         return SalvageService(nullptr, nullptr, c.fleets.get(), c.travel.get(), &c.debris, &c.store, &c.flux, nullptr,
                               home, nullptr);
       }},
      {"clock",
       [&] {
         return SalvageService(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &c.flux, &c.mail, {}, nullptr);
       }},
      {"database",
       [&] {
         return SalvageService(&c.clock.Clock(), nullptr, nullptr, nullptr, nullptr, nullptr, &c.flux, &c.mail, {},
                               nullptr);
       }},
      {"fleets",
       [&] {
         return SalvageService(&c.clock.Clock(), &c.data.Database(), nullptr, nullptr, nullptr, nullptr, &c.flux,
                               &c.mail, {}, nullptr);
       }},
      {"travel",
       [&] {
         return SalvageService(&c.clock.Clock(), &c.data.Database(), c.fleets.get(), nullptr, nullptr, nullptr, &c.flux,
                               &c.mail, {}, nullptr);
       }},
      {"debris",
       [&] {
         return SalvageService(&c.clock.Clock(), &c.data.Database(), c.fleets.get(), c.travel.get(), nullptr, nullptr,
                               &c.flux, &c.mail, {}, nullptr);
       }},
      {"inventory",
       [&] {
         return SalvageService(&c.clock.Clock(), &c.data.Database(), c.fleets.get(), c.travel.get(), &c.debris, nullptr,
                               &c.flux, &c.mail, {}, nullptr);
       }},
      {"playerColony",
       [&] {
         // An empty callback counts as missing just like a null pointer. The modifiers are null
         // here as well and are not the ones named.
         return SalvageService(&c.clock.Clock(), &c.data.Database(), c.fleets.get(), c.travel.get(), &c.debris,
                               &c.store, &c.flux, &c.mail, {}, nullptr);
       }},
  };
  for (const Case& k : cases) {
    try {
      k.build();
      // Reached only when the constructor accepted the arguments; an error of another type escapes
      // the handler and fails the test by itself.
      ADD_FAILURE() << k.name << ": built";
    } catch (const Engine::ArgumentNullError& error) {
      EXPECT_EQ(error.ParamName(), k.name);
    }
  }
  // Without modifiers the hold is the authored cargo.
  c.SalvageCargoBonus(0.5f);
  // Two hulls carry 2,000 as authored, and 3,000 with the 50 % bonus that only the colony's own
  // service can see.
  c.Compose(1, "Unit_Salvager", 2);
  const SalvageService plain(&c.clock.Clock(), &c.data.Database(), c.fleets.get(), c.travel.get(), &c.debris, &c.store,
                             &c.flux, &c.mail, home, nullptr);
  EXPECT_EQ(plain.CapacityOf(1), 2'000);
  EXPECT_EQ(c.salvage.CapacityOf(1), 3'000);
}

TEST(SalvageServiceTest, TheHoldCountsDamagedHullsAndReadsZeroWhenItIsNoWholeInt) {
  SalvageColony colony;
  colony.SalvageCargoBonus(0.1f);
  colony.Compose(0, "Unit_Salvager", 4);
  EXPECT_DOUBLE_EQ(colony.salvage.RawCapacityOf(0), 4'400);
  EXPECT_EQ(colony.salvage.CapacityOf(0), 4'400);
  // Damaged hulls come on top of the entry's count: (4 + 1) x 1,100 = 5,500. A fleet with damage
  // loses no hold.
  colony.fleets->Slot(0)->Entries[0].DamagedCount = 1;
  EXPECT_EQ(colony.salvage.CapacityOf(0), 5'500);
  EXPECT_TRUE(colony.salvage.HasSalvager(0));
  EXPECT_FALSE(colony.salvage.HasSalvager(1));
  // An index outside the slots reads as an empty hold instead of throwing, on both sides of the
  // range.
  EXPECT_EQ(colony.salvage.CapacityOf(-1), 0);
  EXPECT_EQ(colony.salvage.CapacityOf(7), 0);
  // The same cargo that makes the strict rule throw reads as 0 through the service, so a caller
  // asking for a hold does not have to handle an error.
  colony.salvager->tiers[0].cargo = 1e300;
  EXPECT_EQ(colony.salvage.CapacityOf(0), 0);
}

TEST(SalvageServiceTest, SearchListsTheLiveFieldsNearestFirstWithTiesById) {
  // The empty field 6 lies 1 cell away and the expired field 7 lies 2 cells away, both nearer than
  // any live one. If either filter failed, it would head the list.
  SalvageColony colony;
  // Ids 1..7: 2 and 5 lie 10 cells away, 4 lies 3 cells away; 6 is empty and 7 has expired.
  colony.SetFields({{100, 130, 900, 0, 0},
                    {110, 100, 900, 0, 0},
                    {100, 150, 900, 0, 0},
                    {103, 100, 900, 0, 0},
                    {90, 100, 900, 0, 0},
                    {101, 100, 0, 0, 0},
                    {102, 100, 900, 0, 0, FleetStart}});
  const auto ids = [](const std::vector<const DebrisField*>& fields) {
    std::vector<int32_t> found;
    for (const DebrisField* field : fields) found.push_back(field->Id());
    return found;
  };
  EXPECT_EQ(ids(colony.salvage.Search(3)), (std::vector<int32_t>{4, 2, 5}));
  EXPECT_EQ(ids(colony.salvage.Search(0)), (std::vector<int32_t>{4, 2, 5, 1, 3}));
  EXPECT_EQ(ids(colony.salvage.Search(-1)), (std::vector<int32_t>{4, 2, 5, 1, 3}));
  // Without a colony cell there is nothing to measure from: store order, uncut.
  colony.colony = Core::WorldCoordinate();
  // The limit of 3 is ignored here because cutting an unsorted list would drop fields at random,
  // but the empty and the expired field are still left out.
  EXPECT_EQ(ids(colony.salvage.Search(3)), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(SalvageServiceTest, TravelRefusalsTranslateAndOneWithNoSalvageMeaningThrows) {
  using T = FleetTravelResult;
  using S = SalvageResult;
  // Both travelling refusals become one answer, since for an order it makes no difference: the
  // slot is not at home and ready.
  const std::pair<T, S> table[] = {
      {T::Success, S::Success},
      {T::InvalidSlot, S::InvalidSlot},
      {T::SlotEmpty, S::SlotEmpty},
      {T::AlreadyTravelling, S::FleetHasDeparted},
      {T::NotTravelling, S::FleetHasDeparted},
      {T::NoPropulsiveHull, S::NoPropulsiveHull},
      {T::NoPlayerColony, S::NoPlayerColony},
      {T::InvalidTarget, S::TargetNotFound},
      {T::TargetIsOrigin, S::TargetIsOrigin},
      {T::FleetStillLoaded, S::FleetStillLoaded},
  };
  for (const auto& [travel, salvage] : table)
    EXPECT_EQ(SalvageService::Translate(travel), salvage) << FleetTravelResultName(travel);
  // Salvage pays in Flux, so a refusal about diamonds cannot come from its own dispatch. Throwing
  // makes a newly added travel result show up instead of passing as some other refusal.
  EXPECT_THROW(SalvageService::Translate(T::InsufficientDiamond), Engine::ArgumentOutOfRangeError);
}

// ---------------------------------------------------------------------------------------------
// Orders.

// Field 1 lies 10 cells east with 3,000 Metal and 2,000 Ionex; field 2 is empty; field 3 expired
// a second before now; field 4 sits on the colony's own cell.
class SalvageOrderTest : public ::testing::Test {
 protected:
  SalvageOrderTest() {
    colony.SetFields(
        {{110, 100, 3'000, 2'000, 0}, {120, 100, 0, 0, 0}, {130, 100, 900, 0, 0, FleetStart}, {100, 100, 900, 0, 0}});
    // The clock moves without the debris store being settled, so field 3 is still in the store.
    // That is what lets an order answer that it expired and not that it was never found.
    colony.clock.SetNow(FleetStart + 1);
  }
  SalvageColony colony;
};

TEST_F(SalvageOrderTest, ChecksRunInTheirOrderAndTheFirstRefusalIsAnswered) {
  struct Case {
    const char* name;
    std::function<void(SalvageColony&)> arrange;
    int32_t slot, field;
    SalvageResult expected;
  };
  const auto salvagers = [](SalvageColony& c) { c.Compose(0, "Unit_Salvager", 4); };
  // Rows often break several rules at once to show which one is answered. A new check in the
  // service needs a row here that also violates a later rule, otherwise its place in the order is
  // not covered.
  const Case cases[] = {
      {"the server decides",
       [&](SalvageColony& c) {
         // Field 99 does not exist either, so this answer shows that authority is checked before
         // the target is looked up.
         salvagers(c);
         c.salvage.SetRemoteAuthority([] { return true; });
       },
       0, 99, SalvageResult::ServerAuthorityRequired},
      {"no such field", salvagers, 0, 99, SalvageResult::TargetNotFound},
      {"an empty field", salvagers, 0, 2, SalvageResult::TargetDepleted},
      {"an expired field", salvagers, 0, 3, SalvageResult::TargetExpired},
      {"another slot heads for it",
       [&](SalvageColony& c) {
         c.Compose(1, "Unit_Salvager", 1);
         ASSERT_EQ(c.salvage.TrySalvage(1, 1), SalvageResult::Success);
         salvagers(c);
       },
       0, 1, SalvageResult::AlreadySalvagingTarget},
      // Before any travel check, even one that would refuse: no colony cell here.
      {"raiders only",
       [](SalvageColony& c) {
         // With the colony's cell gone as well, the travel check would refuse too; the missing
         // salvager has to be reported first.
         c.Compose(0, "Unit_Raider", 3);
         c.colony = Core::WorldCoordinate();
       },
       0, 1, SalvageResult::NoSalvager},
      {"an empty slot: the travel check's", [](SalvageColony&) {}, 0, 1, SalvageResult::SlotEmpty},
      {"no such slot", [](SalvageColony&) {}, 9, 1, SalvageResult::InvalidSlot},
      {"no colony cell",
       [&](SalvageColony& c) {
         salvagers(c);
         c.colony = Core::WorldCoordinate();
       },
       0, 1, SalvageResult::NoPlayerColony},
      {"the field on the colony's cell", salvagers, 0, 4, SalvageResult::TargetIsOrigin},
      // A hull whose march never ends is no route at all.
      {"a hull that never arrives",
       [](SalvageColony& c) {
         // The drifter is paired with good salvagers, so one such hull is enough to hold back the
         // whole slot.
         c.ComposeAll(0, {{"Unit_Salvager", 1, 4}, {"Unit_Drifter", 1, 1}});
       },
       0, 1, SalvageResult::NoPropulsiveHull},
      {"a salvager tier that holds nothing", [](SalvageColony& c) { c.Compose(0, "Unit_Salvager", 4, 2); }, 0, 1,
       SalvageResult::NoSalvageCapacity},
      {"a hold that is no whole int",
       [&](SalvageColony& c) {
         // Travel has nothing against this fleet; only the hold is unusable. An infinite cargo is
         // treated like an empty one and does not throw.
         salvagers(c);
         c.salvager->tiers[0].cargo = std::numeric_limits<double>::infinity();
       },
       0, 1, SalvageResult::NoSalvageCapacity},
      {"9 Flux",
       [&](SalvageColony& c) {
         salvagers(c);
         // One below the price of 10, the closest balance that has to be refused.
         c.SetFlux(9);
       },
       0, 1, SalvageResult::NotEnoughFlux},
      {"cargo still aboard",
       [&](SalvageColony& c) {
         salvagers(c);
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{.Metal = 5};
       },
       0, 1, SalvageResult::FleetStillLoaded},
      {"salvagers and raiders",
       [](SalvageColony& c) {
         c.ComposeAll(0, {{"Unit_Raider", 1, 3}, {"Unit_Salvager", 1, 1}});
       },
       0, 1, SalvageResult::Success},
  };
  for (const Case& c : cases) {
    // The arrangements change tiers, the colony's cell and the authority hook, so rows sharing a
    // colony would affect each other.
    SalvageColony fresh;
    fresh.SetFields(
        {{110, 100, 3'000, 2'000, 0}, {120, 100, 0, 0, 0}, {130, 100, 900, 0, 0, FleetStart}, {100, 100, 900, 0, 0}});
    fresh.clock.SetNow(FleetStart + 1);
    c.arrange(fresh);
    // Taken after the arrangement, because one row sends another slot first and has already paid
    // 10 for it.
    const int32_t flux = fresh.flux.Balance();
    // The slot is copied by value, as the service changes it in place. For slot 9 there is none,
    // so the copy stays empty and the state comparison is left out.
    const std::optional<Core::FleetSlotSaveData> before =
        fresh.fleets->Slot(c.slot) ? std::optional(*fresh.fleets->Slot(c.slot)) : std::nullopt;
    EXPECT_EQ(fresh.salvage.CanSalvage(c.slot, c.field), c.expected) << c.name;
    // The check alone must not send anything, and an accepted order would rightly spend and
    // depart, so the comparisons below are for refusals only.
    if (c.expected == SalvageResult::Success) continue;
    // A refused order changes nothing.
    EXPECT_EQ(fresh.salvage.TrySalvage(c.slot, c.field), c.expected) << c.name;
    EXPECT_EQ(fresh.flux.Balance(), flux) << c.name;
    if (before) {
      EXPECT_EQ(fresh.fleets->Slot(c.slot)->State, before->State) << c.name;
    }
  }
}

TEST_F(SalvageOrderTest, AnOrderPaysTenFluxAndFliesADebrisLegThatReservesTheField) {
  colony.Compose(0, "Unit_Salvager", 4);
  ASSERT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
  EXPECT_EQ(colony.flux.Balance(), 90);
  EXPECT_EQ(colony.changes, 1);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::Outbound);
  ASSERT_TRUE(slot.Travel.has_value());
  EXPECT_EQ(slot.Travel->Kind, TargetKind::Debris);
  EXPECT_EQ(slot.Travel->TargetObjectId, 1);
  EXPECT_EQ(slot.Travel->TargetPacked, Core::WorldCoordinate::At(110, 100).PackedIndex());
  // The amount paid travels with the leg. It is what a fleet gets back if its field is gone on
  // arrival, and it is cleared once cargo was loaded.
  EXPECT_EQ(slot.Travel->FluxSpent, 10);
  EXPECT_EQ(colony.salvage.SalvageTargetOf(0), 1);
  EXPECT_EQ(colony.salvage.FleetSalvaging(1), 0);
  EXPECT_TRUE(colony.salvage.IsReserved(1));
  EXPECT_FALSE(colony.salvage.IsReserved(NoId));
  // The same slot may ask again: only the travel refuses it now.
  EXPECT_EQ(colony.salvage.CanSalvage(0, 1), SalvageResult::FleetHasDeparted);
}

TEST_F(SalvageOrderTest, ADispatchRefusedAfterPayingRefundsTheTenFlux) {
  colony.Compose(0, "Unit_Salvager", 4);
  // The colony's cell goes between the payment and the departure.
  bool paid = false;
  // The first check passes with the colony in place; the payment then raises this event and
  // removes the cell, so only the dispatch is refused. A balance of 90 identifies the payment, and
  // the flag keeps the handler from acting twice when the refund raises the event again.
  colony.flux.Changed().Subscribe([&] {
    if (paid || colony.flux.Balance() != 90) return;
    paid = true;
    colony.colony = Core::WorldCoordinate();
  });
  EXPECT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::NoPlayerColony);
  EXPECT_TRUE(paid);
  EXPECT_EQ(colony.flux.Balance(), 100);
  EXPECT_EQ(colony.fleets->Slot(0)->State, FleetSlotState::Allocated);
  // A mission that never left raises no change, although the balance went from 100 to 90 and back.
  EXPECT_EQ(colony.changes, 0);
}

TEST_F(SalvageOrderTest, DiscardingTakesTheCargoOfASlotAtHomeOnly) {
  struct Case {
    const char* name;
    std::function<void(SalvageColony&)> arrange;
    int32_t slot;
    SalvageResult expected;
    FleetSlotState after;
    bool cargoAfter;
  };
  // The resulting state depends on what is left in the slot: with units it stays allocated,
  // without any it becomes empty. Refused rows must keep both state and cargo.
  const Case cases[] = {
      {"under way",
       [](SalvageColony& c) {
         c.Compose(0, "Unit_Salvager", 4);
         ASSERT_EQ(c.salvage.TrySalvage(0, 1), SalvageResult::Success);
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{.Metal = 50};
       },
       0, SalvageResult::FleetHasDeparted, FleetSlotState::Outbound, true},
      {"no cargo", [](SalvageColony& c) { c.Compose(0, "Unit_Salvager", 4); }, 0, SalvageResult::SlotEmpty,
       FleetSlotState::Allocated, false},
      {"no such slot", [](SalvageColony&) {}, -1, SalvageResult::InvalidSlot, FleetSlotState::Empty, false},
      {"the server decides",
       [](SalvageColony& c) {
         // The slot is put into unloading by hand, a state in which discarding would otherwise
         // succeed, so the refusal can only come from the hook.
         c.fleets->Slot(0)->State = FleetSlotState::Unloading;
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{.Metal = 50};
         c.salvage.SetRemoteAuthority([] { return true; });
       },
       0, SalvageResult::ServerAuthorityRequired, FleetSlotState::Unloading, true},
      {"home with units",
       [](SalvageColony& c) {
         c.Compose(0, "Unit_Salvager", 4);
         // Water is not something a debris field yields here, yet it counts as cargo and goes
         // overboard like the rest.
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{.Water = 50};
       },
       0, SalvageResult::Success, FleetSlotState::Allocated, false},
      {"unloading",
       [](SalvageColony& c) {
         c.fleets->Slot(0)->State = FleetSlotState::Unloading;
         c.fleets->Slot(0)->Cargo = Core::FleetCargo{.Metal = 50};
       },
       0, SalvageResult::Success, FleetSlotState::Empty, false},
  };
  for (const Case& c : cases) {
    SalvageColony fresh;
    fresh.SetFields({{110, 100, 3'000, 2'000, 0}});
    c.arrange(fresh);
    // Arranging a mission already raised an event, so only the difference is compared.
    const int changes = fresh.changes;
    EXPECT_EQ(fresh.salvage.DiscardCargo(c.slot), c.expected) << c.name;
    // There is no slot to read at -1, and the dereference below needs one.
    if (c.slot < 0) continue;
    const Core::FleetSlotSaveData& slot = *fresh.fleets->Slot(c.slot);
    EXPECT_EQ(slot.State, c.after) << c.name;
    EXPECT_EQ(slot.Cargo.has_value(), c.cargoAfter) << c.name;
    EXPECT_EQ(fresh.changes - changes, c.expected == SalvageResult::Success ? 1 : 0) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Settling.

TEST_F(SalvageOrderTest, AFleetArrivingLoadsItsHoldSplitOverWhatIsLeftAndFreesTheField) {
  colony.SalvageCargoBonus(0.1f);
  colony.Compose(0, "Unit_Salvager", 4);
  // The second fleet is there to test the reservation: refused while the first is on its way,
  // accepted after the first has loaded.
  colony.Compose(1, "Unit_Salvager", 1);
  ASSERT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
  EXPECT_EQ(colony.salvage.CanSalvage(1, 1), SalvageResult::AlreadySalvagingTarget);
  const int64_t arrival = colony.ArrivesAt(0);
  // The boundary is how a caller learns when to settle next, so it must equal the arrival exactly.
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(FleetStart + 1), arrival);

  // A second early nothing happens.
  colony.SettleAt(arrival - 1);
  EXPECT_EQ(colony.fleets->Slot(0)->State, FleetSlotState::Outbound);
  EXPECT_EQ(colony.changes, 1);

  // Settled late, the fleet still loads and turns at the second it is settled at.
  colony.SettleAt(arrival);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  ASSERT_TRUE(slot.Cargo.has_value());
  // The hold is 4 x 1,100 = 4,400 of the field's 5,000. Metal gets 4,400 x 3,000 / 5,000 = 2,640
  // and Ionex 1,760, which leaves 360 and 240.
  EXPECT_EQ(slot.Cargo->Metal, 2'640);
  EXPECT_EQ(slot.Cargo->Ionex, 1'760);
  EXPECT_EQ(slot.Cargo->Crystal, 0);
  const DebrisField* field = colony.debris.Find(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->RemainingMetal(), 360);
  EXPECT_EQ(field->RemainingIonex(), 240);
  EXPECT_EQ(slot.State, FleetSlotState::Returning);
  EXPECT_EQ(slot.Travel->StartedAt, arrival);
  // Cleared with the loading, so the way home has nothing left that could be refunded; the balance
  // stays at 90.
  EXPECT_EQ(slot.Travel->FluxSpent, 0);
  EXPECT_EQ(colony.flux.Balance(), 90);
  EXPECT_EQ(colony.mail.Count(), 0);
  EXPECT_EQ(colony.changes, 2);
  // Free again for the next fleet; the return home is the next boundary.
  EXPECT_FALSE(colony.salvage.IsReserved(1));
  EXPECT_EQ(colony.salvage.CanSalvage(1, 1), SalvageResult::Success);
  // Copied before the next settle, because the slot is a live reference and its leg is over once
  // the fleet is home.
  const int64_t home = slot.Travel->ArrivesAt;
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(arrival), home);

  // Home: the units back in the slot, the cargo into storage, the slot ready again.
  colony.SettleAt(home);
  EXPECT_EQ(slot.State, FleetSlotState::Allocated);
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_EQ(colony.store.Get(colony.data.Metal()), 2'640);
  EXPECT_EQ(colony.store.Get(colony.ionex), 1'760);
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(home), std::numeric_limits<int64_t>::max());
}

TEST_F(SalvageOrderTest, AFieldGoneBeforeTheArrivalSendsTheFleetHomeEmptyRefundedWithANotice) {
  struct Case {
    const char* name;
    // Seconds after departure; a negative value stands for the arrival second, which is known only
    // after the dispatch.
    int64_t expiresAfterDeparture;
    bool storeSettlesFirst;
  };
  // Whether the store already dropped the field or still holds it expired, the fleet is refunded.
  const Case cases[] = {{"expired and dropped", 30, true},
                        {"expired, still in the store", 30, false},
                        {"expiring at the arrival second", -1, false}};
  for (const Case& c : cases) {
    SalvageColony fresh;
    fresh.Compose(0, "Unit_Salvager", 4);
    // The first expiry lies far enough ahead for the order to be accepted. The field is replaced
    // only once the fleet is flying.
    fresh.SetFields({{110, 100, 3'000, 2'000, 0, FleetStart + 100'000}});
    ASSERT_EQ(fresh.salvage.TrySalvage(0, 1), SalvageResult::Success) << c.name;
    const int64_t arrival = fresh.ArrivesAt(0);
    // Expiry is exclusive: a field that ends in the very second the fleet arrives is already gone.
    const int64_t expiry = c.expiresAfterDeparture < 0 ? arrival : FleetStart + c.expiresAfterDeparture;
    // The field as it stands by then: the same id and square, with the expiry of the case.
    fresh.SetFields({{110, 100, 3'000, 2'000, 0, expiry}});
    fresh.clock.SetNow(arrival);
    fresh.travel->SettleUpTo(arrival);
    // The steps are run by hand instead of through SettleAt, because the debris step has to be
    // optional. Without it the expired field is still found in the store and must be judged by its
    // time.
    if (c.storeSettlesFirst) fresh.debris.SettleUpTo(arrival);
    fresh.salvage.SettleUpTo(arrival);

    const Core::FleetSlotSaveData& slot = *fresh.fleets->Slot(0);
    EXPECT_EQ(slot.State, FleetSlotState::Returning) << c.name;
    EXPECT_FALSE(slot.Cargo.has_value()) << c.name;
    EXPECT_EQ(fresh.flux.Balance(), 100) << c.name;
    ASSERT_EQ(fresh.mail.Count(), 1) << c.name;
    const Core::MailMessageSaveData& notice = fresh.mail.Messages()[0];
    ASSERT_TRUE(notice.Missing.has_value()) << c.name;
    EXPECT_EQ(notice.Timestamp, arrival);
    // The notice is built from the leg, not from the field, which may no longer exist: its id, its
    // square and the 10 Flux given back.
    EXPECT_EQ(*notice.Missing, (Core::TargetMissingSaveData{TargetKind::Debris, 1,
                                                            Core::WorldCoordinate::At(110, 100).PackedIndex(), 10}));
    // Home with its units, nothing refunded twice.
    fresh.SettleAt(slot.Travel->ArrivesAt);
    EXPECT_EQ(slot.State, FleetSlotState::Allocated) << c.name;
    EXPECT_EQ(fresh.flux.Balance(), 100) << c.name;
    EXPECT_EQ(fresh.mail.Count(), 1) << c.name;
  }
}

TEST_F(SalvageOrderTest, AHoldThatTurnedInvalidUnderWayLoadsNothingAndComesHomeRefundedWithoutThrowing) {
  colony.Compose(0, "Unit_Salvager", 4);
  ASSERT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
  // Changed after the departure, since the order itself would refuse such a hold. Settling has to
  // cope with it, as throwing here would stop the settle for other slots too.
  colony.salvager->tiers[0].cargo = std::nan("");
  // Must exist before the settle below, as it has to catch the warning logged there.
  Engine::LogCapture log;
  EXPECT_NO_THROW(colony.SettleAt(colony.ArrivesAt(0)));
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::Returning);
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_EQ(colony.flux.Balance(), 100);
  EXPECT_EQ(colony.debris.Find(1)->RemainingTotal(), 5'000);
  // The notice is for a field that is gone. This one still holds its 5,000, so the refund comes
  // with a log line only.
  EXPECT_EQ(colony.mail.Count(), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SalvageService] Slot 0 has no valid salvage hold"), 1);
}

// With no colony cell to turn to the fleet cannot start home: it waits at the field with its
// mission paid, and collects once there is a home again.
TEST_F(SalvageOrderTest, AFleetWithNoHomeToTurnToWaitsAtTheFieldUntilItHasOne) {
  colony.Compose(0, "Unit_Salvager", 4);
  ASSERT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
  const int64_t arrival = colony.ArrivesAt(0);
  // A copy of the cell, so that the same home can be put back later.
  const Core::WorldCoordinate home = colony.colony;
  colony.colony = Core::WorldCoordinate();
  colony.SettleAt(arrival);
  const Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  EXPECT_EQ(slot.State, FleetSlotState::AtTarget);
  EXPECT_EQ(slot.Travel->FluxSpent, 10);
  EXPECT_FALSE(slot.Cargo.has_value());
  // Nothing may leave the field before the turn for home is known to work. Otherwise the fleet
  // would wait there loaded and be loaded again at the next settle.
  EXPECT_EQ(colony.debris.Find(1)->RemainingTotal(), 5'000);
  colony.colony = home;
  colony.SettleAt(arrival + 5);
  EXPECT_EQ(slot.State, FleetSlotState::Returning);
  // Without a bonus the hold is 4 x 1,000, so 1,000 of the field's 5,000 stay behind. The mission
  // was worth its price and the balance stays at 90.
  EXPECT_EQ(slot.Cargo->Total(), 4'000);
  EXPECT_EQ(colony.flux.Balance(), 90);
  EXPECT_EQ(colony.mail.Count(), 0);
}

TEST_F(SalvageOrderTest, CargoThatDoesNotFitWaitsAboardAndKeepsTheFleetAtHome) {
  const Core::ResourceDefinition* metal = colony.data.Metal();
  // Leaves room for exactly 100, so of the 300 aboard 100 go in and 200 stay.
  colony.store.Add(metal, colony.store.GetCapacity(metal) - 100);
  colony.Compose(0, "Unit_Salvager", 4);
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  slot.Cargo = Core::FleetCargo{.Metal = 300};
  colony.salvage.Settle();
  ASSERT_TRUE(slot.Cargo.has_value());
  EXPECT_EQ(slot.Cargo->Metal, 200);
  EXPECT_EQ(slot.State, FleetSlotState::Allocated);
  EXPECT_EQ(slot.Entries.size(), 1u);
  // The remainder blocks a new mission and the refusal comes before any payment, hence the full
  // 100 Flux on the next line.
  EXPECT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::FleetStillLoaded);
  EXPECT_EQ(colony.flux.Balance(), 100);
  // The rest goes when there is room, or overboard.
  const std::vector<Core::ResourceAmount> spend{{metal, 150}};
  // Frees 150, so the second settle brings the 200 aboard down to 50. It is then discarded to show
  // that an empty hold is enough to fly again.
  ASSERT_TRUE(colony.store.TrySpend(spend));
  colony.salvage.Settle();
  EXPECT_EQ(slot.Cargo->Metal, 50);
  EXPECT_EQ(colony.salvage.DiscardCargo(0), SalvageResult::Success);
  EXPECT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
}

TEST_F(SalvageOrderTest, HomeCargoGoesIntoStorageAndStandsStillWhileTheServerDecides) {
  const Core::ResourceDefinition* metal = colony.data.Metal();
  // With room for 1,000 the slot keeps 500 of its 1,500 Metal. Resources are delivered
  // independently, so the Ionex goes in completely although the Metal did not.
  colony.store.Add(metal, colony.store.GetCapacity(metal) - 1'000);
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(2);
  slot.State = FleetSlotState::Unloading;
  slot.Cargo = Core::FleetCargo{.Metal = 1'500, .Ionex = 200};
  // A slot still flying keeps its cargo.
  Core::FleetSlotSaveData& flying = *colony.fleets->Slot(3);
  flying.State = FleetSlotState::Returning;
  flying.Travel = Core::FleetTravelSaveData{};
  flying.Travel->ArrivesAt = FleetStart + 50;
  flying.Cargo = Core::FleetCargo{.Metal = 10};

  colony.salvage.SettleUpTo(FleetStart + 1);
  EXPECT_EQ(slot.Cargo->Metal, 500);
  EXPECT_EQ(slot.Cargo->Ionex, 0);
  // A slot without units is released only when its last cargo is gone; freeing it now would lose
  // the 500.
  EXPECT_EQ(slot.State, FleetSlotState::Unloading);
  EXPECT_EQ(flying.Cargo->Metal, 10);
  // Two resources were delivered, but a settle raises a single event.
  EXPECT_EQ(colony.changes, 1);
  // A full store changes nothing and raises nothing.
  colony.salvage.SettleUpTo(FleetStart + 2);
  EXPECT_EQ(colony.changes, 1);

  // The server deciding: the cargo stands still and no boundary is announced.
  const std::vector<Core::ResourceAmount> spend{{metal, 2'000}};
  // Makes room for 2,000, more than the 500 waiting. From here on only the authority hook can keep
  // the cargo aboard.
  ASSERT_TRUE(colony.store.TrySpend(spend));
  colony.Compose(0, "Unit_Salvager", 4);
  ASSERT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
  // Set after the dispatch, because the order would be refused under it.
  colony.salvage.SetRemoteAuthority([] { return true; });
  const int64_t arrival = colony.ArrivesAt(0);
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(FleetStart + 1), std::numeric_limits<int64_t>::max());
  colony.SettleAt(arrival);
  EXPECT_EQ(slot.Cargo->Metal, 500);
  // Travel does not ask this hook, so the fleet still reaches the field. It waits there without
  // loading until salvage may settle again.
  EXPECT_EQ(colony.fleets->Slot(0)->State, FleetSlotState::AtTarget);
  EXPECT_EQ(colony.debris.Find(1)->RemainingTotal(), 5'000);
  // Given back, the missions resume where they stood.
  colony.salvage.SetRemoteAuthority({});
  colony.salvage.SettleUpTo(arrival + 1);
  EXPECT_FALSE(slot.Cargo.has_value());
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  EXPECT_EQ(colony.fleets->Slot(0)->State, FleetSlotState::Returning);
  EXPECT_EQ(colony.fleets->Slot(0)->Cargo->Total(), 4'000);
}

TEST_F(SalvageOrderTest, OnlyDebrisLegsOutOrHomeAreBoundaries) {
  colony.Compose(0, "Unit_Salvager", 4);
  colony.Compose(1, "Unit_Raider", 2);
  // The raiders fly to a plain cell through the travel service directly, so their arrival must not
  // show up as a salvage boundary.
  ASSERT_EQ(colony.travel->TryDispatch(1, Core::WorldCoordinate::At(101, 100)), FleetTravelResult::Success);
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(FleetStart), std::numeric_limits<int64_t>::max());
  ASSERT_EQ(colony.salvage.TrySalvage(0, 1), SalvageResult::Success);
  const int64_t arrival = colony.ArrivesAt(0);
  // The search is strictly after the given time: from one second before it finds the arrival, and
  // from the arrival itself it finds nothing. A caller stepping from boundary to boundary
  // therefore always moves forward.
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(arrival - 1), arrival);
  // Waiting at the field is no boundary of its own: it settles at the arrival.
  EXPECT_EQ(colony.salvage.NextBoundaryAfter(arrival), std::numeric_limits<int64_t>::max());
}

TEST(SalvageServiceTest, AnUnloadingSlotWithNothingAboardIsFreed) {
  SalvageColony colony;
  Core::FleetSlotSaveData& slot = *colony.fleets->Slot(0);
  // No units and no cargo are left, so nothing would ever be delivered from this slot. Settling
  // must release it all the same, and since its state changes the event is raised once.
  slot.State = FleetSlotState::Unloading;
  colony.salvage.Settle();
  EXPECT_EQ(slot.State, FleetSlotState::Empty);
  EXPECT_EQ(colony.changes, 1);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
