/*
 * Picks scenery pictures by wrapped index, repairs an unusable scale range and maps the layout
 * settings to JSON.
 */
#include "core/decoration_set.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

std::shared_ptr<const Engine::Sprite> DecorationSet::SpriteAt(int32_t index) const {
  if (sprites.empty()) return nullptr;
  // In 64 bits so that n + r cannot overflow for any count.
  const auto count = static_cast<int64_t>(sprites.size());
  // The remainder keeps the index's sign, so count is added before the second modulo. With 3
  // pictures, -4 gives -1, then (3 - 1) % 3 = 2, the last one.
  const int64_t remainder = static_cast<int64_t>(index) % count;
  return sprites[static_cast<size_t>((count + remainder) % count)];
}

void DecorationSet::ApplyAuthoringRules() {
  // The smallest scale is settled first because the largest is compared with the result: -2 to
  // 0.05 becomes 0.1 to 0.05, then 0.1 to 0.1.
  if (scaleRange.x <= 0.0f) scaleRange.x = 0.1f;
  if (scaleRange.y < scaleRange.x) scaleRange.y = scaleRange.x;
}

const Engine::Json::RecordFields<DecorationSet::ScaleRange>& JsonFields(Engine::Json::Tag<DecorationSet::ScaleRange>) {
  using R = DecorationSet::ScaleRange;
  static const auto fields = Engine::Json::RecordFields<R>().Field("x", &R::x).Field("y", &R::y);
  return fields;
}

const Engine::Json::RecordFields<DecorationSet>& JsonFields(Engine::Json::Tag<DecorationSet>) {
  using D = DecorationSet;
  // The name and the pictures have no key here, so reading these fields leaves both as they were.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("layFlat", &D::layFlat)
                                 .Field("density", &D::density)
                                 .Field("scaleRange", &D::scaleRange)
                                 .Field("positionJitter", &D::positionJitter)
                                 .Field("randomRotation", &D::randomRotation)
                                 .Field("maxRotationDegrees", &D::maxRotationDegrees)
                                 .Field("randomFlip", &D::randomFlip)
                                 .Field("tint", &D::tint);
  return fields;
}

}  // namespace QuarnHalvane::Core
