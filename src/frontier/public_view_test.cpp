/*
 * Compares the result of PublicView with a source that fills shared and private members alike.
 * Source() assembles that document from Expedition and Field, which set more than a client may
 * see, so anything that slips through shows up in the result. Records are compared as the JSON
 * text that ServerText makes of them. The second test covers a document whose expeditions are all
 * filtered out.
 */
#include "frontier/public_view.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/save_record_test_support.h"
#include "frontier/harvest_rules.h"

namespace QuarnHalvane::Frontier {
namespace {

using Core::Testing::ServerText;

// The march belongs to the carrier's colony, so the march flag has no effect when carrier is
// false.
Core::ColonyExpedition Expedition(const char* id, bool complete, bool carrier, bool march) {
  Core::ColonyExpedition expedition;
  expedition.Owner = "p-1";
  // A text used nowhere else in the source, so the whole view can be searched for it.
  expedition.Profile = "secret-profile";
  expedition.Digest = "d";
  expedition.Complete = complete;
  expedition.Order.Id = id;
  expedition.Order.Operation = "gather";
  expedition.Order.Slot = 3;
  expedition.Order.Target = "frontier-resource-1";
  expedition.Order.Fleet.Entries = {{"Unit_Hauler", 2, 20}};
  expedition.Order.Speed = 9.5;
  expedition.Debris.Metal = 5;
  if (carrier) {
    Core::TestColony& colony = expedition.Carrier.emplace();
    colony.Id = std::string("p-1:") + id;
    colony.Name = "Filo";
    colony.Alliance = "a-1";
    colony.X = 10;
    colony.Y = 20;
    colony.Ready = {{"Unit_Hauler@2", 20}};
    colony.Resources = {{"Metal", 50.0}};
    colony.LastSeenAt = 99;
    if (march) {
      Core::TestMarch& marching = colony.March.emplace();
      marching.Kind = "frontier-gather";
      marching.Target = "frontier-resource-1";
      marching.Phase = "gathering";
      marching.X = 11;
      marching.Y = 21;
      marching.StartsAt = 1000;
      marching.NextAt = 1600;
      marching.TravelSeconds = 600;
      marching.Cargo = 70;
      marching.Units = {{"Unit_Hauler@2", 20}};
      // The march holds the full order a second time, fleet included, which would reach the client
      // if the march were copied whole.
      marching.LinkedOrder = expedition.Order;
    }
  }
  return expedition;
}

Core::HarvestField Field(const char* id, bool closed, int64_t expiresAt) {
  Core::HarvestField field;
  field.Id = id;
  field.Alliance = "a-1";
  field.Resource = "Metal";
  field.Sector = 18;
  field.X = 300;
  field.Y = 310;
  field.Level = 2;
  field.ExpiresAt = expiresAt;
  field.Closed = closed;
  // The marker must reduce these three visits to the counts 2 gathering and 1 waiting, without
  // naming fleets or players.
  field.Visits = {{"f1", "p-1", Core::HarvestVisit::Gathering},
                  {"f2", "p-2", Core::HarvestVisit::Waiting},
                  {"f3", "p-3", Core::HarvestVisit::Gathering}};
  return field;
}

Core::TestWorldState Source() {
  Core::TestWorldState source;
  source.SettledAt = 5000;
  source.Revision = 7;
  source.TestOpenRings = 2;
  source.Colonies.resize(2);
  source.Colonies[0].Id = "p-1";
  source.Colonies[1].Id = "bot-1";
  source.Appearances["p-1"].FreeAvatar = "fleet";
  source.Frontier.emplace().Serial = 4;
  source.CreatureVariants208["c-1"] = 2;
  source.Network.Insignia["a-1"] = 9;
  source.Strategic.StartedAt = 100;
  source.Events = {{10, "battle", "x"}};
  // One expedition to keep and one for each ground to leave it out: complete, a carrier without a
  // march, and no carrier at all.
  source.Expeditions = {Expedition("done", true, true, true), Expedition("under-way", false, true, true),
                        Expedition("home", false, true, false), Expedition("lost", false, false, false)};
  source.Rallies.emplace_back().Id = "rl-1";
  source.RallyRewards["rl-1"].push_back({"rr-1", "Metal", 10, 9000, false});
  // With the settled time at 5000 only the first field is active. It expires one second later, the
  // second is closed despite its later end, and the third ends at exactly that second.
  source.Harvest.Fields = {Field("open", false, 5001), Field("closed", true, 9000), Field("ended", false, 5000)};
  source.Harvest.AllianceNextAt["a-1"] = 1;
  // A stale marker list of the source's own is replaced, not kept.
  source.HarvestFields.push_back(HarvestRules::Marker(Field("stale", false, 9000)));
  return source;
}

TEST(PublicViewTest, KeepsTheSharedPartsAndReducesTheRest) {
  const Core::TestWorldState source = Source();
  // Taken before the call, so that the comparison after it proves the source unchanged.
  const std::string before = ServerText(source);
  const Core::TestWorldState view = PublicView(source);
  EXPECT_EQ(ServerText(source), before);

  EXPECT_EQ(view.ColonyLinkProtocol, 1);
  EXPECT_EQ(view.SettledAt, 5000);
  EXPECT_EQ(view.Revision, 7);
  EXPECT_EQ(view.TestOpenRings, 2);
  EXPECT_EQ(ServerText(view.Colonies), ServerText(source.Colonies));
  EXPECT_EQ(ServerText(view.Appearances), ServerText(source.Appearances));
  EXPECT_EQ(ServerText(view.Frontier), ServerText(source.Frontier));
  EXPECT_EQ(ServerText(view.Network), ServerText(source.Network));
  EXPECT_EQ(ServerText(view.Strategic), ServerText(source.Strategic));
  EXPECT_EQ(ServerText(view.Events), ServerText(source.Events));
  EXPECT_EQ(ServerText(view.CreatureVariants208), R"({"c-1":2})");

  EXPECT_TRUE(view.Rallies.empty());
  EXPECT_TRUE(view.RallyRewards.empty());
  // The ledger must be written just like an empty one, which covers AllianceNextAt as well as the
  // fields.
  EXPECT_EQ(ServerText(view.Harvest), ServerText(Core::HarvestLedger{}));
  // Active at the settled time: open, and expiring after it.
  EXPECT_EQ(ServerText(view.HarvestFields),
            R"([{"Id":"open","Alliance":"a-1","Resource":"Metal","Sector":18,"X":300,"Y":310,"Level":2,)"
            R"("Gathering":2,"Waiting":1,"ExpiresAt":5001,"Paused":false}])");

  // Only the expedition under way, with nothing but where it is and what it does.
  Core::ColonyExpedition expected;
  // Built up from nothing rather than trimmed from Expedition(), so a member that is wrongly kept,
  // such as the order's speed or the march's cargo, makes the two texts differ.
  expected.Owner = "p-1";
  expected.Order.Id = "under-way";
  expected.Order.Operation = "gather";
  expected.Order.Slot = 3;
  expected.Order.Target = "frontier-resource-1";
  Core::TestColony& carrier = expected.Carrier.emplace();
  carrier.Id = "p-1:under-way";
  carrier.Name = "Filo";
  carrier.Alliance = "a-1";
  carrier.X = 10;
  carrier.Y = 20;
  Core::TestMarch& march = carrier.March.emplace();
  march.Kind = "frontier-gather";
  march.Target = "frontier-resource-1";
  march.Phase = "gathering";
  march.X = 11;
  march.Y = 21;
  march.StartsAt = 1000;
  march.NextAt = 1600;
  march.TravelSeconds = 600;
  ASSERT_EQ(view.Expeditions.size(), 1u);
  EXPECT_EQ(ServerText(view.Expeditions[0]), ServerText(expected));
  // Searches the entire view, not just its expeditions, in case the profile gets out by another
  // way.
  EXPECT_EQ(ServerText(view).find("secret-profile"), std::string::npos);
}

TEST(PublicViewTest, ADocumentWithNothingUnderWayShowsNoExpeditions) {
  Core::TestWorldState source;
  // Differs from the expected 1 to show that the view states its own protocol instead of passing
  // on the source's.
  source.ColonyLinkProtocol = 0;
  source.Expeditions = {Expedition("a", true, true, true), Expedition("b", false, true, false),
                        Expedition("c", false, false, false)};
  const Core::TestWorldState view = PublicView(source);
  EXPECT_TRUE(view.Expeditions.empty());
  EXPECT_EQ(view.ColonyLinkProtocol, 1);
  EXPECT_TRUE(view.HarvestFields.empty());
  // An unset Frontier stays unset in the view and does not turn into an empty record.
  EXPECT_FALSE(view.Frontier.has_value());
}

}  // namespace
}  // namespace QuarnHalvane::Frontier
