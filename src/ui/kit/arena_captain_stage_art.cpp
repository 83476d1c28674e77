/*
 * Finds a captain's figure by scanning the id table: the row picks the atlas, the column picks the
 * slice. Atlases are loaded lazily into one static array shared by all callers, which takes no
 * lock.
 */
#include "ui/kit/arena_captain_stage_art.h"

#include <string>

#include "captains/captain_growth.h"
#include "engine/render/sprite_mesh.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {

namespace {

struct Loaded {
  // Tells an atlas not yet asked for from one that failed to load; both have a null pointer.
  bool tried = false;
  std::shared_ptr<const Engine::Sprite> atlas;
};

std::array<Loaded, ArenaCaptainStageArt::Files.size()>& Atlases() {
  static std::array<Loaded, ArenaCaptainStageArt::Files.size()> atlases;
  return atlases;
}

}  // namespace

std::string ArenaCaptainStageArt::PathOf(int atlas) { return "ArenaDeployment/" + std::string(Files.at(atlas)); }

// Rows count from the top but UVs from the bottom. Atlas 0 spans 152 to 856, giving y = 168/1024
// and height = 704/1024.
Engine::Rect ArenaCaptainStageArt::UvOf(int atlas, int column) {
  const auto bottom = static_cast<float>(Bottoms.at(atlas)), top = static_cast<float>(Tops.at(atlas));
  return {static_cast<float>(column) * 0.2f, (AtlasHeight - bottom) / AtlasHeight, 0.2f, (bottom - top) / AtlasHeight};
}

bool ArenaCaptainStageArt::TryGet(std::string_view id, std::shared_ptr<const Engine::Sprite>& atlas, Engine::Rect& uv) {
  atlas = nullptr;
  uv = {};
  if (id.empty() || !Captains::CaptainGrowth::IsKnown(id)) return false;
  for (int a = 0; a < static_cast<int>(Ids.size()); ++a)
    for (int c = 0; c < static_cast<int>(Ids[a].size()); ++c) {
      if (Ids[a][c] != id) continue;
      Loaded& loaded = Atlases()[a];
      if (!loaded.tried) {
        loaded.tried = true;
        loaded.atlas = KitResources::Load(PathOf(a));
      }
      if (!loaded.atlas || loaded.atlas->texture == Engine::NoTexture) return false;
      atlas = loaded.atlas;
      uv = UvOf(a, c);
      return true;
    }
  return false;
}

// Resets the tried flags too, so failed atlases are asked for again.
void ArenaCaptainStageArt::ClearCache() { Atlases() = {}; }

}  // namespace QuarnHalvane::UI
