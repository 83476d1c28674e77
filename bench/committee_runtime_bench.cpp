/*
 * Times how CommitteeRuntime serves its ledger when local play is closed and the data comes from a
 * server view. FiveWeeks replays play into a save, View wraps a copy of it, and ServerModeSession
 * hands that view to the runtime beside fixed answers for the rest of the interface. One benchmark
 * keeps the same view throughout, the other swaps views before each read. The session is declared
 * before the runtime that refers to it, so it outlives it.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "committee/committee_ledger.h"
#include "committee/committee_rules.h"
#include "committee/committee_runtime.h"
#include "committee/i_committee_session.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/committee_remote_view.h"
#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_progress_save.h"
#include "economy/items/crate_catalog_179.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"

namespace {

using namespace QuarnHalvane;
using Committee::CommitteeLedger;

// Days since 1 January 1970, a Monday; multiplied by 86,400 it gives the seconds at which that day
// starts.
constexpr int64_t Monday = 20731;
constexpr int64_t Weeks = 5;

// Opens and reads the file on each call and keeps nothing, so any caller inside a timed loop would
// pay for the disk as well.
std::string ShippedText() {
  std::ifstream file(Engine::Assets::BuildRoot() / Committee::CommitteeRules::ResourcePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Five weeks of play, as the server would send them.
Core::CommitteeSave FiveWeeks() {
  const auto read = Committee::CommitteeRules::ReadText(ShippedText());
  const auto rules = std::make_shared<const Committee::CommitteeRules>(*read.Rules);
  Core::CommitteeSave save;
  // The ledger works through a pointer to save, so its entries are in save when it is returned.
  // Unlike the ledger benchmark's five weeks, these include no production.
  CommitteeLedger ledger(
      &save, rules, [] { return 4'000; }, Monday * 86'400, nullptr, nullptr);
  for (int64_t day = Monday; day < Monday + Weeks * 7; ++day) {
    ledger.Ensure(day, 12, true, 9);
    const int64_t noon = day * 86'400 + 43'200;
    for (int q = 0; q < 8; ++q) ledger.Quest("daily-" + std::to_string(q), noon);
    // The day and the counter together make each hunt id distinct across the 35 days, from
    // hunt:20731:0 to hunt:20765:5.
    for (int f = 0; f < 6; ++f)
      ledger.Record("hunt:" + std::to_string(day) + ":" + std::to_string(f), "CreatureWin", noon, 1);
    ledger.Record("build:" + std::to_string(day), "BuildComplete", noon, 45);
  }
  return save;
}

// The session with local play closed and the server's view in hand: what the event screens read.
class ServerModeSession final : public Committee::ICommitteeSession {
 public:
  bool LocalPlay() const override { return false; }
  // The start of day 20731 + 35 - 2 = 20764, the Saturday of the last week, and the same day the
  // benchmarks below use as today.
  int64_t Now() const override { return (Monday + Weeks * 7 - 2) * 86'400; }
  int32_t CommandCentreLevel() const override { return 12; }
  bool PrologueActive() const override { return false; }
  std::optional<std::string> RulesText() const override { return ShippedText(); }
  // This and the journal are references into the session's own quests member, so what the runtime
  // writes there lasts as long as the session.
  Core::QuestCommitteeSave& CommitteeRecord() override { return quests.Committee; }
  Core::QuestJournal& Journal() override { return quests.Journal; }
  std::vector<int64_t> QuestDays() const override { return {}; }
  std::vector<std::string> CompleteDailyRows(int64_t) const override { return {}; }
  std::optional<int32_t> QuestDayCommandLevel(int64_t) const override { return std::nullopt; }
  const Core::CrateCatalogState179* CrateCatalog() const override { return &catalogue; }
  int32_t ResearchLevel(const std::string&) const override { return 0; }
  // Both callbacks are dropped, so no special currency can be read or spent through this session.
  void SetSpecialCurrency(std::function<int64_t(const std::string&)>,
                          std::function<bool(const std::string&, int64_t)>) override {}
  std::vector<std::pair<std::string, double>> RunningJobs() const override { return {}; }
  void GrantVelix(int64_t) override {}
  Core::CaptainRosterSaveData* Roster() override { return &roster; }
  void AddShards(const std::string&, int32_t) override {}
  void FileCommitteeReward(int64_t, std::string) override {}
  bool AddPackResources(const std::map<std::string, int64_t>&) override { return false; }
  void SaveNow() override {}
  // Returns the pointer as it stands at the moment of the call, so assigning the public view
  // member is how a benchmark delivers a new view. It is null until one does.
  std::shared_ptr<const Core::CommitteeRemoteView> ServerCommittee() const override { return view; }
  bool ServerOwnsEconomy() const override { return false; }
  bool SessionReady() const override { return true; }
  bool ClientConfigured() const override { return true; }
  bool ClientBusy() const override { return false; }
  bool CanUploadWorld() const override { return false; }
  // The co_return makes this a coroutine that ends without doing anything, which gives the caller
  // a valid Routine to hold.
  Engine::Routine UploadWorld() override { co_return; }
  void StartRoutine(Engine::Routine) override {}

  Core::QuestProgressSave quests;
  Core::CrateCatalogState179 catalogue = Economy::CrateCatalog179::CreateDefault();
  Core::CaptainRosterSaveData roster;
  std::shared_ptr<const Core::CommitteeRemoteView> view;
};

// Copies the ledger into a new object on every call, so two calls with the same save give equal
// contents at different addresses.
std::shared_ptr<const Core::CommitteeRemoteView> View(const Core::CommitteeSave& ledger) {
  Core::CommitteeRemoteView view;
  view.Ledger = ledger;
  return std::make_shared<const Core::CommitteeRemoteView>(std::move(view));
}

// The screens and the medal balance read the shown ledger four times a second: while the view
// stays, every read is the kept copy. Goal: under 1 µs.
void BM_ServerLedgerRead(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  ServerModeSession session;
  // Set before the loop and never replaced, so the view's pointer is the same for every read.
  session.view = View(FiveWeeks());
  Committee::CommitteeRuntime runtime(session);
  const int64_t today = Monday + Weeks * 7 - 2;
  for (auto _ : state) {
    CommitteeLedger& ledger = runtime.Ledger();
    // Reads a single field, which leaves nearly all the measured time to runtime.Ledger() itself.
    benchmark::DoNotOptimize(ledger.State().Medals);
    benchmark::DoNotOptimize(today);
  }
}
BENCHMARK(BM_ServerLedgerRead);

// The first read after a new view moves the ledger onto it: two views taking turns make every read a
// first one. Goal: within BM_ServerCopyViewWithCatalogue of the ledger's benchmark.
void BM_ServerLedgerFirstReadPerView(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  ServerModeSession session;
  const Core::CommitteeSave weeks = FiveWeeks();
  // Both views hold the same five weeks, so each turn has equal work and only the object changes.
  // The array keeps both alive, so no view is freed inside the loop and no address is reused.
  const std::shared_ptr<const Core::CommitteeRemoteView> views[] = {View(weeks), View(weeks)};
  Committee::CommitteeRuntime runtime(session);
  const int64_t today = Monday + Weeks * 7 - 2;
  int turn = 0;
  for (auto _ : state) {
    // turn goes 1, 0, 1, 0, so the first iteration takes views[1] and no two in a row take the
    // same view.
    session.view = views[turn ^= 1];
    const CommitteeLedger& ledger = runtime.Ledger();
    // The same three reads as in the ledger's own benchmark, which keeps the two timings
    // comparable.
    benchmark::DoNotOptimize(ledger.Points(today));
    benchmark::DoNotOptimize(ledger.WeeklyPoints(today));
    benchmark::DoNotOptimize(ledger.ContractComplete(today));
  }
}
BENCHMARK(BM_ServerLedgerFirstReadPerView);

}  // namespace
