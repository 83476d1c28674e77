#include "core/captain_presentation_catalog.h"

namespace QuarnHalvane::Core {

const CaptainPresentationCatalog::Entry* CaptainPresentationCatalog::Get(std::string_view id) const {
  for (const Entry& entry : entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace QuarnHalvane::Core
