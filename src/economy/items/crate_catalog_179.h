#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/crate_catalog_state_179.h"
#include "core/save/crate_definition_179.h"
#include "core/save/crate_snapshot_179.h"

namespace QuarnHalvane::Economy {

// The rules of the nine resource crate types: the built-in catalogue, the validation of a
// catalogue from the server, the current definition of a type, and the evaluation of a crate at
// a Command Centre level into a frozen snapshot. Refusals throw ItemEconomyRefusal with the
// player's text. Holds no state.
class CrateCatalog179 {
 public:
  static constexpr std::array<std::string_view, 4> ResourceKeys = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  static constexpr std::array<std::string_view, 6> IconKeys = {"ResourceCrate", "Chest", "Metal",
                                                               "Ionex",         "Water", "EnergyCrystal"};
  static constexpr const std::array<std::string_view, 6>& AllowedIcons = IconKeys;

  static constexpr const char* TypeNotFoundText = "Sandık türü bulunamadı.";
  static constexpr const char* BudgetRequiredText = "Görev bütçesi gerekli.";
  static constexpr const char* ReferenceRequiredText = "Üretim referansı gerekli.";
  static constexpr const char* ReferenceInvalidText = "Kaynak miktarı geçersiz.";
  static constexpr const char* ModeInvalidText = "Sandık hesaplama yöntemi geçersiz.";
  static constexpr const char* AmountInvalidText = "Sandık kaynak miktarı geçersiz.";
  static constexpr const char* CatalogInvalidText = "Sandık kataloğu geçersiz.";
  static constexpr const char* IdentityInvalidText = "Sandık kimliği veya sürümü geçersiz.";
  static constexpr const char* NameInvalidText = "Sandık adı veya simgesi geçersiz.";
  static constexpr const char* MultiplierInvalidText = "Görev materyali deneme çarpanı geçersiz.";
  static constexpr const char* ModeNotAllowedText = "Bu sandık için hesaplama yöntemi geçersiz.";
  static constexpr const char* ScaleInvalidText = "Sandık miktarı veya ölçeği geçersiz.";
  static constexpr const char* ScaleZeroText = "Sandık ölçeği sıfır olamaz.";
  static constexpr const char* ResourcesInvalidText = "Sandık kaynakları geçersiz.";
  static constexpr const char* FixedEmptyText = "Sabit sandık içeriği eksik.";
  static constexpr const char* HistoryMissingText = "Sandık sürüm geçmişi eksik.";

  // Command Centre level -> the quest budget at it.
  using QuestBudget = std::function<int64_t(int32_t commandLevel)>;
  // Command Centre level, resource id -> the production per hour it stands for.
  using ProductionReference = std::function<double(int32_t commandLevel, const std::string& resourceId)>;

  // The built-in catalogue: revision 2, nine first versions and six second ones.
  static Core::CrateCatalogState179 CreateDefault();

  // Deep copies; none for none.
  static std::optional<Core::CrateDefinition179> Copy(const Core::CrateDefinition179* definition);
  static std::optional<Core::CrateCatalogState179> Copy(const Core::CrateCatalogState179* state);
  static std::optional<Core::CrateSnapshot179> Copy(const Core::CrateSnapshot179* snapshot);

  // A copy of the type's highest version (the first of equal ones); the built-in catalogue
  // without a state.
  static Core::CrateDefinition179 Current(const Core::CrateCatalogState179* state, std::string_view typeId);

  // Refuses a catalogue with the text of the first rule it breaks.
  static void Validate(const Core::CrateCatalogState179* state);
  // What a holder of a catalogue does with a new one: none installs the built-in catalogue; any
  // other is copied and validated first, so that a refused one leaves `held` as it was.
  static void Install(Core::CrateCatalogState179& held, const Core::CrateCatalogState179* incoming);

  // The crate of the type at the Command Centre level (held to 1..30). The frozen budget, when
  // given, stands for the quest budget function's value.
  static Core::CrateSnapshot179 Evaluate(const Core::CrateCatalogState179* state, std::string_view typeId,
                                         int32_t commandLevel, const QuestBudget& questBudget,
                                         const ProductionReference& productionReference,
                                         std::optional<int64_t> frozenBudget = std::nullopt);

  // The daily quest chest of a quest-point threshold of 20, 40, 60, 80 or 100; none otherwise.
  static std::optional<std::string> DailyType(int32_t threshold);

  // A valid name: not blank, no white space at either end, at most 80 characters, no control
  // character, neither "<" nor ">".
  static bool IsValidName(std::string_view name);
};

}  // namespace QuarnHalvane::Economy
