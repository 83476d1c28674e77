#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "economy/items/speedup_kind.h"
#include "engine/math/math_types.h"

namespace QuarnHalvane::UI {

// The HUD's fixed palette and id lists, shared by every HUD feature.
struct ColonyHudTables {
  // Sheet background, unselected tabs, command chrome bars.
  static constexpr Engine::Color Surface{0.035f, 0.085f, 0.115f, 1};
  // Buttons, footer bars, raised cards.
  static constexpr Engine::Color Raised{0.055f, 0.13f, 0.17f, 1};
  static constexpr Engine::Color Ink{0.92f, 0.94f, 0.94f, 1};
  static constexpr Engine::Color Muted{0.72f, 0.8f, 0.86f, 1};
  static constexpr Engine::Color Gold{0.88f, 0.72f, 0.4f, 1};
  static constexpr Engine::Color Cyan{0.43f, 0.82f, 0.95f, 1};
  static constexpr Engine::Color MapSurface{0.025f, 0.065f, 0.1f, 1};
  static constexpr Engine::Color ResourceGood{0.45f, 0.9f, 0.71f, 1};
  static constexpr Engine::Color ResourceWarning{1, 0.66f, 0.38f, 1};

  // The top bar's resources in display order; "diamond" is the premium currency's balance.
  static constexpr std::array<std::string_view, 5> ResourceIds{"Metal", "Ionex", "Water", "EnergyCrystal", "diamond"};
  // The three warship classes, in this order.
  static constexpr std::array<std::string_view, 3> WarshipIds{"Unit_Raider", "Unit_Guardian", "Unit_Warship"};

  // The research branches, indexed by the game data's branch value: titles in both languages,
  // their symbol names and colours.
  static constexpr size_t ResearchBranchCount = 7;
  static constexpr std::array<std::string_view, ResearchBranchCount> ResearchTitles{
      "Ekonomi", "Mühendislik", "Askerî", "Lojistik", "Dünya Komitesi", "Sömürge", "Derin Uzay"};
  static constexpr std::array<std::string_view, ResearchBranchCount> ResearchEnglish{
      "Economy", "Engineering", "Military", "Logistics", "World Committee", "Colonization", "Deep Space"};
  static constexpr std::array<std::string_view, ResearchBranchCount> ResearchSymbols{
      "\u2191", "R", "fleet", "fleet", "alliance", "world", "world"};
  static constexpr std::array<Engine::Color, ResearchBranchCount> ResearchColours{{
      {1, 0.69f, 0.24f, 1},
      {0.23f, 0.82f, 1, 1},
      {1, 0.36f, 0.28f, 1},
      {0.3f, 0.91f, 0.64f, 1},
      {0.86f, 0.43f, 1, 1},
      {0.21f, 0.85f, 0.81f, 1},
      {0.5f, 0.51f, 1, 1},
  }};

  // The accent of a resource's symbol and cards.
  static constexpr Engine::Color ResourceAccent(std::string_view id) {
    if (id == "Metal") return {1, 0.73f, 0.35f, 1};
    if (id == "Ionex") return {0.3f, 0.87f, 0.78f, 1};
    if (id == "Water") return {0.35f, 0.73f, 1, 1};
    return {0.79f, 0.58f, 1, 1};
  }

  // The caption under which the speed-up, inventory, event and alliance reward screens name a
  // kind of speed-up item; General and any value that names no kind read "Genel" / "General".
  static constexpr std::string_view SpeedupTitle(Economy::SpeedupKind kind, bool english) {
    switch (kind) {
      case Economy::SpeedupKind::Construction:
        return english ? "Construction" : "İnşaat";
      case Economy::SpeedupKind::Research:
        return english ? "Research" : "Araştırma";
      case Economy::SpeedupKind::Production:
        return english ? "Production" : "Üretim";
      case Economy::SpeedupKind::Repair:
        return english ? "Repair" : "Onarım";
      default:
        return english ? "General" : "Genel";
    }
  }
};

}  // namespace QuarnHalvane::UI
