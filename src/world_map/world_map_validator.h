#pragma once

#include <optional>
#include <string>
#include <vector>

namespace QuarnHalvane::World {

class WorldMap;

// The problems a map has against the version-2 plan, in English, in the order found.
class WorldMapValidationResult {
 public:
  WorldMapValidationResult() = default;
  explicit WorldMapValidationResult(std::optional<std::vector<std::string>> problems)
      : problems(problems ? std::move(*problems) : std::vector<std::string>{}) {}

  const std::vector<std::string>& Problems() const { return problems; }
  bool IsValid() const { return problems.empty(); }
  // "World map is valid.", or the count followed by one problem per line, indented by two.
  std::string Summary() const;

 private:
  std::vector<std::string> problems;
};

// Checks a map against the geometry and the version-2 plan, whatever version it records: a
// rebuilt version-1 world fails the lattice checks.
struct WorldMapValidator {
  // Reports, never throws; a null map has the one problem "No map at all.".
  static WorldMapValidationResult Validate(const WorldMap* map);
  static WorldMapValidationResult Validate(const WorldMap& map) { return Validate(&map); }
};

}  // namespace QuarnHalvane::World
