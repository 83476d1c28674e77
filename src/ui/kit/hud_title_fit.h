#pragma once

#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Grows a card to the height its title (and description) need at the width they get, so
// that long and translated titles never spill out: refitted whenever the width or the texts
// change.
class HudTitleFit final : public Engine::UI::UIBehaviour {
 public:
  enum class Mode { Plain = 0, Item = 1, Market = 2, Section = 3 };

  void Configure(Engine::UI::Text* title);
  void ConfigureItem(Engine::UI::Text* title, Engine::UI::Text* description);
  // The tile's layout element lives on the parent; its preferred height now is the least.
  void ConfigureMarket(Engine::UI::Text* title, Engine::UI::RectTransform* picture);
  void ConfigureSection(Engine::UI::Text* title);

  Mode GetMode() const { return mode; }
  // Fits now when something changed since the last fit.
  void Fit();

 protected:
  void LateUpdate() override { Fit(); }

 private:
  void Start(Engine::UI::Text* title, Mode newMode);
  void SetHeight(Engine::GameObject& holder, float height);

  Engine::Handle<Engine::UI::Text> heading;
  Engine::Handle<Engine::UI::Text> detail;
  Engine::Handle<Engine::UI::RectTransform> artwork;
  Mode mode = Mode::Plain;
  float baseHeight = 0;
  float width = -1;
  std::string previous;
  std::optional<std::string> previousDetail;
};

}  // namespace QuarnHalvane::UI
