#include "ui/hud/widgets/mission_clock_binding.h"

#include <utility>

#include "account/account_entry_gate.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/mission_clock_208.h"

namespace QuarnHalvane::UI {

MissionClock208* BindMissionClock208(HudContext& context, Engine::UI::Text& row, std::function<void()> paint,
                                     std::function<int64_t()> detailsRevision) {
  Engine::GameObject& holder = row.GetGameObject();
  auto* clock = holder.GetComponent<MissionClock208>();
  if (!clock) clock = holder.AddComponent<MissionClock208>();
  // The identity stands for the token by the client's credential generation, so no secret is kept.
  // Bound to the open sheet, so that a clock on a sheet the player left stops.
  const SheetScope* scope = context.Sheets().Scope();
  const ScreenIdentity identity = scope ? ScreenIdentity::Capture(context, *scope) : ScreenIdentity::Capture(context);
  const int64_t revision = detailsRevision ? detailsRevision() : 0;
  Engine::Handle<Engine::UI::Text> text(&row);
  HudContext* shared = &context;
  clock->Bind(
      [shared, identity, revision, text, detailsRevision = std::move(detailsRevision)] {
        return text.Get() != nullptr && identity.Current(*shared) &&
               (!detailsRevision || detailsRevision() == revision);
      },
      [paint = std::move(paint)] {
        if (Account::AccountEntryGate::Blocking() || !paint) return;
        paint();
      });
  return clock;
}

}  // namespace QuarnHalvane::UI
