// The personal copies of the server's stronghold and rally battles. Apply runs after every
// colony-link reply (goal: under 2 ms for 50 expeditions with 100 reports into a full mailbox);
// TryResolve projects the whole reply again each time and the mail panel repeats it every 0.5 s
// while a report is open (goal: under 500 µs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"
#include "frontier/frontier_layout.h"
#include "mail/mail_rules.h"
#include "mail/mailbox_service.h"
#include "mail/strategic_report_delivery_207.h"

namespace {

namespace Core = QuarnHalvane::Core;
namespace Combat = QuarnHalvane::Combat;
using QuarnHalvane::Mail::MailboxService;
using QuarnHalvane::Mail::StrategicReportDelivery207;

// Builds one Fixture of linked data and runs the delivery code against it: a colony state, a
// server reply with 100 battle reports and a saved mailbox. The same account name goes into the
// state, the reply and the calls, and starts the carrier ids. The Apply benchmark restores mailbox
// and state before every pass, while the TryResolve benchmark applies the reply once and then
// looks up one delivered report repeatedly.
constexpr const char* Account = "acc-bench";

Combat::CombatReportSide Side(std::string player) {
  Combat::CombatReportSide side;
  side.PlayerId = std::move(player);
  for (const char* unit : {"Unit_Raider", "Unit_Guardian", "Unit_Hauler"}) {
    Combat::CombatReportGroup group;
    group.UnitId = unit;
    group.Tier = 3;
    group.StartCount = 40;
    // The three outcomes must add up to StartCount: 31 + 6 + 3 = 40.
    group.Intact = 31;
    group.Damaged = 6;
    group.Permanent = 3;
    side.Groups.push_back(group);
  }
  return side;
}

struct Fixture {
  Core::ColonyLinkSave state = Core::ColonyLinkSave::New();
  Core::ColonyLinkReply reply;
  Core::MailboxSaveData mailbox;

  Fixture() {
    state.Account = Account;
    reply.Account = Account;
    // Later than the last battle's AvailableAt of 1'900'000'099, so every receipt is already
    // available at this time.
    reply.World.SettledAt = 2'000'000'000;
    const auto& sites = QuarnHalvane::Frontier::FrontierLayout::Shared().Sites();
    for (int e = 0; e < 50; ++e) {
      Core::ColonyExpedition expedition;
      expedition.Owner = Account;
      // Taken from the state, so that expedition and state agree on profile as well as account.
      expedition.Profile = state.Profile;
      expedition.Order.Id = "mission-" + std::to_string(e);
      expedition.Order.Operation = e % 2 == 0 ? "rally-open" : "sector-attack";
      // Wraps round when there are fewer than 50 sites; the list must not be empty, since the
      // remainder by zero is undefined.
      expedition.Order.Target = sites[static_cast<size_t>(e) % sites.size()].Id;
      expedition.Order.FluxCost = 25;
      // The carrier is optional and has to exist before its Id can be set.
      expedition.Carrier.emplace();
      // Gives "acc-bench:mission-0" for the first expedition. The first side of each of its
      // reports takes the same string as PlayerId, which ties the battle to this expedition.
      expedition.Carrier->Id = std::string(Account) + ":" + expedition.Order.Id;
      expedition.TargetX = 100 + e;
      expedition.TargetY = 200;
      for (int r = 0; r < 2; ++r) {
        Core::ColonyBattleReceipt receipt;
        receipt.Report.ReportId = "report-" + std::to_string(e) + "-" + std::to_string(r);
        // e * 2 + r runs from 0 to 99 without repeats, so no two reports share a time; expedition
        // 49's second report is the newest.
        receipt.Report.Timestamp = 1'900'000'000 + e * 2 + r;
        receipt.Report.Sides = {Side(*expedition.Carrier->Id), Side("holder")};
        receipt.Report.Reasons.resize(3);
        receipt.AvailableAt = receipt.Report.Timestamp;
        expedition.StrategicBattles.push_back(receipt);
      }
      reply.Expeditions.push_back(expedition);
    }
    // A full mailbox of older, read battle reports: each new report displaces one.
    MailboxService filled;
    const Combat::CombatReportSide mine = Side("player");
    Combat::CombatReport old;
    old.Sides = {mine, Side("creature")};
    for (int i = 0; i < QuarnHalvane::Mail::MailRules::MaxMessages; ++i) {
      // Files the same report each time with a later timestamp. The side pointer leads into old,
      // which must therefore outlive the loop and keep its Sides unchanged.
      const auto filed = filled.FileBattleReport(1'800'000'000 + i, nullptr, &old, &old.Sides[0], {}, nullptr, 5, true);
      filled.MarkRead(filed.Id);
    }
    mailbox = filled.Capture();
  }
};

void BM_StrategicReportApply(benchmark::State& bench) {
  const Fixture fixture;
  MailboxService mail;
  Core::ColonyLinkSave state;
  for (auto _ : bench) {
    // Restoring is kept out of the timing but has to happen every pass: otherwise later passes
    // would start with the 100 reports already recorded as applied.
    bench.PauseTiming();
    mail.LoadFrom(&fixture.mailbox);
    state = fixture.state;
    bench.ResumeTiming();
    benchmark::DoNotOptimize(StrategicReportDelivery207::Apply(&mail, &state, &fixture.reply, Account));
  }
  // 50 expeditions with two reports each; this checks the state left by the last pass.
  if (state.AppliedBattleReports->size() != 100) bench.SkipWithError("not every report was delivered");
}
BENCHMARK(BM_StrategicReportApply)->Unit(benchmark::kMicrosecond);

void BM_StrategicReportTryResolve(benchmark::State& bench) {
  const Fixture fixture;
  MailboxService mail;
  mail.LoadFrom(&fixture.mailbox);
  Core::ColonyLinkSave state = fixture.state;
  // Delivers the reports once, untimed, so that the newest message carries the source read below
  // and each lookup has something to find.
  StrategicReportDelivery207::Apply(&mail, &state, &fixture.reply, Account);
  // The last report: the furthest in both the reply and the mailbox.
  const Core::StrategicReportSource207 source = *mail.Latest()->StrategicSource207;
  for (auto _ : bench) {
    const auto resolved = StrategicReportDelivery207::TryResolve(&mail, &state, &fixture.reply, Account, &source);
    if (resolved.Message == nullptr) bench.SkipWithError("the report did not resolve");
    benchmark::DoNotOptimize(resolved);
  }
}
BENCHMARK(BM_StrategicReportTryResolve)->Unit(benchmark::kMicrosecond);

}  // namespace
