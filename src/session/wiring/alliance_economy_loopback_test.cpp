// The alliance economy as a reply carries it, over the real session and a real HTTPS exchange
// with a loopback server: its technology levels and frontier rows become the colony's modifiers,
// a reply without it leaves them, and one with empty levels and rows takes both sources away.
#include <gtest/gtest.h>

#include <string>

#include "core/game_clock.h"
#include "core/modifiers/production_modifier.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "testing/loopback_session_fixture.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;
using Core::ModifierTarget;

constexpr int64_t Later = 4'000'000'000;  // past any clock the test runs on

// Starts each test with a session already connected to the loopback server, and gives it one way
// to receive a view and two ways to look at the resulting modifiers.
class AllianceEconomyLoopbackTest : public Testing::LoopbackSessionFixture {
 protected:
  // A session takes its connection from the save it loads, so the first run only produces a save;
  // the signed connection is written once that run has ended, and the second run picks it up. The
  // cached view names the same player, p1, as the replies do.
  AllianceEconomyLoopbackTest() : LoopbackSessionFixture("alliance") {
    StartSession();
    session->SaveNow();
    End();
    Json::Object connection = SignedConnection();
    connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1","Progress":{},"Quests":{}})").Value);
    WriteConnection(std::move(connection));
    StartSession();
  }

  // A "state" read answered with the view; true once it was answered.
  bool Read(const std::string& allianceEconomy) {
    // An empty argument leaves the field out altogether, which is a different reply from one whose
    // field holds empty levels and rows.
    std::string view = R"({"PlayerId":"p1","Progress":{},"Quests":{})";
    if (!allianceEconomy.empty()) view += R"(,"AllianceEconomy":)" + allianceEconomy;
    view += "}";
    // The answer is in place before the request goes out. The callback refers to the local flag,
    // so frames are run here until it is set, before the function returns.
    server.Answer(ArenaPath("state"), Reply(view));
    bool done = false;
    session->StartRoutine(client->Send("state", Json::Value(), [&done] { done = true; }));
    return FramesUntil([&done] { return done; });
  }
  float Multiplier(ModifierTarget target, const char* resource = "") const {
    return session->ProductionSystem()->ModifierService().GetMultiplier(target, session->Clock()->Now(), resource);
  }
  // Matches a prefix because a frontier row's source id ends in its timestamp, and because
  // "alliance:" alone covers technologies and frontier together.
  int Entries(const std::string& prefix) const {
    int count = 0;
    for (const Core::ProductionModifier& modifier : session->ProductionSystem()->ModifierService().All())
      if (modifier.SourceId().starts_with(prefix)) ++count;
    return count;
  }
};

TEST_F(AllianceEconomyLoopbackTest, LevelsAndFrontierRowsBecomeModifiersUntilAReplyTakesThemAway) {
  // Measured before the first reply, so the checks compare against what the colony already has
  // instead of assuming a multiplier of 1.
  const float storage = Multiplier(ModifierTarget::StorageCapacity);
  const float metal = Multiplier(ModifierTarget::ResourceProduction, "Metal");
  const float research = Multiplier(ModifierTarget::ResearchSpeed);
  // Two levels should give two technology entries. Of the two rows, one carries a frontier source
  // and should be published; the other is well formed and unexpired but comes from an event, so
  // its source is the reason it stays out.
  const std::string granted = R"({"Levels":{"storage":9,"metal":3},"FrontierModifiers":[)"
                              R"({"SourceId":"alliance:frontier:)" +
                              std::to_string(Later) + R"(","Multiplier":1.1,"EndTimestamp":)" + std::to_string(Later) +
                              R"(,"StartTimestamp":0,"Target":"ResearchSpeed","Operation":"Additive"},)"
                              R"({"SourceId":"event:elsewhere","Multiplier":1.5,"EndTimestamp":)" +
                              std::to_string(Later) + R"(,"Target":"ConstructionSpeed","Operation":"Additive"}]})";
  // A failed exchange stops the test here and prints the client's own error.
  ASSERT_TRUE(Read(granted)) << client->Error().value_or("no error");
  EXPECT_GT(Multiplier(ModifierTarget::StorageCapacity), storage);
  EXPECT_GT(Multiplier(ModifierTarget::ResourceProduction, "Metal"), metal);
  EXPECT_GT(Multiplier(ModifierTarget::ResearchSpeed), research);
  EXPECT_EQ(Entries("alliance:technology"), 2);
  EXPECT_EQ(Entries("alliance:frontier"), 1);
  EXPECT_EQ(Entries("event:"), 0) << "a row of another source is not the frontier's to publish";

  ASSERT_TRUE(Read(""));
  EXPECT_EQ(Entries("alliance:technology"), 2) << "a reply without the alliance economy leaves them";
  EXPECT_EQ(Entries("alliance:frontier"), 1);

  // Here the field is present but empty, so both sources are cleared, and the multipliers must
  // return to the values measured at the start.
  ASSERT_TRUE(Read(R"({"Levels":{},"FrontierModifiers":[]})"));
  EXPECT_EQ(Entries("alliance:"), 0);
  EXPECT_FLOAT_EQ(Multiplier(ModifierTarget::StorageCapacity), storage);
  EXPECT_FLOAT_EQ(Multiplier(ModifierTarget::ResourceProduction, "Metal"), metal);
}

}  // namespace
}  // namespace QuarnHalvane::Session
