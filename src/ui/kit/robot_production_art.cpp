/*
 * Looks up a tier's picture and draws it. The loaded pictures sit in one cache for all instances,
 * while each instance holds in shown the picture its mesh was built with. Update compares the two
 * and marks the vertices dirty on a difference; OnPopulateMesh then refreshes shown, which ends
 * the marking.
 */
#include "ui/kit/robot_production_art.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/render/sprite_mesh.h"
#include "ui/kit/fitted_illustration.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

std::array<std::shared_ptr<const Engine::Sprite>, RobotProductionArt::TierCount>& Illustrations() {
  static std::array<std::shared_ptr<const Engine::Sprite>, RobotProductionArt::TierCount> cache;
  return cache;
}

int Clamped(int value) { return std::clamp(value, 1, RobotProductionArt::TierCount); }

}  // namespace

std::shared_ptr<const Engine::Sprite> RobotProductionArt::Load(int value) {
  const int clamped = Clamped(value);
  auto& cached = Illustrations()[clamped - 1];
  // A failed load leaves the slot empty, so the next call tries again; tier 7 asks for t07 and
  // uses slot 6.
  if (!cached) cached = KitResources::Load(fmt::format("Robots128/t{:02}", clamped));
  return cached;
}

void RobotProductionArt::ClearCache() { Illustrations() = {}; }

void RobotProductionArt::SetTier(int value) {
  const int clamped = Clamped(value);
  // Compared after clamping, so going from 10 to 12 dirties nothing.
  if (clamped == tier) return;
  tier = clamped;
  SetAllDirty();
}

Engine::TextureId RobotProductionArt::MainTexture() const { return shown ? shown->texture : Engine::NoTexture; }

void RobotProductionArt::Awake() {
  Graphic::Awake();
  SetRaycastTarget(false);
}

void RobotProductionArt::Update() {
  Graphic::Update();
  if (Illustration() != shown) SetVerticesDirty();
}

void RobotProductionArt::OnPopulateMesh(Engine::UI::VertexHelper& vertices) {
  vertices.Clear();
  shown = Illustration();
  if (shown) DrawFittedIllustration(vertices, GetPixelAdjustedRect(), *shown, GetColor());
}

}  // namespace QuarnHalvane::UI
