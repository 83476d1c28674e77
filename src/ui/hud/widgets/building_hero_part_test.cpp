#include "ui/hud/widgets/building_hero_part.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/kit/resource_facility_stage.h"

namespace QuarnHalvane::UI {
namespace {

constexpr BuildingHeroPart::Look TestLook{"TestHero",
                                          "TestArt",
                                          8,
                                          UiPlacement::Fill(),
                                          UiPlacement::Top({12, 0, 10, 8}, 18),
                                          UiPlacement::Box({0, 0}, {10, 10}, {115, 33})};

class BuildingHeroPartTest : public ::testing::Test {
 protected:
  BuildingHeroPartTest() {
    Engine::Log::SetEchoToStderr(false);
    auto* object = Engine::GameObject::Create("Hud");
    object->AddComponent<Engine::UI::Canvas>();
    root = &Engine::UI::RectTransform::Require(*object);
  }

  std::string LevelShown(const Engine::UI::RectTransform& hero) const {
    const Engine::GameObject* level = hero.GetGameObject().Find("FacilityLevelBadge/Level");
    const auto* text = level ? level->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }

  Testing::FrameDriver frames;
  HudProcessState state;
  HudContext context{state};
  Engine::UI::RectTransform* root = nullptr;
};

TEST_F(BuildingHeroPartTest, TheBadgeSaysNewBeforeTheFirstLevelAndTheLevelAfterInTheHudsLanguage) {
  struct Case {
    bool english;
    int32_t level;
    const char* shown;
  };
  for (const Case& c : {Case{false, 0, "YENİ TESİS"}, Case{true, 0, "NEW FACILITY"}, Case{false, 1, "SEVİYE 1"},
                        Case{true, 12, "LEVEL 12"}}) {
    context.SetEnglishFlag(c.english);
    Engine::UI::RectTransform& hero =
        BuildingHeroPart::Build(*root, context, TestLook, 160, {0, 1, 1, 1}, "NoSuchKind", "KOLONİ", c.level);
    EXPECT_EQ(LevelShown(hero), c.shown) << c.level;
    EXPECT_EQ(BuildingHeroPart::LevelText(context, c.level), c.shown);
  }
}

TEST_F(BuildingHeroPartTest, AKindWithoutAPictureShowsTheStageAloneUnderItsCategoryAndBadge) {
  Engine::UI::RectTransform& hero =
      BuildingHeroPart::Build(*root, context, TestLook, 130, {0, 1, 1, 1}, "NoSuchKind", "ANA KOLONİ", 3);
  EXPECT_EQ(hero.GetGameObject().Name(), "TestHero");
  const Engine::GameObject* stage = hero.GetGameObject().FindChild("FacilityStage");
  ASSERT_NE(stage, nullptr);
  EXPECT_NE(stage->GetComponent<ResourceFacilityStage>(), nullptr);
  EXPECT_EQ(hero.GetGameObject().FindChild("TestArt"), nullptr);
  const Engine::GameObject* category = hero.GetGameObject().FindChild("Category");
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->GetComponent<Engine::UI::Text>()->GetText(), "ANA KOLONİ");
  Engine::GameObject* badge = hero.GetGameObject().FindChild("FacilityLevelBadge");
  ASSERT_NE(badge, nullptr);
  const auto& badgeRect = Engine::UI::RectTransform::Require(*badge);
  EXPECT_EQ(badgeRect.OffsetMin().x, 10);
  EXPECT_EQ(badgeRect.OffsetMax().x, 125);
  EXPECT_EQ(badgeRect.OffsetMax().y, 43);
}

}  // namespace
}  // namespace QuarnHalvane::UI
