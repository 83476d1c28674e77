/*
 * Checks how frame times turn into ticks, samples and completed inputs, running the playback over
 * real simulation states. A Recorder stands in for the player and the receiver: it counts the
 * samples asked for and keeps the inputs handed back. The cases cover the quarter-second limit, a
 * skill press, a defeat in mid-input and samples outside the field.
 */
#include "live/minigames/mini_playback.h"

#include <gtest/gtest.h>

#include <vector>

#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

MiniState Shield() { return MiniSimulation::Create(MiniKind::ShieldRicochet, 3, 1); }

struct Recorder {
  int samples = 0;
  std::vector<MiniInput> completed;
  MiniInput next{7000, false};
  // Both callbacks capture this, so the Recorder must outlive the calls that use them and must not
  // be moved in between.
  std::function<MiniInput()> Sample() {
    return [this] {
      ++samples;
      return next;
    };
  }
  std::function<void(const MiniInput&)> Done() {
    return [this](const MiniInput& input) { completed.push_back(input); };
  }
};

TEST(MiniPlaybackTest, RealTimeBecomesWholeTicksAtMostAQuarterSecondAtATime) {
  struct Case {
    std::vector<double> frames;
    std::int32_t ticks;
  };
  const Case cases[] = {
      {{1.0}, 15},                         // a stalled frame simulates 0.25 s
      {{0.01}, 0},     {{0.01, 0.01}, 1},  // the second call completes the tick
      {{1.0 / 60}, 1}, {{0.05}, 3},       {{0.0, -1.0}, 0}, {{0.25, 0.25, 0.25, 0.25}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames.size());
    MiniPlayback playback(Shield());
    Recorder recorder;
    for (const double frame : c.frames) playback.Advance(frame, recorder.Sample(), recorder.Done());
    // One frame of 1.0 s gives 15 ticks, hence (15 + 2) / 3 = 5 samples and 5 completions; a
    // single tick gives 1 sample, no completion and InputTicks 1.
    EXPECT_EQ(playback.State().Tick, c.ticks);
    // One sample per started input, one completion per finished one.
    EXPECT_EQ(recorder.samples, (c.ticks + 2) / 3);
    EXPECT_EQ(static_cast<std::int32_t>(recorder.completed.size()), c.ticks / 3);
    EXPECT_EQ(playback.InputTicks(), c.ticks % 3);
  }
}

TEST(MiniPlaybackTest, TheSkillActsOnTheFirstTickOfItsInput) {
  MiniState s = Shield();
  s.Meter = 100;
  MiniPlayback playback(s);
  Recorder recorder;
  recorder.next = MiniInput{5000, true};
  playback.Advance(1.0 / 60, recorder.Sample(), recorder.Done());
  EXPECT_EQ(playback.State().SkillUntil, 301);
  // Refilled and cleared so that the held press could fire again; Activations staying at 1 shows
  // that ticks 2 and 3 do not pass it on.
  playback.State().Meter = 100;
  playback.State().SkillUntil = 0;
  playback.Advance(2.0 / 60, recorder.Sample(), recorder.Done());
  EXPECT_EQ(playback.State().Activations, 1);
  EXPECT_EQ(recorder.samples, 1);
}

TEST(MiniPlaybackTest, ADefeatMidInputCompletesThatInputOnce) {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 3, 1);
  s.Hp = Decimal(1);
  // The hazard strikes on tick 2 with far more damage than the 1 HP left, so the run ends before
  // the input's third tick.
  MiniBody& hazard = MiniSimulation::Add(s, MiniBodyKind::Hazard, Decimal(50), Decimal(24));
  hazard.Telegraph = 2;
  hazard.Radius = Decimal(12);
  hazard.Damage = Decimal(120);
  MiniPlayback playback(s);
  Recorder recorder;
  recorder.next = MiniInput{5000, false};
  playback.Advance(0.25, recorder.Sample(), recorder.Done());
  EXPECT_EQ(playback.State().End, MiniEnd::Defeated);
  EXPECT_EQ(playback.State().Tick, 2);
  ASSERT_EQ(recorder.completed.size(), 1u);
  EXPECT_EQ(recorder.completed[0].X, 5000);
  EXPECT_EQ(playback.InputTicks(), 0);
  playback.Advance(0.25, recorder.Sample(), recorder.Done());
  EXPECT_EQ(recorder.samples, 1);
  EXPECT_EQ(recorder.completed.size(), 1u);
}

TEST(MiniPlaybackTest, ASampleOffTheFieldIsHeldAtItsEdge) {
  MiniPlayback playback(Shield());
  Recorder recorder;
  recorder.next = MiniInput{25000, false};
  playback.Advance(0.05, recorder.Sample(), recorder.Done());
  recorder.next = MiniInput{-4, false};
  playback.Advance(0.05, recorder.Sample(), recorder.Done());
  ASSERT_EQ(recorder.completed.size(), 2u);
  EXPECT_EQ(recorder.completed[0].X, 10000);
  EXPECT_EQ(recorder.completed[1].X, 0);
  // Without a receiver it plays all the same.
  MiniPlayback quiet(Shield());
  // The recorder still offers -4, held at 0; after three ticks X is 35, so the player moves
  // towards the target instead of jumping to it.
  quiet.Advance(0.05, recorder.Sample());
  EXPECT_EQ(quiet.State().Tick, 3);
  EXPECT_EQ(quiet.State().X, Decimal(35));
}

}  // namespace
}  // namespace QuarnHalvane::Live
