/*
 * Checks the preflights through a real ArenaServerClient built on ClientFixture, without a live
 * server. Collection and intent tests are tables: each row changes one input and names the
 * expected verdict, body or error text. One test runs a whole repair command over scripted replies
 * to see what is sent and stored. The last one installs a small in-memory fleet through
 * FillCommandHooks207 and reads its snapshots back through the hook, so the wiring is covered
 * along with the method.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client.h"
#include "server/arena_server_client_test_support.h"
#include "server/i_fleet_edit_facts_183.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::ClientFixture;

// Compared word for word with the refusal that PrepareProductionIntent208 returns, so a change to
// either message has to be made here as well.
constexpr const char* EnglishUpdate =
    "Game and server compatibility is required. Update the game or wait for the server update, then retry the same "
    "pending action. Do not delete or reset your save.";
constexpr const char* TurkishUpdate =
    "Oyun ve sunucu uyumu gerekiyor. Oyunu güncelle veya sunucu güncellemesini bekle; ardından aynı bekleyen işlemi "
    "yeniden dene. Kaydını silme veya sıfırlama.";

// Parsed once as the stored checkpoint and once as the phone's capture, so both sides start equal.
// It holds a server-owned section, a plain one, a cursor section, Flux, and the two names the
// preflight skips.
constexpr const char* Checkpoint =
    R"({"Resources":{"Metal":5},"WorldMap":{"Seed":1},"Alliance":{"AllianceId":"a","SettledTo":10},)"
    R"("Flux":{"Current":100,"LastRegenAt":1000,"PaidPacketsToday":0,"PaidPacketDayKey":0},)"
    R"("Arena":{"x":1},"Quests":{"q":1}})";

// A server-owned colony at revision 5 that may upload, its checkpoint the capture unless a case
// changes the capture.
struct PreflightFixture : ClientFixture {
  Json::Value capture = Json::Parse(Checkpoint).Value;

  // The base constructor sets up the connection before `capture` exists, so its lambda must not
  // touch that member. The capture callback is installed in the body, when `capture` is ready.
  PreflightFixture()
      : ClientFixture([](ArenaConnection& c) {
          // These values satisfy every gate of CanCollectWithoutUpload: revision 5 is both applied
          // and checkpointed, the protocol is exactly the minimum of 140, and nothing pending is
          // set. A row therefore fails for the one thing it changes.
          c.ColonyEconomy = true;
          c.AppliedWorldRevision = 5;
          c.WorldCheckpoint = Json::Parse(Checkpoint).Value;
          c.WorldCheckpointRevision = 5;
          ArenaRemoteView& view = c.CachedView.emplace();
          view.PlayerId = Player;
          view.Progress.emplace();
          view.Quests.emplace();
          view.WorldRevision = 5;
          view.ColonyCommandProtocol = 140;
        }) {
    // Returns `capture` as it stands at the time of the call, so edits made by a row after
    // construction are seen.
    client->SetWorldCapture207([this] { return capture; });
  }
  // Gives a reference into the capture for editing in place. The section must already exist,
  // because the result of Find is dereferenced without a check; a row that adds a section goes
  // through the capture's own object.
  Json::Object& Local(std::string_view section) { return capture.Find(section)->AsObject(); }
};

TEST(ColonyCommandPreflightTest, ACollectionSkipsTheUploadOnlyWhenThePhoneHoldsNothingNew) {
  struct Case {
    const char* name;
    std::function<void(PreflightFixture&)> arrange;
    const char* verdict;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](PreflightFixture&) {}, "direct"},
      {"flux regenerated alone",
       [](PreflightFixture& f) {
         // Flux rises from 100 to 102 while its regeneration time moves from 1000 to 1480, which
         // has to count as settlement. The next row drops it to 90 with the time unchanged, and
         // that has to count as a local change.
         f.Local("Flux").Set("Current", 102);
         f.Local("Flux").Set("LastRegenAt", 1480);
       },
       "direct"},
      {"flux spent", [](PreflightFixture& f) { f.Local("Flux").Set("Current", 90); }, "local:Flux"},
      {"an unsaved world map change", [](PreflightFixture& f) { f.Local("WorldMap").Set("Seed", 2); },
       "local:WorldMap"},
      {"a server-owned section differs", [](PreflightFixture& f) { f.Local("Resources").Set("Metal", 9); }, "direct"},
      {"arena and quests differ",
       [](PreflightFixture& f) {
         // Covers both ways a skipped section can differ, a changed value and a section missing
         // from one side.
         f.Local("Arena").Set("x", 2);
         f.capture.AsObject().Remove("Quests");
       },
       "direct"},
      {"only the alliance cursor moved", [](PreflightFixture& f) { f.Local("Alliance").Set("SettledTo", 99); },
       "direct"},
      {"the alliance changed", [](PreflightFixture& f) { f.Local("Alliance").Set("AllianceId", "b"); },
       "local:Alliance"},
      {"a null member equals a missing one", [](PreflightFixture& f) { f.Local("WorldMap").Set("Extra", nullptr); },
       "direct"},
      {"a section only the phone has", [](PreflightFixture& f) { f.capture.AsObject().Set("Mail", Json::Array{1}); },
       "local:Mail"},
      {"protocol 139", [](PreflightFixture& f) { f.client->Connection().CachedView->ColonyCommandProtocol = 139; },
       "reconciliation-required"},
      {"no view", [](PreflightFixture& f) { f.client->Connection().CachedView.reset(); }, "reconciliation-required"},
      {"not server-owned", [](PreflightFixture& f) { f.client->Connection().ColonyEconomy = false; },
       "reconciliation-required"},
      {"an upload stored",
       [](PreflightFixture& f) { f.client->Connection().PendingProgress = Json::Parse(R"({"requestId":"u"})").Value; },
       "reconciliation-required"},
      {"a signal command stored",
       [](PreflightFixture& f) { f.client->Connection().PendingSignal = Json::Parse(R"({"requestId":"s"})").Value; },
       "reconciliation-required"},
      {"the checkpoint behind the applied revision",
       [](PreflightFixture& f) { f.client->Connection().WorldCheckpointRevision = 4; }, "reconciliation-required"},
      {"no checkpoint", [](PreflightFixture& f) { f.client->Connection().WorldCheckpoint.reset(); },
       "reconciliation-required"},
  };
  for (const Case& c : cases) {
    // A new fixture for each row keeps one row's edits out of the next.
    PreflightFixture f;
    c.arrange(f);
    // The expected result is derived from the verdict, so a row cannot ask for "direct" together
    // with a refusal.
    EXPECT_EQ(f.client->CanCollectWithoutUpload(), std::string(c.verdict) == "direct") << c.name;
    EXPECT_EQ(f.client->LastCollectionPreflight(), c.verdict) << c.name;
  }
}

// Rows cover both accepted actions, a capability below and above the one accepted value, and
// intents that need no rewriting. Capability 2 is refused like 0, because the check is for
// equality with 1 and not for a minimum.
TEST(ColonyCommandPreflightTest, ProductionIntentsTakeTheirNewFormOrWaitForACompatibleServer) {
  struct Case {
    const char* body;
    int32_t capability;
    bool english;
    bool accepted;
    const char* after;
    const char* error;
  };
  const std::vector<Case> cases = {
      {R"({"action":"produce","unit":"u"})", 1, false, true,
       R"({"action":"produce208","unit":"u","productionCurve208":1})", ""},
      {R"({"action":"repair"})", 1, false, true, R"({"action":"repair208","productionCurve208":1})", ""},
      {R"({"action":"repair"})", 0, false, false, R"({"action":"repair"})", TurkishUpdate},
      {R"({"action":"produce"})", 2, true, false, R"({"action":"produce"})", EnglishUpdate},
      {R"({"action":"build"})", 0, false, true, R"({"action":"build"})", ""},
      {R"({"action":"build"})", 1, false, true, R"({"action":"build"})", ""},
      {R"({"unit":"u"})", 0, false, true, R"({"unit":"u"})", ""},
  };
  for (const Case& c : cases) {
    Json::Value body = Json::Parse(c.body).Value;
    // Starts non-empty so that the accepted rows prove the method clears an old error.
    std::string error = "left over";
    EXPECT_EQ(ArenaServerClient::PrepareProductionIntent208(&body.AsObject(), c.capability, c.english, error),
              c.accepted)
        << c.body << " " << c.capability;
    // Comparing the written JSON also fixes the member order: "action" keeps its place and
    // "productionCurve208" is appended last. For refused rows it proves that the body was left
    // alone.
    EXPECT_EQ(Json::WriteCompact(body), c.after) << c.body;
    EXPECT_EQ(error, c.error) << c.body;
  }
  // A null intent is accepted even at capability 0, since there is no action to convert.
  std::string error;
  EXPECT_TRUE(ArenaServerClient::PrepareProductionIntent208(nullptr, 0, false, error));
}

// Follows a refused repair through the whole command: the upload takes place, then the production
// preflight stops the command before it is stored as PendingColony.
TEST(ColonyCommandPreflightTest, ARepairTheServerCannotTakeIsNeitherStoredNorSent) {
  PreflightFixture f;
  f.client->FillCommandHooks207(nullptr);
  // Stands in for the real merge and reports success, so the test needs no game session.
  f.client->Hooks().TryApplyColonyEconomy = [](const ArenaRemoteView&, bool) {
    return ColonyMergeOutcome{ColonyMergeOutcome::Kind::Applied, std::nullopt};
  };
  Json::Object view = ClientFixture::ViewObject();
  view.Set("Progress", Json::Object());
  view.Set("ColonyEconomyProtocol", 1);
  // The two scripted replies differ in revision, 5 and then 6, and answer the two operations
  // expected at the end, "world" and "world-save".
  view.Set("WorldRevision", 5);
  f.transport.Script(ClientFixture::Ok(view));
  view.Set("WorldRevision", 6);
  f.transport.Script(ClientFixture::Ok(view));
  int finished = 0;
  f.Run(
      f.client->ColonyCommand("repair", Json::Parse(R"({"structure":"s1"})").Value, [&] { ++finished; }, "colony", {}));
  f.Settle();
  // The completion callback has to run exactly once even though the command is refused.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(f.client->Error(), std::string(TurkishUpdate));
  EXPECT_FALSE(f.client->Connection().PendingColony.has_value());
  // The world went up first; the repair itself never left.
  EXPECT_EQ(f.Operations(), (std::vector<std::string>{"world", "world-save"}));
}

// An in-memory fleet whose data members are public so that a test can change them between two
// snapshots. Slots are kept as JSON text and parsed on each call.
class Fleet final : public IFleetEditFacts183 {
 public:
  std::map<int64_t, std::string> slots = {{0, R"({"SlotIndex":0})"},
                                          {1, R"({"SlotIndex":1})"},
                                          {2, R"({"SlotIndex":2,"State":1})"},
                                          {3, R"({"SlotIndex":3})"},
                                          {4, R"({"SlotIndex":4})"}};
  std::vector<std::string> owned = {"cap1"};
  std::vector<std::string> active = {"cap1"};
  std::vector<std::string> serving;

  std::optional<Json::Value> Slot(int64_t index) const override {
    const auto found = slots.find(index);
    if (found == slots.end()) return std::nullopt;
    return Json::Parse(found->second).Value;
  }
  bool OwnsCaptain(std::string_view id) const override { return std::ranges::find(owned, id) != owned.end(); }
  std::vector<std::string> ActiveRoster() const override { return active; }
  // Looks only at `serving`, not at ownership, so the unowned "cap9" is reported as free.
  bool CaptainFree(std::string_view id) const override { return std::ranges::find(serving, id) == serving.end(); }
};

TEST(ColonyCommandPreflightTest, TheFleetEditStateNamesTheSlotOrCaptainTheCommandTouches) {
  PreflightFixture f;
  Fleet fleet;
  f.client->FillCommandHooks207(&fleet);
  const auto state = [&](std::string_view action, std::string_view input) {
    const std::optional<Json::Value> value =
        f.client->Hooks().FleetEditState183(action, Json::Parse(input).Value.AsObject());
    return value ? Json::WriteCompact(*value) : std::string("<none>");
  };
  struct Case {
    const char* action;
    const char* input;
    const char* state;
  };
  // Slot 9 is absent from the fleet, while -1, "2" and a missing member are rejected before the
  // lookup; all of them give "null". "build" carries a valid slot but is no fleet action, so it
  // gives no state at all.
  const std::vector<Case> cases = {
      {"fleet-composition", R"({"slot":2})", R"({"SlotIndex":2,"State":1})"},
      {"fleet-captain", R"({"slot":0})", R"({"SlotIndex":0})"},
      {"fleet-release", R"({"slot":9})", "null"},
      {"fleet-release", R"({"slot":-1})", "null"},
      {"fleet-release", R"({"slot":"2"})", "null"},
      {"fleet-release", R"({})", "null"},
      {"captain-roster", R"({"captain":"cap1"})", R"({"captain":"cap1","owned":true,"active":["cap1"],"free":true})"},
      {"captain-roster", R"({"captain":"cap9"})", R"({"captain":"cap9","owned":false,"active":["cap1"],"free":true})"},
      {"build", R"({"slot":2})", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(state(c.action, c.input), c.state) << c.action << " " << c.input;

  // A later capture of an unchanged fleet gives the same snapshot; a change shows.
  EXPECT_EQ(state("fleet-release", R"({"slot":9})"), "null");
  // The hook reads the same fleet object again, so this edit shows without a second
  // FillCommandHooks207: "free" for "cap1" turns from true to false.
  fleet.serving.push_back("cap1");
  EXPECT_EQ(state("captain-roster", R"({"captain":"cap1"})"),
            R"({"captain":"cap1","owned":true,"active":["cap1"],"free":false})");
}

}  // namespace
}  // namespace QuarnHalvane::Server
