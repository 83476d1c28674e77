/*
 * Keeps the committee's record: facts arrive through Record, Quest and Production, become counters
 * and score on their day, and Evaluate turns these into contracts and chest rewards. A reward
 * waits in the record until Claim pays it into tokens, medals and a pack, or until ClosePeriods
 * does so once it is due. A day has to exist, through Ensure, before a fact can count on it.
 * Lookups use Read and changes use Write, which makes a private copy of a shared record at the
 * first change.
 */
#include "committee/committee_ledger.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "core/game_reset_calendar.h"
#include "economy/items/crate_catalog_179.h"

namespace QuarnHalvane::Committee {
namespace {

using Economy::CrateCatalog179;
using Engine::Decimal;

constexpr int64_t OperationZeroAt = 1791158400;  // Monday 5 October 2026 00:00 UTC
// A weekly reward falls due on the Sunday after its Monday, at 00:15 UTC.
constexpr int64_t WeeklyDueAfter = 6 * 86'400 + 900;
constexpr double MaxFactAmount = 1e15;

// Built on first use and then shared. It stands in when no catalogue is given, and Claim uses it
// for rewards saved without a crate.
const std::shared_ptr<const Core::CrateCatalogState179>& BuiltInCatalogue() {
  static const auto catalogue = std::make_shared<const Core::CrateCatalogState179>(CrateCatalog179::CreateDefault());
  return catalogue;
}

// When ToInt64 gives nothing, the sign picks the limit. Callers pass whole values, so no fraction
// ends up there.
int64_t Saturate(const Decimal& value) {
  if (const std::optional<int64_t> whole = value.ToInt64()) return *whole;
  return value.IsNegative() ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t SaturateInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Day numbers can come from a save and be of any size, so the product is checked and an overflow
// goes to the limit on the day's side.
int64_t SaturatingDayStart(int64_t day) {
  int64_t start = 0;
  if (__builtin_mul_overflow(day, Core::GameResetCalendar::DaySeconds, &start))
    return day < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return start;
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The position also indexes the pricing arrays in Reference, so the order of Resources and of
// those arrays must agree. An unknown name gives -1.
int32_t ResourceIndex(std::string_view resource) {
  for (std::size_t i = 0; i < CommitteeLedger::Resources.size(); ++i)
    if (CommitteeLedger::Resources[i] == resource) return static_cast<int32_t>(i);
  return -1;
}

// A rarity as saved: a missing one reads as 0, the rest are held to 0..3.
int32_t RarityOf(const Core::CommitteeDay& day, int32_t k) {
  if (!day.Rarities || static_cast<std::size_t>(k) >= day.Rarities->size()) return 0;
  return std::clamp((*day.Rarities)[static_cast<std::size_t>(k)], 0, 3);
}

// A plain decimal integer that writes back as the same text.
std::optional<int64_t> PlainInteger(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts leading zeros and stops at the first foreign character: "007" fails the
  // comparison with "7", and "12x" fails the end check.
  if (error != std::errc() || end != text.data() + text.size() || std::to_string(value) != text) return std::nullopt;
  return value;
}

}  // namespace

// Works directly on the caller's record, which must outlive the ledger; a null one is replaced by
// an empty record held here. A StartedAt of 0 means not started yet and becomes now.
CommitteeLedger::CommitteeLedger(Core::CommitteeSave* given, std::shared_ptr<const CommitteeRules> rules, Roll roll,
                                 int64_t now, CommitteeResearch::LevelReader read,
                                 const Core::CrateCatalogState179* catalogue)
    : state(given), rules(std::move(rules)), roll(std::move(roll)), research(std::move(read)) {
  SetCrateCatalog(catalogue);
  if (!state) state = &owned.emplace();
  if (state->StartedAt == 0) state->StartedAt = now;
}

CommitteeLedger::CommitteeLedger(std::shared_ptr<const Core::CommitteeSave> given,
                                 std::shared_ptr<const CommitteeRules> rules, Roll roll, int64_t now,
                                 CommitteeResearch::LevelReader read, const Core::CrateCatalogState179* catalogue)
    : rules(std::move(rules)), roll(std::move(roll)), research(std::move(read)) {
  SetCrateCatalog(catalogue);
  SetRecord(std::move(given), now);
}

// Replaces the record in use and drops any private copy with its changes. While state is null the
// ledger only reads the shared record, and Write takes that null as its cue to copy. A record with
// StartedAt 0 is copied right here, since the start time has to be written.
void CommitteeLedger::SetRecord(std::shared_ptr<const Core::CommitteeSave> record, int64_t now) {
  state = nullptr;
  owned.reset();
  shared = std::move(record);
  if (!shared) state = &owned.emplace();
  if (Read().StartedAt == 0) Write().StartedAt = now;
}

// Other holders of the shared record never see a change, as the copy is made before the first one.
// References and iterators obtained through Read before that copy belong to the old record, so
// look entries up again after calling this.
Core::CommitteeSave& CommitteeLedger::Write() {
  if (state == nullptr) {
    state = &owned.emplace(*shared);
    shared.reset();
  }
  return *state;
}

// Validate needs a mutable catalogue, so it runs on a copy. The current catalogue is replaced only
// after Validate returns; if it throws, the old one stays in use.
void CommitteeLedger::SetCrateCatalog(const Core::CrateCatalogState179* incoming) {
  if (!incoming) {
    catalogue = BuiltInCatalogue();
    return;
  }
  auto copy = std::make_shared<Core::CrateCatalogState179>(*incoming);
  CrateCatalog179::Validate(copy.get());
  catalogue = std::move(copy);
}

int64_t CommitteeLedger::Day(int64_t at) { return Core::GameResetCalendar::Day(at); }

// Monday is 0 and Sunday 6. Day 0, 1 January 1970, was a Thursday, hence the 3. Reducing by 7
// before adding avoids overflow, and negative days are shifted back into range: day -4 gives -1,
// then 6.
int32_t CommitteeLedger::Weekday(int64_t day) {
  const int64_t weekday = (day % 7 + 3) % 7;
  return static_cast<int32_t>(weekday < 0 ? weekday + 7 : weekday);
}

// The day number of the week's Monday, which also names the week in reward ids and bonus
// remainders.
int64_t CommitteeLedger::Week(int64_t day) { return day - Weekday(day); }

// Runs through 0 to 3 in a four-week cycle. The week before the zero week gives -1, which becomes
// 3.
int32_t CommitteeLedger::Operation(int64_t day) {
  const int64_t operation = ((Week(day) - Day(OperationZeroAt)) / 7) % 4;
  return static_cast<int32_t>(operation < 0 ? operation + 4 : operation);
}

// Monday and Friday give Production; Thursday and the weekend fall through to General.
std::string CommitteeLedger::DailySpeedup(int64_t day) {
  switch (Weekday(day)) {
    case 0:
    case 4:
      return "Production";
    case 1:
      return "Construction";
    case 2:
      return "Research";
    default:
      return "General";
  }
}

// The amount of a resource that counts as one unit at a command level, held to 1..30. An anchored
// level takes its listed value and skips the formula. Without an anchor, level 1 has growth and
// roof factors of 1, which leaves base x 2 x normalization. An unknown resource gives 0, so check
// the name before dividing by the result.
double CommitteeLedger::Reference(int32_t commandLevel, std::string_view resource) const {
  const int32_t index = ResourceIndex(resource);
  if (index < 0) return 0;
  const int32_t level = std::clamp(commandLevel, 1, 30);
  const CommitteePricing& pricing = rules->Pricing;
  if (const auto anchor = pricing.Anchors.find(level); anchor != pricing.Anchors.end())
    return anchor->second[static_cast<std::size_t>(index)];
  const double tier = level <= 10 ? 2 : level <= 20 ? 3 : 4;
  const auto normalization = pricing.Normalization.find(level);
  const double norm = normalization != pricing.Normalization.end() ? normalization->second : 1;
  return pricing.Base[static_cast<std::size_t>(index)] * std::pow(pricing.Growth, level - 1) * tier *
         (pricing.RoofStep * (level - 1) + 1) * norm;
}

// The first call for a day fixes its command level and draws its four rarities; later calls keep
// both, even with another level. While the day is open, eligibility and chest count can only grow:
// Eligible is never cleared here and the largest chest count wins. A closed day comes back
// unchanged.
Core::CommitteeDay& CommitteeLedger::Ensure(int64_t day, int32_t commandLevel, bool eligible, int32_t chests) {
  std::map<int64_t, Core::CommitteeDay>& days = Write().Days;
  auto found = days.find(day);
  if (found == days.end()) {
    Core::CommitteeDay created;
    created.CommandLevel = commandLevel;
    created.Rarities.emplace();
    for (int32_t k = 0; k < 4; ++k) created.Rarities->push_back(Rarity());
    found = days.emplace(day, std::move(created)).first;
  }
  Core::CommitteeDay& record = found->second;
  if (record.Closed) return record;
  if (commandLevel >= 5 && eligible) record.Eligible = true;
  record.ChestCount = std::max({record.ChestCount, chests, research.Chests()});
  return record;
}

int32_t CommitteeLedger::Rarity() { return research.Rarity(roll()); }

// Goes through Write, so even a search that finds nothing makes the private copy. The const
// overload leaves a shared record alone.
Core::CommitteeDay* CommitteeLedger::Find(int64_t day) {
  std::map<int64_t, Core::CommitteeDay>& days = Write().Days;
  const auto found = days.find(day);
  return found == days.end() ? nullptr : &found->second;
}

const Core::CommitteeDay* CommitteeLedger::Find(int64_t day) const {
  const auto found = Read().Days.find(day);
  return found == Read().Days.end() ? nullptr : &found->second;
}

int64_t CommitteeLedger::Points(int64_t day) const {
  const Core::CommitteeDay* record = Find(day);
  return record ? Saturate(record->Score.Floor()) : 0;
}

// Each day from Monday to Sunday gives a point per 30 score, rounded down and held to 200: a score
// of 6,100 gives 203, so 200. Rounding is per day, so leftovers of two days never join into a
// point.
int64_t CommitteeLedger::WeeklyPoints(int64_t day) const {
  const int64_t week = Week(day);
  Decimal sum;
  for (auto it = Read().Days.lower_bound(week); it != Read().Days.end() && it->first < week + 7; ++it)
    sum += Decimal::Min(Decimal(200), (it->second.Score / Decimal(30)).Floor());
  return Saturate(sum);
}

// A missing counter reads as zero and is not created.
Decimal CommitteeLedger::Count(const Core::CommitteeDay& record, const std::string& key) {
  const auto found = record.Counters.find(key);
  return found == record.Counters.end() ? Decimal() : found->second;
}

void CommitteeLedger::Add(Core::CommitteeDay& record, const std::string& key, const Decimal& n) {
  Decimal& counter = record.Counters[key];
  counter += n;
}

Decimal CommitteeLedger::Counter(int64_t day, const std::string& key) const {
  const Core::CommitteeDay* record = Find(day);
  return record ? Count(*record, key) : Decimal();
}

// Null means that no fact can count at this time: the day is missing, closed or not eligible, or
// it is a Sunday.
Core::CommitteeDay* CommitteeLedger::Open(int64_t at) {
  Core::CommitteeDay* record = Find(Day(at));
  if (!record || record->Closed || !record->Eligible || Weekday(Day(at)) == 6) return nullptr;
  return record;
}

// False means the key was already spent. Past MaxReceipts the entries at the front are dropped, so
// repeats are recognised only among the keys still held.
bool CommitteeLedger::SpendReceipt(std::string key) {
  auto& receipts = Write().Receipts;
  if (!receipts.Insert(std::move(key))) return false;
  if (receipts.size() > MaxReceipts) receipts.DropFront(receipts.size() - MaxReceipts);
  return true;
}

// Books one fact and returns whether it counted. Every check comes before the first counter or
// receipt changes, so a refused fact leaves no trace and can be offered again. With retainReceipt
// false the receipt is looked up but not stored, and the caller has to prevent repeats itself, as
// Production does with its cursor.
bool CommitteeLedger::Record(const std::string& receipt, const std::string& kind, int64_t at, double amount,
                             bool retainReceipt) {
  if (at < Read().StartedAt) return false;
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  if (!(amount > 0) || !std::isfinite(amount) || amount > MaxFactAmount) return false;
  if (receipt.empty()) return false;
  // Open has already gone through Write, so the writes below make no further copy and this pointer
  // stays valid.
  Core::CommitteeDay* record = Open(at);
  if (!record) return false;
  std::string key = kind + ":" + receipt;
  if (Read().Receipts.Contains(key)) return false;
  const std::optional<Decimal> units = Decimal::FromDouble(amount);
  if (!units) return false;
  if (retainReceipt) SpendReceipt(std::move(key));

  const Decimal before = record->Score;
  Add(*record, kind, *units);
  const int32_t weekday = Weekday(Day(at));
  for (const CommitteePointRule& rule : rules->PointRules) {
    if (rule.Event != kind || rule.Weekday != weekday) continue;
    // With a UnitCap of 10 and 8 units already scored, a fact of 5 scores 2 and the next one 0.
    // Rules naming the same CapCounter share its room. The counter for the kind has taken the full
    // amount above, whatever the cap allows.
    const Decimal room = rule.UnitCap - Count(*record, rule.CapCounter);
    const Decimal scored = Decimal::Max(Decimal(), Decimal::Min(*units, room));
    Add(*record, rule.CapCounter, scored);
    record->Score += scored * rule.PointsPerUnit * research.Score(kind);
  }
  Evaluate(Day(at));
  // Compared after Evaluate, so that score from a contract completed by this fact counts as well.
  // The maximum keeps an older fact that arrives late from moving the time back.
  if (record->Score > before) record->ScoreReachedAt = std::max(record->ScoreReachedAt, at);
  return true;
}

void CommitteeLedger::Quest(const std::string& id, int64_t at) {
  if (at < Read().StartedAt) return;
  Core::CommitteeDay* record = Open(at);
  // The day's own set of quest ids serves as the receipt, so an id counts once a day but can count
  // again on another day.
  if (!record || !record->Quests.Insert(id)) return;
  const Decimal before = record->Score;
  // Only the first ten quests of a day score; the rest still count towards the contract.
  if (record->Quests.size() <= 10) record->Score += Decimal(200) * research.Score("Quest");
  Evaluate(Day(at));
  if (record->Score > before) record->ScoreReachedAt = std::max(record->ScoreReachedAt, at);
}

// Spreads the amount evenly over from..to, cuts the span at each reset and books every piece on
// its own day. For example, 1,000 made over 10 hours with a reset after 4 becomes 400 and 600,
// each then divided by the Reference for that day's command level.
void CommitteeLedger::Production(const std::string& source, const std::string& resource, int64_t from, int64_t to,
                                 double amount, const EnsureDay& ensure, bool stableEnergy) {
  if (from >= to || !(amount > 0) || !std::isfinite(amount) || ResourceIndex(resource) < 0) return;
  const std::string key = source + ":" + resource;
  const Core::CommitteeSave& read = Read();
  const auto cursor = read.Cursors.find(key);
  // Skips what the cursor already covers and what lies before StartedAt. The amount is not
  // squeezed into the remaining span, as each piece below still takes its share of the whole
  // from..to.
  int64_t start = std::max({from, cursor == read.Cursors.end() ? int64_t{0} : cursor->second, read.StartedAt});
  if (start >= to) return;
  // The cursor moves first, so that a span is never counted twice, whatever the facts decide.
  Write().Cursors[key] = to;
  while (start < to) {
    const int64_t end = std::min(to, Core::GameResetCalendar::NextReset(start));
    const int64_t day = Day(start);
    // The callback has to put the day into this ledger's record, since Record drops facts for a
    // day it cannot find.
    const Core::CommitteeDay& created = ensure(day);
    const double units = amount / static_cast<double>(to - from) * static_cast<double>(end - start) /
                         Reference(created.CommandLevel, resource);
    // No receipt is stored for these pieces, because the cursor already prevents a repeat and each
    // span would otherwise add a key.
    const bool accepted =
        Record(key + ":" + std::to_string(start) + ":" + std::to_string(end), "Production", start, units, false);
    if (accepted && stableEnergy) {
      if (Core::CommitteeDay* record = Find(day); record) {
        if (const std::optional<Decimal> counted = Decimal::FromDouble(units))
          Add(*record, "stable:" + resource, *counted);
        Decimal sum;
        int32_t steady = 0;
        for (std::string_view name : Resources) {
          const Decimal value = Count(*record, "stable:" + std::string(name));
          sum += value;
          if (value >= Decimal::FromScaled(5, 1)) ++steady;
        }
        // Needs both a total over all resources and two resources that each reach their own
        // minimum, so one large source is not enough. The receipt holds only the day and is
        // retained, so this counts once a day.
        if (sum >= Decimal::FromScaled(15, 1) && steady >= 2)
          Record("stable:" + std::to_string(day), "StableProduction", start, 1, true);
      }
    }
    start = end;
  }
}

// Derives the four results from quests and counters alone; Evaluate keeps track of which were
// already paid. The positions match the contract numbers in the rarities and reward ids. The last
// contract can be met by five combat wins in any week, or by the goal of the week's operation.
std::array<bool, 4> CommitteeLedger::ContractComplete(int64_t day) const {
  const Core::CommitteeDay* record = Find(day);
  if (!record) return {false, false, false, false};
  const auto count = [record](const char* key) { return Count(*record, key); };
  const Decimal combat = count("CreatureWin") + count("DssaWin") + count("SignalCombatWin");
  bool operation = false;
  switch (Operation(day)) {
    case 0:
      operation = count("ExplorationComplete") >= Decimal(2) || count("ColossusContribution") >= Decimal(1);
      break;
    case 1:
      operation = count("BuildComplete") > Decimal() || count("ResearchComplete") > Decimal() ||
                  count("StableProduction") >= Decimal(1);
      break;
    case 2:
      operation = count("QualifiedCargoReturn") >= Decimal(2) || count("Production") >= Decimal(4);
      break;
    default:
      operation = count("ArenaWin") + count("DssaWin") >= Decimal(1);
      break;
  }
  return {record->Quests.size() > 4, combat >= Decimal(3), count("Production") + count("ExternalGather") >= Decimal(2),
          combat >= Decimal(5) || operation};
}

// Can run after every fact, because the Contracts set and the id check in Reward let each contract
// and chest through once. Contracts go first, as their score counts towards the chest thresholds
// read afterwards.
void CommitteeLedger::Evaluate(int64_t day) {
  Core::CommitteeDay* record = Find(day);
  if (!record || record->Closed || !record->Eligible || Weekday(day) == 6) return;
  const std::string dayText = std::to_string(day);
  const std::array<bool, 4> complete = ContractComplete(day);
  for (int32_t k = 0; k < 4; ++k) {
    if (!complete[static_cast<std::size_t>(k)] || !record->Contracts.Insert(k)) continue;
    record->Score += Decimal(1000) * research.Score("Contract");
    // Rarity 0 brings score but no reward; 1 to 3 is also the number of bags.
    if (const int32_t rarity = RarityOf(*record, k); rarity > 0)
      Reward("contract:" + dayText + ":" + std::to_string(k), day, record->CommandLevel, 0, 0, rarity, 0, 0,
             DailySpeedup(day), 0, false);
  }
  const int64_t points = Points(day);
  // Keeps the index within the daily table, whatever chest count the record holds.
  const int32_t offered = std::clamp(record->ChestCount, 0, CommitteeRules::DailyChests);
  for (int32_t i = 0; i < offered; ++i) {
    const CommitteeChest& chest = rules->Daily[static_cast<std::size_t>(i)];
    if (points >= chest.Threshold)
      Reward("day:" + dayText + ":" + std::to_string(i), day, record->CommandLevel, chest.EventTokens, chest.Medals,
             chest.Bags, 0, 0, DailySpeedup(day), 0, false);
  }
  // Id and date use the week's Monday, so every day of the week leads to the same reward. The
  // command level is that of the day on which the threshold was found reached.
  const int64_t week = Week(day);
  const int64_t weeklyPoints = WeeklyPoints(day);
  for (int32_t j = 0; j < CommitteeRules::WeeklyChests; ++j) {
    const CommitteeChest& chest = rules->Weekly[static_cast<std::size_t>(j)];
    if (weeklyPoints >= chest.Threshold)
      Reward("week:" + std::to_string(week) + ":" + std::to_string(j), week, record->CommandLevel, chest.EventTokens,
             chest.Medals, chest.Bags, chest.Velix, chest.DiamondKeys, "General", 0, false);
  }
}

// Stores a reward unclaimed, and does nothing for a known id, so its bonuses are drawn only once.
// The prefix of the id decides which bonuses apply, so changing an id format changes payouts.
// Ranked rewards get none.
void CommitteeLedger::Reward(const std::string& id, int64_t day, int32_t commandLevel, int32_t tokens, int32_t medals,
                             int32_t bags, int32_t velix, int32_t diamondKeys, const std::string& speedup,
                             int32_t platinumKeys, bool ranked) {
  if (Read().Rewards.contains(id)) return;
  int64_t tokensPaid = tokens;
  int64_t bagsPaid = bags;
  if (!ranked) {
    const bool weekly = StartsWith(id, "week:");
    const bool chest = weekly || StartsWith(id, "alliance:") || StartsWith(id, "day:");
    if (weekly || StartsWith(id, "alliance:")) {
      // Fractions of bonus tokens are carried within the week, apart for personal and alliance
      // rewards: a carried 0.7 plus 0.5 pays 1 token and leaves 0.2.
      Decimal& remainder =
          Write().WeeklyBonusRemainders[(weekly ? "personal:" : "alliance:") + std::to_string(Week(day))];
      remainder += Decimal(tokens) * Decimal::FromScaled(5, 2) * Decimal(research.Level("WeeklyCommittee"));
      const Decimal bonus = remainder.Floor();
      remainder -= bonus;
      tokensPaid += Saturate(bonus);
    }
    // Doubling adds the base tokens again, without the weekly bonus. The amount is tested before
    // the roll, so a reward without tokens draws no number here.
    if (tokens > 0 && roll() < 200 * research.Level("DoubleToken")) tokensPaid += tokens;
    if (bags >= 1 && roll() < 150 * research.Level("DoubleBag")) bagsPaid = 2 * int64_t{bags};
    // Must follow the doubling, which overwrites the bag count: 2 bags become 4, then 5.
    if (chest && roll() < 150 * research.Level("BonusChest")) bagsPaid += 1;
    // Applies to the daily chest with index 8, as in "day:20731:8", once a week. SpendReceipt
    // stands last so that the week's receipt is used up only when everything else holds.
    if (StartsWith(id, "day:") && id.ends_with(":8") && research.Level("Pioneer") > 0 &&
        SpendReceipt("pioneer:" + std::to_string(Week(day)))) {
      bagsPaid += bags;
      tokensPaid += tokens;
    }
  }
  Core::CommitteeReward reward;
  reward.Day = day;
  reward.CommandLevel = commandLevel;
  reward.Tokens = SaturateInt32(tokensPaid);
  reward.Medals = medals;
  reward.Bags = SaturateInt32(bagsPaid);
  reward.Velix = velix;
  reward.DiamondKeys = diamondKeys;
  reward.PlatinumKeys = platinumKeys;
  reward.Speedup = speedup;
  // Contents are fixed when the reward is earned, so a later change of catalogue does not alter a
  // waiting reward.
  if (reward.Bags >= 1) reward.Crate = Crate(catalogue.get(), "SND-007", commandLevel);
  Write().Rewards.emplace(id, std::move(reward));
}

Core::CrateSnapshot179 CommitteeLedger::Crate(const Core::CrateCatalogState179* from, std::string_view type,
                                              int32_t commandLevel) const {
  return CrateCatalog179::Evaluate(from, type, commandLevel, {}, [this](int32_t level, const std::string& resource) {
    return Reference(level, resource);
  });
}

// Pays a reward once and returns it, or null for an unknown or claimed id. The first lookup only
// reads, so a refused claim copies nothing. The result points into the record and is valid only
// while that entry stays there.
const Core::CommitteeReward* CommitteeLedger::Claim(const std::string& id, bool automatic) {
  const auto known = Read().Rewards.find(id);
  if (known == Read().Rewards.end() || known->second.Claimed) return nullptr;
  Core::CommitteeSave& save = Write();
  const auto found = save.Rewards.find(id);
  Core::CommitteeReward& reward = found->second;
  std::optional<Core::CrateSnapshot179> crate = reward.Crate;
  // Evaluated before anything is marked or paid, so an exception here leaves the reward unclaimed.
  if (!crate && reward.Bags >= 1) crate = Crate(BuiltInCatalogue().get(), "SND-007", reward.CommandLevel);
  reward.Claimed = true;
  reward.Automatic = automatic;
  save.Tokens += reward.Tokens;
  save.Medals += reward.Medals;
  if (reward.Bags >= 1) {
    Core::CommitteePack pack;
    pack.Count = reward.Bags;
    pack.Resources = crate->Resources;
    pack.Crate = std::move(crate);
    // The pack takes over the reward's id as its key.
    save.Packs[id] = std::move(pack);
  }
  return &reward;
}

// Only 5 and 30 minutes have a crate type; other values throw. The pack is returned without being
// added to the record.
Core::CommitteePack CommitteeLedger::Pack(int32_t commandLevel, int32_t minutes, int32_t count) const {
  if (minutes != 5 && minutes != 30) throw std::invalid_argument(PackTypeInvalidText);
  Core::CommitteePack pack;
  pack.Crate = Crate(catalogue.get(), minutes == 5 ? "SND-007" : "SND-008", commandLevel);
  pack.Resources = pack.Crate->Resources;
  pack.Count = count;
  return pack;
}

// Closes past days, pays what is due, then trims old entries. Trimming comes last because it
// removes only rewards that are claimed and delivered.
void CommitteeLedger::ClosePeriods(int64_t now) {
  const int64_t today = Day(now);
  Core::CommitteeSave& save = Write();
  for (auto& [day, record] : save.Days)
    if (day < today) record.Closed = true;
  // Claim changes the reward and the packs but neither adds nor removes a reward, so calling it
  // inside this loop keeps the iteration valid.
  for (auto& [id, reward] : save.Rewards) {
    if (reward.Claimed) continue;
    const bool weekly = StartsWith(id, "week:") || StartsWith(id, "alliance:");
    bool due = reward.Day < today;
    if (weekly) {
      int64_t dueAt = 0;
      // A due time that overflows becomes the latest possible one, so the reward waits instead of
      // being paid at once.
      if (__builtin_add_overflow(SaturatingDayStart(reward.Day), WeeklyDueAfter, &dueAt))
        dueAt = std::numeric_limits<int64_t>::max();
      due = now >= dueAt;
    }
    if (due) Claim(id, true);
  }
  // What lies before the previous week can earn nothing more: its days, its finished rewards
  // and any fact dated there go, which keeps the saved ledger bounded.
  const int64_t floor = Week(today) - 7;
  // On Wednesday 14 October 2026 the floor is Monday 5 October, so entries dated that day are
  // kept.
  std::erase_if(save.Days, [floor](const auto& entry) { return entry.first < floor; });
  std::erase_if(save.Rewards, [floor](const auto& entry) {
    return entry.second.Claimed && entry.second.Delivered && entry.second.Day < floor;
  });
  // Record refuses facts before StartedAt, so those from trimmed days stay out. The maximum keeps
  // the start from moving back.
  save.StartedAt = std::max(save.StartedAt, SaturatingDayStart(floor));
}

// Removes production receipts that the cursors make redundant and returns their number. Keys are
// split from the right because a source may contain colons: "Production:a:b:R:100:200" gives
// source "a:b", resource "R" and span 100 to 200. A key that does not fit this form is kept.
int32_t CommitteeLedger::CompactProductionReceipts168(Core::CommitteeSave* state) {
  if (!state) return 0;
  static constexpr std::string_view Prefix = "Production:";
  const auto covered = [state](const std::string& receipt) {
    if (!StartsWith(receipt, Prefix)) return false;
    const std::string_view rest = std::string_view(receipt).substr(Prefix.size());
    const std::size_t toColon = rest.rfind(':');
    if (toColon == std::string_view::npos || toColon == 0) return false;
    const std::size_t fromColon = rest.rfind(':', toColon - 1);
    if (fromColon == std::string_view::npos || fromColon == 0) return false;
    const std::size_t resourceColon = rest.rfind(':', fromColon - 1);
    if (resourceColon == std::string_view::npos || resourceColon == 0) return false;
    const std::string_view source = rest.substr(0, resourceColon);
    const std::string_view resource = rest.substr(resourceColon + 1, fromColon - resourceColon - 1);
    const std::optional<int64_t> from = PlainInteger(rest.substr(fromColon + 1, toColon - fromColon - 1));
    const std::optional<int64_t> to = PlainInteger(rest.substr(toColon + 1));
    if (source.empty() || ResourceIndex(resource) < 0 || !from || !to) return false;
    if (state->StartedAt > *from || *from >= *to) return false;
    // Uses the same source and resource key as Production. Once the cursor has reached the end of
    // the span, Production starts no earlier than that, so the receipt has nothing left to block.
    const auto cursor = state->Cursors.find(std::string(source) + ":" + std::string(resource));
    return cursor != state->Cursors.end() && cursor->second >= *to;
  };
  return static_cast<int32_t>(state->Receipts.EraseIf(covered));
}

}  // namespace QuarnHalvane::Committee
