#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math_types.h"

namespace Engine {
struct Sprite;
}  // namespace Engine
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

  static constexpr Engine::Color PlateColour{0.13f, 0.27f, 0.36f, 1};

  // The hero card of an item sheet in the open sheet's rows: the picture on its plate (the given
  // one, else the id's: crate, speed-up, chest art or the theme's icon; a symbol when there is
  // none), the title, the description and the owned line. Null without an open sheet.
  Engine::UI::Image* ItemHero(const std::string& title, const std::string& description, const std::string& iconId,
                              const std::string& owned, std::shared_ptr<const Engine::Sprite> picture = nullptr) const;
  // A product's picture stretched over the parent, or its symbol in the accent (`Cyan` when
  // none) when the id has no picture.
  void MarketArt(Engine::UI::RectTransform& parent, const std::string& iconId,
                 std::shared_ptr<const Engine::Sprite> picture = nullptr,
                 std::optional<Engine::Color> accent = std::nullopt) const;
  // The picture an item id stands for when the caller gives none; null when it has none.
  std::shared_ptr<const Engine::Sprite> ItemPicture(const std::string& iconId) const;
  // The symbol a product without a picture shows.
  static std::string MarketSymbol(const std::string& iconId);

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
