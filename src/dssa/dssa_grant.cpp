/*
 * Pays ladder rewards into the captain roster and returns a report of what was granted. ApplyClear
 * and ApplyClaim share AddMaterial, which adds to one pool on the roster instead of to single
 * captains. Metal and Crystal are only copied into the report, so the caller must credit them.
 */
#include "dssa/dssa_grant.h"

#include "core/save/captain_roster_save_data.h"
#include "dssa/dssa_progression.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Dssa {

Core::DssaGrantReport DssaGrant::ApplyClear(Core::CaptainRosterSaveData* roster, const DssaClearReward* reward) {
  Core::DssaGrantReport report;
  if (reward == nullptr) return report;
  report.Metal = reward->Metal;
  report.Crystal = reward->Crystal;
  // Without a roster, Metal and Crystal are still reported, but no experience is.
  if (roster == nullptr) return report;
  if (reward->XpMaterial > 0) {
    AddMaterial(roster, reward->XpMaterial);
    report.TacticalReports = reward->XpMaterial;
  }
  for (const DssaCaptainXp& share : reward->CaptainExperience) {
    // The share of a captain missing from the roster is dropped: it is neither pooled, reported
    // nor passed to the others.
    if (Find(roster, share.CaptainId) == nullptr) continue;
    AddMaterial(roster, share.Experience);
    report.DirectExperience = Engine::SaturatingAdd(report.DirectExperience, share.Experience);
  }
  return report;
}

Core::DssaGrantReport DssaGrant::ApplyClaim(Core::CaptainRosterSaveData* roster, const DssaClaimResult* claim) {
  Core::DssaGrantReport report;
  // A refused claim gives an empty report and leaves the roster alone.
  if (claim == nullptr || !claim->Granted()) return report;
  report.Metal = claim->Metal;
  report.Crystal = claim->Crystal;
  if (roster != nullptr && claim->XpMaterial > 0) {
    AddMaterial(roster, claim->XpMaterial);
    report.TacticalReports = claim->XpMaterial;
  }
  return report;
}

void DssaGrant::AddMaterial(Core::CaptainRosterSaveData* roster, int64_t amount) {
  if (roster == nullptr || amount <= 0) return;
  roster->TacticalReports = Engine::SaturatingAdd(roster->TacticalReports, amount);
}

Core::CaptainSaveData* DssaGrant::Find(Core::CaptainRosterSaveData* roster, std::string_view captainId) {
  if (roster == nullptr) return nullptr;
  for (Core::CaptainSaveData& captain : roster->Owned) {
    if (captain.CaptainId && *captain.CaptainId == captainId) return &captain;
  }
  return nullptr;
}

}  // namespace QuarnHalvane::Dssa
