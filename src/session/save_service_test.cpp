/*
 * Drives SaveService through loads, saves and deletions and checks what it returns, what it logs
 * and what reaches the storage. The first group runs over an in-memory storage whose texts, errors
 * and leftover files a test sets before it calls the service; the call counts and the captured log
 * then show what happened. The last group runs over real files in a scoped folder, where the
 * rotation of the backup and a conflict between two storages show on disk. Marker values in the
 * texts tell which copy was loaded. The read limit belongs to no fixture object, so a test that
 * lowers it puts it back before an assertion that could end it.
 */
#include "session/save_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/file_save_storage.h"
#include "session/save_storage.h"
#include "session/session_vocabulary.h"
#include "testing/fake_clock.h"
#include "testing/scoped_data_folder.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Json::Value;

// Divided by 86'400 this is day 20451 with 33'600 seconds left over. Tests that write a plunder
// ledger derive their day key from it, so moving this value moves those keys along with it.
constexpr int64_t Now = 1'767'000'000;  // a Tuesday, 09:20 UTC
// Spelled out here in full, not taken from a constant, and compared as a whole string: a change of
// wording in the service shows up as a failure. The same text is expected as the blocked reason of
// a load and as the message of a refused save.
const char* const ShipmentText =
    "Sevkiyat depo kaydı bu sürümle doğrulanamıyor. Sunucu ve uygulama uyumu gerekli; mevcut kayıt ve bekleyen "
    "işlem korundu.";
// Used in two ways: a table row hands it to the storage as its deletion reason and expects the
// service to pass it on unchanged, and the conflict test expects it as the reason left behind by a
// SaveDeletionPendingException.
const char* const DeletionText =
    "Profil silme tamamlanmamış olabilir. Kalan kayıtlar korunuyor; otomatik yükleme ve kaydetme durduruldu.";

// A storage whose every answer a test sets by hand, and which counts what it was asked to do.
class FakeStorage final : public ISaveStorage, public ISaveDeletionState, public ISaveRecoveryStorage {
 public:
  std::optional<std::string> current;
  // Write fills this from the old current text, so a test that saves and then looks at the backup
  // sees a rotated copy, not the one it set.
  std::optional<std::string> backup;
  // Lets Exists answer true while Read returns nothing, which is how a row models a current file
  // that is there but cannot be read. With a text in current the flag makes no difference.
  bool currentExists = false;
  // Stands for a leftover that is neither the current text nor the backup, such as a temporary
  // file. Delete does not clear it, so a test can make a deletion look incomplete.
  bool recoveryFiles = false;
  std::optional<std::string> deletionReason;
  // Runs before Write changes anything. A hook that throws therefore leaves the write count, the
  // current text and the backup untouched, as a write that failed outright would.
  std::function<void()> onWrite;
  // Runs before Delete clears the texts. A hook may throw, in which case both texts stay, or set
  // recoveryFiles, in which case the texts go but a leftover remains for the service to find.
  std::function<void()> onDelete;
  int writes = 0;
  // Counts reads of the current text and of the backup together, so an unchanged value proves that
  // neither was touched.
  int reads = 0;
  // A plain count: Write does not act on it and rotates the backup regardless. Tests on this
  // storage check that the service asked for the backup to be kept; that the backup really
  // survives is checked over the real files further down.
  int preserveCalls = 0;
  std::string written;

  bool Exists(std::string_view) const override { return currentExists || current.has_value(); }
  std::optional<std::string> Read(std::string_view) override {
    ++reads;
    return current;
  }
  std::optional<std::string> ReadBackup(std::string_view) override {
    ++reads;
    return backup;
  }
  // The order matters. The hook comes first so that a failing write counts as none, and the old
  // current text moves to the backup before the new one replaces it; swapped, both would end up
  // holding the new text.
  void Write(std::string_view, std::string_view json) override {
    if (onWrite) onWrite();
    ++writes;
    written = std::string(json);
    backup = current;
    current = written;
  }
  void Delete(std::string_view) override {
    if (onDelete) onDelete();
    current.reset();
    backup.reset();
    currentExists = false;
  }
  std::optional<std::string> DeletionBlockReason(std::string_view) const override { return deletionReason; }
  // Asks Exists as well, so a current file that is present but unreadable counts as something to
  // protect. The key passed on is empty because this storage ignores keys and holds one profile.
  bool HasRecoveryFiles(std::string_view) const override { return recoveryFiles || Exists({}) || backup; }
  void PreserveBackupOnNextWrite(std::string_view) override { ++preserveCalls; }
};

// Builds a unit with nothing but its id set, which is enough for the fleet repairs to tell a known
// unit from an unknown one.
std::unique_ptr<UnitDefinition> Unit(std::string id) {
  auto unit = std::make_unique<UnitDefinition>();
  unit->id = std::move(id);
  return unit;
}

// Every save holds a colony; without game data that names the Command Centre, any building is one.
constexpr std::string_view ColonyMembers = R"(, "Buildings": [{"UniqueId": "cc", "DefinitionId": "CommandCenter"}])";

// Builds a minimal save text. The extra part must be empty or start with a comma, as it is pasted
// in just before the closing brace. The default colony is left out as soon as the extra part holds
// the quoted name Buildings at any depth, because the same member twice would itself make the save
// damaged. SaveOf(27), for example, gives schema 27, resource model 79 and one Command Centre.
std::string SaveOf(int32_t schema, std::string_view extra = {}) {
  const std::string colony = extra.find("\"Buildings\"") == std::string_view::npos ? std::string(ColonyMembers) : "";
  return "{\"SchemaVersion\": " + std::to_string(schema) + ", \"ResourceModelVersion\": 79" + colony +
         std::string(extra) + "}";
}

// The 42 is a marker. A test whose current text is unusable expects LastSeenTimestamp to be 42
// afterwards, which proves that the record came from here and not from a half-read current text.
const std::string GoodBackup = SaveOf(26, R"(, "LastSeenTimestamp": 42)");
// Well formed and of the current schema, so nothing but the shipment section stands in the way of
// loading it.
const std::string BadShipment = SaveOf(26, R"(, "Shipment207": {"Protocol": 2, "OverflowFloor": {}})");

// gtest builds a new object of this class for each test, so the storage, the log and the clock
// start fresh every time. Tests that loop over cases inside one body have to reset the storage and
// the log themselves.
class SaveServiceTest : public ::testing::Test {
 protected:
  Testing::FakeClock clock{Now};
  GameDatabase database;
  FakeStorage storage;
  LogCapture log;

  // The service borrows pointers to the members above and so must not outlive the fixture. Tests
  // assign a new FakeStorage into the same member between cases; the address stays the same, so
  // the pointer held by a service stays valid.
  SaveService Service() { return SaveService(&storage, &database, &clock.Clock()); }
};

TEST_F(SaveServiceTest, ConstructorNamesTheMissingCollaboratorAndDefaultsTheKey) {
  // Turns the outcome of a constructor call into a string. The null-argument error is caught as
  // std::invalid_argument, and its message is expected to be exactly the name of the argument. The
  // fallback text makes a constructor that throws nothing fail the comparison with a readable
  // message.
  auto messageOf = [](auto&& make) {
    try {
      make();
    } catch (const std::invalid_argument& error) {
      return std::string(error.what());
    }
    return std::string("<nothing thrown>");
  };
  // All three are null here, and two in the next line, so the names expected also fix the order of
  // the checks: storage is reported before database, and database before clock.
  EXPECT_EQ(messageOf([&] { SaveService(nullptr, nullptr, nullptr); }), "storage");
  EXPECT_EQ(messageOf([&] { SaveService(&storage, nullptr, nullptr); }), "database");
  EXPECT_EQ(messageOf([&] { SaveService(&storage, &database, nullptr); }), "clock");
  EXPECT_EQ(Service().SaveKey(), "profile");
  EXPECT_EQ(SaveService(&storage, &database, &clock.Clock(), "profile-account-x").SaveKey(), "profile-account-x");
}

// One row of the load table: what the storage holds before the load, and what the load must leave
// behind. Loads and Reason are separate because a load can fail without blocking, as it does when
// there is no save at all.
struct LoadCase {
  const char* Name;
  std::optional<std::string> Current;
  std::optional<std::string> Backup;
  bool CurrentExists;
  bool RecoveryFiles;
  std::optional<std::string> DeletionReason;
  bool Loads;
  std::optional<std::string> Reason;  // the blocked reason expected afterwards
  const char* Logged;                 // a fragment of a line expected in the log
};

// gtest finds this overload by argument lookup and prints the row's name in its messages; without
// it the row would be shown as raw bytes.
void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.Name; }

class SaveServiceLoadTable : public SaveServiceTest, public ::testing::WithParamInterface<LoadCase> {};

// Checks both halves of the contract for each row: first the answer of TryLoad with its reason and
// log line, then what Save does afterwards. The second half matters because a reason that is
// reported but not enforced would let the next save overwrite the files it is there to protect.
TEST_P(SaveServiceLoadTable, LoadsRecoversOrBlocksWithTheReason) {
  const LoadCase& row = GetParam();
  storage.current = row.Current;
  storage.backup = row.Backup;
  storage.currentExists = row.CurrentExists;
  storage.recoveryFiles = row.RecoveryFiles;
  storage.deletionReason = row.DeletionReason;
  SaveService service = Service();

  std::optional<GameSaveData> data;
  // The record must be present exactly when the load succeeds. A failed load that left a
  // half-filled record behind could be mistaken by a caller for a playable one.
  EXPECT_EQ(service.TryLoad(data), row.Loads);
  EXPECT_EQ(data.has_value(), row.Loads);
  EXPECT_EQ(service.LoadBlockedReason(), row.Reason);
  // An empty fragment means that the row makes no claim about the log.
  if (*row.Logged != '\0') {
    EXPECT_TRUE(log.Contains(row.Logged)) << row.Logged;
  }
  if (row.Loads) {
    EXPECT_TRUE(service.LoadedJson().has_value());
    return;
  }
  // LoadedJson speaks of the last successful load, so after a failed one it must be empty even in
  // the rows where the storage still holds a readable text.
  EXPECT_FALSE(service.LoadedJson().has_value());

  // A blocked service never writes; an unblocked one starts a new colony.
  GameSaveData fresh;
  // The fresh record is harmless in itself. With a reason set, Save must refuse it with that same
  // reason as the message and leave the write count at 0; without one, the save goes through and
  // the count becomes 1.
  if (row.Reason) {
    try {
      service.Save(fresh);
      ADD_FAILURE() << "saved while blocked";
    } catch (const SaveRefusedException& refused) {
      EXPECT_EQ(refused.what(), *row.Reason);
    }
    EXPECT_EQ(storage.writes, 0);
  } else {
    service.Save(fresh);
    EXPECT_EQ(storage.writes, 1);
  }
}

const std::string Unusable = SaveService::UnusableBlockedReason;
// The rows below keep a bare pointer into this string through c_str(), so it has to stay alive and
// unchanged while the tests run; a temporary in its place would leave them dangling.
const std::string UnusableLog =
    "[SaveService] Save 'profile' and its backup are unusable. Saving is blocked; existing files are preserved.";

// NoFiles is the one row that neither loads nor blocks. An unreadable current text falls back to a
// readable backup, but a text that is understood and refused does not: NewerSchema,
// NewerResourceModel and ShipmentOfAnotherProtocol block although GoodBackup is at hand, since
// playing the backup would lead to saving over a record this build cannot carry.
// TruncatedCurrentNewerBackup blocks with the reason that names the backup, because that is the
// copy that was refused. UnfinishedDeletion blocks with two good texts in place: the storage's
// deletion reason outranks both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveServiceLoadTable,
    ::testing::Values(
        LoadCase{"NoFiles", std::nullopt, std::nullopt, false, false, std::nullopt, false, std::nullopt,
                 "[SaveService] No save under 'profile'. Starting a new colony."},
        LoadCase{"CurrentGood", GoodBackup, std::nullopt, true, false, std::nullopt, true, std::nullopt, ""},
        LoadCase{"TruncatedCurrentGoodBackup", GoodBackup.substr(0, 20), GoodBackup, true, false, std::nullopt, true,
                 std::nullopt, "[SaveService] Recovered from the backup. Progress newer than that copy may be lost."},
        LoadCase{"TruncatedCurrentNoBackup", GoodBackup.substr(0, 20), std::nullopt, true, false, std::nullopt, false,
                 Unusable, "[SaveService] Malformed save JSON: "},
        LoadCase{"WhitespaceCurrentNoBackup", std::string(" \n\t "), std::nullopt, true, false, std::nullopt, false,
                 Unusable, UnusableLog.c_str()},
        LoadCase{"JsonNullBoth", std::string("null"), std::string("null"), true, false, std::nullopt, false, Unusable,
                 UnusableLog.c_str()},
        LoadCase{"CurrentUnreadableButPresent", std::nullopt, std::nullopt, true, false, std::nullopt, false, Unusable,
                 UnusableLog.c_str()},
        LoadCase{"OnlyTemporaryFileLeft", std::nullopt, std::nullopt, false, true, std::nullopt, false, Unusable,
                 UnusableLog.c_str()},
        LoadCase{"WrongTypeMemberFallsBackToBackup", SaveOf(26, R"(, "LastSeenTimestamp": "soon")"), GoodBackup, true,
                 false, std::nullopt, true, std::nullopt, "[SaveService] Malformed save JSON: LastSeenTimestamp"},
        LoadCase{"ArrayDocumentNoBackup", std::string("[1, 2]"), std::nullopt, true, false, std::nullopt, false,
                 Unusable, "[SaveService] Malformed save JSON: the save is a JSON"},
        LoadCase{"NewerSchema", SaveOf(27), GoodBackup, true, false, std::nullopt, false,
                 std::string(SaveService::VersionBlockedReason),
                 "[SaveService] Save is schema v27 but this build understands v26. Refusing to load it."},
        LoadCase{
            "NewerResourceModel",
            std::string(R"({"SchemaVersion": 26, "ResourceModelVersion": 80, "Buildings": [{"DefinitionId": "C"}]})"),
            GoodBackup, true, false, std::nullopt, false, std::string(SaveService::VersionBlockedReason),
            "[SaveService] Save is of resource model 80 but this build understands 79. Refusing to load it."},
        LoadCase{"TruncatedCurrentNewerBackup", std::string("{"), SaveOf(30), true, false, std::nullopt, false,
                 std::string(SaveService::BackupVersionBlockedReason), "Refusing to load it."},
        LoadCase{"ShipmentOfAnotherProtocol", BadShipment, GoodBackup, true, false, std::nullopt, false,
                 std::string(ShipmentText), ""},
        LoadCase{"ShipmentBadInBackup", std::string("{\"Schema"), BadShipment, true, false, std::nullopt, false,
                 std::string(ShipmentText), ""},
        LoadCase{"UnfinishedDeletion", GoodBackup, GoodBackup, true, true, std::string(DeletionText), false,
                 std::string(DeletionText), ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// A save that lacks what every save holds is damaged, not old: it is never read as schema or
// resource model 0, and the good backup is used (and kept) instead.
TEST_F(SaveServiceTest, MissingOrWrongRequiredMembersAreDamageAndTheBackupIsUsed) {
  struct Case {
    const char* name;
    std::string current;
    const char* logged;
  };
  // Forty days past the clock, 1770456000. Such a time cannot come from a save made before now,
  // and the two last rows expect it to be reported as damage, not carried into the record.
  const std::string later = std::to_string(Now + 40 * 86'400);
  // Several texts lack Buildings as well, yet the line expected is about the schema or the
  // resource model, so these two are checked before the colony. The value 4294967375 is 2^32 + 79:
  // cut to 32 bits it would read as 79, the current model, and a damaged save would pass as good.
  // It has to be checked before it is narrowed.
  const Case cases[] = {
      {"an empty object", "{}", "'SchemaVersion' is missing"},
      {"no schema", R"({"ResourceModelVersion": 79, "Mail": {}})", "'SchemaVersion' is missing"},
      {"null schema", R"({"SchemaVersion": null, "ResourceModelVersion": 79})", "'SchemaVersion' is null"},
      {"schema as text", R"({"SchemaVersion": "26", "ResourceModelVersion": 79})",
       "'SchemaVersion' holds a JSON string, not a whole number"},
      {"fractional schema", R"({"SchemaVersion": 25.5, "ResourceModelVersion": 79})",
       "'SchemaVersion' holds a JSON decimal, not a whole number"},
      {"negative schema", R"({"SchemaVersion": -1, "ResourceModelVersion": 79})", "'SchemaVersion' is -1"},
      {"no resource model", R"({"SchemaVersion": 26})", "'ResourceModelVersion' is missing"},
      {"null resource model", R"({"SchemaVersion": 26, "ResourceModelVersion": null})",
       "'ResourceModelVersion' is null"},
      {"resource model as an object", R"({"SchemaVersion": 26, "ResourceModelVersion": {}})",
       "'ResourceModelVersion' holds a JSON object, not a whole number"},
      {"negative resource model", R"({"SchemaVersion": 26, "ResourceModelVersion": -1})",
       "'ResourceModelVersion' is -1, which no save holds"},
      {"resource model beyond 32 bits", R"({"SchemaVersion": 26, "ResourceModelVersion": 4294967375})",
       "'ResourceModelVersion' is 4294967375"},
      {"last seen far in the future", SaveOf(26, ", \"LastSeenTimestamp\": " + later), "'LastSeenTimestamp' is "},
      {"production far in the future", SaveOf(26, ", \"LastProductionTimestamp\": " + later),
       "'LastProductionTimestamp' is "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the counters back to 0 along with the texts, so that the count of 1 expected below
    // belongs to this case alone.
    storage = FakeStorage();
    storage.current = c.current;
    storage.backup = GoodBackup;
    log.Clear();
    SaveService service = Service();
    std::optional<GameSaveData> data;
    ASSERT_TRUE(service.TryLoad(data));
    EXPECT_EQ(data->LastSeenTimestamp, 42);
    EXPECT_TRUE(service.LoadedFromBackup());
    // The request to keep the backup comes from the load itself, before any save. Waiting for the
    // first save would leave the good copy unprotected until then.
    EXPECT_EQ(storage.preserveCalls, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("[SaveService] Damaged save: ") + c.logged), 1);
    // A missing schema taken as 0 would send the text through the migrations. The absence of this
    // line shows that the damage was found before they began.
    EXPECT_FALSE(log.Contains("Migrating save"));
    // Without a backup the damaged file blocks saving and stays as it is.
    storage.backup.reset();
    // The same service loads again, now with nothing to fall back to. The record and the flags of
    // the earlier success must not survive: the answer is false and saving is blocked.
    EXPECT_FALSE(service.TryLoad(data));
    EXPECT_EQ(service.LoadBlockedReason(), Unusable);
  }
}

// A readable save of an older resource model, or of an older schema from before the resource
// model was written, loads as it is; the session sets it aside.
TEST_F(SaveServiceTest, OlderResourceModelsAndSchemasStillLoad) {
  // Compare the last row with the damaged saves above: schema 12 without a resource model loads,
  // with the model read as 0, while schema 26 without one is damage. Whether the member is
  // required thus depends on the schema that the text states.
  const std::pair<std::string, int32_t> cases[] = {
      {R"({"SchemaVersion": 26, "ResourceModelVersion": 78, "Buildings": [{"DefinitionId": "CommandCenter"}]})", 78},
      {R"({"SchemaVersion": 26, "ResourceModelVersion": 0, "Buildings": [{"DefinitionId": "CommandCenter"}]})", 0},
      {R"({"SchemaVersion": 26, "ResourceModelVersion": 1, "Buildings": [{"DefinitionId": "CommandCenter"}]})", 1},
      {R"({"SchemaVersion": 12, "Buildings": [{"DefinitionId": "CommandCenter"}]})", 0},
  };
  for (const auto& [text, model] : cases) {
    SCOPED_TRACE(text);
    storage = FakeStorage();
    storage.current = text;
    storage.backup = GoodBackup;
    SaveService service = Service();
    std::optional<GameSaveData> data;
    ASSERT_TRUE(service.TryLoad(data));
    EXPECT_EQ(data->ResourceModelVersion, model);
    EXPECT_FALSE(service.LoadedFromBackup());
    // The text handed back is the one read, character for character, so a caller that sets the
    // save aside keeps the original.
    EXPECT_EQ(service.LoadedJson(), text);
  }
}

// What the writer never writes (a null member, a member twice or in two spellings, a colony
// without buildings) is damage: the backup plays and is kept.
TEST_F(SaveServiceTest, NullRepeatedAndCaseFoldedMembersAndAMissingColonyAreDamage) {
  const std::string cc = R"([{"UniqueId": "cc", "DefinitionId": "CommandCenter"}])";
  // Each of these texts parses as JSON, so the damage lies in what it holds. In the two rows with
  // a second list of buildings the first list is a valid colony and the second is empty: picking
  // either one silently would keep or lose the whole colony by chance, so the text is refused.
  // Names that differ only in case count as the same member, since the record is looked up without
  // regard to case.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"SchemaVersion": 26, "ResourceModelVersion": 79})", "'Buildings' is missing"},
      {SaveOf(26, R"(, "Buildings": null)"), "'Buildings' is null, where every save holds its section"},
      {SaveOf(26, R"(, "Buildings": [])"), "'Buildings' is empty"},
      {SaveOf(26, R"(, "Buildings": {})"), "'Buildings' is not a list"},
      {SaveOf(26, ", \"Buildings\": " + cc + R"(, "Buildings": [])"), "the member 'Buildings' appears more than once"},
      {SaveOf(26, ", \"Buildings\": " + cc + R"(, "buildings": [])"),
       "the members 'Buildings' and 'buildings' differ only in case"},
      {SaveOf(26, R"(, "LastSeenTimestamp": 5, "LastSeenTimestamp": 7)"),
       "the member 'LastSeenTimestamp' appears more than once"},
      {SaveOf(26, R"(, "Diamond": null)"), "'Diamond' is null, where every save holds its section"},
      {SaveOf(26, R"(, "Arsenal": null)"), "'Arsenal' is null, where every save holds its section"},
      {SaveOf(26, R"(, "Progression": null)"), "'Progression' is null"},
      {SaveOf(26, R"(, "LastSeenTimestamp": null)"), "'LastSeenTimestamp' is null, where every save holds a value"},
      {SaveOf(26, R"(, "Flux": null)"), "'Flux' is null, where every save holds its section"},
      {SaveOf(26, R"(, "Quests": null)"), "'Quests' is null, where every save holds its section"},
      // Written only while a repair runs, and never as null.
      {SaveOf(26, R"(, "DefenseRepair": null)"), "'DefenseRepair' is null, which no save this game writes holds"},
  };
  for (const auto& [text, logged] : cases) {
    SCOPED_TRACE(text);
    storage = FakeStorage();
    storage.current = text;
    storage.backup = GoodBackup;
    log.Clear();
    SaveService service = Service();
    std::optional<GameSaveData> data;
    ASSERT_TRUE(service.TryLoad(data));
    EXPECT_TRUE(service.LoadedFromBackup());
    EXPECT_EQ(data->LastSeenTimestamp, 42);
    // Exactly one error per case: the first problem found ends the reading of that text, and the
    // backup adds none of its own.
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("[SaveService] Damaged save: ") + logged), 1) << logged;
    EXPECT_TRUE(service.KeepsBackup());
    // Save asks the storage to keep the backup again, so the request holds for this write even if
    // the one made during the load has been used up.
    service.Save(*data);
    EXPECT_EQ(storage.preserveCalls, 2) << "the recovery and the save itself keep the backup";
  }
}

// A sub-unit level no game writes reads as not built, and the reader is told which one.
TEST_F(SaveServiceTest, NegativeSubUnitLevelsAreRaisedToZeroWithAWarningEach) {
  // The warning names the building by its place in the list and the sub-unit by its own Index. The
  // second building shows the difference: its only sub-unit is first in its list but is reported
  // as sub-unit 4. The lowest 32-bit value is included because negating it would overflow.
  storage.current = SaveOf(26, R"(, "Buildings": [
      {"UniqueId": "w", "DefinitionId": "WaterPump", "SubUnits": [{"Index": 0, "Level": 2}, {"Index": 1, "Level": -3}]},
      {"UniqueId": "m", "DefinitionId": "MetalMine", "SubUnits": [{"Index": 4, "Level": -2147483648}]},
      {"UniqueId": "d", "DefinitionId": "Depot"}])");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  // Raising a level drops nothing: all three buildings stay, the one without sub-units among them.
  ASSERT_EQ(data->Buildings.size(), 3u);
  ASSERT_TRUE(data->Buildings[0].SubUnits && data->Buildings[1].SubUnits);
  EXPECT_EQ((*data->Buildings[0].SubUnits)[0].Level, 2);
  EXPECT_EQ((*data->Buildings[0].SubUnits)[1].Level, 0);
  EXPECT_EQ((*data->Buildings[1].SubUnits)[0].Level, 0);
  for (const char* line : {
           "[SaveService] Buildings entry 0 (building 'WaterPump', id 'w') has sub-unit 1 at level -3; raised to 0.",
           "[SaveService] Buildings entry 1 (building 'MetalMine', id 'm') has sub-unit 4 at level -2147483648; "
           "raised to 0.",
       })
    EXPECT_EQ(log.Count(LogLevel::Warning, line), 1) << line;
  // Two in total, so the sub-unit at level 2 is left alone and makes no noise.
  EXPECT_EQ(log.Count(LogLevel::Warning, "has sub-unit"), 2);
}

// A damaged stock key in the quest journal costs only that entry, never the save; the section,
// committee record included, is written back as read.
TEST_F(SaveServiceTest, AQuestSectionWithADamagedKeyLoadsWithoutIt) {
  // The key 'five' cannot become a number and is dropped with its amount, while '5' beside it
  // keeps its 3. The colony is passed in by hand, and SaveOf sees the name and adds no second one.
  storage.current = SaveOf(26, std::string(ColonyMembers) + R"(, "Quests": {"Journal": {"Initialized": true,
      "Speedups": {"five": 2, "5": 3}, "Days": {"20454": {"Day": 20454, "Counters": {"hunt": 2.0}}}},
      "Committee": {"Tokens": 40, "Zeta": 1.50}})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  ASSERT_TRUE(data->Quests.has_value());
  EXPECT_EQ(data->Quests->Journal.Speedups, (std::map<int32_t, int32_t>{{5, 3}}));
  EXPECT_EQ(data->Quests->Journal.Days.at(20454).Counters.at("hunt"), 2.0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "holds the key 'five'"), 1);
  service.Save(*data);
  // The 1.50 is the point of this check. Had the committee record passed through a floating-point
  // number it would come back as 1.5; its digits and the order of its members must be those that
  // were read.
  EXPECT_NE(storage.written.find(R"("Committee": {
      "Tokens": 40,
      "Zeta": 1.50
    })"),
            std::string::npos)
      << storage.written;
}

// A text that no load could take back is never written over one that can be.
TEST_F(SaveServiceTest, ASaveAboveTheReadLimitIsRefusedAndNothingIsWritten) {
  SaveService service = Service();
  GameSaveData data;
  // Unknown members are written back with the record, so 4000 characters of padding are enough to
  // push the text past the limit of 2000 set next.
  data.ExtraMembers.Set("Padding", Value(std::string(4000, 'x')));
  Engine::FileSystem::SetMaxReadBytes(2000);
  try {
    service.Save(data);
    ADD_FAILURE() << "saved";
  } catch (const SaveRefusedException& refused) {
    EXPECT_STREQ(refused.what(), SaveService::TooLargeReason);
  }
  // Passing 0 lifts the lowered limit. The save of the same record further down goes through only
  // because of this.
  Engine::FileSystem::SetMaxReadBytes(0);
  EXPECT_EQ(storage.writes, 0);
  // The error appears once and the write count stays at 0, so the size is measured on the finished
  // text before the storage is called.
  EXPECT_EQ(log.Count(LogLevel::Error, "[SaveService] The save would be "), 1);
  service.Save(data);  // only that save failed
  EXPECT_EQ(storage.writes, 1);
}

// A save within the read limit whose bulk sits in a section the game knows would still take
// many times the limit once read: it counts as damaged, and the backup is what loads.
TEST_F(SaveServiceTest, ASaveThatWouldOutgrowItsMemoryBoundIsDamageAndTheBackupLoads) {
  // The error expected below names 2560 bytes, which is five eighths of this limit: 4096 * 5 / 8 =
  // 2560.
  constexpr std::size_t Limit = 4096;
  // Grows one list inside a valid save until the text is just short of the limit. SaveOf ends the
  // text with the brace of the document, so everything is inserted one character before the end,
  // and the brackets in close are added last. Until then the text is not valid JSON.
  const auto bulk = [&](const char* open, const char* unit, const char* close) {
    std::string save = SaveOf(26, std::string(", ") + open);
    // The 64 characters held back leave room for one more element and the closing brackets, so the
    // finished text stays within the limit. A comma goes before each element but the first, which
    // is recognised by the open bracket right before the final brace.
    while (save.size() + 64 < Limit)
      save.insert(save.size() - 1, std::string(save[save.size() - 2] == '[' ? "" : ",") + unit);
    save.insert(save.size() - 1, close);
    return save;
  };
  // The elements are tiny in the text, two or three characters each, but each becomes a value of
  // its own in memory. That is what makes a text of 4 KB exceed a bound of 2.5 KB.
  const struct {
    const char* section;
    std::string current;
  } cases[] = {
      {"Research", bulk(R"("Research": {"Bulk": [)", "[1]", "]}")},
      {"Buildings", bulk(R"("Buildings": [)", "{}", "]")},
      {"Mail", bulk(R"("Mail": {"Messages": [)", R"("a")", "]}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    ASSERT_LE(c.current.size(), Limit);
    // Parsed while no lowered limit is set, which shows that the text is well formed. A failure
    // under the limit is then due to its size in memory and not to a slip in the builder above.
    ASSERT_TRUE(Engine::Json::Parse(c.current).ok);
    storage = FakeStorage();
    storage.current = c.current;
    storage.backup = GoodBackup;
    log.Clear();
    Engine::FileSystem::SetMaxReadBytes(Limit);
    SaveService service = Service();
    std::optional<GameSaveData> data;
    // The result is kept in a variable so that the limit can be lifted before it is asserted.
    // ASSERT_TRUE returns from the test on failure, and a limit left at 4096 would then make later
    // tests fail for no reason of their own.
    const bool loaded = service.TryLoad(data);
    Engine::FileSystem::SetMaxReadBytes(0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(data->LastSeenTimestamp, 42);
    EXPECT_EQ(service.LoadedJson(), GoodBackup);
    EXPECT_EQ(storage.preserveCalls, 1);
    EXPECT_EQ(storage.writes, 0);
    // The fragment stops before the column number, because the place where the bound is reached
    // differs from section to section.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "[SaveService] Damaged save: The document would take more than 2560 bytes "
                        "of memory at line 1, column "),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Recovered from the backup"), 1);
  }
}

// The bound holds the records read from a save too, at their own size: a mail message takes
// over a kilobyte however few members its object gives, and a signal some hundreds of bytes, so
// a mailbox or a network that parses within the bound may still not be read within it, and is
// damage.
TEST_F(SaveServiceTest, ASaveWhoseRecordsWouldOutgrowTheMemoryBoundIsDamageAndTheBackupLoads) {
  // Sixty-four KB is 65536 bytes, and 65536 * 5 / 8 = 40960 is the bound that the error below
  // names.
  constexpr std::size_t Limit = 64 << 10;  // a bound of 40 KB
  // Each kind of record has one row under the bound and one over it. Sixty messages of more than a
  // kilobyte each need over 60 KB against the 40 KB allowed and must fail, while twenty must load.
  // The rows that load keep the bound from being made so tight that ordinary saves are refused.
  const struct {
    bool mail;
    int messages;
    bool loads;
  } cases[] = {{true, 20, true}, {true, 60, false}, {false, 30, true}, {false, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.mail ? "mail " : "signals ") << c.messages);
    std::string messages;
    // The ids count from 1 and stay distinct, so none is lost as a duplicate and the number of
    // records read can be compared with the number written. A mail id is a plain number, a signal
    // id is text such as local:signal:1.
    for (int i = 1; i <= c.messages; ++i)
      messages += (i > 1 ? "," : "") + std::string(c.mail ? R"({"Id":)" : R"({"Id":"local:signal:)") +
                  std::to_string(i) + (c.mail ? "}" : "\"}");
    const std::string section = c.mail ? R"("Mail": {"Messages": [)" + messages + "]}"
                                       : R"("Exploration": {"Network": {"Missions": [)" + messages + "]}}";
    const std::string save = SaveOf(26, R"(, "LastSeenTimestamp": 7, )" + section);
    storage = FakeStorage();
    storage.current = save;
    storage.backup = GoodBackup;
    log.Clear();
    Engine::FileSystem::SetMaxReadBytes(Limit);
    // Parses with the options of the save record under the lowered limit, as opposed to a plain
    // parse. When this succeeds and the load still falls back, the records themselves were what
    // did not fit.
    const bool parses = Engine::Json::Parse(save, GameSaveData::ParseOptions()).ok;
    SaveService service = Service();
    std::optional<GameSaveData> data;
    const bool loaded = service.TryLoad(data);
    Engine::FileSystem::SetMaxReadBytes(0);
    ASSERT_TRUE(parses) << "the document itself fits the bound";
    ASSERT_TRUE(loaded);
    // A current text that loads gives the marker 7, the backup gives 42. Both kinds of row end in
    // a successful load, so the marker is what tells them apart.
    if (c.loads) {
      EXPECT_EQ(data->LastSeenTimestamp, 7);
      EXPECT_EQ(c.mail ? data->Mail.Messages.size() : data->Exploration.Network.Missions.size(),
                static_cast<std::size_t>(c.messages));
      EXPECT_FALSE(log.Contains("Damaged save"));
    } else {
      EXPECT_EQ(data->LastSeenTimestamp, 42);
      EXPECT_EQ(log.Count(LogLevel::Error,
                          "[SaveService] Damaged save: its records would take more than 40960 bytes of memory"),
                1);
      EXPECT_EQ(log.Count(LogLevel::Warning, "Recovered from the backup"), 1);
    }
  }
}

// The bound leaves room: a save the game writes, of an eighth of the read limit, loads.
TEST_F(SaveServiceTest, ASaveOfAnEighthOfTheReadLimitLoadsUnderItsMemoryBound) {
  GameSaveData data;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  // Forty buildings over two rows of twenty cells, so that no two share a cell: number 25, for
  // example, stands at column 5 of row 1.
  for (int i = 0; i < 40; ++i) {
    BuildingSaveData building;
    building.UniqueId = "b-" + std::to_string(i);
    building.DefinitionId = "Depot";
    building.Level = i;
    building.SlotPosition = GridCell{i % 20, i / 20};
    data.Buildings.push_back(building);
  }
  for (int i = 0; i < 60; ++i) {
    MailMessageSaveData message;
    message.Id = i + 1;
    message.Kind = MailKind::BattleReport;
    message.Timestamp = 1767000000;
    // The battle report makes the message larger both in the text and in memory, so the save
    // resembles one from real play more than a list of bare ids would.
    message.Battle.emplace().PlayerGroups.push_back(BattleGroupSaveData{"Corvette", 2, 20, 15, 3, 2});
    data.Mail.Messages.push_back(message);
  }
  // One above the highest id in use, 60, as the mailbox expects its next id to be free.
  data.Mail.NextId = 61;
  SaveService service = Service();
  service.Save(data);
  // With the bound at five eighths of the limit, eight times the text leaves 8 * 5 / 8 = 5 bytes
  // of memory for each byte of text. A record type that grows far beyond that ratio makes this
  // test fail.
  const std::size_t limit = storage.written.size() * 8;
  storage.current = storage.written;
  Engine::FileSystem::SetMaxReadBytes(limit);
  std::optional<GameSaveData> loaded;
  const bool ok = service.TryLoad(loaded);
  Engine::FileSystem::SetMaxReadBytes(0);
  ASSERT_TRUE(ok) << storage.written.size() << " bytes of save";
  EXPECT_EQ(loaded->Buildings.size(), 40u);
  // A load alone would not prove enough: a fallback counts as a success too, and a text judged
  // damaged would show in the log.
  EXPECT_FALSE(log.Contains("Damaged save"));
}

// Shows the whole of a recovery at once: the record, the text and the single warning all belong to
// the backup, and the storage is asked once to keep it.
TEST_F(SaveServiceTest, BackupRecoveryAsksTheStorageToKeepTheBackup) {
  storage.current = "{\"Sch";
  storage.backup = GoodBackup;
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  EXPECT_EQ(data->LastSeenTimestamp, 42);
  EXPECT_EQ(service.LoadedJson(), GoodBackup);
  EXPECT_EQ(storage.preserveCalls, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Recovered from the backup"), 1);
}

// The two errors differ in what they say about the files. A full disk says nothing about their
// content, so a later save may try again. A conflict means that they are not what this session
// believes them to be, and writing again could destroy them.
TEST_F(SaveServiceTest, ConflictWhileWritingBlocksEveryLaterSaveButOtherErrorsDoNot) {
  SaveService service = Service();
  GameSaveData data;
  storage.onWrite = [] { throw SaveIoException("disk full", 28); };
  EXPECT_THROW(service.Save(data), SaveIoException);
  EXPECT_FALSE(service.LoadBlockedReason().has_value());

  storage.onWrite = [] { throw SaveDeletionPendingException(); };
  EXPECT_THROW(service.Save(data), SaveDeletionPendingException);
  // The message of the conflict becomes the reason, so the player reads what really happened and
  // not a general text.
  EXPECT_EQ(service.LoadBlockedReason(), std::string(DeletionText));

  // The storage would now accept a write. The refusal that follows comes from the reason kept by
  // the service, not from a second failure.
  storage.onWrite = nullptr;
  EXPECT_THROW(service.Save(data), SaveRefusedException);
  EXPECT_EQ(storage.writes, 0);
}

TEST_F(SaveServiceTest, SaveRefusesAShipmentSectionThisBuildCannotCarry) {
  SaveService service = Service();
  GameSaveData data;
  // The protocol itself is accepted here; the negative floor is what makes the section one that
  // cannot be carried. The check thus looks at the values and not just at the protocol number.
  data.Shipment207 = Engine::Json::Parse(R"({"Protocol": 1, "OverflowFloor": {"Metal": -1}})").Value;
  try {
    service.Save(data);
    ADD_FAILURE() << "saved";
  } catch (const SaveRefusedException& refused) {
    EXPECT_STREQ(refused.what(), ShipmentText);
  }
  EXPECT_EQ(storage.writes, 0);
  // The fault lies in this record and not in the files, so a later save of a sound record must
  // still be possible.
  EXPECT_FALSE(service.LoadBlockedReason().has_value());  // only that save fails
}

// Save changes the record it is given: the outdated schema 3 becomes 26 in the caller's copy too,
// so that it agrees with the text written. The resource model is not stamped, which is why the
// test sets it.
TEST_F(SaveServiceTest, SaveStampsTheVersionAndTimeAndLeavesOutThePvpEconomy) {
  SaveService service = Service();
  GameSaveData data;
  data.SchemaVersion = 3;
  data.ResourceModelVersion = 79;
  data.ColonyPvpEconomy = ColonyPvpEconomy::Capture(Now, 10, 1, {}, nullptr, nullptr);
  service.Save(data);
  EXPECT_EQ(data.SchemaVersion, 26);
  EXPECT_EQ(data.LastSaveTimestamp, Now);
  const Value written = Engine::Json::Parse(storage.written).Value;
  EXPECT_EQ(written.Find("SchemaVersion")->AsInt64(), 26);
  EXPECT_EQ(written.Find("ResourceModelVersion")->AsInt64(), 79);
  EXPECT_EQ(written.Find("LastSaveTimestamp")->AsInt64(), Now);
  // The section is left out entirely. Written as null instead, it would be present in the document
  // and Find would return a value.
  EXPECT_EQ(written.Find("ColonyPvpEconomy"), nullptr);
  EXPECT_NE(storage.written.find("\n  "), std::string::npos);  // indented
}

// The text is written from a document the raw sections are lent to: byte for byte what the
// copied document gives, and the record keeps every section, the PvP economy left out of the
// file included.
TEST_F(SaveServiceTest, TheWrittenTextIsTheCopiedDocumentsAndTheRecordIsKept) {
  // The values are picked so that a detour through another type would show. 12345678901234567890
  // is above the largest signed 64-bit number and cannot be held exactly by a double, and 2.50
  // would lose its last digit.
  GameSaveData data;
  data.ResourceModelVersion = 79;
  data.Resources.Amounts["Metal"] = 12.5;
  BuildingSaveData building;
  building.UniqueId = "b-1";
  building.DefinitionId = "MetalMine";
  building.Level = 3;
  building.SetSubUnits(std::vector<SubUnitSaveData>{SubUnitSaveData{0, 2}});
  data.Buildings.push_back(building);
  data.Dssa.HighestClearedStage = 7;
  // 125050 with three decimals is 125.050, and the final zero must survive both in the text and in
  // the record.
  data.Dssa.LegacyXpDebt208 = Engine::Decimal::FromScaled(125050, 3);
  data.WorldMap = Engine::Json::Parse(R"({"Cells": [{"Packed": 12345678901234567890, "Depleted": 0.75}]})").Value;
  data.ColonyPvpEconomy.emplace().CapturedAt = 1767000000;
  data.Quests.reset();
  data.ExtraMembers.Set("FutureSection", Engine::Json::Parse(R"({"b": 1, "a": [null, 2.50]})").Value);
  SaveService service = Service();
  service.Save(data);

  // Builds the expected text the plain way: convert the whole record to a document, take out the
  // PvP economy, then write it indented. It is made after the save, so it also relies on the save
  // having given back all it borrowed.
  Value copied = data.ToJson(Engine::Json::Profile::Save);
  copied.AsObject().Remove("ColonyPvpEconomy");
  EXPECT_EQ(storage.written, Engine::Json::WriteIndented(copied));
  EXPECT_EQ(storage.written.find("ColonyPvpEconomy"), std::string::npos);
  ASSERT_TRUE(data.ColonyPvpEconomy.has_value());
  // A section moved into the document and not returned would be empty here. The raw world map and
  // the decimal are checked for the same reason, as losing them would go unnoticed until the next
  // save wrote them out empty.
  EXPECT_EQ(data.ColonyPvpEconomy->CapturedAt, 1767000000);
  EXPECT_EQ(data.Dssa.HighestClearedStage, 7);
  EXPECT_EQ(data.Dssa.LegacyXpDebt208.ToString(), "125.050");
  EXPECT_EQ(Engine::Json::WriteCompact(data.WorldMap),
            R"({"Cells":[{"Packed":12345678901234567890,"Depleted":0.75}]})");
  // A section that was not set must not be created by saving either, or the second text would gain
  // a member that the first did not have.
  EXPECT_FALSE(data.Quests.has_value());
  // A second save of the kept record writes the same text again.
  const std::string first = storage.written;
  // The clock stands still, so LastSaveTimestamp is the same in both texts and they can be
  // compared byte for byte.
  service.Save(data);
  EXPECT_EQ(storage.written, first);
}

TEST_F(SaveServiceTest, DeletionThatLeavesFilesBehindBlocksTheSession) {
  storage.current = GoodBackup;
  // The deletion itself raises no error, but something is left afterwards. The service finds out
  // only by asking the storage again once Delete has returned.
  storage.onDelete = [this] { storage.recoveryFiles = true; };
  SaveService service = Service();
  try {
    service.DeleteSave();
    ADD_FAILURE() << "deleted";
  } catch (const SaveIoException& error) {
    EXPECT_STREQ(error.what(), SaveService::DeleteNotVerifiedMessage);
  }
  // The exception and the reason carry different texts: the first tells what could not be
  // confirmed, the second why saving has stopped for this session.
  EXPECT_EQ(service.LoadBlockedReason(), std::string(SaveService::DeleteFailedReason));

  // While the failure stands nothing is loaded, and the storage is not even asked.
  const int readsBefore = storage.reads;
  std::optional<GameSaveData> data;
  // The failure of the deletion is remembered separately from the files. Loading them now could
  // bring back a profile that the player has asked to remove.
  EXPECT_FALSE(service.TryLoad(data));
  EXPECT_EQ(storage.reads, readsBefore);
  GameSaveData fresh;
  EXPECT_THROW(service.Save(fresh), SaveRefusedException);

  // A later deletion that completes lifts the block.
  storage.recoveryFiles = false;
  storage.onDelete = nullptr;
  // Running the deletion again is the way out of this state: once nothing is left, the remembered
  // failure and the reason go together and a new colony can be saved.
  service.DeleteSave();
  EXPECT_FALSE(service.LoadBlockedReason().has_value());
  service.Save(fresh);
  EXPECT_EQ(storage.writes, 1);
}

// A reason that was there first explains the state of the files better than the failed deletion
// does, so it is not replaced by DeleteFailedReason. The storage's own exception still reaches the
// caller unchanged.
TEST_F(SaveServiceTest, DeletionErrorKeepsAnEarlierReason) {
  SaveService service = Service();
  service.SetLoadBlockedReason(std::string("earlier"));
  storage.onDelete = [] { throw SaveConflictException(); };
  EXPECT_THROW(service.DeleteSave(), SaveConflictException);
  EXPECT_EQ(service.LoadBlockedReason(), std::string("earlier"));
  std::optional<GameSaveData> data;
  EXPECT_FALSE(service.TryLoad(data));
}

TEST_F(SaveServiceTest, PreparedRecordHasEverySectionFilledAndTheLedgerPrunedToToday) {
  // 1767000000 / 86400 = 20451. Of the three ledger entries below, the first is of this day and
  // stays, the second is of day 20450 and goes, and the third is of this day but names no defender
  // and goes as well.
  const int64_t today = Now / 86'400;
  storage.current = SaveOf(26, R"(,
    "Debris": {"NextId": 4},
    "Defense": {"BarrierCurrentHealth": 10.5},
    "Captains": {"Owned": [{"CaptainId": "c1", "Rank": 0}, {"CaptainId": "c2", "Rank": 3}]},
    "PlunderLedger": {"Entries": [
      {"AttackerOwnerId": "a", "DefenderOwnerId": "d", "DayKey": )" +
                                   std::to_string(today) + R"(, "SuccessfulPlunders": 2},
      {"AttackerOwnerId": "a", "DefenderOwnerId": "d", "DayKey": )" +
                                   std::to_string(today - 1) + R"(},
      {"AttackerOwnerId": "a", "DayKey": )" +
                                   std::to_string(today) + R"(}
    ]})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  EXPECT_TRUE(data->ProductionBuffer.has_value());
  EXPECT_TRUE(data->PrologueSupport.has_value());
  EXPECT_TRUE(data->Diamond.has_value());
  // A section that is present in part keeps what it holds, here the next id of 4, and the rest
  // takes its defaults. Filling in must not replace the section as a whole.
  EXPECT_EQ(data->Debris, (DebrisSaveData{.Fields = {}, .NextId = 4}));
  EXPECT_TRUE(data->Mail.Messages.empty());
  EXPECT_EQ(data->Mail.NextId, 1);
  EXPECT_EQ(data->Garrison, GarrisonSaveData{});
  ColonyDefenseSaveData defense;
  defense.BarrierCurrentHealth = 10.5;
  EXPECT_EQ(data->Defense, defense);
  EXPECT_EQ(data->Shield, ShieldSaveData{});
  EXPECT_EQ(data->Recovery, RecoveryProtectionSaveData{});
  // Yesterday's entry may go because the ledger counts per day; kept, it would add to the section
  // with every day played.
  ASSERT_EQ(data->PlunderLedger.Entries.size(), 1u);
  EXPECT_EQ(data->PlunderLedger.Entries[0]->SuccessfulPlunders, 2);
  EXPECT_FALSE(data->DefenseRepair.has_value());
  ASSERT_EQ(data->Captains.Owned.size(), 2u);
  // Rank 0 is raised to 1, the first rank, while rank 3 stays, so the repair sets a floor and does
  // not reset the rank.
  EXPECT_EQ(data->Captains.Owned[0].Rank, 1);
  EXPECT_EQ(data->Captains.Owned[1].Rank, 3);
  EXPECT_EQ(data->Captains.GrowthVersion, 1);
  // Owners create their own defaults for these.
  EXPECT_FALSE(data->Arsenal.has_value());
  EXPECT_TRUE(data->Shipment207.IsNull());
  EXPECT_FALSE(data->Flux.has_value());
}

// The growth version has a floor of 1, whether it is missing, null or 0, but a higher one such as
// 3 is kept. An Owned list that is null reads as an empty one, so code after the load can walk it
// without a check.
TEST_F(SaveServiceTest, CaptainLoadRulesRunOnTheTypedRoster) {
  struct Case {
    const char* name;
    std::string captains;
    std::size_t owned;
    int32_t firstRank;
    int32_t growthVersion;
  };
  const Case cases[] = {
      {"no section", "", 0, 0, 1},
      {"no owned captains", R"(, "Captains": {"GrowthVersion": 3})", 0, 0, 3},
      {"null owned captains and growth", R"(, "Captains": {"Owned": null, "GrowthVersion": null})", 0, 0, 1},
      {"rank below the first", R"(, "Captains": {"Owned": [{"CaptainId": "a", "Rank": -2}], "GrowthVersion": 0})", 1, 1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage.current = SaveOf(26, c.captains);
    SaveService service = Service();
    std::optional<GameSaveData> data;
    ASSERT_TRUE(service.TryLoad(data));
    ASSERT_EQ(data->Captains.Owned.size(), c.owned);
    // Rows without captains give 0 as a placeholder rank; reading the first element of an empty
    // list would be undefined behaviour.
    if (c.owned > 0) {
      EXPECT_EQ(data->Captains.Owned[0].Rank, c.firstRank);
    }
    EXPECT_EQ(data->Captains.GrowthVersion, c.growthVersion);
  }
}

// Mail and items are lists of independent things, so one bad element is dropped and the rest is
// kept. Of the five messages the first and the fourth remain. Of the five item lines the null, the
// one with an empty id and the second 'a' go.
TEST_F(SaveServiceTest, ADamagedMessageOrItemCostsOnlyItself) {
  storage.current = SaveOf(26, R"(,
    "Mail": {"Messages": [{"Id": 1}, null, {"Id": 2, "Battle": {"Outcome": "Sideways"}}, {"Id": 3, "Kind": "Reward"},
                          {"Id": "four"}], "NextId": 9},
    "Arsenal": {"Items": [{"Id": "a"}, null, {"Id": ""}, {"Id": "a", "Level": 7}, {"Id": "b", "Level": 0}],
                "Craft": {"IsActive": false}})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  ASSERT_EQ(data->Mail.Messages.size(), 2u);
  EXPECT_EQ(data->Mail.Messages[0].Id, 1);
  EXPECT_EQ(data->Mail.Messages[1].Id, 3);
  // The warnings count positions in the list as saved, dropped elements included. Message 3 ends
  // up at index 1 of the record, but it was at index 3 in the text.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Mail.Messages[1] is null"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Mail.Messages[2].Battle.Outcome"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Mail.Messages[4].Id"), 1);

  ASSERT_TRUE(data->Arsenal.has_value());
  ASSERT_EQ(data->Arsenal->Items.size(), 2u);
  EXPECT_EQ(data->Arsenal->Items[0].Id, "a");
  // The first 'a' wins although the later one is of level 7: it names no level and gets 1, as does
  // 'b', whose level of 0 is below the lowest an item can have.
  EXPECT_EQ(data->Arsenal->Items[0].Level, 1);
  EXPECT_EQ(data->Arsenal->Items[1].Id, "b");
  EXPECT_EQ(data->Arsenal->Items[1].Level, 1);
  // A craft that is not active is no craft, so the record holds none and later code need not look
  // at the flag.
  EXPECT_FALSE(data->Arsenal->Craft.has_value());
}

// Stage 12 lies far above the highest unlocked stage of 3, so the run is dropped rather than
// trimmed to fit. The unlocked stage is kept, since the progress does not depend on the run.
TEST_F(SaveServiceTest, AnExplorationRunNoStageCouldHaveLaunchedIsDropped) {
  storage.current = SaveOf(26, R"(,
    "Exploration": {"HighestUnlockedStage": 3, "Active": {"UnitId": "Scout", "Stage": 12, "Efficiency": 1.5}})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  EXPECT_FALSE(data->Exploration.Active.has_value());
  EXPECT_EQ(data->Exploration.HighestUnlockedStage, 3);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                      "[ExplorationManager] Saved run has no payable shape (stage 12, efficiency 1.5). Dropping it."),
            1);
}

// A signal no rule knows costs only itself: the save loads with the others.
TEST_F(SaveServiceTest, AnExplorationSignalOfAnUnknownKindIsDroppedAndTheSaveLoads) {
  storage.current = SaveOf(26, R"(,
    "Exploration": {"Network": {"Sequence": 2, "Missions": [{"Id": "local:signal:1", "Kind": "Gamma"},
      {"Id": "local:signal:7", "Kind": "Deep", "Phase": "Returning"}, null]}})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  const SignalNetworkSave& network = data->Exploration.Network;
  ASSERT_EQ(network.Missions.size(), 1u);
  // Three entries go in and one remains: the kind Gamma is unknown and the last entry is null.
  EXPECT_EQ(network.Missions[0].Id, "local:signal:7");
  EXPECT_EQ(network.Missions[0].Phase, SignalPhase::Returning);
  // The saved sequence of 2 lies below the 7 in the id of the kept signal and is raised to it.
  // Left at 2, numbers handed out later would run into an id that is already taken.
  EXPECT_EQ(network.Sequence, 7);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Network.Missions[0].Kind"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] Exploration.Network.Missions[2] is null"), 1);
}

// A typed section that does not fit its record is damage: the good backup is used, and
// without one saving is blocked.
TEST_F(SaveServiceTest, ADamagedDefenceOrSettlementSectionMakesTheSaveUnusable) {
  const struct {
    const char* section;
    const char* logged;
  } cases[] = {
      {R"("Shield": {"ExpiresAt": "tomorrow"})", "Shield.ExpiresAt"},
      {R"("Shield": [])", "Shield"},
      {R"("DefenseRepair": {"Target": "Gate"})", "DefenseRepair.Target"},
      {R"("Defense": {"TowerCurrentHealth": {"0": 5}})", "Defense.TowerCurrentHealth"},
      {R"("Debris": {"Fields": [{"Id": 1.5}]})", "Debris.Fields[0].Id"},
      {R"("PlunderLedger": {"Entries": [3]})", "PlunderLedger.Entries[0]"},
      {R"("Settlements": {"SettlementId": "col_1"})", "Settlements"},
      {R"("Logistics": {"Shipments": [{"Leg": "Outbound"}]})", "Logistics.Shipments[0].Leg"},
      {R"("Colonisation": {"Reports": [{"Outcome": "Lost"}]})", "Colonisation.Reports[0].Outcome"},
      {R"("Alliance": {"Rank": 3000000000})", "Alliance.Rank"},
      {R"("Assaults": {"Pending": null, "SettledTo": true})", "Assaults.SettledTo"},
  };
  // Each section is tried twice, with and without a backup, because the damage is the same and the
  // outcome is not. The error must appear once in both runs: the good backup adds no error of its
  // own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    for (const bool withBackup : {true, false}) {
      storage = FakeStorage();
      storage.current = SaveOf(26, std::string(", ") + c.section);
      if (withBackup) storage.backup = GoodBackup;
      log.Clear();
      SaveService service = Service();
      std::optional<GameSaveData> data;
      EXPECT_EQ(service.TryLoad(data), withBackup);
      // The fragment holds the path of the member, down to the index in a list, so a damaged save
      // can be traced to one value. Alliance.Rank is there for its range: 3000000000 is a whole
      // number but above the 32-bit maximum of 2147483647.
      EXPECT_EQ(log.Count(LogLevel::Error, std::string("[SaveService] Malformed save JSON: ") + c.logged), 1);
      if (withBackup) {
        EXPECT_TRUE(service.LoadedFromBackup());
        EXPECT_EQ(data->LastSeenTimestamp, 42);
      } else {
        EXPECT_EQ(service.LoadBlockedReason(), Unusable);
      }
    }
  }
}

// The sections as the previous build kept them, trees patched by the save service, load into
// the records unchanged and are written back the same.
TEST_F(SaveServiceTest, APreviousBuildsSectionsLoadUnchanged) {
  // The ledger needs today's key. An entry of another day would be pruned on loading, and the
  // section could not come back as it went in.
  const int64_t today = Now / 86'400;
  const std::string ledger = R"({"Entries":[{"AttackerOwnerId":"a","DefenderOwnerId":"d","DayKey":)" +
                             std::to_string(today) + R"(,"SuccessfulPlunders":2}]})";
  // The texts are in the exact form of the compact writer, with its member order and with decimals
  // such as -1.0, because they are compared as strings. Reordering the fields of one of these
  // records breaks the comparison even when no value changes.
  const std::pair<const char*, std::string> sections[] = {
      {"Shield", R"({"ExpiresAt":1767003600,"CooldownUntil":1767090000,"NewPlayerProtectionUntil":0})"},
      {"Recovery", R"({"ProtectedUntil":1767000100})"},
      {"PlunderLedger", ledger},
      {"Defense",
       R"({"CommandCentreCurrentHealth":-1.0,"BarrierCurrentHealth":10.5,"TowerCurrentHealth":[-1.0,2.0,-1.0,-1.0]})"},
      {"DefenseRepair",
       R"({"Target":"Tower","TowerIndex":1,"RepairAmountHealth":200.0,"StartedAt":1766999000,"CompletesAt":1767002600,)"
       R"("Cost":[{"ResourceId":"Metal","Amount":150.0}],"EnergyCommitment":-1.0,"EnergyStalled":false,"IsActive":true})"},
      {"Garrison", R"({"Entries":[{"UnitId":"Scout","Tier":2,"Count":8}],"AssignedCaptainIds":["c1"]})"},
      {"Debris", R"({"Fields":[{"Id":2,"Packed":1005,"SpawnedAt":1766990000,"ExpiresAt":1767009000,"RemainingMetal":5,)"
                 R"("RemainingIonex":0,"RemainingCrystal":0}],"NextId":3})"},
  };
  std::string extra;
  for (const auto& [name, text] : sections) extra += std::string(", \"") + name + "\": " + text;
  storage.current = SaveOf(26, extra);
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  // Needed for the comparison to mean anything: after a fallback the save below would write the
  // sections of another text.
  ASSERT_FALSE(service.LoadedFromBackup());
  service.Save(*data);
  const Value written = Engine::Json::Parse(storage.written).Value;
  for (const auto& [name, text] : sections) {
    SCOPED_TRACE(name);
    ASSERT_NE(written.Find(name), nullptr);
    EXPECT_EQ(Engine::Json::WriteCompact(*written.Find(name)), text);
  }
}

TEST_F(SaveServiceTest, FleetIsRebuiltIntoFiveCleanSlots) {
  // With at least one unit known, lines for others can be judged. Ghost is left out on purpose and
  // must vanish from every part of the fleet.
  database.AddUnit(Unit("Scout"));
  database.AddUnit(Unit("Hauler"));
  storage.current = SaveOf(26, R"(, "Fleet": {
    "Inventory": [
      {"UnitId": "Scout", "Tier": 0, "ReadyCount": 2},
      {"UnitId": "Scout", "Tier": 12, "ReadyCount": 1},
      {"UnitId": "Ghost", "ReadyCount": 1},
      {"UnitId": "Hauler", "ReadyCount": -1, "DamagedCount": 2},
      {"UnitId": ""}, null],
    "ActiveFleet": {"Entries": [{"UnitId": "Scout", "Count": -2}, {"UnitId": "Hauler", "Count": 3, "Tier": 11}]},
    "Templates": [{"Name": "t", "Entries": [{"UnitId": "Ghost", "Count": 1}]}],
    "UnlockedTiers": [{"UnitId": "Scout", "HighestTier": 40}, {"UnitId": "Ghost", "HighestTier": 2}],
    "Slots": [
      {"SlotIndex": 0, "State": "Outbound", "AssignedCaptainId": "cap", "Entries": [{"UnitId": "Scout", "HealthyCount": 3}],
       "Travel": {"ArrivesAt": 10}},
      null,
      {"SlotIndex": 0, "State": "Allocated"},
      {"SlotIndex": 3, "State": "Outbound", "AssignedCaptainId": "cap", "Cargo": {"Metal": 5},
       "Entries": [{"UnitId": "Scout", "HealthyCount": 0, "DamagedCount": 0},
                   {"UnitId": "Hauler", "HealthyCount": -1, "DamagedCount": 4}]},
      {"SlotIndex": 7},
      {"SlotIndex": 2, "State": "Returning"}
    ]})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  const FleetSaveData& fleet = data->Fleet;

  // Two of the six lines remain. Ghost, the Hauler line with -1 ready, the empty id and the null
  // go. The tiers of the two Scout lines are pulled into the range 1 to 10: 0 becomes 1 and 12
  // becomes 10.
  ASSERT_EQ(fleet.Inventory.size(), 2u);
  EXPECT_EQ(fleet.Inventory[0].Tier, 1);
  EXPECT_EQ(fleet.Inventory[1].Tier, 10);
  ASSERT_EQ(fleet.ActiveFleet.Entries.size(), 1u);
  EXPECT_EQ(fleet.ActiveFleet.Entries[0].Tier, 10);
  // The template loses its only line but stays, name included: the player made it and can fill it
  // again.
  ASSERT_EQ(fleet.Templates.size(), 1u);
  EXPECT_TRUE(fleet.Templates[0].Entries.empty());
  ASSERT_EQ(fleet.UnlockedTiers.size(), 1u);
  EXPECT_EQ(fleet.UnlockedTiers[0].HighestTier, 10);

  // The saved list has six entries, out of order, with a null, a duplicate and an index outside
  // the range. The result always holds five slots in which position and SlotIndex agree, so later
  // code may index by slot number.
  ASSERT_EQ(fleet.Slots.size(), 5u);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(fleet.Slots[static_cast<std::size_t>(i)].SlotIndex, i);
  // Slots 0 and 3 both claim the captain 'cap'. Slot 0 keeps the assignment and slot 3 loses it,
  // since a captain can lead one fleet at a time.
  EXPECT_EQ(fleet.Slots[0].AssignedCaptainId, std::optional<std::string>("cap"));
  EXPECT_EQ(fleet.Slots[0].State, FleetSlotState::Outbound);
  EXPECT_FALSE(fleet.Slots[3].AssignedCaptainId.has_value());
  EXPECT_TRUE(fleet.Slots[3].Entries.empty());
  // Slot 3 has lost its lines and its captain and would count as empty, but the cargo still
  // belongs to the player. Marked Empty, it would never be paid out.
  EXPECT_EQ(fleet.Slots[3].State, FleetSlotState::Unloading);  // cargo of 5 waits to unload
  // This slot was Returning with no lines, no captain and no cargo. Nothing is left to bring home,
  // so it is simply empty.
  EXPECT_EQ(fleet.Slots[2].State, FleetSlotState::Empty);
  EXPECT_EQ(fleet.Slots[1].State, FleetSlotState::Empty);
  EXPECT_EQ(fleet.Slots[4].State, FleetSlotState::Empty);

  // One warning for each thing dropped or cleared. The null slot has no index to report, which is
  // why one of these lines has nothing between 'index' and the full stop.
  for (const char* line : {
           "[SaveService] Dropping inventory line for unknown unit 'Ghost'.",
           "[SaveService] Dropping inventory line for 'Hauler' with a negative count (-1 ready, 2 damaged).",
           "[SaveService] Dropping active fleet line for 'Scout' with a negative count (-2).",
           "[SaveService] Dropping template line for unknown unit 'Ghost'.",
           "[SaveService] Dropping tier unlock for unknown unit 'Ghost'.",
           "[SaveService] Dropping fleet slot with index .",
           "[SaveService] Duplicate fleet slot 0; keeping the first.",
           "[SaveService] Dropping fleet slot 3 line for 'Hauler' with a negative count (-1 healthy, 4 damaged).",
           "[SaveService] Captain 'cap' was in more than one fleet; clearing the one on slot 3.",
           "[SaveService] Dropping fleet slot with index 7.",
       }) {
    EXPECT_EQ(log.Count(LogLevel::Warning, line), 1) << line;
  }
}

// A slot away without a leg would never settle: it comes home still composed, one warning each.
TEST_F(SaveServiceTest, AFleetAwayWithoutALegComesHomeComposed) {
  database.AddUnit(Unit("Scout"));
  storage.current = SaveOf(26, R"(, "Fleet": {"Slots": [
      {"SlotIndex": 0, "State": "Outbound", "AssignedCaptainId": "a", "Entries": [{"UnitId": "Scout", "HealthyCount": 2}]},
      {"SlotIndex": 1, "State": "AtTarget", "Entries": [{"UnitId": "Scout", "HealthyCount": 1, "DamagedCount": 1}]},
      {"SlotIndex": 2, "State": "Returning", "AssignedCaptainId": "b"},
      {"SlotIndex": 3, "State": "Returning", "Entries": [{"UnitId": "Scout", "HealthyCount": 1}],
       "Travel": {"ArrivesAt": 10}}
    ]})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  const FleetSaveData& fleet = data->Fleet;
  // All three become Allocated, whichever of the away states they were in. Slot 2 has a captain
  // but no ships and still counts as composed, unlike the slot with neither in the test above.
  for (std::size_t slot : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(fleet.Slots[slot].State, FleetSlotState::Allocated);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] Fleet slot " + std::to_string(slot) +
                                               " was away without a travel leg; bringing it home."),
              1);
  }
  EXPECT_EQ(fleet.Slots[0].AssignedCaptainId, std::optional<std::string>("a"));
  EXPECT_EQ(fleet.Slots[1].Entries.size(), 1u);
  EXPECT_EQ(fleet.Slots[2].AssignedCaptainId, std::optional<std::string>("b"));
  // The control case: this slot is away too, but it has a leg with an arrival time, so it can
  // settle by itself and is left alone.
  EXPECT_EQ(fleet.Slots[3].State, FleetSlotState::Returning);
  EXPECT_EQ(log.Count(LogLevel::Warning, "without a travel leg"), 3);
}

// Five slots hold indices 0 to 4: the last one stays, the first beyond them is dropped.
TEST_F(SaveServiceTest, FleetSlotFourIsKeptAndFiveIsDropped) {
  database.AddUnit(Unit("Scout"));
  storage.current = SaveOf(26, R"(, "Fleet": {"Slots": [
      {"SlotIndex": 4, "State": "Outbound", "AssignedCaptainId": "cap", "Entries": [{"UnitId": "Scout", "HealthyCount": 2}],
       "Travel": {"ArrivesAt": 10}},
      {"SlotIndex": 5, "State": "Allocated", "Entries": [{"UnitId": "Scout", "HealthyCount": 1}]}
    ]})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  const FleetSaveData& fleet = data->Fleet;
  ASSERT_EQ(fleet.Slots.size(), 5u);
  EXPECT_EQ(fleet.Slots[4].State, FleetSlotState::Outbound);
  EXPECT_EQ(fleet.Slots[4].AssignedCaptainId, std::optional<std::string>("cap"));
  EXPECT_EQ(fleet.Slots[4].Entries.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] Dropping fleet slot with index 5."), 1);
  // Checked apart from the kept slot itself, as a repair that dropped the slot and then rebuilt it
  // would leave a warning behind.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveService] Dropping fleet slot with index 4."), 0);
}

// A slot line is dropped when either count is negative, also when the other one is healthy.
TEST_F(SaveServiceTest, AFleetSlotLineWithANegativeDamagedCountIsDropped) {
  database.AddUnit(Unit("Scout"));
  database.AddUnit(Unit("Hauler"));
  storage.current = SaveOf(26, R"(, "Fleet": {"Slots": [
      {"SlotIndex": 1, "State": "Allocated", "Entries": [
        {"UnitId": "Scout", "HealthyCount": 3, "DamagedCount": -1},
        {"UnitId": "Hauler", "HealthyCount": 2}]}
    ]})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  // The line for Scout goes as a whole, its three healthy ships included: a line with one
  // impossible count is not trusted for the other. The Hauler line beside it is untouched.
  const FleetSlotSaveData& slot = data->Fleet.Slots.at(1);
  ASSERT_EQ(slot.Entries.size(), 1u);
  EXPECT_EQ(slot.Entries[0].UnitId, std::optional<std::string>("Hauler"));
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[SaveService] Dropping fleet slot 1 line for 'Scout' with a negative count (3 healthy, -1 "
                      "damaged)."),
            1);
}

// An empty list of units means that no game data has been loaded, not that every unit is unknown.
// Filtering against it would wipe the whole fleet of a good save.
TEST_F(SaveServiceTest, UnitsAreKeptWhenTheDatabaseHasNoUnits) {
  storage.current = SaveOf(26, R"(, "Fleet": {"Inventory": [{"UnitId": "Ghost", "ReadyCount": 1}]})");
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  ASSERT_EQ(data->Fleet.Inventory.size(), 1u);
  EXPECT_EQ(data->Fleet.Inventory[0].UnitId, std::optional<std::string>("Ghost"));
}

// Schema 7 keeps the number of ships in Count; the migration carries the 7 over to ReadyCount. The
// text has no resource model, which is accepted at this schema.
TEST_F(SaveServiceTest, OldSchemaIsMigratedOnLoad) {
  storage.current = R"({"SchemaVersion": 7, "Buildings": [{"DefinitionId": "CommandCenter"}],
    "Fleet": {"Inventory": [{"UnitId": "Scout", "Tier": 2, "Count": 7}]}})";
  SaveService service = Service();
  std::optional<GameSaveData> data;
  ASSERT_TRUE(service.TryLoad(data));
  EXPECT_EQ(data->SchemaVersion, 26);
  ASSERT_EQ(data->Fleet.Inventory.size(), 1u);
  EXPECT_EQ(data->Fleet.Inventory[0].ReadyCount, 7);
  EXPECT_TRUE(log.Contains("[SaveService] Migrating save from schema v7 to v26."));
  // Until a save of this build has loaded clean, the backup stays the last copy the old build wrote.
  EXPECT_TRUE(service.KeepsBackup());
  // A migration counts as a repair, so the log tells why the backup is being held back from
  // rotation.
  EXPECT_TRUE(log.Contains("[SaveService] 'profile' was repaired as it loaded"));
  // The text kept is the one read, not the migrated one: set-aside copies must be the original.
  EXPECT_EQ(service.LoadedJson(), storage.current);
}

// The service over the real file storage.
class SaveServiceFileTest : public ::testing::Test {
 protected:
  // Declared before the storage and therefore built first and destroyed last, so the folder is
  // there for as long as the storage lives.
  Testing::ScopedDataFolder folder;
  Testing::FakeClock clock{Now};
  GameDatabase database;
  // Held by pointer so that a test can replace it with a new instance in mid-course, which forgets
  // all the old one knew about the files, as a restart does.
  std::unique_ptr<FileSaveStorage> files = std::make_unique<FileSaveStorage>("saves");
  LogCapture log;

  std::filesystem::path PathOf(std::string_view extension) { return files->PathFor("profile", extension); }
  // Reads in binary mode, so line ends are not translated and texts can be compared byte for byte.
  // A missing file gives an empty string and no error.
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Writes behind the storage's back, as a crash or another program would. The stream is a
  // temporary and is closed at the end of the statement, so the text is on disk before the next
  // read.
  static void Spit(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
};

// The amount of metal serves as the marker in these tests: 1, 2 and 3 tell which save ended up in
// which file. The rest covers what a round trip could lose: a fraction, a building in the middle
// of an upgrade, raw JSON with a character beyond ASCII, and a section that the game does not
// know.
GameSaveData Colony(double metal) {
  GameSaveData data;
  data.ResourceModelVersion = 79;
  data.Resources.Amounts = {{"Metal", metal}, {"Water", 2.5}};
  BuildingSaveData mine;
  mine.UniqueId = "b-1";
  mine.DefinitionId = "MetalMine";
  mine.Level = 3;
  mine.SlotPosition = GridCell{4, 7};
  mine.State = ConstructionState::Upgrading;
  mine.ConstructionEndTimestamp = Now + 60;
  data.Buildings.push_back(mine);
  data.Arena.emplace().Connection.Url = "https://x";
  data.Arena->Connection.PendingColony = Engine::Json::Parse(R"({"Pending": [1, 2.50, "é"]})").Value;
  data.ExtraMembers.Set("FutureSection", Engine::Json::Parse(R"({"Kept": [true, null, 1.10]})").Value);
  return data;
}

TEST_F(SaveServiceFileTest, ColonyRoundTripsWithUnknownSectionsCarriedThrough) {
  SaveService writer(files.get(), &database, &clock.Clock());
  GameSaveData saved = Colony(120.25);
  writer.Save(saved);

  SaveService reader(files.get(), &database, &clock.Clock());
  std::optional<GameSaveData> loaded;
  ASSERT_TRUE(reader.TryLoad(loaded));
  EXPECT_EQ(reader.LoadedJson(), Slurp(PathOf(FileSaveStorage::MainExtension)));
  EXPECT_EQ(loaded->Resources.Amounts, saved.Resources.Amounts);
  ASSERT_EQ(loaded->Buildings.size(), 1u);
  EXPECT_EQ(loaded->Buildings[0].SlotPosition, (GridCell{4, 7}));
  EXPECT_EQ(loaded->Buildings[0].State, ConstructionState::Upgrading);
  EXPECT_EQ(loaded->Buildings[0].Level, 3);
  EXPECT_EQ(loaded->LastSaveTimestamp, Now);
  ASSERT_TRUE(loaded->Arena.has_value());
  // Compared as text because the connection holds raw JSON, where 2.50 and 2.5 must count as
  // different.
  EXPECT_EQ(Engine::Json::ToJsonText(loaded->Arena->Connection, Engine::Json::Profile::Save),
            Engine::Json::ToJsonText(saved.Arena->Connection, Engine::Json::Profile::Save));
  EXPECT_EQ(loaded->ExtraMembers, saved.ExtraMembers);
  // Decimals keep their digits through the file.
  EXPECT_NE(reader.LoadedJson()->find("2.50"), std::string::npos);
  EXPECT_NE(reader.LoadedJson()->find("1.10"), std::string::npos);

  // A prepared record is a fixed point: load and save again write the same document.
  reader.Save(*loaded);
  // The first save after a load may differ from the file before it, since loading fills in
  // sections. From then on nothing may change; a difference here would mean that each load and
  // save alters the colony a little.
  const std::string prepared = Slurp(PathOf(FileSaveStorage::MainExtension));
  ASSERT_TRUE(reader.TryLoad(loaded));
  reader.Save(*loaded);
  EXPECT_EQ(Slurp(PathOf(FileSaveStorage::MainExtension)), prepared);
  EXPECT_NE(prepared.find("\"FutureSection\""), std::string::npos);
}

// Two saves are needed to get a backup: the first creates the current file with 1 metal, and the
// second moves that copy to the backup and writes 2 metal in its place.
TEST_F(SaveServiceFileTest, TornCurrentFileRecoversFromBackupAndTheNextSaveKeepsThatBackup) {
  SaveService writer(files.get(), &database, &clock.Clock());
  GameSaveData older = Colony(1);
  writer.Save(older);
  GameSaveData newer = Colony(2);
  writer.Save(newer);
  const std::string backupText = Slurp(PathOf(FileSaveStorage::BackupExtension));
  // The first 40 characters end in the middle of the document, so the text cannot be parsed and
  // the fallback is certain.
  const std::string torn = Slurp(PathOf(FileSaveStorage::MainExtension)).substr(0, 40);
  Spit(PathOf(FileSaveStorage::MainExtension), torn);

  // A new session, as after a crash.
  files = std::make_unique<FileSaveStorage>("saves");
  SaveService service(files.get(), &database, &clock.Clock());
  std::optional<GameSaveData> loaded;
  ASSERT_TRUE(service.TryLoad(loaded));
  EXPECT_EQ(loaded->Resources.Amounts.at("Metal"), 1);
  EXPECT_EQ(service.LoadedJson(), backupText);
  EXPECT_TRUE(log.Contains("[SaveService] Recovered from the backup. Progress newer than that copy may be lost."));

  GameSaveData next = Colony(3);
  service.Save(next);
  // An ordinary save would move the current file, which is torn, over the backup and destroy the
  // one good copy. After the recovery the new text replaces the torn file and the backup stays at
  // 1 metal.
  EXPECT_EQ(Slurp(PathOf(FileSaveStorage::BackupExtension)), backupText);
  std::optional<GameSaveData> again;
  ASSERT_TRUE(service.TryLoad(again));
  // The save made after the recovery is the current text again, and it is read in preference to
  // the older backup.
  EXPECT_EQ(again->Resources.Amounts.at("Metal"), 3);
}

TEST_F(SaveServiceFileTest, TornCurrentFileWithoutBackupBlocksAndLeavesTheFileAsItIs) {
  // No save has been made yet, so the folder for the files may not exist, and writing into a
  // missing folder would fail without an error.
  std::filesystem::create_directories(PathOf(FileSaveStorage::MainExtension).parent_path());
  Spit(PathOf(FileSaveStorage::MainExtension), "{\"SchemaVersion\": 26, \"Resou");
  SaveService service(files.get(), &database, &clock.Clock());
  std::optional<GameSaveData> loaded;
  EXPECT_FALSE(service.TryLoad(loaded));
  EXPECT_EQ(service.LoadBlockedReason(), std::string(SaveService::UnusableBlockedReason));
  GameSaveData fresh;
  EXPECT_THROW(service.Save(fresh), SaveRefusedException);
  // The broken text may still be of use to someone trying to rescue the profile, so neither the
  // failed load nor the refused save may change a single byte of it.
  EXPECT_EQ(Slurp(PathOf(FileSaveStorage::MainExtension)), "{\"SchemaVersion\": 26, \"Resou");
}

TEST_F(SaveServiceFileTest, AnotherWriterOnTheSameFilesBlocksThisSessionsSaves) {
  SaveService first(files.get(), &database, &clock.Clock());
  std::optional<GameSaveData> loaded;
  // Nothing is there yet, so this load fails without blocking, and the save that follows creates
  // the profile as this session knows it.
  EXPECT_FALSE(first.TryLoad(loaded));
  GameSaveData mine = Colony(1);
  first.Save(mine);

  // A second session (another storage instance) loads and saves over the same profile.
  FileSaveStorage otherFiles("saves");
  SaveService second(&otherFiles, &database, &clock.Clock());
  // The second session loads before it saves. It therefore knows the files as they are, and its
  // save is no conflict.
  ASSERT_TRUE(second.TryLoad(loaded));
  GameSaveData theirs = Colony(2);
  second.Save(theirs);
  const std::string theirText = Slurp(PathOf(FileSaveStorage::MainExtension));

  GameSaveData stale = Colony(3);
  // The files have changed since the first session last wrote them, and the storage reports it.
  // The first attempt ends in the conflict itself; the next is refused by the service before the
  // storage is asked. The 3 metal of the stale record never reach the disk.
  EXPECT_THROW(first.Save(stale), SaveConflictException);
  ASSERT_TRUE(first.LoadBlockedReason().has_value());
  EXPECT_THROW(first.Save(stale), SaveRefusedException);
  EXPECT_EQ(Slurp(PathOf(FileSaveStorage::MainExtension)), theirText);
}

TEST_F(SaveServiceFileTest, DeleteRemovesEveryFileAndANewColonyStartsAfterwards) {
  SaveService service(files.get(), &database, &clock.Clock());
  GameSaveData data = Colony(1);
  service.Save(data);
  // The second save produces a backup, so the deletion has more than one file to remove.
  service.Save(data);
  EXPECT_TRUE(service.HasSave());
  service.DeleteSave();
  EXPECT_FALSE(service.HasSave());
  EXPECT_FALSE(service.LoadBlockedReason().has_value());
  std::optional<GameSaveData> loaded;
  // Were the backup left behind, this load would bring the deleted colony back or block. An empty
  // answer with no reason means a fresh start.
  EXPECT_FALSE(service.TryLoad(loaded));
  EXPECT_FALSE(service.LoadBlockedReason().has_value());
  EXPECT_TRUE(log.Contains("[SaveService] No save under 'profile'. Starting a new colony."));
}

}  // namespace
}  // namespace QuarnHalvane::Session
