#pragma once

#include <memory>
#include <span>

#include "ui/hud/host/hud_feature.h"

namespace QuarnHalvane::UI {

class CommandChrome;
class HudContext;
class SheetWidgets;

// The mini-games in the HUD: the player behind the poll's hooks, and the chrome's Mini Games
// button, which opens a sheet of the two games, each with its practice run. A finished run's
// return opens the sheet again.
class MiniGameScreens final : public HudFeature {
 public:
  static constexpr const char* SheetTitle = "Mini Games";
  static constexpr const char* PracticeId = "MiniGamePractice";

  MiniGameScreens(HudContext& context, SheetWidgets& sheet, CommandChrome& chrome);

  void OpenMiniGames();

  static std::span<const HudFeatureRow> Rows();

 private:
  HudContext& context;
  SheetWidgets& sheet;
  // Gone with the feature, so that a run outliving the HUD returns to nothing.
  std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

}  // namespace QuarnHalvane::UI
