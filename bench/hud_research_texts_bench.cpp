// The research texts in English: translating a text that has no entry of its own, so that it
// goes through every research and building name and the phrases, with the name lists already
// sorted (the goal: under 20 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/texts/hud_research_texts.h"
#include "ui/hud/texts/research_english_tables.h"

namespace {

using namespace QuarnHalvane;

struct Texts {
  Texts() {
    Engine::Log::SetEchoToStderr(false);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    // A full tree: every research of the English table and forty buildings, all with names.
    auto database = std::make_shared<Core::GameDatabase>();
    int index = 0;
    for (const auto& [id, entry] : UI::ResearchEnglishTables::Shared().ResearchEnglish208()) {
      auto research = std::make_unique<Core::ResearchDefinition>();
      research->id = id;
      research->displayName = "Araştırma Dalı " + std::to_string(index++) + " Uzmanlığı";
      database->AddResearch(std::move(research));
    }
    for (int i = 0; i < 40; ++i) {
      auto building = std::make_unique<Core::BuildingDefinition>();
      building->id = "Building" + std::to_string(i);
      building->displayName = "Koloni Tesisi " + std::to_string(i);
      database->AddBuilding(std::move(building));
    }
    session = QuarnHalvane::Session::GameSession::Create(database, true, "bench");
    context.SetSession(session);
    context.SetEnglishFlag(true);
    texts.ResearchUiText208("warm-up");
  }

  Testing::FrameDriver frames;
  UI::HudProcessState state;
  UI::HudContext context{state};
  UI::HudResearchTexts texts{context};
  QuarnHalvane::Session::GameSession* session = nullptr;
};

void BM_ResearchUiTextWithoutEntry(benchmark::State& state) {
  static Texts* fixture = new Texts();
  const std::string text =
      "Araştırma Dalı 12 Uzmanlığı Lv3 · Koloni Tesisi 7 Lv5 · En az Araştırma Merkezi 4 "
      "· 120 DKK Nişanı gerekiyor.";
  for (auto _ : state) benchmark::DoNotOptimize(fixture->texts.ResearchUiText208(text));
  // Shows that the text really went through the names and phrases.
  state.SetLabel(fixture->texts.ResearchUiText208(text));
}
BENCHMARK(BM_ResearchUiTextWithoutEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
