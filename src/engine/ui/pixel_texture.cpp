#include "engine/ui/pixel_texture.h"

#include <mutex>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/render/png_reader.h"

namespace Engine::UI {

namespace {

// Ids from the top quarter of the range, so that they never meet the renderer's own counting
// from 1.
constexpr TextureId FirstPixelTextureId = 0xC0000000u;

struct Registry {
  std::mutex mutex;
  TextureId next = FirstPixelTextureId;
  uint64_t removals = 0;
  std::unordered_map<TextureId, std::unique_ptr<PixelTexture>> textures;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The pixels of a texture kept as its file. A file that does not decode, or not to its header's
// size, leaves them empty and is let go, so that it is not tried again every frame.
void Decode(PixelTexture& texture) {
  PngReadResult read = DecodePng(texture.png, texture.name + ".png");
  if (!read.ok || read.image.width != texture.width || read.image.height != texture.height) {
    Log::Warning("[PixelTextures] " +
                 (read.ok ? "the size of " + texture.name + ".png is not its header's" : read.error));
    texture.png.clear();
    texture.png.shrink_to_fit();
    return;
  }
  texture.rgba = std::move(read.image.rgba);
}

}  // namespace

std::string TakePngFile(PixelTexture& texture, std::string&& file) {
  if (PngSize(file, texture.width, texture.height)) {
    texture.png = std::move(file);
    return {};
  }
  PngReadResult read = DecodePng(file, texture.name + ".png");
  if (!read.ok) return read.error;
  texture.width = read.image.width;
  texture.height = read.image.height;
  texture.rgba = std::move(read.image.rgba);
  return {};
}

float PixelTexture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const size_t index = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3;
  return index < rgba.size() ? rgba[index] / 255.0f : 0;
}

TextureId PixelTextures::Add(PixelTexture texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const TextureId id = registry.next++;
  registry.textures.emplace(id, std::make_unique<PixelTexture>(std::move(texture)));
  return id;
}

const PixelTexture* PixelTextures::Find(TextureId texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.textures.find(texture);
  if (found == registry.textures.end()) return nullptr;
  PixelTexture& pixels = *found->second;
  if (pixels.rgba.empty() && !pixels.png.empty()) Decode(pixels);
  return &pixels;
}

bool PixelTextures::Contains(TextureId texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.textures.contains(texture);
}

bool PixelTextures::ReleasePixels(TextureId texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.textures.find(texture);
  if (found == registry.textures.end() || found->second->png.empty()) return false;
  std::vector<uint8_t>().swap(found->second->rgba);
  return true;
}

bool PixelTextures::Remove(TextureId texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.textures.erase(texture) == 0) return false;
  ++registry.removals;
  return true;
}

uint64_t PixelTextures::RemovalCount() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.removals;
}

}  // namespace Engine::UI
