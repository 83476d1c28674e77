/*
 * Draws the head of a building's sheet as one card, in one of two looks kept in a table. The build
 * picks a look by sheet, makes the card as a row of the sheet, then adds the stage, the picture if
 * there is one, the category line and the level badge, and hands the card back so that the caller
 * can add more. The badge's wording comes from a separate function that needs the HUD context just
 * for the language.
 */
#include "ui/hud/widgets/building_hero_part.h"

#include <memory>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/resource_facility_stage.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// Where a sheet places the hero's pieces, and the names its tests and the driver find.
struct Look {
  // Object name of the card itself; `art` names the picture inside it.
  const char* card;
  const char* art;
  // Space left free between the card's edge and the stage, the same on the four sides.
  float stageInset;
  UiPlacement artPlacement;
  UiPlacement category;
  // A box at the card's lower-left corner, given as offset and size. The construction badge starts
  // at x 10 and is 115 wide, so it ends at 125; the mine's ends at 12 + 99 = 111.
  UiPlacement badge;
};

// By BuildingHeroPart::Sheet.
constexpr Look Looks[] = {
    {"BuildingHero", "BuildingArt", 8, UiPlacement::Fill({10, 8, 10, -10}), UiPlacement::Top({12, 0, 10, 8}, 18),
     UiPlacement::Box({0, 0}, {10, 10}, {115, 33})},
    {"ResourceHero", "FacilityArt", 10, UiPlacement::Fill({12, -20, 12, -24}), UiPlacement::Top({14, 0, 50, 10}, 17),
     UiPlacement::Box({0, 0}, {12, 12}, {99, 35})},
};

}  // namespace

RectTransform& BuildingHeroPart::Build(RectTransform& rows, const HudContext& context, Sheet sheet, float height,
                                       Engine::Color stage, std::string_view buildingId, const std::string& category,
                                       int32_t level) {
  // The enum's value is the index, so the table's rows must keep the order of Sheet: Construction
  // is 0, Mine is 1. A new sheet needs a row at the matching place.
  const Look& look = Looks[static_cast<int>(sheet)];
  Engine::UI::Image& card = UiBuilder::Panel(look.card, rows, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(card.GetGameObject(), height);
  // The stage's rings reach past the card; the card cuts them off.
  card.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
  RectTransform& hero = *card.GetRectTransform();

  // Created before the picture, the texts and the badge, so that these later siblings are drawn
  // over the stage.
  RectTransform& stageRect = UiBuilder::Create("FacilityStage", hero);
  UiBuilder::Stretch(stageRect, look.stageInset);
  auto* rings = stageRect.GetGameObject().AddComponent<ResourceFacilityStage>();
  rings->SetColor(stage);
  // The stage, the picture and the badge are decoration, so they let taps through to what lies
  // behind them.
  rings->SetRaycastTarget(false);

  // A kind without a picture gets no art object at all, not an empty image, so looking it up by
  // name finds nothing.
  if (std::shared_ptr<const Engine::Sprite> picture = HudReferenceArt::Building(buildingId)) {
    RectTransform& artRect = UiBuilder::Create(look.art, hero);
    look.artPlacement.ApplyTo(artRect);
    auto* art = artRect.GetGameObject().AddComponent<Engine::UI::Image>();
    art->SetSprite(std::move(picture));
    art->SetPreserveAspect(true);
    art->SetRaycastTarget(false);
  }

  Placed(HudWidgets::Label(hero, "Category", category, 10, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
         look.category);
  Engine::UI::Image& badge = UiBuilder::Panel("FacilityLevelBadge", hero, BadgeColour);
  look.badge.ApplyTo(*badge.GetRectTransform());
  badge.SetRaycastTarget(false);
  // The label is a child of the badge, not of the card, so its path is "FacilityLevelBadge/Level"
  // and it moves with the badge.
  Placed(HudWidgets::Label(*badge.GetRectTransform(), "Level", LevelText(context, level), 14, ColonyHudTables::Gold),
         TextAnchor::MiddleCenter, BadgeText);
  return hero;
}

std::string BuildingHeroPart::LevelText(const HudContext& context, int32_t level) {
  // Level 0 stands for a building not yet built. From 1 on the number is appended, so 12 reads
  // "SEVİYE 12" or "LEVEL 12".
  if (level == 0) return context.L("YENİ TESİS", "NEW FACILITY");
  return context.L("SEVİYE ", "LEVEL ") + std::to_string(level);
}

}  // namespace QuarnHalvane::UI
