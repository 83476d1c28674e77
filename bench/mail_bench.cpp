// Filing into a full mailbox: every battle, notice and reward goes through it, and a full
// mailbox is the common state of a long-played colony. Each filing appends, prunes the oldest
// message (the front of the list, the costliest place to remove) and raises Changed.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "combat/combat_report.h"
#include "core/debris_outcome.h"
#include "core/save/fleet_save_data.h"
#include "mail/mail_rules.h"
#include "mail/mailbox_service.h"

namespace {

using QuarnHalvane::Mail::MailboxService;
namespace Combat = QuarnHalvane::Combat;
namespace Core = QuarnHalvane::Core;

// A fleet battle of two sides with three groups each and two reasons.
Combat::CombatReport Battle() {
  Combat::CombatReport report;
  for (int side = 0; side < 2; ++side) {
    Combat::CombatReportSide lines;
    lines.PlayerId = side == 0 ? "player:local" : "creature";
    for (const char* unit : {"Unit_Raider", "Unit_Guardian", "Unit_Hauler"}) {
      Combat::CombatReportGroup group;
      group.UnitId = unit;
      group.Tier = 3;
      group.StartCount = 40;
      group.Intact = 31;
      group.Damaged = 6;
      group.Permanent = 3;
      lines.Groups.push_back(group);
    }
    report.Sides.push_back(lines);
  }
  report.Reasons.resize(2);
  return report;
}

void BM_MailFileIntoFullMailbox(benchmark::State& state) {
  const Combat::CombatReport report = Battle();
  const Core::FleetCargo cargo{1200, 800, 300, 0};
  MailboxService mailbox;
  int64_t at = 1'767'000'000;
  for (int i = 0; i < QuarnHalvane::Mail::MailRules::MaxMessages; ++i)
    mailbox.FileBattleReport(++at, nullptr, &report, &report.Sides[0], {}, &cargo, 5, true);
  mailbox.Changed().Subscribe([] {});
  for (auto _ : state) {
    benchmark::DoNotOptimize(mailbox.FileBattleReport(++at, nullptr, &report, &report.Sides[0],
                                                      Core::DebrisOutcome{10, 5, 0, false}, &cargo, 5, true));
  }
  if (mailbox.Count() != QuarnHalvane::Mail::MailRules::MaxMessages) state.SkipWithError("the mailbox is not full");
}
BENCHMARK(BM_MailFileIntoFullMailbox)->Unit(benchmark::kMicrosecond);

}  // namespace
