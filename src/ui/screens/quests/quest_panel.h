#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::UI {

class SheetScope;

// The arena task panel: today's arena participation and the one-time arena squad preparation,
// read from the quest journal, on an overlay of its own over the HUD. Its texts are Turkish
// only. A snapshot: not refreshed while open, rebuilt when opened again. It lives beside the
// HUD, so opening HUD sheets does not close it.
class QuestPanel final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "QuestPanel";
  static constexpr const char* RootName = "DailyTasks";
  static constexpr int SortingOrder = 130;
  static constexpr const char* CloseId = "quests_close";

  // The panel of the scene, made when there is none, opened.
  static QuestPanel& Show(Session::GameSession& session);
  // Rebuilds the panel for the current day: the server's day while a server view exists, else
  // the game clock's.
  void Open(Session::GameSession& session);
  void Close();
  // The root while shown; null otherwise.
  Engine::GameObject* Sheet() const { return sheet.Get(); }

  ~QuestPanel() override;

 private:
  Engine::Handle<Engine::GameObject> sheet;
  std::unique_ptr<SheetScope> scope;
};

class ColonyHud;

// The HUD's launcher of the panel: fills QuestHooks::ShowQuestPanel.
std::unique_ptr<HudFeature> MakeQuestPanelLauncher(ColonyHud& hud);

}  // namespace QuarnHalvane::UI
