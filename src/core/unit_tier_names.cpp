/*
 * Puts together the display names of units from constant tables. Find looks up the row of an id,
 * TierAdjective picks a word from the tier table that the row points to, and Name sets that word
 * before the base name. Label adds the tier number under the same condition, so the word and the
 * number appear together or not at all.
 */
#include "core/unit_tier_names.h"

#include <array>

namespace QuarnHalvane::Core {
namespace {

using Adjectives = std::array<std::string_view, 10>;

// Both arrays are in tier order and read at tier - 1. A list of fewer than ten words still
// compiles and leaves empty ones at the end.
struct TierTable {
  Adjectives turkish;
  Adjectives english;
};

constexpr TierTable RaiderTiers{
    {"Çatışmacı", "Gözüpek", "Atılgan", "Vurucu", "Kıdemli", "Seçkin", "Amansız", "Ezici", "Kudretli", "Kusursuz"},
    {"Skirmishing", "Daring", "Bold", "Striking", "Veteran", "Elite", "Relentless", "Overwhelming", "Mighty",
     "Flawless"},
};

constexpr TierTable GuardianTiers{
    {"Nöbetçi", "Kararlı", "Dirençli", "Çelik", "Kıdemli", "Seçkin", "Yılmaz", "Sarsılmaz", "Yüce", "Kusursuz"},
    {"Watchful", "Resolute", "Resilient", "Steel", "Veteran", "Elite", "Dauntless", "Unshakable", "Exalted",
     "Flawless"},
};

constexpr TierTable WarshipTiers{
    {"Cesur", "Atak", "Çetin", "Korkusuz", "Kıdemli", "Seçkin", "Yıkıcı", "Ezici", "Hükümran", "Kusursuz"},
    {"Brave", "Assertive", "Tenacious", "Fearless", "Veteran", "Elite", "Devastating", "Overwhelming", "Sovereign",
     "Flawless"},
};

// Shared by the robot and the civilian ships.
constexpr TierTable TechnicalTiers{
    {"Standart", "Takviyeli", "Güçlendirilmiş", "Gelişmiş", "Yetkin", "Seçkin", "Üstün", "Öncü", "Zirve", "Kusursuz"},
    {"Standard", "Reinforced", "Enhanced", "Advanced", "Proficient", "Elite", "Superior", "Pioneering", "Pinnacle",
     "Flawless"},
};

struct UnitNames {
  std::string_view id;
  std::string_view turkish;
  std::string_view english;
  // Null for a unit whose name carries no tier.
  const TierTable* tiers;
};

// The size must match the rows: a larger one would leave a row with an empty id, which Find would
// return for an empty id.
constexpr std::array<UnitNames, 8> Units{{
    {"Unit_Raider", "Akıncı", "Raider", &RaiderTiers},
    {"Unit_Guardian", "Muhafız", "Guardian", &GuardianTiers},
    {"Unit_Warship", "Muharip", "Warship", &WarshipTiers},
    {"Unit_Robot", "Robot", "Robot", &TechnicalTiers},
    {"Unit_Hauler", "Yük Gemisi", "Hauler", &TechnicalTiers},
    {"Unit_Salvager", "Kurtarma Gemisi", "Salvager", &TechnicalTiers},
    {"Unit_SpyDrone", "Casus Dronu", "Spy Drone", &TechnicalTiers},
    {"Unit_Ark", "Ark", "Ark", nullptr},
}};

// Ids must match exactly, including upper and lower case.
const UnitNames* Find(std::string_view unitId) {
  for (const UnitNames& names : Units)
    if (names.id == unitId) return &names;
  return nullptr;
}

// The adjective of a named tier, or null when the unit's name carries none.
const std::string_view* TierAdjective(std::string_view unitId, int32_t tier, bool english) {
  const UnitNames* names = Find(unitId);
  // The upper limit is the length of the adjective arrays, so the index below stays within them.
  if (names == nullptr || names->tiers == nullptr || tier < 1 || tier > 10) return nullptr;
  const Adjectives& adjectives = english ? names->tiers->english : names->tiers->turkish;
  return &adjectives[static_cast<size_t>(tier - 1)];
}

}  // namespace

bool UnitTierNames::HasTiers(std::string_view unitId) {
  const UnitNames* names = Find(unitId);
  return names != nullptr && names->tiers != nullptr;
}

std::string UnitTierNames::BaseName(std::string_view unitId, bool english) {
  // Comes before the lookup, since an empty id would otherwise be returned as an empty name.
  if (unitId.empty()) return "—";
  const UnitNames* names = Find(unitId);
  if (names == nullptr) return std::string(unitId);
  return std::string(english ? names->english : names->turkish);
}

std::string UnitTierNames::Name(std::string_view unitId, int32_t tier, bool english) {
  const std::string_view* adjective = TierAdjective(unitId, tier, english);
  // A tier outside the range is not an error: tier 11 of the raider reads just "Raider".
  if (adjective == nullptr) return BaseName(unitId, english);
  return std::string(*adjective) + " " + BaseName(unitId, english);
}

std::string UnitTierNames::Label(std::string_view unitId, int32_t tier, bool english) {
  std::string name = Name(unitId, tier, english);
  // Asks for the adjective again instead of examining the name: tier 2 of the robot gives
  // "Reinforced Robot · T2", tier 0 plain "Robot".
  if (TierAdjective(unitId, tier, english) != nullptr) name += " · T" + std::to_string(tier);
  return name;
}

}  // namespace QuarnHalvane::Core
