#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/items/speedup_kind.h"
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
  static constexpr Engine::Color ProductColour{0.09f, 0.2f, 0.29f, 1};
  static constexpr Engine::Color PriceColour{0.13f, 0.38f, 0.29f, 1};
  static constexpr Engine::Color PurpleAmount{0.76f, 0.58f, 1, 1};

  // The hero card of an item sheet in the open sheet's rows: the picture on its plate (the given
  // one, else the id's: crate, speed-up, chest art or the theme's icon; a symbol when there is
  // none), the title, the description and the owned line. An equipment crate id draws its crate
  // art and "Speedup" with minutes above 0 the speed-up art of the kind, both on a bare plate.
  // Null without an open sheet.
  Engine::UI::Image* ItemHero(const std::string& title, const std::string& description, const std::string& iconId,
                              const std::string& owned, std::shared_ptr<const Engine::Sprite> picture = nullptr,
                              int speedupMinutes = 0,
                              Economy::SpeedupKind speedupKind = Economy::SpeedupKind::General) const;
  // A product's picture stretched over the parent, or its symbol in the accent (`Cyan` when
  // none) when the id has no picture; an equipment crate id draws the crate art at size 60.
  void MarketArt(Engine::UI::RectTransform& parent, const std::string& iconId,
                 std::shared_ptr<const Engine::Sprite> picture = nullptr,
                 std::optional<Engine::Color> accent = std::nullopt) const;
  // A product tile in a market row: title, art plate, detail and the price button named by the
  // id, which runs the action and is returned.
  Engine::UI::Button* MarketTile(Engine::UI::RectTransform& row, const std::string& id, const std::string& title,
                                 const std::string& detail, const std::string& priceCaption, const std::string& iconId,
                                 std::function<void()> action, std::shared_ptr<const Engine::Sprite> picture = nullptr,
                                 std::optional<Engine::Color> accent = std::nullopt) const;
  // A small reward tile: the id's art, its label and its amount in gold.
  void CompactReward(Engine::UI::RectTransform& parent, const std::string& id, const std::string& label,
                     const std::string& amountText, std::shared_ptr<const Engine::Sprite> picture = nullptr) const;
  // The equipment crate: the crate picture over the parent, the orange or purple equipment badge
  // at its upper left and the amount "1" at its upper right, sized for a crate `size` across.
  static void EquipmentCrateArt(Engine::UI::RectTransform& parent, bool orange, float size);
  // The crate amount's font size: 0.22 of the crate's size, halves to even.
  static int CrateAmountFontSize(float size);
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
  void HeroArt(Engine::UI::RectTransform& plate, const std::string& iconId,
               std::shared_ptr<const Engine::Sprite> picture) const;
  void ResourceTile(Engine::UI::RectTransform& row, const std::string& id, int64_t amount) const;
  Engine::UI::RectTransform* Open(std::string_view widget, bool rows) const;

  HudContext& context;
  HudWidgets& widgets;
};

}  // namespace QuarnHalvane::UI
