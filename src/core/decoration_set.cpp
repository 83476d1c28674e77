#include "core/decoration_set.h"

namespace QuarnHalvane::Core {

std::shared_ptr<const Engine::Sprite> DecorationSet::SpriteAt(int32_t index) const {
  if (sprites.empty()) return nullptr;
  // In 64 bits so that n + r cannot overflow for any count.
  const auto count = static_cast<int64_t>(sprites.size());
  const int64_t remainder = static_cast<int64_t>(index) % count;
  return sprites[static_cast<size_t>((count + remainder) % count)];
}

void DecorationSet::ApplyAuthoringRules() {
  if (scaleRange.x <= 0.0f) scaleRange.x = 0.1f;
  if (scaleRange.y < scaleRange.x) scaleRange.y = scaleRange.x;
}

}  // namespace QuarnHalvane::Core
