#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "captains/captain_category.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct CaptainRosterSaveData;
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// Skill levels, paid with the skill books of the captain's category.
struct CaptainSkillBooks {
  static const char* Items(CaptainCategory category);
  // None for an id outside the catalogue.
  static std::optional<std::string> Item(std::string_view captainId);
  // The Turkish name of a skill-book item; any other item is named by its id.
  static std::string Name(std::string_view item);
  // Books for `level` (1 to 5); 0 for any other level and for ids outside the catalogue.
  static int64_t Cost(std::string_view captainId, int32_t level);
  // An active skill exists only at index 0 and only for a captain with a squad skill; a passive
  // where the captain's definition authors one at that index.
  static bool IsAuthored(const Core::GameDatabase* database, std::string_view captainId, bool active, int32_t index);
  // Raises the skill named by the action ("skill-active:0", "skill-passive:2") to `nextLevel`;
  // false with the refusal text in `error`, changing nothing.
  static bool Upgrade(Core::CaptainRosterSaveData& roster, Core::CaptainSaveData& captain,
                      const Core::GameDatabase* database, std::string_view action, int32_t nextLevel,
                      std::string& error);
};

}  // namespace QuarnHalvane::Captains
