#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {
class Image;
class RawImage;
class RectTransform;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

// Cracked glass over a captain portrait: the mark of a captain held only as shards. A few pale
// facets and a fixed network of fracture lines from one impact point, drawn from a table in
// portrait units (0..1, y up) and fitted to the visible picture of an aspect-preserving sprite.
class CaptainShardGlass final : public Engine::UI::Graphic {
 public:
  static constexpr int MainCracks = 13;
  static constexpr float MainWeight = 1.0f;
  static constexpr float CrossWeight = 0.62f;
  static const std::array<std::vector<Engine::Vector2>, 18>& Cracks();

  // Lays the glass over a sprite image that has a sprite, or a texture image that has a texture;
  // nothing otherwise. Returns the glass or null.
  static CaptainShardGlass* AddTo(Engine::UI::Image* image);
  static CaptainShardGlass* AddTo(Engine::UI::RawImage* image);
  // The glass over an area's "Portrait" image, laid once however often a sheet asks; null
  // without that image or without its picture.
  static CaptainShardGlass* AddToPortraitOf(Engine::UI::RectTransform& area);
  // A child "ShardGlass" stretched over the graphic, covering it, not a touch target.
  static CaptainShardGlass& Attach(Engine::UI::Graphic& graphic);

  Engine::UI::Graphic* Portrait() const { return portrait.Get(); }
  void SetPortrait(Engine::UI::Graphic* value);

  // The part of the rectangle the portrait's picture shows: a preserve-aspect sprite image is
  // narrowed along one axis and placed by its pivot; anything else keeps the whole rectangle.
  static Engine::Rect Fit(Engine::Rect rect, const Engine::UI::Graphic* portrait);
  // Vertices of a full mesh: three per facet, four per line.
  static size_t VertexCount();
  // The line width factor: the fitted width over 180, kept within 0.65..1.8.
  static float ScaleFor(float width);
  // The whole mesh over an already fitted rectangle; empty under one unit either way.
  static void Build(Engine::UI::VertexHelper& vertices, Engine::Rect fitted);

  static Engine::Vector2 Point(Engine::Rect rect, Engine::Vector2 p);
  static Engine::Vector2 Clip(Engine::Rect rect, Engine::Vector2 p);
  static void Facet(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Vector2 a, Engine::Vector2 b,
                    Engine::Vector2 c, float lowAlpha, float highAlpha);
  static void Fracture(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Vector2 a, Engine::Vector2 b,
                       float scale, float weight, float glint);
  static void Line(Engine::UI::VertexHelper& vertices, Engine::Rect rect, Engine::Vector2 a, Engine::Vector2 b,
                   float width, Engine::Color color);

 protected:
  void Awake() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  Engine::Handle<Engine::UI::Graphic> portrait;
};

}  // namespace QuarnHalvane::UI
