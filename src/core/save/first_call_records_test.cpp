/*
 * Checks that the First Call records keep their exact JSON text when read and written again. Cases
 * lists, for the clock view, the task view and the window, the save text, the server text and the
 * text of an empty record; one test then runs every case through the same conversions. The window
 * and the clock view nest the smaller reward, task, fact and production records, so those are
 * covered through them. A second test covers null collections and protocol numbers other than the
 * supported one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/first_call_clock_view_207.h"
#include "core/save/first_call_window_207.h"
#include "core/save/save_record_test_support.h"
#include "core/save/server_record_read.h"
#include "engine/json/json_parse.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::RereadAs;

// One record type reduced to texts and a function. Reread parses a text as that type and writes it
// in the given profile, so the test loop needs no knowledge of the type.
struct ProfileCase {
  const char* Name;
  std::string Save;
  std::string Server;
  std::string Default;
  std::function<std::string(std::string_view, Profile)> Reread;
};

// T appears only in RereadAs<T>, so it cannot be deduced and each call must name it. The strings
// are taken by value and moved into the case.
template <typename T>
ProfileCase CaseOf(const char* name, std::string save, std::string server, std::string defaults) {
  return ProfileCase{name, std::move(save), std::move(server), std::move(defaults), &RereadAs<T>};
}

std::vector<ProfileCase> Cases() {
  // The threshold 3.50 ends in a zero that a floating-point member would lose; it has to come back
  // as 3.50, not 3.5.
  const std::string task =
      R"({"Id":"login-days","Group":2,"OpensAt":1767086400,"Route":"either","Kind":"LoginDays",)"
      R"("Alternative":"CommandCentre","Thresholds":[1,3.50],"AlternateThresholds":[5],"Completed":[0]})";
  // The same task with its unset BlockedReason written as null, in its place between Route and
  // Kind.
  const std::string taskServer =
      R"({"Id":"login-days","Group":2,"OpensAt":1767086400,"Route":"either","BlockedReason":null,)"
      R"("Kind":"LoginDays","Alternative":"CommandCentre","Thresholds":[1,3.50],"AlternateThresholds":[5],)"
      R"("Completed":[0]})";
  // Every optional member of the reward is set, so there is no null to write and one text serves
  // both profiles.
  const std::string reward =
      R"({"Id":"fc:1","EarnedAt":1767090000,"DeliveredAt":0,"DeliveryBlocked":true,"Bags":3,"Tokens":40,)"
      R"("PlatinumKeys":1,"Velix":200,"EpicShardChoice":10})";
  // The texts of each case stand in the order save, server, default. The save and server texts
  // hold the same data and differ just in the nulls: the window's server text adds
  // ServerColonyProfile and StartReceipt, and inside its nested records BlockedReason,
  // DeliveryError and Crate. A new optional member left unset here needs a null in the server text
  // alone.
  return {
      CaseOf<FirstCallClockView207>(
          "clock view",
          R"({"Protocol":1,"DetailsProtocol":1,"CallPoints":120,"Tasks":[)" + task + R"(],"Rewards":[)" + reward +
              R"(],"RuntimeReady":true,"Status":"active","StartedAt":1767000000,"EndsAt":1767604800,)"
              R"("RemainingSeconds":518400,"UnlockedGroups":2,"InitialPoints":20,"LoginDays":2,)"
              R"("HighestCommandCentre":9})",
          R"({"Protocol":1,"DetailsProtocol":1,"CallPoints":120,"Tasks":[)" + taskServer + R"(],"Rewards":[)" + reward +
              R"(],"RuntimeReady":true,"Status":"active","StartedAt":1767000000,"EndsAt":1767604800,)"
              R"("RemainingSeconds":518400,"UnlockedGroups":2,"InitialPoints":20,"LoginDays":2,)"
              R"("HighestCommandCentre":9})",
          R"({"Protocol":1,"DetailsProtocol":0,"CallPoints":0,"Tasks":[],"Rewards":[],"RuntimeReady":false,)"
          R"("StartedAt":0,"EndsAt":0,"RemainingSeconds":0,"UnlockedGroups":0,"InitialPoints":0,"LoginDays":0,)"
          R"("HighestCommandCentre":0})"),
      CaseOf<FirstCallTaskView207>("task view", task, taskServer,
                                   R"({"Group":0,"OpensAt":0,"Thresholds":[],"AlternateThresholds":[],)"
                                   R"("Completed":[]})"),
      CaseOf<FirstCallWindow207>(
          "window",
          R"({"Version":3,"AccountId":"acc-1","RegisteredAt":1766990000,"StartedAt":1767000000,"EndsAt":1767604800,)"
          R"("ObservedAt":1767003600,"GroupUnlockAt":[1767000000,1767086400],"InitialPoints":20,)"
          R"("HighestCommandCentre":9,"LoginUtcDays":[20454,20455],"Facts":{"f-1":{"AccountId":"acc-1",)"
          R"("SourceId":"s-1","Kind":"Hunt","At":1767001000,"Amount":1.0}},"Totals":{"Hunt":1.0},)"
          R"("Production":{"Metal":{"From":1767000000,"Through":1767003600,"Amount":250.75}},)"
          R"("Work":{"build":{"Through":1767003600,"NaturalSeconds":600,"SkippedSeconds":60}},"TaskProtocol":1,)"
          R"("Tasks":{"login-days":{"OpenedAt":1767000000,"Route":"primary","Completed":[0,1]}},)"
          R"("ResourceReference207":{"Metal":1200},"RewardProtocol":1,"Rewards":{"fc:1":{"Id":"fc:1",)"
          R"("AccountId":"acc-1","Profile":"world-a","PeriodStart":1767000000,"EarnedAt":1767090000,)"
          R"("DeliveredAt":0,"Pack":{"Resources":{"Metal":700},"Count":1},"Tokens":40,"PlatinumKeys":1,)"
          R"("Velix":200,"EpicShardChoice":10}}})",
          R"({"Version":3,"AccountId":"acc-1","ServerColonyProfile":null,"RegisteredAt":1766990000,)"
          R"("StartedAt":1767000000,"EndsAt":1767604800,"ObservedAt":1767003600,"StartReceipt":null,)"
          R"("GroupUnlockAt":[1767000000,1767086400],"InitialPoints":20,"HighestCommandCentre":9,)"
          R"("LoginUtcDays":[20454,20455],"Facts":{"f-1":{"AccountId":"acc-1","SourceId":"s-1","Kind":"Hunt",)"
          R"("At":1767001000,"Amount":1.0}},"Totals":{"Hunt":1.0},"Production":{"Metal":{"From":1767000000,)"
          R"("Through":1767003600,"Amount":250.75}},"Work":{"build":{"Through":1767003600,"NaturalSeconds":600,)"
          R"("SkippedSeconds":60}},"TaskProtocol":1,"Tasks":{"login-days":{"OpenedAt":1767000000,)"
          R"("Route":"primary","BlockedReason":null,"Completed":[0,1]}},"ResourceReference207":{"Metal":1200},)"
          R"("RewardProtocol":1,"Rewards":{"fc:1":{"Id":"fc:1","AccountId":"acc-1","Profile":"world-a",)"
          R"("PeriodStart":1767000000,"EarnedAt":1767090000,"DeliveredAt":0,"DeliveryError":null,)"
          R"("Pack":{"Crate":null,"Resources":{"Metal":700},"Count":1},"Tokens":40,"PlatinumKeys":1,)"
          R"("Velix":200,"EpicShardChoice":10}}})",
          R"({"Version":0,"RegisteredAt":0,"StartedAt":0,"EndsAt":0,"ObservedAt":0,"GroupUnlockAt":[],)"
          R"("InitialPoints":0,"HighestCommandCentre":0,"LoginUtcDays":[],"Facts":{},"Totals":{},)"
          R"("Production":{},"Work":{},"TaskProtocol":0,"Tasks":{},"ResourceReference207":{},)"
          R"("RewardProtocol":0,"Rewards":{}})"),
  };
}

// Either text may be the input and either profile the output, so four conversions are checked.
// Going from save to server must add the nulls, and going back must remove them.
TEST(FirstCallRecordsTest, EveryRecordRoundTripsInBothProfilesKeepingDecimalScales) {
  for (const ProfileCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread(c.Save, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(c.Save, Profile::Server), c.Server);
    EXPECT_EQ(c.Reread(c.Server, Profile::Save), c.Save);
    EXPECT_EQ(c.Reread(c.Server, Profile::Server), c.Server);
    // An empty object shows the defaults: the clock view starts with Protocol 1 but
    // DetailsProtocol 0, and an unset Status is left out.
    EXPECT_EQ(c.Reread("{}", Profile::Save), c.Default);
  }
}

// A null list or map must read just like a missing one, so both sides are compared as records read
// from text.
TEST(FirstCallRecordsTest, NullCollectionsStayEmptyAndOtherProtocolsAreKeptAsRead) {
  EXPECT_EQ(Testing::Reread<FirstCallClockView207>(R"({"Tasks":null,"Rewards":null})"),
            Testing::Reread<FirstCallClockView207>("{}"));
  EXPECT_EQ(Testing::Reread<FirstCallWindow207>(R"({"GroupUnlockAt":null,"LoginUtcDays":null,"Facts":null})"),
            Testing::Reread<FirstCallWindow207>("{}"));
  // Neither number is the supported 1, yet the reader has to return the view with its tasks;
  // judging the protocol is left to whoever uses the view.
  const auto json = Engine::Json::Parse(R"({"Protocol":3,"DetailsProtocol":2,"Tasks":[{"Id":"t"}]})");
  ASSERT_TRUE(json.ok);
  const std::optional<FirstCallClockView207> view =
      ReadServerRecord<FirstCallClockView207>(json.Value, "FirstCallClock207");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Protocol, 3);
  EXPECT_EQ(view->DetailsProtocol, 2);
  // Stops the test before the next line would index an empty list.
  ASSERT_EQ(view->Tasks.size(), 1u);
  EXPECT_EQ(view->Tasks[0].Id, "t");
}

}  // namespace
}  // namespace QuarnHalvane::Core
