#pragma once
// Tree-building helpers shared by the UI benchmarks.

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace QuarnHalvane::Bench {

inline Engine::UI::RectTransform& AddRect(std::string name, Engine::UI::RectTransform& parent) {
  return Engine::UI::RectTransform::Require(*Engine::GameObject::Create(std::move(name), &parent.GetGameObject()));
}

// Stretches the rectangle over its parent, less `inset` (negative: smaller).
inline void Fill(Engine::UI::RectTransform& rect, Engine::Vector2 inset = {0, 0}) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta(inset);
}

// A root canvas scaled to the phone's 390 × 844 reference, half by width and half by height.
inline Engine::UI::RectTransform& AddPhoneCanvas(std::string name) {
  Engine::GameObject* root = Engine::GameObject::Create(std::move(name));
  root->AddComponent<Engine::UI::Canvas>();
  auto* scaler = root->AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({390, 844});
  scaler->SetMatchWidthOrHeight(0.5f);
  return *root->GetComponent<Engine::UI::RectTransform>();
}

}  // namespace QuarnHalvane::Bench
