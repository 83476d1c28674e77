/*
 * Pins down how a marker's owner is classed against the viewer and what is drawn from that: a
 * colour, an alliance name and a label. Relation, colour, name and label are each tested by direct
 * calls on values built in the test, with no scene or session behind them. Most checks are tables
 * whose row text or expected label is printed on failure. Blank and missing strings get as many
 * rows as real ones, because both have to read as "no identity" rather than match each other.
 */
#include "ui/screens/world/world_marker_identity_177.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/save/test_colony.h"
#include "core/save/world_chat_reply.h"

namespace QuarnHalvane::UI {
namespace {

using Core::TestColony;
using Core::WorldChatReply;
using Relation = WorldMarkerRelation177;

// Takes optionals so that a row can tell a missing id or alliance (nullopt) from one that is
// present but blank; the tests expect the same outcome for both.
TestColony Colony(std::optional<std::string> id, std::optional<std::string> alliance) {
  TestColony colony;
  colony.Id = std::move(id);
  colony.Alliance = std::move(alliance);
  return colony;
}

WorldChatReply Member(std::string alliance, std::string name) {
  WorldChatReply reply;
  reply.AllianceId = std::move(alliance);
  reply.AllianceName = std::move(name);
  return reply;
}

TEST(WorldMarkerIdentity177Test, RelationOfAColonyToTheViewer) {
  struct Case {
    const char* what;
    std::optional<std::string> id, alliance;
    const char* viewer;
    const char* viewerAlliance;
    Relation relation;
  };
  // Rows run id, alliance, viewer, viewer's alliance. The two blank rows matter most: " " equals "
  // " as text, yet the result must be Other, so blankness has to be ruled out before the ids are
  // compared. "P1" with "A1" against "p1" with "a1" fails both comparisons, as case is not folded.
  const Case cases[] = {
      {"the viewer's own colony", "p1", "a1", "p1", "a1", Relation::Own},
      {"own even without an alliance", "p1", std::nullopt, "p1", "", Relation::Own},
      {"a blank viewer id is never own", "p1", "a1", "", "", Relation::Other},
      {"white space is blank too", " ", "a1", " ", "", Relation::Other},
      {"an ally", "p2", "a1", "p1", "a1", Relation::Alliance},
      {"ids compare ordinally", "P1", "A1", "p1", "a1", Relation::Other},
      {"another alliance", "p2", "a2", "p1", "a1", Relation::Other},
      {"a viewer without an alliance has no allies", "p2", "", "p1", "", Relation::Other},
      {"a colony without an alliance is no ally", "p2", std::nullopt, "p1", "a1", Relation::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TestColony colony = Colony(c.id, c.alliance);
    EXPECT_EQ(WorldMarkerIdentity177::Relation(&colony, c.viewer, c.viewerAlliance), c.relation);
  }
  // No colony at all is an accepted input and gives Other, not a crash.
  EXPECT_EQ(WorldMarkerIdentity177::Relation(nullptr, "p1", "a1"), Relation::Other);
}

TEST(WorldMarkerIdentity177Test, ColoursByRelation) {
  EXPECT_EQ(WorldMarkerIdentity177::ColorFor(Relation::Own), (Engine::Color{0.96f, 0.76f, 0.38f, 1}));
  EXPECT_EQ(WorldMarkerIdentity177::ColorFor(Relation::Alliance), (Engine::Color{0.39f, 0.86f, 0.92f, 1}));
  EXPECT_EQ(WorldMarkerIdentity177::ColorFor(Relation::Other), (Engine::Color{0.80f, 0.85f, 0.88f, 1}));
  // 7 names no enumerator, but the cast is well defined because the enum has a fixed int32_t base.
  // Such a value must fall back to the colour for others.
  EXPECT_EQ(WorldMarkerIdentity177::ColorFor(static_cast<Relation>(7)), WorldMarkerIdentity177::OtherColour);
}

TEST(WorldMarkerIdentity177Test, AllianceNameComesFromTheFirstSourceThatNamesIt) {
  const WorldChatReply membership = Member("a1", "  Member Name ");
  WorldChatReply directory;
  // All three entries carry the same id, so order and blankness alone decide. The first has just a
  // tab for a name and must be passed over; the second gives "Listed" after trimming; the third
  // would win if the search kept the last match.
  directory.Directory.resize(3);
  directory.Directory[0].Id = "a1";
  directory.Directory[0].Name = "\t";
  directory.Directory[1].Id = "a1";
  directory.Directory[1].Name = " Listed ";
  directory.Directory[2].Id = "a1";
  directory.Directory[2].Name = "Later";
  const WorldMarkerIdentity177::AllianceNames named{{"a1", " Mapped "}, {"a2", "Other"}};
  // A no-break space, to show that blankness covers Unicode white space and not just ASCII blanks.
  const WorldMarkerIdentity177::AllianceNames blankName{{"a1", "\u00a0"}};
  const WorldChatReply otherMember = Member("a2", "Not this");

  struct Case {
    const char* what;
    const WorldMarkerIdentity177::AllianceNames* names;
    const WorldChatReply* member;
    const WorldChatReply* listed;
    std::optional<std::string> name;
  };
  // The sources rank as names map, then membership, then directory. Each row blanks, mismatches or
  // removes the higher source to expose the next one, and the last row leaves a membership of a2
  // for a colony in a1, so nothing answers.
  const Case cases[] = {
      {"the names map first, trimmed", &named, &membership, &directory, "Mapped"},
      {"a blank mapped name falls to the membership", &blankName, &membership, &directory, "Member Name"},
      {"the membership of another alliance falls to the directory", nullptr, &otherMember, &directory, "Listed"},
      {"the first named directory entry", nullptr, nullptr, &directory, "Listed"},
      {"nobody names it", nullptr, &otherMember, nullptr, std::nullopt},
  };
  const TestColony colony = Colony("p2", "a1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorldMarkerIdentity177::AllianceName(&colony, c.names, c.member, c.listed), c.name);
  }
  // With a blank or missing alliance there is no id to look up, so even a full set of sources must
  // give nullopt.
  const TestColony blank = Colony("p3", " ");
  const TestColony none = Colony("p3", std::nullopt);
  EXPECT_EQ(WorldMarkerIdentity177::AllianceName(&blank, &named, &membership, &directory), std::nullopt);
  EXPECT_EQ(WorldMarkerIdentity177::AllianceName(&none, &named, &membership, &directory), std::nullopt);
  EXPECT_EQ(WorldMarkerIdentity177::AllianceName(nullptr, &named, &membership, &directory), std::nullopt);
}

TEST(WorldMarkerIdentity177Test, LabelAddsTheTrimmedAllianceInBrackets) {
  struct Case {
    const char* player;
    const char* alliance;
    const char* label;
  };
  // U+3000 is the ideographic space, trimmed like the ASCII ones. An alliance that is empty after
  // trimming drops the brackets too, so "Mira []" cannot appear.
  const Case cases[] = {
      {"Mira", "  Dawn Fleet \u3000", "Mira [Dawn Fleet]"},
      {"Mira", " ", "Mira"},
      {"Mira", "", "Mira"},
  };
  for (const Case& c : cases) EXPECT_EQ(WorldMarkerIdentity177::Label(c.player, c.alliance), c.label) << c.label;
}

}  // namespace
}  // namespace QuarnHalvane::UI
