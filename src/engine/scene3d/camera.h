#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/math_types.h"
#include "engine/scene3d/space_math.h"

namespace Engine {

class RenderTexture;

// An orthographic camera. It looks along its object's forward direction from its object's
// position (SceneTransform); the view is 2 × OrthographicSize high and Aspect times that wide,
// drawn into the pixel rectangle of the screen (origin lower-left, y up). Without a pixel
// rectangle of its own it fills the screen (UI::Canvas::ScreenSize). A camera with a target
// texture draws into that picture instead, over the whole of it, and is never the main camera.
class Camera final : public Component {
 public:
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  bool Orthographic() const { return true; }
  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float value) { orthographicSize = value; }
  float NearClip() const { return nearClip; }
  float FarClip() const { return farClip; }
  void SetClipPlanes(float nearPlane, float farPlane) {
    nearClip = nearPlane;
    farClip = farPlane;
  }

  // Which render layers it draws: bit n for layer n (SceneRenderer::Layer); every layer at first.
  uint32_t CullingMask() const { return cullingMask; }
  void SetCullingMask(uint32_t value) { cullingMask = value; }
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

  // The picture it draws into; null: the screen.
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> value) { target = std::move(value); }
  // What a target texture is cleared to before the scene is drawn.
  Color BackgroundColor() const { return background; }
  void SetBackgroundColor(Color value) { background = value; }

  // The target's whole picture when it has one.
  Rect PixelRect() const;
  void SetPixelRect(Rect value) { pixelRect = value; }
  void UseFullScreen() { pixelRect.reset(); }
  // Width over height of the pixel rectangle (0 when it has no height), unless set: a picture
  // stretched over a view of another shape is drawn in the view's shape.
  float Aspect() const;
  void SetAspect(float value) { aspect = value; }
  void ResetAspect() { aspect.reset(); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 Forward() const { return Rotation().Forward(); }

  // The ray through a screen point, from the near plane along the view.
  Ray ScreenPointToRay(Vector2 screenPoint) const;
  // Screen pixels (x, y) of a scene point, and its depth along the view (z).
  Vector3 WorldToScreenPoint(Vector3 world) const;

  // The view as it stands now, to project many points without walking the object tree for
  // each: it does not follow later changes of the camera.
  struct Projection {
    Vector3 position;
    Quaternion inverseRotation;
    Rect pixels;
    float halfWidth = 0;
    float halfHeight = 0;
    Vector3 WorldToScreenPoint(Vector3 world) const;
  };
  Projection CurrentProjection() const;

  // The six planes that bound the view (left, right, bottom, top, near, far), their normals
  // pointing inwards; written into the caller's array so that a per-frame test allocates nothing.
  void FrustumPlanes(std::array<Plane, 6>& planes) const;

  // The first enabled camera without a target texture on an active object, or null.
  static Camera* Main();

 private:
  bool enabled = true;
  float orthographicSize = 5;
  float nearClip = 0.3f;
  float farClip = 1000;
  std::optional<Rect> pixelRect;
  std::optional<float> aspect;
  uint32_t cullingMask = 0xFFFFFFFFu;
  std::shared_ptr<RenderTexture> target;
  Color background = Color::Black();
};

}  // namespace Engine
