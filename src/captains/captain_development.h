#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// The growth actions on the captain roster. Each is idempotent by its request id and guarded by
// the roster's revision; a refusal sets `error` to the player's text and changes nothing.
struct CaptainDevelopment {
  static constexpr std::size_t MaxRequestIdLength = 128;

  // Actions: "xp" (value: the target level), "rank-step" (the next step), "star" (the next
  // rank), "skill-active:<index>" and "skill-passive:<index>" (the next skill level).
  static bool Apply(Core::CaptainRosterSaveData& roster, std::string_view requestId, int64_t revision,
                    std::string_view action, std::string_view captainId, int32_t value, bool universal,
                    int32_t commandCentreLevel, std::string& error, const Core::GameDatabase* database);
  // Moves surplus shards of a rank-V captain to a captain released in an earlier season.
  static bool Exchange(Core::CaptainRosterSaveData& roster, std::string_view requestId, int64_t revision,
                       std::string_view sourceCaptain, std::string_view targetCaptain, int32_t amount, int32_t season,
                       const std::map<std::string, int32_t, std::less<>>& releaseSeasonByCaptain, std::string& error);
  static bool CanAwaken(const Core::CaptainSaveData* captain, int32_t authoredActiveCount, int32_t authoredPassiveCount,
                        bool serverVerifiedTrial);
  // Brings the roster to the current growth model; run for a new colony and when a save is
  // prepared or normalised.
  static void Migrate(Core::CaptainRosterSaveData& roster);
};

}  // namespace QuarnHalvane::Captains
