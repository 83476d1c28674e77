/*
 * Checks the service through tables of entries with expected values, through edits followed by a
 * look at the list and the number of raised events, and through a walk comparing Timeline with the
 * service for exact equality. The fixture joins a fake clock, a service and a counter subscribed
 * to the service's event. Tests that care about events set the counter back to 0 after their
 * setup, so that it shows just the edits under test. Table tests share one service across rows and
 * clear it before each row.
 */
#include "economy/production/modifier_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ModifierOperation;
using Core::ModifierQuery;
using Core::ModifierScope;
using Core::ModifierTarget;
using Core::ProductionModifier;
using Core::ShipClass;

// These are operations to hand to Entry; the publishing call is the member service.Add.
constexpr ModifierOperation Add = ModifierOperation::Additive;
constexpr ModifierOperation Mul = ModifierOperation::Multiplicative;
constexpr int64_t Never = ProductionModifier::Never;

// Unless told otherwise, an entry is unscoped and runs from 0 without an end. Additive entries are
// written as multipliers too, so 1.10f with Add means a share of 0.10. The window is given here as
// start, then end, while the constructor takes the end third and the start last.
ProductionModifier Entry(std::string source, float multiplier, ModifierTarget target, ModifierOperation operation,
                         std::string resource = "", ModifierScope scope = {}, int64_t start = 0, int64_t end = Never) {
  return ProductionModifier(std::move(source), multiplier, end, target, std::move(resource), operation,
                            std::move(scope), start);
}

// Sets the ship class and leaves the rest of the scope at its defaults. The tests below expect it
// to match a Raider query, but not a Guardian or Robot one.
const ModifierScope RaiderScope{.shipClass = ShipClass::Raider};

// The colony's clock stands at Now; windows in the tables are placed around it.
class ModifierServiceTest : public ::testing::Test {
 protected:
  ModifierServiceTest() {
    // The constructor body runs after all members are initialised, so `changes` is already 0 here
    // although it is declared after the service.
    service.Changed().Subscribe([this] { ++changes; });
  }

  int64_t Now() { return clock.Clock().Now(); }

  // Shows list order as well as content, which is how the tests see that a replaced entry moved to
  // the end. The multiplier is cut to four characters, 1.100000 becoming 1.10, so use values with
  // one digit before the point. Target, resource and scope do not show.
  std::vector<std::string> Sources() const {
    std::vector<std::string> sources;
    for (const ProductionModifier& modifier : service.All())
      sources.push_back(modifier.SourceId() + "@" + std::to_string(modifier.Multiplier()).substr(0, 4));
    return sources;
  }

  // The window rows of the value table are built around this time: 1000 to 1100 counts, 1001 to
  // 1100 has not begun and 0 to 1000 is over. Moving the clock breaks them.
  Testing::FakeClock clock{1'000};
  ModifierService service;
  int changes = 0;
};

// One row: the entries to publish, the read to make and the value it should give at the fixture's
// time.
struct ValueCase {
  const char* name;
  std::vector<ProductionModifier> entries;
  ModifierTarget target;
  std::string resource;
  ModifierQuery query;
  float expected;
};

TEST_F(ModifierServiceTest, ValueCombinesSharesAndProducts) {
  constexpr auto Production = ModifierTarget::ResourceProduction;
  constexpr auto Attack = ModifierTarget::UnitAttack;
  // Used by the row in which a scoped entry has to count; the Robot query in the row after it
  // shows the same entry being skipped.
  const ModifierQuery raider = ModifierQuery::Ship(ShipClass::Raider, 3);
  // The cap rows: shares 0.30 + 0.25 = 0.55 stop at 0.45 for UnitAttack, and a product of 1.1
  // still applies on top, 1.45 x 1.1 = 1.595. The same shares on UnitDefense give the full 1.55.
  // In the penalty row, shares of -0.8 and -0.5 would lead to -0.3, which reads as 0. The Metal
  // row gives 1.2 x 1.5 = 1.8.
  const ValueCase cases[] = {
      {"no entries", {}, Production, "", {}, 1.0f},
      {"shares add, products multiply",
       {Entry("a", 1.10f, Production, Add), Entry("b", 1.20f, Production, Add), Entry("c", 1.5f, Production, Mul)},
       Production,
       "",
       {},
       1.95f},
      {"unit attack shares stop at 45 %",
       {Entry("a", 1.30f, Attack, Add), Entry("b", 1.25f, Attack, Add)},
       Attack,
       "",
       {},
       1.45f},
      {"capped attack still multiplies",
       {Entry("a", 1.30f, Attack, Add), Entry("b", 1.25f, Attack, Add), Entry("c", 1.1f, Attack, Mul)},
       Attack,
       "",
       {},
       1.595f},
      {"other targets have no cap",
       {Entry("a", 1.30f, ModifierTarget::UnitDefense, Add), Entry("b", 1.25f, ModifierTarget::UnitDefense, Add)},
       ModifierTarget::UnitDefense,
       "",
       {},
       1.55f},
      {"additive zero takes everything", {Entry("a", 0.0f, Production, Add)}, Production, "", {}, 0.0f},
      {"penalties below zero read as zero",
       {Entry("a", 0.2f, Production, Add), Entry("b", 0.5f, Production, Add)},
       Production,
       "",
       {},
       0.0f},
      {"negative multiplier reads as zero", {Entry("a", -2.0f, Production, Mul)}, Production, "", {}, 0.0f},
      {"other targets do not count", {Entry("a", 3.0f, ModifierTarget::ResearchSpeed, Mul)}, Production, "", {}, 1.0f},
      {"resource entry counts for its resource",
       {Entry("a", 1.5f, Production, Mul, "Metal"), Entry("b", 1.2f, Production, Add)},
       Production,
       "Metal",
       {},
       1.8f},
      {"resource entry skips other resources",
       {Entry("a", 1.5f, Production, Mul, "Metal")},
       Production,
       "Water",
       {},
       1.0f},
      {"resource entry skips the all-resource read",
       {Entry("a", 1.5f, Production, Mul, "Metal")},
       Production,
       "",
       {},
       1.0f},
      {"scoped entry skips the unscoped read", {Entry("a", 1.3f, Attack, Add, "", RaiderScope)}, Attack, "", {}, 1.0f},
      {"scoped entry counts for its units",
       {Entry("a", 1.3f, Attack, Add, "", RaiderScope), Entry("b", 1.1f, Attack, Add)},
       Attack,
       "",
       raider,
       1.4f},
      {"scoped entry skips other units",
       {Entry("a", 1.3f, Attack, Add, "", RaiderScope)},
       Attack,
       "",
       ModifierQuery::Robot(3),
       1.0f},
      {"the window counts at its start",
       {Entry("a", 2.0f, Production, Mul, "", {}, 1000, 1100)},
       Production,
       "",
       {},
       2.0f},
      {"the window has not begun", {Entry("a", 2.0f, Production, Mul, "", {}, 1001, 1100)}, Production, "", {}, 1.0f},
      {"the window ends before its end",
       {Entry("a", 2.0f, Production, Mul, "", {}, 0, 1000)},
       Production,
       "",
       {},
       1.0f},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows reuse source ids such as "a" with other targets or resources, which are different keys,
    // so without this old entries would stay beside the new ones.
    service.Clear();
    for (const ProductionModifier& entry : c.entries) service.Add(entry);
    // Compared with a tolerance of a few float steps, since shares such as 0.1 and 0.2 have no
    // exact binary form.
    EXPECT_FLOAT_EQ(service.GetMultiplier(c.target, Now(), c.resource, c.query), c.expected);
  }
}

TEST_F(ModifierServiceTest, ShortReadsAreUnscopedAndForEveryResource) {
  service.Add(Entry("a", 1.5f, ModifierTarget::ResourceProduction, Mul));
  service.Add(Entry("b", 2.0f, ModifierTarget::ResourceProduction, Mul, "Metal"));
  service.Add(Entry("c", 3.0f, ModifierTarget::ResourceProduction, Mul, "", RaiderScope));
  // The Metal and Raider entries stay out. If the scoped one slipped in, this read would give 4.5
  // and the next one 9 instead of 1.5 x 2 = 3.
  EXPECT_FLOAT_EQ(service.GetMultiplier(ModifierTarget::ResourceProduction, Now()), 1.5f);
  EXPECT_FLOAT_EQ(service.GetMultiplier(ModifierTarget::ResourceProduction, Now(), "Metal"), 3.0f);
}

TEST_F(ModifierServiceTest, AdditiveIsTheCappedShareNeverBelowZero) {
  service.Add(Entry("a", 1.40f, ModifierTarget::UnitAttack, Add));
  service.Add(Entry("b", 1.20f, ModifierTarget::UnitAttack, Add));
  service.Add(Entry("c", 1.5f, ModifierTarget::UnitAttack, Mul));
  service.Add(Entry("d", 0.5f, ModifierTarget::ResearchSpeed, Add));
  service.Add(Entry("e", 1.99f, ModifierTarget::FourthResourceUnit, Add, "Water"));
  // 0.40 + 0.20 = 0.60 is cut to 0.45. The product of 1.5 must leave no trace, because this read
  // returns the additive part alone.
  EXPECT_FLOAT_EQ(service.GetAdditive(ModifierTarget::UnitAttack, Now()), 0.45f);
  // The share of -0.5 is floored to a plain 0, so an exact comparison holds.
  EXPECT_EQ(service.GetAdditive(ModifierTarget::ResearchSpeed, Now()), 0.0f);
  EXPECT_EQ(service.GetAdditive(ModifierTarget::FourthResourceUnit, Now()), 0.0f);
  // The Water entry shows up once its resource is named, and 0.99 shows that UnitAttack's limit of
  // 0.45 does not apply to this target.
  EXPECT_FLOAT_EQ(service.GetAdditive(ModifierTarget::FourthResourceUnit, Now(), "Water", ModifierQuery::None()),
                  0.99f);
}

TEST_F(ModifierServiceTest, ColonyDefenceAddsBothSharesAndMultipliesBothProducts) {
  // A Guardian query, so that the Raider entry added below has to be skipped.
  const ModifierQuery guardian = ModifierQuery::Ship(ShipClass::Guardian, 2);
  service.Add(Entry("a", 1.2f, ModifierTarget::UnitDefense, Add));
  service.Add(Entry("b", 1.1f, ModifierTarget::ColonyDefense, Add));
  service.Add(Entry("c", 1.5f, ModifierTarget::UnitDefense, Mul));
  service.Add(Entry("d", 2.0f, ModifierTarget::ColonyDefense, Mul));
  // Resource entries and entries for other units do not count.
  service.Add(Entry("e", 9.0f, ModifierTarget::ColonyDefense, Mul, "Metal"));
  // The factor of 9 in this entry and the one before would be impossible to miss in the result,
  // which should be 1.3 x 3 = 3.9.
  service.Add(Entry("f", 9.0f, ModifierTarget::UnitDefense, Mul, "", RaiderScope));
  EXPECT_FLOAT_EQ(service.GetColonyUnitDefenseMultiplier(Now(), guardian), (1.0f + 0.2f + 0.1f) * 1.5f * 2.0f);
  // Shares of -1 and -0.5 bring the bracket to 1 + 0.3 - 1.5 = -0.2. The combined value is floored
  // once, after both targets are joined.
  service.Add(Entry("g", 0.0f, ModifierTarget::ColonyDefense, Add));
  service.Add(Entry("h", 0.5f, ModifierTarget::UnitDefense, Add));
  EXPECT_EQ(service.GetColonyUnitDefenseMultiplier(Now(), guardian), 0.0f);
}

TEST_F(ModifierServiceTest, AddReplacesTheSameKeyAndMovesItToTheEnd) {
  service.Add(Entry("research:metal", 1.1f, ModifierTarget::ResourceProduction, Add, "Metal"));
  service.Add(Entry("vip:ladder", 1.2f, ModifierTarget::ResourceProduction, Add, "Metal"));
  // Same key as the first entry although the operation differs, so it replaces that entry rather
  // than joining it.
  service.Add(Entry("research:metal", 1.3f, ModifierTarget::ResourceProduction, Mul, "Metal"));
  EXPECT_EQ(Sources(), (std::vector<std::string>{"vip:ladder@1.20", "research:metal@1.30"}));
  // Three calls, three raises: a replacement counts as one change, not as a removal and an
  // addition.
  EXPECT_EQ(changes, 3);

  // Another scope, resource or target is another entry.
  service.Add(Entry("research:metal", 1.4f, ModifierTarget::ResourceProduction, Add, "Metal", RaiderScope));
  service.Add(Entry("research:metal", 1.5f, ModifierTarget::ResourceProduction, Add, "Water"));
  service.Add(Entry("research:metal", 1.6f, ModifierTarget::StorageCapacity, Add, "Metal"));
  EXPECT_EQ(service.Count(), 5);
  // Replaces the scoped 1.40 entry, and that one alone. The list stays at five, with 1.70 at its
  // end and the unscoped Metal entry still at 1.30.
  service.Add(Entry("research:metal", 1.7f, ModifierTarget::ResourceProduction, Add, "Metal", RaiderScope));
  EXPECT_EQ(Sources(), (std::vector<std::string>{"vip:ladder@1.20", "research:metal@1.30", "research:metal@1.50",
                                                 "research:metal@1.60", "research:metal@1.70"}));
}

TEST_F(ModifierServiceTest, ReplaceSourceSwapsInOneStep) {
  // The source starts with two entries for targets that the replacement does not mention. Both
  // must go, because the swap covers the whole source and not just matching keys.
  service.Add(Entry("alliance:technology", 1.1f, ModifierTarget::ResearchSpeed, Add));
  service.Add(Entry("vip:ladder", 1.2f, ModifierTarget::ResearchSpeed, Add));
  service.Add(Entry("alliance:technology", 1.3f, ModifierTarget::UnitAttack, Add));
  // Drops the three raises of the setup.
  changes = 0;
  // The third entry has the first one's key, so 1.4 disappears and 1.6 goes behind 1.5.
  const std::vector<ProductionModifier> replacement{
      Entry("alliance:technology", 1.4f, ModifierTarget::UnitCargo, Add),
      Entry("alliance:technology", 1.5f, ModifierTarget::ResourceProduction, Add, "Metal"),
      Entry("alliance:technology", 1.6f, ModifierTarget::UnitCargo, Add),  // collapses onto the first
  };
  service.ReplaceSource("alliance:technology", replacement);
  EXPECT_EQ(Sources(),
            (std::vector<std::string>{"vip:ladder@1.20", "alliance:technology@1.50", "alliance:technology@1.60"}));
  // Two entries left and two came, yet subscribers hear of it once and never see the state in
  // between.
  EXPECT_EQ(changes, 1);
}

TEST_F(ModifierServiceTest, ReplaceSourceRefusesWiringFaultsBeforeChangingAnything) {
  service.Add(Entry("alliance:technology", 1.1f, ModifierTarget::ResearchSpeed, Add));
  changes = 0;
  // The valid entry comes first on purpose: a version that published while checking would have
  // changed the list before it reached the foreign one.
  const std::vector<ProductionModifier> foreign{Entry("alliance:technology", 1.4f, ModifierTarget::UnitCargo, Add),
                                                Entry("vip:ladder", 1.5f, ModifierTarget::UnitCargo, Add)};
  try {
    service.ReplaceSource("alliance:technology", foreign);
    // Reached when the call did not throw. The handler catches std::invalid_argument, so
    // Engine::ArgumentError has to stay derived from it.
    ADD_FAILURE() << "expected invalid_argument";
  } catch (const std::invalid_argument& error) {
    // The message must name the offending parameter; the rest of its wording is left open.
    EXPECT_NE(std::string(error.what()).find("replacement"), std::string::npos);
  }
  try {
    service.ReplaceSource("", {});
    ADD_FAILURE() << "expected invalid_argument";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("sourceId"), std::string::npos);
  }
  // Checked after both refusals: the old entry is still there and nobody was notified.
  EXPECT_EQ(Sources(), std::vector<std::string>{"alliance:technology@1.10"});
  EXPECT_EQ(changes, 0);
}

TEST_F(ModifierServiceTest, ReplaceSourceWithNothingRemovesAndRaisesOnlyWhenSomethingWent) {
  // Nothing to remove and nothing to add, so no event.
  service.ReplaceSource("alliance:technology", {});
  EXPECT_EQ(changes, 0);
  service.Add(Entry("alliance:technology", 1.1f, ModifierTarget::ResearchSpeed, Add));
  changes = 0;
  // The same call on a source that has an entry removes it and raises once.
  service.ReplaceSource("alliance:technology", {});
  EXPECT_EQ(service.Count(), 0);
  EXPECT_EQ(changes, 1);
}

TEST_F(ModifierServiceTest, NonFiniteMultipliersAreRefused) {
  Engine::Log::SetEchoToStderr(false);
  // Collects the warnings that the refusals write, to be counted at the end of the test.
  Engine::LogCapture log;
  // A good entry from the start, so that each round can show that refused values leave the total
  // at 1.5.
  service.Add(Entry("vip:ladder", 1.5f, ModifierTarget::ResourceProduction, Mul));
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    service.Add(Entry("overdrive", bad, ModifierTarget::ResourceProduction, Mul));
    // One bad and one good entry of the same source. The bad one must be dropped without a throw
    // and without taking the good one along.
    const std::vector<ProductionModifier> replacement{
        Entry("vip:ladder", bad, ModifierTarget::StorageCapacity, Add),
        Entry("vip:ladder", 1.5f, ModifierTarget::ResourceProduction, Mul)};
    service.ReplaceSource("vip:ladder", replacement);
    // The refused "overdrive" entry is not in the list, and the good entry was swapped for its
    // equal instead of being doubled.
    EXPECT_EQ(Sources(), (std::vector<std::string>{"vip:ladder@1.50"}));
    EXPECT_FLOAT_EQ(service.GetMultiplier(ModifierTarget::ResourceProduction, Now()), 1.5f);
    // Had the bad StorageCapacity entry been published, this would no longer read as 1.
    EXPECT_FLOAT_EQ(service.GetMultiplier(ModifierTarget::StorageCapacity, Now()), 1.0f);
  }
  // One warning for each of the three bad values. The refused "vip:ladder" entries warn as well,
  // but their text names another source and does not match.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ModifierService] Entry of 'overdrive' for ResourceProduction"), 3);
}

TEST_F(ModifierServiceTest, RemoveBySourceCountsAndRaisesOnce) {
  service.Add(Entry("population:allocation", 1.1f, ModifierTarget::ResourceProduction, Add));
  service.Add(Entry("population:allocation", 1.1f, ModifierTarget::ResearchSpeed, Add));
  service.Add(Entry("population:allocation", 1.1f, ModifierTarget::ConstructionSpeed, Add));
  service.Add(Entry("alliance:frontier:centre:", 1.1f, ModifierTarget::ResearchSpeed, Add));
  changes = 0;

  EXPECT_EQ(service.RemoveBySource(""), 0);
  EXPECT_EQ(service.RemoveBySource("alliance:frontier"), 0);  // ordinal equality, not a prefix
  EXPECT_EQ(changes, 0);

  // This overload returns nothing, so its effect is read from the count and the events: one of
  // four entries goes, and the source keeps its other two.
  service.RemoveBySource("population:allocation", ModifierTarget::ResearchSpeed);
  EXPECT_EQ(service.Count(), 3);
  EXPECT_EQ(changes, 1);
  // The entry is already gone, so a repeat stays silent.
  service.RemoveBySource("population:allocation", ModifierTarget::ResearchSpeed);
  EXPECT_EQ(changes, 1);

  // The remaining two go in one call with a single raise. The longer alliance id is untouched.
  EXPECT_EQ(service.RemoveBySource("population:allocation"), 2);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Sources(), std::vector<std::string>{"alliance:frontier:centre:@1.10"});
}

TEST_F(ModifierServiceTest, PruneDropsEndedEntriesAndClearIsSilent) {
  // Ends at 1000, 1001 and 999 surround the clock's 1000. An end equal to the time already counts
  // as over, so just the 1001 entry survives.
  service.Add(Entry("b-1", 2.0f, ModifierTarget::ResourceProduction, Mul, "", {}, 0, 1000));
  service.Add(Entry("b-2", 2.0f, ModifierTarget::ResourceProduction, Mul, "", {}, 0, 1001));
  service.Add(Entry("b-3", 2.0f, ModifierTarget::ResourceProduction, Mul, "", {}, 0, 999));
  changes = 0;
  service.PruneExpired(Now());
  EXPECT_EQ(Sources(), std::vector<std::string>{"b-2@2.00"});
  // Two entries dropped, one event; the second prune finds nothing and raises none.
  EXPECT_EQ(changes, 1);
  service.PruneExpired(Now());
  EXPECT_EQ(changes, 1);
  service.Clear();
  EXPECT_EQ(service.Count(), 0);
  // Clear removed the last entry, yet the counter has not moved.
  EXPECT_EQ(changes, 1);
}

// No target here, because the test reads ResourceProduction in each row. `from` is inclusive and
// `to` exclusive.
struct SecondsCase {
  const char* name;
  std::vector<ProductionModifier> entries;
  int64_t from;
  int64_t to;
  std::string resource;
  double expected;
};

TEST_F(ModifierServiceTest, EffectiveSecondsIntegratesWindowByWindow) {
  constexpr auto Production = ModifierTarget::ResourceProduction;
  // The overlapping row, piece by piece: 100 to 150 at 1 gives 50, 150 to 200 at 2 gives 100, 200
  // to 250 at 1.5 x 2 = 3 gives 150, and 250 to 300 at 1.5 gives 75, together 375. In the scoped
  // row the window's ends do cut the span, but each piece is still worth 1, so the total stays at
  // 200.
  const SecondsCase cases[] = {
      {"empty span", {Entry("a", 2.0f, Production, Mul)}, 300, 300, "", 0.0},
      {"reversed span", {Entry("a", 2.0f, Production, Mul)}, 300, 100, "", 0.0},
      {"no entries", {}, 100, 300, "", 200.0},
      {"constant bonus", {Entry("a", 1.5f, Production, Mul)}, 100, 300, "", 300.0},
      {"window inside", {Entry("a", 2.0f, Production, Mul, "", {}, 150, 250)}, 100, 300, "", 50.0 + 200.0 + 50.0},
      {"overlapping windows",
       {Entry("a", 2.0f, Production, Mul, "", {}, 150, 250), Entry("b", 1.5f, Production, Add, "", {}, 200, 400)},
       100,
       300,
       "",
       50.0 + 100.0 + 50.0 * 3.0 + 50.0 * 1.5},
      {"window starting before the span",
       {Entry("a", 2.0f, Production, Mul, "", {}, 0, 200)},
       100,
       300,
       "",
       200.0 + 100.0},
      {"other resources' windows do not count",
       {Entry("a", 2.0f, Production, Mul, "Water", {}, 150, 250)},
       100,
       300,
       "Metal",
       200.0},
      {"own resource's window counts",
       {Entry("a", 2.0f, Production, Mul, "Metal", {}, 150, 250)},
       100,
       300,
       "Metal",
       300.0},
      {"scoped windows never count",
       {Entry("a", 2.0f, Production, Mul, "", RaiderScope, 150, 250)},
       100,
       300,
       "",
       200.0},
  };
  for (const SecondsCase& c : cases) {
    SCOPED_TRACE(c.name);
    service.Clear();
    for (const ProductionModifier& entry : c.entries) service.Add(entry);
    // Factors such as 1.5, 2 and 3 are exact in binary, so the sums can be held to double
    // precision.
    EXPECT_DOUBLE_EQ(service.EffectiveSeconds(c.from, c.to, Production, c.resource), c.expected);
  }
}

// The timeline reads as the service to the last bit, whatever happens to the list between its
// reads: a walk second by second over every change, with entries added, removed, pruned,
// replaced and cleared on the way, and a step back in time. Among the entries: overlapping
// shares and products (their order shows in the bits), one for another target, a scoped one
// and one that ends before it starts.
TEST_F(ModifierServiceTest, TheTimelineReadsAsTheServiceWhateverTheListDoes) {
  constexpr auto Production = ModifierTarget::ResourceProduction;
  constexpr auto Storage = ModifierTarget::StorageCapacity;
  for (const ProductionModifier& entry : {
           Entry("vip", 1.1f, Production, Add),
           Entry("research", 1.2f, Production, Mul, "Metal"),
           Entry("a", 1.17f, Production, Add, "", {}, 100, 400),
           Entry("b", 0.9f, Production, Mul, "Metal", {}, 150, 300),
           Entry("c", 1.3f, Production, Mul, "", {}, 200, 260),
           Entry("d", 1.05f, Production, Add, "Water", {}, 250, 500),
           Entry("e", 0.73f, Production, Mul, "", {}, 190, 410),
           Entry("scoped", 3.0f, Production, Mul, "", RaiderScope, 120, 220),
           Entry("backwards", 2.0f, Production, Mul, "", {}, 350, 330),
           Entry("storage", 1.5f, Storage, Add, "", {}, 180, 240),
       }) {
    service.Add(entry);
  }
  // One timeline lives through all the steps below. It is not told about edits and has to notice
  // them by the service's revision.
  ModifierService::Timeline timeline(service);
  const auto readsAsTheService = [&](int64_t t) {
    // The expected next change is found by a plain search over the whole list, independent of the
    // timeline's sorted changes. Entries of other targets and scoped ones count here too.
    std::optional<int64_t> next;
    for (const ProductionModifier& modifier : service.All()) {
      for (int64_t instant : {modifier.StartTimestamp(), modifier.EndTimestamp()})
        if (instant > t && (!next || instant < *next)) next = instant;
    }
    // Also brings the timeline to t, so the reads below start from the state this move left
    // behind.
    EXPECT_EQ(timeline.NextChangeAfter(t), next) << "at " << t;
    for (ModifierTarget target : {Production, Storage}) {
      for (const char* resource : {"", "Metal", "Water"}) {
        // Exact equality on purpose: folding the same entries in another order could differ in the
        // last bit, and a tolerance would hide it.
        EXPECT_EQ(timeline.GetMultiplier(target, t, resource), service.GetMultiplier(target, t, resource))
            << "at " << t << " for '" << resource << "'";
        // Spans of 37 seconds take both ways through the timeline. From 10 to 47 there is no
        // change and one piece is enough; from 70 to 107 the start at 100 lies inside, and the
        // service integrates it.
        EXPECT_EQ(timeline.EffectiveSeconds(t, t + 37, target, resource),
                  service.EffectiveSeconds(t, t + 37, target, resource))
            << "from " << t << " for '" << resource << "'";
      }
    }
  };
  // The edit is applied first, then each second from `from` up to but not including `to` is
  // compared.
  struct Step {
    const char* edit;
    std::function<void()> apply;
    int64_t from;
    int64_t to;
  };
  // Declared outside the steps because the lambda captures it by reference. It turns "vip" from a
  // lasting share into a Metal product with a window.
  const ProductionModifier vipAgain[] = {Entry("vip", 1.25f, Production, Mul, "Metal", {}, 330, 420)};
  // "late" starts at 205 but is added at 210, so it must be picked up as already active. Pruning
  // at 300 drops b, c, scoped and storage, which shifts the positions of those behind them. "back
  // in time" changes no entry, so the earlier time alone has to cause the rebuild. After the
  // clear, the walk runs past 520, where no change is left.
  const Step steps[] = {
      {"none", [] {}, 0, 210},
      {"add", [&] { service.Add(Entry("late", 1.4f, Production, Add, "Metal", {}, 205, 450)); }, 210, 260},
      {"remove", [&] { service.RemoveBySource("a"); }, 260, 300},
      {"prune", [&] { service.PruneExpired(300); }, 300, 330},
      {"replace", [&] { service.ReplaceSource("vip", vipAgain); }, 330, 360},
      {"back in time", [] {}, 150, 200},
      {"clear",
       [&] {
         service.Clear();
         service.Add(Entry("f", 1.6f, Production, Mul, "Water", {}, 450, 520));
       },
       200, 600},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.edit);
    // At this point the timeline still holds positions from before the edit; the first read of the
    // walk has to discard them.
    step.apply();
    for (int64_t t = step.from; t < step.to; ++t) readsAsTheService(t);
  }
}

// The multiplier is that of a single ConstructionSpeed entry; seconds and expected are the
// duration before and after scaling.
struct DurationCase {
  const char* name;
  float multiplier;
  ModifierOperation operation;
  int64_t seconds;
  int64_t expected;
};

TEST_F(ModifierServiceTest, ScaleDurationDividesByTheSpeedAndRoundsHalfToEven) {
  // The halves: 25 / 2 = 12.5 goes to 12 and 27 / 2 = 13.5 goes to 14, both even. 100 / 1.5 =
  // 66.67 becomes 67. Speeds of 0 and 0.004 are both raised to 0.01, hence 25 / 0.01 = 2500.
  const DurationCase cases[] = {
      {"no bonus", 1.0f, Mul, 3600, 3600},
      {"double speed halves", 2.0f, Mul, 3600, 1800},
      {"half rounds to even (down)", 2.0f, Mul, 25, 12},
      {"half rounds to even (up)", 2.0f, Mul, 27, 14},
      {"thirds", 1.5f, Mul, 100, 67},
      {"additive 50 %", 1.5f, Add, 90, 60},
      {"zero speed is a hundredfold", 0.0f, Mul, 25, 2500},
      {"tiny speed is a hundredfold", 0.004f, Mul, 25, 2500},
  };
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(c.name);
    service.Clear();
    service.Add(Entry("s", c.multiplier, ModifierTarget::ConstructionSpeed, c.operation));
    EXPECT_EQ(service.ScaleDuration(c.seconds, ModifierTarget::ConstructionSpeed, Now()), c.expected);
  }
  // Bonuses of other targets and ended windows leave the duration alone.
  service.Clear();
  service.Add(Entry("s", 2.0f, ModifierTarget::ResearchSpeed, Mul));
  // Ends exactly at the clock's time, so it no longer counts at Now() and the 25 seconds stay as
  // they are.
  service.Add(Entry("t", 2.0f, ModifierTarget::ConstructionSpeed, Mul, "", {}, 0, Now()));
  EXPECT_EQ(service.ScaleDuration(25, ModifierTarget::ConstructionSpeed, Now()), 25);
  // One second earlier the window is still open: 25 / 2 = 12.5, rounded to 12. The ResearchSpeed
  // entry plays no part in either read.
  EXPECT_EQ(service.ScaleDuration(25, ModifierTarget::ConstructionSpeed, Now() - 1), 12);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
