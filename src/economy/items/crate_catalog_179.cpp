/*
 * Builds the default catalogue of crate definitions, checks an incoming one before it replaces the
 * held one, and turns the newest version of a type into concrete resource amounts. Types are
 * numbered 1 to 9, and each keeps a history of versions counted from 1 without gaps, which
 * Validate enforces. Evaluate takes the definition from Current, fills the contents according to
 * its mode and copies its identity into a snapshot. Bad input is reported by throwing
 * ItemEconomyRefusal, and Install changes the held state only after validation has passed.
 */
#include "economy/items/crate_catalog_179.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>
#include <vector>

#include "economy/items/item_economy_refusal.h"
#include "engine/text/rounding.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Economy {

using Core::CrateCatalogState179;
using Core::CrateDefinition179;
using Core::CrateSnapshot179;

namespace {

// Type numbers run from 1 to TypeCount. Those up to QuestTypes are quest crates, which may use
// other modes, resources and multipliers than types 7 to 9.
constexpr int32_t TypeCount = 9;
constexpr int32_t QuestTypes = 6;
constexpr int64_t MaxAmount = 1'000'000'000;
// One version of each of the nine types is the least a complete catalogue can hold.
constexpr size_t MinDefinitions = 9;
constexpr size_t MaxDefinitions = 9'000;

std::string TypeIdOf(int32_t number) {
  // Sixteen bytes hold the prefix, the longest int (eleven characters with its sign) and the
  // terminator, so no number is cut off.
  char text[16];
  std::snprintf(text, sizeof text, "SND-%03d", static_cast<int>(number));
  return text;
}

// 1..9 for a well-formed type id, else 0. Written back with three digits it must give the same
// id, so the first two digits are zeros.
int32_t TypeNumber(std::string_view id) {
  // So "SND-007" gives 7, while "SND-7", "SND-010" and "SND-000" give 0. The length test comes
  // first because the indexing after it relies on it.
  if (id.size() != 7 || id.substr(0, 4) != "SND-" || id[4] != '0' || id[5] != '0') return 0;
  return id[6] >= '1' && id[6] <= '9' ? id[6] - '0' : 0;
}

// A double as a crate amount: truncated, refused when it cannot be one.
int64_t WholeAmount(double value) {
  // The bound is 2 to the 63rd, the first double beyond int64_t; the largest int64_t has no exact
  // double, hence >= against the next value. Casting anything outside the range would be
  // undefined, and NaN is caught by isfinite.
  if (!std::isfinite(value) || value < 0 || value >= 9'223'372'036'854'775'808.0) {
    throw ItemEconomyRefusal(CrateCatalog179::AmountInvalidText);
  }
  return static_cast<int64_t>(value);
}

int64_t Multiplied(int64_t amount, int32_t multiplier) {
  int64_t product = 0;
  // A product can fit and still be negative when one factor is, so the sign is tested as well as
  // the overflow.
  if (__builtin_mul_overflow(amount, static_cast<int64_t>(multiplier), &product) || product < 0) {
    throw ItemEconomyRefusal(CrateCatalog179::AmountInvalidText);
  }
  return product;
}

// ASCII is settled without a category lookup; above it, separators such as the no-break space
// count as white space too.
bool IsWhiteSpace(char32_t codePoint) {
  if ((codePoint >= 0x09 && codePoint <= 0x0D) || codePoint == 0x20 || codePoint == 0x85) return true;
  if (codePoint < 0x80) return false;
  const Engine::UnicodeCategory category = Engine::GetUnicodeCategory(codePoint);
  return category == Engine::UnicodeCategory::SpaceSeparator || category == Engine::UnicodeCategory::LineSeparator ||
         category == Engine::UnicodeCategory::ParagraphSeparator;
}

bool Contains(const auto& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

CrateDefinition179 Definition(const char* type, int32_t version, std::string nameTr, std::string nameEn,
                              const char* mode, double share, int64_t minimum, int32_t minutes, int32_t multiplier) {
  CrateDefinition179 definition;
  definition.TypeId = type;
  definition.Version = version;
  definition.NameTr = std::move(nameTr);
  definition.NameEn = std::move(nameEn);
  definition.IconKey = "ResourceCrate";
  definition.Mode = mode;
  definition.BudgetShare = share;
  definition.MinimumPerResource = minimum;
  definition.QuestMaterialMultiplier207 = multiplier;
  definition.ProductionMinutes = minutes;
  return definition;
}

// Never returns. Callers rely on that: after a failed check they go straight on to dereference or
// index what was checked.
void Refuse(const char* text) { throw ItemEconomyRefusal(text); }

// The definition's type number.
int32_t ValidateDefinition(const CrateDefinition179& definition, std::unordered_set<int64_t>& seen) {
  // A type number is at most 9, so version × 16 + number differs for every pair: version 2 of type
  // 3 gives 35. Widening to 64 bits first keeps a large version from overflowing.
  const int32_t number = TypeNumber(definition.TypeId);
  // Type and version as one number: the id is well formed before the pair is looked at.
  if (number == 0 || definition.Version <= 0 ||
      !seen.insert(static_cast<int64_t>(definition.Version) * 16 + number).second) {
    Refuse(CrateCatalog179::IdentityInvalidText);
  }
  if (!CrateCatalog179::IsValidName(definition.NameTr) || !CrateCatalog179::IsValidName(definition.NameEn) ||
      !Contains(CrateCatalog179::IconKeys, definition.IconKey)) {
    Refuse(CrateCatalog179::NameInvalidText);
  }
  const bool quest = number <= QuestTypes;
  const int32_t multiplier = definition.QuestMaterialMultiplier207;
  // A multiplier is either 1 or, on a quest crate, 20; nothing in between is accepted.
  if (multiplier != 1 && !(quest && multiplier == 20)) Refuse(CrateCatalog179::MultiplierInvalidText);
  const std::string& mode = definition.Mode;
  // Fixed is open to every type, QuestBudget only to types 1 to 6 and ProductionMinutes only to 7
  // to 9. Exactly one of the three flags is true past the next check.
  const bool fixed = mode == "Fixed";
  const bool budget = quest && mode == "QuestBudget";
  const bool minutes = !quest && mode == "ProductionMinutes";
  if (!fixed && !budget && !minutes) Refuse(CrateCatalog179::ModeNotAllowedText);
  // The ranges hold for fields the mode does not use as well. NaN would slip through the plain
  // comparisons, so isfinite stands first.
  if (!std::isfinite(definition.BudgetShare) || definition.BudgetShare < 0 || definition.BudgetShare > 1 ||
      definition.MinimumPerResource < 0 || definition.MinimumPerResource > MaxAmount ||
      definition.ProductionMinutes < 0 || definition.ProductionMinutes > 1'440) {
    Refuse(CrateCatalog179::ScaleInvalidText);
  }
  // The field the mode works with must be above zero and the minimum at least 1, while the other
  // mode's field may stay 0, as the share does in the default supply pack.
  if ((budget && (!(definition.BudgetShare > 0) || definition.MinimumPerResource < 1)) ||
      (minutes && (definition.ProductionMinutes < 1 || definition.MinimumPerResource < 1))) {
    Refuse(CrateCatalog179::ScaleZeroText);
  }
  // The map has to be present but may be empty, except in Fixed mode, where the check below asks
  // for amounts.
  if (!definition.Resources) Refuse(CrateCatalog179::ResourcesInvalidText);
  const std::map<std::string, int64_t>& resources = *definition.Resources;
  for (const auto& [id, amount] : resources) {
    // Quest crates are held to the two resources that Evaluate fills in budget mode.
    const bool allowed = quest ? (id == "Metal" || id == "Ionex") : Contains(CrateCatalog179::ResourceKeys, id);
    if (!allowed || amount < 0 || amount > MaxAmount) Refuse(CrateCatalog179::ResourcesInvalidText);
  }
  if (fixed) {
    const bool any =
        std::any_of(resources.begin(), resources.end(), [](const auto& entry) { return entry.second > 0; });
    // A Fixed crate of types 7 to 9 needs a positive amount of every resource key, and a missing
    // key fails just as a zero does. For a quest crate one positive amount is enough.
    const bool every = std::all_of(CrateCatalog179::ResourceKeys.begin(), CrateCatalog179::ResourceKeys.end(),
                                   [&](std::string_view key) {
                                     const auto found = resources.find(std::string(key));
                                     return found != resources.end() && found->second > 0;
                                   });
    if (!any || (!quest && !every)) Refuse(CrateCatalog179::FixedEmptyText);
  }
  return number;
}

}  // namespace

// Gives fifteen definitions: version 1 of all nine types, then version 2 of the six quest types,
// which differs only in its multiplier of 20. Current therefore picks version 2 for types 1 to 6
// and version 1 for the rest.
CrateCatalogState179 CrateCatalog179::CreateDefault() {
  CrateCatalogState179 state;
  state.Revision = 2;
  const double dailyShares[] = {0.02, 0.03, 0.04, 0.05, 0.06};
  const auto daily = [&](int32_t number, int32_t version, int32_t multiplier) {
    // The points match the thresholds DailyType accepts: number 3 stands for 60 points and takes a
    // share of 0.04.
    const std::string points = std::to_string(20 * number);
    return Definition(TypeIdOf(number).c_str(), version, "Günlük kaynak sandığı · " + points,
                      "Daily resource crate · " + points, "QuestBudget", dailyShares[number - 1], 200, 0, multiplier);
  };
  const auto growth = [](int32_t version, int32_t multiplier) {
    return Definition("SND-006", version, "Büyüme kaynak sandığı", "Growth resource crate", "QuestBudget", 0.05, 500, 0,
                      multiplier);
  };
  for (int32_t number = 1; number <= 5; ++number) state.Definitions.push_back(daily(number, 1, 1));
  state.Definitions.push_back(growth(1, 1));
  state.Definitions.push_back(
      Definition("SND-007", 1, "Tedarik paketi", "Supply pack", "ProductionMinutes", 0, 1, 5, 1));
  state.Definitions.push_back(
      Definition("SND-008", 1, "Kaynak sepeti", "Resource basket", "ProductionMinutes", 0, 1, 30, 1));
  state.Definitions.push_back(
      Definition("SND-009", 1, "Seçmeli kaynak sandığı", "Resource choice crate", "ProductionMinutes", 0, 1, 60, 1));
  for (int32_t number = 1; number <= 5; ++number) state.Definitions.push_back(daily(number, 2, 20));
  state.Definitions.push_back(growth(2, 20));
  return state;
}

// Each Copy overload turns a null pointer into an empty optional instead of refusing.
std::optional<CrateDefinition179> CrateCatalog179::Copy(const CrateDefinition179* definition) {
  if (definition == nullptr) return std::nullopt;
  return *definition;
}

std::optional<CrateCatalogState179> CrateCatalog179::Copy(const CrateCatalogState179* state) {
  if (state == nullptr) return std::nullopt;
  return *state;
}

std::optional<CrateSnapshot179> CrateCatalog179::Copy(const CrateSnapshot179* snapshot) {
  if (snapshot == nullptr) return std::nullopt;
  return *snapshot;
}

CrateDefinition179 CrateCatalog179::Current(const CrateCatalogState179* state, std::string_view typeId) {
  if (state == nullptr) {
    // The catalogue is local to this call, so returning the definition by value matters: a pointer
    // into it would not survive the return. The nested call gets a non-null state and goes no
    // deeper.
    const CrateCatalogState179 builtIn = CreateDefault();
    return Current(&builtIn, typeId);
  }
  const CrateDefinition179* current = nullptr;
  for (const CrateDefinition179& definition : state->Definitions) {
    // The highest version wins wherever it stands in the list, so the definitions need no
    // particular order.
    if (definition.TypeId == typeId && (current == nullptr || definition.Version > current->Version))
      current = &definition;
  }
  if (current == nullptr) Refuse(TypeNotFoundText);
  return *current;
}

// Accepts 1 to 80 UTF-16 units of valid UTF-8 without control characters or angle brackets, and
// with no white space at either end; spaces inside are fine.
bool CrateCatalog179::IsValidName(std::string_view name) {
  if (name.empty()) return false;
  size_t units = 0;
  bool blank = true;
  char32_t first = 0;
  char32_t last = 0;
  for (size_t at = 0; at < name.size();) {
    char32_t codePoint = static_cast<unsigned char>(name[at]);
    if (codePoint < 0x80) {
      if (codePoint < 0x20 || codePoint == 0x7F) return false;
      ++at;
    } else {
      const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(name, at);
      if (!decoded.valid) return false;
      codePoint = decoded.codePoint;
      if (Engine::GetUnicodeCategory(codePoint) == Engine::UnicodeCategory::Control) return false;
      // Steps at least one byte, so the loop moves on whatever length is reported.
      at += std::max<size_t>(1, decoded.length);
    }
    if (units == 0) first = codePoint;
    last = codePoint;
    if (codePoint == U'<' || codePoint == U'>') return false;
    blank = blank && IsWhiteSpace(codePoint);
    // Code points from 0x10000 take a surrogate pair in UTF-16 and count as two: 40 of them fill
    // the limit, and a 41st is refused.
    units += codePoint >= 0x10000 ? 2 : 1;
    if (units > 80) return false;
  }
  return !blank && !IsWhiteSpace(first) && !IsWhiteSpace(last) && units <= 80;
}

void CrateCatalog179::Validate(const CrateCatalogState179* state) {
  if (state == nullptr || state->Revision <= 0 || state->Definitions.size() < MinDefinitions ||
      state->Definitions.size() > MaxDefinitions) {
    Refuse(CatalogInvalidText);
  }
  std::unordered_set<int64_t> seen;
  seen.reserve(state->Definitions.size());
  // Indexed by type number; slot 0 stays empty, because ValidateDefinition refuses a definition
  // before it could return 0.
  std::array<std::vector<int32_t>, TypeCount + 1> versions;
  for (const CrateDefinition179& definition : state->Definitions) {
    versions[static_cast<size_t>(ValidateDefinition(definition, seen))].push_back(definition.Version);
  }
  for (int32_t number = 1; number <= TypeCount; ++number) {
    std::vector<int32_t>& list = versions[static_cast<size_t>(number)];
    std::sort(list.begin(), list.end());
    if (list.empty()) Refuse(HistoryMissingText);
    for (size_t index = 0; index < list.size(); ++index) {
      // Once sorted, the versions must read 1, 2, 3 and so on. Versions 1 and 3 fail at index 1,
      // where 2 is due. Duplicates were already refused through seen.
      if (list[index] != static_cast<int32_t>(index + 1)) Refuse(HistoryMissingText);
    }
  }
}

void CrateCatalog179::Install(CrateCatalogState179& held, const CrateCatalogState179* incoming) {
  if (incoming == nullptr) {
    held = CreateDefault();
    return;
  }
  // Validation works on the copy that is then moved in, so a refusal leaves held untouched. Null
  // is no error here: it restores the defaults.
  CrateCatalogState179 copy = *incoming;
  Validate(&copy);
  held = std::move(copy);
}

CrateSnapshot179 CrateCatalog179::Evaluate(const CrateCatalogState179* state, std::string_view typeId,
                                           int32_t commandLevel, const QuestBudget& questBudget,
                                           const ProductionReference& productionReference,
                                           std::optional<int64_t> frozenBudget) {
  const CrateDefinition179 definition = Current(state, typeId);
  const int32_t level = std::clamp(commandLevel, 1, 30);
  std::map<std::string, int64_t> contents;
  if (definition.Mode == "Fixed") {
    contents = definition.Resources.value_or(std::map<std::string, int64_t>{});
  } else if (definition.Mode == "QuestBudget") {
    // A new colony's growth crate does not wait for a budget to grow into.
    const bool growth = definition.TypeId == "SND-006" && commandLevel < 2;
    // The growth crate keeps this 1,000 below command level 2. Version 2 then has a total of 50,
    // which the minimum lifts to 500, and the multiplier makes it 10,000 Metal and no Ionex.
    int64_t budget = 1'000;
    if (!growth) {
      // A frozen budget goes before the callback, even when it is 0, and makes the callback
      // unnecessary.
      if (frozenBudget) {
        budget = *frozenBudget;
      } else if (questBudget) {
        budget = questBudget(level);
      } else {
        Refuse(BudgetRequiredText);
      }
    }
    const int64_t total =
        WholeAmount(Engine::RoundHalfAwayFromZero(definition.BudgetShare * static_cast<double>(budget)));
    // Metal takes 70 percent rounded down and Ionex the remainder, so no unit is lost to rounding
    // before the minimum applies.
    const int64_t metal = growth ? total : WholeAmount(std::floor(static_cast<double>(total) * 0.7));
    const int64_t minimum = definition.MinimumPerResource;
    const int32_t multiplier = definition.QuestMaterialMultiplier207;
    // The minimum is applied before the multiplier. For version 2 of "SND-003" with a budget of
    // 10,000 the total is 400, split 280 and 120; Ionex rises to 200, and the crate holds 5,600
    // Metal and 4,000 Ionex.
    contents["Metal"] = Multiplied(std::max(minimum, metal), multiplier);
    contents["Ionex"] = growth ? 0 : Multiplied(std::max(minimum, total - metal), multiplier);
  } else if (definition.Mode == "ProductionMinutes") {
    if (!productionReference) Refuse(ReferenceRequiredText);
    for (const std::string_view key : ResourceKeys) {
      const std::string id(key);
      const double perHour = productionReference(level, id);
      // Type 9 refuses as soon as one resource's rate is below 1 an hour, whereas types 7 and 8
      // fall back on the minimum.
      if (definition.TypeId == "SND-009" && perHour < 1) Refuse(ReferenceInvalidText);
      // Rounded down: 250 an hour gives 125 for 30 minutes and 20 for 5.
      contents[id] = std::max(definition.MinimumPerResource,
                              WholeAmount(std::floor(perHour * definition.ProductionMinutes / 60.0)));
    }
  } else {
    // Reached because Evaluate does not validate the state it is given, so an unknown mode has to
    // be refused here.
    Refuse(ModeInvalidText);
  }
  CrateSnapshot179 snapshot;
  snapshot.TypeId = definition.TypeId;
  snapshot.Version = definition.Version;
  // Stores the level after clamping to 1 to 30, not the one passed in.
  snapshot.CommandLevel = level;
  snapshot.NameTr = definition.NameTr;
  snapshot.NameEn = definition.NameEn;
  snapshot.IconKey = definition.IconKey;
  snapshot.Resources = std::move(contents);
  return snapshot;
}

std::optional<std::string> CrateCatalog179::DailyType(int32_t threshold) {
  // Only 20, 40, 60, 80 and 100 name a daily crate, giving "SND-001" to "SND-005"; the range test
  // keeps the division from reaching the growth crate's number 6.
  if (threshold < 20 || threshold > 100 || threshold % 20 != 0) return std::nullopt;
  return TypeIdOf(threshold / 20);
}

}  // namespace QuarnHalvane::Economy
