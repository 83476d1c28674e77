#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace Engine::UI {
namespace {

using QuarnHalvane::Testing::UiTree;

struct ScalerCase {
  Vector2 screen;
  float match;
  float scale;
  Vector2 canvasSize;
};

// Reference 390 × 844. Width ratio 1080 / 390 = 2.76923, height ratio 1920 / 844 = 2.27488; a
// match of 0.5 is their geometric mean, √(2.76923 × 2.27488) = 2.50991, the same for the
// landscape screen since its two ratios have the same product.
const ScalerCase kScalerCases[] = {
    {{1080, 1920}, 0.0f, 2.76923f, {390, 693.333f}},      {{1080, 1920}, 0.5f, 2.50991f, {430.294f, 764.966f}},
    {{1080, 1920}, 1.0f, 2.27488f, {474.75f, 844}},       {{1920, 1080}, 0.0f, 4.92308f, {390, 219.375f}},
    {{1920, 1080}, 0.5f, 2.50991f, {764.966f, 430.294f}}, {{1920, 1080}, 1.0f, 1.27962f, {1500.44f, 844}},
};

TEST(CanvasScalerTest, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
  UiTree ui;
  auto* scaler = ui.Canvas().GetGameObject().AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({390, 844});
  for (const ScalerCase& c : kScalerCases) {
    Canvas::SetScreenSize(c.screen);
    scaler->SetMatchWidthOrHeight(c.match);
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(ui.Canvas().ScaleFactor(), c.scale, 1e-4);
    // The root canvas covers the screen in canvas units.
    const Engine::Rect world = ui.CanvasRect().WorldRect();
    EXPECT_NEAR(world.x, 0, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    EXPECT_NEAR(world.width, c.canvasSize.x, 0.01);
    EXPECT_NEAR(world.height, c.canvasSize.y, 0.01);
  }
}

// The nearest scaler up the tree, as a search of every ancestor's components finds it.
TEST(CanvasScalerTest, TheNearestScalerUpTheTreeIsFoundThroughInactiveObjectsButNotPendingOnes) {
  UiTree ui;
  GameObject& root = ui.Canvas().GetGameObject();
  GameObject* middle = GameObject::Create("Middle", &root);
  GameObject* leaf = GameObject::Create("Leaf", GameObject::Create("Between", middle));
  EXPECT_EQ(CanvasScaler::InParent(*leaf), nullptr);

  auto* outer = root.AddComponent<CanvasScaler>();
  EXPECT_EQ(CanvasScaler::InParent(*leaf), outer);
  auto* inner = middle->AddComponent<CanvasScaler>();
  EXPECT_EQ(CanvasScaler::InParent(*leaf), inner);
  middle->SetActive(false);
  EXPECT_EQ(CanvasScaler::InParent(*leaf), inner) << "inactive objects count";
  Object::Destroy(inner);
  EXPECT_EQ(CanvasScaler::InParent(*leaf), outer) << "a scaler waiting to be destroyed does not";
  EXPECT_EQ(CanvasScaler::InParent(*leaf), leaf->GetComponentInParent<CanvasScaler>(true));
  Object::Destroy(middle);
  EXPECT_EQ(CanvasScaler::InParent(root), outer);
}

TEST(CanvasScalerTest, MatchIsClampedAndDegenerateSizesScaleByOne) {
  EXPECT_NEAR(CanvasScaler::ScaleFor({1080, 1920}, {390, 844}, 7.0f), 2.27488f, 1e-4) << "as match 1";
  EXPECT_NEAR(CanvasScaler::ScaleFor({1080, 1920}, {390, 844}, -1.0f), 2.76923f, 1e-4) << "as match 0";
  EXPECT_EQ(CanvasScaler::ScaleFor({0, 0}, {390, 844}, 0.5f), 1.0f) << "no screen yet";
  EXPECT_EQ(CanvasScaler::ScaleFor({1080, 1920}, {0, 844}, 0.5f), 1.0f);
}

TEST(CanvasTest, RootCanvasFollowsTheScreenAndItsScaleFactor) {
  UiTree ui({800, 600});
  EXPECT_FLOAT_EQ(ui.Canvas().ScaleFactor(), 1);
  EXPECT_EQ(ui.CanvasRect().WorldRect(), (Engine::Rect{0, 0, 800, 600}));

  Canvas::SetScreenSize({1600, 1200});
  EXPECT_EQ(ui.CanvasRect().WorldRect(), (Engine::Rect{0, 0, 1600, 1200}));
  ui.Canvas().SetScaleFactor(2);
  EXPECT_EQ(ui.CanvasRect().WorldRect(), (Engine::Rect{0, 0, 800, 600}));

  LogCapture log;
  ui.Canvas().SetScaleFactor(0);
  EXPECT_FLOAT_EQ(ui.Canvas().ScaleFactor(), 2) << "refused";
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Canvas]"), 1);

  // A scaler on the canvas wins over the set factor while it is enabled.
  auto* scaler = ui.Canvas().GetGameObject().AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({400, 300});
  EXPECT_FLOAT_EQ(ui.Canvas().ScaleFactor(), 4);
  EXPECT_EQ(ui.CanvasRect().WorldRect(), (Engine::Rect{0, 0, 400, 300}));
  scaler->SetEnabled(false);
  EXPECT_EQ(ui.CanvasRect().WorldRect(), (Engine::Rect{0, 0, 800, 600}));
}

TEST(CanvasTest, NestedCanvasesShareTheRootScaleAndMaySortOnTheirOwn) {
  UiTree ui({1080, 1920});
  ui.Canvas().SetSortingOrder(100);
  auto* scaler = ui.Canvas().GetGameObject().AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  RectTransform& sheet = ui.Add("Sheet");
  sheet.SetSizeDelta({300, 200});
  auto* nested = sheet.GetGameObject().AddComponent<Canvas>();
  RectTransform& overlay = ui.Add("Overlay", &sheet);
  auto* top = overlay.GetGameObject().AddComponent<Canvas>();

  EXPECT_TRUE(ui.Canvas().IsRootCanvas());
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(&nested->RootCanvas(), &ui.Canvas());
  EXPECT_EQ(top->ParentCanvas(), nested);
  EXPECT_EQ(Canvas::FindRootCanvas(overlay.GetGameObject()), &ui.Canvas());
  EXPECT_EQ(sheet.Rect().Size(), (Vector2{300, 200})) << "a nested canvas keeps its rectangle";

  EXPECT_EQ(nested->ResolvedSortingOrder(), 100) << "inherits without override";
  top->SetOverrideSorting(true);
  top->SetSortingOrder(nested->ResolvedSortingOrder() + 10);
  EXPECT_EQ(top->ResolvedSortingOrder(), 110);

  Canvas::SetScreenSize({540, 960});
  EXPECT_FLOAT_EQ(top->ScaleFactor(), 0.5f);

  // Moved out to the scene's roots, the nested canvas becomes a root and covers the screen.
  sheet.GetGameObject().SetParent(nullptr);
  EXPECT_TRUE(nested->IsRootCanvas());
  EXPECT_FLOAT_EQ(nested->ScaleFactor(), 1);
  EXPECT_EQ(sheet.WorldRect(), (Engine::Rect{0, 0, 540, 960}));
  EXPECT_EQ(nested->ResolvedSortingOrder(), 0);
}

TEST(CanvasTest, LiveCanvasesListFollowsEnabling) {
  UiTree ui;
  auto contains = [](const Canvas* canvas) {
    const auto& live = Canvas::LiveCanvases();
    return std::find(live.begin(), live.end(), canvas) != live.end();
  };
  EXPECT_TRUE(contains(&ui.Canvas()));
  ui.Canvas().GetGameObject().SetActive(false);
  EXPECT_FALSE(contains(&ui.Canvas()));
  ui.Canvas().GetGameObject().SetActive(true);
  EXPECT_TRUE(contains(&ui.Canvas()));
  Canvas* canvas = &ui.Canvas();
  Object::Destroy(&canvas->GetGameObject());
  ui.Frames().Step();
  EXPECT_FALSE(contains(canvas));
}

struct GroupSetting {
  float alpha;
  bool interactable;
  bool blocksRaycasts;
  bool ignoreParentGroups;
  bool enabled;
};

TEST(CanvasGroupTest, NestedGroupsMultiplyAlphaAndCombineFlags) {
  UiTree ui;
  // Root → Window → Panel → Row → Cell, a group on each of the first four.
  const GroupSetting settings[] = {
      {0.5f, true, true, false, true},    // Window
      {0.8f, false, true, false, true},   // Panel
      {0.1f, true, false, false, false},  // Row: disabled, so it counts for nothing
      {0.5f, true, true, true, true},     // Cell: ignores the groups above
  };
  RectTransform* parent = nullptr;
  std::vector<GameObject*> objects;
  for (const char* name : {"Window", "Panel", "Row", "Cell"}) {
    RectTransform& rect = ui.Add(name, parent);
    objects.push_back(&rect.GetGameObject());
    parent = &rect;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    auto* group = objects[i]->AddComponent<CanvasGroup>();
    group->SetAlpha(settings[i].alpha);
    group->SetInteractable(settings[i].interactable);
    group->SetBlocksRaycasts(settings[i].blocksRaycasts);
    group->SetIgnoreParentGroups(settings[i].ignoreParentGroups);
    group->SetEnabled(settings[i].enabled);
  }
  GameObject* leaf = &ui.Add("Leaf", parent).GetGameObject();

  struct Expected {
    GameObject* object;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
  };
  const Expected expected[] = {
      {&ui.Canvas().GetGameObject(), 1.0f, true, true},
      {objects[0], 0.5f, true, true},
      {objects[1], 0.4f, false, true},
      {objects[2], 0.4f, false, true},
      {objects[3], 0.5f, true, true},
      {leaf, 0.5f, true, true},
  };
  for (const Expected& e : expected) {
    const CanvasGroup::State state = CanvasGroup::Resolve(*e.object);
    EXPECT_NEAR(state.alpha, e.alpha, 1e-6) << e.object->Name();
    EXPECT_EQ(state.interactable, e.interactable) << e.object->Name();
    EXPECT_EQ(state.blocksRaycasts, e.blocksRaycasts) << e.object->Name();
  }

  objects[3]->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(false);
  const CanvasGroup::State joined = CanvasGroup::Resolve(*leaf);
  EXPECT_NEAR(joined.alpha, 0.2f, 1e-6);
  EXPECT_FALSE(joined.interactable);

  auto* group = objects[0]->GetComponent<CanvasGroup>();
  group->SetAlpha(1.5f);
  EXPECT_EQ(group->Alpha(), 1.0f);
  group->SetAlpha(-0.5f);
  EXPECT_EQ(group->Alpha(), 0.0f);
}

}  // namespace
}  // namespace Engine::UI
