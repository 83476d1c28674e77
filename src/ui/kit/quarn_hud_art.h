#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::UI {

// The names of the HUD's icon pictures and the symbols that mean them. A symbol a screen asks
// for ("★", "Diamond", "home") resolves to the id of its picture ("captains", "velix",
// "colony"), whose art lives under "QuarnHudIcons/".
class QuarnHudArt {
 public:
  static constexpr std::array<std::string_view, 25> Names = {
      "market", "mail",       "captains", "inventory", "colony",    "world",   "alliance", "fleet", "tasks",
      "status", "events",     "weekly",   "offers",    "minigames", "builder", "vip",      "menu",  "settings",
      "energy", "population", "metal",    "ionex",     "water",     "crystal", "velix"};

  // Glyphs and older names the screens still use for the same pictures.
  static constexpr std::pair<std::string_view, std::string_view> Aliases[] = {
      {"\u2605", "captains"},                         // ★
      {"\u25C7", "alliance"},                         // ◇
      {"\u25CE", "world"},                            // ◎
      {"\u03DF", "energy"},                           // ϟ
      {"gift", "offers"},       {"\u2197", "fleet"},  // ↗
      {"people", "population"}, {"P", "population"},  {"EnergyCrystal", "crystal"}, {"shop", "market"},
      {"Metal", "metal"},       {"Ionex", "ionex"},   {"Water", "water"},           {"diamond", "velix"},
      {"Diamond", "velix"},     {"build", "builder"}, {"games", "minigames"},       {"home", "colony"},
  };

  // The picture id of a symbol: an alias's id, else the symbol itself when it is one of Names
  // (compared exactly), else none.
  static std::optional<std::string_view> Resolve(std::string_view symbol);
  // The picture "QuarnHudIcons/" + id of a symbol, loaded once per id; null for a symbol
  // without an id or a missing picture (looked up again next time).
  static std::shared_ptr<const Engine::Sprite> Get(std::string_view symbol);
  static void ClearCache();
};

}  // namespace QuarnHalvane::UI
