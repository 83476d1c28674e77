#include "engine/ui/pixel_texture.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/core/parallel_for.h"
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

bool Undecoded(const PixelTexture& texture) { return texture.rgba.empty() && !texture.png.empty(); }

// The pixels of a texture kept as its file. A file that does not decode, or not to its header's
// size, leaves them empty and is let go, so that it is not tried again every frame; what to say
// of it then, else empty. Touches only the texture, so that several decode at once.
std::string DecodeFile(PixelTexture& texture) {
  PngReadResult read = DecodePng(texture.png, texture.name + ".png");
  if (!read.ok || read.image.width != texture.width || read.image.height != texture.height) {
    texture.png.clear();
    texture.png.shrink_to_fit();
    return "[PixelTextures] " + (read.ok ? "the size of " + texture.name + ".png is not its header's" : read.error);
  }
  texture.rgba = std::move(read.image.rgba);
  return {};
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
  if (Undecoded(pixels))
    if (const std::string fault = DecodeFile(pixels); !fault.empty()) Log::Warning(fault);
  return &pixels;
}

void PixelTextures::Decode(std::span<const TextureId> textures) {
  Registry& registry = TheRegistry();
  // Held throughout, as Find holds it while it decodes; the helpers never take it.
  std::lock_guard lock(registry.mutex);
  std::vector<PixelTexture*> waiting;
  for (const TextureId id : textures) {
    const auto found = registry.textures.find(id);
    // A texture named twice is decoded once, by one thread.
    if (found != registry.textures.end() && Undecoded(*found->second) &&
        std::find(waiting.begin(), waiting.end(), found->second.get()) == waiting.end())
      waiting.push_back(found->second.get());
  }
  std::vector<std::string> faults(waiting.size());
  ParallelFor(static_cast<int>(waiting.size()), [&](int index) {
    faults[static_cast<size_t>(index)] = DecodeFile(*waiting[static_cast<size_t>(index)]);
  });
  // Said here, in the order asked for, as the helpers finish in any order.
  for (const std::string& fault : faults)
    if (!fault.empty()) Log::Warning(fault);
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
