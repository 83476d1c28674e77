/*
 * Turns numbers, durations, resource lists and result codes into short display strings. Numbers go
 * through the engine's culture-aware formatter, lists are gathered in ItemList, and refusal codes
 * are looked up in constant tables. The colour markup reads one process-wide palette that pairs
 * each colour with its hex tag; SetPalette changes it through Adopt, and later texts pick up the
 * new tags. Strings already returned keep the tags they were built with.
 */
#include "ui/kit/ui_format.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/crypto/hex.h"
#include "engine/text/number_format.h"
#include "engine/text/rounding.h"

namespace QuarnHalvane::UI {
namespace {

// The starting palette. The tags are the hand-picked ones the screens were designed with; the
// gain tag is one step greener than its colour would convert to, which is why a tag is only
// recomputed when its colour really changes.
constexpr Engine::Color InitialShortfall{1.0f, 0.42f, 0.42f, 1.0f};
// Its red channel converts as 0.47 * 255 = 119.85, rounded to 120 or hex 78, while the tag starts
// with 79. Recomputing the tag without need would therefore change it.
constexpr Engine::Color InitialGain{0.47f, 0.89f, 0.55f, 1.0f};
constexpr Engine::Color InitialMuted{0.62f, 0.68f, 0.77f, 1.0f};
constexpr Engine::Color InitialWarn{1.0f, 0.62f, 0.24f, 1.0f};
constexpr const char* InitialShortfallHex = "#FF6B6B";
constexpr const char* InitialGainHex = "#79E38C";
constexpr const char* InitialMutedHex = "#9EADC4";
constexpr const char* InitialWarnHex = "#FF9E3D";

// Each colour and its tag belong together and change together in Adopt. The default initialisers
// are also what ResetPalette restores.
struct Palette {
  Engine::Color shortfall = InitialShortfall;
  Engine::Color gain = InitialGain;
  Engine::Color muted = InitialMuted;
  Engine::Color warn = InitialWarn;
  std::string shortfallHex = InitialShortfallHex;
  std::string gainHex = InitialGainHex;
  std::string mutedHex = InitialMutedHex;
  std::string warnHex = InitialWarnHex;
};

// Process-wide, used from the main thread only.
Palette& CurrentPalette() {
  // Created on first use, so it is ready even if another static initialiser asks for it.
  static Palette palette;
  return palette;
}

uint8_t ToByte(float channel) {
  // NaN reads as 0; the clamp keeps tints above 1 at full intensity.
  const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
  // Ties go to the even value: 0.5 gives 127.5 and becomes 128, hex 80.
  return static_cast<uint8_t>(Engine::RoundHalfToEvenToInt64(static_cast<double>(clamped) * 255.0));
}

// Alpha is left out, so two colours that differ only in alpha share a tag.
std::string HexOf(Engine::Color colour) {
  const std::array<uint8_t, 3> bytes{ToByte(colour.r), ToByte(colour.g), ToByte(colour.b)};
  return "#" + Engine::ToHexUpper(bytes);
}

// Alpha counts here, unlike in HexOf, so a change of alpha alone is still stored. Leaving the
// distance squared saves the root; the limit in Adopt is squared to match.
float SquaredDistance(Engine::Color a, Engine::Color b) {
  const float dr = a.r - b.r;
  const float dg = a.g - b.g;
  const float db = a.b - b.b;
  const float da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da;
}

struct ReasonText {
  int32_t code;
  std::string_view text;
};

// Also the answer for codes missing from the tables, so an unknown refusal never reads as the
// empty text of success.
constexpr std::string_view Unavailable = "Unavailable";

// By code, as the building rules number them.
constexpr ReasonText BuildingReasons[] = {
    {0, ""},                                    // Success
    {1, "Unavailable"},                         // UnknownDefinition
    {2, "Not available yet"},                   // DisabledInCurrentPhase
    {3, "Command Centre too low"},              // CommandCenterLevelTooLow
    {4, "Requires another building"},           // PrerequisiteNotMet
    {5, "Limit reached"},                       // InstanceLimitReached
    {6, "Slot taken"},                          // SlotOccupied
    {7, "Already busy"},                        // AlreadyBusy
    {8, "Max level"},                           // MaxLevelReached
    {9, "Not enough resources"},                // CannotAfford
    {10, "Wrong ground"},                       // InvalidSlot
    {11, "Upgrade the parent building first"},  // BuildingLevelTooLow
    {100, "Unavailable"},                       // NoFreeBuilder
};

// By code, as the unit production rules number them.
constexpr ReasonText UnitReasons[] = {
    {0, ""},                                // Success
    {1, "Unknown unit"},                    // UnknownUnit
    {2, "No such tier"},                    // InvalidTier
    {3, "Tier locked"},                     // TierLocked
    {4, "No yard for this unit"},           // ProducerMissing
    {5, "Yard still building"},             // ProducerNotReady
    {6, "Not priced yet"},                  // NoCanonicalCost
    {7, "Pick a quantity"},                 // InvalidQuantity
    {8, "Over batch size"},                 // ExceedsCapacity
    {9, "Lane busy"},                       // LaneBusy
    {10, "Collect first"},                  // LaneAwaitingCollection
    {11, "Not enough resources"},           // CannotAfford
    {12, "Not enough damaged"},             // NotEnoughDamaged
    {13, "Unavailable"},                    // NotAvailableInCurrentPhase
    {14, "Unavailable"},                    // ProducerLevelTooLow
    {15, "Nothing to collect"},             // NothingToCollect
    {16, "Complete T10 Protocol (10/10)"},  // T10ResearchRequired
};

// The table size is deduced from the array, so adding a row needs no other change. The codes have
// gaps, such as 11 to 100, so entries are searched by code and not indexed.
template <size_t N>
std::string_view ReasonFor(const ReasonText (&table)[N], int32_t code) {
  for (const ReasonText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return Unavailable;
}

// Items joined by a separator, or the fallback when there are none.
class ItemList {
 public:
  // Keeps a view of the separator, which must outlive the list; the callers here pass string
  // literals.
  explicit ItemList(std::string_view separator) : separator(separator) {}
  void Add(const std::string& item) {
    // The separator goes in front of every item but the first, so entries the caller skips leave
    // no stray separator.
    if (!text.empty()) text += separator;
    text += item;
  }
  std::string Or(std::string_view fallback) const { return text.empty() ? std::string(fallback) : text; }

 private:
  std::string_view separator;
  std::string text;
};

}  // namespace

// These return references into the live palette, so a held reference shows the new tag after
// SetPalette. Copy the string to keep the old one.
const std::string& UiFormat::ShortfallColour() { return CurrentPalette().shortfallHex; }
const std::string& UiFormat::GainColour() { return CurrentPalette().gainHex; }
const std::string& UiFormat::MutedColour() { return CurrentPalette().mutedHex; }
const std::string& UiFormat::WarnColour() { return CurrentPalette().warnHex; }

void UiFormat::SetPalette(Engine::Color shortfall, Engine::Color gain, Engine::Color muted, Engine::Color warn) {
  Palette& palette = CurrentPalette();
  Adopt(palette.shortfall, palette.shortfallHex, shortfall);
  Adopt(palette.gain, palette.gainHex, gain);
  Adopt(palette.muted, palette.mutedHex, muted);
  Adopt(palette.warn, palette.warnHex, warn);
}

void UiFormat::Adopt(Engine::Color& stored, std::string& storedHex, Engine::Color next) {
  // The limit is a distance of 1e-5. A step of 1e-6 in one channel gives 1e-12 and is ignored, and
  // the stored colour stays too, so many tiny steps are measured from the last adopted colour. A
  // NaN channel makes the comparison false, so such a colour is adopted.
  if (SquaredDistance(stored, next) < 1e-10f) return;
  stored = next;
  storedHex = HexOf(next);
}

// Assigns in place, so references from the tag getters stay valid and show the starting tags.
void UiFormat::ResetPalette() { CurrentPalette() = Palette{}; }

std::string UiFormat::Amount(double value) {
  // The unit is chosen by magnitude and before rounding, so negatives use the same steps and
  // 999,999 becomes "1000K" instead of "1M". Whole grouped numbers cover 1,000 up to 10,000, where
  // K begins.
  const double magnitude = std::fabs(value);
  if (magnitude >= 1'000'000'000.0) return Engine::FormatNumber(value / 1'000'000'000.0, "0.##") + "B";
  if (magnitude >= 1'000'000.0) return Engine::FormatNumber(value / 1'000'000.0, "0.##") + "M";
  if (magnitude >= 10'000.0) return Engine::FormatNumber(value / 1'000.0, "0.#") + "K";
  if (magnitude >= 1'000.0) return Engine::FormatNumber(value, "N0");
  return Engine::FormatNumber(value, "0.##");
}

std::string UiFormat::Duration(int64_t seconds) {
  const auto whole = [](int64_t n) { return Engine::FormatNumber(n, "D"); };
  const auto twoDigits = [](int64_t n) { return Engine::FormatNumber(n, "D2"); };
  // Catches zero and negatives first, so the divisions below work on positive values.
  if (seconds < 1) return "0s";
  // Integer division drops the rest: 90,061 seconds are 1 day with 3,661 left, and 3,661 / 3,600 =
  // 1, so "1d 01h".
  if (seconds >= 86'400) return whole(seconds / 86'400) + "d " + twoDigits(seconds % 86'400 / 3'600) + "h";
  if (seconds >= 3'600) return whole(seconds / 3'600) + "h " + twoDigits(seconds % 3'600 / 60) + "m";
  if (seconds >= 60) return whole(seconds / 60) + "m " + twoDigits(seconds % 60) + "s";
  return whole(seconds) + "s";
}

namespace {

// An empty function means no naming was supplied, and calling it would throw.
std::string NameOf(const Core::ResourceDefinition& resource, const UiFormat::ResourceName& name) {
  return name ? name(resource.id) : resource.DisplayName();
}

}  // namespace

std::string UiFormat::Rates(std::span<const Core::ResourceAmount> rates, double multiplier, std::string_view suffix,
                            const ResourceName& name) {
  ItemList items(", ");
  for (const Core::ResourceAmount& rate : rates) {
    // Validity comes first because the resource is dereferenced below. Zero is tested before
    // multiplying, so a multiplier of 0 still lists "0 Metal".
    if (!rate.IsValid() || rate.amount == 0.0) continue;
    items.Add(Amount(rate.amount * multiplier) + " " + NameOf(*rate.resource, name) + std::string(suffix));
  }
  return items.Or(Nothing);
}

std::string UiFormat::Cost(std::span<const Core::ResourceAmount> costs, const Economy::ResourceInventory* inventory,
                           const ResourceName& name) {
  ItemList items("   ");
  for (const Core::ResourceAmount& cost : costs) {
    // Written as a negated comparison so that NaN is skipped as well; amount <= 0 would let it
    // through.
    if (!cost.IsValid() || !(cost.amount > 0.0)) continue;
    std::string item = Amount(cost.amount) + " " + NameOf(*cost.resource, name);
    // An amount equal to the stock is covered: with 500 held, 500 stays plain and 500.5 is marked.
    if (inventory != nullptr && cost.amount > inventory->Get(cost.resource)) {
      item = Tagged(CurrentPalette().shortfallHex, item);
    }
    items.Add(item);
  }
  return items.Or("free");
}

// The enum is known here only by its fixed underlying type, so the lookup works on the number and
// not on enumerator names.
std::string_view UiFormat::Reason(Economy::BuildingActionResult result) {
  return ReasonFor(BuildingReasons, static_cast<int32_t>(result));
}

std::string_view UiFormat::Reason(Economy::UnitProductionResult result) {
  return ReasonFor(UnitReasons, static_cast<int32_t>(result));
}

std::string UiFormat::Muted(std::string_view text) { return Tagged(CurrentPalette().mutedHex, text); }

std::string UiFormat::Plural(std::string_view noun) {
  // Looks at the last letter only and only for a lower-case s, so "glass" stays as it is.
  if (noun.empty() || noun.back() == 's') return std::string(noun);
  return std::string(noun) + "s";
}

// Uses a format without grouping, so 12.5 gives "1250%".
std::string UiFormat::Percent(float fraction) { return Engine::FormatNumber(fraction * 100.0f, "0") + "%"; }

std::string UiFormat::Tagged(const std::string& hex, std::string_view text) {
  return "<color=" + hex + ">" + std::string(text) + "</color>";
}

}  // namespace QuarnHalvane::UI
