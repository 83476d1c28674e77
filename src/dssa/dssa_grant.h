#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/save/dssa_battle_receipt.h"

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Dssa {

struct DssaClearReward;
struct DssaClaimResult;

// Credits what the ladder pays to the captain roster: XP material and direct XP go to its
// shared pool (TacticalReports); Metal and Crystal are reported, for the caller to credit.
struct DssaGrant {
  static Core::DssaGrantReport ApplyClear(Core::CaptainRosterSaveData* roster, const DssaClearReward* reward);
  static Core::DssaGrantReport ApplyClaim(Core::CaptainRosterSaveData* roster, const DssaClaimResult* claim);
  static void AddMaterial(Core::CaptainRosterSaveData* roster, int64_t amount);
  // The first owned record of the captain, or null.
  static Core::CaptainSaveData* Find(Core::CaptainRosterSaveData* roster, std::string_view captainId);
};

}  // namespace QuarnHalvane::Dssa
