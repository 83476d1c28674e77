/*
 * Checks ColonyPvpReconcile's number comparison and whole-document merge on small hand-written
 * JSON documents. Each merge test passes baseline, local and server in that order, then reads
 * either the merged section's text or the refusal text. Two of the parameterized suites cover the
 * rules that choose a section: plain replacement, and the balance sum that applies once the server
 * changed the convoy. The remaining tests cover missing documents, sections outside PvP, JSON
 * nulls and values of the wrong shape. The tests share no state, so their order does not matter.
 */
#include "server/colony_pvp_reconcile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "server/colony_pvp_test_support.h"

namespace QuarnHalvane::Server {
namespace {

using namespace PvpTesting;

// A and B are spliced into the document as raw JSON, so a string operand needs its own escaped
// quotes. The text "null" gives a member holding JSON null, while nullptr leaves the member out.
struct SameCase {
  const char* A;  // member "v" of an object; nullptr for an absent member
  const char* B;
  bool Same;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// SameCase; failures then show the operands. The null checks are needed because streaming a null
// char pointer is undefined.
void PrintTo(const SameCase& row, std::ostream* out) {
  *out << (row.A ? row.A : "<absent>") << " vs " << (row.B ? row.B : "<absent>");
}

class SameNumbersAsDecimals : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameNumbersAsDecimals, ComparesAsTheServerDoes) {
  const SameCase& row = GetParam();
  const Engine::Json::Value a = Json(row.A ? std::string("{\"v\":") + row.A + "}" : "{}");
  const Engine::Json::Value b = Json(row.B ? std::string("{\"v\":") + row.B + "}" : "{}");
  // Find on "{}" yields a null pointer, which is how an absent value reaches Same.
  EXPECT_EQ(ColonyPvpReconcile::Same(a.Find("v"), b.Find("v")), row.Same);
  // The swapped call holds the comparison to being symmetric, so each row needs listing in one
  // order only.
  EXPECT_EQ(ColonyPvpReconcile::Same(b.Find("v"), a.Find("v")), row.Same);
  // The whole objects too: a member's difference is the object's.
  EXPECT_EQ(ColonyPvpReconcile::Same(&a, &b), row.Same);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameNumbersAsDecimals,
    ::testing::Values(SameCase{"5", "5.0", true}, SameCase{"5", "5.000", true}, SameCase{"1.50", "1.5", true},
                      SameCase{"5", "6", false}, SameCase{"0.1", "0.10000000000000001", true},
                      // Beyond the 15th significant digit the server's conversion no longer sees them.
                      SameCase{"1.00000000000000001", "1.00000000000000002", true},
                      SameCase{"1.0000000000001", "1.0000000000002", false},
                      SameCase{"9007199254740993", "9007199254740992", false},
                      // Outside the decimal range only an exact copy is the same.
                      SameCase{"1e40", "1e40", true}, SameCase{"1e40", "1.0000001e40", false},
                      SameCase{"79228162514264337593543950336", "79228162514264337593543950336.0", false},
                      SameCase{"null", nullptr, false}, SameCase{"null", "null", true},
                      SameCase{nullptr, nullptr, true}, SameCase{"0", "null", false}, SameCase{"0", "false", false},
                      SameCase{"1", "\"1\"", false}, SameCase{"\"a\"", "\"A\"", false},
                      SameCase{"[1, 2]", "[2, 1]", false}, SameCase{"[1, 2.0]", "[1.0, 2]", true},
                      SameCase{"{\"x\":1,\"y\":2}", "{\"y\":2.0,\"x\":1}", true},
                      SameCase{"{\"x\":1}", "{\"x\":1,\"y\":null}", false}, SameCase{"{}", "[]", false}));

TEST(ColonyPvpReconcile, RefusesWhenADocumentIsMissingOrNotAnObject) {
  const Engine::Json::Value doc = Json(R"({"Shield": {}})");
  const Engine::Json::Value list = Json("[]");
  std::optional<Engine::Json::Value> merged;
  std::string error;
  EXPECT_FALSE(ColonyPvpReconcile::TryMerge(&doc, nullptr, &doc, merged, error));
  EXPECT_EQ(error, "Eşitleme başlangıç kaydı eksik.");
  EXPECT_FALSE(merged);
  EXPECT_FALSE(ColonyPvpReconcile::TryMerge(&doc, &doc, &list, merged, error));
  EXPECT_EQ(error, "Eşitleme başlangıç kaydı eksik.");
}

TEST(ColonyPvpReconcile, AServerChangeOutsidePvpRefusesWithTheSectionName) {
  // Local equals the baseline here, so the refusal comes from the server's Seed going from 1 to 2
  // and not from two competing edits. The unchanged Shield must not be the section named.
  const MergeOutcome outcome = Merge(R"({"WorldMap": {"Seed": 1}, "Shield": {"Until": 5}})",
                                     R"({"WorldMap": {"Seed": 1}, "Shield": {"Until": 5}})",
                                     R"({"WorldMap": {"Seed": 2}, "Shield": {"Until": 5}})");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "PvP dışında değişen kayıt: WorldMap");
  // A section only the server has counts as a change too.
  EXPECT_EQ(Merge("{}", "{}", R"({"Settlements": []})").error, "PvP dışında değişen kayıt: Settlements");
}

TEST(ColonyPvpReconcile, ArenaAndQuestsAreNeverExamined) {
  // Both sides changed Arena, and the server dropped Quests while the phone edited it. Under the
  // replacement rule either would conflict; here the local values must come through.
  const MergeOutcome outcome =
      Merge(R"({"Arena": 1, "Quests": {"a": 1}})", R"({"Arena": 7, "Quests": {"a": 3}})", R"({"Arena": 2})");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.TextAt("Arena"), "7");
  EXPECT_EQ(outcome.TextAt("Quests"), R"({"a":3})");
}

struct ReplaceCase {
  const char* Name;
  const char* Baseline;
  const char* Local;
  const char* Server;
  // A merge that drops the section is written "<absent>", because nullptr already means that a
  // conflict is expected.
  const char* Merged;  // the merged section's text; nullptr for a conflict labelled with the section
};

void PrintTo(const ReplaceCase& row, std::ostream* out) { *out << row.Name << ": " << row.Local; }

class ReplaceRule : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceRule, TakesTheServersSectionOnlyWhenTheLocalOneIsTheBaselines) {
  const ReplaceCase& row = GetParam();
  // A null section leaves the member out altogether. "Mark" is the same in all three documents and
  // shows that an untouched section survives the merge.
  auto doc = [&](const char* section) {
    return section ? std::string("{\"") + row.Name + "\":" + section + ",\"Mark\":1}" : std::string("{\"Mark\":1}");
  };
  const MergeOutcome outcome = Merge(doc(row.Baseline), doc(row.Local), doc(row.Server));
  if (row.Merged == nullptr) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, Conflict(row.Name));
  } else {
    // Stops the test before the merged sections are read from a refused outcome, and prints the
    // refusal.
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.TextAt(row.Name), row.Merged);
    EXPECT_EQ(outcome.TextAt("Mark"), "1");
  }
}

// Whether local still matches the baseline is decided by value, not by text: Until 100.0 equals
// 100, so the server's 900 is taken, while 150 is a local edit and conflicts.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceRule,
    ::testing::Values(
        ReplaceCase{"Shield", R"({"Until": 100})", R"({"Until": 100})", R"({"Until": 900})", R"({"Until":900})"},
        ReplaceCase{"Shield", R"({"Until": 100})", R"({"Until": 100.0})", R"({"Until": 900})", R"({"Until":900})"},
        ReplaceCase{"Shield", R"({"Until": 100})", R"({"Until": 150})", R"({"Until": 900})", nullptr},
        // A JSON null is kept as null, and a section the server dropped is dropped.
        ReplaceCase{"Garrison", R"({"Units": 3})", R"({"Units": 3})", "null", "null"},
        ReplaceCase{"Recovery", R"({"Units": 3})", R"({"Units": 3})", nullptr, "<absent>"},
        ReplaceCase{"Captains", nullptr, nullptr, R"({"Owned": []})", R"({"Owned":[]})"},
        ReplaceCase{"Dssa", nullptr, R"({"Stage": 2})", R"({"Stage": 3})", nullptr},
        // A shape the rule does not expect is still only a value to compare.
        ReplaceCase{"PlunderLedger", R"({"a": 1})", R"({"a": 1})", R"("tampered")", R"("tampered")"},
        // Without a convoy change the balance is a plain section.
        ReplaceCase{"Diamond", R"({"Balance": 500})", R"({"Balance": 450})", R"({"Balance": 800})", nullptr},
        ReplaceCase{"Diamond", R"({"Balance": 500})", R"({"Balance": 500})", R"({"Balance": 800})",
                    R"({"Balance":800})"}));

struct BalanceCase {
  const char* Baseline;
  const char* Local;
  const char* Server;
  const char* Merged;  // "Diamond" of the merge; nullptr for a refusal
  // The full refusal text, compared only when Merged is nullptr.
  const char* Error;
};

void PrintTo(const BalanceCase& row, std::ostream* out) {
  *out << row.Baseline << " / " << row.Local << " / " << row.Server;
}

class BalanceWithConvoy : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalanceWithConvoy, AddsBothChangesToTheBaselineBalance) {
  const BalanceCase& row = GetParam();
  // The received Metal is 0 in baseline and local but 300 on the server. That makes the convoy a
  // server change, which switches Diamond from replacement to adding; with equal amounts these
  // rows would test the plain section rule instead.
  auto doc = [](const char* diamond, int received) {
    std::string text = R"({"Convoy": {"Active": null, "History": [], "OverflowFloor": {}, "Received": {"Metal": )" +
                       std::to_string(received) + "}}";
    if (diamond) text += std::string(", \"Diamond\": ") + diamond;
    return text + "}";
  };
  const MergeOutcome outcome = Merge(doc(row.Baseline, 0), doc(row.Local, 0), doc(row.Server, 300));
  if (row.Merged == nullptr) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, row.Error);
  } else {
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.TextAt("Diamond"), row.Merged);
  }
}

// The merged balance is local + (server - baseline): 450 + (800 - 500) = 750, with the local
// "Spent" kept. A missing balance counts as 0. With 0 + (100 - 500) = -400 the result would be
// negative and is refused, as is a balance that is not a number. The last two rows overflow at
// different steps: the largest int64 plus 1 in the addition, and 10 - (-9223372036854775807)
// already in the subtraction.
INSTANTIATE_TEST_SUITE_P(
    Table, BalanceWithConvoy,
    ::testing::Values(
        BalanceCase{R"({"Balance": 500})", R"({"Balance": 450, "Spent": 3})", R"({"Balance": 800})",
                    R"({"Balance":750,"Spent":3})", nullptr},
        BalanceCase{nullptr, nullptr, R"({"Balance": 800})", R"({"Balance":800})", nullptr},
        BalanceCase{R"({"Balance": 500})", R"({"Balance": 0})", R"({"Balance": 100})", nullptr,
                    "Yerel ve sunucu değişikliği çakışıyor: Kervan Velix bakiyesi. İki kayıt da korunuyor."},
        BalanceCase{R"({"Balance": 500})", R"({"Balance": "lots"})", R"({"Balance": 800})", nullptr,
                    "Yerel ve sunucu değişikliği çakışıyor: Kervan Velix bakiyesi. İki kayıt da korunuyor."},
        BalanceCase{R"({"Balance": 0})", R"({"Balance": 9223372036854775807})", R"({"Balance": 1})", nullptr,
                    "Dönüş yükü kayıt sınırını aşıyor. İki kayıt da korunuyor."},
        BalanceCase{R"({"Balance": -9223372036854775807})", R"({"Balance": 0})", R"({"Balance": 10})", nullptr,
                    "Dönüş yükü kayıt sınırını aşıyor. İki kayıt da korunuyor."}));

TEST(ColonyPvpReconcile, NullSectionsAreKeptThroughTheWorkingCopies) {
  // Local "Defense" null is present: it is not the baseline's absent section.
  EXPECT_EQ(Merge("{}", R"({"Defense": null})", R"({"Defense": {"Level": 2}})").error, Conflict("Defense"));
  // Null in both baseline and local counts as unchanged, so the server's Defense is taken; the
  // null Note must still be present afterwards, not dropped.
  const MergeOutcome outcome = Merge(R"({"Defense": null, "Note": null})", R"({"Defense": null, "Note": null})",
                                     R"({"Defense": {"Level": 2}, "Note": null})");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.TextAt("Note"), "null");
  EXPECT_EQ(outcome.TextAt("Defense"), R"({"Level":2})");
}

TEST(ColonyPvpReconcile, UnexpectedShapesAreRefusedWithTheRulesText) {
  struct Row {
    const char* Section;
    // The name shown in the conflict text, which for some sections differs from the JSON key.
    const char* Label;
  } rows[] = {{"Fleet", "Filo"},
              {"Flux", "Flux"},
              {"Mail", "Mail"},
              {"Convoy", "Kervan kayıtları"},
              {"Buildings", "Buildings"}};
  for (const Row& row : rows) {
    // Local repeats the baseline, so the plain replacement rule would accept the server's string,
    // as the PlunderLedger row above does. A refusal therefore shows that these sections go
    // through rules that require a particular shape.
    const std::string base = std::string("{\"") + row.Section + "\": {}}";
    const std::string server = std::string("{\"") + row.Section + "\": \"tampered\"}";
    EXPECT_EQ(Merge(base, base, server).error, Conflict(row.Label)) << row.Section;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
