#pragma once

#include "colony_scene/colony_overlay.h"
#include "engine/core/component.h"

namespace QuarnHalvane::UI {
class ColonyHud;
}

namespace QuarnHalvane::App {

// Tells the ground view what the HUD above it shows: the ground view cannot include the HUD,
// and the HUD does not know the ground view, so the app binds the two here. It lives on the
// HUD's object and dies with it.
class ColonyHudOverlay final : public Engine::Component, public ColonyScene::IColonyOverlay {
 public:
  void Bind(UI::ColonyHud* value) { hud = value; }
  bool HasOverlay() const override;
  bool MiniGameActive() const override;
  bool English() const override;
  void OpenBuildingType(const std::string& id) override;

 private:
  UI::ColonyHud* hud = nullptr;
};

}  // namespace QuarnHalvane::App
