/*
 * Checks the decoder from the outside: replies written as JSON text go in, and the tests look at
 * the error, the view and the missing-base flag that come out. Most go through a small helper that
 * derives the previous hash from the previous world, so the base is consistent unless a case
 * breaks it on purpose. The tests cover member mapping and defaults, a write and read round trip,
 * refused replies, world expansion and the pool variant.
 */
#include "server/arena_response_decoder_141.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/items/crate_catalog_179.h"
#include "engine/core/task_pool.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "server/arena_world_transfer_140.h"

namespace QuarnHalvane::Server {
namespace {

using Decoded = ArenaResponseDecoder141::Decoded;

// Plays a client signed in as p1. Without a world both the world and its hash are absent; with one
// the hash is computed from it, so a delta in the reply has a matching base.
Decoded Decode(std::string_view reply, std::optional<std::string> world = std::nullopt) {
  std::optional<std::string> hash;
  if (world) hash = ArenaWorldTransfer140::Hash(*world);
  return ArenaResponseDecoder141::Decode(reply, std::string("p1"), world, hash);
}

// A world travels as a JSON string inside the reply, so its own quotes must be escaped before it
// is spliced into the text.
std::string Quoted(std::string_view text) { return Engine::Json::WriteCompact(Engine::Json::Value(text)); }

// One reply mixes the ways a member can arrive: in another letter case (playerId, PLAYERNUMBER),
// under an unknown name, as null, out of range, or not at all. None of them may turn the reply
// into an error.
TEST(ArenaResponseDecoder141Test, ReadsTheViewAsTheServerWritesItWithItsNullRule) {
  const Decoded decoded = Decode(
      R"({"playerId":"p1","PLAYERNUMBER":42,"Unknown":{"deep":[1]},"PendingUses":null,"History":{"7":[]},)"
      R"("Offers":null,"Error":null,"Account":{"Points":1200},"SocialProtocol":3000000000,"GoogleLinked":null,)"
      R"("Items":{"b":2,"a":1},"AllianceEconomy":{"Levels":{"t1":2}},"HasPassword":true,"ColonyPvpRevision":5})");
  ASSERT_FALSE(decoded.Error) << *decoded.Error;
  ASSERT_TRUE(decoded.Result.View);
  const Core::ArenaRemoteView& view = *decoded.Result.View;
  EXPECT_EQ(view.PlayerId, "p1");
  EXPECT_EQ(view.PlayerNumber, 42);
  // Present with null: absent, replacing a default that would have been an empty list.
  EXPECT_FALSE(view.PendingUses);
  // Offers was sent as null and must end up absent, unlike Standings below, which was not sent and
  // keeps its empty list.
  EXPECT_FALSE(view.Offers);
  EXPECT_FALSE(view.Error);
  // Not sent: the defaults.
  ASSERT_TRUE(view.Standings);
  EXPECT_TRUE(view.Standings->empty());
  EXPECT_EQ(view.ColonyPvpBaseRevision, -1);
  EXPECT_EQ(view.CaptainSeasonIndex, 1);
  ASSERT_TRUE(view.RewardInbox);
  ASSERT_TRUE(view.MiniCosmetics);
  ASSERT_TRUE(view.Cosmetics);
  // Numbers that do not fit, and null flags, keep their values.
  EXPECT_EQ(view.SocialProtocol, 0);
  EXPECT_FALSE(view.GoogleLinked);
  EXPECT_EQ(view.ColonyPvpRevision, 5);
  EXPECT_EQ(view.Account->Points, 1200);
  EXPECT_EQ(view.HasPassword, true);
  ASSERT_TRUE(view.History);
  // The JSON member name "7" is read as the integer key 7.
  EXPECT_EQ(view.History->count(7), 1u);
  ASSERT_TRUE(view.Items);
  EXPECT_EQ(view.Items->begin()->first, "b");  // the server's order
  ASSERT_TRUE(view.AllianceEconomy);
  ASSERT_NE(view.AllianceEconomy->Levels.Find("t1"), nullptr);
  EXPECT_EQ(*view.AllianceEconomy->Levels.Find("t1"), 2);
}

TEST(ArenaResponseDecoder141Test, AFullViewWrittenAndReadAgainIsTheSame) {
  // The trailing zero of 12.50 matters: the world is compared as text below, and a world parsed
  // and written again as 12.5 would fail there and no longer match its hash.
  const std::string world = R"({"Resources":{"Amounts":{"Metal":12.50}},"Buildings":[]})";
  const std::string reply =
      R"({"PlayerId":"p1","PlayerNumber":7,"ServerTime":1767000000,"Account":{"Points":900,"Tokens":4},)"
      R"("Profile":{"DisplayName":"Ayşe"},"AccountProfileProtocol":1,"SocialProtocol":149,"AvatarProtocol":176,)"
      R"("CaptainAvatar":"CAP_B01","AvatarOptions":["CAP_B01"],"GoogleLinked":true,"HasPassword":false,)"
      R"("Operator":{"Bots":3,"Players":9,"Velix":12,"RecentActions":["reset"]},"OwnedCaptains":["CAP_B01"],)"
      R"("History":{"3":[{"Rank":1}]},"Reply":{},"Cosmetics":{},"CaptainExchangeTargets":["CAP_B02"],"CaptainSeasonIndex":4,"Progress":{"CommandCentre":7,"Vip":3,"Research":{"R1":2}},)"
      R"("Items":{"GeneralSpeedup5Minutes":2},"PendingUses":[{"Id":"u1","Device":"d","Item":"i","Target":"t"}],)"
      R"("WeeklyHuntKeys208":{"Week":3,"KeysEarned":2},"ProductionCurve208":1,"CaptainXpTarget208":1,)"
      R"("Quests":{},"MiniGames":{"Tokens":5,"ActiveId":"run1"},"MiniCosmetics":{"Coupons":{"avatar-01":1}},)"
      R"("AllianceEconomy":{"Levels":{}},"ColonyPvpProtocol":1,"ColonyPvpBaseRevision":3,"ColonyPvpRevision":4,)"
      R"("ColonyBattles":[{"Id":"j","Phase":"outbound","Slot":1,"NextAt":5}],)"
      R"("ColonyReturns":[{"Id":"r","Deposited":{"Metal":4}}],"IncomingColonyAttacks":[{"Id":"t","OriginX":1.5}],)"
      R"("WorldRevision":12,"WorldJson":)" +
      Quoted(world) + R"(,"WorldHash":")" + *ArenaWorldTransfer140::Hash(world) +
      R"(","ColonyEconomyProtocol":1,"ColonyCommandProtocol":140,"AppliedSourceRevision":11,)"
      R"("WorldSaveAck207":{"PlayerId":"p1","RequestId":"q","PayloadHash":"h","AcceptedRevision":12},)"
      R"("WorldJobs":[{"Id":"w","CompletesAt":9,"Paused":true}]})";
  const Decoded decoded = Decode(reply);
  ASSERT_FALSE(decoded.Error) << *decoded.Error;
  ASSERT_TRUE(decoded.Result.View);
  const Core::ArenaRemoteView& view = *decoded.Result.View;
  // The world must come back byte for byte, after the escaping in the reply and the hash check of
  // the expansion.
  EXPECT_EQ(view.WorldJson, world);
  EXPECT_EQ(view.Progress->CommandCentre, 7);
  EXPECT_EQ(view.MiniGames->ActiveId, "run1");
  EXPECT_EQ(view.ColonyReturns->at(0).Deposited.Metal, 4);
  EXPECT_EQ(view.WorldSaveAck207->AcceptedRevision, 12);
  EXPECT_EQ(view.Operator->RecentActions, std::vector<std::string>{"reset"});

  // The second writing is compared with the first, not with the reply, because writing also adds
  // members the reply left out. Both profiles are tried, as each may write a different set of
  // members.
  for (const Engine::Json::Profile profile : {Engine::Json::Profile::Server, Engine::Json::Profile::Save}) {
    const std::string written = Engine::Json::ToJsonText(view, profile);
    Core::ArenaRemoteView again;
    ASSERT_TRUE(Engine::Json::FromJsonText(written, again).ok);
    EXPECT_EQ(Engine::Json::ToJsonText(again, profile), written);
  }
  // Every member the server sends is mapped: the server profile writes each, null or not.
  const Engine::Json::Value written = Engine::Json::ToJson(view, Engine::Json::Profile::Server);
  // The list is spelled out so that a member dropped from the mapping fails here by name; the
  // round trip above would not notice, since both writings would lack it.
  for (const char* name : {"PlayerId",
                           "PlayerNumber",
                           "ServerTime",
                           "Error",
                           "Account",
                           "Profile",
                           "AccountProfileProtocol",
                           "SocialProtocol",
                           "AvatarProtocol",
                           "CaptainAvatar",
                           "FreeAvatar",
                           "UploadedAvatar",
                           "AvatarOptions",
                           "GoogleLinked",
                           "HasPassword",
                           "Operator",
                           "Offers",
                           "Standings",
                           "Records",
                           "Deliveries",
                           "History",
                           "Reply",
                           "Cosmetics",
                           "OwnedCaptains",
                           "CaptainExchangeTargets",
                           "CaptainSeasonIndex",
                           "Progress",
                           "Items",
                           "PendingUses",
                           "ItemUse",
                           "WeeklyHuntKeys208",
                           "ProductionCurve208",
                           "CaptainXpTarget208",
                           "CrateCatalog",
                           "Quests",
                           "RewardInbox",
                           "MiniGames",
                           "MiniCosmetics",
                           "Committee",
                           "FirstCallClock207",
                           "AllianceEconomy",
                           "Signals",
                           "Rallies",
                           "RallyRewards",
                           "ColonyPvpProtocol",
                           "ColonyPvpBaseRevision",
                           "ColonyPvpRevision",
                           "ColonyBattles",
                           "ColonyReturns",
                           "IncomingColonyAttacks",
                           "WorldRevision",
                           "WorldJson",
                           "WorldHash",
                           "WorldDeltaBase",
                           "WorldDelta",
                           "WorldRemoved",
                           "ColonyEconomyProtocol",
                           "ColonyCommandProtocol",
                           "AppliedSourceRevision",
                           "WorldSaveAck207",
                           "MigrationSource",
                           "WorldJobs"})
    EXPECT_TRUE(written.TryGetObject()->Find(name)) << name;
  // Every member of the reply is written back under its own name.
  const Engine::Json::Value sent = Engine::Json::Parse(reply).Value;
  // Find is asked for the name as the reply spells it, so a member added to the reply text above
  // is checked without touching the list.
  for (const Engine::Json::Member& member : *sent.TryGetObject())
    EXPECT_TRUE(written.TryGetObject()->Find(member.Name)) << member.Name;
  // An absent acknowledgement is not written at all.
  Core::ArenaRemoteView bare;
  // The acknowledgement is the exception to writing nulls: a default view must leave the name out
  // altogether.
  EXPECT_FALSE(Engine::Json::ToJson(bare, Engine::Json::Profile::Server).TryGetObject()->Find("WorldSaveAck207"));
}

// Each case must leave the result empty. Null differs from the damaged replies in having no error,
// which is what errorStart without a value stands for.
TEST(ArenaResponseDecoder141Test, ADamagedReplyIsAnErrorAndTheLiteralNullIsNoView) {
  Core::CrateCatalogState179 refused = Economy::CrateCatalog179::CreateDefault();
  // The revision is the one change to a default catalogue, and the default itself is accepted at
  // the end of this test, so the refusal can come from nothing else.
  refused.Revision = 0;
  const std::string catalogue = Engine::Json::ToJsonText(refused, Engine::Json::Profile::Server);
  // The brackets balance, 300 opened and 300 closed, so the text is well formed and fails for its
  // depth alone.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  struct Case {
    const char* name;
    std::string reply;
    std::optional<std::string> errorStart;
  };
  // The first case lacks its closing brace. In the last damaged one the hash is of no importance:
  // a whole world that is an array is an error before it could count as a missing base.
  const Case cases[] = {
      {"broken", R"({"PlayerId":"p1")", "The reply is no JSON"},
      {"not an object", R"(["p1"])", "The reply is not a JSON object."},
      {"too deep", R"({"AllianceEconomy":)" + deep + "}", "The reply is no JSON"},
      {"refused catalogue", R"({"PlayerId":"p1","CrateCatalog":)" + catalogue + "}", "Invalid crate catalogue."},
      {"whole world not an object", R"({"PlayerId":"p1","WorldJson":"[1]","WorldHash":"AB"})", "The world is not"},
      {"null", "null", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = Decode(c.reply);
    EXPECT_FALSE(decoded.Result.View);
    EXPECT_FALSE(decoded.Result.MissingBase);
    if (c.errorStart) {
      ASSERT_TRUE(decoded.Error);
      // Only the start is compared, because the parser's message or the reason of the refusal
      // follows it.
      EXPECT_TRUE(decoded.Error->starts_with(*c.errorStart)) << *decoded.Error;
    } else {
      EXPECT_FALSE(decoded.Error);
    }
  }
  const std::string sound =
      Engine::Json::ToJsonText(Economy::CrateCatalog179::CreateDefault(), Engine::Json::Profile::Server);
  const Decoded accepted = Decode(R"({"PlayerId":"p1","CrateCatalog":)" + sound + "}");
  ASSERT_TRUE(accepted.Result.View);
  // The default catalogue has revision 2, which shows that the value was read from the reply and
  // that the 0 above was a real change.
  EXPECT_EQ(accepted.Result.View->CrateCatalog->Revision, 2);
}

// The client holds {"A":1} and its hash. A whole world is measured against the hash sent with it,
// a delta also against the player and the base hash held; a mismatch asks for the full world and
// is not an error.
TEST(ArenaResponseDecoder141Test, AWorldThatDoesNotExpandIsAMissingBase) {
  const std::string world = R"({"A":1})";
  const std::string hash = *ArenaWorldTransfer140::Hash(world);
  struct Case {
    const char* name;
    std::string reply;
    bool missingBase;
  };
  // In the first case the world says A is 2 while the hash belongs to A being 1. The second has
  // the same world without a hash, so there is nothing to contradict it and the view is accepted.
  const Case cases[] = {
      {"whole, another hash", R"({"PlayerId":"p1","WorldJson":"{\"A\":2}","WorldHash":")" + hash + "\"}", true},
      {"whole, no hash", R"({"PlayerId":"p1","WorldJson":"{\"A\":2}"})", false},
      {"delta, the base held",
       R"({"PlayerId":"p1","WorldDeltaBase":")" + hash + R"(","WorldDelta":{"A":0.1234567890123456789},"WorldHash":")" +
           *ArenaWorldTransfer140::Hash(R"({"A":0.1234567890123456789})") + "\"}",
       false},
      {"delta for another player",
       R"({"PlayerId":"p2","WorldDeltaBase":")" + hash + R"(","WorldDelta":{},"WorldHash":")" + hash + "\"}", true},
      {"delta on another base",
       R"({"PlayerId":"p1","WorldDeltaBase":"00","WorldDelta":{},"WorldHash":")" + hash + "\"}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = Decode(c.reply, world);
    ASSERT_FALSE(decoded.Error);
    EXPECT_EQ(decoded.Result.MissingBase, c.missingBase);
    // View and flag exclude each other: a missing base must not hand out a view whose world could
    // not be rebuilt.
    EXPECT_EQ(decoded.Result.View.has_value(), !c.missingBase);
  }
  // Index 2 is the delta whose base is held, so the order of the cases matters. Its number has 19
  // digits, more than a double can keep, and must come through as the text that was sent.
  const Decoded delta = Decode(std::string(cases[2].reply), world);
  EXPECT_EQ(delta.Result.View->WorldJson, R"({"A":0.1234567890123456789})");
}

TEST(ArenaResponseDecoder141Test, DecodesOnAWorkerOfThePool) {
  Engine::TaskPool pool(1);
  // The reply holds no world, so decoding needs no base and all three previous values may be
  // absent.
  Engine::Task<Decoded> task =
      ArenaResponseDecoder141::DecodeOn(pool, R"({"PlayerId":"p1"})", std::nullopt, std::nullopt, std::nullopt);
  // The worker is let finish first and the pool is polled on this thread after it; the task is
  // expected to be done from then on.
  pool.WaitIdle();
  pool.Poll();
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result().Result.View->PlayerId, "p1");
}

}  // namespace
}  // namespace QuarnHalvane::Server
