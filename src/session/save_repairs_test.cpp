/*
 * Starts the whole game on a temporary data folder, damages the JSON of its save between runs, and
 * checks which of the two save files is played, what the log says and what both files hold
 * afterwards. StartGame runs one start to its saving quit, SeedColony prepares a good pair of
 * files, and RunCases puts that pair back, damaged, for each case of a table. So every table
 * depends on seeding first, and on the diamond balance to tell the two files apart. The last test
 * leaves out files and JSON: it restores colonies from a damaged record in memory and counts the
 * repairs reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/save/production_modifier_save_data.h"
#include "core/save/save_bounds.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/save_service.h"
#include "session/session_test_support.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

// Read as binary, so the text can be compared byte for byte with what was written. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps line ends as they are, and trunc leaves nothing of a longer earlier save. The
// stream is a temporary, so it is flushed and closed by the end of the statement, before the next
// start reads the file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A parse failure is recorded with EXPECT, because ASSERT cannot be used in a function that
// returns a value. The caller then gets a default Value, so callers that need an object check
// IsObject themselves.
Value Parsed(const std::string& text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << parsed.error.Message;
  return parsed.ok ? std::move(parsed.Value) : Value();
}

// The member of an object, made an object when it is missing.
Object& Section(Object& root, std::string_view name) {
  // A member of another kind is replaced by an empty object too, not only a missing one. The
  // returned reference points into root, so nested calls such as Section(Section(root,
  // "Resources"), "Amounts") edit the same document.
  Value* member = root.FindIgnoreCase(name);
  if (member == nullptr || !member->IsObject()) return root.Set(std::string(name), Object()).AsObject();
  return member->AsObject();
}

// Gives nullptr both when the value is no object and when the object lacks the name, so a path can
// be followed without checking kinds first.
const Value* Member(const Value& from, std::string_view name) {
  const Object* object = from.TryGetObject();
  return object ? object->FindIgnoreCase(name) : nullptr;
}

// Follows the names from the document down: {"Flux", "Current"} goes to Flux, then to its Current.
// A missing step or a value that is no number gives NaN, which matters to the checks: EXPECT_EQ,
// EXPECT_LT and EXPECT_LE fail on NaN, while EXPECT_FALSE(x > limit) and EXPECT_NE pass.
double NumberAt(const Value& document, std::initializer_list<std::string_view> path) {
  const Value* at = &document;
  for (std::string_view name : path) {
    at = Member(*at, name);
    if (at == nullptr) return std::numeric_limits<double>::quiet_NaN();
  }
  return at->TryGetDouble().value_or(std::numeric_limits<double>::quiet_NaN());
}

// Wall clock time. Reach asks for it anew at each check, so its limit moves along while the cases
// run.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The latest a time read from a save may lie: the clock reaches its plausible jump past now.
int64_t Reach() { return Now() + Core::GameClock::MaxPlausibleJumpSeconds + 60; }

// The game started over its real data and its save folder, as the desktop program starts it:
// the session reads the files, plays a few frames and quits, which saves. Each start is
// followed once more by a second one, as a player opens the game again.
class SaveRepairsTest : public ::testing::Test {
 protected:
  // The backup's colony is told apart from the current file's by its diamonds.
  static constexpr double CurrentMark = 777;
  static constexpr double BackupMark = 12'345;

  // The damaged saves log many expected warnings, so the echo is turned off. The tests read the
  // messages through LogCapture instead and print them when a check fails.
  SaveRepairsTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }
  // The pending profile is reached through a static call and not through a session, so it is
  // emptied here, lest one left behind reach the next test in the same process.
  ~SaveRepairsTest() override { GameSession::PendingCloudProfile().reset(); }

  // The three paths are worked out from the scoped folder at each call. Current is the file a
  // start tries first, Backup the one it plays when the current file is refused.
  std::filesystem::path Saves() const { return dataFolder.Path() / GameSession::SavesFolder; }
  std::filesystem::path Current() const { return Saves() / "profile.json"; }
  std::filesystem::path Backup() const { return Saves() / "profile.json.bak"; }

  // The status begins as a failure, so a start that throws reports 1 without setting it.
  struct Start {
    int exitStatus = 1;  // as the program would end: 1 when the colony did not start or quitting failed
    std::string log;
  };
  // Runs one life of the program: create the session, play six frames, quit, tear down. The
  // capture is made before the session, so what is logged while the save loads is in the result,
  // and that is where the repairs and the recovery are announced.
  Start StartGame() {
    Start start;
    Engine::LogCapture log;
    try {
      GameSession* session = GameSession::Create(database, false, SaveService::DefaultSaveKey);
      frames.StepFrames(6);
      // The quit, which writes the save, is broadcast only when the session is ready. A colony
      // that did not start therefore ends with 1 and is not asked to save.
      start.exitStatus = session->IsReady() && frames.GetRuntime().BroadcastApplicationQuit() ? 0 : 1;
      Engine::Object::Destroy(&session->GetGameObject());
      // One short frame after Destroy, while the capture is still alive, so that what the teardown
      // logs in it is kept as well.
      frames.Step(0.001);
    } catch (const std::exception& error) {
      // The exception's text goes ahead of the captured entries, which are added on this path too.
      // A failed status check then prints the cause together with the log that led to it.
      start.log = std::string("threw: ") + error.what() + "\n";
    }
    for (const Engine::LogEntry& entry : log.Entries()) start.log += entry.message + "\n";
    return start;
  }

  // A new colony started twice, so that both files hold it; then the current file and the
  // backup are marked apart.
  void SeedColony() {
    ASSERT_EQ(StartGame().exitStatus, 0);
    ASSERT_EQ(StartGame().exitStatus, 0);
    // Kept as a parsed value, since each case damages a copy of it. The backup is kept as text
    // instead, because it is later compared byte for byte with the file.
    good = Parsed(ReadFile(Current()));
    ASSERT_TRUE(good.IsObject());
    Section(good.AsObject(), "Diamond").Set("Balance", Value(CurrentMark));
    Value backup = Parsed(ReadFile(Backup()));
    ASSERT_TRUE(backup.IsObject());
    Section(backup.AsObject(), "Diamond").Set("Balance", Value(BackupMark));
    goodBackup = Engine::Json::WriteIndented(backup);
  }

  // Whose colony should be running after the first start. Current covers a file that was repaired
  // as well as a clean one; Backup means the current file was refused as a whole.
  enum class Plays { Current, Backup };
  // One row of a table. The warning is searched for as a part of the log, so it may leave out
  // whatever varies. The last two members have defaults, so most rows end earlier; diamonds is
  // needed when the damage hits the balance itself, as where -5 reads 0 and the mark 777 is lost.
  struct Case {
    const char* name;
    std::function<void(Object&)> damage;
    Plays plays;
    const char* warning;  // of the first start; nullptr: it warns of no repair at all
    // What the colony holds once played, in the file the first start wrote and in both files
    // after the second.
    std::function<void(const Value&)> holds = [](const Value&) {};
    // The diamonds the played colony holds, when the case changes them.
    std::optional<double> diamonds = std::nullopt;
  };

  // Each case from the seeded files: the damaged current file beside the good backup, started
  // twice.
  void RunCases(const std::vector<Case>& cases) {
    // Seeding is done once for the table. Each case then overwrites both files from good and
    // goodBackup, so the saves of one case do not reach the next.
    SeedColony();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Value damaged = good;
      c.damage(damaged.AsObject());
      // The exact text is kept, because after a clean start the backup has to equal it.
      const std::string current = Engine::Json::WriteIndented(damaged);
      WriteFile(Current(), current);
      WriteFile(Backup(), goodBackup);

      const Start first = StartGame();
      EXPECT_EQ(first.exitStatus, 0) << first.log;
      // Falling back to a new colony would end with status 0 as well, so it is ruled out by its
      // message.
      EXPECT_EQ(first.log.find("Starting a new colony"), std::string::npos) << first.log;
      // Checked in both directions: a recovery fails a row that expects the current file, just as
      // a missing one fails a row that expects the backup.
      const bool recovered = first.log.find("Recovered from the backup") != std::string::npos;
      EXPECT_EQ(recovered, c.plays == Plays::Backup) << first.log;
      if (c.warning != nullptr) {
        EXPECT_NE(first.log.find(c.warning), std::string::npos) << first.log;
      } else {
        // The fragment is short on purpose of matching: it is found in "was repaired as it was
        // restored (1 repair, above)", whatever the count says.
        EXPECT_EQ(first.log.find("was repaired as it"), std::string::npos) << first.log;
      }
      const Value afterFirst = Parsed(ReadFile(Current()));
      // The row's own diamonds come first, then the mark of the file expected to play. "null
      // Quests" gives 12,345 from the backup, "no Quests" gives 777 from the current file, and
      // "diamonds below 0" gives 0.
      const double mark = c.diamonds.value_or(c.plays == Plays::Current ? CurrentMark : BackupMark);
      EXPECT_EQ(NumberAt(afterFirst, {"Diamond", "Balance"}), mark);
      c.holds(afterFirst);
      // A text that needed a repair, or did not load, never replaces the last good copy.
      if (c.warning != nullptr) {
        EXPECT_EQ(ReadFile(Backup()), goodBackup);
      } else {
        // After a clean load, the save made on quitting turns the text that was loaded into the
        // backup, unchanged.
        EXPECT_EQ(ReadFile(Backup()), current);
      }

      // The first start's save holds the colony repaired: it loads clean and becomes the backup.
      const std::string firstSave = ReadFile(Current());
      // firstSave had to be read before this start, whose quit writes the current file anew.
      const Start second = StartGame();
      EXPECT_EQ(second.exitStatus, 0) << second.log;
      EXPECT_EQ(second.log.find("Recovered from the backup"), std::string::npos) << second.log;
      EXPECT_EQ(second.log.find("was repaired as it"), std::string::npos) << second.log;
      EXPECT_EQ(ReadFile(Backup()), firstSave);
      // By now the current file is the second save and the backup is the first, so the same check
      // shows that the repair was written and that it survived being read and written again.
      for (const std::filesystem::path& file : {Current(), Backup()}) {
        SCOPED_TRACE(file.filename().string());
        const Value held = Parsed(ReadFile(file));
        EXPECT_EQ(NumberAt(held, {"Diamond", "Balance"}), mark);
        c.holds(held);
      }
    }
  }

  std::shared_ptr<const GameDatabase> database;
  // Declared before the frame driver and so destroyed after it, as members go in reverse order:
  // the folder is still there while the driver is taken down.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  // Set by SeedColony and left unchanged by the cases. It carries the current file's mark, as
  // goodBackup carries the backup's.
  Value good;
  std::string goodBackup;
};

// The members a new colony's first save writes are the ones every save is held to.
TEST_F(SaveRepairsTest, ANewColonysSaveHoldsTheMembersEverySaveHolds) {
  ASSERT_EQ(StartGame().exitStatus, 0);
  const Value saved = Parsed(ReadFile(Current()));
  ASSERT_TRUE(saved.IsObject());
  std::vector<std::string> written;
  for (const Engine::Json::Member& member : saved.AsObject()) {
    // A null written here would be refused at the next start, as the null sections in the test
    // below are.
    EXPECT_FALSE(member.Value.IsNull()) << member.Name;
    // The colony link writes its state from the first save on, but a save without it starts a
    // new link: no save is held to it.
    if (member.Name != "ColonyLink") written.push_back(member.Name);
  }
  std::vector<std::string> listed;
  for (const SaveService::SaveMember& member : SaveService::MembersEverySaveHolds()) {
    listed.push_back(member.Name);
    const Value* found = saved.AsObject().Find(member.Name);
    // ASSERT and not EXPECT, since found is dereferenced right after.
    ASSERT_NE(found, nullptr) << member.Name;
    const bool container = found->IsObject() || found->IsArray();
    const bool listedContainer =
        member.Kind == Engine::Json::ValueKind::Object || member.Kind == Engine::Json::ValueKind::Array;
    // An object or array must match its listed kind exactly. For a plain value the test asks only
    // that neither side is a container, so a number listed as another plain kind would pass.
    EXPECT_EQ(container, listedContainer) << member.Name;
    if (container) {
      EXPECT_EQ(found->Kind(), member.Kind) << member.Name;
    }
  }
  // The vectors are compared in order, so a member that is missing, extra or written in another
  // place fails. A member newly added to the save has to be listed at the place where it is
  // written, or be excepted like ColonyLink.
  EXPECT_EQ(written, listed);
}

// Missing and null sections: a null one is damage and the backup plays; a missing one starts
// new with a warning, and the backup is kept.
TEST_F(SaveRepairsTest, ANullSectionIsDamageAndAMissingOneARepair) {
  // The returned function keeps only the pointer to the name. That holds because the rows pass
  // string literals, which live as long as the program.
  auto nulled = [](const char* name) { return [name](Object& root) { root.Set(name, Value()); }; };
  auto removed = [](const char* name) { return [name](Object& root) { root.Remove(name); }; };
  RunCases({
      {"a clean save", [](Object&) {}, Plays::Current, nullptr},
      {"null Quests", nulled("Quests"), Plays::Backup, "'Quests' is null, where every save holds its section"},
      {"no Quests", removed("Quests"), Plays::Current, "The save has no 'Quests'; it starts new."},
      {"null Flux", nulled("Flux"), Plays::Backup, "'Flux' is null, where every save holds its section"},
      {"no Flux", removed("Flux"), Plays::Current, "The save has no 'Flux'; it starts new."},
      {"no Arsenal", removed("Arsenal"), Plays::Current, "The save has no 'Arsenal'; it starts new."},
      {"null Arena", nulled("Arena"), Plays::Backup, "'Arena' is null"},
      {"null DefenseRepair", nulled("DefenseRepair"), Plays::Backup,
       "'DefenseRepair' is null, which no save this game writes holds"},
      {"no Captains", removed("Captains"), Plays::Current, "The save has no 'Captains'; it starts new."},
      {"no WorldGathering", removed("WorldGathering"), Plays::Current,
       "The save has no 'WorldGathering'; it starts new."},
      {"a WorldGathering that is not a record", [](Object& root) { root.Set("WorldGathering", Value(5)); },
       Plays::Current, "[GameSession] WorldGathering: the section is not an object",
       [](const Value& played) {
         const Value* section = Member(played, "WorldGathering");
         ASSERT_NE(section, nullptr);
         // The section was replaced by the number 5, yet the save written afterwards has it as an
         // object again, with both lists present and empty.
         EXPECT_TRUE(Member(*section, "Nodes")->AsArray().empty());
         EXPECT_TRUE(Member(*section, "Missions")->AsArray().empty());
       }},
      {"a Dssa that is not an object", [](Object& root) { root.Set("Dssa", Value(Array{Value(3)})); }, Plays::Current,
       "[SaveService] Dssa holds a JSON array, not an object; the ladder starts fresh.",
       [](const Value& played) {
         EXPECT_EQ(NumberAt(played, {"Dssa", "HighestClearedStage"}), 0);
       }},
      {"Dssa members of the wrong type or out of range",
       [](Object& root) {
         // Each member is judged on its own: the text "12" is not read as a number and gives 0, -5
         // rises to 0, 90,000 falls to 28,800, and 3.5 is kept as it is. The row looks only for
         // the warning about the first.
         Object& dssa = Section(root, "Dssa");
         dssa.Set("HighestClearedStage", Value("12"));
         dssa.Set("AccruedMetal", Value(-5));
         dssa.Set("AccruedSeconds", Value(90'000));
         dssa.Set("AccruedXpMaterial", Value(3.5));
       },
       Plays::Current, "[SaveService] Dssa.HighestClearedStage:",
       [](const Value& played) {
         EXPECT_EQ(NumberAt(played, {"Dssa", "HighestClearedStage"}), 0);
         EXPECT_EQ(NumberAt(played, {"Dssa", "AccruedMetal"}), 0);
         EXPECT_EQ(NumberAt(played, {"Dssa", "AccruedSeconds"}), 28'800);
         EXPECT_EQ(NumberAt(played, {"Dssa", "AccruedXpMaterial"}), 3.5);
       }},
      {"a WorldGathering mission of the wrong kind",
       [](Object& root) { Section(root, "WorldGathering").Set("Missions", Value(Array{Value("slot 0")})); },
       Plays::Current, "[GameSession] WorldGathering: Missions[0]",
       [](const Value& played) {
         // Only the bad entry goes; the section around it stays an object with its list.
         EXPECT_TRUE(Member(*Member(played, "WorldGathering"), "Missions")->AsArray().empty());
       }},
  });
}

// Values the services mend as they restore the colony count as repairs of the save.
TEST_F(SaveRepairsTest, WhatTheServicesMendAsTheyRestoreKeepsTheBackup) {
  // The count is part of the text, so a row using it fails if its damage is mended by more than
  // one repair.
  auto restoreRepaired = "The colony of save 'profile' was repaired as it was restored (1 repair, above)";
  RunCases({
      {"the Command Centre at level 10,000",
       [](Object& root) { root.FindIgnoreCase("Buildings")->AsArray()[0].AsObject().Set("Level", Value(10'000)); },
       Plays::Current, restoreRepaired,
       [](const Value& played) { EXPECT_LT(NumberAt(Member(played, "Buildings")->AsArray()[0], {"Level"}), 10'000); }},
      {"flux above what it may hold", [](Object& root) { Section(root, "Flux").Set("Current", Value(99'999)); },
       Plays::Current, "[FluxService] Current 99999 is outside",
       [](const Value& played) {
         // Asks only that the value fell. The limit itself is not fixed here, so another limit
         // below 99,999 leaves the row passing.
         EXPECT_LT(NumberAt(played, {"Flux", "Current"}), 99'999);
       }},
      {"a tower at 1e308 health",
       [](Object& root) {
         // Only tower 0 is absurd; the others hold -1. The mended tower is expected to read -1
         // too, so a health too high is not cut down to the highest allowed.
         Array towers{Value(1e308), Value(-1.0), Value(-1.0), Value(-1.0)};
         Section(root, "Defense").Set("TowerCurrentHealth", Value(std::move(towers)));
       },
       Plays::Current, "[Defense] The saved health 1e+308 of the tower 0 is above the",
       [](const Value& played) {
         // Compares an optional with a number: an entry that holds no number is an empty optional
         // and fails.
         EXPECT_EQ(Member(*Member(played, "Defense"), "TowerCurrentHealth")->AsArray()[0].TryGetDouble(), -1.0);
       }},
      {"a command centre at 1e308 health",
       [](Object& root) { Section(root, "Defense").Set("CommandCentreCurrentHealth", Value(1e308)); }, Plays::Current,
       "[Defense] The saved health 1e+308 of the command centre is above the",
       [](const Value& played) {
         EXPECT_EQ(NumberAt(played, {"Defense", "CommandCentreCurrentHealth"}), -1.0);
       }},
  });
}

// Values no game writes read as the nearest they may hold, with a warning, as repairs.
TEST_F(SaveRepairsTest, AbsurdValuesAreRepairedWithAWarning) {
  // Taken once and captured by the rows, which put their start times before it, so that the
  // damaged value is the one out of range.
  const int64_t now = Now();
  RunCases({
      {"Metal 1e308", [](Object& root) { Section(Section(root, "Resources"), "Amounts").Set("Metal", Value(1e308)); },
       Plays::Current, "[SaveService] Resources.Amounts.Metal was 1e+308, above the most it may hold",
       [](const Value& played) {
         // A bound and not an exact amount, since the colony plays some frames between loading and
         // saving.
         EXPECT_LE(NumberAt(played, {"Resources", "Amounts", "Metal"}), Core::SaveBounds::MaxAmount);
       }},
      {"Metal 2^63",
       [](Object& root) { Section(Section(root, "Resources"), "Amounts").Set("Metal", Parsed("9223372036854775808")); },
       Plays::Current, "Resources.Amounts.Metal was 9223372036854775808, above the most it may hold (9007199254740991)",
       [](const Value& played) {
         EXPECT_LE(NumberAt(played, {"Resources", "Amounts", "Metal"}), Core::SaveBounds::MaxAmount);
       }},
      {"diamonds below 0", [](Object& root) { Section(root, "Diamond").Set("Balance", Value(-5)); }, Plays::Current,
       "Diamond.Balance was -5, below the least it may hold (0); it reads 0.", [](const Value&) {}, 0},
      {"a captain at level 10,000",
       [](Object& root) {
         // The upper end of the level: 10,000 falls to 300. The next row takes the lower end,
         // where -1 rises to 0.
         Object captain;
         captain.Set("CaptainId", Value("CAP_B01"));
         captain.Set("Level", Value(10'000));
         Section(root, "Captains").Set("Owned", Value(Array{Value(std::move(captain))}));
       },
       Plays::Current, "Captains.Owned[0].Level was 10000; it reads 300.",
       [](const Value& played) {
         EXPECT_EQ(Member(*Member(played, "Captains"), "Owned")->AsArray()[0].AsObject().Find("Level")->TryGetInt64(),
                   300);
       }},
      {"a captain at level -1",
       [](Object& root) {
         Object captain;
         captain.Set("CaptainId", Value("CAP_B01"));
         captain.Set("Level", Value(-1));
         Section(root, "Captains").Set("Owned", Value(Array{Value(std::move(captain))}));
       },
       Plays::Current, "Captains.Owned[0].Level was -1; it reads 0.", [](const Value&) {}},
      {"a march arriving at 2^63-1",
       [now](Object& root) {
         Object line;
         line.Set("UnitId", Value("Unit_Raider"));
         line.Set("Tier", Value(1));
         line.Set("HealthyCount", Value(5));
         Object travel;
         travel.Set("OriginX", Value(10.5));
         travel.Set("OriginY", Value(10.5));
         travel.Set("DestinationX", Value(20.5));
         travel.Set("DestinationY", Value(20.5));
         travel.Set("StartedAt", Value(now - 60));
         travel.Set("ArrivesAt", Value(std::numeric_limits<int64_t>::max()));
         Object slot;
         slot.Set("SlotIndex", Value(0));
         slot.Set("State", Value("Outbound"));
         slot.Set("Entries", Value(Array{Value(std::move(line))}));
         slot.Set("Travel", Value(std::move(travel)));
         Section(root, "Fleet").Set("Slots", Value(Array{Value(std::move(slot))}));
       },
       Plays::Current, "Fleet.Slots[0].Travel.ArrivesAt was 9223372036854775807, later than the clock reaches",
       [](const Value& played) {
         // Written as "not later" because NumberAt gives NaN for a slot without a Travel, and NaN
         // > limit is false. A march that is over by the time of the save passes; EXPECT_LE would
         // fail it.
         for (const Value& slot : Member(*Member(played, "Fleet"), "Slots")->AsArray())
           EXPECT_FALSE(NumberAt(slot, {"Travel", "ArrivesAt"}) > static_cast<double>(Reach()));
       }},
      {"cargo of -10^9 Metal",
       [](Object& root) {
         Object cargo;
         cargo.Set("Metal", Value(-1'000'000'000));
         cargo.Set("Ionex", Value(40));
         Object slot;
         // The slot's index is 1, but the warning names Slots[0]: the path counts the place in the
         // array, not the SlotIndex.
         slot.Set("SlotIndex", Value(1));
         slot.Set("State", Value("Unloading"));
         slot.Set("Cargo", Value(std::move(cargo)));
         Section(root, "Fleet").Set("Slots", Value(Array{Value(std::move(slot))}));
       },
       Plays::Current, "Fleet.Slots[0].Cargo.Metal was -1000000000, below the least it may hold (0); it reads 0.",
       [](const Value& played) {
         for (const Value& slot : Member(*Member(played, "Fleet"), "Slots")->AsArray())
           EXPECT_FALSE(NumberAt(slot, {"Cargo", "Metal"}) < 0);
       }},
      {"a shipment of -12 haulers",
       [now](Object& root) {
         Object shipment;
         shipment.Set("Id", Value("shipment-1"));
         shipment.Set("SettlementId", Value("settlement-1"));
         shipment.Set("Haulers", Value(-12));
         shipment.Set("Tier", Value(1));
         shipment.Set("DepartedAt", Value(now - 60));
         shipment.Set("ArrivesAt", Value(now + 600));
         Section(root, "Logistics").Set("Shipments", Value(Array{Value(std::move(shipment))}));
       },
       Plays::Current, "Logistics.Shipments[0].Haulers was -12, below the least it may hold (0); it reads 0.",
       [](const Value& played) {
         // Reading entry 0 also requires that the shipment itself was kept, with its haulers at 0,
         // and not dropped.
         EXPECT_EQ(
             Member(*Member(played, "Logistics"), "Shipments")->AsArray()[0].AsObject().Find("Haulers")->TryGetInt64(),
             0);
       }},
      {"committee tokens -40",
       [now](Object& root) {
         Object& committee = Section(Section(root, "Quests"), "Committee");
         committee.Set("StartedAt", Value(now - 3600));
         committee.Set("Tokens", Value(-40));
       },
       Plays::Current, "Quests.Committee.Tokens was -40, below the least it may hold (0); it reads 0.",
       [](const Value& played) {
         EXPECT_EQ(NumberAt(played, {"Quests", "Committee", "Tokens"}), 0);
       }},
      {"a signal mission on march slot 99",
       [](Object& root) {
         Object mission;
         mission.Set("Id", Value("profile:signal:1"));
         mission.Set("Kind", Value("Solar"));
         mission.Set("Phase", Value("Offered"));
         mission.Set("Slot", Value(99));
         Section(Section(root, "Exploration"), "Network").Set("Missions", Value(Array{Value(std::move(mission))}));
       },
       Plays::Current, "names march slot 99, which no colony has; it is dropped.",
       [](const Value& played) {
         // A wrong slot drops the whole mission instead of moving it to the nearest slot. The list
         // may be missing or hold other missions, so the loop asks only that none names slot 99.
         // The conditional yields an Array by value, which the range-for keeps alive.
         const Value* missions = Member(*Member(*Member(played, "Exploration"), "Network"), "Missions");
         for (const Value& mission : missions ? missions->AsArray() : Array())
           EXPECT_NE(NumberAt(mission, {"Slot"}), 99);
       }},
      {"a shield that never ends",
       [](Object& root) { Section(root, "Shield").Set("ExpiresAt", Value(std::numeric_limits<int64_t>::max())); },
       Plays::Current, "Shield.ExpiresAt was 9223372036854775807, later than the clock reaches",
       [](const Value& played) {
         // Unlike the march's check, this one fails when the value is missing, so the shield must
         // still be saved with an end within reach.
         EXPECT_LE(NumberAt(played, {"Shield", "ExpiresAt"}), static_cast<double>(Reach()));
       }},
      {"VIP level 10,000", [](Object& root) { Section(root, "Progression").Set("VipLevel", Value(10'000)); },
       Plays::Current, "Progression.VipLevel was 10000, above the most it may hold (12); it reads 12.",
       [](const Value& played) {
         EXPECT_EQ(NumberAt(played, {"Progression", "VipLevel"}), 12);
       }},
      {"a production multiplier of 10^6",
       [now](Object& root) {
         Object modifier;
         modifier.Set("SourceId", Value("overdrive"));
         modifier.Set("Multiplier", Value(1'000'000));
         modifier.Set("EndTimestamp", Value(now + 3600));
         modifier.Set("StartTimestamp", Value(now - 60));
         modifier.Set("Target", Value("ResourceProduction"));
         modifier.Set("ResourceId", Value("Metal"));
         modifier.Set("Operation", Value("Multiplicative"));
         // The modifier is appended, so those the colony already has stay. Its index is therefore
         // not fixed, and the warning looked for leaves out the path.
         Value* modifiers = root.FindIgnoreCase("Modifiers");
         if (modifiers == nullptr || !modifiers->IsArray()) modifiers = &root.Set("Modifiers", Array());
         modifiers->AsArray().push_back(Value(std::move(modifier)));
       },
       Plays::Current, "was 1e+06, above the most it may hold (2); it reads 2.",
       [](const Value& played) {
         for (const Value& modifier : Member(played, "Modifiers")->AsArray())
           EXPECT_LE(NumberAt(modifier, {"Multiplier"}), Core::ProductionModifierSaveData::MaxMultiplier);
       }},
      {"a construction ending at 2^63-1",
       [now](Object& root) {
         // Made a running upgrade that began a minute ago, so that its end is the only time out of
         // range.
         Object& centre = root.FindIgnoreCase("Buildings")->AsArray()[0].AsObject();
         centre.Set("State", Value("Upgrading"));
         centre.Set("ConstructionStartTimestamp", Value(now - 60));
         centre.Set("ConstructionEndTimestamp", Value(std::numeric_limits<int64_t>::max()));
       },
       Plays::Current, "Buildings[0].ConstructionEndTimestamp was 9223372036854775807, later than the clock reaches",
       [](const Value& played) {
         const Value& centre = Member(played, "Buildings")->AsArray()[0];
         EXPECT_LE(NumberAt(centre, {"ConstructionEndTimestamp"}), static_cast<double>(Reach()));
       }},
  });
}

// Each service that mends a restored record says so through the one repair report, which the
// construction table counts; a clean record counts none.
TEST(RestoreRepairsTest, EveryServiceReportsWhatItMendsAsItRestores) {
  // This test has no fixture, so it turns the echo off itself.
  Engine::Log::SetEchoToStderr(false);
  const std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  // A fixed time will do, since SessionColony is handed its time and the records below are dated
  // from it.
  constexpr int64_t Start = 1'767'000'000;
  GameSaveData fresh;
  {
    // The scope ends this colony before the cases build theirs; only its saved record is carried
    // on.
    Testing::SessionColony colony(*database, Start);
    fresh = colony.Save();
  }
  struct Case {
    const char* name;
    std::function<void(GameSaveData&)> damage;
    const char* repair;  // nullptr: none
  };
  // The damage is done to the record in memory and not to JSON, so it meets the services directly.
  // A balance of -5 is reported here by the DiamondWallet, where the JSON table above gets the
  // "Diamond.Balance was -5" of the reading step.
  const Case cases[] = {
      {"a clean save", [](GameSaveData&) {}, nullptr},
      {"a building above its kind's highest level", [](GameSaveData& save) { save.Buildings[0].Level = 10'000; },
       "[BuildingManager] Save entry 0 (building 'CommandCenter'"},
      {"a negative diamond balance", [](GameSaveData& save) { save.Diamond->Balance = -5; },
       "[DiamondWallet] The saved balance -5 is negative; loaded as 0."},
      {"flux above its holding", [](GameSaveData& save) { save.Flux->Current = 99'999; },
       "[FluxService] Current 99999 is outside"},
      {"a negative head count", [](GameSaveData& save) { save.Population.Workers = -3; },
       "[PopulationService] Workers head count -3 is negative; restored as 0."},
      {"a settlement building above its top",
       [](GameSaveData& save) {
         SettlementSaveData settlement;
         settlement.SettlementId = "col_0123456789ab";
         // Packed, so that it needs no Outpost of the world.
         settlement.State = static_cast<int32_t>(SettlementState::Packed);
         // The level 9,999 is what gets mended; the warning names the kind by its number, 1.
         settlement.Levels = {{static_cast<int32_t>(ColonyBuildingKind::MetalMine), 9'999}};
         save.Settlements = {settlement};
       },
       "building kind 1 at level 9999 is held to"},
      {"a garrison row without units",
       [](GameSaveData& save) {
         // The row reads unit, tier, count: tier 1 and no units, as the warning spells out.
         save.Garrison.Entries = {GarrisonUnitEntry{"Unit_Raider", 1, 0}};
       },
       "[Garrison] The saved row 0 ('Unit_Raider' x 0, tier 1) holds no units; it is dropped."},
      {"a shield before the epoch", [](GameSaveData& save) { save.Shield.ExpiresAt = -5; },
       "[Shield] The saved ExpiresAt -5 lies before the epoch"},
      {"a recovery before the epoch", [](GameSaveData& save) { save.Recovery.ProtectedUntil = -5; },
       "[Recovery] The saved ProtectedUntil -5 lies before the epoch"},
      {"a defence repair without its energy",
       [](GameSaveData& save) {
         DefenseRepairSaveData repair;
         repair.Target = DefenseRepairTarget::CommandCentre;
         // Spans the moment of the restore, Start + 60, so the repair is still under way and only
         // its energy is wrong.
         repair.StartedAt = Start - 60;
         repair.CompletesAt = Start + 600;
         repair.EnergyCommitment = -1;
         save.DefenseRepair = repair;
       },
       "[DefenseRepair] The saved repair has no energy commitment"},
      {"a mail message without an id", [](GameSaveData& save) { save.Mail.Messages.emplace_back().Id = 0; },
       "Mail.Messages[0].Id is 0; the message is dropped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSaveData save = fresh;
    c.damage(save);
    // Made before the colony, because the restore, with its warnings, happens as the colony is
    // constructed.
    Engine::LogCapture log;
    Testing::SessionColony colony(*database, Start + 60, save);
    std::string warnings;
    for (const Engine::LogEntry& entry : log.Entries(Engine::LogLevel::Warning)) warnings += entry.message + "\n";
    // Exactly one: damage reported twice, or by two services, fails as surely as damage that goes
    // unreported.
    EXPECT_EQ(colony.services.restoreRepairs, c.repair ? 1 : 0) << warnings;
    if (c.repair != nullptr) {
      EXPECT_TRUE(log.Contains(c.repair));
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
