#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/modifiers/modifier_target.h"

namespace QuarnHalvane::Core {

// One technology of the alliance's catalogue; a technology without a colony modifier (member
// slots, help rights, rally seats) has no target.
struct AllianceTechnology {
  std::string_view Id;
  std::string_view Name;
  std::string_view Branch;
  std::string_view Effect;
  int32_t MaxLevel = 5;
  double Step = 0;
  std::optional<ModifierTarget> Target;
  std::string_view Resource;
};

// The alliance economy's vocabulary and constants. The server runs the economy; the colony's
// spending quotes a donation from these tables, the alliance screens read them and the
// technology publisher turns levels into colony modifiers.
struct AllianceEconomyRules {
  // The donation choices, in the table's order ("diamond" is the premium currency).
  static constexpr std::array<std::string_view, 5> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal", "diamond"};
  // The amount one donation of each choice pays, and the research points it credits.
  static constexpr std::array<int64_t, 5> Costs = {1'000, 1'000, 1'000, 1'000, 10};
  static constexpr std::array<int64_t, 5> Credits = {100, 70, 50, 300, 200};
  // By a technology's current level (0 to 4): the points and seconds of the step to the next.
  static constexpr std::array<int64_t, 5> ResearchPoints = {60'000, 180'000, 540'000, 1'620'000, 4'860'000};
  static constexpr std::array<int64_t, 5> ResearchSeconds = {3'600, 10'800, 28'800, 72'000, 172'800};
  static constexpr int32_t ChargeCap = 20;
  static constexpr int64_t ChargeSeconds = 1'800;
  static constexpr int32_t HelpTokenCap = 2'000;

  static constexpr std::array<AllianceTechnology, 14> Technologies = {{
      {"metal", "Metal üretimi", "Gelişim", "Metal üretimi", 5, 0.02, ModifierTarget::ResourceProduction, "Metal"},
      {"ionex", "Ionex üretimi", "Gelişim", "Ionex üretimi", 5, 0.02, ModifierTarget::ResourceProduction, "Ionex"},
      {"water", "Su üretimi", "Gelişim", "Su üretimi", 5, 0.02, ModifierTarget::ResourceProduction, "Water"},
      {"crystal", "Kristal üretimi", "Gelişim", "Kristal üretimi", 5, 0.02, ModifierTarget::ResourceProduction,
       "EnergyCrystal"},
      {"construction", "İnşaat hızı", "Gelişim", "İnşaat hızı", 5, 0.02, ModifierTarget::ConstructionSpeed, ""},
      {"research", "Araştırma hızı", "Gelişim", "Araştırma hızı", 5, 0.02, ModifierTarget::ResearchSpeed, ""},
      {"repair", "Onarım hızı", "Gelişim", "Üç onarım kuyruğu hızı", 5, 0.02, ModifierTarget::RepairSpeed, ""},
      {"storage", "Ambar kapasitesi", "Gelişim", "Kaynak kapasitesi", 5, 0.04, ModifierTarget::StorageCapacity, ""},
      {"members", "Üye kapasitesi", "Gelişim", "Üye kontenjanı", 5, 10, std::nullopt, ""},
      {"help", "Birlik dayanışması", "Gelişim", "İş başına yardım hakkı", 5, 2, std::nullopt, ""},
      {"rally", "Rally kapasitesi", "Savaş", "Rally katılımcısı", 1, 1, std::nullopt, ""},
      {"attack", "Saldırı koordinasyonu", "Savaş", "ATK", 5, 0.016, ModifierTarget::UnitAttack, ""},
      {"health", "Filo dayanıklılığı", "Savaş", "HP", 5, 0.008, ModifierTarget::UnitHealth, ""},
      {"defence", "Hasar dengeleme", "Savaş", "Hasar azaltma", 5, 0.008, ModifierTarget::DamageReduction, ""},
  }};

  // The technology with that id (case-sensitive), or null.
  static const AllianceTechnology* Find(std::string_view id);
  // The day number (days since 1970-01-01 UTC) of the Monday beginning the week of `now`. The
  // day divides toward zero as the server's does: server times never precede 1970.
  static int64_t Week(int64_t now);
  // The weekly prize of a ranking place.
  static int64_t WeeklyTokens(int32_t rank);
  static int32_t WeeklySpeedups(int32_t rank);
};

}  // namespace QuarnHalvane::Core
