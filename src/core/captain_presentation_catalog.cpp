/*
 * Finds a captain's presentation by scanning the entries in order, and lists the entry members
 * that JSON can fill under their key names. The portrait has no key in that list, so it is not
 * filled through it.
 */
#include "core/captain_presentation_catalog.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const CaptainPresentationCatalog::Entry* CaptainPresentationCatalog::Get(std::string_view id) const {
  // The pointer leads into the entries vector, so it dangles once the vector reallocates or is
  // assigned anew.
  for (const Entry& entry : entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

const Engine::Json::RecordFields<CaptainPresentationCatalog::Entry>& JsonFields(
    Engine::Json::Tag<CaptainPresentationCatalog::Entry>) {
  using E = CaptainPresentationCatalog::Entry;
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const auto fields = Engine::Json::RecordFields<E>()
                                 .Field("id", &E::id)
                                 .Field("slug", &E::slug)
                                 .Field("displayName", &E::displayName)
                                 .Field("titleTr", &E::titleTr)
                                 .Field("titleEn", &E::titleEn)
                                 .Field("rarityTr", &E::rarityTr)
                                 .Field("rarityEn", &E::rarityEn)
                                 .Field("biographyTr", &E::biographyTr)
                                 .Field("biographyEn", &E::biographyEn)
                                 .Field("summaryTr", &E::summaryTr)
                                 .Field("summaryEn", &E::summaryEn)
                                 .Field("signatureTr", &E::signatureTr)
                                 .Field("signatureEn", &E::signatureEn)
                                 .Field("hasRuntimeDefinition", &E::hasRuntimeDefinition);
  return fields;
}

}  // namespace QuarnHalvane::Core
