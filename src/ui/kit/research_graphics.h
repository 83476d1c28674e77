#pragma once

#include <array>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {
class RectTransform;
}

namespace QuarnHalvane::UI {

// The strokes the research graphics are drawn from: flat quads, no textures.
class ResearchLines {
 public:
  // A stroke from a to b, `width` across; nothing when the two points coincide.
  static void Line(Engine::UI::VertexHelper& vh, Engine::Vector2 a, Engine::Vector2 b, float width,
                   Engine::Color colour);
  // 64 strokes round the circle.
  static void Ring(Engine::UI::VertexHelper& vh, Engine::Vector2 c, float radius, float width, Engine::Color colour);
  // A clockwise arc from 12 o'clock over `portion` of the circle, in 80ths whose last stroke ends
  // exactly at the portion.
  static void Arc(Engine::UI::VertexHelper& vh, Engine::Vector2 c, float radius, float width, Engine::Color tint,
                  float portion);
  // The octagon cut from `r` with the corner cut k.
  static void Border(Engine::UI::VertexHelper& vh, Engine::Rect r, float k, float w, Engine::Color c);
};

// The hub's emblem: seven spokes to the branch points round an orb of rings and a six-pointed
// star; with orbOnly the orb alone, sized to the rectangle.
class ResearchConstellationGraphic final : public Engine::UI::Graphic {
 public:
  static constexpr int Branches = 7;
  static constexpr Engine::Color SpokeColour{0.22f, 0.49f, 0.7f, 0.4f};

  // Branch `index` as a fraction of the rectangle: 0 at the top, the others clockwise.
  static Engine::Vector2 BranchPoint(int index);
  static void Line(Engine::UI::VertexHelper& vh, Engine::Vector2 a, Engine::Vector2 b, float width,
                   Engine::Color colour) {
    ResearchLines::Line(vh, a, b, width, colour);
  }
  static void Ring(Engine::UI::VertexHelper& vh, Engine::Vector2 c, float radius, float width, Engine::Color colour) {
    ResearchLines::Ring(vh, c, radius, width, colour);
  }
  static void Draw(Engine::UI::VertexHelper& vh, Engine::Rect rect, bool orbOnly, Engine::Color tint);

  bool OrbOnly() const { return orbOnly; }
  void SetOrbOnly(bool value);

 protected:
  void Awake() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  bool orbOnly = false;
};

// Keeps the hub square and puts each branch node on the constellation's circle, a little over a
// quarter of the hub wide.
class ResearchHubLayout final : public Engine::UI::UIBehaviour {
 public:
  static constexpr float NodeShare = 0.265f;

  void SetNode(int branch, Engine::UI::RectTransform* node);
  // What the frame's layout step does; public so that a screen may settle the hub at once.
  void Place();
  float LastWidth() const { return lastWidth; }

 protected:
  void LateUpdate() override { Place(); }

 private:
  std::array<Engine::Handle<Engine::UI::RectTransform>, ResearchConstellationGraphic::Branches> nodes;
  float lastWidth = -1;
};

// A round branch node with its progress arc; touches count only inside the circle.
class ResearchCircleGraphic final : public Engine::UI::Graphic {
 public:
  static constexpr Engine::Color Centre{0.022f, 0.045f, 0.08f, 0.97f};
  static constexpr int RimSteps = 80;

  float Progress() const { return progress; }
  void SetProgress(float value);
  static void Draw(Engine::UI::VertexHelper& vh, Engine::Rect rect, float progress, Engine::Color tint);
  bool Raycast(Engine::Vector2 screenPoint) const override;

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  float progress = 0;
};

// The octagonal border of a tree node; nodes that can be acted on pulse, a running one carries a
// light along its top edge, a dormant one stays dim whatever else it is.
class ResearchNodeAccent final : public Engine::UI::Graphic {
 public:
  static constexpr float DormantAlpha = 0.24f;
  static constexpr float StillAlpha = 0.55f;

  struct State {
    bool milestone = false;
    bool capstone = false;
    bool available = false;
    bool active = false;
    bool dormant = false;
  };
  const State& Flags() const { return state; }
  void SetFlags(State value);
  // The border's alpha at an unscaled time.
  static float AlphaAt(const State& state, double time);
  static void Draw(Engine::UI::VertexHelper& vh, Engine::Rect rect, const State& state, Engine::Color tint,
                   double time);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  bool Animated() const { return state.active || state.available || state.capstone; }
  State state;
  double nextFrame = 0;
};

// The links of a branch tree: each leaves the bottom of its prerequisite's node, runs along the
// nearer side rail and enters the top of the node it unlocks; solid when met, dashed when not.
class ResearchLinksGraphic final : public Engine::UI::Graphic {
 public:
  static constexpr float MetAlpha = 0.7f;
  static constexpr float UnmetAlpha = 0.28f;

  struct Edge {
    Engine::Handle<Engine::UI::RectTransform> from;
    Engine::Handle<Engine::UI::RectTransform> to;
    bool met = false;
  };
  const std::vector<Edge>& Edges() const { return edges; }
  void SetEdges(std::vector<Edge> value);
  // The six points of a link from F to T with its rail at x.
  static std::array<Engine::Vector2, 6> Route(Engine::Vector2 f, Engine::Vector2 t, float rail);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  // Where the nodes stand now, to notice a move.
  std::vector<float> Placement() const;
  std::vector<Edge> edges;
  std::vector<float> placed;
};

}  // namespace QuarnHalvane::UI
