// The arena on the real session offline, on a fake clock: a lineup saved and a practice match
// rewarded and saved; what the engine queued reaches the colony once; the preparation captains
// arrive at Command Centre 10; a reload keeps it all; an arena speed-up is spent once per request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena_session.h"
#include "captains/captain_acquisition.h"
#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/arena_connection.h"
#include "core/save/captain_roster_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/items/speedup_session.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "mail/mailbox_service.h"
#include "quests/quest_service.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/arena_remote_seam.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Value;
using Slots = Arena::ArenaSession::Slots;

// Runs whole game sessions one after another on a single save file, so each later session starts
// from what the earlier one wrote. Between two sessions a helper edits the JSON on disk, which
// puts a queued delivery, a settled week and a connection record where the next load finds them.
// The first test carries a colony through three sessions and checks that nothing is granted,
// mailed or spent twice. The second swaps the factory for the server client and checks which
// client the session hands out. An edit has to come after the last save of one session and before
// the creation of the next.
const Slots Five{"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01"};
// The ratio is spelled 2.50 on purpose: a reader that turned it into a plain number would write
// 2.5, and the last check of the first test searches the file for the two decimals.
constexpr const char* Connection =
    R"({"Url":"https://play.example","PlayerId":"p-7","ProtectedBearer":"v1:AQID",)"
    R"("PendingColony":{"requestId":"c-1","ratio":2.50},"DeviceId":"00112233445566778899aabbccddeeff"})";

// The connection record as the save writes it once read from `text`.
std::string AsSaved(std::string_view text) {
  // The text goes through the record and back out through the writer, so a comparison does not
  // depend on the spacing of the literal. Both sides of a comparison have to take this route.
  Core::ArenaConnection record;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(Engine::Json::FromJson(Engine::Json::Parse(text).Value, record, context));
  return Engine::Json::WriteCompact(Engine::Json::ToJson(record, Engine::Json::Profile::Save));
}
// The same spelling for a record already in memory, so that it can be compared with one read from
// text.
std::string AsSaved(const Core::ArenaConnection& record) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(record, Engine::Json::Profile::Save));
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Holds what the sessions of one test share. GoogleTest builds a new fixture for each test, so
// each test has its own data folder, while the sessions inside it meet in the same one.
class ArenaScenarioTest : public ::testing::Test {
 protected:
  ArenaScenarioTest() { Engine::Log::SetEchoToStderr(false); }
  // The pending cloud profile is reached through a static call and so outlives a single session;
  // clearing it here keeps one test from handing it to the next.
  ~ArenaScenarioTest() override { GameSession::PendingCloudProfile().reset(); }

  // The fixed name "arena" ties each session to the file SaveFile points at, which is how a second
  // call reloads what the first one saved.
  GameSession* NewSession() { return GameSession::Create(database, true, "arena"); }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "arena.json"; }
  // The cast gives null for another kind of provider and the result is dereferenced at once, so
  // the session must be running on a FakeTimeProvider.
  static FakeTimeProvider& Fake(GameSession* session) {
    return *dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  }
  // Counts by the attached reward and not by subject or sender, so other mail in the box does not
  // disturb the number.
  static int ArenaMails(GameSession* session) {
    int mails = 0;
    for (const auto& message : session->Mail()->Messages()) mails += message.ArenaReward.has_value() ? 1 : 0;
    return mails;
  }

  // A Command Centre at 9 with what its next level asks for standing and paid for.
  Economy::BuildingInstance* CommandCentreReadyForTen(GameSession* session) {
    // Prepared in the first session, while the upgrade itself starts in the second, so the
    // buildings and resources placed here also have to come through the save.
    Economy::BuildingManager& buildings = *session->Buildings();
    Economy::BuildingInstance* seeded = buildings.CommandCenterInstance();
    // The slot is read while the seeded building still stands, because its replacement goes to the
    // same place.
    const GridCell slot = seeded->SlotPosition();
    // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value and do not compile
    // in a function that returns a pointer.
    EXPECT_TRUE(buildings.Remove(seeded));
    Economy::BuildingInstance& nine = buildings.Create(database->CommandCenter(), slot, 9, ConstructionState::Idle);
    const BuildingDefinition* yard = database->GetBuilding("SpaceShipyard");
    // The slot comes back as an optional, and value() throws if the shipyard has no fixed slot
    // left.
    buildings.Create(yard, buildings.NextFixedSlot(yard).value(), 7, ConstructionState::Idle);
    const BuildingDefinition* barrier = database->GetBuilding("VoidBarrier");
    buildings.Create(barrier, buildings.NextFixedSlot(barrier).value(), 9, ConstructionState::Idle);
    buildings.RefreshStorageCapacity();
    for (const ResourceDefinition* resource : database->Resources())
      session->Inventory()->ForceAdd(resource, 10'000'000);
    session->Prologue()->Finish(session->Clock()->Now());
    return &nine;
  }

  // The saved arena section with a reward the engine queued, a settled week in which the player
  // stood, and a server connection.
  void QueueInTheSave() {
    // The file must already hold an "Arena" section with an "Authority" in it, since both lookups
    // are dereferenced unchecked. The references point into the document, so the changes made
    // through them are what gets written at the end.
    Value document = Engine::Json::Parse(ReadText(SaveFile())).Value;
    Value& arena = *document.AsObject().Find("Arena");
    Value& authority = *arena.AsObject().Find("Authority");
    // One delivery of six items under a fixed id; the count of 6 after the reload comes from here.
    authority.AsObject().Set("Deliveries", Engine::Json::Parse(R"([{"Id":"player:local:weekly:2900:ten",)"
                                                               R"("PlayerId":"player:local",)"
                                                               R"("Item":"GeneralSpeedup10Minutes","Count":6}])")
                                               .Value);
    // A single week, 2900, with one row for the local player, which is why exactly one arena mail
    // is expected. The 500 tokens in the row are not added to the account: it still holds the 50
    // from the practice match after the reload.
    authority.AsObject().Set(
        "History",
        Engine::Json::Parse(R"({"2900":[{"PlayerId":"player:local","Rank":1,"Points":1400,"Tokens":500}]})").Value);
    arena.AsObject().Set("Connection", Engine::Json::Parse(Connection).Value);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a new session opens the file. Truncation leaves no tail of a longer earlier text.
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << Engine::Json::WriteIndented(document);
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  // SaveFile builds its path from this folder, so the test's own reads and edits reach the file
  // the sessions use.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
};

TEST_F(ArenaScenarioTest, APracticeMatchTheRewardsAndTheSpeedupsArriveOnceAndSurviveAReload) {
  GameSession* first = NewSession();
  ASSERT_TRUE(first->IsReady());
  CommandCentreReadyForTen(first);
  // Each entry of Five holds an id, so the optional can be dereferenced without a check.
  for (const std::optional<std::string>& id : Five) Captains::CaptainAcquisition::GrantOwned(*first->Captains(), *id);
  Arena::ArenaSession* arena = first->Arena();
  ASSERT_NE(arena, nullptr);
  // The flag false means the attack side. This is the first full lineup, so it is taken for
  // defence too, and the reload finds Five on both sides.
  ASSERT_EQ(arena->SaveFormation(Five, false), std::nullopt);

  const Core::ArenaReply reply = arena->Train("tutorial-1", true);
  ASSERT_EQ(reply.Refusal, Core::ArenaRefusal::None);
  ASSERT_TRUE(reply.Match.has_value());
  EXPECT_TRUE(reply.Match->Practice);
  EXPECT_FALSE(reply.Match->Invalid);
  EXPECT_EQ(reply.Match->TokensGranted, 50);
  // A new colony starts without tokens, so the balance equals the grant: 0 + 50 = 50.
  EXPECT_EQ(arena->Authority().Account(Arena::ArenaSession::LocalId)->Tokens, 50);
  // Train saved: the file holds the engine's state with the match.
  const Value afterTraining = Engine::Json::Parse(ReadText(SaveFile())).Value;
  const Value& savedEngine = *afterTraining.AsObject().Find("Arena")->AsObject().Find("Authority");
  // One training request leaves one receipt; the reloaded engine must hold the same one and no
  // second.
  EXPECT_EQ(savedEngine.AsObject().Find("Receipts")->AsObject().Size(), 1u);
  EXPECT_EQ(Engine::Json::WriteCompact(*afterTraining.AsObject().Find("Arena")->AsObject().Find("Attack")),
            R"(["CAP_B01","CAP_B02","CAP_B03","CAP_B04","CAP_P01"])");
  EXPECT_FALSE(first->Captains()->AcquisitionReceipts.contains("arena-preparation:CAP_B02"))
      << "below Command Centre 10 no preparation captain comes";

  // The first session is not used after this point, as another save from it would write its own
  // state over the edit.
  QueueInTheSave();
  GameSession* second = NewSession();
  ASSERT_TRUE(second->IsReady());
  Arena::ArenaSession* reloaded = second->Arena();
  EXPECT_EQ(reloaded->Formation(false), Five);
  EXPECT_EQ(reloaded->Formation(true), Five);
  EXPECT_EQ(reloaded->Authority().Account(Arena::ArenaSession::LocalId)->Tokens, 50);
  EXPECT_EQ(reloaded->Authority().Capture().Receipts.size(), 1u);
  EXPECT_EQ(AsSaved(reloaded->Capture().Connection), AsSaved(Connection));

  // The queued delivery lands once and the settled week files one mail, whatever the saves.
  for (int save = 0; save < 3; ++save) second->SaveNow();
  // Had each of the three saves delivered the batch again, the count would be at least 18 instead
  // of 6.
  EXPECT_EQ(second->Speedups().ArenaItemCount("GeneralSpeedup10Minutes"), 6);
  EXPECT_EQ(ArenaMails(second), 1);

  // An arena speed-up on the Command Centre's upgrade, once per request.
  Economy::BuildingInstance* centre = second->Buildings()->CommandCenterInstance();
  ASSERT_TRUE(second->Buildings()->TryStartUpgrade(centre));
  // Taken before the item is used, so that both checks below measure from the untouched end of the
  // upgrade.
  const int64_t end = centre->ConstructionCountdown().EndTimestamp();
  std::vector<Economy::ArenaSpeedupJob> jobs = second->Speedups().SpeedupTargets();
  ASSERT_FALSE(jobs.empty());
  // The construction job has to come first in the list, because its id and its Apply are the ones
  // passed on below.
  ASSERT_EQ(jobs.front().Kind, Economy::SpeedupKind::Construction);
  // The request id "use-1" identifies this use. One ten-minute item takes 10 x 60 = 600 seconds
  // off the end and lowers the stock from 6 to 5; the same id again returns true but changes
  // neither.
  ASSERT_TRUE(second->Speedups().UseArenaItem("use-1", "GeneralSpeedup10Minutes", jobs.front().Id, jobs.front().Apply));
  EXPECT_EQ(centre->ConstructionCountdown().EndTimestamp(), end - 600);
  EXPECT_TRUE(second->Speedups().UseArenaItem("use-1", "GeneralSpeedup10Minutes", jobs.front().Id, jobs.front().Apply))
      << "the repeat answers as the first";
  EXPECT_EQ(centre->ConstructionCountdown().EndTimestamp(), end - 600) << "and moves nothing";
  EXPECT_EQ(second->Speedups().ArenaItemCount("GeneralSpeedup10Minutes"), 5);

  // At Command Centre 10 the next synchronisation grants the preparation captains after the
  // training reward, and records the quest event once.
  Fake(second).Advance(centre->ConstructionCountdown().RemainingSeconds(*second->Clock()));
  second->SimulationTick();
  ASSERT_EQ(second->Buildings()->CommandCenterLevel(), 10);
  int recorded = 0;
  // Subscribed only once the centre stands at 10, so events from the upgrade itself are not
  // counted.
  second->Quests()->ProgressRecorded().Subscribe([&recorded](int64_t) { ++recorded; });
  reloaded->Synchronize();
  for (std::string_view id : Captains::CaptainAcquisition::ArenaPreparationPool)
    EXPECT_TRUE(second->Captains()->AcquisitionReceipts.contains("arena-preparation:" + std::string(id))) << id;
  EXPECT_TRUE(second->Quests()->ArenaPreparationComplete());
  // Serves as the baseline: the number itself does not matter, only that a second synchronisation
  // and a save do not raise it.
  const int afterFirst = recorded;
  reloaded->Synchronize();
  second->SaveNow();
  EXPECT_EQ(recorded, afterFirst) << "the event is recorded once";

  GameSession* third = NewSession();
  ASSERT_TRUE(third->IsReady());
  EXPECT_EQ(third->Speedups().ArenaItemCount("GeneralSpeedup10Minutes"), 5);
  // The third session knows "use-1" only from the save, so the true answer with the stock still at
  // 5 shows that the used request was stored.
  EXPECT_TRUE(third->Speedups().UseArenaItem("use-1", "GeneralSpeedup10Minutes", jobs.front().Id, jobs.front().Apply));
  EXPECT_EQ(third->Speedups().ArenaItemCount("GeneralSpeedup10Minutes"), 5) << "a reload remembers the use";
  EXPECT_EQ(ArenaMails(third), 1);
  EXPECT_TRUE(third->Captains()->AcquisitionReceipts.contains("arena-preparation:CAP_P02"));
  EXPECT_TRUE(third->Quests()->ArenaPreparationComplete());
  third->SaveNow();
  const Value last = Engine::Json::Parse(ReadText(SaveFile())).Value;
  EXPECT_EQ(Engine::Json::WriteCompact(*last.AsObject().Find("Arena")->AsObject().Find("Connection")),
            AsSaved(Connection));
  // The comparison above passes both sides through the same reader and writer, so digits lost
  // there would be lost on both. Searching the raw text catches that; the space after the colon
  // comes from the indented layout.
  EXPECT_NE(ReadText(SaveFile()).find("\"ratio\": 2.50"), std::string::npos) << "the connection's digits are kept";
}

// The arena session owns the server client, made over the saved connection record; the game
// session's client and whether a server decides follow it, unless a test set one of its own.
TEST_F(ArenaScenarioTest, TheServerClientIsTheArenaSessionsOverTheSavedConnection) {
  GameSession* first = NewSession();
  ASSERT_TRUE(first->IsReady());
  // The game's own client over a record without address and token stays unconfigured.
  ASSERT_NE(dynamic_cast<Server::ArenaServerClient*>(first->Remote()), nullptr);
  EXPECT_FALSE(first->Remote()->Configured());
  EXPECT_FALSE(first->Speedups().ServerConfigured());
  // No match is played in this test, so the save is asked for explicitly; the edit that follows
  // needs a file to work on.
  first->SaveNow();
  QueueInTheSave();

  std::vector<std::string> madeOver;
  Testing::FakeArenaRemoteClient* made = nullptr;
  // Has to be in place before the next session is created, since the client is made during
  // creation. The factory notes the record it was given, and the raw pointer lets the test steer a
  // client that the arena session then owns.
  Testing::ArenaRemoteSeam::Set([&](Core::ArenaConnection& connection) {
    madeOver.push_back(AsSaved(connection));
    auto client = std::make_unique<Testing::FakeArenaRemoteClient>();
    client->connection = connection;
    made = client.get();
    return client;
  });
  GameSession* second = NewSession();
  ASSERT_TRUE(second->IsReady());
  // One entry means that the client was made once, and its text shows that the saved record had
  // been loaded by then.
  EXPECT_EQ(madeOver, (std::vector<std::string>{AsSaved(Connection)}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(second->Remote(), made);
  EXPECT_EQ(second->Arena()->Remote(), made);
  EXPECT_TRUE(second->Speedups().ServerConfigured());
  // A configured client is not yet a ranked server; that answer turns true once the fake has a
  // view, which EditView gives it.
  EXPECT_FALSE(second->Arena()->HasRankedServer());
  made->EditView();
  EXPECT_TRUE(second->Arena()->HasRankedServer());
  // Changed on the living client, so the speed-ups must ask it each time and not keep the answer
  // from creation.
  made->configured = false;
  EXPECT_FALSE(second->Speedups().ServerConfigured());

  // A local object handed over by address, so the session must not own it. Passing null afterwards
  // brings back the arena session's client before this one goes out of scope.
  Testing::FakeArenaRemoteClient own;
  second->SetRemote(&own);
  EXPECT_EQ(second->Remote(), &own);
  second->SetRemote(nullptr);
  EXPECT_EQ(second->Remote(), made);
}

}  // namespace
}  // namespace QuarnHalvane::Session
