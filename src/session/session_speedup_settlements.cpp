/*
 * Gives the list of busy jobs a copied picture of each settlement's queue, and passes settling and
 * shortening back to the live objects. Without a registry the list is empty and shortening fails.
 */
#include "session/session_speedup_settlements.h"

#include "session/session_services.h"
#include "session/session_tables.h"
#include "settlements/settlement_registry.h"

namespace QuarnHalvane::Session {
namespace {

// The names must stand in the order of the enumerators, since the value is the index: 0 gives
// "Headquarters". A value outside the defined kinds becomes its number as text, so the array is
// not read past its end.
std::string KindName(Core::ColonyBuildingKind kind) {
  static const char* const names[] = {"Headquarters",     "MetalMine",     "IonexExtractor",  "WaterFacility",
                                      "CrystalHarvester", "Warehouse",     "LogisticsCenter", "FrontierReactor",
                                      "SpaceShipyard",    "CivilShipyard", "SentinelTower"};
  const auto index = static_cast<int32_t>(kind);
  return Core::IsDefinedColonyBuildingKind(index) ? names[index] : std::to_string(index);
}

}  // namespace

void SessionSpeedupSettlements::SettleUpTo(int64_t timestamp) {
  SessionTables::ColonyChain().Settle(services, timestamp);
}

std::vector<Arena::SpeedupSettlement> SessionSpeedupSettlements::Settlements() const {
  std::vector<Arena::SpeedupSettlement> listed;
  if (!services.settlementRegistry) return listed;
  for (const auto& settlement : services.settlementRegistry->Settlements()) {
    Arena::SpeedupSettlement entry;
    entry.SettlementId = settlement->SettlementId();
    // An entry is listed even when nothing is queued: its job id is then empty and its kind keeps
    // its default.
    entry.QueueJobId = settlement->QueueJobId().value_or("");
    if (settlement->QueuedKind()) entry.QueuedKind = KindName(*settlement->QueuedKind());
    entry.QueueCompletesAt = settlement->QueueCompletesAt();
    entry.IsPacked = settlement->IsPacked();
    listed.push_back(std::move(entry));
  }
  return listed;
}

bool SessionSpeedupSettlements::TrySpeedUp(const std::string& settlementId, const std::string& jobId, int64_t now,
                                           int64_t seconds) {
  if (!services.settlementRegistry) return false;
  // Looked up again by id, because the listed entries are copies and hold no settlement.
  Settlements::Settlement* settlement = services.settlementRegistry->ById(settlementId);
  return settlement != nullptr && settlement->TrySpeedUp(jobId, now, seconds);
}

}  // namespace QuarnHalvane::Session
