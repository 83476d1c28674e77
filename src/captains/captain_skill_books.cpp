/*
 * Prices captain skill upgrades in books and carries them out. The captain's category selects both
 * the kind of book and a price factor, while the target level selects the base price. Upgrade
 * parses the action, runs every check and only then changes the roster and the captain, so a
 * refusal leaves both as they were and sets just the error text. Saving is left to the caller.
 */
#include "captains/captain_skill_books.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "captains/captain_growth.h"
#include "combat/squad_skill.h"
#include "core/captain_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

constexpr std::array<int64_t, 5> BooksPerLevel = {1, 5, 10, 20, 40};

// The category is used directly as an index here and in Items, so both arrays must follow the
// order of the enum.
int64_t Factor(CaptainCategory category) {
  constexpr std::array<int64_t, 4> factors = {1, 2, 4, 4};
  return factors[static_cast<std::size_t>(category)];
}

// Reads the number after the last colon: "skill-active:0" gives 0. A missing colon, no digits or
// trailing text as in ":1x" gives nothing. A minus sign does parse, and IsAuthored turns negative
// indexes away.
std::optional<int32_t> SkillIndex(std::string_view action) {
  const std::size_t colon = action.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view digits = action.substr(colon + 1);
  int32_t index = 0;
  const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (problem != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return index;
}

}  // namespace

const char* CaptainSkillBooks::Items(CaptainCategory category) {
  constexpr std::array<const char*, 4> items = {"BlueCaptainSkillBook", "PurpleCaptainPassiveSkillBook",
                                                "LegendaryCaptainSkillBook", "CelestialCaptainSkillBook"};
  return items[static_cast<std::size_t>(category)];
}

std::optional<std::string> CaptainSkillBooks::Item(std::string_view captainId) {
  if (!CaptainGrowth::IsKnown(captainId)) return std::nullopt;
  return Items(CaptainGrowth::Category(captainId));
}

std::string CaptainSkillBooks::Name(std::string_view item) {
  constexpr std::array<const char*, 4> names = {"Mavi Beceri Kitabı", "Mor Beceri Kitabı", "Altın Beceri Kitabı",
                                                "Kızıl Beceri Kitabı"};
  // Finds the category by comparing against Items, so the names must stay in the same order. An
  // unknown item is shown under its own id.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (item == Items(static_cast<CaptainCategory>(i))) return names[i];
  return std::string(item);
}

// Level 3 for a category with factor 2 costs 10 * 2 = 20 books. This is the price of that one step
// and not a running total.
int64_t CaptainSkillBooks::Cost(std::string_view captainId, int32_t level) {
  if (level < 1 || level > 5 || !CaptainGrowth::IsKnown(captainId)) return 0;
  return BooksPerLevel[static_cast<std::size_t>(level - 1)] * Factor(CaptainGrowth::Category(captainId));
}

bool CaptainSkillBooks::IsAuthored(const Core::GameDatabase* database, std::string_view captainId, bool active,
                                   int32_t index) {
  // There is a single active skill, so index 0 is the only valid one and the database is not
  // needed.
  if (active) return index == 0 && Combat::Squads::SquadSkill::ForCaptain(captainId) != nullptr;
  if (!database || index < 0) return false;
  const Core::CaptainDefinition* definition = database->GetCaptain(captainId);
  if (!definition || static_cast<std::size_t>(index) >= definition->passives.size()) return false;
  const auto& passive = definition->passives[static_cast<std::size_t>(index)];
  // A passive slot can exist and still be empty, so the index check alone is not enough.
  return passive.has_value() && passive->IsAuthored();
}

bool CaptainSkillBooks::Upgrade(Core::CaptainRosterSaveData& roster, Core::CaptainSaveData& captain,
                                const Core::GameDatabase* database, std::string_view action, int32_t nextLevel,
                                std::string& error) {
  const std::string captainId = captain.CaptainId.value_or("");
  const bool active = action.starts_with("skill-active:");
  const std::optional<int32_t> index = SkillIndex(action);
  if (!index || !CaptainGrowth::IsKnown(captainId) || !IsAuthored(database, captainId, active, *index)) {
    error = "Bu beceri henüz tanımlı değil.";
    return false;
  }
  std::vector<int32_t>& levels = active ? captain.ActiveAbilityLevels : captain.PassiveAbilityLevels;
  const auto at = static_cast<std::size_t>(*index);
  // Levels rise one at a time: a skill at level 1 accepts only 2. A repeated request for 2 is
  // refused after the first, so it takes no more books.
  if (at >= levels.size() || nextLevel < 1 || nextLevel > Core::CaptainSaveData::MaxAbilityLevel ||
      levels[at] != nextLevel - 1) {
    error = "Sıradaki beceri seviyesini seç.";
    return false;
  }
  if (captain.Rank < nextLevel) {
    error = "Beceri için Rütbe " + std::to_string(nextLevel) + " gerekiyor.";
    return false;
  }
  // Item has a value here because IsKnown was checked above.
  const std::string item = *Item(captainId);
  const int64_t books = Cost(captainId, nextLevel);
  // Uses find because operator[] would add an empty entry to the roster even when the upgrade is
  // refused.
  const auto held = roster.SkillBooks.find(item);
  const int64_t count = held == roster.SkillBooks.end() ? 0 : held->second;
  if (count < books) {
    error = Name(item) + " yetersiz: " + std::to_string(std::max<int64_t>(0, count)) + " / " + std::to_string(books);
    return false;
  }
  roster.SkillBooks[item] = count - books;
  levels[at] = nextLevel;
  return true;
}

}  // namespace QuarnHalvane::Captains
