/*
 * Plays whole expeditions against an in-memory world server and checks what a player would get
 * back. Each test starts with a fresh server holding one account, sends orders through `Link` or
 * raw operation bodies through `Handle`, and moves the clock itself with `Advance`, so arrival
 * times are exact. Between requests the tests read the server's own records with `ExpeditionOf`,
 * `FluxOf`, `Ecology` and `World`. Hunt answers also go through the client's
 * `CreatureHuntDispatch` checks, and the last test feeds replies to a real colony link, so both
 * ends must agree on the protocol.
 */
#include "testing/fake_world_server.h"

#include <gtest/gtest.h>

#include <string>

#include "colony_link/colony_link_reply_fixture.h"
#include "core/save/frontier_dispatch_preview.h"
#include "engine/json/json_record.h"
#include "frontier/creature_hunt_dispatch.h"

namespace QuarnHalvane::Testing {
namespace {

using ColonyLink::Testing::GatherOrder;
using ColonyLink::Testing::HuntOrder;
using Frontier::CreatureHuntDispatch;

constexpr const char* Bearer = "bearer-1";
constexpr const char* Player = "acct-1";
constexpr const char* Profile = "0123456789abcdef0123456789abcdef";
// The server's clock at the start of each test; expected times are written as T plus the seconds
// advanced since.
constexpr int64_t T = FakeWorldServer::Start;

// A creature of `level` 30 cells east of the first colony (which the server places at 100, 100).
Core::FrontierSpawn Creature(const char* id, int32_t level = 1) {
  Core::FrontierSpawn spawn;
  spawn.Id = id;
  spawn.Kind = "creature";
  spawn.Level = level;
  spawn.X = 130;
  spawn.Y = 100;
  // Six hours of life, far beyond the 60 s round trip of a hunt, so a creature expires under way
  // only when a test shortens this.
  spawn.ExpiresAt = T + 21'600;
  return spawn;
}

Core::FrontierSpawn Field(const char* id, int64_t units) { return FakeWorldServer::MetalField(id, units); }

// Without an order this is a plain poll: the server dispatches nothing and answers with the
// current state. The profile is set in both cases because the endpoint answers 400 to a link
// request without one.
Core::ColonyLinkRequest Carrying(std::optional<Core::ColonyDispatch> order) {
  Core::ColonyLinkRequest request;
  request.Profile = Profile;
  request.Dispatch = std::move(order);
  return request;
}

struct WorldFixture : ::testing::Test {
  WorldFixture() { server.AddAccount(Bearer, Player); }

  Core::ColonyLinkReply Link(std::optional<Core::ColonyDispatch> order = std::nullopt) {
    // A missing reply fails the test here, but the empty reply returned below lets the test body
    // go on without reading an empty optional.
    std::optional<Core::ColonyLinkReply> reply = server.ColonyLink(Bearer, Carrying(std::move(order)));
    EXPECT_TRUE(reply.has_value());
    return reply.value_or(Core::ColonyLinkReply{});
  }

  FakeWorldServer server;
};

// Hunts built here share one slot. A second one for the same account is therefore refused while
// the first is out, unless the test changes Slot.
Core::ColonyDispatch Hunt(const char* id, const char* target) {
  Core::ColonyDispatch order = HuntOrder(1, id);
  order.Target = target;
  return order;
}

TEST_F(WorldFixture, AHuntIsTakenUpWithItsDigestAndAFluxReceiptThatPassesTheClientsCheck) {
  server.AddSpawn(Creature("frontier-creature-1"));
  const Core::ColonyDispatch order = Hunt("hunt-1", "frontier-creature-1");
  const Core::ColonyLinkReply reply = Link(order);

  EXPECT_EQ(reply.Account, Player);
  EXPECT_EQ(reply.World.ColonyLinkProtocol, 1);
  ASSERT_EQ(reply.Expeditions.size(), 1u);
  const Core::ColonyExpedition& taken = reply.Expeditions[0];
  // The digest is recomputed from the order that was sent, so a server that altered or misread a
  // field of the order would fail here.
  EXPECT_EQ(taken.Digest, CreatureHuntDispatch::Digest(order));
  EXPECT_TRUE(taken.NormalAuthority);
  EXPECT_FALSE(taken.Complete);
  EXPECT_FALSE(taken.Error);
  ASSERT_TRUE(taken.FluxDebit207);
  // The validators return the reason for a rejection, so nullopt means the client accepts the
  // receipt for this account, profile and order.
  EXPECT_EQ(CreatureHuntDispatch::ValidateFluxDebit(Player, Profile, &order, &taken), std::nullopt);
  EXPECT_EQ(server.FluxOf(Player)->Current, FakeWorldServer::StartingFlux - 10);
  // The colony is bound to the profile that spoke for it, and the march is public.
  ASSERT_EQ(server.World().Colonies.size(), 1u);
  EXPECT_EQ(server.World().Colonies[0].LinkedProfile, Profile);
  ASSERT_EQ(reply.World.Expeditions.size(), 1u);
  EXPECT_EQ(reply.World.Expeditions[0].Carrier->March->Phase, "outbound");
}

TEST_F(WorldFixture, AnOrderDeliveredTwiceIsTakenUpAndDebitedOnce) {
  server.AddSpawn(Creature("frontier-creature-1"));
  const Core::ColonyDispatch order = Hunt("hunt-1", "frontier-creature-1");
  Link(order);
  // Five seconds into a 30 s march the fleet is still outbound, so the second delivery meets a
  // live expedition, not a finished one.
  server.Advance(5);
  const Core::ColonyLinkReply again = Link(order);
  EXPECT_EQ(again.Expeditions.size(), 1u);
  EXPECT_EQ(server.FluxOf(Player)->Current, FakeWorldServer::StartingFlux - 10);
  // Both deliveries are logged as requests; only the expedition and the debit are kept to one.
  EXPECT_EQ(server.LinkRequests().size(), 2u);
}

TEST_F(WorldFixture, AHuntMarchesFightsAndComesHomeAsAValidReturn) {
  server.AddSpawn(Creature("frontier-creature-1"));
  const Core::ColonyDispatch order = Hunt("hunt-1", "frontier-creature-1");
  Link(order);
  // 30 cells at speed 1 each way.
  server.Advance(29);
  // One second short of arrival there must be no battle yet; the next second brings it, which pins
  // the fight to exactly T + 30.
  EXPECT_EQ(server.ExpeditionOf("hunt-1")->Battle, std::nullopt);
  server.Advance(1);
  const Core::ColonyExpedition* fought = server.ExpeditionOf("hunt-1");
  ASSERT_TRUE(fought->Battle);
  EXPECT_FALSE(fought->Complete);
  EXPECT_EQ(fought->Carrier->March->Phase, "returning");
  EXPECT_EQ(fought->Battle->Timestamp, T + 30);
  EXPECT_TRUE(fought->Carrier->March->BattleVictory);
  // The creature is used up at the battle, while the fleet is still on its way home.
  EXPECT_TRUE(server.Ecology().Spawns[0].Spent);
  server.Advance(30);

  // A poll without an order still reports the finished expedition, which is how the client learns
  // of the return.
  const Core::ColonyLinkReply reply = Link();
  ASSERT_EQ(reply.Expeditions.size(), 1u);
  const Core::ColonyExpedition& home = reply.Expeditions[0];
  EXPECT_TRUE(home.Complete);
  EXPECT_EQ(home.CompletedAt, T + 60);
  EXPECT_EQ(home.CreatureLevel, 1);
  EXPECT_EQ(home.CreatureVariant, 1);
  EXPECT_EQ(home.TargetX, 130);
  // Survivors come home split between ready and damaged, so both are summed. The fight may cost
  // ships, hence a range: at least one back and no more than the 10 sent.
  int64_t back = 0;
  for (const auto& [key, count] : home.Carrier->Ready) back += count;
  for (const auto& [key, count] : home.Carrier->Damaged) back += count;
  EXPECT_GT(back, 0);
  EXPECT_LE(back, 10);
  EXPECT_EQ(CreatureHuntDispatch::ValidateReturn(Player, Profile, &order, &home), std::nullopt);
  // A finished expedition leaves the public map.
  EXPECT_TRUE(reply.World.Expeditions.empty());
}

TEST_F(WorldFixture, AHuntWhoseCreatureIsGoneOnArrivalComesBackWithItsFlux) {
  Core::FrontierSpawn creature = Creature("frontier-creature-1");
  // The creature expires at T + 10 and the fleet arrives at T + 30, so it finds nothing to fight.
  creature.ExpiresAt = T + 10;
  server.AddSpawn(creature);
  const Core::ColonyDispatch order = Hunt("hunt-1", "frontier-creature-1");
  Link(order);
  // One jump covers both the arrival at T + 30 and the return at T + 60, so the server must work
  // through both steps in a single Advance.
  server.Advance(60);
  const Core::ColonyExpedition* home = server.ExpeditionOf("hunt-1");
  EXPECT_TRUE(home->Complete);
  EXPECT_EQ(home->Battle, std::nullopt);
  // The refund equals the 10 Flux a hunt is debited.
  EXPECT_EQ(home->FluxRefund, 10);
  // `Find` gives null for an absent key; counting that as 0 makes a lost fleet a failed check and
  // not a crash.
  EXPECT_EQ(home->Carrier->Ready.Find("Unit_Raider@1") ? *home->Carrier->Ready.Find("Unit_Raider@1") : 0, 10);
  EXPECT_EQ(CreatureHuntDispatch::ValidateReturn(Player, Profile, &order, home), std::nullopt);
}

TEST_F(WorldFixture, RefusedOrdersCarryTheWorldServersTextAndNoDebit) {
  server.AddSpawn(Creature("frontier-creature-1"));
  server.AddSpawn(Field("frontier-resource-1", 400));
  server.AddAccount("bearer-poor", "acct-poor", 5);
  // This hunt holds the slot and takes 10 Flux before the cases run; the first case and the final
  // balance both depend on it.
  Link(Hunt("hunt-1", "frontier-creature-1"));

  struct Case {
    const char* name;
    const char* bearer;
    Core::ColonyDispatch order;
    const char* refusal;
  };
  // Each case is meant to fail for one reason. The hunt for an absent creature and the rally use
  // slots 3 and 4 so that the busy slot does not answer first, and the poor account has no fleet
  // out, so its 5 Flux against a cost of 10 decides.
  Core::ColonyDispatch sameSlot = Hunt("hunt-2", "frontier-creature-1");
  Core::ColonyDispatch elsewhere = Hunt("hunt-3", "frontier-creature-9");
  elsewhere.Slot = 3;
  Core::ColonyDispatch poor = Hunt("hunt-4", "frontier-creature-1");
  Core::ColonyDispatch field = GatherOrder("gather-1");
  field.Target = "frontier-resource-9";
  field.GatherRate = 3600;
  Core::ColonyDispatch rally = Hunt("rally-1", "frontier-creature-1");
  rally.Operation = "rally-join";
  rally.Slot = 4;
  const Case cases[] = {
      {"slot already out", Bearer, sameSlot, FakeWorldServer::SlotBusyText},
      {"creature not there", Bearer, elsewhere, FakeWorldServer::HuntGoneText},
      {"not enough Flux", "bearer-poor", poor, FakeWorldServer::NoFluxText},
      {"field not there", Bearer, field, FakeWorldServer::ResourceGoneText},
      {"operation this world has not", Bearer, rally, FakeWorldServer::UnsupportedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal is still a full reply: the order is recorded as an expedition that is complete at
    // once and carries the error text.
    const Core::ColonyLinkReply reply = *server.ColonyLink(c.bearer, Carrying(c.order));
    const Core::ColonyExpedition* refused = server.ExpeditionOf(c.order.Id);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->Error, c.refusal);
    EXPECT_TRUE(refused->Complete);
    EXPECT_TRUE(refused->NormalAuthority);
    EXPECT_EQ(refused->FluxDebit207, std::nullopt);
    // The Flux check is the hunt's own, so gather and rally orders skip it. It takes the account
    // from the reply because one case speaks for the poor player.
    if (c.order.Operation == "hunt") {
      EXPECT_EQ(CreatureHuntDispatch::ValidateFluxDebit(reply.Account, Profile, &c.order, refused), std::nullopt);
    }
  }
  EXPECT_EQ(server.FluxOf("acct-poor")->Current, 5);
  // Only the first hunt's 10 Flux is gone; the refused orders of this account cost nothing.
  EXPECT_EQ(server.FluxOf(Player)->Current, FakeWorldServer::StartingFlux - 10);
}

TEST_F(WorldFixture, AGatherFleetEmptiesAFieldAndBringsItsCargoHome) {
  server.AddSpawn(Field("frontier-resource-1", 400));
  Core::ColonyDispatch order = GatherOrder("gather-1");
  order.Target = "frontier-resource-1";
  order.GatherRate = 3600;  // a unit a second
  Link(order);
  // 40 s out, 400 s gathering, 40 s home.
  server.Advance(40 + 399);
  // After 40 s of travel and 399 s at one unit a second, one of the 400 units is still in the
  // field, so the fleet must still be gathering.
  EXPECT_EQ(server.ExpeditionOf("gather-1")->Carrier->March->Phase, "gathering");
  server.Advance(1);
  const Core::ColonyExpedition* full = server.ExpeditionOf("gather-1");
  EXPECT_EQ(full->Carrier->March->Phase, "returning");
  // The way home starts when the field runs dry, 40 + 400 s after the start, and ends 40 s later
  // at T + 480.
  EXPECT_EQ(full->Carrier->March->StartsAt, T + 440);
  EXPECT_TRUE(server.Ecology().Spawns[0].Spent);
  server.Advance(40);
  const Core::ColonyExpedition* home = server.ExpeditionOf("gather-1");
  EXPECT_TRUE(home->Complete);
  EXPECT_EQ(home->CompletedAt, T + 480);
  ASSERT_NE(home->Carrier->Resources.Find("Metal"), nullptr);
  EXPECT_EQ(*home->Carrier->Resources.Find("Metal"), 400);
}

TEST_F(WorldFixture, AGatherFleetFillsItsHoldAndLeavesTheRestOfTheField) {
  server.AddSpawn(Field("frontier-resource-1", 5000));
  Core::ColonyDispatch order = GatherOrder("gather-1");
  order.Target = "frontier-resource-1";
  order.GatherRate = 7200;  // two units a second into a hold of 1000
  Link(order);
  // The hold of 1000 fills in 500 s at two units a second, with 40 s of travel on either side.
  server.Advance(40 + 500 + 40);
  const Core::ColonyExpedition* home = server.ExpeditionOf("gather-1");
  EXPECT_TRUE(home->Complete);
  EXPECT_EQ(*home->Carrier->Resources.Find("Metal"), 1000);
  // 5000 less the 1000 carried leaves 4000, and the field has no occupant once the fleet has left.
  EXPECT_EQ(server.Ecology().Spawns[0].Remaining, 4000);
  EXPECT_FALSE(server.Ecology().Spawns[0].Occupant);
}

TEST_F(WorldFixture, RecallsTurnAFleetRoundOnceAndRefuseALateOne) {
  server.AddSpawn(Field("frontier-resource-1", 400));
  Core::ColonyDispatch order = GatherOrder("gather-1");
  order.Target = "frontier-resource-1";
  order.GatherRate = 3600;
  Link(order);
  server.Advance(10);
  Core::ColonyLinkRequest recall = Carrying(std::nullopt);
  recall.Recall = Core::ColonyRecall{"recall-1", "gather-1"};
  server.ColonyLink(Bearer, recall);
  const Core::ColonyExpedition* turned = server.ExpeditionOf("gather-1");
  ASSERT_NE(turned->Recalls.Find("recall-1"), nullptr);
  // The map holds each recall's outcome by its id: present with nullopt means granted, present
  // with a text means refused.
  EXPECT_EQ(*turned->Recalls.Find("recall-1"), std::nullopt);
  EXPECT_EQ(turned->Carrier->March->Phase, "returning");
  // The way back takes as long as the way out so far: turned after 10 s, the fleet is home at T +
  // 20, not after the full 40 s.
  EXPECT_EQ(turned->Carrier->March->NextAt, T + 20);

  // A new recall id makes this a second request and not a repeat; the fleet is already returning,
  // so it is too late.
  recall.Recall = Core::ColonyRecall{"recall-2", "gather-1"};
  server.ColonyLink(Bearer, recall);
  EXPECT_EQ(*server.ExpeditionOf("gather-1")->Recalls.Find("recall-2"), FakeWorldServer::RecallLateText);
  server.Advance(10);
  EXPECT_TRUE(server.ExpeditionOf("gather-1")->Complete);
  EXPECT_TRUE(server.ExpeditionOf("gather-1")->Carrier->Resources.empty());
}

TEST_F(WorldFixture, TheEndpointAnswersItsOperationsAndRefusesTheRest) {
  struct Case {
    const char* operation;
    const char* bearer;
    const char* body;
    int status;
  };
  // The codes separate the failures: 400 for a body that does not parse or lacks the profile, 401
  // for an unknown bearer, 404 for an unknown operation.
  const Case cases[] = {
      {"state", Bearer, "{}", 200},
      {"join", Bearer, "{}", 200},
      {"colony-link", Bearer, R"({"Profile":"0123456789abcdef0123456789abcdef"})", 200},
      {"colony-link", Bearer, "{", 400},
      {"colony-link", Bearer, "{}", 400},
      {"state", "bearer-unknown", "{}", 401},
      {"chat", Bearer, "{}", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.body);
    EXPECT_EQ(server.Handle(c.operation, c.bearer, c.body).Status, c.status);
  }
  // The refusal text comes as a JSON string, quotes included.
  EXPECT_EQ(server.Handle("colony-link", Bearer, "{").Body, "\"Geçersiz istek.\"");
}

TEST_F(WorldFixture, AnUnlinkedColonysHomeRequestsSendItsShipsOrRefuseInPlainText) {
  server.AddSpawn(Creature("frontier-creature-1"));
  server.AddSpawn(Field("frontier-resource-1", 450));
  Core::TestColony& colony = server.Colony(Player);
  colony.Ready.insert_or_assign("Unit_Raider", 6);
  colony.Ready.insert_or_assign(FakeWorldServer::HaulerUnit, 3);

  // The preview: three haulers of 100 for a field of 450, 40 cells away.
  const FakeWorldServer::Response preview =
      server.Handle("gather-preview", Bearer, R"({"target":"frontier-resource-1"})");
  ASSERT_EQ(preview.Status, 200);
  Core::FrontierDispatchPreview read;
  ASSERT_TRUE(Engine::Json::FromJsonText(preview.Body, read).ok);
  EXPECT_EQ(read.Available, 3);
  // A field of 450 would need five haulers of 100, so the recommendation is capped by the three at
  // home.
  EXPECT_EQ(read.Recommended, 3);
  EXPECT_EQ(read.TravelSeconds, 40);
  EXPECT_FALSE(read.Error);
  ASSERT_TRUE(Engine::Json::FromJsonText(
                  server.Handle("gather-preview", Bearer, R"({"target":"frontier-creature-1"})").Body, read)
                  .ok);
  EXPECT_EQ(read.Error, FakeWorldServer::ResourceGoneText);

  struct Case {
    const char* operation;
    const char* body;
    int status;
    const char* refusal;
  };
  // A spawn of the wrong kind is refused like one that is gone, and the ship count must lie
  // between 1 and the three haulers at home.
  const Case refused[] = {
      {"hunt", R"({"target":"frontier-resource-1"})", 400, FakeWorldServer::HuntGoneText},
      {"hunt", "{}", 400, FakeWorldServer::BadRequestText},
      {"gather", R"({"target":"frontier-creature-1","ships":1})", 400, FakeWorldServer::ResourceGoneText},
      {"gather", R"({"target":"frontier-resource-1","ships":4})", 400, FakeWorldServer::BadRequestText},
      {"gather", R"({"target":"frontier-resource-1","ships":0})", 400, FakeWorldServer::BadRequestText},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.body);
    const FakeWorldServer::Response response = server.Handle(c.operation, Bearer, c.body);
    EXPECT_EQ(response.Status, c.status);
    EXPECT_EQ(response.Body, c.refusal);
  }
  EXPECT_FALSE(server.World().Colonies.front().March);

  ASSERT_EQ(server.Handle("gather", Bearer, R"({"target":"frontier-resource-1","ships":2})").Status, 200);
  const Core::TestColony& home = server.World().Colonies.front();
  ASSERT_TRUE(home.March);
  EXPECT_EQ(home.March->Kind, "frontier-gather");
  // The ships move from Ready to the march: of three haulers, two leave and one stays.
  EXPECT_EQ(*home.March->Units.Find(FakeWorldServer::HaulerUnit), 2);
  EXPECT_EQ(*home.Ready.Find(FakeWorldServer::HaulerUnit), 1);
  // One fleet at a time.
  const FakeWorldServer::Response busy = server.Handle("hunt", Bearer, R"({"target":"frontier-creature-1"})");
  EXPECT_EQ(busy.Status, 400);
  EXPECT_EQ(busy.Body, FakeWorldServer::SlotBusyText);
  // Refused calls and previews count too: two previews, five refusals, the gather and the busy
  // hunt make nine.
  EXPECT_EQ(server.HomeCalls().size(), 9u);
}

TEST_F(WorldFixture, StateShowsTheWorldAndJoinPlacesThePlayersColony) {
  Core::SharedWorldReply before = *server.State(Bearer, false);
  // The player has a colony id before any colony of theirs stands in the world; joining places one
  // under that id.
  EXPECT_EQ(before.ColonyId, Player);
  EXPECT_EQ(before.State.ColonyLinkProtocol, 1);
  EXPECT_TRUE(before.State.Colonies.empty());

  Core::SharedWorldReply joined;
  ASSERT_TRUE(Engine::Json::FromJsonText(server.Handle("join", Bearer, "{}").Body, joined).ok);
  ASSERT_EQ(joined.State.Colonies.size(), 1u);
  EXPECT_EQ(joined.State.Colonies[0].Id, Player);
  EXPECT_EQ(joined.State.SettledAt, T);
}

// The link itself takes the server's answers: taken up, the order stays pending; home, it is
// settled once and a second delivery of the same reply changes nothing.
TEST_F(WorldFixture, TheColonysLinkSettlesTheServersReturnsOnce) {
  server.AddSpawn(Creature("frontier-creature-1"));
  server.AddSpawn(Field("frontier-resource-1", 400));
  Core::ColonyDispatch hunt = Hunt("hunt-1", "frontier-creature-1");
  Core::ColonyDispatch gather = GatherOrder("gather-1");
  gather.Target = "frontier-resource-1";
  gather.GatherRate = 3600;
  // The colony's link starts with the same two orders pending that the server receives below, so
  // the replies match them by id.
  ColonyLink::Testing::LinkedColony colony({hunt, gather});

  const Core::ColonyLinkReply taken = Link(hunt);
  colony.link->Apply(&taken, std::nullopt);
  Link(gather);
  EXPECT_EQ(colony.link->State().Pending->size(), 2u);

  // Long enough for both: the hunt is home after 60 s and the gather after 480 s, so one reply
  // settles the two together.
  server.Advance(600);
  const Core::ColonyLinkReply home = Link();
  ASSERT_EQ(home.Expeditions.size(), 2u);
  colony.link->Apply(&home, std::nullopt);
  EXPECT_TRUE(colony.link->State().Pending->empty());
  EXPECT_TRUE(colony.link->State().Applied->Contains("hunt-1"));
  EXPECT_TRUE(colony.link->State().Applied->Contains("gather-1"));
  // Comparing the whole save catches anything credited twice, be it ships, cargo or Flux.
  const std::string settled = colony.Saved();
  colony.link->Apply(&home, std::nullopt);
  EXPECT_EQ(colony.Saved(), settled);
}

}  // namespace
}  // namespace QuarnHalvane::Testing
