/*
 * Checks the load path of the shop state with JSON text as input, from a whole store through
 * broken members to odd ids and amounts. Most cases go through Take, which wraps a store in a
 * small progression section and calls TakeFrom as a load would. Warnings are counted under the
 * "[SaveService] " prefix, so the tests pin down both what survives a load and how many repairs
 * are reported. A change to a rule or to the number of its warnings shows up here.
 */
#include "core/save/velix_store_state.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

// The store is pasted in as raw JSON, so a test can pass a bare string such as "x" in place of an
// object. The section is copied out after TakeFrom has run, so progressionOut shows the emptied
// member.
std::optional<VelixStoreState> Take(const std::string& store, Engine::Json::Value* progressionOut = nullptr) {
  Engine::Json::Value progression = Engine::Json::Parse(R"({"VipLevel":2,"VelixStore":)" + store + "}").Value;
  std::optional<VelixStoreState> state = VelixStoreState::TakeFrom(progression);
  if (progressionOut) *progressionOut = progression;
  return state;
}

// A complete JSON object without line breaks, in the key order the writer uses, because the first
// test compares the written text with it character by character.
const char* const Pack =
    R"({"Crate":{"TypeId":"SND-009","Version":1,"CommandLevel":10,"NameTr":"a","NameEn":"b","IconKey":"Chest",)"
    R"("Resources":{"Metal":600}},"CommandLevel":10,"Version":1,"Count":3,"Resources":{"Metal":600,"Water":900}})";
const char* const Receipt =
    R"({"Intent":"buy:weekly-resource-5:1:1767398400:48","Product":"weekly-resource-5","Item":"ResourceChoice",)"
    R"("Cost":48,"At":1767400000,"Week":1767398400,"Count":5,"CommandLevel":10})";

// Covers the round trip of a good store, what is left of the member in the section, and a section
// without the member.
TEST(VelixStoreStateTest, AStoreTheGameWroteReadsBackWhole) {
  Engine::LogCapture log;
  const std::string text = std::string(R"({"Weeks":{"weekly-resource-5":1767398400},"Packs":{"t1":)") + Pack +
                           R"(},"Receipts":{"t1":)" + Receipt + "}}";
  Engine::Json::Value progression;
  const std::optional<VelixStoreState> state = Take(text, &progression);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Packs.at("t1").Count, 3);
  EXPECT_EQ(state->Receipts.at("t1").Cost, 48);
  // An exact text match, so key order matters: the fields come in the order of their tables and
  // the map entries sorted, "Metal" before "Water".
  EXPECT_EQ(Engine::Json::ToJsonText(*state, Engine::Json::Profile::Server), text);
  EXPECT_TRUE(log.Entries(Engine::LogLevel::Warning).empty());
  // The section's own read passes over the member.
  EXPECT_TRUE(progression.AsObject().FindIgnoreCase("VelixStore")->AsObject().Empty());
  // An absent member gives no state at all, unlike a broken one, which gives a state with
  // defaults.
  Engine::Json::Value none = Engine::Json::Parse(R"({"VipLevel":2})").Value;
  EXPECT_FALSE(VelixStoreState::TakeFrom(none));
}

// Damage stays local: a bad entry or field is lost while its neighbours load. In the row with four
// receipt ids, the blank, the empty and the 129-character id give three warnings, and the
// 128-character one remains.
TEST(VelixStoreStateTest, BadMembersKeepTheirDefaultsWithOneWarningEach) {
  const std::string long129(129, 'x');
  const std::string long128(128, 'y');
  const struct {
    std::string store;
    int warnings;
    std::size_t packs, receipts, weeks;
  } cases[] = {
      {R"("x")", 1, 0, 0, 0},
      {R"({"Weeks":"x","Receipts":{"t1":)" + std::string(Receipt) + "}}", 1, 0, 1, 0},
      {R"({"Receipts":{"t1":"pack","t2":)" + std::string(Receipt) + "}}", 1, 0, 1, 0},
      {R"({"Receipts":{"t1":{"Cost":"many","Count":3}}})", 1, 0, 1, 0},
      {R"({"Receipts":{"   ":)" + std::string(Receipt) + R"(,"":{},")" + long129 + R"(":{},")" + long128 + R"(":{}}})",
       3, 0, 1, 0},
      {R"({"Packs":{" ":)" + std::string(Pack) + R"(,"ok":)" + Pack + "}}", 1, 1, 0, 0},
      {R"({"Weeks":{"weekly-general-5":1.5,"weekly-resource-5":7}})", 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    // A new capture per case, set up before the load, keeps the counts of the rows apart.
    Engine::LogCapture log;
    const std::optional<VelixStoreState> state = Take(c.store);
    ASSERT_TRUE(state);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] "), c.warnings);
    EXPECT_EQ(state->Packs.size(), c.packs);
    EXPECT_EQ(state->Receipts.size(), c.receipts);
    EXPECT_EQ(state->Weeks.size(), c.weeks);
  }
  // The table counts entries only; this looks inside one. The unreadable Cost falls back to 0
  // while Count keeps its saved 3, so one bad field does not cost the player the receipt.
  const std::optional<VelixStoreState> kept = Take(R"({"Receipts":{"t1":{"Cost":"many","Count":3}}})");
  EXPECT_EQ(kept->Receipts.at("t1").Cost, 0);
  EXPECT_EQ(kept->Receipts.at("t1").Count, 3);
}

// Repeats whole strings, not bytes, so a multi-byte character stays intact: 64 times a four-byte
// one is 256 bytes but 128 UTF-16 units.
std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Runs the same ids through IsTransactionId and through a full load, so a request and a save
// cannot come to differ on which ids are valid.
TEST(VelixStoreStateTest, ATransactionIdIsCountedInCharactersAndBlankByUnicode) {
  // "é" is two bytes and one character; "😀" four bytes and, beyond U+FFFF, two UTF-16 units, as every
  // other text limit of the game counts it.
  const std::string e = "\u00E9";
  const std::string smile = "\U0001F600";
  const struct {
    const char* name;
    std::string id;
    bool valid;
  } cases[] = {
      {"127 ASCII", Repeat("x", 127), true},
      {"128 ASCII", Repeat("x", 128), true},
      {"129 ASCII", Repeat("x", 129), false},
      {"127 two-byte", Repeat(e, 127), true},
      {"128 two-byte", Repeat(e, 128), true},
      {"129 two-byte", Repeat(e, 129), false},
      {"63 four-byte and one ASCII: 127 units", Repeat(smile, 63) + "x", true},
      {"64 four-byte: 128 units", Repeat(smile, 64), true},
      {"64 four-byte and one ASCII: 129 units", Repeat(smile, 64) + "x", false},
      {"empty", "", false},
      {"ASCII spaces", " \t\r\n", false},
      {"ideographic space", "\u3000", false},
      {"no-break space", "\u00A0\u00A0", false},
      {"next line", "\u0085", false},
      {"line separator", "\u2028", false},
      {"spaces of every kind", " \u3000\u00A0\u0085\u2028\u2029\u202F", false},
      {"a letter among spaces", "\u3000a\u3000", true},
      {"zero-width space is no white space", "\u200B", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VelixStoreState::IsTransactionId(c.id), c.valid);
    // A stored receipt or pack under the id loads by the same rule: kept, or dropped with a warning.
    VelixStoreState stored;
    // Using operator[] creates the entries even under an invalid id, which is how a bad save is
    // built here.
    stored.Receipts[c.id].Product = "speed-general-60";
    stored.Packs[c.id].Count = 1;
    // Count and level are within range, so the load rules find nothing to repair but the id.
    stored.Packs[c.id].CommandLevel = 10;
    Engine::LogCapture log;
    const std::optional<VelixStoreState> loaded = Take(Engine::Json::ToJsonText(stored, Engine::Json::Profile::Server));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Receipts.contains(c.id), c.valid);
    EXPECT_EQ(loaded->Packs.contains(c.id), c.valid);
    // An invalid id warns twice, once for the receipt and once for the pack.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] "), c.valid ? 0 : 2);
  }
}

TEST(VelixStoreStateTest, APacksCountLevelAndAmountsAreRepaired) {
  Engine::LogCapture log;
  const std::optional<VelixStoreState> state = Take(
      R"({"Packs":{"a":{"CommandLevel":0,"Count":-4,"Resources":{"Metal":0,"Ionex":-5,"Water":1e400,"EnergyCrystal":7}},)"
      R"("b":{"CommandLevel":31,"Count":2,"Resources":{"Metal":2.5}}}})");
  ASSERT_TRUE(state);
  const VelixStorePack& a = state->Packs.at("a");
  EXPECT_EQ(a.Count, 0);
  EXPECT_EQ(a.CommandLevel, 1);
  EXPECT_EQ(a.Resources, (std::map<std::string, int64_t>{{"EnergyCrystal", 7}}));
  const VelixStorePack& b = state->Packs.at("b");
  EXPECT_EQ(b.CommandLevel, 30);
  EXPECT_EQ(b.Count, 2);
  EXPECT_TRUE(b.Resources.empty());
  // Count, level, two amounts of a, one of b's level, and the two amounts the reader left out.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[SaveService] "), 7);
}

}  // namespace
}  // namespace QuarnHalvane::Core
