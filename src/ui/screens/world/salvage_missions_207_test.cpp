/*
 * Checks how SalvageMissions207::Read words, filters and orders missions, by building a section
 * from JSON text and comparing the rows that come back. Mission supplies the matching owner and
 * profile so that a case names just the members it is about, Section wraps the list and parses it,
 * and Texts reduces the rows to their wording. The fixture sets the culture to EnUS, since an
 * expected total contains a grouping comma.
 */
#include "ui/screens/world/salvage_missions_207.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::UI {
namespace {

namespace Json = Engine::Json;

// Mission writes this profile and the reads ask for it, so a case lists nothing if the two ever
// differ.
constexpr const char* Profile = "0123456789abcdef0123456789abcdef";

// Uses EXPECT because a GoogleTest ASSERT cannot stand in a function that returns a value;
// malformed text is reported with the list that caused it.
Json::Value Section(const std::string& missions) {
  const Json::ParseResult parsed = Json::Parse(R"({"Protocol":1,"Missions":)" + missions + "}");
  EXPECT_TRUE(parsed.ok) << missions;
  return parsed.Value;
}

// One of the player's missions with the members given (JSON text after the owner and profile).
std::string Mission(const std::string& members) {
  // The comma is added only when there are members, so an empty argument still gives valid JSON.
  return std::string(R"({"Owner":"p-1","Profile":")") + Profile + R"(")" + (members.empty() ? "" : "," + members) + "}";
}

std::vector<std::string> Texts(const Json::Value& section, bool english = true) {
  std::vector<std::string> texts;
  for (const SalvageMissions207::Row& row : SalvageMissions207::Read(section, "p-1", Profile, english))
    texts.push_back(row.Text);
  return texts;
}

class SalvageMissions207Test : public ::testing::Test {
 protected:
  SalvageMissions207Test() : culture(Engine::Culture::EnUS) {}
  // In force for the Turkish cases too: the `english` flag selects the words and is not passed to
  // the number formatting.
  Engine::ScopedCulture culture;
};

TEST_F(SalvageMissions207Test, EachMissionReadsItsSlotPhaseCargoAndOutcome) {
  struct Case {
    const char* members;
    bool english;
    const char* shown;
  };
  // In the first case slot 0 is shown one higher as "Fleet 1", the delivered Metal of 0 totals 0,
  // and 1200 + 34 gives "1,234" aboard.
  const Case cases[] = {
      {R"("Slot":0,"Phase":"outbound","Delivered":{"Metal":0},"Remaining":{"Metal":1200,"Ionex":34})", true,
       "Fleet 1 · Outbound\nDelivered: 0 · Aboard: 1,234"},
      {R"("Slot":2,"Phase":"returning","Delivered":{"Metal":10,"Crystal":5},"Remaining":{})", false,
       "Filo 3 · Dönüşte\nTeslim: 15 · Gemide: 0"},
      {R"("Slot":1,"Phase":"unloading","Delivered":{},"Remaining":{"Water":7})", true,
       "Fleet 2 · Waiting for storage\nDelivered: 0 · Aboard: 7"},
      {R"("Slot":1,"Phase":"complete","Outcome":"TargetMissing","FluxRefund":10,"Delivered":{},"Remaining":{})", true,
       "Fleet 2 · Mission completed\nDelivered: 0 · Aboard: 0\nTarget missing. Flux refunded: 10"},
      {R"("Slot":1,"Phase":"complete","Outcome":"Recalled","Delivered":{},"Remaining":{})", false,
       "Filo 2 · Sefer tamamlandı\nTeslim: 0 · Gemide: 0\nGeri çağrıldı."},
      // Whatever the server adds later reads as unverified, never as a failure of the list.
      {R"("Slot":0,"Phase":"drifting","Outcome":"Whatever","Delivered":{},"Remaining":{})", true,
       "Fleet 1 · Status unverified\nDelivered: 0 · Aboard: 0"},
      {R"("Slot":0,"Phase":7,"Delivered":{},"Remaining":{})", false,
       "Filo 1 · Durum doğrulanamadı\nTeslim: 0 · Gemide: 0"},
      // Members of the wrong type show as unknown.
      {R"("Slot":"0","Phase":"outbound","Remaining":{"Metal":3})", true,
       "Fleet — · Outbound\nDelivered: — · Aboard: 3"},
      {R"("Slot":1.5,"Phase":"outbound","Delivered":[1,2],"Remaining":{"Metal":"3"})", true,
       "Fleet — · Outbound\nDelivered: — · Aboard: —"},
      {R"("Slot":0,"Phase":"complete","Outcome":"TargetMissing","FluxRefund":"ten","Delivered":null,"Remaining":{})",
       true, "Fleet 1 · Mission completed\nDelivered: — · Aboard: 0\nTarget missing. Flux refunded: —"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    // Each case is the only mission in its section, so comparing whole vectors also fails when the
    // mission is dropped or listed twice.
    EXPECT_EQ(Texts(Section("[" + Mission(c.members) + "]"), c.english), std::vector<std::string>{c.shown});
  }
}

TEST_F(SalvageMissions207Test, OnlyThisAccountsMissionsUnderThisProfileAreListedNewestFirst) {
  // This one has the right owner under another profile and the next has the right profile under
  // another owner, so each tests one half of the filter. The bare 5 and null in the list test that
  // entries which are not objects are skipped.
  const std::string other = R"({"Owner":"p-1","Profile":"ffffffffffffffffffffffffffffffff","Slot":4,"StartedAt":9})";
  const std::string foreign = std::string(R"({"Owner":"p-2","Profile":")") + Profile + R"(","Slot":4,"StartedAt":9})";
  const Json::Value section =
      Section("[" + Mission(R"("Id":"a","Slot":0,"StartedAt":100)") + "," + other + "," + foreign + ",5,null," +
              Mission(R"("Id":"b","Slot":1,"StartedAt":300)") + "," + Mission(R"("Id":7,"Slot":2,"StartedAt":100)") +
              "," + Mission(R"("Slot":3,"StartedAt":"late")") + "]");
  const std::vector<SalvageMissions207::Row> rows = SalvageMissions207::Read(section, "p-1", Profile, true);
  // The starts are 100 for "a", 300 for "b", 100 for 7 and 0 for the one given as "late", which
  // yields b, a, 7 and then the mission without an id.
  std::vector<std::string> ids;
  for (const SalvageMissions207::Row& row : rows) ids.push_back(row.IdText);
  // Equal starts keep the server's order; a start that is no number sorts last.
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "7", ""}));
  // Row 2 is the mission whose id was written as the number 7; its IdText alone could not tell
  // that from the text "7".
  EXPECT_TRUE(rows[2].Id.IsInteger()) << "a recall names the id back as the server wrote it";
}

TEST_F(SalvageMissions207Test, ASectionOfAnotherShapeListsNothing) {
  // Covers a missing list, a list that is an object or text, a root that is not an object, and
  // finally a well-formed list with no entries.
  for (const char* text : {R"({"Protocol":1})", R"({"Missions":{"Id":"a"}})", R"({"Missions":"none"})", "[]", "null",
                           R"({"Missions":[]})"}) {
    SCOPED_TRACE(text);
    const Json::ParseResult parsed = Json::Parse(text);
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(SalvageMissions207::Read(parsed.Value, "p-1", Profile, true).empty());
  }
  // Without a signed-in account or a link profile nothing can be ours.
  const Json::Value section = Section("[" + Mission(R"("Slot":0)") + "]");
  // The section holds a mission that would match, so an empty result here comes from the empty
  // argument and not from a lack of missions.
  EXPECT_TRUE(SalvageMissions207::Read(section, "", Profile, true).empty());
  EXPECT_TRUE(SalvageMissions207::Read(section, "p-1", "", true).empty());
}

}  // namespace
}  // namespace QuarnHalvane::UI
