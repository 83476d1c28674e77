/*
 * Keeps a scored ledger for the weekly event and moves its results into the rest of the save.
 * Colony handlers pass Scoring, make sure the day's record exists through Ensure, then hand facts
 * to the local ledger; claims go on to Deliver, which pays the goods out through the session.
 * Ledger picks the copy that reads should see, local or server, while changes to scores, rewards,
 * packs and purchases go to the local one. With local play closed, PublishJobs instead starts one
 * delayed upload at a time, guarded by a flag shared with the running routine.
 */
#include "committee/committee_runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "committee/i_committee_session.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/committee_remote_view.h"
#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_progress_save.h"
#include "economy/items/resource_pack_opening.h"
#include "engine/core/routine.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Committee {

namespace {

constexpr std::string_view LogContext = "CommitteeRuntime";
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr std::string_view OverflowItem = "Overflow";
// The price before research is applied; BuyChecks passes it through the same Price call as the
// listed items.
constexpr int32_t OverflowPrice = 200;
// The accepted choices for a typed speed-up, matched exactly, so "general" in lower case is
// refused. "General" is among them and goes to the untyped stock.
constexpr std::array<std::string_view, 5> SpeedupKinds = {"General", "Construction", "Research", "Production",
                                                          "Repair"};
constexpr std::array<std::string_view, 3> ShardCaptains = {"CAP_P01", "CAP_P02", "CAP_P03"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// A 32-bit stock that saturates rather than wrapping, with one warning when it does.
void AddSaturating(int32_t& stock, int64_t amount, std::string_view what) {
  // Added in 64 bits so that the sum itself cannot wrap: a stock of 2,147,483,646 plus 3 gives
  // 2,147,483,649, which is then cut to 2,147,483,647.
  const int64_t sum = static_cast<int64_t>(stock) + amount;
  if (sum > Int32Max) {
    stock = Int32Max;
    Engine::Log::Warning(fmt::format("The {0} stock is full at {1}; the rest of the delivery is lost.", what, Int32Max),
                         LogContext);
    return;
  }
  stock = static_cast<int32_t>(sum);
}

// The receipt key of a quest row that was complete before the event's record began, for example
// "baseline-quest:20731:daily:2". SetBaseline writes it and ObserveQuests looks it up, so both
// must build it here.
std::string Baseline(int64_t day, const std::string& row) {
  return "baseline-quest:" + std::to_string(day) + ":" + row;
}

// Clears the queued flag when the routine's frame goes, also for a routine destroyed before it
// ever ran; it is a parameter so that it lives in the frame from the start.
class QueuedFlag {
 public:
  explicit QueuedFlag(std::shared_ptr<bool> flag) : flag(std::move(flag)) {}
  QueuedFlag(QueuedFlag&& other) noexcept : flag(std::move(other.flag)) {}
  QueuedFlag(const QueuedFlag&) = delete;
  QueuedFlag& operator=(const QueuedFlag&) = delete;
  QueuedFlag& operator=(QueuedFlag&&) = delete;
  ~QueuedFlag() {
    // Moving the flag into the coroutine's frame leaves the source empty, and that source must not
    // clear a flag the frame still holds.
    if (flag) *flag = false;
  }

 private:
  std::shared_ptr<bool> flag;
};

// Waits one frame, then up to 30 times 0.2 seconds while the client is busy, so about six seconds
// at the longest. The frame's wait lets several job changes in one frame share a single upload.
Engine::Routine Checkpoint(ICommitteeSession& session, [[maybe_unused]] QueuedFlag queued) {
  co_await Engine::NextFrame();
  for (int32_t wait = 0; wait < CommitteeRuntime::CheckpointWaits && session.ClientBusy(); ++wait)
    co_await Engine::WaitRealSeconds(CommitteeRuntime::CheckpointWaitSeconds);
  // The waits may have outlasted the state PublishJobs checked, so the conditions are read afresh,
  // along with a client that is still busy after the last wait.
  if (!session.SessionReady() || session.ServerOwnsEconomy() || !session.CanUploadWorld() || session.ClientBusy())
    co_return;
  try {
    // The routine stays alive until the upload ends, and the queued flag with it, so no second
    // checkpoint starts during an upload.
    co_await session.UploadWorld();
  } catch (const std::exception& error) {
    Engine::Log::Warning(fmt::format("The job checkpoint upload failed: {0}", error.what()), LogContext);
  }
}

}  // namespace

CommitteeRuntime::CommitteeRuntime(ICommitteeSession& session) : session(session) {
  // The rules come first because the ledger below is built with them.
  LoadRules();
  Core::QuestCommitteeSave& record = session.CommitteeRecord();
  if (!record.Ledger) record.Ledger.emplace();
  // Read before the ledger gets the record, so that a start time set during its construction
  // cannot make a new record look like an old one.
  const bool isNew = record.Ledger->StartedAt == 0;

  // Held by shared pointer so that copies of the roll advance one generator; a generator captured
  // by value would repeat the same numbers in each copy.
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  CommitteeLedger::Roll roll = [engine] { return std::uniform_int_distribution<int32_t>(0, 9'999)(*engine); };
  CommitteeResearch::LevelReader reader = [&session](const std::string& id) { return session.ResearchLevel(id); };
  try {
    localLedger =
        std::make_unique<CommitteeLedger>(&*record.Ledger, rules, roll, session.Now(), reader, session.CrateCatalog());
  } catch (const std::exception& error) {
    Engine::Log::Warning(
        fmt::format("The crate catalogue was refused; the built-in one prices the event: {0}", error.what()),
        LogContext);
    // A null catalogue selects the built-in one, so a refused catalogue changes the prices but
    // does not stop the event.
    localLedger = std::make_unique<CommitteeLedger>(&*record.Ledger, rules, roll, session.Now(), reader, nullptr);
  }

  session.SetSpecialCurrency(
      [this](const std::string& currency) -> int64_t {
        // Read through the const State, because with the server's ledger shown the non-const one
        // would make a private copy of the record.
        return currency == MedalCurrency ? std::as_const(Ledger()).State().Medals : 0;
      },
      [this](const std::string& currency, int64_t cost) {
        // Without local play the medals on show may be the server's, so the spend is refused
        // before the ledger is touched. A negative cost would add medals; a cost of zero passes
        // when play is local.
        if (!Available() || currency != MedalCurrency || cost < 0) return false;
        Core::CommitteeSave& state = Ledger().State();
        if (state.Medals < cost) return false;
        state.Medals -= cost;
        return true;
      });

  // Has to follow the ledger's construction, since the baseline is written through it.
  if (isNew) SetBaseline();
}

CommitteeRuntime::~CommitteeRuntime() = default;

// Leaves a rules object in place on both paths, as the ledgers are handed that pointer either way.
// After a refusal it is an empty one, and rulesLoaded stays false, which keeps Scoring closed.
void CommitteeRuntime::LoadRules() {
  const std::optional<std::string> text = session.RulesText();
  CommitteeRulesRead read = text ? CommitteeRules::ReadText(*text)
                                 : CommitteeRulesRead{std::nullopt, "[CommitteeRules] the rules text is missing"};
  if (read.Rules) {
    rules = std::make_shared<const CommitteeRules>(std::move(*read.Rules));
    rulesLoaded = true;
    return;
  }
  Engine::Log::Warning(fmt::format("The committee event runs without local rules: {0}", read.Refusal), LogContext);
  rules = std::make_shared<const CommitteeRules>();
}

// Leaves a receipt for each daily row already complete when the record is new. Without them
// ObserveQuests would score quests finished before the event began.
void CommitteeRuntime::SetBaseline() {
  Core::CommitteeSave& state = localLedger->State();
  for (int64_t day : session.QuestDays())
    for (const std::string& row : session.CompleteDailyRows(day)) state.Receipts.Insert(Baseline(day, row));
}

bool CommitteeRuntime::Available() const { return session.LocalPlay(); }

bool CommitteeRuntime::Unlocked() const {
  return session.CommandCentreLevel() >= UnlockLevel && !session.PrologueActive();
}

CommitteeLedger& CommitteeRuntime::Ledger() {
  // The order decides what is shown: local play wins even when a server view is present, and a
  // view without a ledger falls back to the device's.
  if (Available()) return *localLedger;
  std::shared_ptr<const Core::CommitteeRemoteView> view = session.ServerCommittee();
  if (!view || !view->Ledger) return *localLedger;
  const Core::CrateCatalogState179* catalogue = session.CrateCatalog();
  // No catalogue counts as revision 0, so one that appears later with another revision forces a
  // rebuild.
  const int64_t revision = catalogue != nullptr ? catalogue->Revision : 0;
  // Callers may ask many times a frame, so an unchanged view and revision return the ledger
  // already built, together with changes made to its own copy. The view is compared by pointer,
  // not by content.
  if (serverLedger && view == serverView && revision == serverCatalogueRevision) return *serverLedger;

  // Over the view's own record (held with the view); a change makes the ledger's copy.
  const std::shared_ptr<const Core::CommitteeSave> record(view, &*view->Ledger);
  if (serverLedger && revision == serverCatalogueRevision) {
    // The same catalogue revision: its checked copy stays, only the record moves.
    serverLedger->SetRecord(record, session.Now());
    serverView = std::move(view);
    return *serverLedger;
  }
  serverLedger.reset();
  // The server's copy rolls nothing by chance: it gets the fixed top value of the local 0 to 9,999
  // range.
  CommitteeLedger::Roll roll = [] { return 9'999; };
  CommitteeResearch::LevelReader reader = [this](const std::string& id) { return session.ResearchLevel(id); };
  try {
    serverLedger = std::make_unique<CommitteeLedger>(record, rules, roll, session.Now(), reader, catalogue);
  } catch (const std::exception&) {
    // The refusal was logged with the local ledger's or the catalogue's own warning.
    serverLedger = std::make_unique<CommitteeLedger>(record, rules, roll, session.Now(), reader, nullptr);
  }
  serverView = std::move(view);
  // Stored even when the catalogue was refused, so the same revision is not tried again on the
  // next call.
  serverCatalogueRevision = revision;
  return *serverLedger;
}

const Core::CommitteeDay& CommitteeRuntime::Ensure(int64_t day) {
  // Asked before the ledger's Ensure, which adds the day and would make it look known.
  const bool known = localLedger->State().Days.contains(day);
  const int32_t level = session.CommandCentreLevel();
  Core::CommitteeDay& record = localLedger->Ensure(day, level, Unlocked(), 3);
  // A new day takes the level stored with its quest day, or the current level if there is none. A
  // known day keeps the level it has, so a mid-day upgrade does not move its scoring basis.
  if (!known) record.CommandLevel = session.QuestDayCommandLevel(day).value_or(level);
  return record;
}

// Offers the day's complete rows to the ledger on each call, apart from those with a baseline
// receipt. Nothing here remembers which rows were offered before.
void CommitteeRuntime::ObserveQuests(int64_t at) {
  if (!Scoring()) return;
  const int64_t day = CommitteeLedger::Day(at);
  Ensure(day);
  for (const std::string& row : session.CompleteDailyRows(day))
    if (!localLedger->State().Receipts.Contains(Baseline(day, row))) localLedger->Quest(row, at);
}

void CommitteeRuntime::Record(const std::string& id, const std::string& kind, int64_t at, double amount) {
  if (!Scoring()) return;
  Ensure(CommitteeLedger::Day(at));
  localLedger->Record(id, kind, at, amount, true);
}

// Notes the duration of a job the first time it is seen. The emplace leaves an existing entry
// alone, so a job seen at 2,700 seconds and later at 60 stays at 2,700. Jobs of zero length are
// skipped and therefore never score.
void CommitteeRuntime::TrackJobs() {
  if (!Scoring()) return;
  std::map<std::string, double>& jobs = localLedger->State().Jobs;
  for (const auto& [id, seconds] : session.RunningJobs())
    if (seconds > 0) jobs.emplace(id, seconds);
}

void CommitteeRuntime::CompleteJob(const std::string& id, const std::string& kind, int64_t at) {
  if (!Scoring()) return;
  std::map<std::string, double>& jobs = localLedger->State().Jobs;
  const auto job = jobs.find(id);
  if (job == jobs.end()) return;
  // Taken before the erase, which ends the iterator. With the entry gone, a second completion of
  // the same job finds nothing: 2,700 seconds score 45 minutes once.
  const double minutes = job->second / 60;
  jobs.erase(job);
  Record(id, kind, at, minutes);
}

void CommitteeRuntime::Refresh() {
  if (!Scoring()) return;
  const int64_t now = session.Now();
  Ensure(CommitteeLedger::Day(now));
  TrackJobs();
  // Jobs are noted before the periods close, and Deliver runs last so that a reward left claimed
  // by the closing is paid out in the same refresh.
  localLedger->ClosePeriods(now);
  Deliver();
}

void CommitteeRuntime::PublishJobs() {
  if (Available() || session.ServerOwnsEconomy() || *checkpointQueued || !session.SessionReady() ||
      !session.ClientConfigured())
    return;
  *checkpointQueued = true;
  session.StartRoutine(Checkpoint(session, QueuedFlag(checkpointQueued)));
}

// CompleteJob ignores jobs that were never noted, so the running ones are noted here before a
// settlement can finish them.
void CommitteeRuntime::BeforeSettlement(int64_t at) {
  if (!Scoring()) return;
  Ensure(CommitteeLedger::Day(at));
  TrackJobs();
}

void CommitteeRuntime::Production(const std::string& resource, int64_t from, int64_t to, double amount,
                                  bool stableEnergy) {
  if (!Scoring()) return;
  // The span may cross midnight, so the ledger gets a callback that makes each day's record
  // through Ensure, with the level rule for new days applied.
  localLedger->Production(
      "main", resource, from, to, amount, [this](int64_t day) -> const Core::CommitteeDay& { return Ensure(day); },
      stableEnergy);
}

void CommitteeRuntime::GatheringReturned(int32_t slot, const std::string& node, int64_t travelStart, int64_t at,
                                         const CommitteeCargo& cargo, double capacity) {
  // Written as a negated comparison so that a NaN total is turned away as well as an empty or
  // negative one.
  if (!Scoring() || !(cargo.Total() > 0)) return;
  const int32_t level = Ensure(CommitteeLedger::Day(at)).CommandLevel;
  // Slot, node, departure and arrival identify one trip, so reporting the same return twice
  // produces the same fact.
  const std::string fact = fmt::format("gather:{0}:{1}:{2}:{3}", slot, node, travelStart, at);
  double amount = 0;
  const std::array<std::pair<std::string_view, double>, 4> parts = {
      {{"Metal", cargo.Metal}, {"Ionex", cargo.Ionex}, {"Water", cargo.Water}, {"EnergyCrystal", cargo.Crystal}}};
  for (const auto& [resource, carried] : parts) {
    const double reference = localLedger->Reference(level, resource);
    // Each resource is weighed against its reference for the day's level, so unlike goods can be
    // summed: 100 carried against a reference of 400 would add 0.25. A reference of zero adds
    // nothing and avoids a division by zero.
    if (reference > 0) amount += carried / reference;
  }
  Record(fact, "ExternalGather", at, amount);
  // A second score for a well-filled fleet, counted as 1 whatever the size: with a capacity of
  // 1,000 the cargo must reach 200.
  if (cargo.Total() >= QualifiedCargoShare * capacity) Record(fact, "QualifiedCargoReturn", at, 1);
}

// Returns a reference to the stock and creates a zero entry where there is none, so calling it
// already changes the journal. Checks that may still refuse have to use find instead.
int32_t& CommitteeRuntime::SpeedupStock(const std::string& kind, int32_t minutes) {
  Core::QuestJournal& journal = session.Journal();
  if (kind == "General") return journal.Speedups[minutes];
  return journal.TypedSpeedups[kind][minutes];
}

void CommitteeRuntime::Deliver() {
  int64_t automatic = 0, tokens = 0, medals = 0, bags = 0, velix = 0;
  Core::CaptainRosterSaveData* roster = session.Roster();
  for (auto& [id, reward] : localLedger->State().Rewards) {
    if (!reward.Claimed || reward.Delivered) continue;
    // Marked before the goods go out, so a failure part way through cannot lead to a second
    // payment on the next call.
    reward.Delivered = true;
    if (reward.Velix > 0) session.GrantVelix(reward.Velix);
    if (reward.Bags > 0) AddSaturating(SpeedupStock(reward.Speedup, 5), reward.Bags, reward.Speedup + " speed-up");
    // Summed in 64 bits because two large key counts could overflow 32.
    if (roster != nullptr && static_cast<int64_t>(reward.DiamondKeys) + reward.PlatinumKeys > 0) {
      AddSaturating(roster->Hall.DiamondKeys, std::max(reward.DiamondKeys, 0), "diamond key");
      AddSaturating(roster->Hall.PlatinumKeys, std::max(reward.PlatinumKeys, 0), "platinum key");
    }
    // Rewards the player claimed by hand were seen at the time, so they stay out of the mail and
    // its totals.
    if (!reward.Automatic) continue;
    ++automatic;
    // Tokens and medals are added up for the message only; no balance is credited here.
    tokens += reward.Tokens;
    medals += reward.Medals;
    bags += reward.Bags;
    velix += reward.Velix;
  }
  if (automatic == 0) return;
  session.FileCommitteeReward(
      session.Now(),
      fmt::format("{0} etkinlik ödülü otomatik teslim edildi.\n{1} Jeton · {2} Nişan\n{3} tedarik torbası · {4} "
                  "Velix\nKaynak paketleri envanterde; hızlandırmalar ilgili kategoridedir. Bu mesaj yalnız teslim "
                  "kaydıdır.",
                  automatic, tokens, medals, bags, velix));
}

int32_t CommitteeRuntime::ClaimAll(const std::optional<std::string>& prefix) {
  if (!Scoring()) return 0;
  // The ids are copied first so that Claim does not change the rewards while they are being
  // walked.
  std::vector<std::string> ids;
  for (const auto& [id, reward] : localLedger->State().Rewards)
    if (!prefix || id.starts_with(*prefix)) ids.push_back(id);
  int32_t claimed = 0;
  for (const std::string& id : ids)
    if (localLedger->Claim(id, false) != nullptr) ++claimed;
  Deliver();
  // Saved after Deliver, so that the claims, the delivered marks and the goods land in the same
  // save.
  if (claimed > 0) session.SaveNow();
  return claimed;
}

bool CommitteeRuntime::Claim(const std::string& id) {
  if (!Scoring() || localLedger->Claim(id, false) == nullptr) return false;
  Deliver();
  session.SaveNow();
  return true;
}

bool CommitteeRuntime::OpenPack(const std::string& id, int32_t count) {
  if (!Scoring() || count <= 0) return false;
  std::map<std::string, Core::CommitteePack>& packs = localLedger->State().Packs;
  const auto pack = packs.find(id);
  if (pack == packs.end() || pack->second.Count < count) return false;
  Economy::ResourcePackOpening::Totals totals;
  if (!Economy::ResourcePackOpening::TryTotals(&pack->second.Resources, count, totals)) return false;
  // The pack shrinks only once the session has taken the resources; a refusal leaves its count as
  // it was.
  if (!session.AddPackResources(totals)) return false;
  pack->second.Count -= count;
  if (pack->second.Count == 0) packs.erase(pack);
  session.SaveNow();
  return true;
}

int32_t CommitteeRuntime::Purchases(const std::string& itemId) {
  const Core::CommitteeSave& state = std::as_const(Ledger()).State();
  // Counts are kept per week and item, so a new week starts at zero without a reset. The lookup
  // uses find, as reading must not add entries.
  const std::string key = std::to_string(CommitteeLedger::Week(CommitteeLedger::Day(session.Now()))) + ":" + itemId;
  const auto bought = state.Purchases.find(key);
  return bought != state.Purchases.end() ? bought->second : 0;
}

// Checks a purchase without changing anything and hands the price back through the last parameter.
// Buy relies on it for the roster too: once it has passed, the items that need one have one.
bool CommitteeRuntime::BuyChecks(const std::string& itemId, int32_t expected, const std::string& choice,
                                 int32_t& price) const {
  const Core::CommitteeSave& state = localLedger->State();
  const auto item = std::find_if(rules->Shop.begin(), rules->Shop.end(),
                                 [&](const CommitteeShopItem& shop) { return shop.Id == itemId; });
  // This item may be sold without a shop entry; it then has a fixed base price and no weekly
  // limit.
  const bool overflow = itemId == OverflowItem;
  if (item == rules->Shop.end() && !overflow) return false;
  const bool limited = item != rules->Shop.end();
  // The count already bought is compared, so with a limit of 1 the first purchase passes at 0 and
  // the second stops at 1.
  if (limited && expected >= item->WeeklyLimit) return false;
  price = localLedger->Research().Price(limited ? item->Price : OverflowPrice);
  if (state.Tokens < price) return false;
  if (itemId == "TypedSpeedup60m" && !OneOf(SpeedupKinds, choice)) return false;
  if (itemId == "EpicShardChoice5" && !OneOf(ShardCaptains, choice)) return false;
  const Core::CaptainRosterSaveData* roster = session.Roster();
  const bool needsRoster =
      itemId == "CaptainXp5000" || itemId == "PlatinumKeys3" || itemId == "DiamondKey1" || itemId == "EpicShardChoice5";
  if (needsRoster && roster == nullptr) return false;
  // The limit is lowered instead of raising the stock, as adding 5,000 first could itself
  // overflow.
  if (itemId == "CaptainXp5000" && roster->TacticalReports > std::numeric_limits<int64_t>::max() - 5'000) return false;
  if (itemId == "PlatinumKeys3" && roster->Hall.PlatinumKeys > Int32Max - 5) return false;
  if (itemId == "DiamondKey1" && roster->Hall.DiamondKeys == Int32Max) return false;
  // A captain with no shard entry yet passes, since there is no count to overflow.
  if (itemId == "EpicShardChoice5")
    for (const Core::CaptainShardSaveData& shards : roster->Shards)
      if (shards.CaptainId == choice && shards.Count > Int32Max - 5) return false;
  return true;
}

bool CommitteeRuntime::Buy(const std::string& itemId, int32_t expected, const std::string& choice) {
  // The caller states how many it believes were bought, so a repeated tap or an outdated screen no
  // longer matches and is refused. The largest count is refused because one more would overflow.
  if (!Scoring() || !Unlocked() || expected < 0 || expected == Int32Max || expected != Purchases(itemId)) return false;
  int32_t price = 0;
  if (!BuyChecks(itemId, expected, choice, price)) return false;
  const bool overflow = itemId == OverflowItem;
  const bool typed = itemId == "TypedSpeedup60m";
  if (overflow || typed) {
    const std::string kind = overflow ? "General" : choice;
    const int32_t minutes = overflow ? 15 : 60;
    // Read with find and not through SpeedupStock, so a refused purchase leaves no empty entries.
    // A full stock is refused here, because AddSaturating would take the tokens and drop the item.
    const Core::QuestJournal& journal = session.Journal();
    const auto* stock = kind == "General" ? &journal.Speedups : nullptr;
    int32_t held = 0;
    if (stock != nullptr) {
      if (const auto found = stock->find(minutes); found != stock->end()) held = found->second;
    } else if (const auto typedStock = journal.TypedSpeedups.find(kind); typedStock != journal.TypedSpeedups.end()) {
      if (const auto found = typedStock->second.find(minutes); found != typedStock->second.end()) held = found->second;
    }
    if (held == Int32Max) return false;
  }

  const std::string weekKey = std::to_string(CommitteeLedger::Week(CommitteeLedger::Day(session.Now()))) + ":" + itemId;
  std::optional<Core::CommitteePack> pack;
  if (overflow || itemId == "Resources30m") {
    try {
      // Making the pack can throw, so it happens before any tokens are taken.
      pack = localLedger->Pack(session.CommandCentreLevel(), 30, 1);
    } catch (const std::exception& error) {
      Engine::Log::Warning(fmt::format("A committee shop pack could not be made: {0}", error.what()), LogContext);
      return false;
    }
  }

  // From here on the purchase is carried out; the refusals are all above.
  if (overflow) AddSaturating(SpeedupStock("General", 15), 1, "General speed-up");
  if (typed) AddSaturating(SpeedupStock(choice, 60), 1, choice + " speed-up");
  Core::CommitteeSave& state = localLedger->State();
  state.Tokens -= price;
  state.Purchases[weekKey] = expected + 1;
  // The count before this purchase ends the id, so repeated purchases in a week get separate
  // packs, ":0" and then ":1".
  if (pack) state.Packs["shop:" + weekKey + ":" + std::to_string(expected)] = std::move(*pack);
  Core::CaptainRosterSaveData* roster = session.Roster();
  if (itemId == "CaptainXp5000") roster->TacticalReports += 5'000;
  if (itemId == "EpicShardChoice5") session.AddShards(choice, 5);
  if (itemId == "PlatinumKeys3") roster->Hall.PlatinumKeys += 3;
  if (itemId == "DiamondKey1") roster->Hall.DiamondKeys += 1;
  session.SaveNow();
  return true;
}

}  // namespace QuarnHalvane::Committee
