// The player's cosmetics in the session: what the exploration archive awards reaches them once,
// in the arena session's reward store, and the save carries them in the "Arena" section beside
// the connection record and the members this build does not know, which it writes back as read.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena_session.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/arena_connection.h"
#include "core/save/arena_cosmetics.h"
#include "core/save/game_save_data.h"
#include "economy/units/unit_production_service.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_network.h"
#include "fleets/fleet_allocation_result.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_unit_request.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/arena_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;
const std::string Title(Exploration::SignalArchive::TitleId);

class ArenaCosmeticsSessionTest : public ::testing::Test {
 protected:
  ArenaCosmeticsSessionTest() { Engine::Log::SetEchoToStderr(false); }

  // The save as the file holds it and the game reads it back.
  static GameSaveData ThroughTheFile(const GameSaveData& save) {
    const Engine::Json::ParseResult parsed =
        Engine::Json::Parse(save.ToJsonText(Engine::Json::Profile::Save), GameSaveData::ParseOptions());
    EXPECT_TRUE(parsed.ok);
    GameSaveData read;
    Engine::Json::ReadContext context;
    EXPECT_TRUE(read.ReadFrom(parsed, context));
    return read;
  }
  // A new colony's save with `arena` as its section, through the file.
  GameSaveData WithArena(std::string_view arena) {
    Testing::SessionColony fresh(*database, Start);
    GameSaveData save = fresh.Save();
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(arena);
    EXPECT_TRUE(parsed.ok) << arena;
    // The section as the file holds it: the save is read back from its text.
    Engine::Json::Value document = save.ToJson(Engine::Json::Profile::Save);
    document.AsObject().Set("Arena", parsed.Value);
    GameSaveData read;
    Engine::Json::ReadContext context;
    EXPECT_TRUE(read.ReadFrom(document, context));
    EXPECT_FALSE(context.HasIssues());
    return read;
  }
  static std::string Text(const Engine::Json::Value& json) { return Engine::Json::WriteCompact(json); }
  static std::string Text(const ArenaCosmetics& cosmetics) {
    return Text(Engine::Json::ToJson(cosmetics, Engine::Json::Profile::Save));
  }
  static ArenaCosmetics& Cosmetics(SessionServices& s) { return ArenaOf(s)->Rewards().Capture().Cosmetics; }
  // The saved section's member as the file holds it.
  static std::string Member(const GameSaveData& save, std::string_view name) {
    const Engine::Json::Value section = save.Arena->WriteJson(Engine::Json::Profile::Save);
    const Engine::Json::Value* member = section.AsObject().Find(name);
    return member != nullptr ? Text(*member) : "<none>";
  }

  static std::string Offer(SessionServices& s, SignalKind kind) {
    Exploration::SignalNetwork network = s.exploration->Signals();
    return network
        .Add(Exploration::SignalNetwork::Day(s.clock->Now()), kind, true, "local", {},
             [&s](SignalMission& m) { s.exploration->PrepareSignal(m); })
        .Id;
  }
  static void Load(SessionServices& s) {
    s.unitProduction->AddReady("Unit_Raider", 1, 5);
    const std::vector<Fleets::FleetUnitRequest> raiders{{"Unit_Raider", 1, 5}};
    ASSERT_EQ(s.fleetAllocation->TrySetComposition(0, raiders), Fleets::FleetAllocationResult::Success);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
};

// An archive one record short of whole: the next Solar success completes the first page and the
// whole archive, so it awards every page's background piece and the title.
TEST_F(ArenaCosmeticsSessionTest, ASolarSuccessAwardsTheArchiveOnceAndTheSaveKeepsIt) {
  GameSaveData seed;
  {
    Testing::SessionColony fresh(*database, Start);
    seed = fresh.Save();
  }
  ASSERT_TRUE(seed.Arena.has_value()) << "every save holds the arena section";
  EXPECT_EQ(seed.Arena->Rewards.Cosmetics, ArenaCosmetics());
  seed.Exploration.Network.Archive.resize(Core::SignalNetworkSave::ArchiveRecords - 1);
  std::iota(seed.Exploration.Network.Archive.begin(), seed.Exploration.Network.Archive.end(), 1);
  Testing::SessionColony colony(*database, Start, ThroughTheFile(seed));
  SessionServices& s = colony.services;
  ASSERT_NE(ArenaOf(s), nullptr);

  Load(s);
  const std::string id = Offer(s, SignalKind::Solar);
  ASSERT_EQ(s.exploration->DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = s.exploration->Signals().Find(id)->NextAt;
  colony.clock.SetNow(arrival);
  colony.Tick();
  EXPECT_EQ(Cosmetics(s), ArenaCosmetics()) << "nothing is awarded before the stay ends";
  EXPECT_EQ(colony.Save().Arena->Rewards.Cosmetics, ArenaCosmetics());

  colony.clock.SetNow(arrival + 60);
  colony.Tick();
  ASSERT_TRUE(s.exploration->Signals().Find(id)->Success);
  EXPECT_EQ(Cosmetics(s).Titles.size(), 1u);
  EXPECT_TRUE(Cosmetics(s).Titles.Contains(Title));
  EXPECT_EQ(Cosmetics(s).BackgroundPieces.size(), 4u);

  // A paid mission pays no more: cosmetics set aside after the payment stay empty.
  const ArenaCosmetics paid = Cosmetics(s);
  Cosmetics(s) = ArenaCosmetics();
  s.exploration->SettleNetwork(arrival + 60);
  colony.clock.SetNow(arrival + 3'600);
  colony.Tick();
  EXPECT_EQ(Cosmetics(s), ArenaCosmetics());
  Cosmetics(s) = paid;

  const GameSaveData saved = ThroughTheFile(colony.Save());
  EXPECT_EQ(Member(saved, "Rewards"), R"({"Items":{},"Deliveries":[],"Notices":[],"Participation":{},"Uses":{},)"
                                      R"("Cosmetics":{"Frames":{},"BackgroundPieces":["exploration:region:1",)"
                                      R"("exploration:region:2","exploration:region:3","exploration:region:4"],)"
                                      R"("Titles":["exploration:cartographer-of-silence"]}})");

  Testing::SessionColony reloaded(*database, arrival + 3'600, saved);
  ASSERT_NE(ArenaOf(reloaded.services), nullptr);
  EXPECT_EQ(Cosmetics(reloaded.services), paid);
  EXPECT_EQ(Member(ThroughTheFile(reloaded.Save()), "Rewards"), Member(saved, "Rewards"));
}

// Sections as a newer build or a damaged file would leave them. After an award, the connection
// record is written back as it read (a new one where the section had none) and the members this
// build does not know exactly as read; the reward store keeps what it read, and its cosmetics
// hold what the record reads of the saved member, plus the award.
TEST_F(ArenaCosmeticsSessionTest, TheConnectionAndUnknownMembersAreWrittenBackAsLoaded) {
  const std::string authority =
      R"("Authority":{"Accounts":{"player:local":{"Points":1200,"Ratio":2.50,"Big":18446744073709551615}}},)";
  const std::string connectionText =
      R"({"Url":"https://play.example","PlayerId":"p-7","ProtectedBearer":"v1:AQID+/==",)"
      R"("PendingColony":{"requestId":"c-1","ratio":2.50},"DeviceId":"00112233445566778899aabbccddeeff"})";
  const std::string connection = R"("Connection":)" + connectionText + ",";
  const std::string unknownText = R"({"List":[1,-0.0,1.5e-7,null,true]})";
  const std::string unknown = R"("Newer":)" + unknownText;
  struct Case {
    const char* name;
    std::string arena;
    std::vector<std::string> loadedTitles;
    // The connection read (empty for a new record) and the items written after the award.
    std::string savedConnection;
    std::string savedItems;
    std::string savedCosmetics;
  };
  const Case cases[] = {
      {"well formed",
       "{" + authority +
           R"("Rewards":{"Items":{"FluxTube10":2},"Deliveries":["d-1"],)"
           R"("Cosmetics":{"Frames":{"weekly:7":1800000900},"Equipped":"weekly:7",)"
           R"("BackgroundPieces":[],"Titles":["arena:first"],"EquippedTitle":"arena:first"},)"
           R"("Notices":["arena-week:3"]},)" +
           connection + unknown + "}",
       {"arena:first"},
       connectionText,
       R"({"FluxTube10":2})",
       R"({"Frames":{"weekly:7":1800000900},"Equipped":"weekly:7","BackgroundPieces":[],)"
       R"("Titles":["arena:first","exploration:cartographer-of-silence"],"EquippedTitle":"arena:first"})"},
      {"no reward store",
       "{" + connection + unknown + "}",
       {},
       connectionText,
       "{}",
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})"},
      {"members named in another case",
       R"({"rewards":{"Items":{},"cosmetics":{"titles":["arena:first"]}},)" + unknown + "}",
       {"arena:first"},
       "",
       "{}",
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["arena:first","exploration:cartographer-of-silence"]})"},
      {"cosmetics not an object",
       "{" + authority + R"("Rewards":{"Items":{"FluxTube10":2},"Cosmetics":"broken"},)" + connection + unknown + "}",
       {},
       connectionText,
       R"({"FluxTube10":2})",
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})"},
      {"cosmetics null",
       R"({"Rewards":{"Deliveries":["d-1"],"Cosmetics":null},)" + connection + unknown + "}",
       {},
       connectionText,
       "{}",
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})"},
      {"members of the wrong kind",
       "{" + authority +
           R"("Rewards":{"Cosmetics":{"Frames":{"a":"soon","b":0,"c":1800000100},"Equipped":7,)"
           R"("BackgroundPieces":["x",3,"x"],"Titles":{"t":1},"EquippedTitle":[]},"Items":{}},)" +
           connection + unknown + "}",
       {},
       connectionText,
       "{}",
       R"({"Frames":{"b":0,"c":1800000100},"BackgroundPieces":["x"],"Titles":["exploration:cartographer-of-silence"]})"},
      {"a connection not an object",
       R"({"Connection":[1,2],)" + unknown + "}",
       {},
       "",
       "{}",
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameSaveData loaded = WithArena(c.arena);
    Testing::SessionColony colony(*database, Start, loaded);
    SessionServices& s = colony.services;
    ASSERT_NE(ArenaOf(s), nullptr);
    EXPECT_EQ(Cosmetics(s).Titles.size(), c.loadedTitles.size());
    for (const std::string& title : c.loadedTitles) EXPECT_TRUE(Cosmetics(s).Titles.Contains(title)) << title;

    Cosmetics(s).AddTitle(Title);
    const GameSaveData saved = ThroughTheFile(colony.Save());
    // As the writer spells numbers; the parser keeps a decimal's digits.
    ArenaConnection expected;
    if (c.savedConnection.empty()) {
      expected.DeviceId = saved.Arena->Connection.DeviceId;
    } else {
      Engine::Json::ReadContext context;
      ASSERT_TRUE(Engine::Json::FromJson(Engine::Json::Parse(c.savedConnection).Value, expected, context));
    }
    EXPECT_EQ(Member(saved, "Connection"), Text(Engine::Json::ToJson(expected, Engine::Json::Profile::Save)));
    EXPECT_EQ(Member(saved, "Newer"), Text(Engine::Json::Parse(unknownText).Value));
    EXPECT_EQ(Text(saved.Arena->Rewards.Cosmetics), c.savedCosmetics);
    EXPECT_EQ(Text(Engine::Json::ToJson(saved.Arena->Rewards.Items, Engine::Json::Profile::Save)), c.savedItems);

    Testing::SessionColony reloaded(*database, Start, saved);
    EXPECT_TRUE(Cosmetics(reloaded.services).Titles.Contains(Title));
    EXPECT_EQ(Member(ThroughTheFile(reloaded.Save()), "Connection"), Member(saved, "Connection"));
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
