/*
 * Builds building heroes on a bare canvas and reads the result back from the object tree by name.
 * A small bench holds the HUD context and the canvas, and it asks for a kind that has no picture.
 * One test follows the badge's text through levels and languages, the other compares the two
 * sheets' names and badge placement.
 */
#include "ui/hud/widgets/building_hero_part.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/kit/resource_facility_stage.h"

namespace QuarnHalvane::UI {
namespace {

using Sheet = BuildingHeroPart::Sheet;

// A canvas to build heroes on, with the HUD's context.
struct HeroBench {
  // Members are initialised in the order they are declared: the context refers to `state`, so
  // `state` has to stand before it.
  Testing::FrameDriver frames;
  HudProcessState state;
  HudContext context{state};
  Engine::GameObject& canvas = *Engine::GameObject::Create("Hud");

  // Adds the canvas component on the first call and reuses it afterwards. Heroes from earlier
  // calls stay on the canvas, so a test should look things up through the returned card rather
  // than from the canvas.
  Engine::UI::RectTransform& Hero(Sheet sheet, int32_t level) {
    if (!canvas.GetComponent<Engine::UI::Canvas>()) canvas.AddComponent<Engine::UI::Canvas>();
    return BuildingHeroPart::Build(Engine::UI::RectTransform::Require(canvas), context, sheet, 160, {0, 1, 1, 1},
                                   "NoSuchKind", "ANA KOLONİ", level);
  }
};

std::string TextAt(const Engine::UI::RectTransform& hero, const char* path) {
  const Engine::GameObject* found = hero.GetGameObject().Find(path);
  const auto* text = found ? found->GetComponent<Engine::UI::Text>() : nullptr;
  return text ? text->GetText() : "<none>";
}

TEST(BuildingHeroPartTest, TheBadgeSaysNewBeforeTheFirstLevelAndTheLevelAfterInTheHudsLanguage) {
  HeroBench bench;
  struct Case {
    bool english;
    int32_t level;
    const char* shown;
  };
  for (const Case& c : {Case{false, 0, "YENİ TESİS"}, Case{true, 0, "NEW FACILITY"}, Case{false, 1, "SEVİYE 1"},
                        Case{true, 12, "LEVEL 12"}}) {
    // The language is read while the hero is built, so the flag has to be set before the call.
    bench.context.SetEnglishFlag(c.english);
    EXPECT_EQ(TextAt(bench.Hero(Sheet::Mine, c.level), "FacilityLevelBadge/Level"), c.shown) << c.level;
    // The function is also asked directly, which ties the badge on the card to the wording that
    // other callers get.
    EXPECT_EQ(BuildingHeroPart::LevelText(bench.context, c.level), c.shown);
  }
}

TEST(BuildingHeroPartTest, EachSheetNamesItsHeroAndAKindWithoutAPictureShowsTheStageAlone) {
  HeroBench bench;
  struct Case {
    Sheet sheet;
    const char* card;
    const char* art;
    // Right edge of the badge measured from the card's left, its offset plus its width: 10 + 115 =
    // 125 and 12 + 99 = 111. Swapped rows in the table of looks would show up here as well as in
    // the names.
    float badgeRight;
  };
  for (const Case& c : {Case{Sheet::Construction, "BuildingHero", "BuildingArt", 125},
                        Case{Sheet::Mine, "ResourceHero", "FacilityArt", 111}}) {
    Engine::UI::RectTransform& hero = bench.Hero(c.sheet, 3);
    Engine::GameObject& card = hero.GetGameObject();
    EXPECT_EQ(card.Name(), c.card);
    const Engine::GameObject* stage = card.FindChild("FacilityStage");
    // An ASSERT, because the next line dereferences the stage.
    ASSERT_NE(stage, nullptr) << c.card;
    EXPECT_NE(stage->GetComponent<ResourceFacilityStage>(), nullptr);
    // The picture is looked up under the sheet's own art name and must be absent, while the stage
    // above is present.
    EXPECT_EQ(card.FindChild(c.art), nullptr) << c.card;
    EXPECT_EQ(TextAt(hero, "Category"), "ANA KOLONİ");
    Engine::GameObject* badge = card.FindChild("FacilityLevelBadge");
    ASSERT_NE(badge, nullptr) << c.card;
    EXPECT_EQ(Engine::UI::RectTransform::Require(*badge).OffsetMax().x, c.badgeRight) << c.card;
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
