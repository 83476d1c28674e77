/*
 * Decides from the package id and build flags whether the entry gate is installed; ids are
 * compared whole, so the integration id does not match its production prefix.
 */
#include "account/entry_presentation_207.h"

namespace QuarnHalvane::Account {

bool EntryPresentation207::Integration(std::string_view package, bool development) {
  return development && package == IntegrationPackageId;
}

bool EntryPresentation207::Install(std::string_view package, bool development, bool editor) {
  if (editor) return false;
  if (package == ProductionPackageId) return true;
  return Integration(package, development);
}

}  // namespace QuarnHalvane::Account
