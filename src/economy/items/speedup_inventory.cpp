/*
 * Counts the speed-up items a player holds, spends one on a job and converts stock between two
 * kinds, working entirely through the session passed in. With a configured server, Count,
 * Durations and Use look only at the server's item list, and Use sends a command and leaves the
 * stock alone. Otherwise they use the journal first and then, for General items without a server
 * view, the arena rewards. Convert works on the journal alone and finishes its checks before it
 * writes, so its own refusals need no undo.
 */
#include "economy/items/speedup_inventory.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/signal_workshop.h"
#include "economy/items/speedup_session.h"
#include "engine/crypto/guid.h"

namespace QuarnHalvane::Economy {

namespace {

constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();
// Stack counts are 64-bit, but Convert does not let a stack it adds to pass this 32-bit limit.
constexpr int64_t MaxItemCount = std::numeric_limits<int32_t>::max();

// Comparing with Max64 - b avoids the overflow that a + b could cause. b must not be negative, or
// the subtraction itself overflows, so callers clamp it to 0 first.
int64_t SaturatingSum(int64_t a, int64_t b) { return a > Max64 - b ? Max64 : a + b; }

bool UseBlocked(ISpeedupSession& session) {
  if (session.ServerOwnsColonyEconomy() && !session.ServerConfigured()) return true;
  if (session.SaveBlockedReason()) return true;
  if (session.ServerBusy() || session.ServerHasPendingAttack() || session.PendingProgressCommand()) return true;
  return session.HasServerView() && session.ServerViewWorldRevision() != session.AppliedWorldRevision();
}

}  // namespace

// Reads the journal even when a server is configured, so it can differ from what Count reports.
const SpeedupStock* SpeedupInventory::Stock(ISpeedupSession& session, SpeedupKind kind) {
  return session.JournalStock(kind);
}

int64_t SpeedupInventory::Count(ISpeedupSession& session, SpeedupKind kind, int32_t minutes) {
  if (minutes < 1) return 0;
  if (session.ServerConfigured()) {
    const ServerItemCounts* items = session.ServerItems();
    // A missing server list counts as nothing held; the journal is not a fallback.
    if (items == nullptr) return 0;
    int64_t sum = 0;
    for (const auto& [id, count] : *items) {
      // Two ids can parse to the same item, such as "ResearchSpeedup1Minute" and
      // "ResearchSpeedup1Minutes", so the loop adds up matches and does not stop at the first. An
      // id that does not parse equals no item.
      if (ParseSpeedupItem(id) == SpeedupItem{kind, minutes}) sum = SaturatingSum(sum, std::max<int64_t>(0, count));
    }
    return sum;
  }
  int64_t sum = 0;
  if (const SpeedupStock* stock = session.JournalStock(kind)) {
    const auto held = stock->find(minutes);
    if (held != stock->end()) sum = std::max<int64_t>(0, held->second);
  }
  if (kind == SpeedupKind::General && !session.HasServerView()) {
    if (const std::optional<std::string> item = ArenaItem(minutes))
      sum = SaturatingSum(sum, std::max<int64_t>(0, session.ArenaItemCount(*item)));
  }
  return sum;
}

std::vector<int32_t> SpeedupInventory::Durations(ISpeedupSession& session, SpeedupKind kind) {
  std::set<int32_t> minutes;
  if (session.ServerConfigured()) {
    if (const ServerItemCounts* items = session.ServerItems()) {
      for (const auto& [id, count] : *items) {
        const std::optional<SpeedupItem> item = ParseSpeedupItem(id);
        if (count > 0 && item && item->kind == kind) minutes.insert(item->minutes);
      }
    }
    return {minutes.begin(), minutes.end()};
  }
  std::set<int32_t> candidates;
  if (const SpeedupStock* stock = session.JournalStock(kind))
    for (const auto& [held, count] : *stock)
      if (held > 0) candidates.insert(held);
  // Arena rewards may exist for minutes the journal has no entry for, so these are tried as well
  // and Count then drops those not held. The three values must match the cases in ArenaItem.
  if (kind == SpeedupKind::General) candidates.insert({5, 10, 60});
  for (const int32_t held : candidates)
    if (Count(session, kind, held) > 0) minutes.insert(held);
  return {minutes.begin(), minutes.end()};
}

bool SpeedupInventory::Use(ISpeedupSession& session, SpeedupKind kind, int32_t minutes, const std::string& jobId) {
  if (!SpeedupKindName(kind) || UseBlocked(session)) return false;
  if (session.ServerConfigured()) {
    if (!session.HasServerView()) return false;
    const ServerItemCounts* items = session.ServerItems();
    if (items == nullptr) return false;
    // An id the player holds none of would only be refused by the server.
    auto found = std::find_if(items->begin(), items->end(), [&](const auto& entry) {
      return entry.second > 0 && ParseSpeedupItem(entry.first) == SpeedupItem{kind, minutes};
    });
    if (found == items->end()) return false;
    Engine::Json::Object values;
    values.Set("job", jobId);
    values.Set("mode", "item");
    values.Set("item", found->first);
    // True means the command was started, not that the item is spent or the job shortened.
    session.StartSpeedupCommand(Engine::Json::Value(std::move(values)));
    return true;
  }
  if (minutes < 1) return false;
  SpeedupStock* stock = session.JournalStock(kind);
  // The default iterator stands in only when there is no stock; the next test checks stock first,
  // so it is never compared.
  const auto held = stock != nullptr ? stock->find(minutes) : SpeedupStock::iterator();
  if (stock != nullptr && held != stock->end() && held->second > 0) {
    std::vector<ArenaSpeedupJob> targets = session.SpeedupTargets();
    const ArenaSpeedupJob* target = FindSpeedupJob(targets, jobId);
    // A General item fits a job of another kind; a typed item fits only its own. Once the journal
    // holds the item, a refusal here does not go on to try the arena rewards.
    if (target == nullptr || !target->Apply || (kind != SpeedupKind::General && kind != target->Kind)) return false;
    // Taken before the time is applied, and given back when the job refuses it.
    --held->second;
    const auto giveBack = [&] {
      // Looks the stock up again instead of reusing held, so it still works if applying the time
      // replaced the stock.
      if (SpeedupStock* now = session.JournalStock(kind)) ++(*now)[minutes];
    };
    // Widened to 64 bits before the multiplication; 5 minutes become 300 seconds.
    if (!ApplyOrUndo(*target, int64_t{minutes} * 60, giveBack)) return false;
    session.Save();
    return true;
  }
  if (kind != SpeedupKind::General) return false;
  const std::optional<std::string> item = ArenaItem(minutes);
  if (!item || session.HasServerView()) return false;
  std::vector<ArenaSpeedupJob> targets = session.SpeedupTargets();
  const ArenaSpeedupJob* target = FindSpeedupJob(targets, jobId);
  if (target == nullptr || !target->Apply) return false;
  if (!session.UseArenaItem(Engine::Guid::NewGuid().ToString(), *item, jobId, target->Apply)) return false;
  session.Save();
  return true;
}

std::optional<std::string> SpeedupInventory::Convert(ISpeedupSession& session, SpeedupKind kind,
                                                     const SpeedupStock& selected) {
  if (session.ServerOwnsColonyEconomy()) return "Bağlı kolonide sunucu envanterini kullan.";
  if (session.SaveBlockedReason() || session.ServerBusy() || session.ServerHasPendingAttack() ||
      session.PendingProgressCommand() || session.PendingAllianceCommand())
    return "Önce bekleyen işlemi tamamla.";
  const std::optional<SpeedupAllianceRights> rights = session.FreshAllianceRights();
  if (!rights) return "Sinyal haklarını yeniden eşitle.";
  if (std::optional<std::string> refused =
          Core::SignalWorkshop::Gate(rights->ConnectedSignals, rights->MemberSince, rights->Now))
    return refused;
  const std::optional<std::string_view> name = SpeedupKindName(kind);
  const std::optional<std::string_view> oppositeName = name ? Core::SignalWorkshop::Opposite(*name) : std::nullopt;
  const std::optional<SpeedupKind> opposite = oppositeName ? ParseSpeedupKind(*oppositeName) : std::nullopt;
  if (!opposite) return "Bu eşya türü dönüştürülemez.";
  const Core::SignalWorkshop::Quoted quote = Core::SignalWorkshop::Quote(&selected, session.JournalStock(kind));
  if (quote.refusal) return quote.refusal;
  const SpeedupStock* target = session.JournalStock(*opposite);
  // The additions go into a copy, so a stack that would grow too large can still refuse with the
  // journal untouched.
  SpeedupStock converted = target != nullptr ? *target : SpeedupStock();
  for (const auto& [minutes, count] : Core::SignalWorkshop::Pack(quote.minutes)) {
    int64_t& held = converted[minutes];
    // With 2,147,483,645 held and 3 to add, the bound is 2,147,483,644 and the conversion is
    // refused.
    if (held > MaxItemCount - count) return "Daha az eşya seç.";
    held += count;
  }
  // The quote has already refused an empty selection and one the stock cannot cover, so the stock
  // exists here and no count falls below 0. An entry that reaches 0 stays in the map, and Count
  // and Durations treat it as not held.
  SpeedupStock& source = *session.JournalStock(kind);
  for (const auto& [minutes, count] : selected) source[minutes] -= count;
  session.SetJournalStock(*opposite, std::move(converted));
  return session.Save();
}

std::optional<std::string> SpeedupInventory::ArenaItem(int32_t minutes) {
  switch (minutes) {
    case 5:
      return "GeneralSpeedup5Minutes";
    case 10:
      return "GeneralSpeedup10Minutes";
    case 60:
      return "GeneralSpeedup60Minutes";
    default:
      return std::nullopt;
  }
}

}  // namespace QuarnHalvane::Economy
