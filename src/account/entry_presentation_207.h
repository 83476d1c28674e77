#pragma once

#include <string_view>

namespace QuarnHalvane::Account {

// Pure rules of the entry gate: which builds install it.
struct EntryPresentation207 {
  static constexpr const char* ProductionPackageId = "com.tolmane.quarnhalvane";
  static constexpr const char* IntegrationPackageId = "com.tolmane.quarnhalvane.integration";
  static constexpr const char* LanguageKey = "quarn.ui.english";

  // A debug build of the integration package.
  static bool Integration(std::string_view package, bool development);
  // Never in the editor; always for the production package; else only for an integration build.
  static bool Install(std::string_view package, bool development, bool editor);
};

}  // namespace QuarnHalvane::Account
