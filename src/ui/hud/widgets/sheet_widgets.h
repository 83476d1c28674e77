#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"
#include "engine/math/math_types.h"
#include "engine/render/texture_id.h"

namespace Engine {
class GameObject;
struct Sprite;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class CostWidgets;
class HudContext;
class HudWidgets;
class QuarnWindowHelp;

// The dock of a building screen's main action, kept by the screen that built it.
struct ActionDock {
  Engine::UI::Button* Button = nullptr;
  // The line under the cost row that says why the action can or cannot be taken.
  Engine::UI::Text* Reason = nullptr;
  Engine::UI::Text* Duration = nullptr;
  // Re-runs the cost row's live updates and fits the dock's height to the reason line.
  std::function<void()> Refresh;
};

// The rows every colony sheet is built from, so that every sheet reads alike. They add
// themselves to the open sheet's rows unless given a parent; without an open sheet they log
// and build nothing.
class SheetWidgets {
 public:
  static constexpr Engine::Color NoticeColour{0.04f, 0.09f, 0.14f, 1};
  static constexpr Engine::Color CardColour{0.075f, 0.15f, 0.23f, 1};
  static constexpr Engine::Color StatColour{0.06f, 0.13f, 0.2f, 1};
  static constexpr Engine::Color MeterColour{0.025f, 0.055f, 0.08f, 1};
  static constexpr Engine::Color PrimaryBackground{0.55f, 0.38f, 0.13f, 1};
  static constexpr Engine::Color PrimaryCaption{1, 0.92f, 0.72f, 1};
  static constexpr Engine::Color SelectedTab{0.13f, 0.28f, 0.36f, 1};
  static constexpr Engine::Color CardFooterColour{0.16f, 0.39f, 0.27f, 1};
  static constexpr Engine::Color DockUnavailable{0.26f, 0.29f, 0.32f, 1};
  static constexpr Engine::Color DockBusy{0.5f, 0.36f, 0.1f, 1};
  static constexpr Engine::Color DockAvailable{0.12f, 0.4f, 0.29f, 1};

  SheetWidgets(HudContext& context, HudWidgets& widgets, CostWidgets& costs);

  Engine::UI::Text* Paragraph(const std::string& text, Engine::UI::RectTransform* parent = nullptr) const;
  // Returns the message text.
  Engine::UI::Text* Notice(const std::string& text, Engine::UI::RectTransform* parent = nullptr) const;
  // A gold-accented heading row; a null parent is the sheet's rows.
  void Section(Engine::UI::RectTransform* parent, const std::string& title) const;
  Engine::UI::Button* ActionButton(std::string id, const std::string& title, std::function<void()> action,
                                   Engine::UI::RectTransform* parent = nullptr) const;
  static void Primary(Engine::UI::Button& button);
  Engine::UI::Image* InfoCard(std::string id, float height, Engine::UI::RectTransform* parent = nullptr) const;
  // Artwork from the texture when there is one, else the symbol ("fleet" when none is given).
  void HeroCard(std::string id, const std::string& title, const std::string& subtitle,
                Engine::TextureId texture = Engine::NoTexture, std::string symbol = {}, float height = 110) const;
  Engine::UI::Button* RouteCard(std::string id, const std::string& title, const std::string& detail,
                                std::function<void()> action, std::shared_ptr<const Engine::Sprite> sprite,
                                std::string symbol) const;
  // One card per label and value; returns the value texts for live updates. Arrays of unequal
  // length show the shorter count.
  std::vector<Engine::UI::Text*> StatCards(std::string id, const std::vector<std::string>& labels,
                                           const std::vector<std::string>& values) const;
  // A 5-high bar filled to `value` (clamped to 0..1; a value that is not a number fills nothing).
  static void Meter(Engine::UI::RectTransform& parent, std::string name, double value, Engine::Color colour);
  // A row of tabs between the sheet's header rule and its scrolling rows.
  Engine::UI::RectTransform* SheetTabs(std::string name, const std::vector<std::string>& ids,
                                       const std::vector<std::string>& titles, int selected,
                                       std::function<void(int)> select) const;
  void DrawTabs(Engine::UI::RectTransform& parent, const std::vector<std::string>& ids,
                const std::vector<std::string>& titles, int selected, const std::function<void(int)>& select) const;
  // A horizontal row (spacing 8) `height` high added to the open sheet's rows; null without an
  // open sheet.
  Engine::UI::RectTransform* MarketRow(std::string id, float height) const;
  // The primary action pinned below the sheet's scrolling rows.
  Engine::UI::Button* SheetFooter(std::string id, const std::string& title, std::function<void()> action) const;
  // The pinned action of the frontier side card; nothing without the card.
  Engine::UI::Button* CardFooter(std::string id, const std::string& title, std::function<void()> action) const;
  void ClearCardFooter() const;
  // A help note of the current window; nothing without one.
  void Help(const std::string& text) const;
  void HeaderInfo(std::function<void()> details) const;
  // A sheet with only a message.
  void Empty(const std::string& tr, const std::string& en, const std::string& messageTr,
             const std::string& messageEn) const;
  static void Frame(Engine::UI::RectTransform& parent);

  // The building screens' action dock; with no parent it is pinned below the sheet's rows.
  // Costs of none (or an empty list) show no cost row.
  ActionDock CreateActionDock(std::string id, const std::string& heading, const std::string& title,
                              std::function<void()> action,
                              const std::optional<std::vector<Core::ResourceAmount>>& costs, bool funded,
                              Engine::UI::RectTransform* parent = nullptr) const;
  // Whether the dock's action can be taken now, and whether it is the busy (speed-up) kind.
  static void DockState(ActionDock& dock, bool available, bool busy);

 private:
  // The given parent or the open sheet's rows; logs the widget's name when there is neither.
  Engine::UI::RectTransform* RowsOr(Engine::UI::RectTransform* parent, std::string_view widget) const;
  Engine::UI::RectTransform* SheetOr(Engine::UI::RectTransform* parent, std::string_view widget) const;
  Engine::GameObject* FrontierCard() const;
  QuarnWindowHelp* WindowHelp() const;
  Engine::UI::Button& MapOrPlainButton(Engine::UI::RectTransform& parent, std::string id, const std::string& title,
                                       std::function<void()> action, bool map) const;

  HudContext& context;
  HudWidgets& widgets;
  CostWidgets& costs;
};

}  // namespace QuarnHalvane::UI
