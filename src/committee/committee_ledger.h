#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "committee/committee_research.h"
#include "committee/committee_rules.h"
#include "core/save/committee_save.h"
#include "core/save/crate_catalog_state_179.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Committee {

// The committee event's rule engine over one ledger record: facts become points, points open
// daily and weekly chests, contracts open contract chests, claimed rewards credit balances and
// become packs. It holds no clock and no collaborators, so one class scores the device's own
// ledger and shows the server's copy (built with a roll that always gives 9999).
class CommitteeLedger {
 public:
  static constexpr std::array<std::string_view, 4> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  static constexpr const char* PackTypeInvalidText = "Tedarik paketi türü geçersiz.";
  // Receipts kept, the latest in insertion order.
  static constexpr std::size_t MaxReceipts = 4096;

  // A uniform draw of 0..9999.
  using Roll = std::function<int32_t()>;
  // Day number → that day's record, created when missing.
  using EnsureDay = std::function<const Core::CommitteeDay&(int64_t day)>;

  // Without a state the ledger keeps a new empty record of its own; a state's StartedAt of 0
  // becomes now. An invalid catalogue is refused with ItemEconomyRefusal before anything
  // changes; none means the built-in one.
  CommitteeLedger(Core::CommitteeSave* state, std::shared_ptr<const CommitteeRules> rules, Roll roll, int64_t now,
                  CommitteeResearch::LevelReader research, const Core::CrateCatalogState179* catalogue);
  // Over a record others hold and nobody writes: reads go to it, and the first change (the
  // StartedAt of 0 among them) makes the ledger's own copy, so the shared record stays as it is.
  CommitteeLedger(std::shared_ptr<const Core::CommitteeSave> shared, std::shared_ptr<const CommitteeRules> rules,
                  Roll roll, int64_t now, CommitteeResearch::LevelReader research,
                  const Core::CrateCatalogState179* catalogue);

  // Moves the ledger onto another shared record (none: a new empty one of its own), keeping its
  // rules, research and catalogue; any copy of the former record goes.
  void SetRecord(std::shared_ptr<const Core::CommitteeSave> record, int64_t now);

  // The writable record: over a shared one, this makes the ledger's own copy first.
  Core::CommitteeSave& State() { return Write(); }
  const Core::CommitteeSave& State() const { return Read(); }
  const CommitteeRules& Rules() const { return *rules; }
  const CommitteeResearch& Research() const { return research; }
  Core::CrateCatalogState179 CrateCatalog() const { return *catalogue; }
  void SetCrateCatalog(const Core::CrateCatalogState179* incoming);

  static int64_t Day(int64_t at);
  // 0 = Monday … 6 = Sunday.
  static int32_t Weekday(int64_t day);
  // The day number of the week's Monday.
  static int64_t Week(int64_t day);
  // 0..3, rotating week by week from the week of Monday 5 October 2026 (operation 0).
  static int32_t Operation(int64_t day);
  static std::string DailySpeedup(int64_t day);

  // The hourly reference production of a resource at a Command Centre level (held to 1..30);
  // 0 for a resource outside Resources.
  double Reference(int32_t commandLevel, std::string_view resource) const;

  Core::CommitteeDay& Ensure(int64_t day, int32_t commandLevel, bool eligible, int32_t chests);
  int32_t Rarity();

  // Floor of the day's score, saturating; 0 for a day without an entry.
  int64_t Points(int64_t day) const;
  // One weekly point per 30 daily points, at most 200 a day, over the day's week.
  int64_t WeeklyPoints(int64_t day) const;
  static Engine::Decimal Count(const Core::CommitteeDay& record, const std::string& key);
  static void Add(Core::CommitteeDay& record, const std::string& key, const Engine::Decimal& n);
  Engine::Decimal Counter(int64_t day, const std::string& key) const;

  // Whether the fact was accepted; a refusal changes nothing.
  bool Record(const std::string& receipt, const std::string& kind, int64_t at, double amount,
              bool retainReceipt = true);
  void Quest(const std::string& id, int64_t at);
  void Production(const std::string& source, const std::string& resource, int64_t from, int64_t to, double amount,
                  const EnsureDay& ensure, bool stableEnergy);
  std::array<bool, 4> ContractComplete(int64_t day) const;
  void Evaluate(int64_t day);
  void Reward(const std::string& id, int64_t day, int32_t commandLevel, int32_t tokens, int32_t medals, int32_t bags,
              int32_t velix, int32_t diamondKeys, const std::string& speedup, int32_t platinumKeys, bool ranked);
  // The claimed reward, or none when unknown or already claimed.
  const Core::CommitteeReward* Claim(const std::string& id, bool automatic);
  // A pack of 5-minute ("SND-007") or 30-minute ("SND-008") crates; other minutes throw
  // std::invalid_argument with PackTypeInvalidText.
  Core::CommitteePack Pack(int32_t commandLevel, int32_t minutes, int32_t count) const;
  // Closes past days, claims what is due and drops what lies before the previous week.
  void ClosePeriods(int64_t now);

  // Removes the older per-span production receipts that their cursor already covers; returns
  // how many.
  static int32_t CompactProductionReceipts168(Core::CommitteeSave* state);

 private:
  Core::CommitteeDay* Find(int64_t day);
  const Core::CommitteeDay* Find(int64_t day) const;
  // The day a fact at `at` may land in, or none when it is refused on time, day or eligibility.
  Core::CommitteeDay* Open(int64_t at);
  // False when the receipt was already spent; the oldest beyond MaxReceipts go.
  bool SpendReceipt(std::string key);
  Core::CrateSnapshot179 Crate(const Core::CrateCatalogState179* catalogue, std::string_view type,
                               int32_t commandLevel) const;

  const Core::CommitteeSave& Read() const { return state != nullptr ? *state : *shared; }
  Core::CommitteeSave& Write();

  std::optional<Core::CommitteeSave> owned;
  // Null while the ledger reads a shared record it has not changed yet.
  Core::CommitteeSave* state = nullptr;
  std::shared_ptr<const Core::CommitteeSave> shared;
  std::shared_ptr<const CommitteeRules> rules;
  Roll roll;
  CommitteeResearch research;
  std::shared_ptr<const Core::CrateCatalogState179> catalogue;
};

}  // namespace QuarnHalvane::Committee
