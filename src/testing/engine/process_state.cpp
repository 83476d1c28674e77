#include "testing/process_state.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/application.h"
#include "engine/input/pointer_input.h"
#include "engine/input/system_browser.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/settings/settings.h"
#include "engine/text/culture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_events.h"

namespace QuarnHalvane::Testing {
namespace {

// Filled by static initialisers, so built on first use.
std::vector<std::pair<int, void (*)()>>& Resets() {
  static std::vector<std::pair<int, void (*)()>> resets;
  return resets;
}

}  // namespace

ProcessStateReset::ProcessStateReset(int layer, void (*reset)()) {
  auto& resets = Resets();
  resets.emplace_back(layer, reset);
  std::stable_sort(resets.begin(), resets.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

void ResetEngineProcessState() {
  Engine::UI::Canvas::SetScreenSize({});
  Engine::PointerInput::Current().Reset();
  Engine::UI::Screen::ResetSafeArea();
  Engine::UI::Screen::SetKeyboardArea(std::nullopt);
  Engine::DataFolder::Clear();
  Engine::Settings::Shared().Unload();
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  Engine::SetCurrentCulture(Engine::Culture::Invariant);
  Engine::Application::Reset();
  Engine::AudioOutput::Reset();
  // No test starts the machine's browser: a test that opens an address sees it through a sink of
  // its own.
  Engine::SystemBrowser::ReplaceForTests([](std::string_view) { return false; });
}

void ResetProcessState() {
  for (const auto& [layer, reset] : Resets()) reset();
  ResetEngineProcessState();
}

}  // namespace QuarnHalvane::Testing
