/*
 * Finds the picture for a HUD symbol: Resolve turns the symbol into an id, and Get looks that id
 * up in a shared cache before asking KitResources.
 */
#include "ui/kit/quarn_hud_art.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> QuarnHudArt::Get(std::string_view symbol) {
  const auto id = Resolve(symbol);
  if (!id) return nullptr;
  auto& cache = Cache();
  if (auto found = cache.find(*id); found != cache.end()) return found->second;
  auto picture = KitResources::Load(std::string("QuarnHudIcons/") + std::string(*id));
  if (picture) cache.emplace(std::string(*id), picture);
  return picture;
}

void QuarnHudArt::ClearCache() { Cache().clear(); }

std::optional<std::string_view> QuarnHudArt::Resolve(std::string_view symbol) {
  // Aliases are searched first, so one spelled like a picture id would win over it.
  for (const auto& [alias, id] : Aliases) {
    if (alias == symbol) return id;
  }
  // The stored name, not the caller's text, so the answer outlives the argument.
  const auto name = std::find(Names.begin(), Names.end(), symbol);
  if (name != Names.end()) return *name;
  return std::nullopt;
}

}  // namespace QuarnHalvane::UI
