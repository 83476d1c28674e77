#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math_types.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;
class HudWidgets;

// The blocks of the item and product detail sheets: framed stacks, copy text, the bottom dock
// with one action and its note, and a row of resource tiles. Like the sheet widgets they build
// on the open sheet; without one they log and build nothing.
class ItemDetailWidgets {
 public:
  static constexpr Engine::Color StackColour{0.08f, 0.18f, 0.27f, 1};
  static constexpr Engine::Color ActionColour{0.12f, 0.4f, 0.29f, 1};

  ItemDetailWidgets(HudContext& context, HudWidgets& widgets) : context(context), widgets(widgets) {}

  // A framed vertical stack under the parent, or under the open sheet's rows when none.
  Engine::UI::Image* DetailStack(std::string id, Engine::UI::RectTransform* parent = nullptr) const;
  // A "DetailCopy" text in `Ink` unless a colour is given, at least 1.5 × size high.
  static Engine::UI::Text& DetailCopy(Engine::UI::RectTransform& parent, const std::string& text, int size,
                                      std::optional<Engine::Color> colour = std::nullopt);
  // The dock pinned below the sheet's rows: the note (handed back through `note`, so that the
  // caller can write refusal reasons into it) over one green button, which is returned.
  Engine::UI::Button* DetailFooter(std::string id, const std::string& caption, const std::string& noteText,
                                   std::function<void()> action, Engine::UI::Text** note = nullptr) const;
  // One tile per entry above 0, in the given order: icon, title and grouped amount. Nothing
  // when no entry is above 0.
  void ItemResourceRow(const std::vector<std::pair<std::string, int64_t>>& resources) const;

 private:
  void ResourceTile(Engine::UI::RectTransform& row, const std::string& id, int64_t amount) const;
  Engine::UI::RectTransform* Open(std::string_view widget, bool rows) const;

  HudContext& context;
  HudWidgets& widgets;
};

}  // namespace QuarnHalvane::UI
