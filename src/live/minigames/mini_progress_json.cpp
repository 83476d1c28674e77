/*
 * Turns JSON text from a server into a run or an account and refuses it with one readable reason
 * if a value breaks the rules. ReadRun and ReadAccount parse first, then tidy what may vary
 * (unknown games, order and repeats in sets), and only then run the checks. CheckAccount applies
 * CheckRun to each stored run, and the error text gains a path on the way out. An empty error
 * string means success throughout.
 */
#include "live/minigames/mini_progress_json.h"

#include <algorithm>

#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/text/utf.h"
#include "live/minigames/mini_state_json.h"

namespace QuarnHalvane::Live {
namespace {

// Only the first issue is reported; a read that succeeded but has issues still counts as refused.
std::string IssueText(const Engine::Json::RecordReadResult& read) {
  if (!read.ok) return read.error;
  if (read.Issues.empty()) return {};
  const Engine::Json::ReadIssue& issue = read.Issues.front();
  return issue.Path.empty() ? issue.Message : issue.Path + ": " + issue.Message;
}

bool KnownKind(const std::string& name) { return name == "SealProtocol" || name == "ShieldRicochet"; }

template <typename Map>
void DropUnknown(Map& map, const char* field) {
  for (auto it = map.begin(); it != map.end();) {
    if (KnownKind(it->first)) {
      ++it;
      continue;
    }
    // Logged before the erase, which destroys the key; erase returns the next entry, so the loop
    // must not advance again.
    Engine::Log::Warning("[MiniProgressJson] Dropped " + std::string(field) + " of unknown game '" + it->first + "'.");
    it = map.erase(it);
  }
}

std::string Negative(const std::string& name, std::int64_t value) {
  return name + " " + std::to_string(value) + " is negative";
}

std::string CheckId(const std::string& id, const std::string& name) {
  // Counts UTF-16 units, the same measure Start uses, so a character outside the basic plane
  // counts as two.
  const std::size_t length = Engine::Utf8ToUtf16(id).size();
  if (length < 1 || length > 64) return name + " has " + std::to_string(length) + " characters, not 1 to 64";
  return {};
}

// A set on the wire may come unordered or repeated.
void Normalise(std::vector<std::string>& ids) {
  // unique removes only neighbouring repeats, so the sort must come first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace

std::string MiniProgressJson::Write(const MiniAccount& account) {
  return Engine::Json::ToJsonText(account, Engine::Json::Profile::Server);
}

std::string MiniProgressJson::CheckRun(const MiniRun& run) {
  if (std::string error = CheckId(run.Id, "Id"); !error.empty()) return error;
  // The enum may hold a number that names no game, so it is compared as a plain integer.
  const auto kind = static_cast<std::int32_t>(run.Kind);
  if (kind != 0 && kind != 1) return "Kind " + std::to_string(kind) + " is not a mini-game";
  if (run.Ordinal < 1 || run.Ordinal > 50) return "Ordinal " + std::to_string(run.Ordinal) + " is outside 1..50";
  if (run.RewardMultiplier != 1 && run.RewardMultiplier != 2) {
    return "RewardMultiplier " + std::to_string(run.RewardMultiplier) + " is not 1 or 2";
  }
  const std::pair<const char*, std::int64_t> counts[] = {
      {"Week", run.Week},
      {"StartedAt", run.StartedAt},
      {"LastContact", run.LastContact},
      {"AcceptedInputs", run.AcceptedInputs},
      {"Earned", run.Earned},
      {"LifetimeAward", run.LifetimeAward},
  };
  for (const auto& [name, value] : counts) {
    if (value < 0) return Negative(name, value);
  }
  // Callers put their own prefix before this, as in Best.SealProtocol.State. followed by the
  // state's reason.
  if (std::string error = MiniStateJson::Check(run.State); !error.empty()) return "State." + error;
  return {};
}

std::string MiniProgressJson::CheckAccount(const MiniAccount& a) {
  const std::pair<const char*, std::int64_t> counts[] = {
      {"TicketAt", a.TicketAt}, {"NaturalTickets", a.NaturalTickets}, {"Tokens", a.Tokens}};
  for (const auto& [name, value] : counts) {
    if (value < 0) return Negative(name, value);
  }
  // -1 is accepted in these two fields, unlike in the counts above.
  if (a.Week < -1) return "Week " + std::to_string(a.Week) + " is below -1";
  if (a.ExtraEntryDay < -1) return "ExtraEntryDay " + std::to_string(a.ExtraEntryDay) + " is below -1";
  for (const auto* map : {&a.Used, &a.Lifetime}) {
    for (const auto& [kind, count] : *map) {
      if (count < 0) return Negative((map == &a.Used ? "Used." : "Lifetime.") + kind, count);
    }
  }
  for (const auto& [kind, run] : a.Best) {
    // CheckRun goes first, so the kind is known to be valid before its name is compared with the
    // key.
    if (std::string error = CheckRun(run); !error.empty()) return "Best." + kind + "." + error;
    if (kind != MiniKindName(run.Kind)) return "Best." + kind + " holds a run of another game";
  }
  for (const auto& [id, run] : a.Runs) {
    if (std::string error = CheckRun(run); !error.empty()) return "Runs[" + id + "]." + error;
    // Start looks runs up by key while Stop compares ActiveId with run.Id, so the two must agree.
    if (id != run.Id) return "Runs[" + id + "] holds the run " + run.Id;
  }
  for (const std::string& id : a.StartedIds) {
    if (std::string error = CheckId(id, "a started id"); !error.empty()) return "StartedIds: " + error;
  }
  if (a.ActiveId && a.Runs.find(*a.ActiveId) == a.Runs.end()) return "ActiveId names no run";
  return {};
}

void MiniProgressJson::DropUnknownKinds(MiniAccount& account) {
  DropUnknown(account.Used, "Used");
  DropUnknown(account.Lifetime, "Lifetime");
  DropUnknown(account.Best, "Best");
}

MiniRunReadResult MiniProgressJson::ReadRun(std::string_view text) {
  MiniRunReadResult result;
  result.error = IssueText(Engine::Json::FromJsonText(text, result.Run));
  if (result.error.empty()) {
    // Sorted and freed of repeats before the check, as a set may arrive in any order.
    std::vector<std::int32_t>& chains = result.Run.State.MultiChains;
    std::sort(chains.begin(), chains.end());
    chains.erase(std::unique(chains.begin(), chains.end()), chains.end());
    result.error = CheckRun(result.Run);
  }
  result.ok = result.error.empty();
  return result;
}

MiniAccountReadResult MiniProgressJson::ReadAccount(std::string_view text) {
  MiniAccountReadResult result;
  result.error = IssueText(Engine::Json::FromJsonText(text, result.Account));
  if (result.error.empty()) {
    // Entries of an unknown game are dropped before the check, so they do not cost the whole
    // account. Runs is not filtered: a run of an unknown kind there still refuses it.
    DropUnknownKinds(result.Account);
    Normalise(result.Account.StartedIds);
    for (auto* map : {&result.Account.Best, &result.Account.Runs}) {
      for (auto& [key, run] : *map) {
        std::vector<std::int32_t>& chains = run.State.MultiChains;
        std::sort(chains.begin(), chains.end());
        chains.erase(std::unique(chains.begin(), chains.end()), chains.end());
      }
    }
    result.error = CheckAccount(result.Account);
  }
  result.ok = result.error.empty();
  return result;
}

}  // namespace QuarnHalvane::Live
