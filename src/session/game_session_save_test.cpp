/*
 * Runs a game session against real files in a scratch data folder and checks what it saves,
 * restores, credits for absence and refuses to write. A typical test creates a session, saves it,
 * edits or spoils the JSON on disk, then creates a second session, which stands for the next start
 * of the game and restores from the same file. The fake clock supplies elapsed time and the frame
 * driver supplies frames, so no test waits in real time. The disk is the state shared between
 * sessions, so the order of creating, saving and editing matters throughout. Log text is part of
 * what is checked, because a refusal to save may show nowhere else.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "account/account_entry_gate.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/population/population_service.h"
#include "economy/production/offline_report.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "exploration/exploration_manager.h"
#include "mail/mailbox_service.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "session/save_service.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/recording_settle_participant.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Value;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string and no exception, so a missing save shows up as a mismatch in the caller.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file. The folder must exist already, because std::ofstream creates the file
// but not its parents; tests that write before the first save create the folder themselves.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Malformed text fails the test here with the parser's message. EXPECT is used because ASSERT
// returns without a value and does not compile in a function that returns one.
Value ParseText(const std::string& text) {
  auto parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << parsed.error.Message;
  return parsed.Value;
}

// A session on the shipped game data, in a fresh data folder, on a fake clock.
class SessionSaveTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the scratch folder and the log capture
  // are in place before a test creates its first session.
  SessionSaveTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }
  // The pending cloud profile is reached through the class and not through a session, so it
  // outlives the test; it is cleared here so that one left behind cannot reach the next test's
  // session.
  ~SessionSaveTest() override { GameSession::PendingCloudProfile().reset(); }

  // Stands for a start of the game: the session restores whatever SaveFile() holds at that moment,
  // or begins a new colony. The key "debug" has to match the default of SaveFile(), or tests would
  // look at the wrong file. The tests never delete the pointer, and some go on reading an earlier
  // session after creating a later one.
  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  // Relies on the session running on a FakeTimeProvider, as those from NewSession do; with another
  // provider the cast gives null and there is nothing to dereference.
  static FakeTimeProvider& Fake(GameSession* session) {
    return *dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  }
  // The path of the current save. The backup beside it is this path with ".bak" appended, which
  // the tests build by hand.
  std::filesystem::path SaveFile(const std::string& key = "debug") const {
    return dataFolder.Path() / GameSession::SavesFolder / (key + ".json");
  }
  const ResourceDefinition* Metal() const { return database->GetResource("Metal"); }

  // A colony with a finished mine, saved.
  // Powered: with a void reactor, whose supply the mine needs to produce.
  GameSession* SavedColonyWithMine(bool powered = false) {
    auto* session = NewSession();
    if (powered) {
      const BuildingDefinition* reactor = database->GetBuilding("VoidReactor");
      // The reactor is placed already in the Idle state, so it has no countdown to wait for,
      // unlike the mine below, which goes through construction.
      session->Buildings()->Create(reactor, session->Buildings()->NextFixedSlot(reactor).value(), 1,
                                   ConstructionState::Idle);
    }
    auto* mine = session->Buildings()->TryStartConstruction(database->GetBuilding("MetalMine"));
    EXPECT_NE(mine, nullptr);
    // Advancing by exactly the construction time makes the mine due at the current second, so the
    // next tick is the one that completes it.
    Fake(session).Advance(mine->ConstructionCountdown().DurationSeconds());
    session->SimulationTick();
    EXPECT_TRUE(mine->IsBuilt());
    session->SimulationTick();
    // A single save leaves no backup file. A test that needs the colony in the backup as well has
    // to save once more.
    session->SaveNow();
    return session;
  }

  std::shared_ptr<const GameDatabase> database;
  // Members are destroyed in reverse order, so the folder outlives the frame driver and the log
  // capture declared after it.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(SessionSaveTest, TheTickCompletesDueConstructionsSettlingParticipantsInOrderBeforeProducing) {
  // Participants, the completion event and the production event all append "name@time" to one
  // list, so the order of the entries is the order in which the tick did its work.
  auto* session = NewSession();
  std::vector<std::string> order;
  Testing::RecordingSettleParticipant first("first", &order), second("second", &order);
  session->Buildings()->AddSettleParticipant(&first);
  session->Buildings()->AddSettleParticipant(&second);
  session->Buildings()->ConstructionCompleted().Subscribe(
      [&](const std::string&, int64_t at) { order.push_back("completed@" + std::to_string(at)); });
  session->ProductionSystem()->ExternalBoundaryCompleted().Subscribe(
      [&](int64_t at) { order.push_back("produced@" + std::to_string(at)); });

  auto* mine = session->Buildings()->TryStartConstruction(database->GetBuilding("MetalMine"));
  ASSERT_NE(mine, nullptr);
  const int64_t end = mine->ConstructionCountdown().EndTimestamp();
  // One tick has to cover a completion that lies 30 seconds in the past. It should stop at end,
  // complete the mine there, and then carry on to end + 30.
  Fake(session).SetNowUnixSeconds(end + 30);
  // Drops what was recorded while the construction was being started, so that the list holds this
  // one tick.
  order.clear();
  session->SimulationTick();

  const std::string at = "@" + std::to_string(end);
  const auto position = [&](const std::string& entry) {
    // An entry that is absent gets the size of the list as its position, one past the last entry.
    return std::find(order.begin(), order.end(), entry) - order.begin();
  };
  // Without this check a missing completion would sit at the end of the list and satisfy the
  // "comes before" comparisons below.
  ASSERT_LT(position("completed" + at), static_cast<long>(order.size())) << ::testing::PrintToString(order);
  EXPECT_LT(position("first" + at), position("second" + at));
  EXPECT_LT(position("second" + at), position("completed" + at));
  // Production reaches the completion before the mine counts, and now only after it.
  EXPECT_LT(position("produced" + at), position("completed" + at));
  EXPECT_GT(position("produced@" + std::to_string(end + 30)), position("completed" + at));
  // After the completion the tick goes on to its own time, and the last thing recorded is the
  // second participant settling there.
  EXPECT_EQ(order.back(), "second@" + std::to_string(end + 30));
}

TEST_F(SessionSaveTest, AbsenceIsCappedAndARewoundClockCreditsNothing) {
  auto* session = SavedColonyWithMine(true);
  std::vector<Economy::OfflineReport> reports;
  session->OfflineProgressApplied.Subscribe([&](const Economy::OfflineReport& r) { reports.push_back(r); });
  // The last-seen mark is where an absence is counted from, and the expected values below are
  // derived from it.
  const int64_t mark = session->Clock()->LastSeenTimestamp();
  const double metal = session->Inventory()->Get(Metal());

  Fake(session).Advance(-5000);  // device clock set back
  session->SettleAbsence();
  EXPECT_TRUE(reports.empty());
  // The mark must not follow the clock back. If it did, setting the clock right again would credit
  // the same 5,000 seconds a second time.
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), mark);
  EXPECT_DOUBLE_EQ(session->Inventory()->Get(Metal()), metal);

  Fake(session).SetNowUnixSeconds(mark + 40 * 86'400);  // beyond the 30-day ceiling
  session->SettleAbsence();
  ASSERT_EQ(reports.size(), 1u);
  // Two limits apply in turn. The 40 days are 3,456,000 seconds; the elapsed time is cut to the
  // 30-day ceiling of 2,592,000, and the credit is then held to the offline cap of production.
  EXPECT_EQ(reports[0].ElapsedSeconds(), GameClock::MaxPlausibleJumpSeconds);
  EXPECT_EQ(reports[0].CreditedSeconds(), Economy::ProductionSystem::DefaultOfflineCapSeconds);
  EXPECT_GT(session->Inventory()->Get(Metal()), metal);
  // The mark moves on by the ceiling and no further in this run, the save included, so that a
  // wrong clock carries no save more than a ceiling past the one before (the next start moves it
  // on again). The next absence is credited in full all the same.
  const int64_t reach = mark + GameClock::MaxPlausibleJumpSeconds;
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), reach);
  session->SaveNow();
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), reach);
  EXPECT_EQ(ParseText(ReadText(SaveFile())).AsObject().Find("LastSeenTimestamp")->TryGetInt64(), reach);
  Fake(session).Advance(3600);
  session->SettleAbsence();
  ASSERT_EQ(reports.size(), 2u);
  // The clock now stands 10 days and one hour past the mark, yet one hour is reported: within a
  // run the next absence counts from the previous settling, not from the mark.
  EXPECT_EQ(reports[1].ElapsedSeconds(), 3600);
  EXPECT_EQ(reports[1].CreditedSeconds(), 3600);
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), reach);
}

TEST_F(SessionSaveTest, AConflictLatchesTheReasonAndEveryLaterSaveRefusesWithoutWriting) {
  auto* session = NewSession();
  // This save succeeds and creates the file that is then changed behind the session's back.
  session->SaveNow();
  WriteText(SaveFile(), "{\"ResourceModelVersion\": 79}");  // another writer
  // The save that discovers the conflict throws, so its caller learns of it; the reason is latched
  // at the same time and later saves take the quiet path below.
  EXPECT_THROW(session->SaveNow(), SaveConflictException);
  ASSERT_TRUE(session->SaveBlockedReason().has_value());
  EXPECT_EQ(*session->SaveBlockedReason(), SaveConflictException::DefaultMessage);

  session->SaveNow();  // refuses quietly apart from the log
  // A count of one shows that the refusal comes from the second attempt alone; the save that threw
  // did not log it.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, std::string("[GameSession] Refusing to save: ") +
                                                   SaveConflictException::DefaultMessage +
                                                   " The profile on disk is left exactly as it was."),
            1);
  EXPECT_EQ(ReadText(SaveFile()), "{\"ResourceModelVersion\": 79}");
}

TEST_F(SessionSaveTest, AutoSaveWaitsWhileTheEntryGateHoldsPlay) {
  auto* session = NewSession();
  // Constructing the gate is enough to hold play: it is never handed to the session, which takes
  // notice of it all the same. With no gate at all autosaving is not held, and the next test
  // relies on that.
  Account::AccountEntryGate gate;
  session->AutoSave();
  // Creating a session writes nothing, so the absence of the file shows that the autosave held
  // back.
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  gate.Admit();
  session->AutoSave();
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(SessionSaveTest, AFailingAutoSaveIsLoggedAndTheGameGoesOn) {
  auto* session = NewSession();
  frames.Step(0.5);
  session->SaveNow();
  // Puts foreign text where the session's own save was, so the coming autosave runs into a
  // conflict and throws.
  WriteText(SaveFile(), "{}");
  // 122 frames of 0.5 s after the first one bring the run to 61.5 s. That is past the autosave at
  // 60 s and short of another interval, hence exactly one error.
  frames.StepFrames(122, 0.5);  // past the autosave at 60 s
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[TimerScheduler] Timer 'AutoSave' of 'GameSession' threw: "), 1);
  EXPECT_TRUE(session->IsSaveBlocked());
  const int64_t ticks = session->SimulationTicks();
  frames.StepFrames(4, 0.5);
  // Four frames of 0.5 s are two seconds, and the simulation ticks once a second, so it must have
  // moved on by two.
  EXPECT_EQ(session->SimulationTicks(), ticks + 2);
  // A timer that throws stays scheduled; the block on saving is what stops later writes.
  EXPECT_TRUE(session->IsInvoking("AutoSave"));
}

TEST_F(SessionSaveTest, ARestoreCarriesSectionsItDoesNotOwnThroughAndRestoresTheColony) {
  auto* first = SavedColonyWithMine();
  const int64_t buildingCount = first->Buildings()->Count();
  const double metal = first->Inventory()->Get(Metal());

  Value document = ParseText(ReadText(SaveFile()));
  // This is a reference into document, so the edits below are in the text written from document
  // afterwards.
  auto& root = document.AsObject();
  // The spellings 2.50 and 1.0 are deliberate: reading them into doubles and printing the shortest
  // form would change them, and the comparison of texts below would fail.
  const std::string future = R"({"Rows":[1,2.50,"x",{"Deep":[true,false]}],"Scale":1.0})";
  root.Set("Arena", ParseText(R"({"Connection":{"Url":"https://example.test","PlayerId":"p-1"}})"));
  root.Set("FutureSection", ParseText(future));
  // The population stands above the buildings' capacity: a saved bonus raises it, and it is
  // restored before the population, so that nobody is cut.
  root.FindIgnoreCase("Population")->AsObject().Set("Population", ParseText("150.5"));
  root.FindIgnoreCase("Population")->AsObject().Set("Capacity", ParseText("2000.0"));
  // The end time is the largest int64 value, so the bonus is still running whatever the clock says
  // at the restore.
  root.Set("Modifiers", ParseText(R"([{"SourceId":"event:census","Multiplier":2.0,"EndTimestamp":)"
                                  R"(9223372036854775807,"Target":"PopulationCapacity","Operation":"Additive"}])"));
  const std::string edited = Engine::Json::WriteIndented(document);
  WriteText(SaveFile(), edited);

  auto* second = NewSession();
  EXPECT_EQ(second->Buildings()->Count(), buildingCount);
  EXPECT_DOUBLE_EQ(second->Inventory()->Get(Metal()), metal);
  EXPECT_DOUBLE_EQ(second->PopulationService()->CurrentPopulation(), 150.5);
  second->SaveNow();

  const Value saved = ParseText(ReadText(SaveFile()));
  // The arena section is the arena session's; the connection record in it keeps what it read.
  const Value* arena = saved.AsObject().Find("Arena");
  ASSERT_NE(arena, nullptr);
  const Value* connection = arena->AsObject().Find("Connection");
  ASSERT_NE(connection, nullptr);
  // The members are compared one at a time and not as one text, so further fields in the
  // connection record do not disturb the check.
  for (const auto& [member, value] : {std::pair{"Url", "https://example.test"}, std::pair{"PlayerId", "p-1"}}) {
    const Value* written = connection->AsObject().Find(member);
    ASSERT_NE(written, nullptr) << member;
    EXPECT_EQ(written->AsString(), value) << member;
  }
  for (const char* section : {"FutureSection", "WorldMap", "Exploration", "Settlements"}) {
    const Value* before = document.AsObject().Find(section);
    const Value* after = saved.AsObject().Find(section);
    ASSERT_NE(before, nullptr) << section;
    ASSERT_NE(after, nullptr) << section;
    // The comparison is with the edited document and not with the first save, so the section added
    // by hand is covered along with those the game wrote itself.
    EXPECT_EQ(Engine::Json::WriteCompact(*after), Engine::Json::WriteCompact(*before)) << section;
  }
  const Value* population = saved.AsObject().Find("Population")->AsObject().Find("Population");
  EXPECT_EQ(Engine::Json::WriteCompact(*population), "150.5");
}

// The surface answers from the records the restore kept: the progression's deepest region, the
// fleet record and copies of the server's raw sections (objects only), and the save writes them
// back unchanged.
TEST_F(SessionSaveTest, TheSurfaceAnswersFromTheRestoredRecords) {
  auto* first = NewSession();
  // A new colony gives the neutral answers first: region 0, an existing but empty fleet, and null
  // for a server section that is absent. The later values can then only come from the edited file.
  EXPECT_EQ(first->DeepestRegionReached(), 0);
  ASSERT_NE(first->Fleet(), nullptr);
  EXPECT_TRUE(first->Fleet()->Inventory.empty());
  EXPECT_TRUE(first->ServerArk207().IsNull());
  first->SaveNow();

  Value document = ParseText(ReadText(SaveFile()));
  auto& root = document.AsObject();
  root.FindIgnoreCase("Progression")->AsObject().Set("DeepestRegionReached", ParseText("3"));
  root.FindIgnoreCase("Fleet")->AsObject().Set("Inventory",
                                               ParseText(R"([{"UnitId":"Unit_Guardian","Tier":2,"ReadyCount":5}])"));
  const std::string ark = R"({"Protocol":2,"Pending":[1,2.50]})";
  root.Set("Ark207", ParseText(ark));
  root.Set("Salvage207", ParseText("[1,2]"));  // not an object: nothing for the server's readers
  WriteText(SaveFile(), Engine::Json::WriteIndented(document));

  auto* session = NewSession();
  EXPECT_EQ(session->DeepestRegionReached(), 3);
  ASSERT_NE(session->Fleet(), nullptr);
  ASSERT_EQ(session->Fleet()->Inventory.size(), 1u);
  EXPECT_EQ(session->Fleet()->Inventory[0].UnitId, "Unit_Guardian");
  EXPECT_EQ(session->Fleet()->Inventory[0].ReadyCount, 5);
  EXPECT_EQ(Engine::Json::WriteCompact(session->ServerArk207()), ark);
  EXPECT_TRUE(session->ServerSalvage207().IsNull());
  EXPECT_TRUE(session->ServerShipment207().IsNull());
  EXPECT_TRUE(session->ServerResourceRewards208().IsNull());
  Value copy = session->ServerArk207();
  // Changes the returned value only. The next call must still give the text from the file, since
  // the save writes that record back.
  copy.AsObject().Set("Protocol", Value(9));
  EXPECT_EQ(Engine::Json::WriteCompact(session->ServerArk207()), ark);

  session->SaveNow();
  const Value saved = ParseText(ReadText(SaveFile()));
  // Salvage207 is in this list although its reader returned null: a section of the wrong shape is
  // hidden from readers but still written back as it was.
  for (const char* section : {"Ark207", "Salvage207", "Progression"})
    EXPECT_EQ(Engine::Json::WriteCompact(*saved.AsObject().Find(section)),
              Engine::Json::WriteCompact(*document.AsObject().Find(section)))
        << section;
  // The fleet is held as typed records, so the save writes the complete set of fields.
  // DamagedCount was not in the edited text and comes back as 0, which is why this section is not
  // compared with the document.
  EXPECT_EQ(Engine::Json::WriteCompact(*saved.AsObject().Find("Fleet")->AsObject().Find("Inventory")),
            R"([{"UnitId":"Unit_Guardian","Tier":2,"ReadyCount":5,"DamagedCount":0}])");
}

// The captain roster and mailbox are live records changed in place, and exploration the
// manager's live section; all are written at every save; the mailbox comes back through its
// restore, and the arsenal is carried typed.
TEST_F(SessionSaveTest, TheLiveCaptainExplorationAndMailRecordsAreWrittenAndRestored) {
  auto* first = NewSession();
  ASSERT_NE(first->Captains(), nullptr);
  ASSERT_NE(first->Exploration(), nullptr);
  ASSERT_NE(first->Mail(), nullptr);
  EXPECT_EQ(first->Captains()->GrowthVersion, 1);
  EXPECT_TRUE(first->Mail()->Messages().empty());
  CaptainSaveData captain;
  captain.CaptainId = "CAP_B01";
  captain.Level = 1;
  first->Captains()->Owned.push_back(captain);
  // Exploration is changed by a round trip: take a snapshot, edit it, load it back. Captains are
  // changed directly through the pointer.
  ExplorationSaveData exploration = first->Exploration()->ToSnapshot();
  exploration.HighestUnlockedStage = 3;
  first->Exploration()->LoadFromSnapshot(&exploration);
  first->SaveNow();
  // Changed after one save has already been written, so finding 4 in the file proves that the
  // record is read afresh at the next save.
  first->Captains()->Hall.Keys = 4;
  first->SaveNow();

  Value document = ParseText(ReadText(SaveFile()));
  auto& root = document.AsObject();
  const Value& captains = *root.Find("Captains");
  EXPECT_EQ(captains.Find("Hall")->Find("Keys")->AsInt64(), 4);
  EXPECT_EQ(*captains.Find("Owned")->AsArray()[0].Find("CaptainId")->TryGetString(), "CAP_B01");
  EXPECT_EQ(root.Find("Exploration")->Find("HighestUnlockedStage")->AsInt64(), 3);
  // The arsenal saves its own record, empty in a new colony.
  ASSERT_NE(root.Find("Arsenal"), nullptr);
  EXPECT_EQ(Engine::Json::WriteCompact(*root.Find("Arsenal")), R"({"Items":[],"Blueprints":{},"EquipmentXp":0.0})");
  // The restore has two things to sort out here. Id 3 occurs twice, and the first message, with
  // timestamp 1, is kept. NextId is 5 although a message with id 9 exists, so it is raised to 9 +
  // 1 = 10; otherwise a later message could be given an id already in use.
  root.Set("Mail", ParseText(R"({"Messages":[{"Id":3,"Timestamp":1},{"Id":3,"Timestamp":2},{"Id":9}],"NextId":5})"));
  // The result is compared as text, so this literal must have the members in the order the save
  // writes them, and numbers in its spelling, such as 0.0.
  const std::string arsenal =
      R"({"Items":[{"Id":"eq-1","Set":"IronFortress","Slot":"Boots","Rarity":"Purple","Level":2,"InvestedXp":0.0,)"
      R"("Locked":false,"EquippedBy":"CAP_B01","IsEquipped":true}],"Blueprints":{"IronFortress:Purple":1},)"
      R"("EquipmentXp":5.5})";
  root.Set("Arsenal", ParseText(arsenal));
  WriteText(SaveFile(), Engine::Json::WriteIndented(document));

  auto* second = NewSession();
  ASSERT_NE(second->Mail(), nullptr);
  ASSERT_EQ(second->Mail()->Messages().size(), 2u);
  EXPECT_EQ(second->Mail()->Messages()[0].Timestamp, 1);
  EXPECT_EQ(second->Mail()->Messages()[1].Id, 9);
  EXPECT_EQ(second->Mail()->NextId(), 10);
  ASSERT_EQ(second->Captains()->Owned.size(), 1u);
  EXPECT_EQ(second->Captains()->Hall.Keys, 4);
  EXPECT_EQ(second->Exploration()->HighestUnlockedStage(), 3);
  second->SaveNow();
  const Value saved = ParseText(ReadText(SaveFile()));
  EXPECT_EQ(Engine::Json::WriteCompact(*saved.AsObject().Find("Arsenal")), arsenal);
  EXPECT_EQ(saved.AsObject().Find("Mail")->Find("NextId")->AsInt64(), 10);
}

TEST_F(SessionSaveTest, RestoredStockAboveCapacityIsNotCut) {
  // The returned session is not needed; only the file it saved is.
  SavedColonyWithMine();
  Value document = ParseText(ReadText(SaveFile()));
  auto& amounts = document.AsObject().FindIgnoreCase("Resources")->AsObject().FindIgnoreCase("Amounts")->AsObject();
  amounts.Set("EnergyCrystal", ParseText("7000.0"));  // base capacity 5,000
  WriteText(SaveFile(), Engine::Json::WriteIndented(document));

  auto* session = NewSession();
  const auto* crystal = database->GetResource("EnergyCrystal");
  EXPECT_DOUBLE_EQ(session->Inventory()->Get(crystal), 7000);
  // Confirms the premise: the stock really is above the capacity of the restored colony. If the
  // capacity rose past 7,000, the check above would prove nothing.
  EXPECT_LT(session->Inventory()->GetCapacity(crystal), 7000);
}

// The old text is kept verbatim under its own key, and so is the other file of the profile (the
// older backup beside an older current file, the damaged current file beside an older backup):
// no save of the new colony ever replaces either.
TEST_F(SessionSaveTest, ASaveOfAnOlderResourceModelIsSetAsideVerbatimAndANewColonyStarts) {
  // A well-formed save one resource model behind the current 79. It is whole and readable, so it
  // is put aside as an older colony and not treated as damage.
  const std::string old =
      "{\n  \"ResourceModelVersion\": 78,\n  \"SchemaVersion\": 26,\n"
      "  \"Resources\": {\"Amounts\": {\"Metal\": 9999.0}},\n"
      "  \"Buildings\": [{\"UniqueId\": \"cc\", \"DefinitionId\": \"CommandCenter\"}]\n}";
  const std::string olderBackup =
      "{\"ResourceModelVersion\": 77, \"SchemaVersion\": 26, \"Buildings\": [{\"DefinitionId\": \"CommandCenter\"}]}";
  // Cut off in the middle of a key, so it cannot be parsed and the loader has to turn to the
  // backup.
  const std::string damaged = "{\"SchemaVersion\": 26, \"Resou";
  struct Case {
    const char* name;
    std::string current;
    std::string backup;
    // The other file, set aside under this prefix before the new colony starts.
    const char* otherPrefix;
    std::string other;
  };
  const Case cases[] = {
      {"the current file is of the older model", old, olderBackup, "debug-backup-", olderBackup},
      {"only the backup is readable, and of the older model", damaged, old, "debug-damaged-", damaged},
  };
  // Lists the files set aside under a prefix. The match is anchored at the start of the name, so
  // the live debug.json is not counted, and the extension test leaves out the .bak file.
  const auto asideOf = [&](const std::string& prefix) {
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFile().parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".json") aside.push_back(entry.path());
    }
    return aside;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for each case, so the expected count of one file per prefix cannot
    // include leftovers from the case before.
    std::filesystem::remove_all(SaveFile().parent_path());
    std::filesystem::create_directories(SaveFile().parent_path());
    WriteText(SaveFile(), c.current);
    WriteText(SaveFile().string() + ".bak", c.backup);

    auto* session = NewSession();
    ASSERT_TRUE(session->IsReady());
    EXPECT_FALSE(session->IsSaveBlocked());
    EXPECT_EQ(session->Buildings()->Count(), 1);  // the seeded Command Centre
    // The starting stock of a new colony, not the 9,999 in the old text: nothing is carried over
    // from the older model.
    EXPECT_DOUBLE_EQ(session->Inventory()->Get(Metal()), 2000);
    const std::vector<std::filesystem::path> aside = asideOf("debug-before-resource079-");
    ASSERT_EQ(aside.size(), 1u);
    const std::string ticks = aside[0].stem().string().substr(std::string("debug-before-resource079-").size());
    EXPECT_GT(ticks.size(), 17u);
    EXPECT_EQ(ticks.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(ReadText(aside[0]), old);
    const std::vector<std::filesystem::path> other = asideOf(c.otherPrefix);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(ReadText(other[0]), c.other);
    EXPECT_TRUE(log.Contains("before a new colony starts, so that no save of the new colony replaces it."));
    // In the first case the backup is the even older file and is moved aside, so no .bak remains.
    // In the second the backup is the older-model save itself; it is copied aside and stays in
    // place.
    const bool backupStays = c.backup == old;           // it played as far as the probe, and is copied
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // moved, not copied
    EXPECT_EQ(std::filesystem::exists(SaveFile().string() + ".bak"), backupStays);

    session->SaveNow();
    // In the first case there was no backup left for the first save to keep, so the check applies
    // to the second case alone.
    if (backupStays) {
      EXPECT_EQ(ReadText(SaveFile().string() + ".bak"), c.backup);  // the first save keeps it
    }
    // The text of the first save of the new colony, which the second save has to turn into the
    // backup.
    const std::string first = ReadText(SaveFile());
    session->SaveNow();
    EXPECT_EQ(ReadText(SaveFile().string() + ".bak"), first);  // a good save replaces it
    // Checked again after two saves, because only saving could overwrite the files that were set
    // aside.
    EXPECT_EQ(ReadText(aside[0]), old);
    EXPECT_EQ(ReadText(other[0]), c.other);
  }
}

// Every file of the data folder outside the save folder, by path, with its bytes.
std::map<std::string, std::string> FilesOutsideSaves(const std::filesystem::path& data) {
  // A map sorted by path, so two results can be compared with ==, which catches a file added,
  // removed or changed in content.
  std::map<std::string, std::string> files;
  // The loop uses the iterator itself because disable_recursion_pending belongs to the iterator
  // and cannot be reached from a range-based for.
  for (auto entry = std::filesystem::recursive_directory_iterator(data);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    const std::filesystem::path relative = std::filesystem::relative(entry->path(), data);
    // Compares the first part of the relative path, which covers the save folder and whatever lies
    // below it.
    if (*relative.begin() == GameSession::SavesFolder) {
      if (entry->is_directory()) entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_regular_file()) files[relative.string()] = ReadText(entry->path());
  }
  return files;
}

// Whatever happened to the current file, the next run plays the colony of the backup, the
// backup is still there as it was, nothing outside the save folder changes, and the log names
// the damage.
TEST_F(SessionSaveTest, ADamagedSaveWithAGoodBackupPlaysTheBackupAndKeepsIt) {
  auto* first = SavedColonyWithMine();
  first->SaveNow();  // the backup holds the colony with its mine too
  const std::string good = ReadText(SaveFile());
  const std::string goodBackup = ReadText(SaveFile().string() + ".bak");
  const std::filesystem::path outside = dataFolder.Path() / "outside.json";
  // The file outside is itself a good save. If the loader followed the link to it, the load would
  // succeed and no recovery from the backup would be logged.
  WriteText(outside, good);
  // Parses the good text anew on each call, so one case's damage never carries over into another.
  auto edited = [&](const std::function<void(Engine::Json::Object&)>& edit) {
    Value document = ParseText(good);
    edit(document.AsObject());
    return Engine::Json::WriteIndented(document);
  };
  // The bytes are captured by value, because the returned function runs long after this call has
  // ended.
  auto text = [](std::string bytes) { return [bytes](const std::filesystem::path& file) { WriteText(file, bytes); }; };
  // The edit is made while the table of cases is being built; running the case later only writes
  // the finished text.
  auto without = [&](const char* name) {
    return text(edited([name](Engine::Json::Object& root) { root.Remove(name); }));
  };
  auto with = [&](const char* name, const char* json) {
    return text(edited([=](Engine::Json::Object& root) { root.Set(name, ParseText(json)); }));
  };
  struct Case {
    const char* name;
    // Has to create the current file itself: when it runs, the folder holds nothing but the
    // backup.
    std::function<void(const std::filesystem::path& current)> damage;
    const char* logged;
  };
  // A version that is missing, null, of the wrong type or negative counts as damage, which leads
  // to the backup. A readable older number leads to the save being set aside, as in the test
  // before.
  const Case cases[] = {
      {"an empty object", text("{}"), "[SaveService] Damaged save: 'SchemaVersion' is missing."},
      {"no SchemaVersion beside sections of schema 26", without("SchemaVersion"),
       "[SaveService] Damaged save: 'SchemaVersion' is missing."},
      {"SchemaVersion null", with("SchemaVersion", "null"), "[SaveService] Damaged save: 'SchemaVersion' is null."},
      {"SchemaVersion a string", with("SchemaVersion", "\"26\""), "'SchemaVersion' holds a JSON string"},
      {"no ResourceModelVersion", without("ResourceModelVersion"),
       "[SaveService] Damaged save: 'ResourceModelVersion' is missing."},
      {"ResourceModelVersion null", with("ResourceModelVersion", "null"), "'ResourceModelVersion' is null"},
      {"ResourceModelVersion a string", with("ResourceModelVersion", "\"79\""),
       "'ResourceModelVersion' holds a JSON string"},
      {"ResourceModelVersion -1", with("ResourceModelVersion", "-1"), "'ResourceModelVersion' is -1"},
      {"truncated", text(good.substr(0, good.size() / 2)), "[SaveService] Malformed save JSON: "},
      {"65 MB",
       [&](const std::filesystem::path& file) {
         WriteText(file, good);
         // 65 << 20 is 68,157,440 bytes, just over the limit of 67,108,864, which is 64 << 20. The
         // file begins with the good save and is extended with zero bytes.
         std::filesystem::resize_file(file, 65u << 20);
       },
       "more than the limit of 67108864 bytes"},
      {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
       "it is a FIFO, not a regular file"},
      {"a link to /dev/zero",
       [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "it is a symbolic link, not a regular file"},
      {"a link to a save outside",
       [&](const std::filesystem::path& file) { std::filesystem::create_symlink(outside, file); },
       "it is a symbolic link, not a regular file"},
      {"LastSeenTimestamp ten years ahead", with("LastSeenTimestamp", "2113000000"),
       "[SaveService] Damaged save: 'LastSeenTimestamp' is 2113000000"},
  };
  ::alarm(300);  // a FIFO held the load for ever: end the binary rather than stall the run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(SaveFile().parent_path());
    std::filesystem::create_directories(SaveFile().parent_path());
    WriteText(SaveFile().string() + ".bak", goodBackup);
    c.damage(SaveFile());
    // Taken after the damage is done and before the session starts, so a later difference is the
    // work of the session.
    const auto outsideBefore = FilesOutsideSaves(dataFolder.Path());
    // Messages from the previous case would spoil the count of one recovery below and could
    // satisfy the search for this case's message.
    log.Clear();

    auto* session = NewSession();
    ASSERT_TRUE(session->IsReady());
    EXPECT_FALSE(session->IsSaveBlocked());
    // Two buildings are the Command Centre and the mine. A count of one would mean that a new
    // colony had been started.
    EXPECT_EQ(session->Buildings()->Count(), 2) << "the colony of the backup, with its mine";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Recovered from the backup."), 1);
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    session->SaveNow();
    // Compared inside EXPECT_TRUE so that a failure does not print two whole saves.
    EXPECT_TRUE(ReadText(SaveFile().string() + ".bak") == goodBackup) << "the first save kept the backup";
    // symlink_status looks at the entry itself. A link left in place would show as a link here,
    // whereas status would report the type of its target.
    EXPECT_EQ(std::filesystem::symlink_status(SaveFile()).type(), std::filesystem::file_type::regular);
    const std::string replaced = ReadText(SaveFile());
    // The colony came out of the backup, so a second save still leaves the backup alone, unlike in
    // the older-model test, where the second save replaces it.
    session->SaveNow();
    EXPECT_TRUE(ReadText(SaveFile().string() + ".bak") == goodBackup) << "kept until a save loads clean";
    // The next start loads the current file clean: its save replaces the backup.
    const std::string written = ReadText(SaveFile());
    auto* next = NewSession();
    ASSERT_TRUE(next->IsReady());
    EXPECT_EQ(next->Buildings()->Count(), 2);
    // This session loaded the current file without falling back, so its first save already moves
    // that file's text into the backup.
    next->SaveNow();
    EXPECT_TRUE(ReadText(SaveFile().string() + ".bak") == written) << "a save that loaded clean replaced it";
    EXPECT_TRUE(FilesOutsideSaves(dataFolder.Path()) == outsideBefore);
  }
  ::alarm(0);
}

// The backup or the save folder is a link: nothing is ever written through it.
TEST_F(SessionSaveTest, ALinkedBackupOrSaveFolderNeverLetsASaveWriteOutsideIt) {
  SavedColonyWithMine();
  const std::string good = ReadText(SaveFile());
  const std::filesystem::path outside = dataFolder.Path() / "outside.json";
  // Content that is no save of the game, so both a write through the link and a backup taken from
  // it would be noticed.
  WriteText(outside, "{\"not\": \"a save of ours\"}");
  {
    // The colony has been saved once and has no backup yet, so the name is free for the link.
    std::filesystem::create_symlink(outside, SaveFile().string() + ".bak");
    const auto outsideBefore = FilesOutsideSaves(dataFolder.Path());
    auto* session = NewSession();
    EXPECT_EQ(session->Buildings()->Count(), 2);  // the current file is fine
    session->SaveNow();
    EXPECT_TRUE(FilesOutsideSaves(dataFolder.Path()) == outsideBefore);
    // The save replaced the link itself with a regular file that holds the previous current save;
    // the target was not touched.
    EXPECT_EQ(std::filesystem::symlink_status(SaveFile().string() + ".bak").type(),
              std::filesystem::file_type::regular);
    EXPECT_TRUE(ReadText(SaveFile().string() + ".bak") == good);
  }
  {
    const std::filesystem::path elsewhere = dataFolder.Path() / "elsewhere";
    // The real folder has to be moved away first, since the link takes over its name.
    std::filesystem::rename(SaveFile().parent_path(), elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, SaveFile().parent_path());
    // Taken after the move, so the real save files now count as lying outside and must stay
    // unchanged.
    const auto outsideBefore = FilesOutsideSaves(dataFolder.Path());
    log.Clear();
    auto* session = NewSession();
    ASSERT_TRUE(session->IsReady());
    // Saving is blocked from the start, without a first failing save, while the session itself is
    // ready to play.
    EXPECT_EQ(session->SaveBlockedReason(), std::string(SaveService::UnusableBlockedReason));
    EXPECT_TRUE(log.Contains("is a symbolic link; saves are never read or written through one"));
    session->SaveNow();
    // The refusal at quit is thrown, not just logged, and the broadcast reports it by returning
    // false. A plain SaveNow on a blocked session only logs.
    EXPECT_FALSE(frames.GetRuntime().BroadcastApplicationQuit()) << "the quit did not save";
    EXPECT_TRUE(
        log.Contains(std::string("threw: The colony was not saved at quit: ") + SaveService::UnusableBlockedReason));
    EXPECT_TRUE(FilesOutsideSaves(dataFolder.Path()) == outsideBefore);
  }
}

TEST_F(SessionSaveTest, AProfileThatCannotBeLoadedStartsANewColonyThatIsNeverWritten) {
  // No session has saved yet, so the folder does not exist and WriteText would not create it.
  std::filesystem::create_directories(SaveFile().parent_path());
  WriteText(SaveFile(), "not a save");
  WriteText(SaveFile().string() + ".bak", "nor this");

  auto* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  ASSERT_TRUE(session->SaveBlockedReason().has_value());
  EXPECT_EQ(*session->SaveBlockedReason(), SaveService::UnusableBlockedReason);
  // The player still gets a working colony with its Command Centre; only writing is withheld, so
  // that both unreadable files stay as they were.
  EXPECT_NE(session->Buildings()->CommandCenterInstance(), nullptr);
  session->SaveNow();
  frames.GetRuntime().BroadcastApplicationQuit();
  EXPECT_EQ(ReadText(SaveFile()), "not a save");
  EXPECT_EQ(ReadText(SaveFile().string() + ".bak"), "nor this");
  // One refusal comes from SaveNow and one from the quit.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession] Refusing to save: "), 2);
}

TEST_F(SessionSaveTest, ANewColonyIsDatedAndItsFirstSaveRestoresIt) {
  auto* session = NewSession();
  EXPECT_EQ(session->Progression()->AccountCreatedTimestamp, session->Clock()->Now());
  // Creating the colony does not save it; until the first SaveNow there is nothing on disk to
  // restore.
  EXPECT_FALSE(session->Saves()->HasSave());
  session->SaveNow();
  const Value saved = ParseText(ReadText(SaveFile()));
  EXPECT_EQ(Engine::Json::WriteCompact(*saved.AsObject().Find("ResourceModelVersion")), "79");
  EXPECT_EQ(Engine::Json::WriteCompact(*saved.AsObject().Find("SchemaVersion")), "26");

  auto* again = NewSession();
  // The date must come from the file. A restore that dated the colony again would make the account
  // look newer at each start.
  EXPECT_EQ(again->Progression()->AccountCreatedTimestamp, session->Progression()->AccountCreatedTimestamp);
  EXPECT_EQ(again->Progression()->CommandCenterLevel, 1);
  ASSERT_NE(again->Buildings()->CommandCenterInstance(), nullptr);
  EXPECT_EQ(again->Clock()->LastSeenTimestamp(), session->Clock()->LastSeenTimestamp());
  // The bare tag matches an error from the session whatever its wording, so the whole round trip
  // has to be free of them.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameSession]"), 0);
}

TEST_F(SessionSaveTest, AColdStartCreditsTheTimeSinceTheSaveOnceThenTicksNormally) {
  auto* saved = SavedColonyWithMine(true);
  const double metal = saved->Inventory()->Get(Metal());
  const int64_t savedAt = saved->Clock()->LastSeenTimestamp();

  auto* session = NewSession();  // seeded at the save's mark
  std::vector<Economy::OfflineReport> reports;
  // Subscribing after creation is early enough because the absence is settled in the first frame
  // and not while the session is being created.
  session->OfflineProgressApplied.Subscribe([&](const Economy::OfflineReport& r) { reports.push_back(r); });
  Fake(session).SetNowUnixSeconds(savedAt + 20 * 3600);  // the time between the two runs
  frames.Step(0.5);                                      // first frame
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].ElapsedSeconds(), 20 * 3600);
  // 20 hours are 72,000 seconds, of which 43,200, or 12 hours, are credited.
  EXPECT_EQ(reports[0].CreditedSeconds(), 43'200);
  EXPECT_TRUE(reports[0].HasGains());
  const double afterAbsence = session->Inventory()->Get(Metal());
  EXPECT_GT(afterAbsence, metal);
  // The mark moves on by the whole absence and not by the credited part; otherwise the 8 hours
  // above the cap would be credited at a later start.
  EXPECT_EQ(session->Clock()->LastSeenTimestamp(), savedAt + 20 * 3600);

  Fake(session).Advance(1);
  frames.StepFrames(2, 0.5);  // one tick of one second
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(session->ProductionSystem()->LastProductionTimestamp(), savedAt + 20 * 3600 + 1);
  // One second is 1/43,200 of the credited time, so its yield is far below a thousandth of the
  // absence's gain. Crediting the absence again would exceed that bound at once.
  EXPECT_LT(session->Inventory()->Get(Metal()) - afterAbsence, (afterAbsence - metal) / 1000);
}

TEST_F(SessionSaveTest, TheLocalPlaytestGateIsClosedAndItsToolsChangeNothing) {
  auto* session = NewSession();
  // All the amounts are compared and not only Metal, so a tool that changed some other resource
  // would be noticed too.
  const auto before = session->Inventory()->ToSnapshot().Amounts;
  EXPECT_FALSE(LocalPlaytestTools::IsAvailable(*session));
  // The tools are called although the gate said no: they must refuse by themselves and not rely on
  // the caller having asked first.
  EXPECT_EQ(LocalPlaytestTools::FillResource(*session, "Metal"), 0);
  EXPECT_FALSE(LocalPlaytestTools::GrantSpeedup(*session, "Construction", 5));
  EXPECT_FALSE(LocalPlaytestTools::GrantArsenalBlueprint(*session, "Rare"));
  EXPECT_FALSE(LocalPlaytestTools::CreateAlliance(*session, "Halvane"));
  EXPECT_EQ(session->Inventory()->ToSnapshot().Amounts, before);
}

}  // namespace
}  // namespace QuarnHalvane::Session
