/*
 * Turns one JSON text into lookup tables for English research wording and shares a loaded copy
 * across the program. Shared loads the asset text, passes it to FromJsonText and keeps the result
 * in function statics once a read succeeds. FromJsonText checks the rows and files them twice: in
 * a vector that keeps the file's order and in a map from key to vector position. Find and FindUi
 * go through those maps back into the vectors, so the pointers they return last only as long as
 * the table's rows.
 */
#include "ui/hud/texts/research_english_tables.h"

#include <utility>

#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace QuarnHalvane::UI {

namespace {
// A missing member, one that yields no string and an empty string all come back as null, so
// callers need one test for an unusable text.
const std::string* StringMember(const Engine::Json::Value& row, std::string_view name) {
  const Engine::Json::Value* member = row.Find(name);
  const std::string* text = member ? member->TryGetString() : nullptr;
  return text && !text->empty() ? text : nullptr;
}
}  // namespace

const ResearchEnglishTables& ResearchEnglishTables::Shared() {
  // Kept once read; a failed read is tried again at the next use, as the data folder may be
  // set later in start-up.
  static ResearchEnglishTables tables;
  static bool loaded = false;
  static const ResearchEnglishTables empty;
  if (loaded) return tables;
  const Engine::AssetResult asset = Engine::Assets::LoadText(AssetPath);
  if (!asset.ok) {
    Engine::Log::Warning("[ResearchEnglishTables] research texts not found: " + asset.error);
    return empty;
  }
  ResearchEnglishTables read;
  const ReadResult result = FromJsonText(asset.text, read);
  if (!result.ok) {
    Engine::Log::Error("[ResearchEnglishTables] research texts refused: " + result.error);
    return empty;
  }
  tables = std::move(read);
  loaded = true;
  return tables;
}

ResearchEnglishTables::ReadResult ResearchEnglishTables::FromJsonText(std::string_view text,
                                                                      ResearchEnglishTables& into) {
  // Cleared before parsing, so a refusal leaves the caller an empty table instead of the rows of
  // an earlier read.
  into = ResearchEnglishTables();
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  if (!parsed.ok || !parsed.Value.IsObject()) return {false, "not a JSON object"};
  const Engine::Json::Value* researchRows = parsed.Value.Find("ResearchEnglish208");
  const Engine::Json::Value* uiRows = parsed.Value.Find("ResearchUiEnglish208");
  const Engine::Json::Array* researchArray = researchRows ? researchRows->TryGetArray() : nullptr;
  const Engine::Json::Array* uiArray = uiRows ? uiRows->TryGetArray() : nullptr;
  if (!researchArray || !uiArray) return {false, "ResearchEnglish208 and ResearchUiEnglish208 must be arrays"};

  ResearchEnglishTables read;
  for (size_t i = 0; i < researchArray->size(); ++i) {
    const Engine::Json::Value& row = (*researchArray)[i];
    // Each lookup runs only if the one before it succeeded, so the single check of effect covers
    // all three: a first row with only id and title is refused as ResearchEnglish208[0].
    const std::string* id = row.IsObject() ? StringMember(row, "id") : nullptr;
    const std::string* title = id ? StringMember(row, "title") : nullptr;
    const std::string* effect = title ? StringMember(row, "effect") : nullptr;
    if (!effect) return {false, "ResearchEnglish208[" + std::to_string(i) + "] needs id, title and effect"};
    // The size before push_back is the position this row will take, 0 for the first. Positions,
    // unlike pointers, stay right when the vector grows or the table is moved or copied.
    if (!read.researchIndex.emplace(*id, read.research.size()).second)
      return {false, "ResearchEnglish208 repeats " + *id};
    read.research.push_back({*id, Entry{*title, *effect}});
    // Two researches may share a title; emplace then leaves the existing entry as it is.
    read.titles.emplace(*title, true);
  }
  for (size_t i = 0; i < uiArray->size(); ++i) {
    const Engine::Json::Value& row = (*uiArray)[i];
    const std::string* turkish = row.IsObject() ? StringMember(row, "tr") : nullptr;
    const std::string* english = turkish ? StringMember(row, "en") : nullptr;
    if (!english) return {false, "ResearchUiEnglish208[" + std::to_string(i) + "] needs tr and en"};
    if (!read.uiIndex.emplace(*turkish, read.ui.size()).second)
      return {false, "ResearchUiEnglish208 repeats " + *turkish};
    read.ui.emplace_back(*turkish, *english);
  }
  into = std::move(read);
  return {true, {}};
}

const ResearchEnglishTables::Entry* ResearchEnglishTables::Find(std::string_view researchId) const {
  auto found = researchIndex.find(researchId);
  return found == researchIndex.end() ? nullptr : &research[found->second].second;
}

const std::string* ResearchEnglishTables::FindUi(std::string_view turkish) const {
  auto found = uiIndex.find(turkish);
  return found == uiIndex.end() ? nullptr : &ui[found->second].second;
}

bool ResearchEnglishTables::IsEnglishTitle(std::string_view text) const { return titles.count(text) > 0; }

}  // namespace QuarnHalvane::UI
