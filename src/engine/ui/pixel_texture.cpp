#include "engine/ui/pixel_texture.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/parallel_for.h"
#include "engine/log/log.h"
#include "engine/render/png_reader.h"

namespace Engine::UI {

namespace {

// Ids from the top quarter of the range, so that they never meet the renderer's own counting
// from 1.
constexpr TextureId FirstPixelTextureId = 0xC0000000u;

// Decodes the pictures asked for ahead on threads of their own. A decoder reads only a texture's
// file and size, which nothing changes while it is queued or being decoded, and leaves the
// pixels aside: only the callers of Find and Decode give a texture its pixels, as before.
struct Registry {
  std::mutex mutex;
  TextureId next = FirstPixelTextureId;
  uint64_t removals = 0;
  std::unordered_map<TextureId, std::unique_ptr<PixelTexture>> textures;

  std::vector<PixelTexture*> ahead;     // queued, first first
  std::vector<PixelTexture*> decoding;  // on a decoder now
  std::unordered_map<PixelTexture*, std::vector<uint8_t>> ready;
  std::condition_variable queued;  // or stopping
  std::condition_variable done;    // one a decoder had is settled
  std::vector<std::thread> decoders;
  bool stopping = false;

  ~Registry() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    queued.notify_all();
    for (std::thread& decoder : decoders) decoder.join();
  }

  // Under the lock: the texture is taken out of the queue and waited for while a decoder has
  // it, then given the pixels decoded ahead, so that the caller may decode, change or remove it.
  void Settle(std::unique_lock<std::mutex>& lock, PixelTexture* texture) {
    std::erase(ahead, texture);
    done.wait(lock, [&] { return std::find(decoding.begin(), decoding.end(), texture) == decoding.end(); });
    Adopt(texture);
  }
  void Adopt(PixelTexture* texture) {
    const auto found = ready.find(texture);
    if (found == ready.end()) return;
    if (texture->rgba.empty()) texture->rgba = std::move(found->second);
    ready.erase(found);
  }
  bool Busy(PixelTexture* texture) const {
    return std::find(ahead.begin(), ahead.end(), texture) != ahead.end() ||
           std::find(decoding.begin(), decoding.end(), texture) != decoding.end() || ready.contains(texture);
  }

  void Decoder() {
    std::unique_lock lock(mutex);
    for (;;) {
      queued.wait(lock, [this] { return stopping || !ahead.empty(); });
      if (stopping) return;
      PixelTexture* const texture = ahead.front();
      ahead.erase(ahead.begin());
      decoding.push_back(texture);
      lock.unlock();
      Image image;
      const bool read = DecodePngWithoutSdl(texture->png, image);
      lock.lock();
      // Any other file is left to Find, which reads it or says why not.
      if (read && image.width == texture->width && image.height == texture->height)
        ready[texture] = std::move(image.rgba);
      std::erase(decoding, texture);
      done.notify_all();
    }
  }
};

// Two decoders take most of a scene's first pictures off the frames before it is composed.
constexpr int Decoders = 2;

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool Undecoded(const PixelTexture& texture) { return texture.rgba.empty() && !texture.png.empty(); }

// The pixels of a texture kept as its file. A file that does not decode, or not to its header's
// size, leaves them empty and is let go, so that it is not tried again every frame; what to say
// of it then, else empty.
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

// The same for a file of the kinds the game ships, on any thread, touching only the texture;
// false, the texture left as it was, for any other file, which DecodeFile then reads or refuses.
bool DecodeShippedKind(PixelTexture& texture) {
  Image image;
  if (!DecodePngWithoutSdl(texture.png, image) || image.width != texture.width || image.height != texture.height)
    return false;
  texture.rgba = std::move(image.rgba);
  return true;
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
  std::unique_lock lock(registry.mutex);
  auto found = registry.textures.find(texture);
  if (found == registry.textures.end()) return nullptr;
  PixelTexture& pixels = *found->second;
  registry.Settle(lock, &pixels);
  if (Undecoded(pixels))
    if (const std::string fault = DecodeFile(pixels); !fault.empty()) Log::Warning(fault);
  return &pixels;
}

void PixelTextures::Decode(std::span<const TextureId> textures) {
  Registry& registry = TheRegistry();
  // Held throughout, as Find holds it while it decodes; the helpers never take it.
  std::unique_lock lock(registry.mutex);
  std::vector<PixelTexture*> waiting;
  for (const TextureId id : textures) {
    const auto found = registry.textures.find(id);
    if (found == registry.textures.end()) continue;
    PixelTexture* const texture = found->second.get();
    std::erase(registry.ahead, texture);
    registry.Adopt(texture);
    // A texture named twice is decoded once, by one thread; one a decoder has is waited for.
    if (Undecoded(*texture) && std::find(waiting.begin(), waiting.end(), texture) == waiting.end())
      waiting.push_back(texture);
  }
  const auto mine = std::partition(waiting.begin(), waiting.end(), [&](PixelTexture* texture) {
    return std::find(registry.decoding.begin(), registry.decoding.end(), texture) == registry.decoding.end();
  });
  ParallelFor(static_cast<int>(mine - waiting.begin()),
              [&](int index) { DecodeShippedKind(*waiting[static_cast<size_t>(index)]); });
  for (auto left = mine; left != waiting.end(); ++left) registry.Settle(lock, *left);
  // Those of other kinds, or that did not decode, as Find would.
  for (PixelTexture* const texture : waiting)
    if (Undecoded(*texture))
      if (const std::string fault = DecodeFile(*texture); !fault.empty()) Log::Warning(fault);
}

void PixelTextures::DecodeAhead(std::span<const TextureId> textures) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const size_t before = registry.ahead.size();
  for (const TextureId id : textures) {
    const auto found = registry.textures.find(id);
    if (found != registry.textures.end() && Undecoded(*found->second) && !registry.Busy(found->second.get()))
      registry.ahead.push_back(found->second.get());
  }
  if (registry.ahead.size() == before) return;
  if (registry.decoders.empty())
    for (int i = 0; i < Decoders; ++i) registry.decoders.emplace_back([&registry] { registry.Decoder(); });
  registry.queued.notify_all();
}

bool PixelTextures::Waiting(TextureId texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.textures.find(texture);
  return found != registry.textures.end() && Undecoded(*found->second) && !registry.Busy(found->second.get());
}

bool PixelTextures::Contains(TextureId texture) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.textures.contains(texture);
}

bool PixelTextures::ReleasePixels(TextureId texture) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  auto found = registry.textures.find(texture);
  if (found == registry.textures.end() || found->second->png.empty()) return false;
  PixelTexture* const pixels = found->second.get();
  registry.Settle(lock, pixels);
  std::vector<uint8_t>().swap(pixels->rgba);
  return true;
}

bool PixelTextures::Remove(TextureId texture) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  const auto found = registry.textures.find(texture);
  if (found == registry.textures.end()) return false;
  registry.Settle(lock, found->second.get());
  // Found again, as the map may have changed while waiting.
  registry.textures.erase(texture);
  ++registry.removals;
  return true;
}

uint64_t PixelTextures::RemovalCount() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.removals;
}

}  // namespace Engine::UI
