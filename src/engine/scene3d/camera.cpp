/*
 * Derives an orthographic view from the object's transform, the pixel rectangle and the
 * orthographic size, and converts between screen pixels and scene space both ways. The pixel
 * rectangle feeds the aspect, and the two together feed the ray, the projection and the frustum
 * planes. Half the view's height is the orthographic size and half its width is that times the
 * aspect. Apart from a Projection the caller holds on to, each call works the view out anew.
 */
#include "engine/scene3d/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene3d/render_texture.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"

namespace Engine {

// A target texture wins over the camera's own rectangle, which wins over the full screen.
Rect Camera::PixelRect() const {
  if (target) return {0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())};
  if (pixelRect) return *pixelRect;
  const Vector2 screen = UI::Canvas::ScreenSize();
  return {0, 0, screen.x, screen.y};
}

float Camera::Aspect() const {
  // A set aspect that is zero, negative or not finite is ignored, and the rectangle's shape is
  // used.
  if (aspect && std::isfinite(*aspect) && *aspect > 0) return *aspect;
  const Rect rect = PixelRect();
  return rect.height > 0 ? rect.width / rect.height : 0.0f;
}

Vector3 Camera::Position() const { return SceneTransform::TransformPoint(&GetGameObject(), {}); }

Quaternion Camera::Rotation() const { return SceneTransform::RotationOf(&GetGameObject()); }

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
  const Rect rect = PixelRect();
  const float aspect = Aspect();
  // Maps the rectangle to -1..1 on each axis. In a 200 pixel wide rectangle at x = 0, pixel 150
  // gives u = 0.5; with size 5 and aspect 1 that is 2.5 units right of the centre. An empty
  // rectangle gives the centre.
  const float u = rect.width > 0 ? (screenPoint.x - rect.x) / rect.width * 2 - 1 : 0;
  const float v = rect.height > 0 ? (screenPoint.y - rect.y) / rect.height * 2 - 1 : 0;
  const Quaternion rotation = Rotation();
  // Orthographic rays are parallel, so the pixel shifts the origin and leaves the direction alone.
  const Vector3 origin = Position() + rotation.Right() * (u * orthographicSize * aspect) +
                         rotation.Up() * (v * orthographicSize) + rotation.Forward() * nearClip;
  return {origin, rotation.Forward()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return CurrentProjection().WorldToScreenPoint(world); }

Camera::Projection Camera::CurrentProjection() const {
  return {Position(), Rotation().Inverse(), PixelRect(), orthographicSize * Aspect(), orthographicSize};
}

Vector3 Camera::Projection::WorldToScreenPoint(Vector3 world) const {
  // In view space x and y are offsets from the view's centre, and z is the depth counted from the
  // camera's position, not from the near plane. With halfWidth 5 and 200 pixels, x = 3 lands at
  // (0.6 + 1) * 0.5 * 200 = 160.
  const Vector3 local = inverseRotation.Rotate(world - position);
  const float x = halfWidth > 0 ? pixels.x + (local.x / halfWidth + 1) * 0.5f * pixels.width : pixels.x;
  const float y = halfHeight > 0 ? pixels.y + (local.y / halfHeight + 1) * 0.5f * pixels.height : pixels.y;
  return {x, y, local.z};
}

void Camera::FrustumPlanes(std::array<Plane, 6>& planes) const {
  const Quaternion rotation = Rotation();
  const Vector3 position = Position();
  const Vector3 right = rotation.Right();
  const Vector3 up = rotation.Up();
  const Vector3 forward = rotation.Forward();
  const float halfWidth = orthographicSize * Aspect();
  // The stored distance is -n·p, so n·x + distance is positive on the inner side. From z = -10
  // looking along +z with near clip 0.3, the near plane passes z = -9.7 and its distance is 9.7.
  const auto through = [](Vector3 normal, Vector3 point) { return Plane{normal, -Space::Dot(normal, point)}; };
  planes[0] = through(right, position - right * halfWidth);
  planes[1] = through(-right, position + right * halfWidth);
  planes[2] = through(up, position - up * orthographicSize);
  planes[3] = through(-up, position + up * orthographicSize);
  planes[4] = through(forward, position + forward * nearClip);
  planes[5] = through(-forward, position + forward * farClip);
}

Camera* Camera::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  // Depth first over the scenes; a disabled camera is passed over for the next one.
  Camera* found = nullptr;
  for (Camera* camera : Runtime::Current().Scenes().FindObjectsByType<Camera>())
    if (camera->Enabled() && !camera->TargetTexture()) {
      found = camera;
      break;
    }
  return found;
}

}  // namespace Engine
