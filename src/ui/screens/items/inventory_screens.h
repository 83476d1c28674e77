#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/items/speedup_kind.h"
#include "engine/core/handle.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/widgets/inventory_widgets.h"

namespace Engine::UI {
class RectTransform;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct ArenaRemoteView;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

class ColonyHud;
class HudContext;
class HudWidgets;
class SheetScope;
class SheetWidgets;

// The inventory: every item the player holds that is not a colony resource, as cards under four
// tabs with a speed-up kind filter. A tap opens the item's own sheet, or a selection panel under
// the card's row whose content the item-use screens draw. Counts come from the speed-up
// inventory, the quest journal, the captain roster and the server's item list; nothing is
// decided here. Tab, filter and selection live as long as the HUD (not saved).
class InventoryScreens final : public HudFeature {
 public:
  static std::span<const HudFeatureRow> Rows();

  static constexpr const char* TabKeys[] = {"all", "resources", "speedups", "other"};
  static constexpr const char* PlatinumKey = "PlatinumChestKey";
  static constexpr const char* DiamondKey = "DiamondChestKey";

  using KeyItems = std::vector<std::pair<std::string, int64_t>>;

  explicit InventoryScreens(ColonyHud& hud);
  ~InventoryScreens() override;

  void OpenInventory();
  void OpenInventoryHome();
  // The speed-ups tab with no selection; the kind filter stays.
  void OpenRewardSpeedups();

  // Item id → count in first-seen order: the server's item list (or the local arena rewards),
  // then the two chest keys added on top.
  KeyItems InventoryKeyItems208();
  static std::string InventoryBookName208(const std::string& id, bool compact, bool english);
  // The hall's platinum and diamond keys of a world document; 0 for what is missing or not a
  // whole number, both 0 for a document that does not parse.
  static std::pair<int64_t, int64_t> WorldHallKeys(std::string_view worldJson);
  // Adds a count of at least 1 to the entry (a negative entry counts 0), saturating.
  static void AddItem(KeyItems& items, const std::string& id, int64_t amount);

  // The Flux tube sheet of quest tubes or of the arena's "FluxTube10"; one request id for each
  // drawing, so that a repeated tap is the same request to the server.
  void OpenFluxItem(bool arena);
  void OpenArenaRewardTube() { OpenFluxItem(true); }
  void OpenBookItem(const std::string& item, int64_t count);
  // Tubes held: the quest journal's, or the arena's (the server's count with a view, else the
  // local reward store's); never below 0.
  int64_t FluxTubesHeld(bool arena) const;
  static constexpr int32_t FluxUseCeiling = 1'990;

  // The selection panel's "×"; the selection contents call it after their rows.
  void InventorySelectionClose();

  std::string inventoryTab = "all";
  std::optional<Economy::SpeedupKind> inventorySpeedupKind208;
  std::function<void()> inventorySelection;
  std::string inventorySelectedId;
  std::string inventorySelectedTitle;

 private:
  void DrawTabs(SheetScope& scope);
  void DrawInventorySpeedupFilters208(SheetScope& scope);
  void DrawSpeedupCards(std::optional<Economy::SpeedupKind> filter);
  void DrawResourceInventory();
  void DrawOtherInventory();
  void DrawInventorySelection174();
  void DrawFooter(SheetScope& scope);
  // A card that remembers the tapped pair and marks itself (and its row) as the selection's.
  void Card(Engine::UI::RectTransform& row, int column, const std::string& id, const std::string& iconId,
            const std::string& fallback, const std::string& title, const std::string& count,
            std::function<void()> select);
  // Selects through a slot of the item hooks; without the slot the card stays disabled.
  std::function<void()> Selecting(std::function<void()> content);
  void FocusInventory174();

  void UseFluxTube(bool arena, const std::string& requestId);

  ColonyHud& hud;
  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  InventoryWidgets inventory;
  Engine::Handle<Engine::UI::RectTransform> inventorySelectedRow;
  Engine::Handle<Engine::UI::RectTransform> selectionPanel;

  // The hall keys of the last accepted view's world document, read once per view.
  struct HallKeysCache {
    const Core::ArenaRemoteView* view = nullptr;
    int64_t revision = -1;
    std::size_t length = 0;
    std::optional<std::string> hash;
    std::pair<int64_t, int64_t> keys;
    bool valid = false;
  } hallKeys;
};

}  // namespace QuarnHalvane::UI
