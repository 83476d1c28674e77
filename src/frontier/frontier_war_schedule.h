#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/save/frontier_strategic_state.h"
#include "frontier/frontier_layout.h"

namespace QuarnHalvane::Frontier {

// The weekly stronghold wars: every castle, signal and centre is fought once a week in a fixed
// UTC slot (signals Wednesday, castles Friday 18:00 to 22:00, the centre Saturday 18:00 to
// 20:00), and an alliance's R5 registers its roster from 72 h to 24 h before the slot; only
// commanders on it may enter. Every player's clock lands on the same slot, so every war
// starts at the same moment for everyone.
//
// The world server holds the rounds and runs Register and CaptureProtection; the client shows
// the calendar and explains Entry. Refusals are the Turkish texts players see and change
// nothing; none means done. Times are UTC Unix seconds; sums that would pass the 64-bit range
// stop at its ends.
class FrontierWarSchedule {
 public:
  static constexpr int64_t Day = 86'400;
  static constexpr int64_t Week = 604'800;
  static constexpr int64_t RegistrationOpensBefore = 259'200;
  static constexpr int64_t RegistrationClosesBefore = 86'400;
  // A signal's wars begin this long after its ring opened.
  static constexpr int64_t SignalRingWait = 259'200;
  static constexpr int64_t CaptureShield = 1'800;

  static constexpr const char* NoTargetText = "Stratejik savaş hedefi gerekli.";

  static bool IsStronghold(std::string_view kind);
  // The start of the kind's slot running at `now`, or else of the next one. Another kind is an
  // Engine::ArgumentError whose message is NoTargetText.
  static int64_t Start(std::string_view kind, int64_t now);
  static int64_t End(std::string_view kind, int64_t start);
  // "<site id>:<start>", the name of a round in the strategic state, rewards and reports.
  static std::string Key(std::string_view siteId, int64_t start);
  static int64_t RegistrationOpens(int64_t start);
  static int64_t RegistrationCloses(int64_t start);
  // Until when a stronghold captured at `captured` in a slot ending at `end` is shielded; 0
  // for none (the centre, or a capture in the slot's last 30 minutes).
  static int64_t CaptureProtection(std::string_view kind, int64_t captured, int64_t end);

  // The round of the site's running or next slot, stored under its key when missing. A site
  // the layout lacks or that is no stronghold is an Engine::ArgumentError (NoTargetText).
  static Core::FrontierWarRound& Round(const FrontierLayout& layout, Core::FrontierStrategicState& state,
                                       std::string_view siteId, int64_t now);
  // Registers the alliance's roster for the site's next round; the first roster stands.
  static std::optional<std::string> Register(const FrontierLayout& layout, Core::FrontierStrategicState& state,
                                             std::string_view siteId, std::string_view alliance, int32_t rank,
                                             std::span<const std::string> members, int64_t now);
  // Whether the commander may enter the site's fight at `at`.
  static std::optional<std::string> Entry(const FrontierLayout& layout, const Core::FrontierStrategicState& state,
                                          std::string_view siteId, std::string_view alliance, std::string_view player,
                                          int64_t at);
};

}  // namespace QuarnHalvane::Frontier
