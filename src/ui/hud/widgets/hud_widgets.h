#pragma once

#include <functional>
#include <string>

#include "engine/math/math_types.h"
#include "ui/hud/host/colony_hud_tables.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;

// The HUD's smallest building blocks, shared by the chrome and the sheets.
class HudWidgets {
 public:
  explicit HudWidgets(HudContext& context) : context(context) {}

  // A plain text (rich text off), upper-left, in the size and colour.
  static Engine::UI::Text& Label(Engine::UI::RectTransform& parent, std::string name, const std::string& value,
                                 int size, Engine::Color colour = ColonyHudTables::Ink);
  // A raised text button in the skin's frame; a tap runs the action and then ticks the network
  // sign, also when the action throws (the throw then goes on).
  Engine::UI::Button& MakeButton(Engine::UI::RectTransform& parent, std::string name, const std::string& caption,
                                 std::function<void()> action) const;
  // A track panel `id` that is not a touch target, holding a "Fill" in the colour anchored from
  // the left over the full height with no width, which is returned; callers place the track (the
  // fill's parent) and size the fill by its right anchor.
  static Engine::UI::Image& ProgressTrack(Engine::UI::RectTransform& parent, std::string id, Engine::Color colour);
  // Sizes a track's fill to `fraction` of the track, held to 0..1; a fraction that is not a number
  // shows an empty track.
  static void SetProgress(Engine::UI::Image& fill, double fraction);
  // The raised, framed card of the colony screens, `height` high.
  static Engine::UI::Image& SheetCard(std::string name, Engine::UI::RectTransform& parent, float height);

 private:
  HudContext& context;
};

}  // namespace QuarnHalvane::UI
