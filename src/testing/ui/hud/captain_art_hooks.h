#pragma once

#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/captain_portrait_style.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/captain_shard_glass.h"

namespace QuarnHalvane::Testing {

// The captain art the game lends the HUD's captain lists (grey for not owned, glass over shards,
// no brand line), for a screen family whose tests cannot see the family that fills these hooks.
inline void FillCaptainArtHooks(UI::HudContext& context) {
  UI::HudHooks& hooks = context.Hooks();
  hooks.ApplyPortraitStyle = [](Engine::UI::Image& portrait, bool owned) {
    UI::CaptainPortraitStyle::Apply(portrait, owned);
  };
  hooks.AddShardGlass = [](Engine::UI::RectTransform& area) { UI::CaptainShardGlass::AddToPortraitOf(area); };
  hooks.HideBrand = [&context] { UI::CaptainSelectionCards207::HideBrand(context.Sheets().Content()); };
}

}  // namespace QuarnHalvane::Testing
