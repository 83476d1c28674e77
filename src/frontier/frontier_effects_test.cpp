/*
 * Checks the rows that Build makes, the share from GarrisonDefense, and what Publish leaves in a
 * modifier service. Web, AddProtocol and AddMatrix put together web states over one shared network
 * in which alpha holds every sector. Rows reduces the resulting modifiers to comparable values,
 * and Forever, Production and Until write the expected ones. Times are set relative to T, which
 * most calls also pass as the present moment.
 */
#include "frontier/frontier_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "economy/production/modifier_service.h"
#include "frontier/frontier_protocols.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::FrontierProtocol;
using Core::FrontierWebState;
using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;

// The present moment of the tests, in seconds; starts and ends are placed around it to reach the
// edges of a running time.
constexpr int64_t T = 1'700'000'000;
const std::string A = "alpha";
// The largest int64_t in decimal digits, which is how the source of a row without an end finishes.
const std::string Permanent = "9223372036854775807";

const FrontierLayout& Layout() { return FrontierLayout::Shared(); }

// Alpha holds every sector, connected to its established headquarters in sector 0.
const FrontierNetwork& Network() {
  // Built on the first call and shared by the tests, which only read it.
  static const FrontierNetwork network = [] {
    Core::FrontierNetworkState state;
    Core::FrontierHeadquarters hq;
    hq.Alliance = A;
    hq.SiteId = "hq-0-0--1";
    hq.Work = FrontierNetwork::CompleteWork;
    hq.StartedAt = T - 7'200;
    hq.CompletedAt = T - 5'400;
    // The deadline lies a day after completion, and completion 5,400 seconds before T, so at T it
    // is still ahead.
    hq.FirstCaptureDeadline = hq.CompletedAt + 86'400;
    hq.Established = true;
    state.Headquarters.push_back(hq);
    // With a single owner everywhere, whether a node is live in these tests depends on the web
    // state and on the alliance that is asked about.
    for (Core::FrontierSectorState& sector : state.Sectors) sector.Owner = A;
    state.SettledAt = T;
    FrontierNetwork built(Layout(), std::move(state));
    // Refreshed before it is stored, because callers only get a const reference.
    built.Refresh(T);
    return built;
  }();
  return network;
}

// The first `count` nodes of the class.
std::vector<std::string> Nodes(NodeClass cls, std::size_t count) {
  // The ids come in layout order, so a shorter list is the beginning of a longer one for the same
  // class. Two helpers asking for the same class therefore share nodes. Signal sites have a kind
  // of their own, so asking for that class finds none.
  std::vector<std::string> ids;
  for (const FrontierSite& site : Layout().Sites()) {
    if (site.Kind == "node" && site.Class == cls && ids.size() < count) ids.push_back(site.Id);
  }
  // A shortage is reported with the class name, but the short list is still returned.
  EXPECT_EQ(ids.size(), count) << NodeClassName(cls);
  return ids;
}

// A web with the nodes switched on.
FrontierWebState Web(const std::vector<std::pair<NodeClass, std::size_t>>& live) {
  // Name each class once: a second entry for it would list the same first nodes again.
  FrontierWebState web;
  for (const auto& [cls, count] : live) {
    for (std::string& id : Nodes(cls, count)) web.ActiveNodes.push_back(std::move(id));
  }
  return web;
}

// A protocol of the recipe bound to `perClass` live nodes of each of its classes, working
// from `activeAt`.
void AddProtocol(FrontierWebState& web, int32_t recipe, std::size_t perClass, int64_t activeAt) {
  FrontierProtocol protocol;
  protocol.Recipe = recipe;
  // The next free index, so protocols added one after another get different slots.
  protocol.Slot = static_cast<int32_t>(web.Protocols.size());
  protocol.ActiveAt = activeAt;
  protocol.EndsAt = ProductionModifier::Never;
  protocol.LockedUntil = activeAt + 21'600;
  for (const NodeClass cls : FrontierProtocols::Classes(recipe, false)) {
    for (const std::string& id : Nodes(cls, perClass)) {
      protocol.Nodes.push_back(id);
      // A bound node that is already switched on is not listed again, so this can follow Web with
      // the same classes. Nodes switched on here bring their own node rows as well, which the
      // expected rows have to include.
      if (std::find(web.ActiveNodes.begin(), web.ActiveNodes.end(), id) == web.ActiveNodes.end())
        web.ActiveNodes.push_back(id);
    }
  }
  web.Protocols.push_back(std::move(protocol));
}

// Unlike AddProtocol, this binds nodes without switching them on. A web holding only a matrix
// therefore yields the matrix's rows and no node rows.
void AddMatrix(FrontierWebState& web, int32_t recipe, int64_t activeAt) {
  FrontierProtocol matrix;
  matrix.Recipe = recipe;
  matrix.Matrix = true;
  matrix.ActiveAt = activeAt;
  matrix.EndsAt = activeAt + FrontierProtocols::MatrixLength;
  matrix.LockedUntil = matrix.EndsAt;
  // Takes the first node of each class, so each class of the recipe must have at least one in the
  // layout.
  for (const NodeClass cls : FrontierProtocols::Classes(recipe, true)) matrix.Nodes.push_back(Nodes(cls, 1)[0]);
  web.Protocols.push_back(std::move(matrix));
}

// The parts of a modifier that differ between frontier rows. Equality compares the multiplier
// exactly, so an expected value must be the very float that Build produces.
struct Row {
  std::string source;
  ModifierTarget target;
  std::string resource;
  float multiplier;
  int64_t end;

  bool operator==(const Row&) const = default;
};

// Lets GoogleTest print readable rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.source << " " << Core::ModifierTargetName(row.target) << " [" << row.resource << "] x"
             << row.multiplier << " until " << row.end;
}

// Checks here what each frontier row must have in common: additive, starting at 0 and without a
// scope. Only the differing parts go into the result.
std::vector<Row> Rows(const std::vector<ProductionModifier>& modifiers) {
  std::vector<Row> rows;
  for (const ProductionModifier& m : modifiers) {
    EXPECT_EQ(m.Operation(), ModifierOperation::Additive) << m.ToString();
    EXPECT_EQ(m.StartTimestamp(), 0) << m.ToString();
    EXPECT_TRUE(m.Scope().SameAs(Core::ModifierScope::None())) << m.ToString();
    rows.push_back({m.SourceId(), m.Target(), std::string(m.ResourceId()), m.RawMultiplier(), m.EndTimestamp()});
  }
  return rows;
}

// The row of a node class or an ordinary protocol. The resource stays empty for targets other than
// production.
Row Forever(ModifierTarget target, float multiplier, std::string resource = {}) {
  return {"alliance:frontier:" + Core::ModifierTargetName(target) + ":" + Permanent, target, std::move(resource),
          multiplier, ProductionModifier::Never};
}

// The resources stand in the order in which Build emits them, since the lists are compared element
// by element.
std::vector<Row> Production(float multiplier, int64_t end) {
  std::vector<Row> rows;
  for (const char* resource : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    rows.push_back({"alliance:frontier:ResourceProduction:" + std::to_string(end), ModifierTarget::ResourceProduction,
                    resource, multiplier, end});
  }
  return rows;
}

// The multiplier is fixed at 1.1f because each matrix row is worth 0.10.
Row Until(ModifierTarget target, int64_t end) {
  return {"alliance:frontier:" + Core::ModifierTargetName(target) + ":" + std::to_string(end), target, "", 1.1f, end};
}

// Each case compares the whole list, so a missing, extra or misplaced row fails it.
TEST(FrontierEffectsBuildTest, RowsFollowTheLiveNodesAndRunningProtocols) {
  struct Case {
    const char* name;
    FrontierWebState web;
    std::vector<Row> rows;
  };
  FrontierWebState seferberlik = Web({});
  // Two nodes per class, started half an hour ago, make tier 2: 0.05 x 2 = 0.10 on both travel
  // targets. The bound nodes add 0.01 x 2 for unit speed and 0.02 x 2 for unit production speed.
  AddProtocol(seferberlik, 3, 2, T - 1'800);
  FrontierWebState waiting = Web({});
  AddProtocol(waiting, 3, 2, T + 1);  // still in its first half hour
  FrontierWebState optimisation = Web({});
  // Starts exactly at T, which already counts as working. Tier 3 gives 0.01 x 3 = 0.03 beside the
  // rows of its own nodes.
  AddProtocol(optimisation, 0, 3, T);
  FrontierWebState prosperity = Web({});
  AddMatrix(prosperity, 0, T - 60);
  FrontierWebState warNet = Web({});
  AddMatrix(warNet, 1, T - 60);
  FrontierWebState ended = Web({});
  // Ends exactly at T, and the end no longer belongs to the running time.
  AddMatrix(ended, 0, T - FrontierProtocols::MatrixLength);
  // Of the four entries only two are distinct nodes of the layout, so the result is 0.02 x 2.
  FrontierWebState offLayout = Web({{NodeClass::Archive, 2}});
  offLayout.ActiveNodes.push_back("no-such-node");
  offLayout.ActiveNodes.push_back(offLayout.ActiveNodes[0]);
  // The classes are listed in another order than the rows are expected in, so the case fails if
  // Build followed the list of active nodes. The protocol's row has to come after the node rows.
  FrontierWebState ordered = Web({{NodeClass::Fabrication, 1}, {NodeClass::Vector, 3}, {NodeClass::Archive, 1}});
  AddProtocol(ordered, 5, 1, T - 1'800);

  const std::vector<Row> prosperityRows = [] {
    // The length is written out as 14,400 seconds instead of taken from MatrixLength, so a changed
    // length shows up here. Production comes first, then gathering, then research, as Build lists
    // them.
    std::vector<Row> rows = Production(1.1f, T - 60 + 14'400);
    rows.push_back(Until(ModifierTarget::ResourceGathering, T - 60 + 14'400));
    rows.push_back(Until(ModifierTarget::ResearchSpeed, T - 60 + 14'400));
    return rows;
  }();
  std::vector<Case> cases = {
      {"seven Archive nodes, five count",
       Web({{NodeClass::Archive, 7}}),
       {Forever(ModifierTarget::ResearchSpeed, 1.1f)}},
      {"nothing live", Web({}), {}},
      {"two Synthesis nodes: one row per resource under one source", Web({{NodeClass::Synthesis, 2}}),
       [] {
         std::vector<Row> rows;
         for (const char* r : {"Metal", "Ionex", "Water", "EnergyCrystal"})
           rows.push_back(Forever(ModifierTarget::ResourceProduction, 1.04f, r));
         return rows;
       }()},
      {"Extraction and Bastion",
       Web({{NodeClass::Extraction, 1}, {NodeClass::Bastion, 5}}),
       {Forever(ModifierTarget::ResourceGathering, 1.03f)}},
      {"classes in their own order",
       std::move(ordered),
       {Forever(ModifierTarget::ResearchSpeed, 1.02f), Forever(ModifierTarget::UnitSpeed, 1.03f),
        Forever(ModifierTarget::UnitProductionSpeed, 1.02f), Forever(ModifierTarget::SpecterDetection, 1.02f)}},
      {"Seferberlik at tier 2 beside its nodes",
       std::move(seferberlik),
       {Forever(ModifierTarget::UnitSpeed, 1.02f), Forever(ModifierTarget::UnitProductionSpeed, 1.04f),
        Forever(ModifierTarget::RallyTravelSpeed, 1.1f), Forever(ModifierTarget::ReinforcementTravelSpeed, 1.1f)}},
      {"tier 0 adds nothing",
       std::move(waiting),
       {Forever(ModifierTarget::UnitSpeed, 1.02f), Forever(ModifierTarget::UnitProductionSpeed, 1.04f)}},
      // Its three Archive and three Synthesis nodes are live nodes too.
      {"Optimizasyon at tier 3",
       std::move(optimisation),
       {Forever(ModifierTarget::ResearchSpeed, 1.06f), Production(1.06f, ProductionModifier::Never)[0],
        Production(1.06f, ProductionModifier::Never)[1], Production(1.06f, ProductionModifier::Never)[2],
        Production(1.06f, ProductionModifier::Never)[3], Forever(ModifierTarget::ResearchCostSaving, 1.03f)}},
      {"Refah Matrisi until its end", std::move(prosperity), prosperityRows},
      {"Savaş Ağı until its end",
       std::move(warNet),
       {Until(ModifierTarget::RallyTravelSpeed, T - 60 + 14'400),
        Until(ModifierTarget::ReinforcementTravelSpeed, T - 60 + 14'400),
        Until(ModifierTarget::RepairSpeed, T - 60 + 14'400)}},
      {"a matrix at its end", std::move(ended), {}},
      {"an unknown or repeated node counts nothing",
       std::move(offLayout),
       {Forever(ModifierTarget::ResearchSpeed, 1.04f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rows(FrontierEffects::Build(Layout(), Network(), &c.web, A, T)), c.rows);
  }
}

// Pins the exact text of the source and the exact float, not merely values close to them.
TEST(FrontierEffectsBuildTest, SourcesEndInTheEndTimesDigitsAndMultipliersAreSinglePrecision) {
  const FrontierWebState web = Web({{NodeClass::Archive, 5}});
  const std::vector<ProductionModifier> rows = FrontierEffects::Build(Layout(), Network(), &web, A, T);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].SourceId(), "alliance:frontier:ResearchSpeed:9223372036854775807");
  EXPECT_EQ(rows[0].RawMultiplier(), static_cast<float>(1.0 + 0.1));
  EXPECT_TRUE(rows[0].IsPermanent());

  FrontierWebState matrix;
  // The matrix starts at the very moment asked about, so its first second counts. Its end is
  // 1,234,567,890 + 14,400 = 1,234,582,290, and those digits close the source.
  AddMatrix(matrix, 1, 1'234'567'890);
  const std::vector<ProductionModifier> timed = FrontierEffects::Build(Layout(), Network(), &matrix, A, 1'234'567'890);
  ASSERT_EQ(timed.size(), 3u);
  EXPECT_EQ(timed[0].SourceId(), "alliance:frontier:RallyTravelSpeed:1234582290");
  EXPECT_EQ(timed[0].EndTimestamp(), 1'234'582'290);
  EXPECT_EQ(timed[0].RawMultiplier(), 1.1f);
}

TEST(FrontierEffectsBuildTest, NoWebStateOrAllianceOrForeignNodesGiveNothing) {
  FrontierWebState web = Web({{NodeClass::Archive, 3}, {NodeClass::Bastion, 3}});
  AddMatrix(web, 1, T);
  EXPECT_TRUE(FrontierEffects::Build(Layout(), Network(), nullptr, A, T).empty());
  EXPECT_TRUE(FrontierEffects::Build(Layout(), Network(), &web, "", T).empty());
  EXPECT_EQ(FrontierEffects::GarrisonDefense(Layout(), Network(), nullptr, A, T), 0);
  EXPECT_EQ(FrontierEffects::GarrisonDefense(Layout(), Network(), &web, "", T), 0);
  // Another alliance's web over alpha's sectors: only its running matrix counts.
  const std::vector<ProductionModifier> foreign = FrontierEffects::Build(Layout(), Network(), &web, "beta", T);
  // The three rows are those of the matrix: rally travel, reinforcement travel and repair speed.
  // The Archive nodes are not live for beta, so they add no fourth row.
  EXPECT_EQ(foreign.size(), 3u);
  EXPECT_DOUBLE_EQ(FrontierEffects::GarrisonDefense(Layout(), Network(), &web, "beta", T), 0.05);
}

// Covers the cap on nodes and both edges of the matrix's running time. Three Bastion nodes and a
// running matrix give 0.06 + 0.05, while seven nodes stop at 0.10.
TEST(FrontierEffectsBuildTest, GarrisonDefenseCountsBastionsAndARunningWarNet) {
  struct Case {
    std::size_t bastions;
    int64_t warNetAt;  // 0: none
    double share;
  };
  const std::vector<Case> cases = {
      {3, T, 0.11},
      {3, 0, 0.06},
      {7, 0, 0.10},
      {0, T - 1, 0.05},
      {1, T + 1, 0.02},                                    // not yet running
      {1, T - FrontierProtocols::MatrixLength, 0.02},      // ended at now
      {1, T - FrontierProtocols::MatrixLength + 1, 0.07},  // its last second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bastions << " bastions, war net from " << c.warNetAt);
    FrontierWebState web = Web({{NodeClass::Bastion, c.bastions}});
    // AddMatrix binds its nodes without switching them on, so it leaves the number of live Bastion
    // nodes as the case set it.
    if (c.warNetAt != 0) AddMatrix(web, 1, c.warNetAt);
    // Compared with a small margin because the share is a sum of doubles.
    EXPECT_NEAR(FrontierEffects::GarrisonDefense(Layout(), Network(), &web, A, T), c.share, 1e-12);
  }
  // A Refah Matrisi defends nothing.
  FrontierWebState prosperity = Web({});
  AddMatrix(prosperity, 0, T);
  EXPECT_EQ(FrontierEffects::GarrisonDefense(Layout(), Network(), &prosperity, A, T), 0);
}

// Fills the service with rows inside and outside the frontier's sources, publishes, and looks at
// what is left and in which order.
TEST(FrontierEffectsPublishTest, PublishReplacesEveryFrontierRowAndNothingElse) {
  Economy::ModifierService service;
  const auto add = [&](std::string source, ModifierTarget target, float multiplier) {
    service.Add(ProductionModifier::Permanent(std::move(source), multiplier, target, "", ModifierOperation::Additive));
  };
  add("alliance:technology", ModifierTarget::ResearchSpeed, 1.2f);
  add("alliance:frontier", ModifierTarget::UnitSpeed, 1.3f);
  add("alliance:frontier:ResearchSpeed:" + Permanent, ModifierTarget::ResearchSpeed, 1.1f);
  add("alliance:frontier:centre:centre:1700000000", ModifierTarget::ConstructionSpeed, 1.15f);
  add("alliance:frontier:officer:abc", ModifierTarget::ResearchSpeed, 1.15f);
  // Begins with the same letters but has no colon after them, so it is not a frontier source and
  // must survive.
  add("alliance:frontierX", ModifierTarget::ResearchSpeed, 1.05f);

  const FrontierWebState web = Web({{NodeClass::Synthesis, 2}});
  std::vector<ProductionModifier> rows = FrontierEffects::Build(Layout(), Network(), &web, A, T);
  // A row from outside the frontier slipped in among the published ones. If it were added, the
  // research multiplier checked below would be far above 1.25.
  rows.push_back(ProductionModifier::Permanent("alliance:technology", 9.0f, ModifierTarget::ResearchSpeed, "",
                                               ModifierOperation::Additive));
  FrontierEffects::Publish(service, rows);

  std::vector<std::string> sources;
  for (const ProductionModifier& m : service.All()) sources.push_back(m.SourceId() + "/" + std::string(m.ResourceId()));
  const std::string production = "alliance:frontier:ResourceProduction:" + Permanent + "/";
  // The two rows that stay keep their places, and the new rows follow them.
  EXPECT_EQ(sources,
            (std::vector<std::string>{"alliance:technology/", "alliance:frontierX/", production + "Metal",
                                      production + "Ionex", production + "Water", production + "EnergyCrystal"}));
  // The two remaining rows add up: 1 + 0.2 + 0.05 = 1.25.
  EXPECT_FLOAT_EQ(service.GetMultiplier(ModifierTarget::ResearchSpeed, T), 1.25f) << "technology row untouched";
  EXPECT_FLOAT_EQ(service.GetMultiplier(ModifierTarget::ResourceProduction, T, "Water"), 1.04f);

  // Publishing the empty result of a web with nothing live clears the frontier rows.
  const FrontierWebState dark = Web({});
  FrontierEffects::Publish(service, FrontierEffects::Build(Layout(), Network(), &dark, A, T));
  // Only the technology row and the frontierX row are left.
  ASSERT_EQ(service.Count(), 2);
  EXPECT_EQ(service.All()[0].SourceId(), "alliance:technology");
  // An empty list must be harmless when there is nothing left to clear.
  FrontierEffects::Publish(service, {});
  EXPECT_EQ(service.Count(), 2);
}

// A source belongs when it is the frontier's own name or goes on with a colon after it; upper and
// lower case differ.
TEST(FrontierEffectsPublishTest, OwnsTheFrontierSourceAndItsSubSourcesOnly) {
  struct Case {
    const char* source;
    bool owned;
  };
  for (const Case& c : std::vector<Case>{{"alliance:frontier", true},
                                         {"alliance:frontier:", true},
                                         {"alliance:frontier:officer:x", true},
                                         {"alliance:frontierX", false},
                                         {"alliance:frontier-centre", false},
                                         {"Alliance:frontier", false},
                                         {"alliance:fronti", false},
                                         {"alliance:technology", false},
                                         {"", false}}) {
    EXPECT_EQ(FrontierEffects::Owns(c.source), c.owned) << c.source;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
