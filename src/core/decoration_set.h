#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/resource_definition.h"
#include "engine/json/json_fwd.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::Core {

// Scenery scattered over the ground: the pictures and how they are laid out.
struct DecorationSet {
  // Smallest (x) and largest (y) random scale. Its own pair, since the engine's two vector
  // types cannot meet in one header.
  struct ScaleRange {
    float x = 0.7f;
    float y = 1.3f;
  };

  // Named so that scenes can ask for a set ("ColonyGround").
  std::string name;
  std::vector<std::shared_ptr<const Engine::Sprite>> sprites;
  // Flat on the ground instead of upright.
  bool layFlat = false;
  float density = 0.35f;
  ScaleRange scaleRange;
  // Random displacement from the regular position.
  float positionJitter = 0.3f;
  bool randomRotation = true;
  float maxRotationDegrees = 12.0f;
  bool randomFlip = true;
  ColorRgba tint;

  bool HasSprites() const { return !sprites.empty(); }
  // Any index wraps into the pictures, negative ones included (-1 is the last); null without
  // pictures.
  std::shared_ptr<const Engine::Sprite> SpriteAt(int32_t index) const;
  // The editor's rules: a smallest scale of 0 or less becomes 0.1, and a largest scale below
  // the smallest is raised to it.
  void ApplyAuthoringRules();
};

// Read from the data files.
const Engine::Json::RecordFields<DecorationSet::ScaleRange>& JsonFields(Engine::Json::Tag<DecorationSet::ScaleRange>);
const Engine::Json::RecordFields<DecorationSet>& JsonFields(Engine::Json::Tag<DecorationSet>);

}  // namespace QuarnHalvane::Core
