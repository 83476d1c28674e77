// The mini-game player's run on a fake clock over a scripted server: the frame gap, the batch
// thresholds, the replies it accepts and refuses, the closing of a run, the skill press, the
// app's pause and the one player at a time.
#include "ui/screens/minigames/mini_game_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_save.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/json/json_record.h"
#include "engine/settings/settings.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_input_request.h"
#include "live/minigames/mini_simulation.h"
#include "server/arena_credential_store.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/process_state.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/screens/minigames/mini_game_test_support.h"

namespace QuarnHalvane::UI {
namespace {

using Core::MiniEnd;
using Core::MiniKind;
using Testing::ScriptedMiniClient;

// The live player is process-wide and Launch hands back an existing one, so the pointer is cleared
// to keep one test's player from turning up in another.
const Testing::ProcessStateReset playerReset(5, [] { MiniGamePlayer::SetActive(nullptr); });

// Serves as the record's id, as its key in the server's view and as the id expected in the
// requests, so all three stay in step.
constexpr const char* RunId = "run-7";
// A Friday: two days before the week's results day.
const int64_t Friday = Live::MiniCalendar::Sunday(Live::MiniCalendar::Week(1767225600)) - 2 * 86'400;

// Start signs a session in to the scripted client and has to come first; Weekly or Practice then
// launches a player and PlayUntilPending drives it. A request stays in flight until the test calls
// client.Answer, and the player takes the reply up in a later frame, so each answer is followed by
// at least one step.
class MiniGamePlayerTest : public ::testing::Test {
 protected:
  MiniGamePlayerTest() {
    Testing::UsePhoneScreen();
    Server::ArenaCredentialStore::Install();
  }
  ~MiniGamePlayerTest() override {
    // The session holds a pointer to the client, which is a member of this fixture, so it is
    // detached before the members are destroyed. A test that failed before creating a session has
    // nothing to detach.
    if (session != nullptr) session->SetRemote(nullptr);
  }

  // Can be called again within one test, after the old player is destroyed and the client
  // replaced; it then sets up a new session and fills the client's connection and view from
  // scratch.
  void Start(bool english = false) {
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    session = Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    frames.Step(0.05);
    ASSERT_NE(session->ColonyLink(), nullptr);
    Core::ColonyLinkSave link = session->ColonyLink()->State();
    // A reply is only taken while this profile is still the linked one; the refusal cases switch
    // it to "profile-2" to show that.
    link.Profile = "profile-1";
    session->ColonyLink()->Adopt(link);
    client.connection.Url = "https://127.0.0.1:9";
    client.connection.PlayerId = "p1";
    ASSERT_TRUE(client.connection.SetBearer("token-1"));
    client.serverNow = Friday;
    Server::ArenaRemoteView& view = client.EditView();
    // Has to equal the connection's player id, since a view that belongs to another player is
    // refused.
    view.PlayerId = "p1";
    view.ServerTime = Friday;
    // Weekly writes its run into this optional account, so it must exist before any launch.
    view.MiniGames.emplace();
    session->SetRemote(&client);
  }

  // Run 3 of the week, as the server recorded it at its start.
  Core::MiniRun Run(Core::MiniState state) const {
    Core::MiniRun run;
    run.Id = RunId;
    // The kind is read here, before the state is moved from at the end.
    run.Kind = state.Kind;
    run.Week = Live::MiniCalendar::Week(Friday);
    run.StartedAt = Friday - 60;
    // The ordinal is part of the run's identity: a record with the same id but ordinal 4 is
    // refused below.
    run.Ordinal = 3;
    run.State = std::move(state);
    return run;
  }
  // The same run goes to the server's view and to the player, so the two agree at the launch. If a
  // player already exists, Launch returns that one and the run given here is not played.
  MiniGamePlayer& Weekly(Core::MiniState state = Live::MiniSimulation::Create(MiniKind::SealProtocol, 77, 1)) {
    // Kept in the fixture so that a test can still ask for the run's week after the launch.
    started = Run(std::move(state));
    client.EditView().MiniGames->Runs[RunId] = *started;
    return MiniGamePlayer::Launch(*session, started->Kind, &*started, [this] { ++returned; });
  }
  MiniGamePlayer& Practice(MiniKind kind = MiniKind::SealProtocol) {
    // A null run is what makes this a practice run.
    return MiniGamePlayer::Launch(*session, kind, nullptr, [this] { ++returned; });
  }

  // The server's record after it took `accepted` inputs in all, its run still open unless an
  // end is given.
  ScriptedMiniClient::Reply Accept(int accepted, MiniEnd end = MiniEnd::None) {
    // The values are captured by copy because the edit runs after this function has returned. It
    // changes the record already in the view, so the identifying fields stay as launched. The
    // count is a running total: after a first batch of 20, accepting a second one takes
    // Accept(40).
    return {[accepted, end](Server::ArenaRemoteView& view) {
      Core::MiniRun& record = view.MiniGames->Runs[RunId];
      record.AcceptedInputs = accepted;
      record.Earned = 4;
      record.State.End = end;
      record.LastContact += 1;
    }};
  }
  // Plays frames of a twentieth of a second (one input each) until the player holds `count`
  // inputs or has finished.
  void PlayUntilPending(MiniGamePlayer& player, int count) {
    // Gives up after 400 frames, twenty seconds of play, so callers check the count themselves.
    // With enough inputs already pending it plays no frame at all.
    for (int i = 0; i < 400 && !player.Finished() && static_cast<int>(player.Pending().size()) < count; ++i)
      frames.Step(0.05);
  }
  std::vector<std::string> Operations() const {
    std::vector<std::string> out;
    for (const auto& request : client.requests) out.push_back(request.operation);
    return out;
  }
  // The index counts every request, stops included. The payload is read back through the request's
  // own JSON record, and an index past the end throws.
  Live::MiniInputRequest Batch(int index) const {
    Live::MiniInputRequest request;
    Engine::Json::FromJson(client.requests.at(index).payload, request);
    return request;
  }
  std::string Text(const char* name) {
    Engine::GameObject* object = ui.FindByName(name);
    // A missing object and an object without text give different results, so a failed comparison
    // shows which of the two happened.
    if (object == nullptr) return "<none>";
    const std::vector<std::string> texts = ui.TextsOf(*object);
    return texts.empty() ? "" : texts.front();
  }

  Testing::FrameDriver frames;
  // Built on the frame driver, so it has to be declared after it.
  Testing::UiDriver ui{frames};
  Testing::ScopedDataFolder dataFolder;
  ScriptedMiniClient client;
  Session::GameSession* session = nullptr;
  std::optional<Core::MiniRun> started;
  // Counts the runs of the return callback, to show that it fires once.
  int returned = 0;
};

// The same 2.1 s gap is given to both kinds of run, just over the two seconds a weekly run allows.
TEST_F(MiniGamePlayerTest, ALongFrameGapEndsAWeeklyRunButOnlySlowsPractice) {
  Start();
  MiniGamePlayer& practice = Practice();
  frames.Step(0.25);
  const int before = practice.Simulation().Tick;
  frames.Step(2.1);
  EXPECT_FALSE(practice.Finished());
  // Fifteen ticks in a quarter second is 60 a second; without the cap the 2.1 s frame would have
  // added 126.
  EXPECT_EQ(practice.Simulation().Tick - before, 15) << "a frame adds at most a quarter second of play";
  // The practice player has to be gone before Weekly is called, or the launch would return it
  // unchanged.
  Engine::Object::Destroy(&practice.GetGameObject());
  frames.Step(0.05);
  ASSERT_EQ(MiniGamePlayer::Active(), nullptr);

  MiniGamePlayer& weekly = Weekly();
  PlayUntilPending(weekly, 10);
  frames.Step(2.1);
  ASSERT_TRUE(weekly.Finished());
  EXPECT_EQ(weekly.Simulation().End, MiniEnd::Background);
  // Closed at once, the inputs played kept back.
  EXPECT_EQ(Operations(), std::vector<std::string>{"mini-stop"});
  EXPECT_EQ(weekly.Pending().size(), 10u);
}

// Walks through 19, 20, 40 and 41 pending inputs with the first batch left unanswered. Inputs in
// flight stay in the pending list until they are accepted, so 40 here means 20 sent and 20 played
// since.
TEST_F(MiniGamePlayerTest, TwentyInputsStartABatchFortyAreToleratedAndTheFortyFirstEndsTheRun) {
  Start();
  MiniGamePlayer& player = Weekly();
  PlayUntilPending(player, 19);
  ASSERT_EQ(player.Pending().size(), 19u);
  EXPECT_TRUE(client.requests.empty());
  frames.Step(0.05);
  ASSERT_EQ(player.Pending().size(), 20u);
  ASSERT_EQ(Operations(), std::vector<std::string>{"mini-input"});
  const Live::MiniInputRequest batch = Batch(0);
  EXPECT_EQ(batch.runId, RunId);
  EXPECT_EQ(batch.from, 0);
  EXPECT_EQ(batch.inputs.size(), 20u);

  // The reply is late: forty pending still play on, one more ends the run.
  PlayUntilPending(player, 40);
  EXPECT_EQ(player.Pending().size(), 40u);
  EXPECT_FALSE(player.Finished());
  EXPECT_TRUE(MiniGamePlayer::IsRunning());
  frames.Step(0.05);
  ASSERT_TRUE(player.Finished());
  EXPECT_FALSE(MiniGamePlayer::IsRunning());
  EXPECT_EQ(player.Simulation().End, MiniEnd::ConnectionLost);
  EXPECT_FALSE(player.ResultShown()) << "the batch in flight completes first";

  // The run is already over, yet the late reply still counts: of the 41 pending inputs the 20
  // accepted ones are dropped, which leaves 21.
  client.Answer(Accept(20));
  frames.StepFrames(3, 0.05);
  EXPECT_EQ(player.Sent(), 20);
  EXPECT_EQ(player.Pending().size(), 21u);
  EXPECT_TRUE(player.ResultShown());
  // A lost connection sends nothing more.
  EXPECT_EQ(Operations(), std::vector<std::string>{"mini-input"});
  // Start was called without English, so the Turkish texts are expected.
  EXPECT_EQ(Text("EndReason"), "Bağlantı kesildi.");
  EXPECT_EQ(Text("ResultTitle"), "SONUÇ DOĞRULANMADI");
}

TEST_F(MiniGamePlayerTest, AnAcceptedBatchMovesTheCountAndTheNextOneStartsFromIt) {
  Start();
  MiniGamePlayer& player = Weekly();
  PlayUntilPending(player, 20);
  const std::vector<Core::MiniInput> sentInputs = Batch(0).inputs;
  client.Answer(Accept(20));
  frames.Step(0.05);
  EXPECT_EQ(player.Sent(), 20);
  EXPECT_FALSE(player.Sending());
  PlayUntilPending(player, 20);
  ASSERT_EQ(client.requests.size(), 2u);
  // The second batch starts at the accepted total, 20, because the server numbers inputs over the
  // whole run and not per batch.
  EXPECT_EQ(Batch(1).from, 20);
  EXPECT_EQ(Batch(1).inputs.size(), 20u);
  EXPECT_FALSE(player.Finished());
}

// A reply the player may not take: the run ends as lost and nothing of it is applied.
struct Refusal {
  const char* name;
  // Runs while the batch is in flight, so it changes the session between sending and reply; empty
  // when the reply alone is at fault.
  std::function<void(ScriptedMiniClient&, Session::GameSession&)> before;
  // Receives the number of inputs the batch carried and builds the reply from it.
  std::function<ScriptedMiniClient::Reply(int sent)> reply;
};

TEST_F(MiniGamePlayerTest, ARefusedReplyEndsTheRunAndLeavesTheInputsAsTheyWere) {
  // Unlike Accept, this changes nothing but the count and the end, so each case differs from a
  // good reply only in what its name says.
  const auto accepting = [](int count, MiniEnd end = MiniEnd::None) {
    return [count, end](Server::ArenaRemoteView& view) {
      view.MiniGames->Runs[RunId].AcceptedInputs = count;
      view.MiniGames->Runs[RunId].State.End = end;
    };
  };
  // With 20 inputs sent, the first three replies claim 15, 21 and -1 accepted. A count below the
  // batch is refused here because the run is still open; a record that ends the run may accept
  // fewer, as a later test shows, but not fewer than were accepted before.
  const std::vector<Refusal> cases = {
      {"fewer accepted", {}, [&](int n) { return ScriptedMiniClient::Reply{accepting(n - 5)}; }},
      {"more accepted", {}, [&](int n) { return ScriptedMiniClient::Reply{accepting(n + 1)}; }},
      {"a count before the batch, the run ended",
       {},
       [&](int) { return ScriptedMiniClient::Reply{accepting(-1, MiniEnd::Defeated)}; }},
      {"no new view",
       {},
       [&](int n) {
         // The edit is that of a good reply; the false is what marks the view as not new.
         return ScriptedMiniClient::Reply{accepting(n), false};
       }},
      {"a failure",
       {},
       [&](int) {
         return ScriptedMiniClient::Reply{{}, true, std::string("zaman aşımı")};
       }},
      {"another player's view",
       {},
       [&](int n) {
         // Copies the helper and the count, since the reply is applied after the function that
         // built it has returned.
         return ScriptedMiniClient::Reply{[=](Server::ArenaRemoteView& view) {
           accepting(n)(view);
           // The count is right, so the foreign player id is the only ground for refusal.
           view.PlayerId = "p2";
         }};
       }},
      {"the view's own refusal",
       {},
       [&](int n) {
         return ScriptedMiniClient::Reply{[=](Server::ArenaRemoteView& view) {
           accepting(n)(view);
           view.Error = "reddedildi";
         }};
       }},
      {"without the run",
       {},
       [&](int) {
         return ScriptedMiniClient::Reply{[](Server::ArenaRemoteView& view) { view.MiniGames->Runs.erase(RunId); }};
       }},
      {"another run under the id",
       {},
       [&](int n) {
         return ScriptedMiniClient::Reply{[=](Server::ArenaRemoteView& view) {
           accepting(n)(view);
           // The launched run has ordinal 3, so this is a different run even though the id
           // matches.
           view.MiniGames->Runs[RunId].Ordinal = 4;
         }};
       }},
      {"signed in anew meanwhile",
       [](ScriptedMiniClient& c, Session::GameSession&) { ASSERT_TRUE(c.connection.SetBearer("token-2")); },
       [&](int n) { return ScriptedMiniClient::Reply{accepting(n)}; }},
      {"another colony profile meanwhile",
       [](ScriptedMiniClient&, Session::GameSession& s) {
         Core::ColonyLinkSave link = s.ColonyLink()->State();
         link.Profile = "profile-2";
         s.ColonyLink()->Adopt(link);
       },
       [&](int n) { return ScriptedMiniClient::Reply{accepting(n)}; }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    MiniGamePlayer& player = Weekly();
    PlayUntilPending(player, 20);
    // A batch must be waiting for its reply, or the case would have nothing to refuse.
    ASSERT_EQ(client.InFlight(), 1);
    const std::vector<Core::MiniInput> before = player.Pending();
    if (c.before) c.before(client, *session);
    client.Answer(c.reply(20));
    frames.Step(0.05);
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(player.Simulation().End, MiniEnd::ConnectionLost);
    EXPECT_EQ(player.Sent(), 0);
    // The frame that takes the reply may also play an input, so the list can have grown but must
    // not have shrunk.
    ASSERT_GE(player.Pending().size(), before.size());
    EXPECT_EQ(player.Pending().front().X, before.front().X);
    frames.StepFrames(2, 0.05);
    EXPECT_TRUE(player.ResultShown());
    EXPECT_EQ(Operations(), std::vector<std::string>{"mini-input"}) << "nothing follows a refused reply";
    Engine::Object::Destroy(&player.GetGameObject());
    frames.Step(0.05);
    // Assigned in place, which empties the request list for the next case; Start then fills the
    // connection and the view again.
    client = ScriptedMiniClient();
  }
}

// Here the server accepts only part of the batch but closes the run, so its record wins over
// whatever was played locally.
TEST_F(MiniGamePlayerTest, TheServerEndingTheRunReplacesTheLocalStateAndShowsItsRecord) {
  Start(true);
  MiniGamePlayer& player = Weekly();
  PlayUntilPending(player, 20);
  client.Answer({[](Server::ArenaRemoteView& view) {
    Core::MiniRun& record = view.MiniGames->Runs[RunId];
    record.AcceptedInputs = 12;
    record.Earned = 5;
    // Twelve accepted inputs at three ticks each give tick 36, while the local run had already
    // played at least 60 ticks for its twenty inputs.
    record.State.Tick = 36;
    record.State.End = MiniEnd::Defeated;
  }});
  frames.StepFrames(2, 0.05);
  ASSERT_TRUE(player.ResultShown());
  EXPECT_EQ(player.Simulation().Tick, 36);
  EXPECT_EQ(player.Simulation().End, MiniEnd::Defeated);
  // Follows the server's total, not the 20 that were sent.
  EXPECT_EQ(player.Sent(), 12);
  EXPECT_EQ(Operations(), std::vector<std::string>{"mini-input"}) << "the server closed it; no stop follows";
  EXPECT_EQ(Text("ResultTitle"), "RUN COMPLETE");
  EXPECT_EQ(Text("EndReason"), "Defense defeated.");
  EXPECT_EQ(Text("RewardReceipt"), "Mini Tokens earned: 5");
}

TEST_F(MiniGamePlayerTest, SundayClosesTheRunWithoutItsPendingInputs) {
  Start(true);
  MiniGamePlayer& player = Weekly();
  PlayUntilPending(player, 8);
  // Exactly the first moment of Sunday, which shows that the boundary itself already closes the
  // week.
  client.serverNow = Live::MiniCalendar::Sunday(started->Week);
  frames.Step(0.05);
  ASSERT_TRUE(player.Finished());
  EXPECT_EQ(player.Simulation().End, MiniEnd::WeekClosed);
  // The eight pending inputs are too few for a batch of their own, and this ending does not flush
  // them; only the stop goes out.
  ASSERT_EQ(Operations(), std::vector<std::string>{"mini-stop"});
  EXPECT_EQ(client.requests[0].payload.AsObject().Find("runId")->AsString(), RunId);
  client.Answer(Accept(0, MiniEnd::WeekClosed));
  frames.StepFrames(2, 0.05);
  EXPECT_TRUE(player.ResultShown());
  EXPECT_EQ(Text("EndReason"), "The week has ended.");
  EXPECT_EQ(Text("ResultTitle"), "RUN COMPLETE");
}

TEST_F(MiniGamePlayerTest, LosingTheInternetEndsAWeeklyRunAndShowsTheLastServerRecord) {
  Start();
  MiniGamePlayer& player = Weekly();
  PlayUntilPending(player, 5);
  // Takes the device offline without any failed request, so the ending comes from the reachability
  // check and not from a reply.
  Engine::Application::SetReachabilityOfTest(false);
  frames.StepFrames(2, 0.05);
  EXPECT_EQ(player.Simulation().End, MiniEnd::ConnectionLost);
  EXPECT_TRUE(player.ResultShown());
  // Neither the five inputs nor a stop is sent, as there is no connection to carry them.
  EXPECT_TRUE(client.requests.empty());
  // Searching backwards from position 0 tests for a prefix. This heading says that the figures are
  // the last ones the server confirmed.
  EXPECT_EQ(Text("ResultStats").rfind("Son doğrulanan ilerleme\n", 0), 0u) << Text("ResultStats");
}

TEST_F(MiniGamePlayerTest, EndingTheRunSendsWhatIsPendingThenStops) {
  Start(true);
  MiniGamePlayer& player = Weekly();
  PlayUntilPending(player, 7);
  Engine::GameObject* exit = ui.FindByName("ExitRun");
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(ui.Click(*exit));
  ASSERT_TRUE(player.Finished());
  EXPECT_EQ(player.Simulation().End, MiniEnd::Exit);
  ASSERT_EQ(Operations(), std::vector<std::string>{"mini-input"});
  // The click may play a frame of its own, so the size is read from the batch and not assumed to
  // be seven.
  const int count = static_cast<int>(Batch(0).inputs.size());
  EXPECT_GE(count, 7);
  client.Answer(Accept(count));
  // The stop waits for this acceptance, so the server has the last inputs before it closes the
  // run.
  frames.Step(0.05);
  ASSERT_EQ(Operations(), (std::vector<std::string>{"mini-input", "mini-stop"}));
  client.Answer(Accept(count, MiniEnd::Exit));
  frames.StepFrames(2, 0.05);
  EXPECT_EQ(Text("ResultTitle"), "RUN COMPLETE");
  EXPECT_EQ(Text("EndReason"), "You ended the run.");
  // The run was closed by the server, so the figures start directly with the time and carry no
  // heading about the last confirmed progress.
  EXPECT_EQ(Text("ResultStats").rfind("Time: ", 0), 0u) << Text("ResultStats");

  ASSERT_TRUE(ui.ClickText("Mini Games"));
  frames.Step(0.05);
  // The return button destroys the player and then calls back, once.
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(MiniGamePlayer::Active(), nullptr);
}

// The state `left` input groups before a run steered straight ahead ends on its own.
Core::MiniState GroupsBeforeTheEnd(MiniKind kind, int left) {
  Core::MiniState probe = Live::MiniSimulation::Create(kind, 77, 1);
  const Core::MiniInput ahead;
  int groups = 0;
  // The cap keeps the helper from looping forever on a run that does not end by itself.
  while (probe.Active() && groups < 200'000) {
    Live::MiniSimulation::Input(probe, ahead);
    ++groups;
  }
  Core::MiniState state = Live::MiniSimulation::Create(kind, 77, 1);
  for (int i = 0; i < groups - left; ++i) Live::MiniSimulation::Input(state, ahead);
  return state;
}

TEST_F(MiniGamePlayerTest, AFinalBatchCarriesFortyOfFortyTwoAndTheStopFollowsWhileTheRunIsOpen) {
  Start();
  // No batch can leave while the client is busy; the run ends in the frame that brings the
  // pending inputs to 42, before their count is looked at.
  client.busy = true;
  MiniGamePlayer& player = Weekly(GroupsBeforeTheEnd(MiniKind::SealProtocol, 42));
  // A quarter-second frame plays five inputs. Eight frames give 40, which is still tolerated; in
  // the ninth the run ends at its second input, so 42 are pending and the end is the defeat and
  // not a lost connection.
  for (int i = 0; i < 20 && !player.Finished(); ++i) frames.Step(0.25);
  ASSERT_TRUE(player.Finished());
  ASSERT_EQ(player.Simulation().End, MiniEnd::Defeated);
  ASSERT_EQ(player.Pending().size(), 42u);
  frames.Step(0.05);
  EXPECT_TRUE(client.requests.empty()) << "the closing waits for the client";

  client.busy = false;
  frames.Step(0.05);
  ASSERT_EQ(Operations(), std::vector<std::string>{"mini-input"});
  EXPECT_EQ(Batch(0).from, 0);
  // One batch carries at most MaxBatch inputs, so the last two stay behind.
  EXPECT_EQ(Batch(0).inputs.size(), 40u);
  client.Answer(Accept(40));
  frames.Step(0.05);
  EXPECT_EQ(player.Sent(), 40);
  EXPECT_EQ(player.Pending().size(), 2u);
  // The reply left the run open, so a stop has to close it; the two inputs left over are not sent
  // in a second batch.
  ASSERT_EQ(Operations(), (std::vector<std::string>{"mini-input", "mini-stop"}));
  client.Answer(Accept(40, MiniEnd::Exit));
  frames.StepFrames(2, 0.05);
  EXPECT_TRUE(player.ResultShown());
  EXPECT_EQ(Text("ResultTitle"), "KOŞU TAMAMLANDI");
  EXPECT_EQ(Text("EndReason"), "Koşuyu bitirdin.") << "the server's end, once it is final";
}

// The first half clicks with a meter that is not full and expects no effect; the second starts a
// new run with the meter already full.
TEST_F(MiniGamePlayerTest, TheSkillButtonWorksOnlyOnAFullMeterAndRidesTheNextInput) {
  Start();
  MiniGamePlayer& low = Weekly();
  Engine::GameObject* button = ui.FindByName("MiniSkill");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(ui.IsInteractable(*button));
  // The result of the click is ignored on purpose; what counts is that no input below carries the
  // skill.
  ui.Click(*button);
  PlayUntilPending(low, 4);
  for (const Core::MiniInput& input : low.Pending()) EXPECT_FALSE(input.Skill);
  Engine::Object::Destroy(&low.GetGameObject());
  frames.Step(0.05);
  // The old player is gone by now, and a new client with a second Start gives the next launch a
  // clean request list and view.
  client = ScriptedMiniClient();
  Start();

  Core::MiniState full = Live::MiniSimulation::Create(MiniKind::SealProtocol, 77, 1);
  // The label below reads "100 / 100", so this is the full meter at which the button becomes
  // usable.
  full.Meter = 100;
  MiniGamePlayer& player = Weekly(full);
  button = ui.FindByName("MiniSkill");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ui.TextsOf(*button), std::vector<std::string>{"SOVEREIGN\n100 / 100"});
  ASSERT_TRUE(ui.IsInteractable(*button));
  ASSERT_TRUE(ui.Click(*button));
  PlayUntilPending(player, 6);
  int carried = 0;
  // Six inputs are played after the press, so a press that was not cleared once used would be
  // counted more than once.
  for (const Core::MiniInput& input : player.Pending()) carried += input.Skill ? 1 : 0;
  EXPECT_EQ(carried, 1) << "one press, one input";
  EXPECT_TRUE(player.Simulation().SkillActive());
}

TEST_F(MiniGamePlayerTest, PausingTheAppShowsThePracticeResultAtOnce) {
  Start();
  MiniGamePlayer& player = Practice(MiniKind::ShieldRicochet);
  // Four frames of 0.25 s stay within the cap for one frame and add up to the one second shown in
  // the result, written "1,0s" with the Turkish decimal comma.
  frames.StepFrames(4, 0.25);
  Engine::Runtime::Current().BroadcastApplicationPause(true);
  // Checked without stepping a frame: a practice run has nothing to send, so the pause handler
  // itself brings up the result.
  EXPECT_TRUE(player.ResultShown());
  EXPECT_EQ(player.Simulation().End, MiniEnd::Background);
  EXPECT_EQ(Text("EndReason"), "Oyun arka plana geçti.");
  EXPECT_EQ(Text("ResultTitle"), "ANTRENMAN BİTTİ");
  EXPECT_EQ(Text("ResultStats").rfind("Süre: 1,0s\nSkor: ", 0), 0u) << Text("ResultStats");
  EXPECT_TRUE(player.Pending().empty()) << "practice keeps no inputs";
  EXPECT_TRUE(client.requests.empty());
}

TEST_F(MiniGamePlayerTest, ASecondLaunchReturnsThePlayerAndItsEndPutsTheAppBack) {
  Start();
  // Any value other than the 60 that the player sets will do, so that restoring it can be told
  // apart from leaving it alone.
  Engine::Application::SetTargetFrameRate(30);
  MiniGamePlayer& first = Practice();
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
  // Asks for a weekly run while practice is on. The request is ignored, so the returned player
  // still reports practice and the scene holds a single player.
  MiniGamePlayer& second = Weekly();
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(second.Practice());
  EXPECT_EQ(Engine::Runtime::Current().Scenes().FindObjectsByType<MiniGamePlayer>().size(), 1u);
  EXPECT_TRUE(MiniGamePlayer::IsRunning());
  Engine::Object::Destroy(&first.GetGameObject());
  frames.Step(0.05);
  EXPECT_EQ(MiniGamePlayer::Active(), nullptr);
  // The player remembers the earlier frame rate and puts it back when it is destroyed.
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
}

}  // namespace
}  // namespace QuarnHalvane::UI
