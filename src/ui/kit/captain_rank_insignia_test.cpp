#include "ui/kit/captain_rank_insignia.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;

constexpr Color Gold{0.88f, 0.74f, 0.43f, 1};
constexpr size_t PerChevron = 6 * 4;
constexpr size_t PerCrest = 4 * 7;

// Vertex colours as the toolkit stores them, rounded independently of the graphic's own rule.
Color Stored(Color c) {
  auto q = [](float v) {
    return static_cast<float>(std::nearbyint(std::fmin(1.0, std::fmax(0.0, v)) * 255.0)) / 255.0f;
  };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Engine::UI::UIMesh Built(Engine::Rect rect, int count, int filled, bool crest, Color color = Gold) {
  Engine::UI::VertexHelper vertices;
  CaptainRankInsignia::Build(vertices, rect, count, filled, crest, color);
  return vertices.Mesh();
}

// The first vertex of chevron i's left arm: its top colour is light, lit or not.
const Engine::UI::UIVertex& LeftArm(const Engine::UI::UIMesh& mesh, size_t i, bool crest) {
  return mesh.vertices[(crest ? PerCrest : 0) + i * PerChevron + 2 * 4];
}

TEST(CaptainRankInsigniaTest, CountIsClampedToOneToFiveAndEachChevronIsSixQuads) {
  const struct {
    int count;
    bool crest;
    size_t chevrons;
  } cases[] = {{0, false, 1}, {-4, false, 1}, {1, false, 1}, {3, true, 3}, {5, false, 5}, {9, false, 5}, {9, true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << (c.crest ? " with crest" : ""));
    const auto mesh = Built({0, 0, 60, 80}, c.count, 1, c.crest);
    const size_t vertices = (c.crest ? PerCrest : 0) + c.chevrons * PerChevron;
    ASSERT_EQ(mesh.vertices.size(), vertices);
    // Each quad two triangles; each crest layer a fan of five.
    EXPECT_EQ(mesh.indices.size(), (c.crest ? 4 * 5 * 3 : 0) + c.chevrons * 6 * 6);
    for (const auto& v : mesh.vertices) EXPECT_EQ(v.uv, (Engine::Vector2{0, 0}));
  }
}

TEST(CaptainRankInsigniaTest, FilledLightsChevronsFromTheTop) {
  const Color light = Stored(Color::Lerp(Gold, Color::White(), 0.62f));
  const Color unlitLight = Stored({0.45f, 0.54f, 0.59f, 1});
  const struct {
    int count, filled;
    int lit;
  } cases[] = {{5, 3, 3}, {5, 0, 0}, {5, -2, 0}, {3, 7, 3}, {5, 5, 5}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filled << " of " << c.count);
    const auto mesh = Built({0, 0, 60, 200}, c.count, c.filled, false);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(LeftArm(mesh, i, false).color, i < c.lit ? light : unlitLight) << "chevron " << i;
      // Chevron i sits one pitch under chevron i − 1.
      if (i > 0) {
        EXPECT_LT(LeftArm(mesh, i, false).position.y, LeftArm(mesh, i - 1, false).position.y);
      }
    }
  }
}

TEST(CaptainRankInsigniaTest, ANarrowRectKeepsThePitchOfTheWidthAndCentresTheColumn) {
  // 0.29 × 20 × 5 = 29 < 0.88 × 200: the pitch is 5.8 whatever the height.
  const Engine::Rect rect{10, 40, 20, 200};
  const auto mesh = Built(rect, 5, 5, false);
  const float span = 29, pitch = 5.8f;
  const float top = rect.y + rect.height / 2 + span / 2;
  for (size_t i = 0; i < 5; ++i) {
    const auto* arm = &LeftArm(mesh, i, false);
    EXPECT_NEAR(arm[1].position.y, top - static_cast<float>(i) * pitch, 1e-4) << "peak of chevron " << i;
    EXPECT_NEAR(arm[0].position.y, arm[1].position.y - 0.43f * pitch, 1e-4) << "wing of chevron " << i;
    EXPECT_NEAR(arm[1].position.y - arm[2].position.y, 0.3f * pitch, 1e-4) << "thickness of chevron " << i;
    EXPECT_NEAR(arm[0].position.x, rect.x + 0.05f * rect.width, 1e-4);
    EXPECT_NEAR(arm[1].position.x, rect.x + rect.width / 2, 1e-4);
    EXPECT_NEAR(arm[4 + 1].position.x, rect.x + 0.95f * rect.width, 1e-4);  // the right arm's tip
  }
  // A wide rect is bound by its height instead: five pitches make 0.88 h.
  const auto wide = Built({0, 0, 400, 50}, 5, 5, false);
  EXPECT_NEAR(LeftArm(wide, 0, false).position.y - LeftArm(wide, 4, false).position.y, 4 * 0.88f * 50 / 5, 1e-3);
}

TEST(CaptainRankInsigniaTest, TheCrestDrawsFourShieldLayersAndShrinksTheChevronsIntoIt) {
  const Engine::Rect rect{0, 0, 100, 100};
  const auto mesh = Built(rect, 2, 2, true);
  // The rim's first point: (−0.47, 0.37) of the full rect about its centre.
  EXPECT_NEAR(mesh.vertices[0].position.x, 50 - 47, 1e-4);
  EXPECT_NEAR(mesh.vertices[0].position.y, 50 + 37, 1e-4);
  // The field, the last layer, at 0.79 of the rect.
  EXPECT_NEAR(mesh.vertices[21].position.x, 50 - 0.47f * 79, 1e-3);
  // The rim shades from its low colour at the bottom point to its high colour at the top.
  EXPECT_EQ(mesh.vertices[5].color, Stored(Color::Lerp({0.02f, 0.035f, 0.05f, 1}, {0.18f, 0.23f, 0.28f, 1}, 0.01f)));
  // The body's top is the graphic's colour moved 32 % to white.
  EXPECT_EQ(mesh.vertices[14 + 1].color,
            Stored(Color::Lerp({0.20f, 0.12f, 0.045f, 1}, Color::Lerp(Gold, Color::White(), 0.32f), 0.98f)));
  // The chevrons span 90 % of the shrunk rect: x 16 + 0.05 × 68 to 16 + 0.95 × 68.
  EXPECT_NEAR(LeftArm(mesh, 0, true).position.x, 16 + 0.05f * 68, 1e-3);
  EXPECT_NEAR((&LeftArm(mesh, 0, true))[1].position.x, 50, 1e-3);
}

TEST(CaptainRankInsigniaTest, AnEmptyOrSubPixelRectDrawsNothing) {
  for (const Engine::Rect rect : {Engine::Rect{0, 0, 0, 0}, Engine::Rect{0, 0, 0.6f, 40}, Engine::Rect{0, 0, 40, 0.9f},
                                  Engine::Rect{5, 5, -10, 20}}) {
    SCOPED_TRACE(testing::Message() << rect.width << " × " << rect.height);
    EXPECT_TRUE(Built(rect, 5, 5, true).vertices.empty());
    EXPECT_TRUE(Built(rect, 5, 5, true).indices.empty());
  }
}

TEST(CaptainRankInsigniaTest, AHalfTransparentColourMakesEveryVertexEquallyTransparent) {
  const auto mesh = Built({0, 0, 60, 80}, 5, 2, true, {0.88f, 0.74f, 0.43f, 0.5f});
  ASSERT_FALSE(mesh.vertices.empty());
  // 0.5 × 255 = 127.5 is stored as 128, the even neighbour.
  for (const auto& v : mesh.vertices) EXPECT_FLOAT_EQ(v.color.a, 128.0f / 255.0f);
}

TEST(CaptainRankInsigniaTest, TheGraphicRebuildsItsMeshWhenItsFieldsChange) {
  Testing::UiTree ui{{200, 200}};
  auto* insignia = ui.AddSized("Rank", {39, 50}).GetGameObject().AddComponent<CaptainRankInsignia>();
  insignia->SetColor(Gold);
  EXPECT_EQ(insignia->Mesh().vertices.size(), PerChevron);
  insignia->SetCount(4);
  insignia->SetCrest(true);
  EXPECT_EQ(insignia->Mesh().vertices.size(), PerCrest + 4 * PerChevron);
  insignia->SetFilled(0);
  EXPECT_EQ(LeftArm(insignia->Mesh(), 0, true).color, Stored({0.45f, 0.54f, 0.59f, 1}));
}

}  // namespace
}  // namespace QuarnHalvane::UI
