#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/game_database.h"

namespace QuarnHalvane::Core {

// The outcome of loading the data set: the database, or the file that failed and why.
struct GameDatabaseLoadResult {
  bool ok = false;
  // Path of the failing file relative to the data folder, e.g. "buildings/MetalMine.json".
  std::string File;
  std::string error;
  std::unique_ptr<GameDatabase> Database;
};

// Reads the game data from a data folder: game_database.json with the resources and the lists
// of kinds, buildings/<Id>.json and units/<Id>.json (layout in data/README.md). A file of these
// that is missing, is not JSON or holds a value of the wrong type fails the whole load.
// Captains, catalogues, themes, decoration sets and the world map definition never fail it: a file or an entry of
// theirs that cannot be read is skipped with a warning. References between definitions are resolved by id; an unknown
// id is logged as an error and left unset. Pictures come from DataPictures.
class GameDatabaseLoader {
 public:
  static constexpr std::string_view DatabaseFile = "game_database.json";
  static constexpr std::string_view BuildingsFolder = "buildings";
  static constexpr std::string_view UnitsFolder = "units";
  static constexpr std::string_view CaptainsFolder = "captains";
  static constexpr std::string_view CataloguesFolder = "catalogues";
  static constexpr std::string_view ThemesFolder = "themes";
  static constexpr std::string_view DecorationsFolder = "decorations";
  static constexpr std::string_view WorldFolder = "World";

  static GameDatabaseLoadResult Load(const std::filesystem::path& dataFolder);

  // Whether an id listed in game_database.json may name a file: letters, digits, '_' and '-'.
  static bool IsFileId(std::string_view id);
};

}  // namespace QuarnHalvane::Core
