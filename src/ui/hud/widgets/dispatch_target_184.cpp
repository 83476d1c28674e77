/*
 * Builds the header card that names a dispatch's target: a panel of fixed height with an optional
 * picture, a title that shrinks to fit and a line of coordinates.
 */
#include "ui/hud/widgets/dispatch_target_184.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

Engine::UI::Image& DispatchTarget184(RectTransform& rows, const std::string& title, const std::string& coordinates,
                                     std::shared_ptr<const Engine::Sprite> art) {
  Engine::UI::Image& card = UiBuilder::Panel("DispatchTarget184", rows, SheetWidgets::CardColour);
  UiBuilder::FixedHeight(card.GetGameObject(), DispatchTarget184Layout::Height);
  RectTransform& rect = *card.GetRectTransform();
  // Without a picture no "Art" object is made. The texts don't move into the free space, since
  // their left edge is fixed in the layout at 54.
  if (art) {
    RectTransform& artRect = UiBuilder::Create("Art", rect);
    DispatchTarget184Layout::Art.ApplyTo(artRect);
    auto* picture = artRect.GetGameObject().AddComponent<Engine::UI::Image>();
    picture->SetSprite(std::move(art));
    // Keeps a picture that isn't square from being stretched to the 42 by 42 place.
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
  }
  // The title's band starts at 0.42 × 48 = 20.16 above the card's foot and ends 4 below its top,
  // at 44.
  Engine::UI::Text& heading = Placed(HudWidgets::Label(rect, "Target", title, 16, ColonyHudTables::Gold),
                                     TextAnchor::MiddleLeft, DispatchTarget184Layout::Title);
  BestFit(heading, 11, 16);
  // The picture and both texts ignore taps, so they don't take a tap meant for the card or what
  // lies beneath.
  heading.SetRaycastTarget(false);
  Engine::UI::Text& where = Placed(HudWidgets::Label(rect, "Coordinates", coordinates, 11, ColonyHudTables::Muted),
                                   TextAnchor::MiddleLeft, DispatchTarget184Layout::Coordinates);
  where.SetRaycastTarget(false);
  return card;
}

}  // namespace QuarnHalvane::UI
