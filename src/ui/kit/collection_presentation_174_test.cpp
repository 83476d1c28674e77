/*
 * Checks the collection look by building real controls on a test canvas and reading back their
 * offsets, colours, texts and components. Expected lengths are written for scale 1 or multiplied
 * by the scale that the canvas's reference width gives. The date tests pin TZ for their scope,
 * because the stamp depends on the zone of the process. Controls of several cases pile up on one
 * canvas, so checks start from the reference each builder returned and not from a search of the
 * whole tree.
 */
#include "ui/kit/collection_presentation_174.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/scoped_env.h"
#include "testing/ui_tree.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_button_visual.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::UI::RectTransform;
using P = CollectionPresentation174;

// A canvas whose scaler has the given reference width: the scale is width / 390.
struct ScaledCanvas {
  // The tree's 1080 by 1920 size plays no part in the expected scale; a width of 780 gives 780 /
  // 390 = 2.
  explicit ScaledCanvas(float width) : tree({1080, 1920}) {
    tree.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution({width, 844});
  }
  RectTransform& Root() { return tree.CanvasRect(); }
  // Owns the canvas that Root refers to, so controls built on it must not be used after this
  // struct is gone.
  Testing::UiTree tree;
};

// Compares with a tolerance, since offsets are products of floats.
void ExpectOffsets(const RectTransform& rect, Engine::Vector2 min, Engine::Vector2 max) {
  EXPECT_NEAR(rect.OffsetMin().x, min.x, 1e-4);
  EXPECT_NEAR(rect.OffsetMin().y, min.y, 1e-4);
  EXPECT_NEAR(rect.OffsetMax().x, max.x, 1e-4);
  EXPECT_NEAR(rect.OffsetMax().y, max.y, 1e-4);
}

// Looks at direct children alone and keeps their order, which lets the corner test match results
// to its table by index.
std::vector<GameObject*> Children(const GameObject& parent, std::string_view name) {
  std::vector<GameObject*> found;
  for (size_t i = 0; i < parent.ChildCount(); ++i)
    if (GameObject* child = parent.Child(i); child->Name() == name) found.push_back(child);
  return found;
}

// Runs the same builders at scale 1 and 3 and without a scaler. At 3 the tab font is 13 * 3 = 39
// and the row height 82 * 3 = 246.
TEST(CollectionPresentationTest, SizesFollowTheCanvasScale) {
  const struct {
    float width;
    float scale;
    int tabFont;
    float rowHeight;
    int titleFont;
  } cases[] = {
      {390, 1, 13, 82, 15},
      {1170, 3, 39, 246, 45},
      // A canvas without a scaler is at scale 1 too.
      {0, 1, 13, 82, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Testing::UiTree tree{{1080, 1920}};
    // A width of 0 stands for the canvas without a scaler, so no component is added.
    if (c.width > 0)
      tree.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>()->SetReferenceResolution({c.width, 844});
    RectTransform& root = tree.CanvasRect();
    EXPECT_FLOAT_EQ(P::Scale(root.GetGameObject()), c.scale);
    // A null action is part of the case: the tab has to be built without a listener.
    Engine::UI::Button& tab = P::Tab(root, "Tab", "Tümü", false, nullptr, false);
    auto* caption = tab.GetGameObject().FindChild("Caption")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(caption->FontSize(), c.tabFont);
    EXPECT_FALSE(caption->SupportRichText());
    EXPECT_EQ(caption->GetText(), "Tümü");
    P::MailRow row = P::Mail(root, "Row0", nullptr);
    // The fixed row height is read back as the preferred height of the layout element on the
    // button's object.
    auto* element = row.Button->GetGameObject().GetComponent<Engine::UI::LayoutElement>();
    EXPECT_FLOAT_EQ(element->PreferredHeight(), c.rowHeight);
    EXPECT_EQ(row.Title->FontSize(), c.titleFont);
    ExpectOffsets(*row.Title->GetRectTransform(), Engine::Vector2{68, -35} * c.scale,
                  Engine::Vector2{-12, -7} * c.scale);
    // The unread bar scales on both axes: at 3 it runs from 3 to 9 across and stops 36 short of
    // the top and bottom.
    ExpectOffsets(*row.Mark->GetRectTransform(), Engine::Vector2{1, 12} * c.scale, Engine::Vector2{3, -12} * c.scale);
  }
}

// 1.5, 2.5 and 3.5 are exact in binary, so these are true ties: 2.5 goes down to 2, while 1.5 and
// 3.5 go up. The last case is no tie: 2.7692 * 13 is just under 36.
TEST(CollectionPresentationTest, FontSizesRoundHalvesToEven) {
  EXPECT_EQ(P::FontSize(1.5f, 1), 2);
  EXPECT_EQ(P::FontSize(2.5f, 1), 2);
  EXPECT_EQ(P::FontSize(3.5f, 1), 4);
  EXPECT_EQ(P::FontSize(2.7692f, 13), 36);
}

// POSIX zone strings count hours west of Greenwich, so "<+03>-3" is three hours ahead of UTC and
// "<-05>5" five behind. 1767139200 is midnight UTC on 31.12.2025, which reads 03:00 in the first
// and 19:00 of the day before in the second.
TEST(CollectionPresentationTest, StampReadsTheLocalZoneAndTakesNegativeTimesAsZero) {
  const struct {
    const char* zone;
    int64_t timestamp;
    const char* expected;
  } cases[] = {
      {"UTC0", -5, "01.01.1970  00:00"},           {"UTC0", 0, "01.01.1970  00:00"},
      {"<+03>-3", -5, "01.01.1970  03:00"},        {"<+03>-3", 1767139200, "31.12.2025  03:00"},
      {"<-05>5", 1767139200, "30.12.2025  19:00"}, {"UTC0", 1767225599, "31.12.2025  23:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.timestamp));
    // Changes TZ between calls in one process, so the cases also show that a new zone is noticed
    // after an earlier one was read.
    Testing::ScopedEnv zone("TZ", c.zone);
    EXPECT_EQ(P::Stamp(c.timestamp), c.expected);
  }
}

TEST(CollectionPresentationTest, TilesMarkTheSelectionWithGoldCornersAndAThickerRule) {
  ScaledCanvas canvas(780);  // scale 2
  // Both tiles stay on the same canvas; the searches below start at the tile just built and so do
  // not meet the other one.
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    Engine::UI::Image& tile = P::Tile(canvas.Root(), "Tile", P::Cyan, selected);
    GameObject& object = tile.GetGameObject();
    const std::vector<GameObject*> corners = Children(object, "SelectedCorner");
    GameObject* rule = object.FindChild("AccentRule");
    ASSERT_NE(rule, nullptr);
    auto* ruleImage = rule->GetComponent<Engine::UI::Image>();
    EXPECT_EQ(ruleImage->GetColor(), selected ? P::Gold : P::Cyan);
    EXPECT_FALSE(ruleImage->RaycastTarget());
    // At scale 2 the rule starts 2 above the edge and ends at 6 when selected or 4 when not, so it
    // is 4 or 2 thick.
    ExpectOffsets(RectTransform::Require(*rule), {16, 2}, {-16, selected ? 6.f : 4.f});
    if (!selected) {
      EXPECT_TRUE(corners.empty());
      continue;
    }
    // An assertion that stops the test, because the loop below indexes four entries.
    ASSERT_EQ(corners.size(), 4u);
    // In the order in which Tile creates the marks. Each is 16 by 6 and lies inside the tile: the
    // one at {1, 0} runs from -16 to 0 across and from 0 to 6 up.
    const struct {
      Engine::Vector2 anchor, min, max;
    } expected[] = {
        {{0, 0}, {0, 0}, {16, 6}},
        {{0, 1}, {0, -6}, {16, 0}},
        {{1, 0}, {-16, 0}, {0, 6}},
        {{1, 1}, {-16, -6}, {0, 0}},
    };
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const RectTransform& rect = RectTransform::Require(*corners[i]);
      EXPECT_EQ(rect.AnchorMin(), expected[i].anchor);
      EXPECT_EQ(rect.AnchorMax(), expected[i].anchor);
      ExpectOffsets(rect, expected[i].min, expected[i].max);
      EXPECT_EQ(corners[i]->GetComponent<Engine::UI::Image>()->GetColor(), P::Gold);
    }
  }
}

TEST(CollectionPresentationTest, TabsColourTheSelectionAndCarryABadgeOnlyWhenAsked) {
  ScaledCanvas canvas(390);
  const struct {
    bool selected;
    bool badge;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << c.badge);
    // The listener holds a reference to this iteration's counter, so a tab may be raised only
    // before its iteration ends.
    int clicks = 0;
    Engine::UI::Button& tab = P::Tab(
        canvas.Root(), "MailTab:all", "All", c.selected, [&] { ++clicks; }, c.badge);
    GameObject& object = tab.GetGameObject();
    auto* caption = object.FindChild("Caption")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(caption->GetColor(), c.selected ? P::Gold : P::Muted);
    ExpectOffsets(*caption->GetRectTransform(), {3, 3}, {-3, -3});
    auto* rule = object.FindChild("AccentRule")->GetComponent<Engine::UI::Image>();
    // The rule always exists at the selected thickness; unselected it is fully transparent.
    ExpectOffsets(*rule->GetRectTransform(), {8, 1}, {-8, 3});
    EXPECT_EQ(rule->GetColor().a, c.selected ? 1.f : 0.f);
    auto* element = object.GetComponent<Engine::UI::LayoutElement>();
    EXPECT_EQ(element->FlexibleWidth(), 1);
    EXPECT_EQ(element->MinWidth(), 0);
    GameObject* dot = object.FindChild("UnreadDot");
    // Covers both directions: a missing dot when one was asked for, and a dot nobody asked for.
    ASSERT_EQ(dot != nullptr, c.badge);
    if (dot) ExpectOffsets(RectTransform::Require(*dot), {-9, -10}, {-3, -4});
    // The tinted surface replaces the button plate.
    auto* plate = object.GetComponent<QuarnButtonVisual>();
    // The plate is optional here; what matters is that none stays enabled.
    if (plate) {
      EXPECT_FALSE(plate->Enabled());
    }
    tab.OnClick().Raise();
    EXPECT_EQ(clicks, 1);
  }
}

TEST(CollectionPresentationTest, SurfaceTwiceReusesItsComponentAndChangesOnlyThePalette) {
  ScaledCanvas canvas(390);
  Engine::UI::Image& image = UiBuilder::Panel("Plate", canvas.Root(), {0.1f, 0.2f, 0.3f, 1});
  P::Surface(image, P::Gold, true);
  ASSERT_EQ(image.GetGameObject().GetComponents<LumoraSurface>().size(), 1u);
  // Read before the second call, which replaces the palette on the same component.
  const auto selected = image.GetGameObject().GetComponent<LumoraSurface>()->Gradient();
  P::Surface(image, P::Cyan, false);
  const auto surfaces = image.GetGameObject().GetComponents<LumoraSurface>();
  ASSERT_EQ(surfaces.size(), 1u);
  const auto unselected = surfaces[0]->Gradient();
  // low = lerp((0.025, 0.06, 0.105), accent, k), high = lerp((0.07, 0.15, 0.23), accent, m).
  EXPECT_NEAR(selected[0].r, 0.025f + (1 - 0.025f) * 0.16f, 1e-4);
  // Entry 0 is the low end and entry 1 the high end: here 0.15 + 0.62 * 0.22 = 0.2864.
  EXPECT_NEAR(selected[1].g, 0.15f + (0.77f - 0.15f) * 0.22f, 1e-4);
  EXPECT_NEAR(unselected[0].b, 0.105f + (0.94f - 0.105f) * 0.04f, 1e-4);
  EXPECT_NEAR(unselected[1].r, 0.07f + (0.36f - 0.07f) * 0.10f, 1e-4);
  // The tint lives in the surface, so the panel keeps the colour it was made with.
  EXPECT_EQ(image.GetColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(CollectionPresentationTest, MailRowSetShowsTheUnreadStateAndHidesAMissingIcon) {
  ScaledCanvas canvas(390);
  Testing::ScopedEnv zone("TZ", "UTC0");
  int opened = 0;
  P::MailRow row = P::Mail(canvas.Root(), "Row0", [&] { ++opened; });
  EXPECT_FALSE(row.Title->SupportRichText());
  EXPECT_EQ(row.State->Alignment(), Engine::UI::TextAnchor::MiddleRight);
  // The second case reuses the row from the first, so it shows that the highlight, the bar and the
  // icon are switched off again and not just left unset.
  const struct {
    bool highlight;
    bool icon;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highlight);
    // 86400 seconds are one day, so with the zone pinned to UTC the date is midnight on
    // 02.01.1970.
    row.Set("Başlık", "Önizleme", 86400, c.highlight ? "YENİ" : "Okundu", c.icon ? QuarnHudArt::Get("mail") : nullptr,
            c.highlight);
    EXPECT_EQ(row.Title->GetText(), "Başlık");
    EXPECT_EQ(row.Preview->GetText(), "Önizleme");
    EXPECT_EQ(row.Date->GetText(), "02.01.1970  00:00");
    EXPECT_EQ(row.State->GetColor(), c.highlight ? P::Gold : P::Muted);
    EXPECT_EQ(row.Mark->GetGameObject().ActiveSelf(), c.highlight);
    if (!c.icon) {
      EXPECT_FALSE(row.Icon->Enabled());
    }
    auto* surface = row.Button->GetGameObject().GetComponent<LumoraSurface>();
    ASSERT_NE(surface, nullptr);
    const Color accent = c.highlight ? P::Cyan : P::Muted;
    const float k = c.highlight ? 0.16f : 0.04f;
    // Highlighted, the low green is 0.06 + 0.76 * 0.16 = 0.1816; otherwise the muted accent gives
    // 0.06 + 0.69 * 0.04 = 0.0876.
    EXPECT_NEAR(surface->Gradient()[0].g, 0.06f + (accent.g - 0.06f) * k, 1e-4);
  }
  row.Button->OnClick().Raise();
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
