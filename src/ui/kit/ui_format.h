#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math_types.h"

namespace QuarnHalvane::Core {
struct ResourceAmount;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ResourceInventory;
// Declared here by their fixed numbers so that the texts need no building or production code.
enum class BuildingActionResult : int32_t;
enum class UnitProductionResult : int32_t;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::UI {

// The short texts every screen shows for numbers, durations, resource lists and refused
// actions. Numbers follow the current culture (the HUD language's); screens add their own
// Turkish or English words around them. Apart from the palette everything here is pure.
class UiFormat {
 public:
  // What an empty rate list shows.
  static constexpr std::string_view Nothing = "\u2014";

  // The palette's colour tags ("#FF6B6B"): what the colour markup of cost and muted texts uses.
  static const std::string& ShortfallColour();
  static const std::string& GainColour();
  static const std::string& MutedColour();
  static const std::string& WarnColour();

  // Replaces the four palette colours (the legacy building panel restyles with it). A colour
  // equal to the stored one keeps its tag, so the hand-picked starting tags survive a restyle
  // with the same colours.
  static void SetPalette(Engine::Color shortfall, Engine::Color gain, Engine::Color muted, Engine::Color warn);
  // One colour of SetPalette: stores `next` and rewrites `storedHex` from its red, green and
  // blue channels unless it matches `stored` within a squared distance of 1e-10.
  static void Adopt(Engine::Color& stored, std::string& storedHex, Engine::Color next);
  // Back to the starting palette; tests use it to leave the process-wide state as they found it.
  static void ResetPalette();

  // Compact amount: "999.5", "1,234", "12.3K", "2.5M", "3B" (en-US separators).
  static std::string Amount(double value);
  // Two-unit duration, the second unit always two digits: "0s", "59s", "1m 00s", "1d 01h".
  static std::string Duration(int64_t seconds);
  // A resource's shown name by its id, as the HUD names it; empty: the game data's own name.
  using ResourceName = std::function<std::string(std::string_view id)>;
  // "120 Metal/h, -4 Water/h": each present, non-zero entry times the multiplier, its shown
  // name and the suffix; Nothing when no entry is left.
  static std::string Rates(std::span<const Core::ResourceAmount> rates, double multiplier, std::string_view suffix,
                           const ResourceName& name = {});
  // "500 Metal   20 Water": each present, positive entry; one the inventory (when given) cannot
  // cover is wrapped in the shortfall colour. "free" when no entry is left.
  static std::string Cost(std::span<const Core::ResourceAmount> costs, const Economy::ResourceInventory* inventory,
                          const ResourceName& name = {});
  // Short English reasons for a refused building or unit action; empty for success.
  static std::string_view Reason(Economy::BuildingActionResult result);
  static std::string_view Reason(Economy::UnitProductionResult result);
  // The text wrapped in the muted colour tag.
  static std::string Muted(std::string_view text);
  // English plural: "ship" -> "ships"; empty nouns and nouns already ending in "s" unchanged.
  static std::string Plural(std::string_view noun);
  // Whole percent of a 0..1 fraction, unclamped: 0.5 -> "50%", 1.5 -> "150%".
  static std::string Percent(float fraction);

 private:
  // "<color=#RRGGBB>text</color>".
  static std::string Tagged(const std::string& hex, std::string_view text);
};

}  // namespace QuarnHalvane::UI
