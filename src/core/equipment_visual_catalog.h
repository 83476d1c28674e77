#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/arsenal_hud_theme.h"
#include "core/equipment_kinds.h"
#include "engine/json/json_fwd.h"

namespace Engine {
struct Rect;
struct Sprite;
}  // namespace Engine

namespace QuarnHalvane::Core {

// The pictures of one equipment set family: one per slot and the set's blueprint.
struct SetVisuals {
  EquipmentSetFamily set = EquipmentSetFamily::StormVanguard;
  std::shared_ptr<const Engine::Sprite> helmet;
  std::shared_ptr<const Engine::Sprite> chest;
  std::shared_ptr<const Engine::Sprite> gloves;
  std::shared_ptr<const Engine::Sprite> boots;
  std::shared_ptr<const Engine::Sprite> blueprint;

  // The slot's picture; null for a value outside the four slots.
  std::shared_ptr<const Engine::Sprite> Piece(EquipmentSlot slot) const;
};

// Equipment art and the arsenal screens' theme.
struct EquipmentVisualCatalog {
  // Purple and Orange pieces are cut from one 2 x 2 sheet per rarity under this folder.
  static constexpr const char* RaritySheetFolder = "Equipment104/";

  std::vector<SetVisuals> sets;
  ArsenalHudTheme hud;

  const ArsenalHudTheme& Hud() const { return hud; }
  // The first entry of the family; null when there is none.
  const SetVisuals* Find(EquipmentSetFamily family) const;
  // The picture of an item: Purple and Orange from their rarity sheet, any other rarity (or a
  // sheet that does not load) from the family's set entry, or StormVanguard's when the family
  // has none. Null for a slot outside the four, or when nothing applies.
  std::shared_ptr<const Engine::Sprite> Piece(EquipmentSetFamily family, EquipmentSlot slot,
                                              EquipmentRarity rarity) const;

  // The slot's cell of a 2 x 2 sheet of the given size, trimmed by 8 % of a cell on each side:
  // Helmet and Chest in the upper row, Gloves and Boots in the lower (y grows upwards). The
  // slot must be one of the four.
  static Engine::Rect PieceRect(float sheetWidth, float sheetHeight, EquipmentSlot slot);
};

// Read from the data files.
const Engine::Json::RecordFields<SetVisuals>& JsonFields(Engine::Json::Tag<SetVisuals>);

}  // namespace QuarnHalvane::Core
