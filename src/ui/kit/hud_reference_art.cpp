/*
 * Hands out shared sprites for HUD cards, either loaded whole through KitResources and the icon
 * classes or cut from a larger sheet. A cut copies no pixels: it is a new sprite that names the
 * sheet's texture with a smaller rectangle. Chests and the population cut are kept in one
 * function-local static cache, while building pictures and slices are asked for anew on each call.
 */
#include "ui/kit/hud_reference_art.h"

#include <algorithm>
#include <array>

#include "engine/ui/image.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/quarn_speedup_art.h"

namespace QuarnHalvane::UI {

namespace {

// A null entry means not cut yet, which is also the state after a failed load.
struct Cache {
  std::shared_ptr<const Engine::Sprite> population;
  std::array<std::shared_ptr<const Engine::Sprite>, 2> chests;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// A picture of the part of the sheet, the whole texture's own settings kept.
std::shared_ptr<const Engine::Sprite> Cut(const Engine::Sprite& sheet, Engine::Rect pixels) {
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = sheet.texture;
  sprite->textureSize = sheet.textureSize;
  sprite->rect = pixels;
  sprite->pixelsPerUnit = sheet.pixelsPerUnit;
  return sprite;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> HudReferenceArt::Chest(bool gold) {
  auto& cached = TheCache().chests[gold ? 1 : 0];
  if (cached) return cached;
  // Nothing is stored when the load fails, so the next call tries again and finds a sheet that
  // arrived later.
  const auto sheet = KitResources::Load("LumoraUI/Chests");
  if (!sheet) return nullptr;
  const float half = sheet->textureSize.x / 2;
  cached = Cut(*sheet, {gold ? half : 0, 0, half, sheet->textureSize.y});
  return cached;
}

std::shared_ptr<const Engine::Sprite> HudReferenceArt::Building(std::string_view buildingId) {
  // The id comes from saves and server replies, so it must not reach another folder or file.
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  };
  if (buildingId.empty() || !std::all_of(buildingId.begin(), buildingId.end(), plain)) return nullptr;
  return KitResources::Load("HudBuildings/" + std::string(buildingId));
}

std::shared_ptr<const Engine::Sprite> HudReferenceArt::Speedup() {
  return QuarnSpeedupArt::Get(Economy::SpeedupKind::General);
}

std::shared_ptr<const Engine::Sprite> HudReferenceArt::Population() {
  // The icon is asked for before the cached cut on each call, so an icon that turns up later
  // replaces the cut.
  if (auto icon = QuarnHudArt::Get("population")) return icon;
  auto& cached = TheCache().population;
  if (!cached) cached = Slice("Status", {410, 816, 98, 89});
  return cached;
}

std::shared_ptr<const Engine::Sprite> HudReferenceArt::Slice(std::string_view textureName, Engine::Rect pixels) {
  const auto sheet = KitResources::Load("HudReferences/" + std::string(textureName));
  return sheet ? Cut(*sheet, pixels) : nullptr;
}

// Sprites already handed out stay valid, since their holders share ownership.
void HudReferenceArt::ClearCache() { TheCache() = {}; }

}  // namespace QuarnHalvane::UI
