#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fwd.h"

namespace Engine {
struct Sprite;
}

namespace QuarnHalvane::Core {

// The captains' presentation: portraits and the Turkish and English texts of each captain,
// the playable ones and those that only appear in the story.
struct CaptainPresentationCatalog {
  struct Entry {
    std::string id;
    std::string slug;
    std::string displayName;
    std::shared_ptr<const Engine::Sprite> portrait;
    std::string titleTr;
    std::string titleEn;
    std::string rarityTr;
    std::string rarityEn;
    std::string biographyTr;
    std::string biographyEn;
    std::string summaryTr;
    std::string summaryEn;
    std::string signatureTr;
    std::string signatureEn;
    // A CaptainDefinition exists for the id, so the captain is playable.
    bool hasRuntimeDefinition = false;

    const std::string& Title(bool english) const { return english ? titleEn : titleTr; }
    const std::string& Biography(bool english) const { return english ? biographyEn : biographyTr; }
  };

  std::vector<Entry> entries;

  // The first entry with exactly that id; null when there is none.
  const Entry* Get(std::string_view id) const;
};

// Read from the data files.
const Engine::Json::RecordFields<CaptainPresentationCatalog::Entry>& JsonFields(
    Engine::Json::Tag<CaptainPresentationCatalog::Entry>);

}  // namespace QuarnHalvane::Core
