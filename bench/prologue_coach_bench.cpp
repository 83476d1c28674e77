// The prologue coach's redraw and its marker's placement on a new colony over the ground view
// (the goal: one RefreshTutorialCard with one TickTutorialTarget under 20 µs).
#include <benchmark/benchmark.h>

#include "colony_scene/colony_ground_view.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/chrome/prologue_coach.h"

namespace {

using namespace QuarnHalvane;

void BM_PrologueCoachRefreshAndTick(benchmark::State& state) {
  Bench::HudOverSession colony("prologue_coach");
  // Built after the HUD's first frame: the coach's next redraw finds the reactor.
  ColonyScene::ColonyGroundView::Build(colony.session->Database());
  UI::PrologueCoach& coach = colony.hud->Feature<UI::PrologueCoach>();
  colony.frames.Step(0.3);
  if (!coach.TutorialWorldTarget()) state.SkipWithError("the coach found no reactor");
  for (auto _ : state) {
    coach.RefreshTutorialCard();
    coach.TickTutorialTarget();
  }
}
BENCHMARK(BM_PrologueCoachRefreshAndTick)->Unit(benchmark::kMicrosecond);

}  // namespace
