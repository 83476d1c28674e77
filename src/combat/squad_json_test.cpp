/*
 * Checks the squad JSON tables from both sides: what a snapshot looks like when written, and what
 * survives when it is read. The first test pins the default text and sends a filled snapshot
 * through both profiles. The second feeds small hand-written objects, some with bad members, and
 * checks the slot, the issue flag and the untouched defaults.
 */
#include "combat/squad_json.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Combat::Squads {
namespace {

// Turns a value into one compact string, so that two records can be compared without an equality
// operator.
template <typename T>
std::string Text(const T& value, Engine::Json::Profile profile) {
  return Engine::Json::WriteCompact(Engine::Json::ToJson(value, profile));
}

TEST(SquadJsonTest, ASnapshotIsWrittenUnderItsMemberNamesAndReadsBack) {
  // A default snapshot pins the key order, the defaults and the number forms: doubles keep a
  // decimal point, and the slot is a plain 0.
  EXPECT_EQ(Text(SquadSnapshot{}, Engine::Json::Profile::Server),
            R"({"CaptainId":"","Slot":0,"Attack":0.0,"Defense":0.0,"Health":0.0,"SimulationUnits":0,)"
            R"("AttackIntervalSeconds":2.0,"DamageReduction":0.0,"SkillRank":1,"SkillsEnabled":true,)"
            R"("ArenaHealthWindows":[],"ArenaSalvoFactor":1.0,"CaptainLevel":0,"CaptainStars":0,)"
            R"("CaptainCategory":0,"CaptainGrowthVersion":0})");

  // Every snapshot member gets a value other than its default, so one missing from the table shows
  // up as a difference after the round trip.
  SquadSnapshot squad;
  squad.CaptainId = "CAP_B02";
  squad.Slot = SquadSlot::BackCenter;
  squad.Attack = 336.25;
  squad.Defense = 72;
  squad.Health = 960.5;
  squad.SimulationUnits = 12;
  squad.AttackIntervalSeconds = 3.5;
  squad.DamageReduction = 0.1;
  squad.SkillRank = 4;
  squad.SkillsEnabled = false;
  SquadHealthWindow window;
  window.When = SquadWindowTrigger::OwnHealthBelow;
  window.Threshold = 0.5;
  window.SubjectGroups = std::vector<int>{1, 3};
  window.Kind = SquadWindowEffect::DamageTakenFactor;
  window.Value = 0.9;
  window.MaxUses = 2;
  squad.ArenaHealthWindows.push_back(window);
  squad.ArenaSalvoFactor = 1.1;
  squad.CaptainLevel = 40;
  squad.CaptainStars = 3;
  squad.CaptainCategory = 2;
  squad.CaptainGrowthVersion = 7;

  for (const auto profile : {Engine::Json::Profile::Save, Engine::Json::Profile::Server}) {
    SquadSnapshot read;
    Engine::Json::ReadContext context;
    ASSERT_TRUE(Engine::Json::FromJson(Engine::Json::ToJson(squad, profile), read, context));
    EXPECT_FALSE(context.HasIssues());
    // Both sides are written in the server profile whichever profile was read, so only the values
    // can differ.
    EXPECT_EQ(Text(read, Engine::Json::Profile::Server), Text(squad, Engine::Json::Profile::Server));
  }
  EXPECT_NE(Text(squad, Engine::Json::Profile::Save).find(R"("Slot":"BackCenter")"), std::string::npos);
  EXPECT_NE(Text(squad, Engine::Json::Profile::Save).find(R"("When":"OwnHealthBelow")"), std::string::npos);
}

// Slots come by name or number; a number outside the five stays, so that a check of the team
// still sees the squad standing outside them.
TEST(SquadJsonTest, SlotsReadByNameOrNumberAndBadMembersKeepTheirDefaults) {
  struct Case {
    const char* json;
    SquadSlot slot;
    bool issue;
  } cases[] = {
      {R"({"Slot":"BackRight"})", SquadSlot::BackRight, false},
      {R"({"slot":"backleft"})", SquadSlot::BackLeft, false},
      {R"({"Slot":3})", SquadSlot::BackCenter, false},
      {R"({"Slot":5})", static_cast<SquadSlot>(5), false},
      {R"({"Slot":"Middle"})", SquadSlot::FrontLeft, true},
      {R"({"Slot":true})", SquadSlot::FrontLeft, true},
      {R"({"Slot":1,"SimulationUnits":"twelve","SkillRank":3000000000})", SquadSlot::FrontRight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    SquadSnapshot read;
    const auto result = Engine::Json::FromJsonText(c.json, read);
    // A bad member does not fail the read; it is reported as an issue and the rest of the object
    // still loads.
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(read.Slot, c.slot);
    EXPECT_EQ(!result.Issues.empty(), c.issue);
    // In the last case "twelve" is no number and 3000000000 does not fit the rank, so both keep
    // their defaults while slot 1 is still taken.
    EXPECT_EQ(read.SimulationUnits, 0);
    EXPECT_EQ(read.SkillRank, 1);
    EXPECT_EQ(read.AttackIntervalSeconds, 2.0);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Combat::Squads
