#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::ColonyScene {

// The ground view as authored in data/colony_scene.json. Positions and sizes are in world
// units on the ground plane (y up); slots are the colony grid's.
struct ColonySceneLayout {
  struct Point {
    float x = 0;
    float y = 0;
    float z = 0;
  };
  struct Range {
    float min = 0;
    float max = 0;
  };
  struct Extent {
    float x = 0;
    float z = 0;
  };
  struct Slot {
    int32_t x = 0;
    int32_t y = 0;
  };
  struct PaintedRect {
    float x = 0;
    float y = 0;
    float width = 0;  // 0: taken from the picture's alpha
    float height = 0;
  };
  struct Camera {
    Point focus{0, 0.5f, 1};
    float cellsAcross = 4;
    float maximumCells = 8;
    Range panX{-30, 30};
    Range panZ{-22, 30};
  };
  struct Ground {
    std::string picture;
    float size = 160;   // edge of the square ground, centred on the origin
    int32_t tiles = 8;  // the picture repeats tiles × tiles times
  };
  struct Collider {
    Point center;
    Point size;
  };
  struct Building {
    std::string technicalId;
    std::string displayName;    // Turkish
    std::string displayNameEn;  // English; left out, English screens show the Turkish name
    bool serviceSite = false;
    Slot slot;
    Extent footprint;
    Point position;
    Collider collider;
    std::string picture;
    PaintedRect paintedRect;
    float fill = 0.9f;
  };

  Camera camera;
  Ground ground;
  std::vector<Building> buildings;
};

struct ColonySceneLayoutResult {
  bool ok = false;
  std::string error;
  ColonySceneLayout layout;
};

class ColonySceneLayoutLoader {
 public:
  static constexpr const char* DefaultAsset = "colony_scene";

  // The layout of the assets folder. A file that is missing or not a layout fails; an entry
  // that names no known building kind or service site, has no picture, a footprint of 0 or
  // less, a number that is not finite or members of the wrong kind is skipped with a warning
  // naming the file and the entry, and the rest loads. Without a database every building id is
  // taken as known.
  static ColonySceneLayoutResult Load(const Core::GameDatabase* database, std::string_view asset = DefaultAsset);
  static ColonySceneLayoutResult Parse(std::string_view text, const std::string& file,
                                       const Core::GameDatabase* database);
};

}  // namespace QuarnHalvane::ColonyScene
