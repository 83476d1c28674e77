#pragma once

#include <functional>
#include <string>

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;
class HudWidgets;

// The inventory's frame and its rows of four cards, which the item sheets, the store packs and
// the shared speed-up cards draw with. Cards are not selectable here: a tap runs the card's
// action while the sheet that drew it is still the open one.
class InventoryWidgets {
 public:
  static constexpr float RowHeight = 100;
  static constexpr int Columns = 4;

  InventoryWidgets(HudContext& context, HudWidgets& widgets) : context(context), widgets(widgets) {}

  // The sheet with the title and back action, its rows 6 apart inside margins of 10 and 8.
  void InventoryFrame(const std::string& title, std::function<void()> back) const;
  // A row `id` of the open sheet, 100 high, whose cards take a quarter each; null without a sheet.
  Engine::UI::RectTransform* InventoryRow(std::string id) const;
  // One card in the row's column (0 to 3): the icon's picture (or a symbol), the title and
  // "×" + count; the accent is `Gold` for speed-ups, `Cyan` for crates, else violet. A
  // "QuestSpeedup:<kind>:<minutes>" card shows the speed-up art of its kind and minutes; a crate
  // card the crate with the fallback id's icon as its badge and the title at its top.
  Engine::UI::Button* InventoryCard(Engine::UI::RectTransform& row, int column, std::string id,
                                    const std::string& iconId, const std::string& fallback, const std::string& title,
                                    const std::string& count, std::function<void()> select) const;

 private:
  HudContext& context;
  HudWidgets& widgets;
};

}  // namespace QuarnHalvane::UI
