#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/modifiers/modifier_target.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/arena_team.h"

namespace QuarnHalvane::Core {
struct CaptainDefinition;
struct CaptainPassiveData;
struct EquipmentItem;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Arena {

class IArenaColonySession;

// Turns the live colony into arena teams: the robot tier it has unlocked, the team a formation
// of captains makes, and the power of the strongest legal team it could field. Holds nothing:
// every call reads the colony afresh through the port.
//
// The notes are Turkish in both HUD languages, and their numbers are written in the Turkish
// culture whatever the HUD's, because they feed the team's fingerprint.
class ArenaProfileAdapter {
 public:
  static constexpr const char* CaptainRefusal = "Kaptan sahibi olunmalı ve kadroda tek olmalı.";
  static constexpr const char* SlotRefusal = "Aynı ekipman yuvasında iki parça.";
  static constexpr const char* CopyRefusal = "Ekipman kopyası.";
  static constexpr const char* ClosingNote =
      "Geçici/sefer/makam, gemi araştırması/sınıfı, garnizon ve setin koşullu etkileri kapsam dışı.";

  // The highest robot tier the colony's Command Centre and robot foundries unlock, even above a
  // locked lower tier; 0 without a robot unit or a tier it qualifies for.
  static int32_t UnlockedRobotTier(const IArenaColonySession& session);
  // `slots` holds captain ids by squad slot; a slot beyond the array, null or empty stays empty.
  // `unlockedTier` is held to 1..10; `equipmentOverride` replaces the arsenal's pieces.
  // Throws Engine::ArgumentError with CaptainRefusal (a captain not owned, without a definition,
  // named twice or named beyond the fifth slot), SlotRefusal or CopyRefusal, and the growth
  // catalogue's error for a captain it lacks. Nothing of a failed build is kept.
  static Core::ArenaTeam Build(const IArenaColonySession& session, std::span<const std::optional<std::string>> slots,
                               int32_t unlockedTier,
                               std::optional<std::span<const Core::EquipmentItem>> equipmentOverride = std::nullopt);
  // The power of the strongest five-captain team with the best spread of the arsenal's gloves,
  // helmets and chests; 0 with fewer than five usable captains. Captains the growth catalogue
  // no longer knows are left out, with a warning.
  static double StrongestLegalPower(const IArenaColonySession& session, int32_t tier);

  // A captain passive at ability level `rank` as an arena modifier for robots of `tier`;
  // `converted` tells whether a ship-only passive was carried over to the robot.
  static bool TryAdaptCaptainPassive(const Core::CaptainPassiveData* passive, int32_t rank, int32_t tier,
                                     std::optional<Core::ProductionModifier>& modifier, bool& converted);
  // The arena value of a captain's unique passive for robots of `tier`, through single
  // precision; false with value 0 when it has none.
  static bool TryUniqueBase(const Core::CaptainDefinition* definition, int32_t tier, double& value);
  static bool IsCombatStat(Core::ModifierTarget target);
  static std::string_view StatLabel(Core::ModifierTarget target);
  static double EquipmentShare(const Core::EquipmentItem& item);
};

}  // namespace QuarnHalvane::Arena
