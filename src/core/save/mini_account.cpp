/*
 * Keeps the started run ids of an account as a sorted vector, finds its active run and maps the
 * account to JSON. HasStarted searches by halves, so the ids must be ascending, both those
 * AddStarted puts in and those read from JSON.
 */
#include "core/save/mini_account.h"

#include <algorithm>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

bool MiniAccount::HasStarted(const std::string& id) const {
  return std::binary_search(StartedIds.begin(), StartedIds.end(), id);
}

// Inserts at the first id not less than the new one: "b" goes between "a" and "c", and a second
// "c" changes nothing.
void MiniAccount::AddStarted(const std::string& id) {
  const auto at = std::lower_bound(StartedIds.begin(), StartedIds.end(), id);
  if (at == StartedIds.end() || *at != id) StartedIds.insert(at, id);
}

// An id that names no run, or a run no longer active, gives null and is not cleared. The pointer
// is into Runs and holds until that run is erased.
MiniRun* MiniAccount::ActiveRun() {
  if (!ActiveId) return nullptr;
  const auto run = Runs.find(*ActiveId);
  return run != Runs.end() && run->second.State.Active() ? &run->second : nullptr;
}

const Engine::Json::RecordFields<MiniAccount>& JsonFields(Engine::Json::Tag<MiniAccount>) {
  static const auto fields = Engine::Json::RecordFields<MiniAccount>()
                                 .Field("Week", &MiniAccount::Week)
                                 .Field("TicketAt", &MiniAccount::TicketAt)
                                 .Field("ExtraEntryDay", &MiniAccount::ExtraEntryDay)
                                 .Field("NaturalTickets", &MiniAccount::NaturalTickets)
                                 .Field("Tokens", &MiniAccount::Tokens)
                                 .Field("Used", &MiniAccount::Used)
                                 .Field("Lifetime", &MiniAccount::Lifetime)
                                 .Field("Best", &MiniAccount::Best)
                                 .Field("Runs", &MiniAccount::Runs)
                                 .Field("StartedIds", &MiniAccount::StartedIds)
                                 .Field("ActiveId", &MiniAccount::ActiveId);
  return fields;
}

}  // namespace QuarnHalvane::Core
