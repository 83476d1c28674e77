/*
 * Checks the founding rules from the bottom up: first the pure progress rules, then the service
 * that joins them to facts about a square, then the text of a dispatch result. The service cases
 * start from one set of facts that passes, and each changes just the facts it is about. Because
 * several rules can fail at once, the cases also fix the order in which refusals are reported.
 */
#include "settlements/colony_rights.h"

#include <gtest/gtest.h>

#include "settlements/colony_dispatch.h"
#include "settlements/colony_founding_service.h"

namespace QuarnHalvane::Settlements {
namespace {

using Core::WorldRegion;
using Found = ColonyFoundResult;

// The cases sit on both sides of each limit: levels 8 and 9, 17 and 18, 26 and 27, and regions one
// step short of the depth needed. Those with a level too low have a deep enough region, so the
// level alone explains the refusal.
TEST(ColonyRightsTest, EachSlotNeedsItsCommandCentreThenItsRegion) {
  struct Case {
    const char* name;
    int32_t slot;
    int32_t commandCentre;
    WorldRegion deepest;
    Found expected;
  };
  const Case cases[] = {
      {"the first at 8", 1, 8, WorldRegion::Outer, Found::CommandCentreTooLow},
      {"the first at 9, nothing reached", 1, 9, WorldRegion::Invalid, Found::Success},
      {"the second at 17", 2, 17, WorldRegion::Core, Found::CommandCentreTooLow},
      {"the second at 18 in Outer", 2, 18, WorldRegion::Outer, Found::RegionMilestoneMissing},
      {"the second at 18 in Middle", 2, 18, WorldRegion::Middle, Found::Success},
      {"the third at 26", 3, 26, WorldRegion::Core, Found::CommandCentreTooLow},
      {"the third at 27 in Middle", 3, 27, WorldRegion::Middle, Found::RegionMilestoneMissing},
      {"the third at 27 in Inner", 3, 27, WorldRegion::Inner, Found::Success},
      {"the third at 27, nothing reached", 3, 27, WorldRegion::Invalid, Found::RegionMilestoneMissing},
      {"a fourth", 4, 99, WorldRegion::Core, Found::SlotsExhausted},
      {"slot 0", 0, 99, WorldRegion::Core, Found::SlotsExhausted},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColonyRights::CheckProgress(c.slot, c.commandCentre, c.deepest), c.expected) << c.name;
  }
  // A slot out of range asks for a level that no real Command Centre reaches, instead of 0, which
  // would let it through.
  EXPECT_EQ(ColonyRights::CommandCentreFor(4), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ColonyRights::MilestoneFor(1), 0);
  // A saved region number naming no region counts as nothing reached.
  EXPECT_EQ(ColonyRights::RegionOf(0), WorldRegion::Invalid);
  // The numbers 0 and 5 lie just outside the valid range, and -3 shows that a negative number is
  // refused as well.
  EXPECT_EQ(ColonyRights::RegionOf(5), WorldRegion::Invalid);
  EXPECT_EQ(ColonyRights::RegionOf(-3), WorldRegion::Invalid);
  EXPECT_EQ(ColonyRights::RegionOf(3), WorldRegion::Inner);
}

// Two settlements held; the facts each case changes.
struct Facts {
  // With two held the next slot is the third, which needs level 9 × 3 = 27 and depth 3, Inner. The
  // defaults meet both limits exactly, so one step down in either is refused.
  int32_t commandCentre = 27;
  WorldRegion deepest = WorldRegion::Inner;
  int32_t held = 2;
  bool site = true;
  bool free = true;
  bool controlled = true;
  bool withTerritory = true;
};

// Builds a service whose answers come from `facts`. The lambdas capture it by value, since the
// service outlives a temporary argument such as the one in Over({}).
ColonyFoundingService Over(const Facts& facts) {
  ColonyFoundingService::SquareTest territory;
  // Without territory the function stays empty, which is a different case from one that answers
  // false; both must end in OutsideAllianceTerritory.
  if (facts.withTerritory) territory = [facts](const Core::WorldCoordinate&) { return facts.controlled; };
  return ColonyFoundingService([facts] { return facts.commandCentre; }, [facts] { return facts.held; },
                               [facts] { return facts.deepest; }, territory,
                               [facts](const Core::WorldCoordinate&) { return facts.site; },
                               [facts](const Core::WorldCoordinate&) { return facts.free; });
}

// A redeployment moves a settlement that already has its slot, so the cases that fail on progress
// alone still expect Success in the redeploy column.
TEST(ColonyFoundingServiceTest, ANewFoundingChecksProgressThenTheSiteWhileARedeploymentChecksTheSiteAlone) {
  const Core::WorldCoordinate square = Core::WorldCoordinate::At(10, 10);
  struct Case {
    const char* name;
    Facts facts;
    Found found;
    Found redeploy;
  };
  // Overlapping failures fix the order: with site, free and controlled all false the answer is
  // NotASettlementSite, and with the last two false it is TargetOccupied. Territory is therefore
  // judged last.
  const Case cases[] = {
      {"everything holds", {}, Found::Success, Found::Success},
      {"Command Centre 26", {.commandCentre = 26}, Found::CommandCentreTooLow, Found::Success},
      {"only Middle reached", {.deepest = WorldRegion::Middle}, Found::RegionMilestoneMissing, Found::Success},
      {"three held", {.held = 3}, Found::SlotsExhausted, Found::Success},
      {"progress before the site",
       {.commandCentre = 1, .site = false},
       Found::CommandCentreTooLow,
       Found::NotASettlementSite},
      {"no Outpost",
       {.site = false, .free = false, .controlled = false},
       Found::NotASettlementSite,
       Found::NotASettlementSite},
      {"an owned Outpost", {.free = false, .controlled = false}, Found::TargetOccupied, Found::TargetOccupied},
      {"outside the territory",
       {.controlled = false},
       Found::OutsideAllianceTerritory,
       Found::OutsideAllianceTerritory},
      {"no territory at all",
       {.withTerritory = false},
       Found::OutsideAllianceTerritory,
       Found::OutsideAllianceTerritory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColonyFoundingService founding = Over(c.facts);
    EXPECT_EQ(founding.CanFound(square), c.found);
    EXPECT_EQ(founding.CanRedeploy(square), c.redeploy);
  }
  // The site function here answers true for any square, so this refusal has to come from the
  // service's own handling of the invalid coordinate.
  EXPECT_EQ(Over({}).CanRedeploy(Core::WorldCoordinate::Invalid()), Found::NotASettlementSite);

  // Absent facts grant nothing: no level, no region, no site.
  const ColonyFoundingService bare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(bare.SlotsHeld(), 0);
  EXPECT_EQ(bare.NextSlot(), 1);
  // Nothing held makes slot 1 the next one; it needs level 9 and no region, so the missing level
  // is what refuses it.
  EXPECT_EQ(bare.CheckProgress(), Found::CommandCentreTooLow);
  EXPECT_EQ(bare.CanRedeploy(square), Found::NotASettlementSite);
}

TEST(ColonyDispatchTest, TheTextNamesTheRefusalBehindTheResult) {
  EXPECT_EQ(ColonyDispatch::Succeeded().ToString(), "Success");
  EXPECT_TRUE(ColonyDispatch::Succeeded().IsSuccess());
  EXPECT_EQ(ColonyDispatch::Refused(ColonyDispatchResult::AlreadyColonising).ToString(), "AlreadyColonising");
  const ColonyDispatch cannot = ColonyDispatch::CannotFound(Found::TargetOccupied);
  EXPECT_EQ(cannot.ToString(), "CannotFound:TargetOccupied");
  // The travel result stays Success when the founding rules refuse, so IsSuccess cannot be judged
  // from Travel alone. The same holds the other way round for Found on a travel refusal.
  EXPECT_EQ(cannot.Travel(), Fleets::FleetTravelResult::Success);
  EXPECT_FALSE(cannot.IsSuccess());
  const ColonyDispatch refused = ColonyDispatch::TravelRefused(Fleets::FleetTravelResult::NoPlayerColony);
  EXPECT_EQ(refused.ToString(), "TravelRefused:NoPlayerColony");
  EXPECT_EQ(refused.Found(), Found::Success);
  EXPECT_EQ(ColonyDispatch::Refused(ColonyDispatchResult::ServerAuthorityRequired).ToString(),
            "ServerAuthorityRequired");
}

}  // namespace
}  // namespace QuarnHalvane::Settlements
