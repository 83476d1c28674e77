/*
 * Finds the picture of an equipment item. Purple and Orange try a piece cut from their rarity
 * sheet, which comes through DataPictures and is kept in a process-wide cache; other rarities, and
 * sheets that do not load, use the catalog's set entries.
 */
#include "core/equipment_visual_catalog.h"

#include <array>
#include <mutex>
#include <string>

#include "core/data_pictures.h"
#include "engine/json/json_record.h"
#include "engine/render/sprite_mesh.h"

namespace QuarnHalvane::Core {
namespace {

constexpr int SlotCount = 4;

// An enum can hold a number outside its enumerators. Piece checks this first because SheetPiece
// uses the slot as an array index.
bool IsSlot(EquipmentSlot slot) {
  const auto index = static_cast<int32_t>(slot);
  return index >= 0 && index < SlotCount;
}

// Pieces cut from the rarity sheets, kept for the process; filled on first use of each rarity
// and slot and forgotten when another picture loader is installed.
struct RarityPieces {
  std::mutex mutex;
  unsigned generation = 0;
  std::array<std::array<std::shared_ptr<const Engine::Sprite>, SlotCount>, 2> pieces;
};

RarityPieces& ThePieces() {
  static RarityPieces cache;
  return cache;
}

std::shared_ptr<const Engine::Sprite> SheetPiece(EquipmentRarity rarity, EquipmentSlot slot) {
  // Anything but Purple lands in row 1, so callers must pass only Purple or Orange.
  const int row = rarity == EquipmentRarity::Purple ? 0 : 1;
  const auto column = static_cast<size_t>(slot);
  RarityPieces& cache = ThePieces();
  // Read before the sheet is loaded, so that the check before storing notices a loader installed
  // in the meantime.
  const unsigned generation = DataPictures::Generation();
  {
    std::lock_guard lock(cache.mutex);
    if (cache.generation != generation) {
      cache.pieces = {};
      cache.generation = generation;
    }
    if (const auto& cached = cache.pieces[row][column]) return cached;
  }
  const std::string path = std::string(EquipmentVisualCatalog::RaritySheetFolder) +
                           (rarity == EquipmentRarity::Purple ? "purple" : "orange");
  const std::shared_ptr<const Engine::Sprite> sheet = DataPictures::Load(path);
  // Nothing is cached for a missing sheet, so the next request tries the loader again.
  if (!sheet) return nullptr;

  // The sheet may itself be a part of a larger texture: cut inside its own rectangle.
  const Engine::Rect cell = EquipmentVisualCatalog::PieceRect(sheet->rect.width, sheet->rect.height, slot);
  auto piece = std::make_shared<Engine::Sprite>();
  piece->texture = sheet->texture;
  piece->textureSize = sheet->textureSize;
  piece->rect = {sheet->rect.x + cell.x, sheet->rect.y + cell.y, cell.width, cell.height};
  piece->pixelsPerUnit = 100;
  // The lock is not held while loading and cutting. Two threads may therefore cut the same piece,
  // and the later store replaces the earlier, equivalent one.
  std::lock_guard lock(cache.mutex);
  // If the cache has moved to another generation, the piece is still returned but not kept, so old
  // art does not enter the new cache.
  if (cache.generation == generation) cache.pieces[row][column] = piece;
  return piece;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> SetVisuals::Piece(EquipmentSlot slot) const {
  switch (slot) {
    case EquipmentSlot::Helmet:
      return helmet;
    case EquipmentSlot::Chest:
      return chest;
    case EquipmentSlot::Gloves:
      return gloves;
    case EquipmentSlot::Boots:
      return boots;
  }
  return nullptr;
}

const SetVisuals* EquipmentVisualCatalog::Find(EquipmentSetFamily family) const {
  for (const SetVisuals& entry : sets)
    if (entry.set == family) return &entry;
  return nullptr;
}

std::shared_ptr<const Engine::Sprite> EquipmentVisualCatalog::Piece(EquipmentSetFamily family, EquipmentSlot slot,
                                                                    EquipmentRarity rarity) const {
  if (!IsSlot(slot)) return nullptr;
  if (rarity == EquipmentRarity::Purple || rarity == EquipmentRarity::Orange) {
    if (auto piece = SheetPiece(rarity, slot)) return piece;
  }
  const SetVisuals* entry = Find(family);
  // Only a missing family falls back to StormVanguard; an entry that exists but lacks this slot's
  // picture yields null.
  if (entry == nullptr) entry = Find(EquipmentSetFamily::StormVanguard);
  return entry == nullptr ? nullptr : entry->Piece(slot);
}

Engine::Rect EquipmentVisualCatalog::PieceRect(float sheetWidth, float sheetHeight, EquipmentSlot slot) {
  const float cellWidth = sheetWidth / 2.0f;
  const float cellHeight = sheetHeight / 2.0f;
  const auto index = static_cast<int32_t>(slot);
  // Slots 0 to 3 run left to right, upper row first. Boots is 3: column 1, row 0, which is the
  // lower row because y grows upwards.
  const float column = static_cast<float>(index % 2);
  const float row = index < 2 ? 1.0f : 0.0f;
  // Trimming 0.08 on both sides leaves 0.84 of the cell. On a 200 x 100 sheet Helmet gives x =
  // 0.08 * 100 = 8 and y = 1.08 * 50 = 54.
  return {(column + 0.08f) * cellWidth, (row + 0.08f) * cellHeight, 0.84f * cellWidth, 0.84f * cellHeight};
}

const Engine::Json::RecordFields<SetVisuals>& JsonFields(Engine::Json::Tag<SetVisuals>) {
  static const auto fields = Engine::Json::RecordFields<SetVisuals>().Field("set", &SetVisuals::set);
  return fields;
}

}  // namespace QuarnHalvane::Core
