/*
 * Checks the mesh builders by calling their static functions on a bare VertexHelper and reading
 * back vertices, indices and colours. The fade and the chat feedback depend on frames, so their
 * tests build a UiTree and step it by chosen times. Mesh checks find a part by its vertex offset
 * and therefore rely on the order in which Draw appends its parts.
 */
#include "ui/kit/hall_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/chat_feedback.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(HallRecruitmentLightTest, GlowBeamsAndRingsTakeOnlyTheirOwnAlphas) {
  Engine::UI::VertexHelper vertices;
  const Rect rect{10, 20, 200, 100};
  // The tint's alpha of 0.3 is none of the drawing's own, so a vertex that took it would fail
  // below. The offset rectangle with unequal sides exposes a dropped origin or swapped axes.
  HallRecruitmentLight::Draw(vertices, rect, {0.2f, 0.6f, 1, 0.3f});
  const Engine::UI::UIMesh& mesh = vertices.Mesh();
  // 1 + 65 glow points, 7 beams and 3 × 64 strokes of four corners.
  ASSERT_EQ(mesh.vertices.size(), 66u + 7 * 4 + 3 * 64 * 4);
  // 64 fan triangles and two per quad: 64 + 14 + 384 = 462 triangles, or 1386 indices.
  ASSERT_EQ(mesh.indices.size(), (64u + 7 * 2 + 3 * 64 * 2) * 3);

  // The ring alphas come from float arithmetic, 0.42 − 0.1j, so they are matched within a
  // tolerance rather than exactly.
  const float alphas[] = {0.28f, 0, 0.14f, 0.42f, 0.32f, 0.22f};
  for (const Engine::UI::UIVertex& vertex : mesh.vertices) {
    EXPECT_TRUE(std::any_of(std::begin(alphas), std::end(alphas), [&](float alpha) {
      return std::abs(vertex.color.a - alpha) < 1e-6f;
    })) << vertex.color.a;
    EXPECT_EQ(vertex.color.r, 0.2f);
    EXPECT_EQ(vertex.color.b, 1);
  }
  // The glow: centre at (x + w/2, y + 0.45h); the rim on the ellipse of radii 0.63w, 0.49h.
  EXPECT_NEAR(mesh.vertices[0].position.x, 110, 1e-4);
  EXPECT_NEAR(mesh.vertices[0].position.y, 65, 1e-4);
  EXPECT_EQ(mesh.vertices[0].color.a, 0.28f);
  EXPECT_NEAR(mesh.vertices[1].position.x, 110 + 126, 1e-3);   // angle 0
  // Vertex 0 is the centre, so rim point 16, a quarter of the way round, is vertex 17.
  EXPECT_NEAR(mesh.vertices[17].position.y, 65 + 49, 1e-3);    // angle π/2
  EXPECT_NEAR(mesh.vertices[65].position.x, 110 + 126, 1e-3);  // the rim closes
  EXPECT_EQ(mesh.vertices[1].color.a, 0);
  EXPECT_EQ(mesh.indices[0], 0u);
  EXPECT_EQ(mesh.indices[1], 1u);
  EXPECT_EQ(mesh.indices[2], 2u);

  // The first beam at x + w/8: 0.036w wide at its foot, 0.0054w at its tip.
  const Engine::UI::UIVertex* beam = &mesh.vertices[66];
  // Half of 0.036 × 200 is 3.6, to either side of 10 + 200 / 8.
  EXPECT_NEAR(beam[0].position.x, 10 + 25 - 3.6f, 1e-3);
  EXPECT_NEAR(beam[1].position.x, 10 + 25 + 3.6f, 1e-3);
  EXPECT_NEAR(beam[0].position.y, 20 + 12, 1e-3);
  // Corner 2 is the right side of the tip: half of 0.0054 × 200 is 0.54.
  EXPECT_NEAR(beam[2].position.x, 10 + 25 + 0.54f, 1e-3);
  EXPECT_NEAR(beam[2].position.y, 20 + 85, 1e-3);
  EXPECT_EQ(beam[0].color.a, 0.14f);
  EXPECT_EQ(beam[2].color.a, 0);

  // The rings' strokes are 0.8 wide, in alphas 0.42, 0.32, 0.22.
  const size_t rings = 66 + 28;
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    // A ring takes 64 strokes of four vertices, so ring j starts 256j vertices after the glow's 66
    // and the beams' 28.
    const Engine::UI::UIVertex* stroke = &mesh.vertices[rings + j * 64 * 4];
    // Corners 0 and 1 lie on opposite sides of the stroke's start: their distance is its width,
    // and their midpoint, used below, is on the ellipse.
    EXPECT_NEAR(Distance(stroke[0].position, stroke[1].position), 0.8f, 1e-4);
    EXPECT_NEAR(stroke[0].color.a, 0.42f - 0.1f * j, 1e-6);
    // The first stroke starts at angle 0 of its ellipse.
    EXPECT_NEAR((stroke[0].position.x + stroke[1].position.x) / 2, 110 + 200 * (0.29f + 0.06f * j), 1e-3);
  }
}

TEST(HallRecruitmentLightTest, LineIsAQuadAcrossTheSegment) {
  Engine::UI::VertexHelper vertices;
  HallRecruitmentLight::Line(vertices, {0, 0}, {10, 0}, 4, {1, 1, 1, 1});
  const auto& v = vertices.Mesh().vertices;
  ASSERT_EQ(v.size(), 4u);
  // Direction (10, 0) and width 4 give the offset (0, 2), which the first and last corners
  // subtract and the middle two add.
  EXPECT_EQ(v[0].position, (Vector2{0, -2}));
  EXPECT_EQ(v[1].position, (Vector2{0, 2}));
  EXPECT_EQ(v[2].position, (Vector2{10, 2}));
  EXPECT_EQ(v[3].position, (Vector2{10, -2}));
  EXPECT_EQ(vertices.Mesh().indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(ChestGraphicTest, NineQuadsWithBandsAndLockInTheGraphicsColour) {
  Engine::UI::VertexHelper vertices;
  const Color colour{0.9f, 0.7f, 0.2f, 1};
  // Unequal sides tell x fractions from y fractions: the front's first corner, (0.12, 0.28), lands
  // at (12, 56).
  ChestGraphic::Draw(vertices, {0, 0, 100, 200}, colour);
  const Engine::UI::UIMesh& mesh = vertices.Mesh();
  ASSERT_EQ(mesh.vertices.size(), ChestGraphic::Shapes * 4u);
  ASSERT_EQ(mesh.indices.size(), ChestGraphic::Shapes * 6u);
  const struct {
    Vector2 first;
    Color colour;
  } shapes[] = {
      {{10, 34}, {0, 0, 0, 0.3f}},
      {{12, 56}, {0.14f, 0.24f, 0.33f, 1}},
      {{73, 34}, {0.07f, 0.14f, 0.20f, 1}},
      {{12, 152}, {0.39f, 0.53f, 0.64f, 1}},
      {{18, 56}, colour},
      {{62, 56}, colour},
      {{12, 108}, colour},
      {{37, 102}, colour},
      {{41, 102}, {1, 1, 1, 1}},
  };
  // The rows follow the drawing order. Position is checked at the first corner of a shape, colour
  // at all four.
  for (size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(mesh.vertices[i * 4].position.x, shapes[i].first.x, 1e-3);
    EXPECT_NEAR(mesh.vertices[i * 4].position.y, shapes[i].first.y, 1e-3);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(mesh.vertices[i * 4 + k].color, shapes[i].colour);
    // Indices count from the shape's own first vertex: shape 2 uses 8, 9, 10 and 8, 10, 11.
    const uint32_t base = static_cast<uint32_t>(i * 4);
    EXPECT_EQ(std::vector<uint32_t>(mesh.indices.begin() + i * 6, mesh.indices.begin() + i * 6 + 6),
              (std::vector<uint32_t>{base, base + 1, base + 2, base, base + 2, base + 3}));
  }
}

TEST(HallRewardRevealTest, FadesInAfterItsDelayOnUnscaledTimeThenStops) {
  // At scale 0 scaled time stands still, so a fade that used it would stay at alpha 0 and fail the
  // second pass.
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    Testing::UiTree tree;
    ASSERT_TRUE(tree.Frames().GetRuntime().Time().SetTimeScale(scale));
    Engine::GameObject& card = tree.Add("Card").GetGameObject();
    auto* reveal = card.AddComponent<HallRewardReveal>();
    // Setting the delay after the component is added still works, because Update reads it afresh
    // on every run.
    reveal->Delay = 0.07;
    auto* group = card.GetComponent<Engine::UI::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha(), 0);
    // The steps add up to 0.07, 0.19 and 0.31 s: the end of the delay, the middle of the 0.24 s
    // fade and its end.
    const struct {
      double step;
      float alpha;
      bool running;
    } frames[] = {{0.07, 0, true}, {0.12, 0.5f, true}, {0.12, 1, false}};
    for (const auto& frame : frames) {
      tree.Frames().Step(frame.step);
      EXPECT_NEAR(group->Alpha(), frame.alpha, 1e-4);
      EXPECT_EQ(reveal->Enabled(), frame.running);
    }
    // Showing the card again replays the fade.
    card.SetActive(false);
    // The finished fade has disabled itself, so it must be enabled again for the card's activation
    // to replay it.
    reveal->SetEnabled(true);
    card.SetActive(true);
    EXPECT_EQ(group->Alpha(), 0);
    // 0.07 of delay plus 0.12, half the fade, in one step: alpha depends on the elapsed time, not
    // on the number of frames.
    tree.Frames().Step(0.19);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4);
  }
}

TEST(HallRewardRevealTest, AlphaIsASmoothstepOverAQuarterSecond) {
  // 0.06 is a quarter of the fade: 0.25² × (3 − 0.5) = 0.15625. The last two cases lie outside it,
  // long after the end and 5 ms before the delay is over, and must clamp to 1 and 0.
  const struct {
    double elapsed, delay;
    float alpha;
  } cases[] = {{0, 0, 0}, {0.06, 0, 0.15625f}, {0.12, 0, 0.5f}, {0.24, 0, 1}, {5, 0, 1}, {0.1, 0.105, 0}};
  for (const auto& c : cases) EXPECT_NEAR(HallRewardReveal::AlphaAt(c.elapsed, c.delay), c.alpha, 1e-5) << c.elapsed;
}

TEST(ChatFeedbackTest, CopiesItsSourceEveryFrameAndClearsWithoutOne) {
  Testing::UiTree tree;
  auto* label = tree.Add("Error").GetGameObject().AddComponent<Engine::UI::Text>();
  label->SetText("old");
  // Counting the reads shows whether the source was asked, which the label's text alone cannot
  // tell.
  int reads = 0;
  std::string source = "Sohbet kapalı";
  auto* feedback = tree.Add("Feedback").GetGameObject().AddComponent<ChatFeedback>();
  feedback->Read = [&] {
    ++reads;
    return source;
  };
  // No label: the source is not even asked.
  tree.Frames().Step(0.05);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(label->GetText(), "old");
  feedback->Label = label;
  tree.Frames().Step(0.05);
  EXPECT_EQ(label->GetText(), "Sohbet kapalı");
  source = "Bağlantı yok";
  tree.Frames().Step(0.05);
  EXPECT_EQ(label->GetText(), "Bağlantı yok");
  // One read for each of the two frames that had a label.
  EXPECT_EQ(reads, 2);
  // With a label but no source, the old text must be cleared, not left standing.
  feedback->Read = nullptr;
  tree.Frames().Step(0.05);
  EXPECT_EQ(label->GetText(), "");
}

}  // namespace
}  // namespace QuarnHalvane::UI
