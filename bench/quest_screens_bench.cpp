// The quests sheet over the HUD on a colony of the shipped game data: the growth tab drawn again
// with all 60 missions listed (the goal: under 2 ms), and as a new colony opens it, each also
// opened afresh; and the daily tab's live refresh, which
// runs four times a second while it shows: the reset line, the day check and the claim bar's binding (the goal: under
// 30 µs).
#include <benchmark/benchmark.h>

#include <functional>

#include "core/game_clock.h"
#include "core/game_reset_calendar.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "hud_over_session.h"
#include "quests/quest_service.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/quests/quest_screens.h"

namespace {

using namespace QuarnHalvane;

struct Sheet : Bench::HudOverSession {
  Sheet() : HudOverSession("quest_screens_bench") {
    // A day half done, so that the summary shows points, a claimed chest and a ready one.
    const int64_t today = Core::GameResetCalendar::Day(session->Clock()->Now());
    Core::QuestDay& day = session->Quests()->Journal().Days[today];
    day.Day = today;
    day.Unlocked = true;
    day.Counters["login"] = 1;
    day.Counters["hunt"] = 3;
    day.Claimed.Insert(20);
  }
  UI::QuestScreens& Screens() { return hud->Feature<UI::QuestScreens>(); }
};

// Argument 1: the completed and locked missions listed too, all 60 cards; 0: the tab as it
// opens on a new colony, whose open missions are few.
void BM_GrowthTabOpened(benchmark::State& state) {
  const Engine::LogCapture quiet;
  Sheet sheet;
  sheet.Screens().showCompletedQuests = state.range(0) == 1;
  for (auto _ : state) {
    sheet.Screens().OpenQuests("growth");
    state.PauseTiming();
    // The replaced sheet's objects go at the end of a frame, as in play.
    sheet.frames.Step(0.02);
    state.ResumeTiming();
  }
  Engine::UI::RectTransform* rows = sheet.hud->Sheets().Content();
  state.counters["rows"] = rows ? static_cast<double>(rows->GetGameObject().ChildCount()) : 0;
}
BENCHMARK(BM_GrowthTabOpened)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same tab opened with no quests sheet open before (from the drawer), so that every card is
// built anew rather than taken over from the drawing before.
void BM_GrowthTabOpenedFresh(benchmark::State& state) {
  const Engine::LogCapture quiet;
  Sheet sheet;
  sheet.Screens().showCompletedQuests = state.range(0) == 1;
  for (auto _ : state) {
    sheet.Screens().OpenQuests("growth");
    state.PauseTiming();
    sheet.hud->Sheets().CloseSheet();
    sheet.frames.Step(0.02);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GrowthTabOpenedFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DailySummaryRefresh(benchmark::State& state) {
  const Engine::LogCapture quiet;
  Sheet sheet;
  sheet.Screens().OpenQuests("daily");
  sheet.frames.Step(0.02);
  Engine::GameObject* drawn = sheet.hud->Sheets().Modal();
  const std::function<void()> refresh = sheet.hud->Sheets().RefreshDetails();
  for (auto _ : state) refresh();
  // The refresh never drew the sheet again on the same day.
  if (sheet.hud->Sheets().Modal() != drawn) state.SkipWithError("the daily tab was drawn again");
}
BENCHMARK(BM_DailySummaryRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
