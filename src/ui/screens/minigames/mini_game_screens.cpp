/*
 * Registers one HUD feature, and its constructor wires the mini-games in by filling two poll hooks
 * and the chrome's open action. The open action builds the sheet's cards; a card's button closes
 * the sheet, starts a run on the current session and hands the player a callback that leads back
 * to OpenMiniGames. The hooks read the player's static state and capture nothing, while the open
 * action and the callbacks hold a pointer to this feature.
 */
#include "ui/screens/minigames/mini_game_screens.h"

#include <functional>
#include <string>

#include "core/save/mini_run.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/minigames/mini_game_player.h"

namespace QuarnHalvane::UI {
namespace {

constexpr float CardHeight = 112;

constexpr HudFeatureRow Rows[] = {
    {"MiniGameScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<MiniGameScreens>(hud.Context(), hud.Sheet(), hud.Chrome());
     }},
};

}  // namespace

MiniGameScreens::MiniGameScreens(HudContext& context, SheetWidgets& sheet, CommandChrome& chrome)
    : context(context), sheet(sheet) {
  context.HooksOf<PollHooks>().MiniGameRunning = [] { return MiniGamePlayer::IsRunning(); };
  context.HooksOf<PollHooks>().MiniGameActive = [] { return MiniGamePlayer::Active() != nullptr; };
  chrome.GetActions().OpenMiniGames = [this] { OpenMiniGames(); };
}

void MiniGameScreens::OpenMiniGames() {
  SheetScope* scope = context.Sheets().OpenSheet(SheetTitle);
  if (scope == nullptr || scope->Rows() == nullptr) return;
  struct Game {
    Core::MiniKind kind;
    const char* title;
  };
  for (const Game& game :
       {Game{Core::MiniKind::SealProtocol, "SEAL PROTOCOL"}, Game{Core::MiniKind::ShieldRicochet, "THE UNBROKEN"}}) {
    Engine::UI::Image* card = sheet.InfoCard(Core::MiniKindName(game.kind), CardHeight);
    if (card == nullptr) continue;
    Engine::UI::RectTransform& rows = *card->GetRectTransform();
    UiBuilder::VerticalGroup(card->GetGameObject(), 8, {12, 12, 10, 10});
    sheet.Section(&rows, game.title);
    HudContext* shared = &context;
    // A weak copy of the feature's life token goes into the callbacks. The player can call back
    // after this feature is destroyed, so the token is tested before OpenMiniGames touches any
    // member.
    const std::weak_ptr<const int> alive = life;
    const auto practice = [this, shared, alive, kind = game.kind] {
      Session::GameSession* session = shared->Session();
      // Active stays non-null while a result is on screen, so a tap then starts no second run.
      // Without a session the sheet stays open.
      if (session == nullptr || MiniGamePlayer::Active() != nullptr) return;
      shared->Sheets().CloseSheet();
      MiniGamePlayer::Launch(*session, kind, nullptr, [this, alive] {
        if (!alive.expired()) OpenMiniGames();
      });
    };
    sheet.ActionButton(PracticeId, context.L("Antrenman · Ödülsüz", "Practice · No rewards"), scope->Guard(practice),
                       &rows);
  }
}

std::span<const HudFeatureRow> MiniGameScreens::Rows() { return UI::Rows; }

}  // namespace QuarnHalvane::UI
