/*
 * Turns a sprite into a grey twin and back through one process-wide cache. Apply picks the
 * direction: Grayscale finds or makes the twin, with GreyTexture supplying its pixels, and
 * Original follows the cache back to the picture. Because both lookups go by sprite address, the
 * same sprite object gives the same twin in whichever image it is shown.
 */
#include "ui/kit/captain_portrait_style.h"

#include <cstdint>
#include <map>
#include <utility>

#include "engine/render/sprite_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"

namespace QuarnHalvane::UI {

namespace {

// The two sprite maps mirror each other: a pair is entered in both, and each map holds the sprite
// that the other uses as its key. Different sprites cut from one texture share a single entry in
// textures.
struct Cache {
  std::map<Engine::TextureId, Engine::TextureId> textures;                      // original → grey
  std::map<const Engine::Sprite*, std::shared_ptr<const Engine::Sprite>> grey;  // kept with their originals
  std::map<const Engine::Sprite*, std::shared_ptr<const Engine::Sprite>> originals;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Rec. 601 luma in integers, so that every platform greys alike.
uint8_t Luma(uint8_t r, uint8_t g, uint8_t b) {
  // The weights add up to 1000 and the 500 rounds to nearest, so the result stays within 0 to 255.
  // Pure red gives (299 × 255 + 500) / 1000 = 76.
  return static_cast<uint8_t>((299u * r + 587u * g + 114u * b + 500u) / 1000u);
}

Engine::TextureId GreyTexture(Engine::TextureId source) {
  Cache& cache = TheCache();
  if (const auto found = cache.textures.find(source); found != cache.textures.end()) return found->second;
  const Engine::UI::PixelTexture* pixels = Engine::UI::PixelTextures::Find(source);
  // The buffer must hold exactly four bytes per pixel before it is walked. A failure is not
  // cached, so a texture whose pixels turn up later is tried again.
  if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
      pixels->rgba.size() != static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height) * 4)
    return Engine::NoTexture;
  Engine::UI::PixelTexture copy;
  copy.name = pixels->name + " (grey)";
  copy.width = pixels->width;
  copy.height = pixels->height;
  copy.filter = pixels->filter;
  copy.wrap = pixels->wrap;
  copy.mipmaps = pixels->mipmaps;
  copy.readable = false;
  copy.rgba = pixels->rgba;
  // Each step covers one pixel; the fourth byte, its alpha, is not written.
  for (size_t i = 0; i + 3 < copy.rgba.size(); i += 4) {
    const uint8_t y = Luma(copy.rgba[i], copy.rgba[i + 1], copy.rgba[i + 2]);
    copy.rgba[i] = copy.rgba[i + 1] = copy.rgba[i + 2] = y;
  }
  const Engine::TextureId grey = Engine::UI::PixelTextures::Add(std::move(copy));
  cache.textures.emplace(source, grey);
  return grey;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> CaptainPortraitStyle::Grayscale(
    const std::shared_ptr<const Engine::Sprite>& sprite) {
  if (!sprite) return nullptr;
  Cache& cache = TheCache();
  // Checked before the other map, because greying a twin again would make a third sprite whose
  // Original is itself grey.
  if (cache.originals.contains(sprite.get())) return sprite;
  if (const auto found = cache.grey.find(sprite.get()); found != cache.grey.end()) return found->second;
  const Engine::TextureId texture = GreyTexture(sprite->texture);
  if (texture == Engine::NoTexture) return nullptr;
  // Only the texture id changes. The sprite's rect still fits because the grey texture has the
  // source's width and height.
  auto copy = std::make_shared<Engine::Sprite>(*sprite);
  copy->texture = texture;
  // The original is held with its copy, so that neither address is ever reused while cached.
  cache.grey.emplace(sprite.get(), copy);
  cache.originals.emplace(copy.get(), sprite);
  return copy;
}

std::shared_ptr<const Engine::Sprite> CaptainPortraitStyle::Original(
    const std::shared_ptr<const Engine::Sprite>& sprite) {
  const Cache& cache = TheCache();
  const auto found = sprite ? cache.originals.find(sprite.get()) : cache.originals.end();
  return found != cache.originals.end() ? found->second : sprite;
}

void CaptainPortraitStyle::Apply(Engine::UI::Image& image, bool owned) {
  const std::shared_ptr<const Engine::Sprite>& current = image.GetSprite();
  if (!current) return;
  std::shared_ptr<const Engine::Sprite> wanted = owned ? Original(current) : Grayscale(current);
  // A null means the pixels could not be read, and the image then keeps its picture; an image
  // already showing the right sprite is not set again.
  if (wanted && wanted != current) image.SetSprite(std::move(wanted));
}

// Images should be back on their originals before this runs: afterwards Original no longer
// recognises a grey twin, and the twin's texture is gone. The textures are removed first because
// the cache holds the list of their ids.
void CaptainPortraitStyle::ClearCache() {
  Cache& cache = TheCache();
  for (const auto& [source, grey] : cache.textures) Engine::UI::PixelTextures::Remove(grey);
  cache = {};
}

}  // namespace QuarnHalvane::UI
