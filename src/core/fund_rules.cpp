/*
 * Keeps an account's books on military units and turns their losses into support that pays for
 * rebuilding. Credit, Reconcile and Consume work on an investment, a unit count beside the decimal
 * sum paid for those units. Settle reads the losses recorded in the ledger, shares a war budget
 * among them as support entries and hands the rest to the free fund. Quote and Spend draw on those
 * entries until they expire, after which Expire moves what remains to the alliance. Functions that
 * can overflow work out their sums before they write, because nothing here rolls a change back.
 */
#include "core/fund_rules.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/item_economy_refusal.h"

namespace QuarnHalvane::Core {

namespace {

using Engine::Decimal;
using DecimalAmounts = Engine::Json::InsertionOrderedMap<Decimal>;

constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();
// The tests compare this text word for word, so a new wording has to be changed there too.
constexpr const char* InvalidOrderText = "Geçerli askerî üretim gerekli.";
constexpr const char* OverflowText = "Fon tutarı sınırı aşıyor.";

// A resource without an entry reads as 0, so callers need not tell a missing amount from an empty
// one.
int64_t AmountOf(const FundAmounts& amounts, std::string_view resource) {
  const int64_t* held = amounts.Find(resource);
  return held != nullptr ? *held : 0;
}

// Replaces the old value and does not add to it; callers that add work out the sum first.
void SetAmount(FundAmounts& amounts, std::string_view resource, int64_t value) {
  if (int64_t* held = amounts.Find(resource)) {
    *held = value;
  } else {
    amounts.insert_or_assign(std::string(resource), value);
  }
}

// a + b, or a refusal when the sum leaves the 64-bit range.
int64_t CheckedSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw ItemEconomyRefusal(OverflowText);
  return sum;
}

// Addition overflows only when both operands have the same sign, so the sign of b alone tells
// which end of the range was passed.
int64_t SaturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? Max64 : std::numeric_limits<int64_t>::min()) : sum;
}

// A floored decimal as a whole amount, held to the 64-bit range.
int64_t WholeOf(const Decimal& value) {
  const Decimal floored = value.Floor();
  // The lower bound is 0, not the smallest 64-bit number: an award or entitlement never turns
  // negative.
  if (floored.IsNegative()) return 0;
  return floored.ToInt64().value_or(Max64);
}

// The expiry second itself no longer matches. Expire starts at that same second, so an entry is
// never spendable and due for return at once.
bool Matches(const FundSupport& support, std::string_view unit, int32_t tier, int64_t now) {
  return support.Unit == unit && support.Tier == tier && now < support.ExpiresAt;
}

}  // namespace

// Names an investment within an account; Settle also appends it to a budget's id to name a support
// entry.
std::string FundRules::Key(std::string_view unit, int32_t tier) {
  return std::string(unit) + ":" + std::to_string(tier);
}

FundAccount& FundRules::Account(FundLedger& ledger, const std::string& player) { return ledger.Accounts[player]; }

FundTreasury& FundRules::Treasury(FundLedger& ledger, const std::string& alliance) {
  return ledger.Alliances[alliance];
}

void FundRules::Observe(FundTreasury& treasury, int64_t at, bool open) {
  // An unchanged flag must not add an entry, since Continuous takes the time of the latest entry
  // as the start of the unbroken period.
  if (!treasury.Access.empty() && treasury.Access.back().Open == open) return;
  // Entries are appended without sorting, so calls have to come in time order for Continuous to
  // read them rightly.
  treasury.Access.push_back(ConvoyAccess{at, open});
}

bool FundRules::Continuous(const FundTreasury& treasury, int64_t at) {
  const ConvoyAccess* last = nullptr;
  // The loop runs on to the last entry not later than `at`. Changes after `at` are passed over, so
  // a past moment can be asked about too.
  for (const ConvoyAccess& entry : treasury.Access)
    if (entry.At <= at) last = &entry;
  // The difference is taken in 128 bits because two extreme 64-bit times could overflow it.
  // Exactly 86,400 seconds is enough.
  return last != nullptr && last->Open && static_cast<__int128>(at) - last->At >= Day;
}

bool FundRules::Mature(int64_t joined, int64_t at) {
  // A join time of 0 or less never counts as mature; without that test, 0 would look like a very
  // old membership.
  return joined > 0 && static_cast<__int128>(at) - joined >= MembershipSeconds;
}

// With 1,000 paid, a reference of 2,000 and debris of 600, the first bound is 300 and the second
// 800 - 600 = 200, so the result is 200. Negative debris or other compensation counts as 0 and
// cannot raise the second bound.
int64_t FundRules::Entitlement(const Decimal& paid, const Decimal& reference, const Decimal& debris,
                               const Decimal& other) {
  const Decimal zero;
  const Decimal byReference =
      Decimal::FromScaled(30, 2) * Decimal::Min(Decimal::Max(zero, paid), Decimal::Max(zero, reference));
  const Decimal byPayment = Decimal::FromScaled(80, 2) * paid - Decimal::Max(zero, debris) - Decimal::Max(zero, other);
  return WholeOf(Decimal::Max(zero, Decimal::Min(byReference, byPayment)));
}

void FundRules::Credit(FundAccount& account, std::string_view unit, int32_t tier, int64_t count,
                       const FundAmounts& paid) {
  if (count < 1 || !Military(unit)) throw ItemEconomyRefusal(InvalidOrderText);
  const std::string key = Key(unit, tier);
  const FundInvestment* held = account.Investments.Find(key);
  // Works on a copy that is stored at the end, so a count that overflows throws with the account
  // untouched.
  FundInvestment investment = held != nullptr ? *held : FundInvestment{};
  investment.Count = CheckedSum(investment.Count, count);
  // Only the funded resources are read from the payment; others in it are ignored, and a negative
  // amount adds 0.
  for (std::string_view resource : Resources) {
    const Decimal more = Decimal(std::max<int64_t>(0, AmountOf(paid, resource)));
    if (Decimal* sum = investment.Paid.Find(resource)) {
      *sum += more;
    } else {
      investment.Paid.insert_or_assign(std::string(resource), more);
    }
  }
  account.Investments.insert_or_assign(key, std::move(investment));
}

void FundRules::Reconcile(FundAccount& account, const std::string& key, int64_t actual) {
  const int64_t kept = std::max<int64_t>(0, actual);
  FundInvestment* investment = account.Investments.Find(key);
  if (investment == nullptr) {
    // Units without a recorded investment are entered with nothing paid, so consuming them later
    // yields no value.
    account.Investments.insert_or_assign(key, FundInvestment{kept, {}});
    return;
  }
  // Fewer units keep a proportional part of the payment: 600 paid for 6 units becomes 600 * 3 / 6
  // = 300 for 3. More units leave the sum alone, which lowers the average per unit.
  if (kept < investment->Count) {
    for (std::string_view resource : Resources) {
      if (Decimal* paid = investment->Paid.Find(resource))
        *paid = investment->Count < 1 ? Decimal() : *paid * Decimal(kept) / Decimal(investment->Count);
    }
  }
  // Set after the loop, which still divides by the old count.
  investment->Count = kept;
}

DecimalAmounts FundRules::Consume(FundAccount& account, std::string_view unit, int32_t tier, int64_t count) {
  DecimalAmounts taken;
  FundInvestment* investment = account.Investments.Find(Key(unit, tier));
  if (investment == nullptr || count <= 0 || investment->Count <= 0) return taken;
  // More losses than units held count only as far as the units go, so the count never drops below
  // 0.
  const int64_t lost = std::min(count, investment->Count);
  for (std::string_view resource : Resources) {
    Decimal* paid = investment->Paid.Find(resource);
    if (paid == nullptr) continue;
    // Units leave at the average price: 4 of 10 units that cost 1,000 take 400 with them and leave
    // 600 for the other 6.
    const Decimal share = *paid * Decimal(lost) / Decimal(investment->Count);
    taken.insert_or_assign(std::string(resource), share);
    *paid = Decimal::Max(Decimal(), *paid - share);
  }
  // The shares above need the count from before the loss. An emptied investment stays in the
  // account with a count of 0.
  investment->Count -= lost;
  return taken;
}

FundAmounts FundRules::Quote(const FundAccount& account, std::string_view unit, int32_t tier, const FundAmounts& cost,
                             int64_t now) {
  FundAmounts covered;
  for (std::string_view resource : Resources) {
    int64_t support = 0;
    for (const FundSupport& entry : account.Support)
      if (Matches(entry, unit, tier, now))
        support = SaturatingSum(support, std::max<int64_t>(0, AmountOf(entry.Remaining, resource)));
    // An entry is written even when it is 0, so the result holds all the funded resources. Support
    // of 500 and 300 against a cost of 1,000 covers 800; a negative cost covers 0.
    covered.insert_or_assign(std::string(resource), std::max<int64_t>(0, std::min(AmountOf(cost, resource), support)));
  }
  return covered;
}

FundAmounts FundRules::Spend(FundAccount& account, std::string_view unit, int32_t tier, const FundAmounts& cost,
                             int64_t now) {
  // Fixing the amounts through Quote first makes the spending equal to what a quote at the same
  // moment shows.
  const FundAmounts covered = Quote(account, unit, tier, cost, now);
  // Sorting pointers leaves the stored order alone. They stay valid because no entry is added or
  // removed before the function ends.
  std::vector<FundSupport*> order;
  for (FundSupport& entry : account.Support)
    if (Matches(entry, unit, tier, now)) order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(), [](const FundSupport* a, const FundSupport* b) {
    return a->ExpiresAt != b->ExpiresAt ? a->ExpiresAt < b->ExpiresAt : a->Id < b->Id;
  });
  for (std::string_view resource : Resources) {
    int64_t still = AmountOf(covered, resource);
    for (FundSupport* entry : order) {
      if (still <= 0) break;
      const int64_t remaining = std::max<int64_t>(0, AmountOf(entry->Remaining, resource));
      const int64_t given = std::min(still, remaining);
      // An entry with nothing left of this resource is passed over, and the search goes on to the
      // next one.
      if (given <= 0) continue;
      SetAmount(entry->Remaining, resource, remaining - given);
      still -= given;
    }
  }
  return covered;
}

void FundRules::Expire(FundLedger& ledger, int64_t now) {
  // The returns are summed first, so that a fund the sum would overflow refuses with nothing
  // changed.
  std::map<std::pair<std::string, std::string>, int64_t> returned;
  for (const auto& [player, account] : ledger.Accounts)
    for (const FundSupport& entry : account.Support) {
      if (now < entry.ExpiresAt) continue;
      for (std::string_view resource : Resources) {
        const int64_t remaining = AmountOf(entry.Remaining, resource);
        if (remaining == 0) continue;
        // Summed per alliance and resource across accounts: 300 from one member and 50 from
        // another return as a single 350.
        int64_t& sum = returned[{entry.Alliance, std::string(resource)}];
        sum = CheckedSum(sum, remaining);
      }
    }
  for (const auto& [where, amount] : returned) {
    // Looked up with find, because Treasury would create a missing entry before the check has
    // passed.
    const auto found = ledger.Alliances.find(where.first);
    const int64_t free = found != ledger.Alliances.end() ? AmountOf(found->second.Free, where.second) : 0;
    // Called only for its refusal; the sum is worked out again when it is written.
    CheckedSum(free, amount);
  }
  // The amounts are cleared but the entries stay, so a second call finds nothing more to return.
  for (auto& [player, account] : ledger.Accounts)
    for (FundSupport& entry : account.Support) {
      if (now < entry.ExpiresAt) continue;
      for (std::string_view resource : Resources)
        if (AmountOf(entry.Remaining, resource) != 0) SetAmount(entry.Remaining, resource, 0);
    }
  for (const auto& [where, amount] : returned) {
    FundTreasury& treasury = Treasury(ledger, where.first);
    SetAmount(treasury.Free, where.second, AmountOf(treasury.Free, where.second) + amount);
  }
}

void FundRules::Settle(FundLedger& ledger, FundTreasury& treasury, FundBudget& budget, int64_t now) {
  // The budget settles from its end second onwards and only once, since SettledAt is written last.
  if (budget.LockedAt == 0 || budget.SettledAt >= 1 || now < budget.EndsAt) return;
  std::vector<const FundLoss*> losses;
  for (const FundLoss& loss : ledger.Losses)
    if (loss.Processed && loss.War == budget.War && loss.Alliance == budget.Alliance &&
        budget.Caps.Find(loss.Owner) != nullptr)
      losses.push_back(&loss);

  // Everything is worked out before anything changes: an overflow refuses with nothing changed.
  struct Award {
    std::string owner;
    std::string unit;
    int32_t tier;
    std::string resource;
    int64_t amount;
  };
  std::vector<Award> awards;
  std::vector<std::pair<std::string_view, int64_t>> freed;
  const Decimal zero;
  const Decimal one(1);
  for (std::string_view resource : Resources) {
    std::map<std::string, Decimal> ratio;
    {
      std::map<std::string, Decimal> eligible;
      for (const FundLoss* loss : losses) eligible[loss->Owner] += Decimal(AmountOf(loss->Eligible, resource));
      for (const auto& [owner, sum] : eligible) {
        // Caps work per owner and resource, over the owner's losses together: with a cap of 1,000,
        // eligible losses of 1,200 count at 1,000 / 1,200 of their value.
        const FundAmounts* caps = budget.Caps.Find(owner);
        const Decimal cap(caps != nullptr ? AmountOf(*caps, resource) : 0);
        ratio[owner] = sum > zero ? Decimal::Min(one, cap / sum) : zero;
      }
    }
    Decimal total;
    for (const FundLoss* loss : losses) total += Decimal(AmountOf(loss->Eligible, resource)) * ratio[loss->Owner];
    const int64_t allotted = AmountOf(budget.Resources, resource);
    // Capped losses of 800 and 1,000 against 1,000 allotted give a scale of 1,000 / 1,800. The
    // scale stops at 1, so a rich budget pays no more than the capped losses, and without losses
    // it is 0 and everything goes back.
    const Decimal scale = total > zero ? Decimal::Min(one, Decimal(allotted) / total) : zero;

    // Groups of one owner, unit and tier, in order of first appearance.
    std::vector<std::pair<const FundLoss*, Decimal>> groups;
    // Shares are added up per group before flooring, so several small losses of the same unit lose
    // a fraction once and not one by one.
    for (const FundLoss* loss : losses) {
      const Decimal share = Decimal(AmountOf(loss->Eligible, resource)) * ratio[loss->Owner];
      auto group = std::find_if(groups.begin(), groups.end(), [loss](const auto& held) {
        return held.first->Owner == loss->Owner && held.first->Unit == loss->Unit && held.first->Tier == loss->Tier;
      });
      if (group == groups.end()) {
        groups.emplace_back(loss, share);
      } else {
        group->second += share;
      }
    }
    int64_t awarded = 0;
    for (const auto& [first, sum] : groups) {
      const int64_t amount = WholeOf(sum * scale);
      if (amount == 0) continue;
      awarded = CheckedSum(awarded, amount);
      awards.push_back({first->Owner, first->Unit, first->Tier, std::string(resource), amount});
    }
    // What flooring, caps and a scale of 1 leave unspent: 1,000 - 444 - 555 = 1.
    int64_t back = 0;
    if (__builtin_sub_overflow(allotted, awarded, &back)) throw ItemEconomyRefusal(OverflowText);
    CheckedSum(AmountOf(treasury.Free, resource), back);
    freed.emplace_back(resource, back);
  }

  for (const Award& award : awards) {
    FundAccount& account = Account(ledger, award.owner);
    // The id is the same for all resources of one group, so they end up in one support entry.
    const std::string id = budget.Id + ":" + Key(award.unit, award.tier);
    auto found = std::find_if(account.Support.begin(), account.Support.end(),
                              [&id](const FundSupport& entry) { return entry.Id == id; });
    if (found == account.Support.end()) {
      FundSupport created;
      created.Id = id;
      created.Alliance = budget.Alliance;
      created.War = budget.War;
      created.Unit = award.unit;
      created.Tier = award.tier;
      created.ExpiresAt = SaturatingSum(now, SupportSeconds);
      account.Support.push_back(std::move(created));
      found = account.Support.end() - 1;
    }
    // Plain assignment is enough, as a group yields at most one award per resource.
    SetAmount(found->Remaining, award.resource, award.amount);
    SetAmount(found->Awarded, award.resource, award.amount);
  }
  for (const auto& [resource, back] : freed)
    SetAmount(treasury.Free, resource, AmountOf(treasury.Free, resource) + back);
  budget.SettledAt = now;
}

}  // namespace QuarnHalvane::Core
