#include "ui/kit/asset_pictures.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/pixel_texture.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

struct Cache {
  std::mutex mutex;
  // Misses are remembered too, so that a missing picture is not searched for every frame.
  std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>> pictures;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::shared_ptr<const Engine::Sprite> Decode(const std::string& path) {
  if (const std::string refused = Engine::Assets::CheckPath(path); !refused.empty()) {
    Engine::Log::Warning("[AssetPictures] Refusing the picture path '" + path + "': " + refused);
    return nullptr;
  }
  // Refused like any asset when a link leads it out of the folder, or it is no plain file.
  Engine::FileReadResult bytes = Engine::Assets::ReadInside(Engine::Assets::Root(), path + ".png");
  if (bytes.NotFound()) return nullptr;
  if (!bytes.ok) {
    Engine::Log::Warning("[AssetPictures] " + bytes.error);
    return nullptr;
  }
  Engine::UI::PixelTexture texture;
  texture.name = path;
  // Kept as its file, and decoded when first drawn or read: many of the game data's pictures
  // are not shown for a long while, or never.
  if (const std::string error = Engine::UI::TakePngFile(texture, std::move(bytes.bytes)); !error.empty()) {
    Engine::Log::Warning("[AssetPictures] " + error);
    return nullptr;
  }
  const int width = texture.width;
  const int height = texture.height;
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
  sprite->textureSize = {static_cast<float>(width), static_cast<float>(height)};
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return sprite;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> AssetPictures::Load(std::string_view path) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (auto found = cache.pictures.find(path); found != cache.pictures.end()) return found->second;
  auto picture = Decode(std::string(path));
  cache.pictures.emplace(std::string(path), picture);
  return picture;
}

void AssetPictures::Install() {
  ClearCache();
  KitResources::SetLoader(&AssetPictures::Load);
}

void AssetPictures::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.pictures.clear();
}

}  // namespace QuarnHalvane::UI
