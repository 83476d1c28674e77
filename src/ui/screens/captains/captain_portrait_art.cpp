/*
 * Puts the captain art into three slots of the HubHooks table, so that captain lists can use it
 * without knowing this class. The drawing itself is left to the helpers in ui/kit.
 */
#include "ui/screens/captains/captain_portrait_art.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/captain_portrait_style.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/captain_shard_glass.h"

namespace QuarnHalvane::UI {

CaptainPortraitArt::CaptainPortraitArt(HudContext& context) : context(context) {
  HubHooks& hooks = context.HooksOf<HubHooks>();
  hooks.ApplyPortraitStyle = [](Engine::UI::Image& portrait, bool owned) { ApplyPortraitStyle(portrait, owned); };
  hooks.AddShardGlass = [](Engine::UI::RectTransform& area) { AddShardGlass(area); };
  // Captures this to reach the context, so the object must live as long as the hook can be called.
  hooks.HideBrand = [this] { HideBrand(); };
}

void CaptainPortraitArt::ApplyPortraitStyle(Engine::UI::Image& portrait, bool owned) {
  CaptainPortraitStyle::Apply(portrait, owned);
}

void CaptainPortraitArt::AddShardGlass(Engine::UI::RectTransform& area) { CaptainShardGlass::AddToPortraitOf(area); }

// The content is looked up at each call, so the sheet has to be open before this runs.
void CaptainPortraitArt::HideBrand() { CaptainSelectionCards207::HideBrand(context.Sheets().Content()); }

}  // namespace QuarnHalvane::UI
