// Runs recorded from fixed seeds and scripted inputs: every one must replay to the recorded
// digests, tick for tick, through MiniSimulation::Input and through MiniPlayback alike. They
// stand for the server's replay until server runs exist, so a rule or arithmetic change that
// moves any of them is a deliberate change, re-recorded and explained in its commit.
//
// To record the table anew, from the source folder:
//   QUARN_RECORD_MINI_RUNS=src/live/minigames/testdata/golden_runs.inc build/release/live_tests
//     --gtest_also_run_disabled_tests --gtest_filter=GoldenRunsTest.DISABLED_Record

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "live/minigames/mini_playback.h"
#include "live/minigames/mini_simulation.h"
#include "live/minigames/mini_state_json.h"

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

struct GoldenRun {
  const char* name;
  MiniKind kind;
  const char* config;
  std::uint32_t seed;
  std::int32_t tier;
  const char* inputs;  // the generator, below
  std::int32_t tick;
  std::int32_t end;
  const char* digests;  // one every 600 ticks, then the final state's, space-separated
  const char* state;    // the final state, compact
};

constexpr MiniKind kSeal = MiniKind::SealProtocol;
constexpr MiniKind kShield = MiniKind::ShieldRicochet;

#include "live/minigames/testdata/golden_runs.inc"

// Where a guard would hold the shield: under the landing of the shot that lands first, as the
// fairness check reckons landings; the centre when nothing falls.
std::int32_t GuardX(const MiniState& s) {
  std::optional<Decimal> first;
  Decimal x(50);
  for (const MiniBody& body : s.Bodies) {
    if (body.Kind != MiniBodyKind::Shot || body.Reflected || body.Vy >= Decimal(0) || body.Y <= Decimal(30)) continue;
    const Decimal fall = (body.Y - Decimal(30)) / -body.Vy;
    const Decimal t = fall + Decimal(std::max(0, body.Telegraph - s.Tick)) / Decimal(60);
    if (!first || t < *first) {
      first = t;
      x = body.X + body.Vx * fall;
    }
  }
  const std::int32_t hundredths = (x * Decimal(100)).ToInt32().value_or(5000);
  return std::clamp(hundredths, 0, 10000);
}

// The input generators: pure functions of the input's number and of the state it is played
// on, so that the inputs need no storing.
//   sweep: X runs 0 → 10000 → 0 in steps of 250 (80 inputs a period), no skill.
//   sweep-skill: X runs 1000 → 9000 → 1000 in steps of 160 (100 inputs a period), the
//     skill asked on every 7th input.
//   weave: X = 5000 ± 3700 by a triangle of period 46 inputs, the skill asked on every 20th.
//   guard: X under the first landing (GuardX), the skill asked whenever the meter is full.
MiniInput Generate(const std::string& generator, std::int64_t n, const MiniState& s) {
  MiniInput input;
  if (generator == "sweep") {
    const std::int64_t phase = n % 80;
    input.X = static_cast<std::int32_t>((phase <= 40 ? phase : 80 - phase) * 250);
  } else if (generator == "sweep-skill") {
    const std::int64_t phase = n % 100;
    input.X = static_cast<std::int32_t>(1000 + (phase <= 50 ? phase : 100 - phase) * 160);
    input.Skill = n % 7 == 6;
  } else if (generator == "weave") {
    const std::int64_t phase = n % 46;
    const std::int64_t tri = phase <= 23 ? phase : 46 - phase;  // 0..23
    input.X = static_cast<std::int32_t>(5000 - 3700 + tri * 7400 / 23);
    input.Skill = n % 20 == 19;
  } else if (generator == "guard") {
    input.X = GuardX(s);
    input.Skill = s.Meter >= 100;
  } else {
    ADD_FAILURE() << "no generator " << generator;
  }
  return input;
}

// A run ends by defeat or at this many inputs.
constexpr std::int64_t kInputCap = 6000;

struct Played {
  std::vector<std::string> digests;
  MiniState state;
};

MiniState Start(const GoldenRun& run) {
  MiniState s = MiniSimulation::Create(run.kind, run.seed, run.tier);
  s.Config = run.config;
  return s;
}

Played PlayByInput(const GoldenRun& run) {
  Played played{{}, Start(run)};
  for (std::int64_t n = 0; n < kInputCap && played.state.Active(); ++n) {
    MiniSimulation::Input(played.state, Generate(run.inputs, n, played.state));
    if (played.state.Tick % 600 == 0 && played.state.Active())
      played.digests.push_back(MiniStateJson::Digest(played.state));
  }
  played.digests.push_back(MiniStateJson::Digest(played.state));
  return played;
}

// Frames of uneven length, as a phone delivers them, some shorter than a tick.
Played PlayByPlayback(const GoldenRun& run) {
  MiniPlayback playback(Start(run));
  Played played;
  std::int64_t sampled = 0;
  std::int64_t completed = 0;
  const auto sample = [&] { return Generate(run.inputs, sampled++, playback.State()); };
  const auto done = [&](const MiniInput&) {
    ++completed;
    const MiniState& s = playback.State();
    if (s.Tick % 600 == 0 && s.Active()) played.digests.push_back(MiniStateJson::Digest(s));
  };
  constexpr double kFrames[] = {1.0 / 60, 0.021, 0.004, 1.0 / 30, 0.3, 0.0125, 1.0 / 60};
  for (std::size_t frame = 0; playback.State().Active() && completed < kInputCap; ++frame) {
    // The last frames are cut to what the cap leaves, so both replays stop at one input.
    const std::int64_t ticksLeft = (kInputCap - completed) * 3 - playback.InputTicks();
    const double length = std::min(kFrames[frame % std::size(kFrames)], ticksLeft * MiniPlayback::TickSeconds - 1e-6);
    playback.Advance(std::max(length, 1e-6), sample, done);
  }
  played.state = playback.State();
  played.digests.push_back(MiniStateJson::Digest(played.state));
  return played;
}

std::string Joined(const std::vector<std::string>& digests) {
  std::string out;
  for (const std::string& d : digests) out += (out.empty() ? "" : " ") + d;
  return out;
}

// The first digest that differs tells where a divergence starts.
void ExpectDigests(const std::vector<std::string>& played, const char* recorded) {
  std::vector<std::string> expected;
  for (std::size_t at = 0; recorded[at] != '\0';) {
    const std::string rest(recorded + at);
    const std::size_t space = rest.find(' ');
    expected.push_back(rest.substr(0, space));
    if (space == std::string::npos) break;
    at += space + 1;
  }
  ASSERT_EQ(played.size(), expected.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    ASSERT_EQ(played[i], expected[i]) << "first divergence by tick " << (i + 1) * 600;
  }
}

class GoldenRunsTest : public testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenRunsTest, ReplaysThroughInputs) {
  const GoldenRun& run = GetParam();
  const Played played = PlayByInput(run);
  ExpectDigests(played.digests, run.digests);
  EXPECT_EQ(played.state.Tick, run.tick);
  EXPECT_EQ(static_cast<std::int32_t>(played.state.End), run.end);
  EXPECT_EQ(MiniStateJson::Write(played.state), run.state);
}

TEST_P(GoldenRunsTest, ReplaysThroughPlayback) {
  const GoldenRun& run = GetParam();
  const Played played = PlayByPlayback(run);
  ExpectDigests(played.digests, run.digests);
  EXPECT_EQ(MiniStateJson::Write(played.state), run.state);
}

// A state copied through its JSON halfway plays on to the same end.
TEST_P(GoldenRunsTest, ACopyMadeHalfwayPlaysOnIdentically) {
  const GoldenRun& run = GetParam();
  MiniState s = Start(run);
  std::int64_t n = 0;
  for (; s.Active() && s.Tick < run.tick / 2; ++n) MiniSimulation::Input(s, Generate(run.inputs, n, s));
  MiniStateReadResult copy = MiniStateJson::Copy(s);
  ASSERT_TRUE(copy.ok) << copy.error;
  for (; copy.State.Active() && n < kInputCap; ++n) {
    MiniSimulation::Input(copy.State, Generate(run.inputs, n, copy.State));
  }
  EXPECT_EQ(MiniStateJson::Write(copy.State), run.state);
}

std::string RunName(const testing::TestParamInfo<GoldenRun>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenRunsTest, testing::ValuesIn(kGoldenRuns), RunName);

// What the recorded runs must cover, so that a re-recording cannot quietly lose it.
TEST(GoldenRunsCoverageTest, TheRunsReachWhatTheyStandFor) {
  for (const MiniKind kind : {MiniKind::SealProtocol, MiniKind::ShieldRicochet}) {
    SCOPED_TRACE(static_cast<int>(kind));
    bool practice = false;
    bool late = false;
    bool skilled = false;
    for (const GoldenRun& run : kGoldenRuns) {
      if (run.kind != kind) continue;
      if (std::string(run.config) == "mini-090-v1" && run.seed == 4291 && run.tier == 1) {
        practice = run.end == static_cast<std::int32_t>(MiniEnd::Defeated);
      }
      if (run.tick > 7200) late = true;
      if (run.seed == 1 && run.tier == 10 && std::string(run.inputs) == "sweep-skill") skilled = true;
    }
    EXPECT_TRUE(practice);
    EXPECT_TRUE(late);
    EXPECT_TRUE(skilled);
  }
  std::vector<std::string> configs;
  for (const GoldenRun& run : kGoldenRuns) {
    if (run.kind == MiniKind::SealProtocol) configs.push_back(run.config);
  }
  for (const char* config : {"mini-090-v1", "mini-089-v1", "mini-045-v1", "mini-044-v1", "mini-001-v1"}) {
    EXPECT_NE(std::find(configs.begin(), configs.end(), config), configs.end()) << config;
  }
}

// The runs to record: name, config, seed, tier, generator.
struct RunPlan {
  const char* name;
  MiniKind kind;
  const char* config;
  std::uint32_t seed;
  std::int32_t tier;
  const char* inputs;
};

constexpr RunPlan kPlans[] = {
    {"practice-sweep", kSeal, "mini-090-v1", 4291, 1, "sweep"},
    {"tier10-skills", kSeal, "mini-090-v1", 1, 10, "sweep-skill"},
    {"runner-weave", kSeal, "mini-090-v1", 77, 6, "weave"},
    {"revision-089", kSeal, "mini-089-v1", 2024, 4, "sweep-skill"},
    {"revision-045", kSeal, "mini-045-v1", 9001, 3, "weave"},
    {"revision-044", kSeal, "mini-044-v1", 31337, 2, "sweep"},
    {"revision-unknown", kSeal, "mini-001-v1", 555, 5, "sweep-skill"},
    {"shield-practice-sweep", kShield, "mini-090-v1", 4291, 1, "sweep"},
    {"shield-tier10-skills", kShield, "mini-090-v1", 1, 10, "sweep-skill"},
    {"shield-guard-pressure", kShield, "mini-090-v1", 8080, 1, "guard"},
};

TEST(GoldenRunsTest, DISABLED_Record) {
  const char* path = std::getenv("QUARN_RECORD_MINI_RUNS");
  if (!path) GTEST_SKIP() << "QUARN_RECORD_MINI_RUNS names the file to write";
  std::ofstream out(path, std::ios::binary);
  out << "// Written by GoldenRunsTest.DISABLED_Record; do not edit by hand.\n\n";
  out << "constexpr GoldenRun kGoldenRuns[] = {\n";
  for (const RunPlan& plan : kPlans) {
    const GoldenRun run{plan.name, plan.kind, plan.config, plan.seed, plan.tier, plan.inputs, 0, 0, "", ""};
    const Played played = PlayByInput(run);
    out << "    {\"" << plan.name << "\", " << (plan.kind == kSeal ? "kSeal" : "kShield") << ", \"" << plan.config
        << "\", " << plan.seed << ", " << plan.tier << ", \"" << plan.inputs << "\", " << played.state.Tick << ", "
        << static_cast<int>(played.state.End) << ",\n     \"" << Joined(played.digests) << "\",\n     R\"state("
        << MiniStateJson::Write(played.state) << ")state\"},\n";
  }
  out << "};\n";
  ASSERT_TRUE(out.good());
}

}  // namespace
}  // namespace QuarnHalvane::Live
