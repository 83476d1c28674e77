// The player's cosmetics in the session: what the exploration archive awards reaches them once,
// the save carries them in the "Arena" section's reward store, and everything else the section
// holds is written back exactly as it was loaded.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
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
    save.Arena = parsed.Value;
    return ThroughTheFile(save);
  }
  static std::string Text(const Engine::Json::Value& json) { return Engine::Json::WriteCompact(json); }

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
  ASSERT_TRUE(seed.Arena.IsNull()) << "a new colony's save has no arena section";
  seed.Exploration.Network.Archive.resize(Core::SignalNetworkSave::ArchiveRecords - 1);
  std::iota(seed.Exploration.Network.Archive.begin(), seed.Exploration.Network.Archive.end(), 1);
  Testing::SessionColony colony(*database, Start, ThroughTheFile(seed));
  SessionServices& s = colony.services;
  ASSERT_NE(s.arenaCosmetics, nullptr);

  Load(s);
  const std::string id = Offer(s, SignalKind::Solar);
  ASSERT_EQ(s.exploration->DispatchSignal(id, 0, SignalRoute::Safe, "r-1"), std::nullopt);
  const int64_t arrival = s.exploration->Signals().Find(id)->NextAt;
  colony.clock.SetNow(arrival);
  colony.Tick();
  EXPECT_EQ(*s.arenaCosmetics, ArenaCosmetics()) << "nothing is awarded before the stay ends";
  EXPECT_TRUE(colony.Save().Arena.IsNull()) << "nothing to keep, so the save gains no section";

  colony.clock.SetNow(arrival + 60);
  colony.Tick();
  ASSERT_TRUE(s.exploration->Signals().Find(id)->Success);
  EXPECT_EQ(s.arenaCosmetics->Titles.size(), 1u);
  EXPECT_TRUE(s.arenaCosmetics->Titles.Contains(Title));
  EXPECT_EQ(s.arenaCosmetics->BackgroundPieces.size(), 4u);

  // A paid mission pays no more: cosmetics set aside after the payment stay empty.
  const ArenaCosmetics paid = *s.arenaCosmetics;
  *s.arenaCosmetics = ArenaCosmetics();
  s.exploration->SettleNetwork(arrival + 60);
  colony.clock.SetNow(arrival + 3'600);
  colony.Tick();
  EXPECT_EQ(*s.arenaCosmetics, ArenaCosmetics());
  *s.arenaCosmetics = paid;

  const GameSaveData saved = ThroughTheFile(colony.Save());
  EXPECT_EQ(Text(saved.Arena), R"({"Rewards":{"Cosmetics":{"Frames":{},"BackgroundPieces":["exploration:region:1",)"
                               R"("exploration:region:2","exploration:region:3","exploration:region:4"],)"
                               R"("Titles":["exploration:cartographer-of-silence"]}}})");

  Testing::SessionColony reloaded(*database, arrival + 3'600, saved);
  ASSERT_NE(reloaded.services.arenaCosmetics, nullptr);
  EXPECT_EQ(*reloaded.services.arenaCosmetics, paid);
  EXPECT_EQ(Text(ThroughTheFile(reloaded.Save()).Arena), Text(saved.Arena));
}

// Sections as a newer build or the arena session would leave them. After an award, every member
// but the cosmetics is written back as loaded, in its place; the cosmetics hold what the record
// reads of the saved member, plus the award.
TEST_F(ArenaCosmeticsSessionTest, TheRestOfTheArenaSectionIsWrittenBackAsLoaded) {
  const std::string authority =
      R"("Authority":{"Accounts":{"player:local":{"Points":1200,"Ratio":2.50,"Big":18446744073709551615}}},)";
  const std::string connection =
      R"("Connection":{"ServerUrl":"https://play.example","PlayerId":"p-7","ProtectedToken":"AQID+/==",)"
      R"("Pending":[{"Id":"c-1","Body":"{\"a\":1}"}]},)";
  const std::string unknown = R"("Newer":{"List":[1,-0.0,1.5e-7,null,true]})";
  struct Case {
    const char* name;
    std::string arena;
    std::vector<std::string> loadedTitles;
    // The cosmetics member written after the award.
    std::string savedCosmetics;
    // Whether a save that awards nothing writes the section back whole.
    bool untouched;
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
       R"({"Frames":{"weekly:7":1800000900},"Equipped":"weekly:7","BackgroundPieces":[],)"
       R"("Titles":["arena:first","exploration:cartographer-of-silence"],"EquippedTitle":"arena:first"})",
       true},
      {"no reward store",
       "{" + connection + unknown + "}",
       {},
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})",
       true},
      {"members named in another case",
       R"({"rewards":{"Items":{},"cosmetics":{"titles":["arena:first"]}},)" + unknown + "}",
       {"arena:first"},
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["arena:first","exploration:cartographer-of-silence"]})",
       false},
      {"cosmetics not an object",
       "{" + authority + R"("Rewards":{"Items":{"FluxTube10":2},"Cosmetics":"broken"},)" + connection + unknown + "}",
       {},
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})",
       false},
      {"cosmetics null",
       R"({"Rewards":{"Deliveries":["d-1"],"Cosmetics":null},)" + connection + unknown + "}",
       {},
       R"({"Frames":{},"BackgroundPieces":[],"Titles":["exploration:cartographer-of-silence"]})",
       false},
      {"members of the wrong kind",
       "{" + authority +
           R"("Rewards":{"Cosmetics":{"Frames":{"a":"soon","b":0,"c":1800000100},"Equipped":7,)"
           R"("BackgroundPieces":["x",3,"x"],"Titles":{"t":1},"EquippedTitle":[]},"Items":{}},)" +
           connection + unknown + "}",
       {},
       R"({"Frames":{"b":0,"c":1800000100},"BackgroundPieces":["x"],"Titles":["exploration:cartographer-of-silence"]})",
       false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameSaveData loaded = WithArena(c.arena);
    Testing::SessionColony colony(*database, Start, loaded);
    SessionServices& s = colony.services;
    ASSERT_NE(s.arenaCosmetics, nullptr);
    EXPECT_EQ(s.arenaCosmetics->Titles.size(), c.loadedTitles.size());
    for (const std::string& title : c.loadedTitles) EXPECT_TRUE(s.arenaCosmetics->Titles.Contains(title)) << title;
    if (c.untouched) {
      EXPECT_EQ(Text(ThroughTheFile(colony.Save()).Arena), Text(loaded.Arena));
    }

    s.arenaCosmetics->AddTitle(Title);
    const GameSaveData saved = ThroughTheFile(colony.Save());
    const Engine::Json::Object& before = loaded.Arena.AsObject();
    const Engine::Json::Object& after = saved.Arena.AsObject();
    std::size_t member = 0;
    for (; member < before.Size(); ++member) {
      const std::string& name = before.MemberAt(member).Name;
      const Engine::Json::Value& value = before.MemberAt(member).Value;
      ASSERT_LT(member, after.Size());
      EXPECT_EQ(after.MemberAt(member).Name, name);
      if (name != "Rewards" && name != "rewards") {
        EXPECT_EQ(Text(after.MemberAt(member).Value), Text(value)) << name;
        continue;
      }
      const Engine::Json::Object& store = value.AsObject();
      const Engine::Json::Object& written = after.MemberAt(member).Value.AsObject();
      ASSERT_EQ(written.Size(), store.Size());
      for (std::size_t i = 0; i < store.Size(); ++i) {
        EXPECT_EQ(written.MemberAt(i).Name, store.MemberAt(i).Name);
        const bool cosmetics = store.MemberAt(i).Name == "Cosmetics" || store.MemberAt(i).Name == "cosmetics";
        EXPECT_EQ(Text(written.MemberAt(i).Value), cosmetics ? c.savedCosmetics : Text(store.MemberAt(i).Value))
            << store.MemberAt(i).Name;
      }
    }
    // Only a section without a reward store gains one, at its end, holding nothing but the cosmetics.
    if (member < after.Size()) {
      EXPECT_EQ(after.MemberAt(member).Name, "Rewards");
      EXPECT_EQ(Text(after.MemberAt(member).Value), R"({"Cosmetics":)" + c.savedCosmetics + "}");
      EXPECT_EQ(after.Size(), member + 1);
    }

    Testing::SessionColony reloaded(*database, Start, saved);
    EXPECT_TRUE(reloaded.services.arenaCosmetics->Titles.Contains(Title));
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
