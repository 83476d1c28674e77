// The mail panel's redraw of a full mailbox, which it runs every half second while the list is
// shown: the launcher, the count line, the tabs, the order and all 200 rows. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/game_object.h"
#include "hud_over_session.h"
#include "mail/mail_rules.h"
#include "mail/mailbox_service.h"
#include "session/game_session.h"
#include "ui/screens/mail/mail_panel.h"

namespace {

namespace Core = QuarnHalvane::Core;

Core::MailMessageSaveData Battle(int64_t timestamp) {
  Core::MailMessageSaveData message;
  message.Kind = Core::MailKind::BattleReport;
  message.Timestamp = timestamp;
  message.Battle.emplace();
  message.Battle->CreatureLevel = 7;
  message.Battle->PlayerGroups = {{"Unit_Raider", 1, 12, 8, 3, 1}, {"Unit_Guardian", 2, 6, 5, 1, 0}};
  message.Battle->CreatureGroups = {{"Unit_Raider", 1, 10, 0, 2, 8}};
  message.Battle->RewardMetal = 1250;
  return message;
}

void BM_MailPanelRefreshOfAFullMailbox(benchmark::State& state) {
  QuarnHalvane::Bench::HudOverSession game("mail_panel_bench");
  QuarnHalvane::Mail::MailboxService* mail = game.session->Mail();
  for (int i = 0; i < QuarnHalvane::Mail::MailRules::MaxMessages; ++i) {
    const Core::MailMessageSaveData filed = mail->Add(Battle(1'767'000'000 + i * 60));
    if (i % 3 == 0) mail->MarkRead(filed.Id);
  }
  auto* panel = Engine::FindFirstObjectByType<QuarnHalvane::UI::MailPanel>();
  if (panel == nullptr) {
    state.SkipWithError("no mail panel");
    return;
  }
  panel->Open();
  game.frames.Step(0.05);
  for (auto _ : state) panel->Refresh();
  if (panel->Order().size() != static_cast<size_t>(QuarnHalvane::Mail::MailRules::MaxMessages))
    state.SkipWithError("the list does not show every message");
}
BENCHMARK(BM_MailPanelRefreshOfAFullMailbox)->Unit(benchmark::kMicrosecond);

}  // namespace
